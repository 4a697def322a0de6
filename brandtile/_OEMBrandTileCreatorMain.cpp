/*
 * Runs the dialog in which a user puts together an OEM brand tile from a title, an RTF file and a
 * table of web links. The constructor builds the form and ties the table through FDataSource to
 * FWebContent. Creating the tile checks the inputs, copies them into a temporary TQNBrandTile and
 * has that write the file. The RTF path field joins the steps: the picker fills it, and the editor
 * and the creation step read it.
 */
#include "_OEMBrandTileCreatorMain.h"
#include "SlotGuard.h"
#include "ui__OEMBrandTileCreatorMain.h"

#include "_frmQNWPRichText.h"
#include "_QNBrandTile.h"

#include <_halvornLinkLabel.h>
#include <_QNFileRoutines.h>
#include <ComponentState.h>
#include <DefaultExceptionHandler.h>
#include <FolderBrowser.h>
#include <QNDialogs.h>
#include <SkinController.h>

#include <memory>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <QUrl>

#include <qnbuildconfig.h>

TForm1 *Form1 = nullptr;

// The form's images are compiled into this library.
static void initFormResources()
{
    Q_INIT_RESOURCE(brandtile);
}

namespace {
// The form is designed at 96 pixels per inch.
constexpr int kDesignPixelsPerInch = 96;
const QColor kFormColor(Qt::white);
const QColor kLinkColor(0x00, 0x6F, 0x99);
} // namespace

TForm1::TForm1(QWidget *parent) : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), ui(new Ui::TForm1)
{
    // Comes before setupUi, so the images are registered when the widgets that use them are built.
    initFormResources();
    qn::setForm(this);
    // The product skin, chosen for the whole application.
    auto *dxSkinController = new qn::SkinController(this);
    dxSkinController->setObjectName(QStringLiteral("dxSkinController"));
    dxSkinController->SetNativeStyle(false);
    dxSkinController->SetUseImageSet(qn::SkinController::imsAlternate);
    dxSkinController->SetSkinName(QStringLiteral("halvornWhite"));
    qn::beginLoading(this);
    ui->setupUi(this);
    qn::endLoading(this);
    // Labels size themselves to their text.
    for (QLabel *label : {ui->Label1, ui->Label2, ui->Label3})
        label->adjustSize();
    setProperty("PixelsPerInch", kDesignPixelsPerInch);
    setWindowTitle(QStringLiteral(QN_DISPLAY_NAME " - OEM Brand-Tile Creator"));
    setFixedSize(size());
    QPalette formPalette = palette();
    formPalette.setColor(QPalette::Window, kFormColor);
    setPalette(formPalette);
    setAutoFillBackground(true);
    // If the free area starts at (0, 0) and measures 1920 x 1040, its centre is (959, 519); a 600
    // x 400 form has its own centre at (299, 199), so its corner goes to (660, 320). Without a
    // screen the position is left alone.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    const QUrl makerUrl(QStringLiteral(QN_MAKER_URL));
    ui->halvornLinkLabel1->setText(makerUrl.host());
    ui->halvornLinkLabel1->setToolTip(makerUrl.toString());

    // The table's columns, in their on-screen order.
    TcxGridTableView *view = ui->gvWebContent;
    TcxGridColumn *gvColCaption = view->CreateColumn(QStringLiteral("gvColCaption"));
    gvColCaption->SetCaption(QStringLiteral("Caption"));
    gvColCaption->SetWidth(148);
    TcxGridColumn *gvColURL = view->CreateColumn(QStringLiteral("gvColURL"));
    gvColURL->SetCaption(QStringLiteral("URL"));
    gvColURL->SetWidth(302);
    TcxGridColumn *gvColIdent = view->CreateColumn(QStringLiteral("gvColIdent"));
    gvColIdent->SetCaption(QStringLiteral("Identifier"));
    gvColIdent->SetWidth(148);
    view->table()->setAccessibleName(ui->QNGroupBoxEx1->Caption());

    // Neither object gets a parent here, so the destructor has to delete both.
    FWebContent = new TWebContentCollection;
    FDataSource = new TcxWebContentDataSource;
    FDataSource->SetCollection(FWebContent);
    // Columns are bound by pointer, so this order need not match the on-screen one above.
    FDataSource->AddColumn(QStringLiteral("Ident"), gvColIdent);
    FDataSource->AddColumn(QStringLiteral("Caption"), gvColCaption);
    FDataSource->AddColumn(QStringLiteral("URL"), gvColURL);
    view->DataController()->SetCustomDataSource(FDataSource);

    // Tab order: the buttons of the footer, the table, then the welcome group.
    FTabOrder = {ui->QNButton1, ui->QNButton2, view->table(), view->insertButton(), view->deleteButton(),
        ui->edtWelcomeTitle, ui->edtWelcomeRTF, ui->QNButton4, ui->QNButton3};
    // Nine controls give eight links, 0-1 up to 7-8; the step from the last back to the first is
    // left to focusNextPrevChild.
    for (qsizetype i = 1; i < FTabOrder.size(); ++i)
        setTabOrder(FTabOrder[i - 1], FTabOrder[i]);
    ui->QNButton1->setFocus();

    connect(ui->QNButton1, &TQNButton::clicked, this, qn::guarded(this, &TForm1::QNButton1Click));
    connect(ui->QNButton2, &TQNButton::clicked, this, qn::guarded(this, &TForm1::QNButton2Click));
    connect(ui->QNButton3, &TQNButton::clicked, this, qn::guarded(this, &TForm1::QNButton3Click));
    connect(ui->QNButton4, &TQNButton::clicked, this, qn::guarded(this, &TForm1::QNButton4Click));
    connect(
        ui->halvornLinkLabel1, &ThalvornLinkLabel::clicked, this, qn::guarded(this, &TForm1::halvornLinkLabel1Click));
}

TForm1::~TForm1()
{
    // The data source goes before the collection it points to. Deleting ui frees only the struct
    // of pointers; the widgets are children of the form and go with the QWidget base afterwards.
    delete FDataSource;
    delete FWebContent;
    delete ui;
}

void TForm1::QNButton1Click()
{
    close();
}

void TForm1::QNButton2Click()
{
    // isFile is false for an empty path, a missing file and a folder alike, so all three end here
    // before a target folder is asked for.
    if (!QFileInfo(ui->edtWelcomeRTF->text()).isFile()) {
        MessageDialog(QStringLiteral("Please select a RTF-Content-File first!"), mtError, mbOK, 0);
        return;
    }
    if (ui->edtWelcomeTitle->text().isEmpty()) {
        MessageDialog(QStringLiteral("Please enter a title first!"), mtError, mbOK, 0);
        return;
    }
    QString folder;
    if (!SelectDirectory(QStringLiteral("Application Custom-Directory"), folder, this))
        return;

    TQNBrandTile brandTile;
    brandTile.setWelcomeTitle(ui->edtWelcomeTitle->text());
    brandTile.setWelcomeRTF(LoadTextFile(ui->edtWelcomeRTF->text()));
    // setWebContent copies the entries, so the temporary tile does not take over the dialog's
    // collection.
    brandTile.setWebContent(FWebContent);
    // Throws EFCreateError when the file cannot be written, which skips the success message below.
    brandTile.SaveToFile(IncludeTrailingDelimiter(folder, QStringLiteral("/")) + QLatin1String(BrandTileFileName));
    MessageDialog(QStringLiteral("OEM Brand-Tile successfully created."), mtInformation, mbOK, 0);
}

void TForm1::QNButton3Click()
{
    if (ui->edtWelcomeRTF->text().isEmpty())
        return;
    try {
        EditRTFFile(ui->edtWelcomeRTF->text());
    } catch (...) {
        HandleException();
    }
}

void TForm1::EditRTFFile(const QString &AFileName)
{
    // The window lives only for this call, whatever happens.
    const std::unique_ptr<TfrmQNWPRichText> form = std::make_unique<TfrmQNWPRichText>(nullptr);
    form->SetPageLayoutMode(true);
    form->SetFileMode(true);
    // A folder counts as no file; saving there fails with the file-creation error.
    if (!QFileInfo(AFileName).isFile())
        form->SaveToFile(AFileName);
    // A file just created holds the new window's empty document, so the load has something to read
    // in that case as well.
    form->LoadFromFile(AFileName);
    form->ShowModal();
}

void TForm1::QNButton4Click()
{
    QFileDialog dialog(this, QStringLiteral("RTF-Content"));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setNameFilter(QStringLiteral("RTF (Rich Text File) (*.rtf)"));
    dialog.setDefaultSuffix(QStringLiteral("rtf"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile also accepts a name that does not exist yet; the Edit button then creates that file.
    // With the default suffix, typing "welcome" gives "welcome.rtf".
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setSizeGripEnabled(true);
    if (!m_lastRtfFile.isEmpty()) {
        dialog.setDirectory(QFileInfo(m_lastRtfFile).absolutePath());
        dialog.selectFile(m_lastRtfFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    m_lastRtfFile = dialog.selectedFiles().constFirst();
    ui->edtWelcomeRTF->setText(m_lastRtfFile);
}

void TForm1::halvornLinkLabel1Click()
{
    OpenWebAddress(QUrl(QStringLiteral(QN_MAKER_URL)));
}

bool TForm1::focusNextPrevChild(bool next)
{
    // Qt's focus chain does not close the circle from the last control back to the
    // first; the form's own order does, skipping controls that cannot take the focus.
    QWidget *current = QApplication::focusWidget();
    qsizetype at = -1;
    // A composite control may hold the focus in an inner widget, so a listed ancestor of the
    // focused widget counts as a match too.
    for (qsizetype i = 0; i < FTabOrder.size() && at < 0; ++i) {
        if (current && (FTabOrder[i] == current || FTabOrder[i]->isAncestorOf(current)))
            at = i;
    }
    // When the focus is on no listed control, or nowhere, Qt's own chain decides.
    if (at < 0)
        return QWidget::focusNextPrevChild(next);
    const qsizetype count = FTabOrder.size();
    for (qsizetype step = 1; step < count; ++step) {
        // Going back adds count - step, which keeps the index from turning negative: with nine
        // controls, forward from 8 gives 9 % 9 = 0, and back from 0 gives 8 % 9 = 8. The step
        // stays below count, so the current control is not tried again.
        QWidget *candidate = FTabOrder[(at + (next ? step : count - step)) % count];
        if (candidate->isVisibleTo(this) && candidate->isEnabled() && candidate->focusPolicy() & Qt::TabFocus) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // No other control can take the focus, so it stays where it is and Qt's chain is not
    // consulted.
    return true;
}
