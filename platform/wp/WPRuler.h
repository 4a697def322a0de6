#pragma once

// The rulers of the rich-text control: the horizontal ruler shows the page's margins, the
// caret paragraph's indents and tab stops over interval marks, and changes them by dragging
// (undoably); the vertical ruler shows the top and bottom margins of the page in view. Both
// follow the caret, the scrolling and the zoom.

#include <QColor>
#include <QPointer>
#include <QTextOption>
#include <QWidget>

class TWPCustomRtfEdit;

// What the horizontal ruler shows.
enum TWPRulerOption : unsigned
{
    wrShowTabSelector = 1u << 0,
    wrShowTabStops = 1u << 1,
    wrShowIndents = 1u << 2,
    wpUseIntervalls = 1u << 3,
};
Q_DECLARE_FLAGS(TWPRulerOptions, TWPRulerOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TWPRulerOptions)

class TWPCustomRuler : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor ColorBack READ ColorBack WRITE SetColorBack)
    Q_PROPERTY(QColor ColorMargin READ ColorMargin WRITE SetColorMargin)

public:
    explicit TWPCustomRuler(QWidget *parent = nullptr);

    TWPCustomRtfEdit *RtfEdit() const { return FEdit; }
    // Follows this editor from now on.
    void SetRtfEdit(TWPCustomRtfEdit *edit);

    QColor ColorBack() const { return FColorBack; }
    void SetColorBack(const QColor &value);
    QColor ColorMargin() const { return FColorMargin; }
    void SetColorMargin(const QColor &value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The editor's viewport left (or top) edge in this ruler's coordinates.
    int ViewportOffset(bool horizontal) const;

    QPointer<TWPCustomRtfEdit> FEdit;
    QColor FColorBack{240, 240, 240};
    QColor FColorMargin{171, 171, 171};
};

class TWPRuler : public TWPCustomRuler
{
    Q_OBJECT

public:
    // The markers that can be dragged.
    enum TMarker
    {
        mkNone,
        mkFirstIndent,
        mkLeftIndent,
        mkRightIndent,
        mkTab
    };

    explicit TWPRuler(QWidget *parent = nullptr);

    TWPRulerOptions Options() const { return FOptions; }
    void SetOptions(TWPRulerOptions value);
    // The kind of tab stop a click on the ruler sets; the selector box switches it.
    QTextOption::TabType TabKind() const { return FTabKind; }
    void SetTabKind(QTextOption::TabType value);

    // Positions in ruler pixels (for painting, hit tests and tests).
    QRect TabSelectorRect() const;
    int MarkerX(TMarker marker, int tabIndex = 0) const;
    // Where the text area of the caret paragraph begins and ends, in ruler pixels: the page's
    // text, or in a table the caret's cell.
    int TextLeftX() const;
    int TextRightX() const;
    // Where the page's text begins, in ruler pixels.
    int PageTextLeftX() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Pixels per layout unit of the paragraph format.
    qreal Scale() const;
    void ApplyDrag(int x, bool removeTab);

    TWPRulerOptions FOptions = wrShowTabSelector | wrShowTabStops | wrShowIndents | wpUseIntervalls;
    QTextOption::TabType FTabKind = QTextOption::LeftTab;
    TMarker FDrag = mkNone;
    int FDragTab = -1;
    int FDragX = 0;
};

class TWPVertRuler : public TWPCustomRuler
{
    Q_OBJECT

public:
    explicit TWPVertRuler(QWidget *parent = nullptr);
    QSize sizeHint() const override;
    // The paper's top and bottom edge and the margins' edges, in ruler pixels.
    int PaperTopY() const;
    int TextTopY() const;
    int TextBottomY() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
