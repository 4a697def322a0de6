#pragma once

// The preview control: shows the pages of an editor's document as sheets on a
// desk, one or more page columns at a zoom or fitted to the window, or as
// thumbnails, and lets the text be changed in place when it is not read-only.

#include "WPPreviewOptions.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QTextCursor>

class TWPPreview : public QAbstractScrollArea
{
    Q_OBJECT
    Q_PROPERTY(int Columns READ Columns WRITE SetColumns)
    Q_PROPERTY(int Rows READ Rows WRITE SetRows)
    Q_PROPERTY(int Zooming READ Zooming WRITE SetZooming)
    Q_PROPERTY(int CurrentZooming READ CurrentZooming)
    Q_PROPERTY(int PageNumber READ PageNumber WRITE SetPageNumber)
    Q_PROPERTY(int PageCount READ PageCount)
    Q_PROPERTY(int PageColumns READ PageColumns)
    Q_PROPERTY(bool SinglePageMode READ SinglePageMode WRITE SetSinglePageMode)
    Q_PROPERTY(QColor PaperColor READ PaperColor WRITE SetPaperColor)
    Q_PROPERTY(bool Readonly READ Readonly WRITE SetReadonly)
    Q_PROPERTY(bool CaretDisabled READ CaretDisabled WRITE SetCaretDisabled)

public:
    // The zoom at which thumbnails are shown.
    static constexpr int ThumbnailZooming = 10;

    explicit TWPPreview(QWidget *parent = nullptr);
    ~TWPPreview() override;

    // The editor whose pages are shown (none: an empty desk). The editor's page model
    // lays the pages out; an editor in normal view shows as one long page.
    TWPCustomRtfEdit *WPRichText() const { return FEditor; }
    void SetWPRichText(TWPCustomRtfEdit *editor);
    // Page setup and title of an editor, kept for printing from the preview.
    void AssignPrintProperties(const TWPCustomRtfEdit *editor);
    TWPPageHeader PrintHeader() const { return FPrintHeader; }
    QString PrintTitle() const { return FPrintTitle; }

    // wplayFullLayout or wplayThumbnails.
    TWPLayoutMode LayoutMode() const { return FLayoutMode; }
    void SetLayoutMode(TWPLayoutMode value);
    TWPAutoZoom AutoZoom() const { return FAutoZoom; }
    void SetAutoZoom(TWPAutoZoom value);
    // Page columns (and, for the full page fit, rows) asked for.
    int Columns() const { return FColumns; }
    void SetColumns(int value);
    int Rows() const { return FRows; }
    void SetRows(int value);
    // The zoom asked for, in percent; CurrentZooming is the one in force.
    int Zooming() const { return FZooming; }
    void SetZooming(int value);
    int CurrentZooming() const;
    // Page columns in force (fitted to the width in the adjusting and thumbnail modes).
    int PageColumns() const;

    // The current page (0-based): the first one of the row at the top of the view.
    // Setting it brings the value within 0 and the last page and scrolls there.
    int PageNumber() const { return FPageNumber; }
    void SetPageNumber(int value);
    int PageCount() const;

    // Shows only the row of the current page; the vertical scroll bar steps by rows.
    bool SinglePageMode() const { return FSinglePageMode; }
    void SetSinglePageMode(bool value);

    QColor PaperColor() const { return FPaperColor; }
    void SetPaperColor(const QColor &value);
    TWPViewOptions ViewOptions() const { return FViewOptions; }
    void SetViewOptions(TWPViewOptions value);
    TWPEditOptionsEx EditOptionsEx() const { return FEditOptionsEx; }
    void SetEditOptionsEx(TWPEditOptionsEx value);
    bool Readonly() const { return FReadonly; }
    void SetReadonly(bool value);
    bool CaretDisabled() const { return FCaretDisabled; }
    void SetCaretDisabled(bool value);

    // Distances (twips) of the pages from the desk's edges and between them.
    int XOffset() const { return FXOffset; }
    int YOffset() const { return FYOffset; }
    int XBetween() const { return FXBetween; }
    int YBetween() const { return FYBetween; }
    void SetOffsets(int xOffset, int yOffset, int xBetween, int yBetween);

    // Lays the pages out again (and repaints).
    void Refresh(bool reformat = false);
    void Invalidate();
    void Repaint();
    // Recomputes the scroll bars; size is ignored (the layout decides).
    void SetScrollBarSize(int size);

    // A page's sheet in viewport coordinates (empty when it is not laid out).
    QRect PageRect(int page) const;
    // The page under a viewport point, -1 over the desk.
    int PageAt(const QPoint &point) const;
    // Edit mode: the text cursor in the shown document.
    QTextCursor TextCursor() const { return FCursor; }

signals:
    // The visible part or the page layout changed; outside page displays update.
    void UpdateExternScrollbar();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    struct Metrics
    {
        qreal Scale = 1;
        int Columns = 1;
        QSizeF Cell;       // one sheet on screen
        qreal XOffset = 0; // pixels
        qreal YOffset = 0;
        qreal XBetween = 0;
        qreal YBetween = 0;
        int RowCount = 0;
        qreal ContentWidth = 0;
        qreal ContentHeight = 0;
    };

    const TWPPageModel *Pages() const;
    QSizeF PaperSize() const;
    void Relayout();
    void UpdateScrollBars();
    void ScrollToPage(int page);
    bool Editable() const;
    QRectF CaretRect() const;

    QPointer<TWPCustomRtfEdit> FEditor;
    QPointer<QObject> FConnectedModel;
    TWPPageHeader FPrintHeader;
    QString FPrintTitle;
    TWPLayoutMode FLayoutMode = TWPLayoutMode::wplayFullLayout;
    TWPAutoZoom FAutoZoom = TWPAutoZoom::wpAutoZoomOff;
    int FColumns = 1;
    int FRows = 1;
    int FZooming = 100;
    int FPageNumber = 0;
    bool FSinglePageMode = false;
    QColor FPaperColor = Qt::white;
    TWPViewOptions FViewOptions;
    TWPEditOptionsEx FEditOptionsEx;
    bool FReadonly = false;
    bool FCaretDisabled = false;
    int FXOffset = 144;
    int FYOffset = 144;
    int FXBetween = 144;
    int FYBetween = 144;
    Metrics FMetrics;
    bool FSettingPage = false;
    QTextCursor FCursor;
};
