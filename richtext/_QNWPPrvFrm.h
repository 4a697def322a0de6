#pragma once

// The print preview of the editor: the dialog component TWPPreviewDlg, which
// carries the preview's settings and shows it, and its window TQNWPPreviewForm
// with zoom choices, page navigation, printing, export and an edit mode.

#include "Bars.h"
#include "StatusBar.h"
#include "WPCustomAttrDlg.h"
#include "WPPreview.h"

#include <QLineEdit>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QLabel;
class QTimer;
class TQNWPPreviewForm;
class TWPPreviewDlg;

namespace Ui {
class TQNWPPreviewForm;
}

// Where the preview window appears when it shows.
enum TPosition
{
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};

enum TWindowState
{
    wsNormal,
    wsMinimized,
    wsMaximized
};

// What happens to a form when its close has run.
enum TCloseAction
{
    caNone,
    caHide,
    caFree,
    caMinimize
};

// Zoom choices of the preview; the ordinal is the index of the zoom combo's item.
enum TWPPvZoomMode
{
    wp500Percent,
    wp200Percent,
    wp150Percent,
    wp100Percent,
    wp75Percent,
    wp50Percent,
    wp25Percent,
    wp10Percent,
    wpPvFullWidth,
    wpPvFullPage,
    wpPvDoublePage
};

using TWPPreviewDlgPrepare =
    std::function<void(TWPCustomAttrDlg *Sender, TQNWPPreviewForm *Dialog, TWPPreview *Preview)>;

// The flat, borderless, right-aligned page-number edit. OnKeyPress sees each
// typed character first (Enter as '\r', Backspace as '\b'); setting it to 0
// consumes the key.
class TPageNO : public QLineEdit
{
    Q_OBJECT

public:
    explicit TPageNO(QWidget *parent = nullptr);

    std::function<void(QObject *Sender, QChar &Key)> OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

class TQNWPPreviewForm : public TWPShadedForm
{
    Q_OBJECT

public:
    explicit TQNWPPreviewForm(TWPPreviewDlg *dialog, QWidget *parent = nullptr);
    ~TQNWPPreviewForm() override;

    // Components of the form.
    qn::ImageList *cxImageList24 = nullptr;
    TBarManager *dxBarManager = nullptr;
    TBar *dxBarManagerBar1 = nullptr;
    TBarButton *btnClose = nullptr;
    TBarButton *btnPrint = nullptr;
    TBarButton *btnPrintSetup = nullptr;
    TBarButton *btnSaveExport = nullptr;
    TBarButton *btnSavePDF = nullptr;
    TBarButton *btnMail = nullptr;
    TBarButton *btnEditMode = nullptr;
    TBarCombo *cbxZoomModes = nullptr;
    TWPPreview *WPPreview1 = nullptr;
    TStatusBar *dxStatusBar = nullptr;
    QWidget *pnlButtons = nullptr;
    QWidget *grpPageButtons = nullptr;
    QAbstractButton *btnFirstPage = nullptr;
    QAbstractButton *btnPrevPage = nullptr;
    QWidget *PageNoParent = nullptr;
    QLabel *NumPages = nullptr;
    QAbstractButton *btnNextPage = nullptr;
    QAbstractButton *btnLastPage = nullptr;
    QAbstractButton *ToolButton2 = nullptr;
    QTimer *Timer1 = nullptr;

    // The dialog component the form is linked to; none once the form has closed.
    TWPPreviewDlg *PreviewDialog() const { return FDialog; }
    void SetPreviewDialog(TWPPreviewDlg *dialog);

    // Placement: the position mode applies when the form shows. Left and Top are
    // the outer position, Width and Height the client size.
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition value) { FPosition = value; }
    void SetWindowStateValue(TWindowState value);
    int Left() const { return pos().x(); }
    int Top() const { return pos().y(); }
    void SetLeft(int value) { move(value, pos().y()); }
    void SetTop(int value) { move(pos().x(), value); }
    void SetWidth(int value) { resize(value, height()); }
    void SetHeight(int value) { resize(width(), value); }

    // Every way of closing (button, Escape, title bar, the component) ends here.
    void done(int result) override;

    // State the dialog component sets and the tests read.
    int MinWidth() const { return FMinWidth; }
    int MinHeight() const { return FMinHeight; }
    void SetMinTrackSize(int width, int height);
    TPageNO *PageNoEdit() const { return FPageNoEdit; }
    bool AutoColumns() const { return FAutoColumns; }
    bool EditMode() const { return FEditMode; }

    // Handlers of the form's events.
    void cbxZoomModesChange();
    void UpdateEditMode();
    void WPPreview1ChangePagenumber();
    void btnFirstPageClick();
    void btnPrevPageClick();
    void btnNextPageClick();
    void btnLastPageClick();
    void btnCloseClick();
    void btnPrintClick();
    void btnPrintSetupClick();
    void btnSaveExportClick();
    void btnEditModeClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose(TCloseAction &action);
    void RunClose();
    void PlaceWindow();
    void FormResize();
    bool FormKeyDown(int key);
    void NumPagKeyPress(QObject *sender, QChar &key);
    void OpenEditorDialog(std::function<void(QObject *)> TWPPreviewDlg::*event, TWPCustomRtfEditDialog dialog);
    void WriteBack();
    void ShowZoomText();
    void ApplyMinTrackSize();

    Ui::TQNWPPreviewForm *ui;
    int FMinWidth = 0;
    int FMinHeight = 0;
    QPointer<TWPPreviewDlg> FDialog;
    TPageNO *FPageNoEdit = nullptr;
    bool FAutoColumns = false;
    bool FEditMode = false;
    bool FUpdatingZoom = false;
    TPosition FPosition = poMainFormCenter;
    bool FClosing = false;
    bool FFreeAfterClose = false;
};

class TWPPreviewDlg : public TWPCustomAttrDlg
{
    Q_OBJECT
    Q_PROPERTY(bool Modal READ Modal WRITE SetModal)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int DefaultLeft READ DefaultLeft WRITE SetDefaultLeft)
    Q_PROPERTY(int DefaultTop READ DefaultTop WRITE SetDefaultTop)
    Q_PROPERTY(int DefaultWidth READ DefaultWidth WRITE SetDefaultWidth)
    Q_PROPERTY(int DefaultHeight READ DefaultHeight WRITE SetDefaultHeight)
    Q_PROPERTY(int MinHeight READ MinHeight WRITE SetMinHeight)
    Q_PROPERTY(int MinWidth READ MinWidth WRITE SetMinWidth)
    Q_PROPERTY(bool AllowEditMode READ AllowEditMode WRITE SetAllowEditMode)
    Q_PROPERTY(bool SinglePageMode READ SinglePageMode WRITE SetSinglePageMode)

public:
    using TNotifyEvent = std::function<void(QObject *Sender)>;

    // The dialogs the preview never offers, whatever is assigned.
    static constexpr TWPCustomRtfEditDialogs AlwaysDisabledDialogs{wpStartPrint | wpStartSave | wpdiaLoad |
                                                                   wpdiaCanClose | wpStartNewDocument | wpdiaThesaurus |
                                                                   wpdiaFind | wpdiaReplace};

    explicit TWPPreviewDlg(QObject *owner = nullptr);
    ~TWPPreviewDlg() override;

    TWPPreviewDlgPrepare OnPrepareDlg;
    TNotifyEvent OnSaveClick;
    TNotifyEvent OnPrintClick;

    TWPViewOptions ViewOptions() const { return FViewOptions; }
    void SetViewOptions(TWPViewOptions value) { FViewOptions = value; }
    bool Modal() const { return FModal; }
    void SetModal(bool value) { FModal = value; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &value) { FCaption = value; }
    int DefaultLeft() const { return FDefaultLeft; }
    void SetDefaultLeft(int value) { FDefaultLeft = value; }
    int DefaultTop() const { return FDefaultTop; }
    void SetDefaultTop(int value) { FDefaultTop = value; }
    TPosition DefaultPosition() const { return FDefaultPosition; }
    void SetDefaultPosition(TPosition value) { FDefaultPosition = value; }
    int DefaultWidth() const { return FDefaultWidth; }
    void SetDefaultWidth(int value) { FDefaultWidth = value; }
    int DefaultHeight() const { return FDefaultHeight; }
    void SetDefaultHeight(int value) { FDefaultHeight = value; }
    int MinHeight() const { return FMinHeight; }
    void SetMinHeight(int value) { FMinHeight = value; }
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int value) { FMinWidth = value; }
    TWPPvZoomMode ZoomMode() const { return FZoomMode; }
    void SetZoomMode(TWPPvZoomMode value) { FZoomMode = value; }
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState value) { FWindowState = value; }
    TWPCustomRtfEditDialogs DisabledDialogs() const { return FDisabledDialogs; }
    // Stores the set united with AlwaysDisabledDialogs.
    void SetDisabledDialogs(TWPCustomRtfEditDialogs value);
    bool AllowEditMode() const { return FAllowEditMode; }
    void SetAllowEditMode(bool value) { FAllowEditMode = value; }
    bool SinglePageMode() const { return FSinglePageMode; }
    // Also switches an open preview at once.
    void SetSinglePageMode(bool value);

    // The preview window while it exists.
    TQNWPPreviewForm *PreviewForm() const { return FPreviewForm; }

    bool Execute() override;
    void Close() override;

private:
    friend class TQNWPPreviewForm;
    bool Offered(TWPCustomRtfEditDialog dialog) const;
    void AssignDocument(TQNWPPreviewForm *form, TWPCustomRtfEdit *editor);

    QPointer<TQNWPPreviewForm> FPreviewForm;
    TWPViewOptions FViewOptions{wpHideSelection | wpDisableMisspellMarkers | wpDontGrayHeaderFooterInLayout};
    bool FModal = true;
    QString FCaption;
    int FDefaultLeft = 10;
    int FDefaultTop = 10;
    TPosition FDefaultPosition = poScreenCenter;
    int FDefaultWidth = 319;
    int FDefaultHeight = 426;
    int FMinHeight = 220;
    int FMinWidth = 220;
    TWPPvZoomMode FZoomMode = wp100Percent;
    TWindowState FWindowState = wsNormal;
    TWPCustomRtfEditDialogs FDisabledDialogs;
    bool FAllowEditMode = false;
    bool FSinglePageMode = false;
};
