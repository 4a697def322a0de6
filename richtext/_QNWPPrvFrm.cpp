/*
 * Shows an editor's document as a print preview with zooming, paging, an edit mode and buttons
 * that open print and save dialogs. TWPPreviewDlg holds the settings: Execute creates or reuses
 * the form, copies the settings into it, gives it the document and shows it, after which FormShow
 * applies the zoom. The two objects point at each other through FDialog and FPreviewForm; closing
 * the form stores its size and place in the component, cuts both links and has the form delete
 * itself. The combo's zoom choices are tied to their index in several places, so their order
 * matters.
 */
#include "_QNWPPrvFrm.h"
#include "SlotGuard.h"
#include "ui__QNWPPrvFrm.h"

#include "ImageList.h"
#include "WPPrinting.h"

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace {

// The document layer's lossless native format, in which the preview copies a text.
const QString NativeFormatName = QStringLiteral("WPTOOLS");

// Texts the word processor gives the last three zoom choices once the form shows.
const char *const PlatformZoomTexts[] = {"Page Width", "Page Height", "Two Pages"};

// Images of the bar buttons, by index: edit, close, export, mail, PDF, printer setup, print.
QIcon BarIcon(int index)
{
    struct Entry
    {
        const char *theme;
        QStyle::StandardPixmap fallback;
    };
    static const Entry entries[] = {
        {"document-edit", QStyle::SP_FileDialogDetailedView},
        {"window-close", QStyle::SP_DialogCloseButton},
        {"document-save-as", QStyle::SP_DialogSaveButton},
        {"mail-send", QStyle::SP_ArrowForward},
        {"x-office-document", QStyle::SP_FileIcon},
        {"document-properties", QStyle::SP_FileDialogInfoView},
        {"document-print", QStyle::SP_DialogApplyButton},
    };
    if (index < 0 || index >= int(std::size(entries)))
        return {};
    return QIcon::fromTheme(
        QString::fromLatin1(entries[index].theme), QApplication::style()->standardIcon(entries[index].fallback));
}

// Equals the number of entries in BarIcon. The constructor loads the images in that order, and the
// image numbers given to AddButton are indexes into them, so a table change has to be carried
// through in all three places.
constexpr int BarImageCount = 7;

// Images of the page buttons (12 x 12): first, previous, next, last, page.
QIcon PageButtonImage(int index)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x30, 0x30, 0x30));
    // The point lies at x = tip and the upright edge at x = base, so a tip smaller than the base
    // points left (3, 9) and a larger one right (9, 3).
    auto triangle = [&](qreal tip, qreal base) {
        QPainterPath path;
        path.moveTo(tip, 6);
        path.lineTo(base, 1.5);
        path.lineTo(base, 10.5);
        path.closeSubpath();
        painter.drawPath(path);
    };
    switch (index) {
    case 0:
        painter.drawRect(QRectF(2, 1.5, 1.5, 9));
        triangle(4, 10);
        break;
    case 1: triangle(3, 9); break;
    case 2: triangle(9, 3); break;
    case 3:
        triangle(8, 2);
        painter.drawRect(QRectF(8.5, 1.5, 1.5, 9));
        break;
    default:
        painter.setPen(QColor(0x30, 0x30, 0x30));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(2.5, 0.5, 7, 11));
        break;
    }
    return QIcon(pixmap);
}

} // namespace

// ---------------------------------------------------------------------------
// TPageNO

TPageNO::TPageNO(QWidget *parent) : QLineEdit(parent)
{
    setFrame(false);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TPageNO::keyPressEvent(QKeyEvent *event)
{
    // key stays null for keys without text, such as the arrows, and for Ctrl combinations with a
    // letter; those skip the handler and go straight to the line edit.
    QChar key;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: key = QLatin1Char('\r'); break;
    case Qt::Key_Backspace: key = QLatin1Char('\b'); break;
    default:
        if (!event->text().isEmpty() && !(event->modifiers() & Qt::ControlModifier))
            key = event->text().at(0);
    }
    if (!key.isNull() && OnKeyPress) {
        OnKeyPress(this, key);
        // The handler gets the key by reference and swallows it by setting it to null. Another
        // change to it has no effect, because the original event is what the line edit receives.
        if (key.isNull()) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// TQNWPPreviewForm

TQNWPPreviewForm::TQNWPPreviewForm(TWPPreviewDlg *dialog, QWidget *parent)
    : TWPShadedForm(parent), ui(new Ui::TQNWPPreviewForm)
{
    // Made with the dialog component as owner: the two are linked for the base's events.
    TWPShadedForm::SetDialog(dialog);
    ui->setupUi(this);
    WPPreview1 = ui->WPPreview1;
    dxStatusBar = ui->dxStatusBar;
    pnlButtons = ui->pnlButtons;
    grpPageButtons = ui->grpPageButtons;
    btnFirstPage = ui->btnFirstPage;
    btnPrevPage = ui->btnPrevPage;
    PageNoParent = ui->PageNoParent;
    NumPages = ui->NumPages;
    btnNextPage = ui->btnNextPage;
    btnLastPage = ui->btnLastPage;
    ToolButton2 = ui->ToolButton2;

    // The page buttons: 21 x 19 with 12 x 12 images.
    const QList<QAbstractButton *> pageButtons{btnFirstPage, btnPrevPage, btnNextPage, btnLastPage, ToolButton2};
    for (int i = 0; i < pageButtons.size(); ++i) {
        auto *button = static_cast<QToolButton *>(pageButtons.at(i));
        button->setIcon(PageButtonImage(i));
        button->setIconSize(QSize(12, 12));
        button->setFixedSize(21, 19);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
    }
    QFont numFont = NumPages->font();
    numFont.setPixelSize(13);
    NumPages->setFont(numFont);
    connect(btnFirstPage, &QAbstractButton::clicked, this, qn::guarded(this, &TQNWPPreviewForm::btnFirstPageClick));
    connect(btnPrevPage, &QAbstractButton::clicked, this, qn::guarded(this, &TQNWPPreviewForm::btnPrevPageClick));
    connect(btnNextPage, &QAbstractButton::clicked, this, qn::guarded(this, &TQNWPPreviewForm::btnNextPageClick));
    connect(btnLastPage, &QAbstractButton::clicked, this, qn::guarded(this, &TQNWPPreviewForm::btnLastPageClick));

    // The bar: one whole row at the top with the commands and the zoom combo.
    dxBarManager = new TBarManager(this, QStringLiteral("dxBarManager"));
    dxBarManager->BeginUpdate();
    cxImageList24 = new qn::ImageList(24, 24, this);
    cxImageList24->setObjectName(QStringLiteral("cxImageList24"));
    for (int i = 0; i < BarImageCount; ++i)
        cxImageList24->add(BarIcon(i).pixmap(24, 24).toImage());
    dxBarManager->SetImages(cxImageList24);
    dxBarManagerBar1 = dxBarManager->AddBar(QStringLiteral("dxBarManagerBar1"));
    dxBarManagerBar1->SetCaption(QStringLiteral("Menu"));
    dxBarManagerBar1->SetIsMainMenu(true);
    btnClose = dxBarManager->AddButton(QStringLiteral("btnClose"), QStringLiteral("Close"), 1);
    btnPrint = dxBarManager->AddButton(QStringLiteral("btnPrint"), QStringLiteral("Print"), 6);
    btnPrintSetup = dxBarManager->AddButton(QStringLiteral("btnPrintSetup"), QStringLiteral("Printer Setup"), 5);
    btnSaveExport = dxBarManager->AddButton(QStringLiteral("btnSaveExport"), QStringLiteral("Export"), 2);
    btnSavePDF = dxBarManager->AddButton(QStringLiteral("btnSavePDF"), QStringLiteral("Export PDF"), 4);
    btnMail = dxBarManager->AddButton(QStringLiteral("btnMail"), QStringLiteral("Mail To"), 3);
    btnEditMode = dxBarManager->AddButton(QStringLiteral("btnEditMode"), QStringLiteral("Edit"), 0);
    for (TBarButton *button : {btnClose, btnPrint, btnPrintSetup, btnSaveExport, btnSavePDF, btnMail, btnEditMode}) {
        button->SetHint(button->Caption());
        dxBarManagerBar1->AddItem(button);
    }
    cbxZoomModes = dxBarManager->AddCombo(QStringLiteral("cbxZoomModes"), QStringLiteral("New Item"));
    cbxZoomModes->SetHint(QStringLiteral("New Item"));
    cbxZoomModes->SetWidth(100);
    // The order is fixed: entries 0 to 7 pair with fixedZooms in cbxZoomModesChange, 8 to 10 have
    // their own branches there, and the index is converted to and from TWPPvZoomMode.
    cbxZoomModes->SetItems({QStringLiteral("500%"), QStringLiteral("200%"), QStringLiteral("150%"),
        QStringLiteral("100%"), QStringLiteral("75%"), QStringLiteral("50%"), QStringLiteral("25%"),
        QStringLiteral("10%"), QStringLiteral("Page Width"), QStringLiteral("Full Page"), QStringLiteral("Two Pages")});
    dxBarManagerBar1->AddItem(cbxZoomModes, true);
    dxBarManager->EndUpdate();
    ui->FormLayout->insertWidget(0, dxBarManager->DockControl());

    connect(btnClose, &TBarButton::OnClick, this, qn::guarded(this, &TQNWPPreviewForm::btnCloseClick));
    connect(btnPrint, &TBarButton::OnClick, this, qn::guarded(this, &TQNWPPreviewForm::btnPrintClick));
    connect(btnPrintSetup, &TBarButton::OnClick, this, qn::guarded(this, &TQNWPPreviewForm::btnPrintSetupClick));
    connect(btnSaveExport, &TBarButton::OnClick, this, qn::guarded(this, &TQNWPPreviewForm::btnSaveExportClick));
    connect(btnEditMode, &TBarButton::OnClick, this, qn::guarded(this, &TQNWPPreviewForm::btnEditModeClick));
    connect(cbxZoomModes, &TBarCombo::OnChange, this, qn::guarded(this, &TQNWPPreviewForm::cbxZoomModesChange));

    // The status bar: the zoom, a stretching empty panel, the page buttons' container.
    dxStatusBar->AddTextPanel(80);
    dxStatusBar->AddTextPanel(50, true);
    // Panels are addressed by number: ShowZoomText writes to panel 0, and FormCreate fills this
    // one as panel 2.
    dxStatusBar->AddContainerPanel(185, QStringLiteral("dxStatusBar1Container1"));

    // The preview control as the form resource gives it.
    WPPreview1->SetSinglePageMode(false);
    WPPreview1->SetLayoutMode(TWPLayoutMode::wplayFullLayout);
    WPPreview1->SetOffsets(144, 144, 144, 144);
    WPPreview1->SetPaperColor(Qt::white);
    WPPreview1->SetViewOptions(wpHideSelection | wpDisableMisspellMarkers | wpDontGrayHeaderFooterInLayout);
    connect(WPPreview1, &TWPPreview::UpdateExternScrollbar, this,
        qn::guarded(this, &TQNWPPreviewForm::WPPreview1ChangePagenumber));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    // The timer repeats by nature, but cbxZoomModesChange stops it, so each start gives one run.
    connect(Timer1, &QTimer::timeout, this, qn::guarded(this, &TQNWPPreviewForm::cbxZoomModesChange));

    // Comes last because it uses the panels and controls made above and puts its event filter on
    // the widgets that exist by then.
    FormCreate();
}

// FDialog is still set only if FormClose has not run since the form was linked. WriteBack then
// also takes this form out of the component's FPreviewForm.
TQNWPPreviewForm::~TQNWPPreviewForm()
{
    // Destroyed without having closed (e.g. refused before it showed): write back.
    if (FDialog)
        WriteBack();
    delete ui;
}

void TQNWPPreviewForm::FormCreate()
{
    // 1. The page buttons go into the status bar's container panel.
    QWidget *container = dxStatusBar->Panel(2)->Container();
    pnlButtons->setParent(container);
    auto *containerLayout = new QHBoxLayout(container);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    containerLayout->addWidget(pnlButtons);
    pnlButtons->setAutoFillBackground(true);
    QPalette palette = pnlButtons->palette();
    palette.setColor(QPalette::Window, dxStatusBar->DefaultHeaderBackgroundColor());
    pnlButtons->setPalette(palette);
    // Qt hides a widget when its parent changes, so it has to be shown again.
    pnlButtons->show();

    // 2. The page-number edit fills its parent panel.
    FPageNoEdit = new TPageNO(PageNoParent);
    FPageNoEdit->setObjectName(QStringLiteral("FPageNoEdit"));
    FPageNoEdit->setGeometry(1, 0, PageNoParent->minimumWidth(), PageNoParent->minimumHeight());
    QPalette editPalette = FPageNoEdit->palette();
    editPalette.setColor(QPalette::Base, grpPageButtons->palette().color(QPalette::Window));
    FPageNoEdit->setPalette(editPalette);
    QFont underlined = FPageNoEdit->font();
    underlined.setUnderline(true);
    FPageNoEdit->setFont(underlined);
    FPageNoEdit->OnKeyPress = [this](QObject *sender, QChar &key) { NumPagKeyPress(sender, key); };

    // 3. The preview fills the client area (the layout does that) with one page.
    WPPreview1->SetLayoutMode(TWPLayoutMode::wplayFullLayout);
    WPPreview1->SetColumns(1);
    WPPreview1->SetRows(1);

    // 4. The page-number edit takes the focus.
    FPageNoEdit->setFocus();
    setFocusProxy(nullptr);

    // The form sees keys before its controls.
    const auto children = findChildren<QWidget *>();
    // Only widgets that exist now get the filter; one created later would see the paging keys
    // before the form does.
    for (QWidget *child : children)
        child->installEventFilter(this);
}

void TQNWPPreviewForm::SetMinTrackSize(int width, int height)
{
    FMinWidth = width;
    FMinHeight = height;
    ApplyMinTrackSize();
}

void TQNWPPreviewForm::ApplyMinTrackSize()
{
    // Above 0 the value is the limit; otherwise the platform's own minimum applies.
    setMinimumSize(FMinWidth > 0 ? FMinWidth : 0, FMinHeight > 0 ? FMinHeight : 0);
}

void TQNWPPreviewForm::FormShow()
{
    // 1. The tool bar is exactly as wide as its last button's right edge.
    grpPageButtons->layout()->activate();
    // x() is right only because the layout was activated just before; ahead of the first show it
    // may not have run yet.
    grpPageButtons->setFixedWidth(ToolButton2->x() + ToolButton2->width());
    ApplyMinTrackSize();

    // 2. Zoom from the dialog component.
    if (FDialog)
        cbxZoomModes->SetItemIndex(int(FDialog->ZoomMode()));
    // Called directly so that the zoom is applied also when no component is linked to select an
    // entry. It has to precede UpdateEditMode, which reads the resulting zoom state back into the
    // combo.
    cbxZoomModesChange();

    // 3. Mode and page display.
    UpdateEditMode();
    WPPreview1ChangePagenumber();
    WPPreview1->Invalidate();

    // 4. The word processor's texts for the last three choices.
    if (cbxZoomModes->Items().size() > 10)
        for (int i = 0; i < 3; ++i)
            cbxZoomModes->SetItem(8 + i, QString::fromLatin1(PlatformZoomTexts[i]));
}

void TQNWPPreviewForm::ShowZoomText()
{
    dxStatusBar->Panel(0)->SetText(QString::number(WPPreview1->CurrentZooming()) + QLatin1Char('%'));
}

void TQNWPPreviewForm::cbxZoomModesChange()
{
    // UpdateEditMode sets the combo from the preview; without this check that could come back here
    // and change the zoom again.
    if (FUpdatingZoom)
        return;
    const QString text = cbxZoomModes->Text();
    bool isNumber = false;
    // A typed "120" is a number, but "120%" is not: text with a percent sign counts only when it
    // equals a list entry.
    int zoom = text.toInt(&isNumber);
    if (!isNumber)
        zoom = -1;
    // Only the 11 to 50 range below turns this on again; FormResize uses it to decide whether a
    // new window size calls for a new zoom.
    FAutoColumns = false;
    Timer1->stop();

    static const int fixedZooms[] = {500, 200, 150, 100, 75, 50, 25, 10};
    const QStringList items = cbxZoomModes->Items();
    for (int i = 0; i < items.size(); ++i) {
        // The current entry texts are compared and the index decides, so FormShow may rename entry
        // 9 from "Full Page" to "Page Height" without changing what it does.
        if (items.at(i).compare(text, Qt::CaseInsensitive) != 0)
            continue;
        // Keeps the choice in the component for the next opening; a typed number that is no entry
        // is not stored.
        if (FDialog)
            FDialog->SetZoomMode(TWPPvZoomMode(i));
        if (i < 8) {
            zoom = fixedZooms[i];
        } else if (i == 8) {
            // For entries 8 to 10 zoom stays at -1, so none of the ranges after the loop overrides
            // the settings made here.
            WPPreview1->SetLayoutMode(TWPLayoutMode::wplayFullLayout);
            WPPreview1->SetAutoZoom(TWPAutoZoom::wpAutoZoomWidth);
            WPPreview1->SetColumns(1);
        } else if (i == 9) {
            WPPreview1->SetLayoutMode(TWPLayoutMode::wplayFullLayout);
            WPPreview1->SetAutoZoom(TWPAutoZoom::wpAutoZoomFullPage);
            WPPreview1->SetColumns(1);
        } else if (i == 10) {
            WPPreview1->SetLayoutMode(TWPLayoutMode::wplayFullLayout);
            WPPreview1->SetAutoZoom(TWPAutoZoom::wpAutoZoomFullPage);
            WPPreview1->SetColumns(2);
        }
        break;
    }

    // "10%" gives thumbnails, "25%" the full layout with automatic adjustment of the column count,
    // "75%" a single column at that zoom. Zero, negative and unreadable values match no range and
    // leave the zoom settings alone.
    if (zoom >= 1 && zoom <= 10) {
        WPPreview1->SetAutoZoom(TWPAutoZoom::wpAutoZoomFullPage);
        WPPreview1->SetLayoutMode(TWPLayoutMode::wplayThumbnails);
    } else if (zoom >= 11 && zoom <= 50) {
        WPPreview1->SetAutoZoom(TWPAutoZoom::wpAutoZoomAdjustColumnCount);
        WPPreview1->SetLayoutMode(TWPLayoutMode::wplayFullLayout);
        WPPreview1->SetZooming(zoom);
        FAutoColumns = true;
    } else if (zoom > 50) {
        WPPreview1->SetLayoutMode(TWPLayoutMode::wplayFullLayout);
        WPPreview1->SetAutoZoom(TWPAutoZoom::wpAutoZoomOff);
        WPPreview1->SetColumns(1);
        WPPreview1->SetZooming(zoom);
    }

    WPPreview1->SetPageNumber(WPPreview1->PageNumber());
    WPPreview1->Refresh(false);
    ShowZoomText();
}

// Edit mode is FEditMode alone; the option bits derived from it are set or cleared individually,
// so other bits, such as those given by Execute, survive.
void TQNWPPreviewForm::UpdateEditMode()
{
    WPPreview1->SetReadonly(!FEditMode);
    WPPreview1->SetCaretDisabled(WPPreview1->Readonly());
    TWPViewOptions view = WPPreview1->ViewOptions();
    TWPEditOptionsEx edit = WPPreview1->EditOptionsEx();
    if (WPPreview1->Readonly()) {
        view |= wpHideSelection | wpCenterPaintPages;
        edit |= wpDisableSelection | wpDisableCaret;
    } else {
        view &= ~TWPViewOptions(wpHideSelection | wpCenterPaintPages);
        edit &= ~TWPEditOptionsEx(wpDisableSelection | wpDisableCaret);
    }
    WPPreview1->SetViewOptions(view);
    WPPreview1->SetEditOptionsEx(edit);

    FUpdatingZoom = true;
    // Entries 9 and 10 both use the full-page zoom, so the column count tells them apart; a state
    // that passes none of the three tests is shown as a percentage.
    if (WPPreview1->AutoZoom() == TWPAutoZoom::wpAutoZoomWidth)
        cbxZoomModes->SetItemIndex(8);
    else if (WPPreview1->LayoutMode() == TWPLayoutMode::wplayFullLayout && WPPreview1->Columns() == 2)
        cbxZoomModes->SetItemIndex(10);
    else if (WPPreview1->AutoZoom() == TWPAutoZoom::wpAutoZoomFullPage && WPPreview1->Columns() == 1)
        cbxZoomModes->SetItemIndex(9);
    else
        cbxZoomModes->SetText(QString::number(WPPreview1->CurrentZooming()) + QLatin1Char('%'));
    FUpdatingZoom = false;

    ShowZoomText();
}

// Pages count from 0 in the preview and from 1 on screen: page 0 of 5 reads "1" and "/5".
void TQNWPPreviewForm::WPPreview1ChangePagenumber()
{
    if (!FPageNoEdit)
        return;
    FPageNoEdit->setText(QString::number(WPPreview1->PageNumber() + 1));
    NumPages->setText(QLatin1Char('/') + QString::number(WPPreview1->PageCount()));
}

void TQNWPPreviewForm::btnFirstPageClick()
{
    WPPreview1->SetPageNumber(0);
    WPPreview1ChangePagenumber();
}

void TQNWPPreviewForm::btnPrevPageClick()
{
    // Steps by the columns on view, so in the two-page view from page 4 to page 2. The display is
    // then read back from the preview and shows the page it really went to.
    WPPreview1->SetPageNumber(WPPreview1->PageNumber() - WPPreview1->Columns());
    WPPreview1ChangePagenumber();
}

void TQNWPPreviewForm::btnNextPageClick()
{
    WPPreview1->SetPageNumber(WPPreview1->PageNumber() + WPPreview1->Columns());
    WPPreview1ChangePagenumber();
}

void TQNWPPreviewForm::btnLastPageClick()
{
    WPPreview1->SetPageNumber(WPPreview1->PageCount() - 1);
    WPPreview1ChangePagenumber();
}

// Returns true for a key it has used up. Both eventFilter and event call it, so the four paging
// keys turn pages even while the page-number edit has the focus or edit mode is on, with or
// without modifier keys.
bool TQNWPPreviewForm::FormKeyDown(int key)
{
    switch (key) {
    case Qt::Key_PageUp: WPPreview1->SetPageNumber(WPPreview1->PageNumber() - WPPreview1->PageColumns()); break;
    case Qt::Key_PageDown: WPPreview1->SetPageNumber(WPPreview1->PageNumber() + WPPreview1->PageColumns()); break;
    case Qt::Key_Home: WPPreview1->SetPageNumber(0); break;
    // The largest int lies past the last page; the edit below shows the number read back from the
    // preview, not this one.
    case Qt::Key_End: WPPreview1->SetPageNumber(2147483647); break;
    default: return false;
    }
    if (WPPreview1->SinglePageMode())
        WPPreview1->SetScrollBarSize(0);
    if (FPageNoEdit)
        FPageNoEdit->setText(QString::number(WPPreview1->PageNumber() + 1));
    return true;
}

bool TQNWPPreviewForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent *>(event)->key())) {
        event->accept();
        return true;
    }
    return TWPShadedForm::eventFilter(watched, event);
}

bool TQNWPPreviewForm::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent *>(event)->key())) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::WindowActivate)
        WPPreview1->Invalidate();
    return TWPShadedForm::event(event);
}

void TQNWPPreviewForm::NumPagKeyPress(QObject *, QChar &key)
{
    if (key == QLatin1Char('\r')) {
        const QString text = FPageNoEdit->text();
        if (text.isEmpty()) {
            WPPreview1->SetPageNumber(0);
        } else {
            bool isNumber = false;
            const int page = text.toInt(&isNumber);
            if (!isNumber)
                return; // not a page number: the page stays, the key goes on
            // The user counts from 1: "3" asks for page 2.
            WPPreview1->SetPageNumber(page - 1);
        }
        key = QChar();
        // QLineEdit limits the position to the text length, so 10 puts the cursor at the end of
        // shorter text.
        FPageNoEdit->setCursorPosition(10);
        return;
    }
    // Only digits and Backspace get through here; text pasted with Ctrl+V does not pass this test,
    // so the number check on Return is still needed.
    if (key != QLatin1Char('\b') && !(key >= QLatin1Char('0') && key <= QLatin1Char('9')))
        key = QChar();
}

void TQNWPPreviewForm::btnCloseClick()
{
    close();
}

// event points to one of the component's std::function members. A handler set there replaces the
// editor's own dialog; nullptr, as for the printer setup, means that no handler can take over.
void TQNWPPreviewForm::OpenEditorDialog(
    std::function<void(QObject *)> TWPPreviewDlg::*event, TWPCustomRtfEditDialog dialog)
{
    // Only while linked, and only with an editor, unless the component's event stands in.
    if (!FDialog)
        return;
    if (event && (FDialog->*event))
        (FDialog->*event)(FDialog);
    else if (TWPCustomRtfEdit *editor = FDialog->EditBox())
        WPPrint::OpenDialog(editor, dialog);
}

void TQNWPPreviewForm::btnPrintClick()
{
    OpenEditorDialog(&TWPPreviewDlg::OnPrintClick, wpdiaPrint);
    btnPrint->SetDown(false);
}

void TQNWPPreviewForm::btnPrintSetupClick()
{
    OpenEditorDialog(nullptr, wpdiaPrinterSetup);
}

void TQNWPPreviewForm::btnSaveExportClick()
{
    OpenEditorDialog(&TWPPreviewDlg::OnSaveClick, wpdiaSaveAs);
    btnSaveExport->SetDown(false);
}

void TQNWPPreviewForm::btnEditModeClick()
{
    FEditMode = !FEditMode;
    btnEditMode->SetDown(FEditMode);
    UpdateEditMode();
    WPPreview1->Repaint();
}

void TQNWPPreviewForm::FormResize()
{
    // In the automatic-columns mode the zoom is applied again 100 ms after a resize
    // began; later resizes do not restart the timer.
    if (!FAutoColumns)
        Timer1->stop();
    else if (!Timer1->isActive())
        Timer1->start();
    ShowZoomText();
}

void TQNWPPreviewForm::resizeEvent(QResizeEvent *event)
{
    TWPShadedForm::resizeEvent(event);
    FormResize();
}

// Needs FDialog to be set; both callers check it.
void TQNWPPreviewForm::WriteBack()
{
    TWPPreviewDlg *dialog = FDialog;
    if (dialog->FPreviewForm == this)
        dialog->FPreviewForm = nullptr;
    dialog->SetDefaultLeft(Left());
    dialog->SetDefaultTop(Top());
    dialog->SetDefaultWidth(width());
    dialog->SetDefaultHeight(height());
    // With poDesigned the next Execute uses the stored coordinates; a centring position would move
    // the window away from them.
    dialog->SetDefaultPosition(poDesigned);
}

void TQNWPPreviewForm::FormClose(TCloseAction &action)
{
    if (FDialog) {
        WriteBack();
        // Also keeps the destructor from writing back a second time.
        FDialog = nullptr;
    }
    action = caFree;
}

void TQNWPPreviewForm::SetPreviewDialog(TWPPreviewDlg *dialog)
{
    // Two links are kept: FDialog serves the write-back and the commands, the base's link its own
    // events such as OnShowDialog. With nullptr the form closes without writing back.
    FDialog = dialog;
    TWPShadedForm::SetDialog(dialog);
}

void TQNWPPreviewForm::SetWindowStateValue(TWindowState value)
{
    Qt::WindowStates state = windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized);
    if (value == wsMaximized)
        state |= Qt::WindowMaximized;
    else if (value == wsMinimized)
        state |= Qt::WindowMinimized;
    setWindowState(state);
}

void TQNWPPreviewForm::PlaceWindow()
{
    QRect area;
    QScreen *screen = QGuiApplication::primaryScreen();
    switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter:
        if (screen)
            area = screen->availableGeometry();
        break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
        QWidget *main = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
        if (main && main != this)
            area = main->frameGeometry();
        else if (screen)
            area = screen->availableGeometry();
        break;
    }
    // Positions other than the centring ones keep the coordinates set by Execute.
    default: return;
    }
    if (area.isValid() && !(windowState() & Qt::WindowMaximized))
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}

void TQNWPPreviewForm::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; they must not move the window or reset its zoom.
    if (!event->spontaneous()) {
        PlaceWindow();
        FormShow();
    }
    // The base raises the dialog component's OnShowDialog.
    TWPShadedForm::showEvent(event);
}

void TQNWPPreviewForm::RunClose()
{
    // Guards against a close that starts while FormClose is still running.
    if (FClosing)
        return;
    FClosing = true;
    TCloseAction action = caHide;
    FormClose(action);
    FFreeAfterClose = action == caFree;
    FClosing = false;
}

// QDialog ends here for accepting and rejecting alike. The form is freed with deleteLater rather
// than delete, because exec() or the calling handler may still be working with it.
void TQNWPPreviewForm::done(int result)
{
    // Runs first so that WriteBack reads the geometry while the window is still open.
    RunClose();
    TWPShadedForm::done(result);
    if (FFreeAfterClose)
        deleteLater();
}

void TQNWPPreviewForm::closeEvent(QCloseEvent *event)
{
    if (isVisible()) {
        TWPShadedForm::closeEvent(event); // rejects, which runs done()
        return;
    }
    // A form that never showed closes without a result.
    RunClose();
    event->accept();
    if (FFreeAfterClose)
        deleteLater();
}

// ---------------------------------------------------------------------------
// TWPPreviewDlg

TWPPreviewDlg::TWPPreviewDlg(QObject *owner) : TWPCustomAttrDlg(owner)
{
    SetDisabledDialogs({});
}

TWPPreviewDlg::~TWPPreviewDlg()
{
    if (TQNWPPreviewForm *form = FPreviewForm) {
        form->SetPreviewDialog(nullptr); // nothing is written back into a dying component
        form->close();
        FPreviewForm = nullptr;
        // close() has already queued a deleteLater; deleting the form directly is possible because
        // Qt discards events still posted for a destroyed object.
        delete form;
    }
}

void TWPPreviewDlg::SetDisabledDialogs(TWPCustomRtfEditDialogs value)
{
    FDisabledDialogs = value | AlwaysDisabledDialogs;
}

void TWPPreviewDlg::SetSinglePageMode(bool value)
{
    FSinglePageMode = value;
    if (FPreviewForm)
        FPreviewForm->WPPreview1->SetSinglePageMode(value);
}

bool TWPPreviewDlg::Offered(TWPCustomRtfEditDialog dialog) const
{
    // A dialog counts only if the component does not disable it and the editor has it; Execute
    // still shows the print and export buttons without this when their handler is set.
    TWPCustomRtfEdit *editor = EditBox();
    return !FDisabledDialogs.testFlag(dialog) && editor && editor->AvailableDialogs().testFlag(dialog);
}

// Without word wrap the preview works on the editor itself; with it, on the copy, so what the
// preview shows then is the text as it was when Execute ran.
void TWPPreviewDlg::AssignDocument(TQNWPPreviewForm *form, TWPCustomRtfEdit *editor)
{
    TWPPreview *preview = form->WPPreview1;
    if (!editor->WordWrap()) {
        preview->SetWPRichText(editor);
        preview->AssignPrintProperties(editor);
        return;
    }
    // A word-wrapped editor breaks its lines at its window: the preview shows a hidden
    // copy of the text laid out on pages. The copy belongs to the form.
    auto *copy = new TWPCustomRichText(form);
    copy->AssignPrintProperties(editor);
    copy->setGeometry(-5, -5, 4, 4);
    copy->setParent(form);
    copy->SetViewOptions(editor->ViewOptions());
    copy->SetWordWrap(false);
    // Not wrapping means laid out on pages in this control.
    copy->SetLayoutMode(TWPLayoutMode::wplayPageGap);
    {
        QBuffer stream;
        stream.open(QIODevice::ReadWrite);
        editor->SaveToStream(&stream, NativeFormatName);
        // Writing left the position at the end; loading has to start at the beginning.
        stream.seek(0);
        copy->LoadFromStream(&stream, NativeFormatName, false);
        copy->SetCPPosition(editor->CPPosition());
    }
    copy->SetPaperColor(editor->PaperColor());
    // The copy has to be laid out under its new, unwrapped settings before the preview gets it.
    copy->ReformatAll(false, false);
    preview->SetWPRichText(copy);
}

bool TWPPreviewDlg::Execute()
{
    TWPCustomRtfEdit *editor = EditBox();
    if (!editor)
        return false;

    if (!FPreviewForm)
        FPreviewForm = new TQNWPPreviewForm(this);
    TQNWPPreviewForm *form = FPreviewForm;
    form->SetPreviewDialog(this);
    if (!FCaption.isEmpty())
        form->setWindowTitle(FCaption);

    if (FWindowState == wsMaximized) {
        form->SetPosition(poDesigned);
        form->SetWindowStateValue(wsMaximized);
    } else {
        form->SetPosition(FDefaultPosition);
        form->SetWindowStateValue(FWindowState);
    }
    form->SetLeft(FDefaultLeft);
    form->SetTop(FDefaultTop);
    form->SetWidth(FDefaultWidth);
    form->SetHeight(FDefaultHeight);

    form->SetMinTrackSize(FMinWidth, FMinHeight);
    form->WPPreview1->SetSinglePageMode(FSinglePageMode);

    form->btnSavePDF->SetVisible(BoolToItemVisible(Offered(wpdiaSaveAsPDF)));
    form->btnSaveExport->SetVisible(BoolToItemVisible(Offered(wpdiaSaveAs) || OnSaveClick));
    form->btnPrint->SetVisible(BoolToItemVisible(Offered(wpdiaPrint) || OnPrintClick));
    form->btnPrintSetup->SetVisible(BoolToItemVisible(Offered(wpdiaPrinterSetup)));
    form->btnMail->SetVisible(BoolToItemVisible(Offered(wpdiaSendByEMail)));
    form->btnEditMode->SetVisible(BoolToItemVisible(FAllowEditMode));

    AssignDocument(form, editor);

    // On the first show FormShow applies the zoom itself and thereby stops the timer. A form
    // already on screen gets no new show event; for it the timer applies the zoom to the newly
    // assigned document 100 ms later.
    form->Timer1->start();
    form->WPPreview1->SetPaperColor(editor->PaperColor());
    // FormShow later adds or removes the edit-mode bits on top of these options.
    form->WPPreview1->SetViewOptions(FViewOptions);

    if (OnPrepareDlg)
        OnPrepareDlg(this, form, form->WPPreview1);

    if (!MayOpenDialog(form)) {
        // The pointer is dropped first. The form is still linked, so its destructor writes its
        // geometry back to the component.
        FPreviewForm = nullptr;
        delete form;
        return false;
    }

    if (FModal) {
        form->exec();
        // By now done() has arranged the form's deletion, so it must not be used after exec().
        FPreviewForm = nullptr;
    } else {
        form->show();
        form->raise();
        form->activateWindow();
    }
    // Tells that the preview was opened; how it was closed is not reported, and a non-modal form
    // is still open here.
    return true;
}

void TWPPreviewDlg::Close()
{
    if (!FPreviewForm)
        return;
    // Closing a linked form clears FPreviewForm through WriteBack, and the form deletes itself.
    FPreviewForm->close();
    // A form that was not linked is still referred to: free it now.
    if (TQNWPPreviewForm *form = FPreviewForm) {
        FPreviewForm = nullptr;
        delete form;
    }
}
