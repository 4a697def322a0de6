/*
 * Builds a word processor window around one rich text control and gives it menus, tool bars,
 * context menus, rulers and a status bar. The constructor takes the shared command module, sets up
 * the control, creates the bar items and then binds them by name to the module's actions, so a
 * click on most buttons runs a shared command and not code of this window. The mode setters then
 * switch groups of items on and off, and later calls read part of the mode back from that
 * visibility. Closing goes through a save question that picks its way of saving from the same
 * state. The same widget can stand as a window, run modally or sit inside a parent's layout.
 */
#include "_frmQNWPRichText.h"
#include "SlotGuard.h"
#include "ui__frmQNWPRichText.h"

#include "_dWPRichText.h"
#include "_DXPopUpToPopUpMenu.h"
#include "_QNWPHTMLPageSetupDlg.h"
#include "DefaultExceptionHandler.h"
#include "LookAndFeel.h"
#include "LookAndFeelPainter.h"
#include "PlatformMessageBox.h"
#include "StatusBar.h"
#include "WPColorComboBox.h"
#include "WPDocument.h"
#include "WPEditBoxLink.h"
#include "WPFormats.h"
#include "WPRuler.h"
#include "WPSpellController.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QEventLoop>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The menus and bars as lists of commands; "|" opens a group with a separator, "menu:" names a
// sub-item made before.
using Links = QStringList;

} // namespace

// The order of the steps matters. The control and rulers exist after setupUi, CreateBars fills
// FCommandItems, BindCommands walks that map, and the mode setters at the end touch the bar
// groups, so they can't run before CreateBars.
TfrmQNWPRichText::TfrmQNWPRichText(QWidget *AOwner) : QWidget(AOwner, Qt::Window), ui(new Ui::TfrmQNWPRichText)
{
    // The shared command module exists before the bars name its images and commands.
    TdmQNWPActions *module = WPDefaultActions()->FActions;
    ui->setupUi(this);
    WPRichText1 = ui->WPRichText1;
    WPRuler1 = ui->WPRuler1;
    WPVertRuler1 = ui->WPVertRuler1;
    dxStatusBar = ui->dxStatusBar;
    QFont font = this->font();
    font.setPixelSize(11);
    setFont(font);

    // The control as the form sets it up.
    TWPPageHeader header = WPRichText1->Header();
    // Page and margins share one unit, so the text area is 11906 - 2 * 1882 = 8142 wide. The side
    // margins are also stored as defaults because SetPageLayoutMode sets the working margins to 0
    // and later takes them back from the defaults.
    header.PageWidth = 11906;
    header.PageHeight = 16838;
    header.LeftMargin = header.DefaultLeftMargin = 1882;
    header.RightMargin = header.DefaultRightMargin = 1882;
    WPRichText1->SetHeader(header);
    WPRichText1->SetLayoutMode(TWPLayoutMode::wplayNormal);
    WPRichText1->SetEditOptions(wpTableResizing | wpTableColumnResizing | wpTableRowResizing | wpObjectMoving |
                                wpObjectResizingWidth | wpObjectResizingHeight | wpObjectResizingKeepRatio |
                                wpObjectSelecting | wpObjectDeletion | wpSpreadsheetCursorMovement | wpActivateUndo |
                                wpActivateUndoHotkey | wpActivateRedo | wpActivateRedoHotkey | wpMoveCPOnPageUpDown |
                                wpAutoDetectHyperlinks | wpAllowCreateTableInTable);
    // The grid line flag is a starting value. UpdateViewOptions decides it again, for the first
    // time when SetHTMLMode runs at the end of this constructor.
    WPRichText1->SetViewOptions(wpShowGridlines | wpTraditionalMisspellMarkers);
    WPRichText1->SetFormatOptions(wpDisableAutosizeTables | wpNoMinimumCellPadding);
    WPRichText1->SetFormatOptionsEx2(wpfNewKeepNSupport);
    WPRichText1->InsertPointAttr().TextColor = Qt::red;
    TWPTextStyleAttr &link = WPRichText1->HyperlinkTextAttr();
    link.Underline = true;
    link.UnderlineColor = Qt::blue;
    link.HotStyleIsActive = true;
    link.HotTextColor = Qt::red;
    link.HotUnderlineColor = Qt::red;
    WPRichText1->HiddenTextAttr().Hidden = true;
    for (TWPCustomRuler *ruler :
        {static_cast<TWPCustomRuler *>(WPRuler1), static_cast<TWPCustomRuler *>(WPVertRuler1)}) {
        // Both rulers work on the same control. Their back colour set here is provisional, as
        // FormShow replaces it with the header colour of the look and feel.
        ruler->SetRtfEdit(WPRichText1);
        ruler->SetColorMargin(palette().color(QPalette::Dark)); // the application workspace colour
        ruler->SetColorBack(palette().color(QPalette::Button));
    }
    WPRuler1->SetOptions(wrShowTabSelector | wrShowTabStops | wrShowIndents | wpUseIntervalls);

    CreateBars();
    dxBarManager->SetImages(module->StdIcons);
    // Must follow CreateBars, since the binding goes by the map of items made there. An item added
    // to the map later stays unbound until BindCommands runs again.
    BindCommands(module);

    // The control's context menus show the bar menus.
    DXPopUpToPopUpMenuObjects = new TDXPopUpToPopUpMenu(this);
    DXPopUpToPopUpMenuObjects->setObjectName(QStringLiteral("DXPopUpToPopUpMenuObjects"));
    // The two popup menus come from CreateBars, so these adapters can't be set up earlier. One
    // serves the text, the other the graphics.
    DXPopUpToPopUpMenuObjects->SetBarPopupMenu(dxBarPopupMenuObjects);
    DXPopUpToPopUpMenuGraphics = new TDXPopUpToPopUpMenu(this);
    DXPopUpToPopUpMenuGraphics->setObjectName(QStringLiteral("DXPopUpToPopUpMenuGraphics"));
    DXPopUpToPopUpMenuGraphics->SetBarPopupMenu(dxBarPopupMenuGraphics);
    WPRichText1->SetPopupMenu(DXPopUpToPopUpMenuObjects);
    WPRichText1->SetGraphicPopupMenu(DXPopUpToPopUpMenuGraphics);

    // The control's events.
    WPRichText1->AfterLoadText = [this](QObject *Sender) { WPRichText1AfterLoadText(Sender); };
    // The dialog type travels as an int through the handler's signature and is cast back to
    // TWPCustomRtfEditDialog there. The result is passed by reference, so what the handler writes
    // reaches the control.
    WPRichText1->OnOpenDialog = [this](QObject *Sender, TWPCustomRtfEditDialog type, bool &result) {
        WPRichText1OpenDialog(Sender, int(type), result);
    };
    connect(WPRichText1, &TWPCustomRtfEdit::Change, this, qn::guarded(this, &TfrmQNWPRichText::WPRichText1Change));
    connect(WPRichText1, &TWPCustomRtfEdit::HyperLinkEvent, this,
        qn::guarded(this, &TfrmQNWPRichText::WPRichText1HyperLinkEvent));
    // These five buttons belong to the window itself and are not in FCommandItems, so BindCommands
    // gives them no action. Without these connections a click on them would do nothing here.
    connect(CloseApp1, &TBarButton::OnClick, this, qn::guarded(this, &TfrmQNWPRichText::CloseApp1Click));
    connect(ShowHorzRuler1, &TBarButton::OnClick, this, qn::guarded(this, &TfrmQNWPRichText::ShowHorzRuler1Click));
    connect(ShowVertRuler1, &TBarButton::OnClick, this, qn::guarded(this, &TfrmQNWPRichText::ShowVertRuler1Click));
    connect(btnFonSizeUp, &TBarButton::OnClick, this, qn::guarded(this, &TfrmQNWPRichText::btnFonSizeUpClick));
    connect(btnFontSizeDown, &TBarButton::OnClick, this, qn::guarded(this, &TfrmQNWPRichText::btnFontSizeDownClick));

    // Pictures go into RTF as hexadecimal text; the layout follows the screen.
    WPRichText1->SetFormatOptions(WPRichText1->FormatOptions() | wpfAlwaysFormatWithScreenRes);
    WPRichText1->SetStoreOptions(WPRichText1->StoreOptions() & ~TWPStoreOptions(soWriteObjectsAsRTFBinary));

    // The HTML export's pictures are written beside the page by the window's two handlers.
    // Their errors end the save: the document raises them to the caller of the save once the
    // signal has returned.
    connect(WPRichText1->RTFData(), &wp::WPDocument::beforeSaveToStream, this,
        [this](wp::WPTextWriter *Writer, const QString &) {
        try {
            DoBeforeSaveToStream(Writer);
        } catch (...) {
            WPRichText1->RTFData()->FailSave(std::current_exception());
        }
    });
    connect(WPRichText1->RTFData(), &wp::WPDocument::prepareImageForSaving, this,
        [this](wp::WPTextWriter *Writer, wp::WPPicture *Picture, bool *) {
        try {
            WPRichText1PrepareImageforSaving(Writer, Picture);
        } catch (...) {
            WPRichText1->RTFData()->FailSave(std::current_exception());
        }
    });

    FEditBoxLinks = new TWPEditBoxLinkCollection(this);
    // The callback captures this window, which is why the destructor deletes the collection before
    // anything else. It is set before AddEditBox so that no state message from the control can
    // arrive without a receiver.
    FEditBoxLinks->OnUpdateState = [this](QObject *Sender, TWPCustomRtfEdit *EditBox, TWPEditBoxLinkMsg State) {
        EditBoxLinkUpdateState(Sender, EditBox, State);
    };
    FEditBoxLinks->AddEditBox(WPRichText1);

    // The states after construction.
    dxBarManager->BeginUpdate();
    // The catch block repeats EndUpdate so that an exception can't leave the bar manager in its
    // update state. The mode setters open and close their own update inside this one.
    try {
        // CreateBars makes five of these groups visible and leaves dxBarGroupPrinterFonts hidden.
        // The starting visibility is therefore settled here and not in CreateBars.
        for (TBarItemGroup *group : {dxBarGroupPrinterFonts, dxBarGroupTrueTypeFonts, dxBarGroupReserved,
                 dxBarGroupReporting, dxBarGroupBookmarks, dxBarGroupThesaurus})
            group->SetVisible(ivNever);
        // Has to be set before SetFileMode, which reads it. With true here and file mode false,
        // the string save command shows and the two file save commands are hidden.
        FAllowSaveToString = true;
        SetFileMode(false);
        SetPageLayoutMode(false);
        SetHTMLMode(false);
        dxBarGroupTextBox->SetVisible(ivNever);
        // The widget was created as a window, so this call skips the reparenting. It shows the
        // main menu, and the status bar unless the view is read-only.
        SetWindowMode(1);
    } catch (...) {
        dxBarManager->EndUpdate();
        throw;
    }
    dxBarManager->EndUpdate();
    // Paired with UnregisterWPRichText in the destructor. It comes last, so the control is
    // registered once its options, handlers and modes are in place.
    RegisterWPRichText(WPRichText1);
}

// The link collection goes first because its callback points into this window, and the control is
// unregistered while it still exists. Deleting ui frees just the structure of pointers; the
// widgets are children of this window and are destroyed by the QWidget base class afterwards.
TfrmQNWPRichText::~TfrmQNWPRichText()
{
    delete FEditBoxLinks;
    FEditBoxLinks = nullptr;
    FHTMLImages.reset();
    UnregisterWPRichText(WPRichText1);
    delete ui;
}

// Answers for IQNRichTextOwner alone. For another id the result is false and obj keeps the value
// it came with.
bool TfrmQNWPRichText::answerInterface(const QUuid &iid, IInterface *&obj)
{
    if (iid == IQNRichTextOwner::iid())
        return answerWith(static_cast<IQNRichTextOwner *>(this), obj);
    return false;
}

// ---------------------------------------------------------------------------
// Bars

TBarButton *TfrmQNWPRichText::Command(const QString &command, bool checked)
{
    // One button per command name: the first call creates it, later calls return the same one, so
    // hiding it hides it on every bar and menu that holds it. An entry that is no TBarButton, such
    // as a combo, fails the cast, and a new button would take over its place in the map. Combos
    // are therefore put into lists as objects and not by name.
    if (auto *item = qobject_cast<TBarButton *>(FCommandItems.value(command)))
        return item;
    auto *button = dxBarManager->AddButton(command + QStringLiteral("Item"), command);
    // The checked style is applied on creation only. If a list names the command before the call
    // that asks for a checked button, that request has no effect.
    if (checked)
        button->SetButtonStyle(TBarButton::bsChecked);
    FCommandItems.insert(command, button);
    return button;
}

// Not cached like Command: two calls with one name make two sub-items. To show a sub-menu in
// several places, keep the returned pointer and add that.
TBarSubItem *TfrmQNWPRichText::SubItem(const QString &name, const QString &caption)
{
    auto *item = new TBarSubItem(dxBarManager, name);
    item->SetCaption(caption);
    return item;
}

// Works in order of dependence: own items and combos, then sub-menus, then the bars and popup
// menus that hold them, and at last the groups that switch them. It expects to run once, as a
// second run would replace dxBarManager and the item pointers.
void TfrmQNWPRichText::CreateBars()
{
    dxBarManager = new TBarManager(this, QStringLiteral("dxBarManager"));
    dxBarManager->BeginUpdate();
    dxBarManager->SetCategories({"Default", "File", "View", "Edit", "Insert", "Extras", "Format", "Reporting", "Table",
        "Menus", "CharFormat", "Outlin", "Para", "Font"});
    dxBarManager->SetHideEmptyBars(true);

    // A link list: command names, "|" before an item opens a group, sub-items by their object.
    auto fill = [this](auto *target, const QList<QVariant> &links) {
        // A "|" adds nothing by itself; it marks the next item as the start of a group. With
        // "XA_DelCharFormat", "|", "WPADeleteText1", the last item is added with group true and
        // the flag then falls back to false. Two marks in a row count as one, and a mark at the
        // end of a list is dropped.
        bool group = false;
        for (const QVariant &link : links) {
            if (link.typeId() == QMetaType::QString && link.toString() == QLatin1String("|")) {
                group = true;
                continue;
            }
            // A string is a command name and goes through Command, which makes the button if it is
            // new. Anything else has to hold exactly a TBarItem pointer, or value() yields null.
            TBarItem *item = link.typeId() == QMetaType::QString ? Command(link.toString()) : link.value<TBarItem *>();
            target->AddItem(item, group);
            group = false;
        }
    };
    // Converts to the base pointer type before wrapping. A QVariant made straight from a
    // TBarSubItem pointer would carry another type than the one fill and group ask for.
    auto it = [](TBarItem *item) { return QVariant::fromValue(item); };

    // The form's own items.
    CloseApp1 = dxBarManager->AddButton(QStringLiteral("CloseApp1"), QStringLiteral("Close"));
    ShowHorzRuler1 = dxBarManager->AddButton(QStringLiteral("ShowHorzRuler1"), QStringLiteral("Horizontal Ruler"));
    ShowHorzRuler1->SetButtonStyle(TBarButton::bsChecked);
    ShowVertRuler1 = dxBarManager->AddButton(QStringLiteral("ShowVertRuler1"), QStringLiteral("Vertical Ruler"));
    ShowVertRuler1->SetButtonStyle(TBarButton::bsChecked);
    ShowThumbNails1 = dxBarManager->AddButton(QStringLiteral("ShowThumbNails1"), QStringLiteral("Show Thumbnails"));
    ShowThumbNails1->SetVisible(ivNever);
    ShowGutter1 = dxBarManager->AddButton(QStringLiteral("ShowGutter1"), QStringLiteral("Show Gutter"));
    ShowGutter1->SetVisible(ivNever);
    btnFonSizeUp = dxBarManager->AddButton(QStringLiteral("btnFonSizeUp"), QString(), 94);
    btnFontSizeDown = dxBarManager->AddButton(QStringLiteral("btnFontSizeDown"), QString(), 93);
    // The buttons show images only; their hints name them (tool tip, screen readers).
    btnFonSizeUp->SetHint(QStringLiteral("Increase Font Size"));
    btnFontSizeDown->SetHint(QStringLiteral("Decrease Font Size"));
    // Created ahead of the lists so that it gets the checked style. The new object name doesn't
    // disturb the binding, which uses the map key "XA_SpellAsYouGo". FormShow later reads the
    // bound action's checked state through this pointer.
    SpellAsYouGo1 = Command(QStringLiteral("XA_SpellAsYouGo"), true);
    SpellAsYouGo1->setObjectName(QStringLiteral("SpellAsYouGo1"));

    auto combo = [this](const QString &name, const QString &command, int width) {
        TBarCombo *item = dxBarManager->AddCombo(name, command);
        item->SetWidth(width);
        // Registered under the command name, so BindCommands links the combo to its action.
        // EditBoxLinkUpdateState relies on that link when it attaches the combos.
        FCommandItems.insert(command, item);
        return item;
    };
    dxBarCBStyleNames = combo(QStringLiteral("dxBarCBStyleNames"), QStringLiteral("WPAStyleNames"), 120);
    dxBarCBScreenFont = combo(QStringLiteral("dxBarCBScreenFont"), QStringLiteral("WPAScreenFonts"), 140);
    dxBarCBTrueTypeFont = combo(QStringLiteral("dxBarCBTrueTypeFont"), QStringLiteral("WPATrueTypeFonts"), 140);
    dxBarCBPrinterFont = combo(QStringLiteral("dxBarCBPrinterFont"), QStringLiteral("WPAPrinterFonts"), 140);
    dxBarCBFontSize = combo(QStringLiteral("dxBarCBFontSize"), QStringLiteral("WPAFontSize"), 46);
    dxBarCBFontSizeManual = combo(QStringLiteral("dxBarCBFontSizeManual"), QStringLiteral("WPAFontSizeManual"), 39);
    dxBarCBHTMLFontSize = combo(QStringLiteral("dxBarCBHTMLFontSize"), QStringLiteral("WPAHTMLFontSize"), 46);
    // Gives the size combos a number to start from. Before another value arrives, the size buttons
    // count from 11, so the first step goes to 12 or 10.
    for (TBarCombo *size : {dxBarCBFontSize, dxBarCBFontSizeManual, dxBarCBHTMLFontSize})
        size->SetText(QStringLiteral("11"));
    auto colorCombo = [this](const QString &name, const QString &command) {
        auto *item = new TBarColorCombo(dxBarManager, name);
        item->SetCaption(command);
        FCommandItems.insert(command, item);
        return item;
    };
    dxBarCBFontColor = colorCombo(QStringLiteral("dxBarCBFontColor"), QStringLiteral("WPAFontColor"));
    dxBarCBBkColor = colorCombo(QStringLiteral("dxBarCBBkColor"), QStringLiteral("WPABkColor"));
    dxBarCBParColor = colorCombo(QStringLiteral("dxBarCBParColor"), QStringLiteral("WPAParColor"));
    // Replaces the command name that colorCombo put in as caption. This must stay above the
    // colorSub calls, because they copy Caption() into the sub-items.
    dxBarCBFontColor->SetCaption(QStringLiteral("Font Color"));
    dxBarCBBkColor->SetCaption(QStringLiteral("Bk-Color"));
    dxBarCBParColor->SetCaption(QStringLiteral("Par-Color"));
    // The colour sub-items hold the colour combos.
    auto colorSub = [this](const QString &name, int image, TBarColorCombo *colors) {
        TBarSubItem *sub = SubItem(name, colors->Caption());
        sub->SetImageIndex(image);
        sub->AddItem(colors);
        return sub;
    };
    TBarSubItem *subFontColor = colorSub(QStringLiteral("dxBarSubItemFontColor"), 91, dxBarCBFontColor);
    TBarSubItem *subBkColor = colorSub(QStringLiteral("dxBarSubItemBkColor"), 90, dxBarCBBkColor);
    TBarSubItem *subParColor = colorSub(QStringLiteral("dxBarSubItemParColor"), 92, dxBarCBParColor);
    auto *fontLabel = new TBarStatic(dxBarManager, QStringLiteral("dxBarStaticFont"));
    fontLabel->SetCaption(QStringLiteral("Schrift:"));

    // Sub-menus shared by the main menu, the table menu and the popup menus.
    TBarSubItem *editDelete = SubItem(QStringLiteral("dxBarSubItemDelete"), QStringLiteral("Delete"));
    fill(editDelete, {"XA_DelParFormat", "XA_DelCharFormat", "|", "WPADeleteText1", "|", "WPADelRow1", "WPADelCol1"});
    TBarSubItem *editSelect = SubItem(QStringLiteral("dxBarSubItemSelect"), QStringLiteral("Select"));
    fill(editSelect,
        {"WPASellAll1", "|", "XA_SelectTable", "WPASelectRow1", "WPASelectColumn1", "|", "WPAHideSelection1"});
    TBarSubItem *viewZoom = SubItem(QStringLiteral("dxBarSubItemZoom"), QStringLiteral("Zoom"));
    fill(viewZoom, {"XA_ViewPageWidth", "XA_ViewFullPage", "XA_ViewDoublePage", "|", "XA_View500", "XA_View200",
                       "XA_View100", "XA_View75", "XA_View50", "XA_View25", "|", "XA_ViewThumbnails"});
    TBarSubItem *insFields = SubItem(QStringLiteral("dxBarSubItemFields"), QStringLiteral("Fields"));
    fill(insFields, {"XA_FInsDate", "XA_FInsTime", "XA_InsNamedField"});
    TBarSubItem *insNumbers = SubItem(QStringLiteral("dxBarSubItemNumbers"), QStringLiteral("Numbers"));
    fill(insNumbers, {"XA_FInsPage", "XA_FInsNextPage", "XA_FInsPriorPage", "XA_FInsNumPages"});
    TBarSubItem *frmColumns = SubItem(QStringLiteral("dxBarSubItemColumns"), QStringLiteral("Columns"));
    fill(frmColumns, {"XA_Col_Off", "XA_Col_2", "XA_Col_3", "XA_Col_4"});
    TBarSubItem *frmGraphic = SubItem(QStringLiteral("dxBarSubItemGraphicOptions"), QStringLiteral("Graphic Options"));
    fill(frmGraphic, {"XY_GraphicOptAsChar", "|", "XA_GraphicOpRelToParAuto", "XA_GraphicOpRelToParBoth",
                         "XA_GraphicOptRelToParNoWrap", "|", "XA_GraphicOptRelToPage", "XA_GraphicOptRelToPageWrap",
                         "|", "XA_GraphicUnderText"});
    TBarSubItem *frmCaps = SubItem(QStringLiteral("dxBarSubItemCapitalisation"), QStringLiteral("Capitalisation"));
    fill(frmCaps, {"XA_FrmCap_Lowercase", "XA_FrmCap_Uppercase"});
    TBarSubItem *tblInsert = SubItem(QStringLiteral("dxBarSubItemTableInsert"), QStringLiteral("Insert"));
    fill(tblInsert, {"WPAInsRow1", "WPAInsCol1"});
    TBarSubItem *tblDelete = SubItem(QStringLiteral("dxBarSubItemTableDelete"), QStringLiteral("Delete"));
    fill(tblDelete, {"WPADelRow1", "WPADelCol1"});
    TBarSubItem *tblSelect = SubItem(QStringLiteral("dxBarSubItemTableSelect"), QStringLiteral("Select"));
    fill(tblSelect, {"XA_SelectTable", "WPASelectRow1", "WPASelectColumn1"});
    TBarSubItem *popInsert = SubItem(QStringLiteral("dxBarSubItemPopupInsert"), QStringLiteral("Insert"));
    fill(popInsert,
        {"XA_CreateTable", "XA_InsGraphic", "XA_InsSymbol", "XA_InsHyperlink", "|", "WPAInsRow1", "WPAInsCol1"});
    TBarSubItem *popFormat = SubItem(QStringLiteral("dxBarSubItemPopupFormat"), QStringLiteral("Format"));
    fill(popFormat, {"XA_FrmFontDialog", "XA_FrmIndentSpacing", "XA_FrmBorder", "XA_FrmTabStops", "XA_FrmNumbers"});

    // The main menu.
    TBarSubItem *menuFile = SubItem(QStringLiteral("dxBarSubItemFile"), QStringLiteral("&File"));
    fill(menuFile,
        {"XA_New", "XA_Load", "XA_CloseFile", "|", "XA_Save", "XA_SaveToString", "XA_SaveAs", "XA_ExportFile", "|",
            "XA_DiaPageSetup", "XA_DiaPreview", "XA_Print", "XA_PrintDialog", "|", "XA_DocProp", "|", it(CloseApp1)});
    TBarSubItem *menuEdit = SubItem(QStringLiteral("dxBarSubItemEdit"), QStringLiteral("&Edit"));
    fill(menuEdit, {"WPARedo1", "WPAUndo1", "|", "WPACut1", "WPACopy1", "WPAPaste1", "|", it(editDelete),
                       it(editSelect), "|", "WPASearch1", "WPAReplace1"});
    TBarSubItem *menuView = SubItem(QStringLiteral("dxBarSubItemView"), QStringLiteral("&View"));
    fill(menuView,
        {"XA_ViewNormal", "XA_ViewPageLayout", it(viewZoom), "|", "XA_ManageHeaderFooter", "|", "XA_FieldsMarkers",
            "XY_ShowSpecialChars", it(ShowHorzRuler1), it(ShowVertRuler1), it(ShowThumbNails1), it(ShowGutter1)});
    TBarSubItem *menuInsert = SubItem(QStringLiteral("dxBarSubItemInsert"), QStringLiteral("&Insert"));
    fill(menuInsert,
        {"XA_InsPageBreak", "XA_InsColumnBreak", "XA_InsSectionBreak", "|", "XA_CreateTable", "XA_InsGraphic",
            "XA_InsertTextBox", "XA_InsSymbol", it(insFields), it(insNumbers), "|", "WPAInsRow1", "WPAInsCol1", "|",
            "XA_InsHyperlink", "XA_InsBookmark", "|", "XA_InsMailmergeField", "XA_InsertFormField"});
    // The ampersand marks the access key. File and Edit already use F and E, so Format takes O and
    // Extras takes X, which keeps the eight keys of the main menu distinct.
    TBarSubItem *menuFormat = SubItem(QStringLiteral("dxBarSubItemFormat"), QStringLiteral("F&ormat"));
    fill(menuFormat, {"XA_FrmFontDialog", "XA_FrmIndentSpacing", "XA_FrmBorder", "XA_FrmTabStops", "XA_FrmNumbers", "|",
                         "WPAEditHyperlink1", "|", it(frmColumns), it(frmGraphic), "|", it(frmCaps)});
    TBarSubItem *menuExtras = SubItem(QStringLiteral("dxBarSubItemExtras"), QStringLiteral("E&xtras"));
    fill(menuExtras, {"XA_SpellCheck", it(SpellAsYouGo1), "XA_SpellThesaurus", "|", "XA_ConfigSpellchecker"});
    TBarSubItem *menuReporting = SubItem(QStringLiteral("dxBarSubItemReporting"), QStringLiteral("&Reporting"));
    fill(menuReporting, {"XA_ShowRepBand", "XA_ConvertTokens"});
    TBarSubItem *menuTable = SubItem(QStringLiteral("dxBarSubItemTable"), QStringLiteral("&Table"));
    fill(menuTable, {"XA_CreateTable", it(tblInsert), it(tblDelete), it(tblSelect), "|", "WPACombineCell1", "|",
                        "WPASplitCells1", "XA_SplitTable"});

    dxBarMainMenu = dxBarManager->AddBar(QStringLiteral("dxBarMainMenu"));
    dxBarMainMenu->SetCaption(QStringLiteral("Main Menu"));
    // SetWindowMode shows this bar for mode 1 and hides it for any other value.
    dxBarMainMenu->SetIsMainMenu(true);
    dxBarMainMenu->SetMenuBarStyle(true);
    fill(dxBarMainMenu, {it(menuFile), it(menuEdit), it(menuView), it(menuInsert), it(menuFormat), it(menuExtras),
                            it(menuReporting), it(menuTable)});

    // The tool bars, in their rows.
    auto bar = [this](const QString &name, const QString &caption, int row) {
        // Bars with the same row number share a docking row. The file, edit, spelling and zoom
        // bars are in row 1, the font bar in row 4.
        TBar *result = dxBarManager->AddBar(name);
        result->SetCaption(caption);
        result->SetDockingRow(row);
        result->SetShowCaptions(false);
        return result;
    };
    fill(bar(QStringLiteral("dxBarFile"), QStringLiteral("File"), 1),
        {"XA_New", "XA_Load", "XA_CloseFile", "|", "XA_Save", "XA_SaveAs", "XA_SaveToString", "XA_ExportFile", "|",
            "XA_DiaPreview", "|", "XA_Print", "XA_PrintDialog", "XA_HTMLPageSetup"});
    fill(bar(QStringLiteral("dxBarEdit"), QStringLiteral("Edit"), 1),
        {"WPAUndo1", "WPARedo1", "|", "WPACut1", "WPACopy1", "WPAPaste1", "|", "WPASearch1", "WPAReplace1"});
    fill(bar(QStringLiteral("dxBarSpellcheck"), QStringLiteral("Spellcheck"), 1),
        {"XA_SpellCheck", it(SpellAsYouGo1), "XA_SpellThesaurus"});
    fill(bar(QStringLiteral("dxBarZoom"), QStringLiteral("Zoom"), 1),
        {"WPAZoomIn1", "WPAZoomOut1", "|", "XY_ShowSpecialChars"});
    fill(bar(QStringLiteral("dxBarSelect"), QStringLiteral("Select"), 2),
        {"WPADeleteText1", "|", "WPASellAll1", "WPAHideSelection1"});
    fill(bar(QStringLiteral("dxBarInsert"), QStringLiteral("Insert"), 2),
        {"XA_InsSymbol", "XA_InsGraphic", "WPAEditHyperlink1"});
    fill(bar(QStringLiteral("dxBarTable"), QStringLiteral("Table"), 2),
        {"XA_CreateTable", "WPAInsRow1", "WPAInsCol1", "WPADelRow1", "WPADelCol1", "|", "WPASelectRow1",
            "WPASelectColumn1", "WPACombineCell1", "WPASplitCells1", "|", "WPABAllOff1", "WPABOuter1", "WPABInner1",
            "WPABLeft1", "WPABTop1", "WPABRight1", "WPABBottom1"});
    fill(bar(QStringLiteral("dxBarStyle"), QStringLiteral("Style"), 3),
        {"WPANorm1", "WPABold1", "WPAItalic1", "WPAUnderline1", "WPAStrikeout1", "WPASubscript1", "WPASuperscript1",
            "WPAProtected1", "WPAHidden1", "WPARTFCode1"});
    fill(bar(QStringLiteral("dxBarPara"), QStringLiteral("Para"), 3),
        {"WPALeft1", "WPACenter1", "WPARight1", "WPAJustified1", "|", "WPABullets1", "WPANumbers1", "|",
            "WPADecIndent1", "WPAIncIndent1"});
    // Several combos for the same purpose stand side by side here, three for the font name and
    // three for the size. The groups and SetHTMLMode decide which of them show, so their order
    // here matters only among the visible ones.
    fill(bar(QStringLiteral("dxBarFont"), QStringLiteral("Font"), 4),
        {it(fontLabel), it(dxBarCBStyleNames), it(dxBarCBScreenFont), it(dxBarCBTrueTypeFont), it(dxBarCBPrinterFont),
            it(dxBarCBFontSize), it(dxBarCBHTMLFontSize), it(dxBarCBFontSizeManual), it(btnFontSizeDown),
            it(btnFonSizeUp), "|", it(subFontColor), it(subBkColor), it(subParColor)});
    // Present but hidden.
    for (const auto &[name, caption] :
        {std::pair{"dxBarFormat", "Format"}, {"dxBarView", "View"}, {"dxBarOutline", "Outline"}}) {
        // The loop keeps no pointers, so the fills below fetch two of these bars again by name.
        // The names there must match the ones in this list.
        TBar *hidden = bar(QLatin1String(name), QLatin1String(caption), 4);
        hidden->SetVisible(false);
    }
    fill(dxBarManager->BarByName(QStringLiteral("dxBarOutline")),
        {"WPAIsOutlineMode1", "WPAInOutlineUp1", "WPAInOutlineDown1"});
    fill(dxBarManager->BarByName(QStringLiteral("dxBarView")), {"XA_ViewNormal", "XA_ViewPageLayout"});

    // The context menus.
    dxBarPopupMenuObjects = new TBarPopupMenu(dxBarManager, QStringLiteral("dxBarPopupMenuObjects"));
    fill(dxBarPopupMenuObjects,
        {"WPACut1", "WPACopy1", "WPAPaste1", "|", it(editDelete), it(editSelect), it(popInsert), it(popFormat), "|",
            it(subFontColor), it(subBkColor), it(subParColor), "|", "XA_HTMLPageSetup"});
    dxBarPopupMenuGraphics = new TBarPopupMenu(dxBarManager, QStringLiteral("dxBarPopupMenuGraphics"));
    fill(dxBarPopupMenuGraphics, {it(frmGraphic)});

    // The item groups.
    auto group = [this](const QString &name, const QList<QVariant> &items, TBarItemVisible visible = ivAlways) {
        // A group holds items that also sit on bars and menus and adds nothing to those. Because
        // Command returns the shared button, one SetVisible on the group acts on the command
        // wherever it was placed. Visibility is set after the items are in.
        TBarItemGroup *result = dxBarManager->AddGroup(name);
        for (const QVariant &item : items)
            result->Add(item.typeId() == QMetaType::QString ? Command(item.toString()) : item.value<TBarItem *>());
        result->SetVisible(visible);
        return result;
    };
    // Starts hidden and is switched by SetHTMLMode. The page setup button in it is the same one
    // that the file bar and the text popup menu hold.
    dxBarGroupHTML = group(QStringLiteral("dxBarGroupHTML"), {"XA_HTMLPageSetup", it(dxBarCBHTMLFontSize)}, ivNever);
    dxBarGroupPrinterFonts = group(QStringLiteral("dxBarGroupPrinterFonts"), {it(dxBarCBPrinterFont)}, ivNever);
    dxBarGroupTrueTypeFonts = group(QStringLiteral("dxBarGroupTrueTypeFonts"), {it(dxBarCBTrueTypeFont)});
    dxBarGroupReserved = group(QStringLiteral("dxBarGroupReserved"), {"WPAProtected1", "WPAHidden1", "WPARTFCode1"});
    dxBarGroupWordProcessor = group(QStringLiteral("dxBarGroupWordProcessor"),
        {"XA_CloseFile", "XA_DiaPageSetup", it(ShowThumbNails1), it(ShowGutter1), "XA_ViewNormal", "XA_ViewPageLayout",
            "XA_ViewPageWidth", "XA_ViewFullPage", "XA_ViewDoublePage", "XA_ViewThumbnails", "XA_GraphicOptRelToPage",
            "XA_GraphicOptRelToPageWrap"});
    // The hidden items stay hidden when the group shows.
    dxBarGroupReporting = group(QStringLiteral("dxBarGroupReporting"),
        {"XA_InsMailmergeField", it(menuReporting), "XA_InsNamedField", "XA_InsertFormField", "XA_FieldsMarkers"});
    dxBarGroupBookmarks = group(QStringLiteral("dxBarGroupBookmarks"), {"XA_InsBookmark"});
    dxBarGroupTextBox = group(QStringLiteral("dxBarGroupTextBox"), {"XA_InsertTextBox"});
    dxBarGroupThesaurus = group(QStringLiteral("dxBarGroupThesaurus"), {"XA_SpellThesaurus"});
    // This group's visibility doubles as state: IsFileMode reads it to tell file mode from string
    // mode. Hiding it for another purpose would also change how closing the window saves.
    dxBarGroupFileMode = group(QStringLiteral("dxBarGroupFileMode"), {"XA_Save", "XA_SaveAs"});
    dxBarGroupStringMode = group(QStringLiteral("dxBarGroupStringMode"), {"XA_SaveToString"});
    dxBarGroupTable = group(QStringLiteral("dxBarGroupTable"),
        {"XA_CreateTable", "WPAInsRow1", "WPAInsCol1", "WPADelRow1", "WPADelCol1", "XA_SelectTable", "WPASelectRow1",
            "WPASelectColumn1", "WPACombineCell1", "WPASplitCells1", "XA_SplitTable", "WPABAllOff1", "WPABOuter1",
            "WPABInner1", "WPABLeft1", "WPABTop1", "WPABRight1", "WPABBottom1", it(menuTable), it(tblInsert),
            it(tblDelete), it(tblSelect)});
    dxBarGroupRulers = group(QStringLiteral("dxBarGroupRulers"), {it(ShowHorzRuler1), it(ShowVertRuler1)});
    dxBarGroupMultiPageMode = group(QStringLiteral("dxBarGroupMultiPageMode"),
        {"XA_InsPageBreak", it(insNumbers), "XA_FInsPage", "XA_FInsNextPage", "XA_FInsPriorPage", "XA_FInsNumPages"});
    dxBarGroupHeaderFooter = group(QStringLiteral("dxBarGroupHeaderFooter"), {"XA_ManageHeaderFooter"});
    dxBarGroupDocumentProperties = group(QStringLiteral("dxBarGroupDocumentProperties"), {"XA_DocProp"});
    dxBarGroupExport = group(QStringLiteral("dxBarGroupExport"), {"XA_ExportFile"});
    dxBarGroupAllowNew = group(QStringLiteral("dxBarGroupAllowNew"), {"XA_New", "XA_CloseFile"});
    dxBarGroupAllowOpen = group(QStringLiteral("dxBarGroupAllowOpen"), {"XA_Load"});
    // Thumbnails and gutter are hidden in the form whatever their group says.
    ShowThumbNails1->SetVisible(ivNever);
    ShowGutter1->SetVisible(ivNever);

    dxBarManager->EndUpdate();
    // Index 0 puts the bars ahead of what the form already has in this layout.
    ui->FormLayout->insertWidget(0, dxBarManager->DockControl());
    // The bars' own font, not the form's.
    QFont barFont(QStringLiteral("Segoe UI"));
    barFont.setPixelSize(12);
    dxBarManager->DockControl()->setFont(barFont);
}

// The map key has to equal the object name of a QAction below the given object; findChild searches
// nested children too. A name without such an action leaves its item unbound and raises no error.
// A null object is turned away before BeginUpdate, so the update calls stay paired.
void TfrmQNWPRichText::BindCommands(QObject *commands)
{
    if (!commands)
        return;
    dxBarManager->BeginUpdate();
    for (auto i = FCommandItems.cbegin(); i != FCommandItems.cend(); ++i)
        if (auto *action = commands->findChild<QAction *>(i.key()))
            i.value()->SetBoundAction(action);
    dxBarManager->EndUpdate();
}

// ---------------------------------------------------------------------------
// Modes

void TfrmQNWPRichText::SetPageLayoutMode(bool AValue)
{
    // Switches between page layout (true) and continuous text (false). The working margins go to 0
    // and back through the defaults, for the left one 1882, 0, 1882. Only the working values are
    // written, so the defaults survive any number of switches.
    dxBarManager->BeginUpdate();
    try {
        TWPPageHeader header = WPRichText1->Header();
        header.LeftMargin = AValue ? header.DefaultLeftMargin : 0;
        header.TopMargin = AValue ? header.DefaultTopMargin : 0;
        header.RightMargin = AValue ? header.DefaultRightMargin : 0;
        header.BottomMargin = AValue ? header.DefaultBottomMargin : 0;
        WPRichText1->SetHeader(header);
        // Word wrap and page layout exclude each other: the wrap is on in the continuous view and
        // off when pages are shown.
        WPRichText1->SetWordWrap(!AValue);
        WPRichText1->SetZoomMode(AValue ? WPZoom::PageLayout : WPZoom::NormalManualPageBreaks);
        const TBarItemVisible visible = BoolToItemVisible(AValue);
        for (TBarItemGroup *group : {dxBarGroupWordProcessor, dxBarGroupRulers, dxBarGroupHeaderFooter,
                 dxBarGroupMultiPageMode, dxBarGroupDocumentProperties})
            group->SetVisible(visible);
        // Both items belong to dxBarGroupWordProcessor, which has just been given the new
        // visibility. They are hidden again afterwards, so this has to stay below the loop.
        ShowThumbNails1->SetVisible(ivNever);
        ShowGutter1->SetVisible(ivNever);
        WPRuler1->setVisible(AValue);
        // Uses isHidden and not isVisible. The constructor calls this before the window is shown,
        // when isVisible is false for every child, while isHidden already tells whether the ruler
        // itself was switched off.
        ShowHorzRuler1->SetDown(!WPRuler1->isHidden());
        WPVertRuler1->setVisible(AValue);
        ShowVertRuler1->SetDown(!WPVertRuler1->isHidden());
    } catch (...) {
        dxBarManager->EndUpdate();
        throw;
    }
    dxBarManager->EndUpdate();
}

// True shows the file commands and hides the string command. False shows the string command if
// FAllowSaveToString is set, and otherwise neither. A change of that flag takes effect on the bars
// at the next call.
void TfrmQNWPRichText::SetFileMode(bool AValue)
{
    dxBarManager->BeginUpdate();
    dxBarGroupFileMode->SetVisible(BoolToItemVisible(AValue));
    dxBarGroupStringMode->SetVisible(BoolToItemVisible(!AValue && FAllowSaveToString));
    dxBarManager->EndUpdate();
}

// Exchanges the normal size combo for the HTML one, and SizeCombo goes by that visibility to find
// the combo the size buttons work on. Link underlines use their own colour, and the control takes
// tabs, outside HTML mode only.
void TfrmQNWPRichText::SetHTMLMode(bool AValue)
{
    dxBarManager->BeginUpdate();
    try {
        dxBarGroupHTML->SetVisible(BoolToItemVisible(AValue));
        WPRichText1->HyperlinkTextAttr().UseUnderlineColor = !AValue;
        dxBarGroupHTML->SetVisible(BoolToItemVisible(AValue));
        dxBarCBHTMLFontSize->SetVisible(BoolToItemVisible(AValue));
        dxBarCBFontSize->SetVisible(BoolToItemVisible(!AValue));
        WPRichText1->SetWantTabs(!AValue);
    } catch (...) {
        dxBarManager->EndUpdate();
        throw;
    }
    dxBarManager->EndUpdate();
    // Runs after the update is closed, and not at all if one of the steps above throws.
    UpdateViewOptions();
}

// Text counts as editable when neither the control nor the view is read-only. Grid lines show only
// then, and links open with one click only in a web page that can't be edited. The state is read
// at the time of the call, so call this again after changing one of those three conditions.
void TfrmQNWPRichText::UpdateViewOptions()
{
    const bool editable = !IsReadOnly() && !FReadOnlyView;
    TWPViewOptions options = WPRichText1->ViewOptions();
    options.setFlag(wpShowGridlines, editable);
    WPRichText1->SetViewOptions(options);
    WPRichText1->SetOneClickHyperlink(!editable && IsWebPageFormat());
}

// Mode 0 docks the widget in its parent and mode 1 makes it a window. Any other value is stored
// and hides the main menu, with no further effect.
void TfrmQNWPRichText::SetWindowMode(quint8 AMode)
{
    FWindowMode = AMode;
    dxBarMainMenu->SetVisible(AMode == 1);
    if (AMode == 0) {
        // Docked: no border, filling the parent.
        if (QWidget *parent = parentWidget()) {
            if (!parent->layout()) {
                auto *layout = new QVBoxLayout(parent);
                layout->setContentsMargins(0, 0, 0, 0);
            }
            // Repeated calls must not add the widget twice, so it is added only if the layout
            // doesn't hold it yet. A layout the parent already has is used as it is; one created
            // here has no margins.
            if (parent->layout()->indexOf(this) < 0)
                parent->layout()->addWidget(this);
        }
        dxStatusBar->setVisible(false);
    } else if (AMode == 1) {
        if (!isWindow()) {
            QWidget *owner = parentWidget();
            // Taken out of the layout first, so that the layout no longer manages a widget that is
            // about to become a window. The owner stays the Qt parent and so still destroys this
            // window with itself.
            if (owner && owner->layout())
                owner->layout()->removeWidget(this);
            QWidget::setParent(owner, Qt::Window);
        }
        dxStatusBar->setVisible(!FReadOnlyView);
    }
}

// A parent docks the widget through mode 0. A null parent turns it into a window but leaves
// FWindowMode as it was; SetWindowMode(1) is a call of its own. QWidget::setParent hides the
// widget, so it has to be shown again afterwards.
void TfrmQNWPRichText::SetParent(QWidget *AParent)
{
    QWidget::setParent(AParent, AParent ? Qt::Widget : Qt::Window);
    if (AParent)
        SetWindowMode(0);
}

bool TfrmQNWPRichText::IsWebPageFormat() const
{
    return WPRichText1->AsWebpage().testFlag(wpFormatAsWebpage);
}

// Derived from the bar group and not from a field, so it holds what SetFileMode last set.
bool TfrmQNWPRichText::IsFileMode() const
{
    return dxBarGroupFileMode->Visible() != ivNever;
}

bool TfrmQNWPRichText::IsModified() const
{
    return WPRichText1->Modified();
}

bool TfrmQNWPRichText::IsReadOnly() const
{
    return WPRichText1->ReadOnly();
}

// ---------------------------------------------------------------------------
// Loading, saving, showing

bool TfrmQNWPRichText::SaveToFile(const QString &AFileName)
{
    // The format is fixed to RTF here and in LoadFromFile, whatever extension the file name has.
    return WPRichText1->SaveToFile(AFileName, false, QStringLiteral("RTF"));
}

bool TfrmQNWPRichText::LoadFromFile(const QString &AFileName)
{
    return WPRichText1->LoadFromFile(AFileName, true, QStringLiteral("RTF"));
}

// Blocks until closeEvent accepts a close and quits the loop. The result is 0 in every case, so
// callers can't learn from it whether the text was saved.
int TfrmQNWPRichText::ShowModal()
{
    // Set before show(), since Qt applies a changed modality only when the window is shown.
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    FModalLoop = &loop;
    // Showing runs FormShow, and the window may be gone again by now. FModalLoop is still null if
    // it closed during show(), or the quit came before exec; starting the loop then would wait for
    // a close that has already happened.
    if (isVisible())
        loop.exec(QEventLoop::DialogExec);
    // The loop lives on this stack frame, so the pointer must not outlast it. A later close of the
    // window, shown without ShowModal, finds null and quits nothing.
    FModalLoop = nullptr;
    return 0;
}

void TfrmQNWPRichText::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. They must not set the focus and restart the spell check again.
    if (!event->spontaneous())
        FormShow();
}

void TfrmQNWPRichText::closeEvent(QCloseEvent *event)
{
    bool canClose = true;
    // The exception is handled here because it must not travel through Qt's event dispatch. The
    // event is ignored before HandleException runs, so the refusal is settled first.
    try {
        FormCloseQuery(canClose);
    } catch (...) {
        // A failed save ends the close request; the window stays with its text.
        event->ignore();
        HandleException();
        return;
    }
    if (!canClose) {
        event->ignore();
        return;
    }
    event->accept();
    // Reached only after the close was accepted, so a cancelled or failed close keeps ShowModal
    // waiting.
    if (FModalLoop)
        FModalLoop->quit();
}

// Runs at each show that the program itself causes, so the steps here have to bear repeating.
void TfrmQNWPRichText::FormShow()
{
    // Ruler colours from the look and feel.
    qn::LookAndFeelPainter *painter = qn::LookAndFeel::root()->painter();
    // Without a painter the palette's button colour is used, the same colour the constructor gave
    // the rulers.
    const QColor header = painter ? painter->DefaultHeaderBackgroundColor() : palette().color(QPalette::Button);
    WPRuler1->SetColorBack(header);
    WPVertRuler1->SetColorBack(header);
    if (!parentWidget() || isWindow()) {
        // A window takes the keyboard focus into the text, unless the control has it already or is
        // disabled.
        if (focusWidget() != WPRichText1 && WPRichText1->isEnabled())
            WPRichText1->setFocus();
    } else if (focusWidget() != WPRichText1) {
        // Docked, the widget leaves the focus with its host. It calls the focus handler directly
        // instead, so that the shared commands still get this window's combos.
        EditBoxLinkUpdateState(nullptr, WPRichText1, wpAfterGetFocus);
    }
    if (TWPSpellController::ActiveController()) {
        QAction *spell = SpellAsYouGo1->BoundAction();
        // Checking as you type starts only if the command is bound and checked and the view is not
        // read-only. In the other cases it is stopped explicitly. Without an active controller the
        // control is left alone.
        WPRichText1->StartSpellCheck(
            spell && spell->isChecked() && !FReadOnlyView ? wpStartSpellAsYouGo : wpStopSpellAsYouGo);
    }
    if (FSuperMerge)
        qn::invokeGuarded(this, [this] { WMShowReportBands(); });
}

// Asks only in window mode, with string saving allowed and changed text; a docked editor closes
// without a question. Cancel clears CanClose, No goes on without saving, and Yes saves the way the
// current mode says. An exception from the save leaves this method and is caught in closeEvent.
void TfrmQNWPRichText::FormCloseQuery(bool &CanClose)
{
    if (FWindowMode == 1 && FAllowSaveToString && IsModified()) {
        const int answer = ShowPlatformMessageDialog(QStringLiteral("Möchten Sie die Änderungen speichern?"),
            mtConfirmation, mbYes | mbNo | mbCancel, 0, this, mdtTranslated);
        if (answer == mrCancel) {
            CanClose = false;
            return;
        }
        if (answer == mrYes) {
            if (IsFileMode())
                WPRichText1->Save(QString(), QString());
            else
                SaveToString(this, WPRichText1);
        }
    }
    // The report-band dialog goes with the report object it shows.
    if (CanClose) {
        // The dialog hangs on the shared module, so it may be showing the report object of another
        // editor window. It is closed if it has no SuperMerge property or if that property equals
        // this window's FSuperMerge; otherwise it stays open.
        QObject *dialog = WPDefaultActions()->FActions->FReportBandsDlg;
        const QVariant merge = dialog ? dialog->property("SuperMerge") : QVariant();
        if (auto *widget = qobject_cast<QWidget *>(dialog);
            widget && (!merge.isValid() || merge.value<QObject *>() == reinterpret_cast<QObject *>(FSuperMerge)))
            widget->close();
    }
}

void TfrmQNWPRichText::WMShowReportBands()
{
    WPDefaultActions()->FActions->XA_ShowRepBandExecute(this);
}

// ---------------------------------------------------------------------------
// The owner's services

void TfrmQNWPRichText::SaveToString(QObject *, TWPCustomRichText *RichText)
{
    // Requests for another control are ignored. FModifiedOnSave is set before the callback runs,
    // so it already describes this save, and unchanged text makes no callback at all.
    if (RichText != WPRichText1)
        return;
    FModifiedOnSave = WPRichText1->Modified();
    if (FModifiedOnSave && OnSaveToString)
        OnSaveToString(this);
}

// Works on whichever control is passed in, unlike SaveToString, which insists on this window's
// own. Null is ignored.
void TfrmQNWPRichText::ExportFile(QObject *, TWPCustomRichText *RichText)
{
    if (RichText)
        RichText->SaveAs(QString(), QString());
}

// Hands out the stored pointer, which may be null; FormShow tests it for that before it shows the
// report bands.
TWPSuperMerge *TfrmQNWPRichText::GetSuperMerge()
{
    return FSuperMerge;
}

// ---------------------------------------------------------------------------
// Handlers

void TfrmQNWPRichText::EditBoxLinkUpdateState(QObject *, TWPCustomRtfEdit *EditBox, TWPEditBoxLinkMsg State)
{
    // The actions are shared through the command module, so an action can point at another
    // window's combo. On focus, this window's combos are attached in place of what was there. If
    // two items share one action, the later one in the manager's list wins.
    if (State != wpAfterGetFocus || !qobject_cast<TWPRichText *>(EditBox))
        return;
    // The edit-control commands work on the combos of this window, in the form's order.
    for (TBarItem *item : dxBarManager->Items()) {
        // An unbound item gives null here and is passed over, as is one bound to another kind of
        // action.
        auto *action = qobject_cast<TWPToolsCustomEditContolAction *>(item->BoundAction());
        if (!action)
            continue;
        if (qobject_cast<TBarCombo *>(item) || qobject_cast<TBarColorCombo *>(item))
            action->SetAttachedControl(item);
        else if (auto *container = qobject_cast<TBarControlContainerItem *>(item))
            action->SetAttachedControl(container->Control());
    }
}

void TfrmQNWPRichText::CloseApp1Click()
{
    close();
}

// The button leads and the ruler follows. SetPageLayoutMode goes the other way and sets the button
// from the ruler, which keeps the two in step.
void TfrmQNWPRichText::ShowHorzRuler1Click()
{
    WPRuler1->setVisible(ShowHorzRuler1->Down());
}

void TfrmQNWPRichText::ShowVertRuler1Click()
{
    WPVertRuler1->setVisible(ShowVertRuler1->Down());
}

// Checks the normal combo first, then the HTML one. dxBarCBFontSizeManual is never returned. With
// neither visible the result is null and the size buttons do nothing.
TBarCombo *TfrmQNWPRichText::SizeCombo() const
{
    if (dxBarCBFontSize->Visible() == ivAlways)
        return dxBarCBFontSize;
    if (dxBarCBHTMLFontSize->Visible() == ivAlways)
        return dxBarCBHTMLFontSize;
    return nullptr;
}

// A number goes up by one, so "11" becomes "12". Text that is no whole number counts as 10 and
// gives 11. There is no upper limit here.
void TfrmQNWPRichText::btnFonSizeUpClick()
{
    TBarCombo *combo = SizeCombo();
    if (!combo)
        return;
    bool ok = false;
    int size = combo->Text().toInt(&ok);
    if (!ok)
        size = 10;
    combo->UserEnter(QString::number(size + 1));
}

// Stops at 1: "2" becomes "1", and "1" stays. Unlike the other direction, text that is no number
// is left as it is.
void TfrmQNWPRichText::btnFontSizeDownClick()
{
    TBarCombo *combo = SizeCombo();
    if (!combo)
        return;
    bool ok = false;
    const int size = combo->Text().toInt(&ok);
    if (ok && size > 1)
        combo->UserEnter(QString::number(size - 1));
}

// A document without a stored page colour gets white, so the colour of the document loaded before
// doesn't remain. 0xFFFFFF has three equal bytes and is white whichever way red and blue are
// ordered.
void TfrmQNWPRichText::WPRichText1AfterLoadText(QObject *)
{
    const qint32 color = wp::GetExtraDataInteger(WPRichText1->RTFData(), PageBackgroundColorName, 0xFFFFFF);
    WPRichText1->SetPaperColor(TColorToColor(color));
}

// Passes the control's change signal on to the owner's callback, which may be unset.
void TfrmQNWPRichText::WPRichText1Change()
{
    if (OnChange)
        OnChange(this);
}

void TfrmQNWPRichText::WPRichText1HyperLinkEvent(const QString &, const QString &url, int)
{
    // A document's link may only open a web page or a mail; other schemes could start programs.
    const QUrl target(url, QUrl::StrictMode);
    // Lower case makes "HTTPS:" match as well. A relative link such as "page.htm" has no scheme
    // and is ignored, just like "file:" links; nothing is reported to the user in these cases.
    const QString scheme = target.scheme().toLower();
    if (target.isValid() &&
        (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")))
        QDesktopServices::openUrl(target);
}

// ResultValue belongs to the caller. Without a command module it keeps the value it came in with.
void TfrmQNWPRichText::WPRichText1OpenDialog(QObject *Sender, int DialogType, bool &ResultValue)
{
    // The style requests go to the command module's one-style dialog; every other dialog
    // stays the word processor's own.
    if (TdmQNWPActions *module = WPDefaultActions()->FActions)
        module->WPOneStyleDlg1->DoOpenDialog(Sender, TWPCustomRtfEditDialog(DialogType), ResultValue);
}

// Called from the prepareImageForSaving connection, whose catch block passes an error on to the
// document. The pointer handed over is null as long as FHTMLImages holds nothing.
void TfrmQNWPRichText::WPRichText1PrepareImageforSaving(wp::WPTextWriter *Writer, wp::WPPicture *Picture)
{
    HTMLImagesPrepareImageForSaving(FHTMLImages.get(), Writer, Picture);
}

// Hands over the FHTMLImages holder itself, where the picture handler passes just the pointer
// inside it. The holder is a member, so its content is kept between the two signals and is
// released in the destructor at the latest.
void TfrmQNWPRichText::DoBeforeSaveToStream(wp::WPTextWriter *Writer)
{
    HTMLImagesBeforeSaveToStream(FHTMLImages, Writer);
}
