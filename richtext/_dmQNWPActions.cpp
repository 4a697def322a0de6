/*
 * Turns compiled-in tables of commands, texts and icon numbers into live actions, dialogs, styles,
 * a spell checker and a translation component. The constructor first makes all components, then
 * runs DataModuleCreate, which adds the language control, installs the dictionaries, switches to
 * the start language and activates the spell checker last. The same .def lists are expanded
 * several times, for the tables, the actions and the clean-up, so one row feeds all of them. At
 * run time the handlers reach the current editor through GetWPRichText, which asks the assigned
 * event. DataModuleDestroy undoes the global registration before it frees the actions.
 */
#include "_dmQNWPActions.h"

#include "_QNWPPrvFrm.h"
#include "PlatformExceptions.h"
#include "StaticText.h"
#include "WPReportBandsDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

// The tables' texts are UTF-16 literals: QStrings refer to them without a copy (see text()).
struct CommandInfo
{
    // The fields stand in the order in which the QN_COMMAND expansion below fills them by
    // position, so a field moved here must be moved there as well.
    const char16_t *name;
    int tag;
    const char16_t *category;
    int image;
    const char16_t *caption;
    const char16_t *hint;
    const char16_t *deCaption;
    const char16_t *deHint;
};

// The rows keep the order of the .def file. createActions relies on that when it walks this table
// with a pointer while expanding the same file again.
constexpr CommandInfo kCommands[] = {
#define QN_COMMAND(name, tag, category, image, caption, hint, deCaption, deHint, execute, update)                      \
    {u"" #name, tag, u"" category, image, u"" caption, u"" hint, u"" deCaption, u"" deHint},
#include "_dmQNWPActionsCommands.def"
#undef QN_COMMAND
};

// One row for each action that drives an edit control. An empty combo means that
// AttachEditControls passes the action by; otherwise it is the object name of the combo to look
// for.
struct EditActionInfo
{
    const char16_t *name;
    TWPComboBoxStyle style;
    const char *combo;
    bool ownCaption;
    const char16_t *caption;
    const char16_t *hint;
    const char16_t *category;
    const char16_t *deCaption;
};

constexpr EditActionInfo kEditActions[] = {
#define QN_EDITACTION(name, style, combo, ownCaption, caption, hint, category, deCaption)                              \
    {u"" #name, style, combo, ownCaption, u"" caption, u"" hint, u"" category, u"" deCaption},
#include "_dmQNWPActionsEditControls.def"
#undef QN_EDITACTION
};

// The message dialogs' captions and buttons: the key, the platform box's English text and
// the German one (French and Italian have none).
struct DialogTextInfo
{
    // The key is the name under which translationTables() files the pair; the ampersands belong to
    // the texts alone, as in "Yes" with "&Yes".
    const char *key;
    const char *english;
    const char *german;
};

constexpr DialogTextInfo kDialogTexts[] = {
    {"Warning", "Warning", "Warnung"},
    {"Error", "Error", "Fehler"},
    {"Information", "Information", "Informationen"},
    {"Confirm", "Confirm", "Bestätigen"},
    {"Yes", "&Yes", "&Ja"},
    {"No", "&No", "&Nein"},
    {"OK", "OK", "OK"},
    {"Cancel", "Cancel", "Abbrechen"},
    {"Abort", "&Abort", "&Abbrechen"},
    {"Retry", "&Retry", "&Wiederholen"},
    {"Ignore", "&Ignore", "&Ignorieren"},
    {"All", "&All", "&Alle"},
    {"No To All", "N&o to All", "&Alle Nein"},
    {"Yes To All", "Yes to &All", "A&lle Ja"},
    {"Help", "&Help", "&Hilfe"},
};

// The pictures of StdIcons as compiled in: :/icons/std/000.png on, numbered without gaps in
// the order of the icon list the build reads. Looked up once per process.
const QStringList &standardIconFiles()
{
    // The first number without a file ends the list, so a gap would cut off all later pictures.
    // With 7 names found the next one tried is ":/icons/std/007.png".
    static const QStringList files = [] {
        QStringList list;
        for (;;) {
            QString name = QStringLiteral(":/icons/std/%1.png").arg(list.size(), 3, 10, QLatin1Char('0'));
            if (!QFile::exists(name))
                return list;
            list.append(std::move(name));
        }
    }();
    return files;
}

// Decodes into a new string, as the dialog texts hold umlauts in UTF-8; the overload below takes
// the UTF-16 literals instead.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A text of the tables above, referred to where it stands.
QString text(const char16_t *utf16)
{
    return qn::staticText(utf16);
}

// The language the module speaks from its creation on. The command tables above carry its
// texts in their German columns (startCaption(), startHint()).
const QString &startLanguage()
{
    static const QString language = QStringLiteral("DE");
    return language;
}

// The texts a command takes in the start language: what the translation component's German
// column gives it, else its English ones (see translationTables()).
QString startCaption(const char16_t *caption, const char16_t *deCaption)
{
    // The first character tells whether there is a German text: an empty literal starts with its
    // terminating zero, and the English caption is taken.
    return text(*deCaption ? deCaption : caption);
}

QString startHint(const char16_t *hint, const char16_t *deHint)
{
    // A command without an English hint gets none at all, even with a German one, which matches
    // translationTables(), where such a command has no Hint entry. Hint "Save" with an empty
    // German hint stays "Save".
    return text(*hint && *deHint ? deHint : hint);
}

// Reads the word processor's table of `language` and its addition, when the program has
// them; False when it has no table for `language`.
bool loadLanguageTables(TWPLanguageControl &control, const QString &language)
{
    // For "DE" this asks for "WPTools_DE_XML". When it is absent the control has not been touched
    // yet, so a caller can go on with what it had.
    std::unique_ptr<QIODevice> table = GetRCDataStream(QStringLiteral("WPTools_%1_XML").arg(language));
    if (!table)
        return false;
    control.LoadFromStream(table.get());
    table.reset();
    // The addition is merged into the table just loaded, so it has to come second. Its absence is
    // no failure; the function still returns true.
    if (std::unique_ptr<QIODevice> added = GetRCDataStream(QStringLiteral("WPTools_%1_ADDED_XML").arg(language)))
        control.MergeFromStream(added.get());
    return true;
}

// What the module's translation component holds, the same for every module: made once.
struct TranslationTables
{
    // The lists inside both maps have four places, in the order given to SetLanguages in
    // createTranslations: EN, DE, FR, IT.
    QStringList doNotTranslate;
    QMap<QString, QStringList> properties;
    QMap<QString, QStringList> dialogTexts;
};

const TranslationTables &translationTables()
{
    // Built on the first call and kept for the life of the process, so a module made later reuses
    // the same strings.
    static const TranslationTables tables = [] {
        TranslationTables t;
        // Never translated: the spell checker's paths and tables, the styles, and the standard
        // actions whose texts come from the word processor's language tables.
        QStringList &doNotTranslate = t.doNotTranslate;
        doNotTranslate = {
            QStringLiteral("WPSpellController1.INIFilePath"),
            QStringLiteral("WPSpellController1.RegistryPath"),
            QStringLiteral("WPSpellController1.InitialDirectory"),
            QStringLiteral("WPSpellController1.CurrentLanguageName"),
            QStringLiteral("WPSpellController1.SoundexScanTable"),
            QStringLiteral("WPStyleCollection1.Styles"),
        };
        // WPADeleteText1 is left out of the exclusions because its caption and hint are entered
        // further down; createActions also lets it keep its own caption.
        for (const QString &name : TWPToolsAction::StandardActionNames())
            if (name != QLatin1String("WPADeleteText1"))
                doNotTranslate.append(name);
        doNotTranslate << QStringLiteral("WPAFonts") << QStringLiteral("WPAFontSizeManual")
                       << QStringLiteral("WPAParAlignment") << QStringLiteral("WPAStyleNames");

        for (const CommandInfo &info : kCommands) {
            const QString name = text(info.name);
            // The key is the component name, a dot and the property name. The two empty places are
            // French and Italian.
            t.properties.insert(name + QStringLiteral(".Caption"), {text(info.caption), text(info.deCaption), {}, {}});
            if (*info.hint)
                t.properties.insert(name + QStringLiteral(".Hint"), {text(info.hint), text(info.deHint), {}, {}});
        }
        for (const EditActionInfo &info : kEditActions) {
            const QString name = text(info.name);
            t.properties.insert(name + QStringLiteral(".Caption"), {text(info.caption), text(info.deCaption), {}, {}});
            // Only the English place is filled here, as the edit-control table has no column for a
            // German hint.
            if (*info.hint)
                t.properties.insert(name + QStringLiteral(".Hint"), {text(info.hint), {}, {}, {}});
        }
        t.properties.insert(QStringLiteral("WPADeleteText1.Caption"),
            {QStringLiteral("Delete Text"), QStringLiteral("Text löschen"), {}, {}});
        t.properties.insert(QStringLiteral("WPADeleteText1.Hint"),
            {QStringLiteral("Delete Text"), QStringLiteral("Text löschen"), {}, {}});
        // Keys are plain ASCII, so Latin-1 suffices for them, while the texts go through the UTF-8
        // overload of text().
        for (const DialogTextInfo &info : kDialogTexts)
            t.dialogTexts.insert(QString::fromLatin1(info.key), {text(info.english), text(info.german), {}, {}});
        return t;
    }();
    return tables;
}

} // namespace

// The values are positions in StdIcons, so they depend on the numbering of the files that
// standardIconFiles() finds. The numbers have gaps (12 is followed by 14), and an action whose
// name is not listed gets no picture from here. Inserting an icon in the middle of the set would
// shift every later number.
const QHash<QString, int> &StandardActionImages()
{
    static const QHash<QString, int> images = {
        {"WPABold1", 0},
        {"WPAItalic1", 1},
        {"WPAUnderline1", 2},
        {"WPAStrikeout1", 3},
        {"WPASubscript1", 4},
        {"WPASuperscript1", 5},
        {"WPANorm1", 6},
        {"WPAProtected1", 7},
        {"WPAHidden1", 8},
        {"WPARTFCode1", 9},
        {"WPALeft1", 10},
        {"WPACenter1", 11},
        {"WPARight1", 12},
        {"WPAJustified1", 14},
        {"WPABullets1", 15},
        {"WPANumbers1", 16},
        {"WPADecIndent1", 17},
        {"WPAIncIndent1", 18},
        {"WPAUndo1", 19},
        {"WPARedo1", 20},
        {"WPACut1", 21},
        {"WPACopy1", 22},
        {"WPAPaste1", 23},
        {"WPASearch1", 24},
        {"WPAReplace1", 25},
        {"WPASellAll1", 26},
        {"WPAHideSelection1", 27},
        {"WPADeleteText1", 28},
        {"WPASpellcheck1", 29},
        {"WPAZoomIn1", 30},
        {"WPAZoomOut1", 31},
        {"WPAFitWidth1", 32},
        {"WPAFitHeight1", 33},
        {"WPAPriorPage1", 34},
        {"WPANextPage1", 35},
        {"WPAPrint1", 36},
        {"WPAPrinterSetup1", 38},
        {"WPAInsRow1", 39},
        {"WPADelRow1", 40},
        {"WPAInsCol1", 42},
        {"WPADelCol1", 43},
        {"WPACreateTable1", 44},
        {"WPASelectRow1", 45},
        {"WPASelectColumn1", 46},
        {"WPACombineCell1", 47},
        {"WPASplitCells1", 49},
        {"WPAEditHyperlink1", 51},
        {"WPAInsertField1", 52},
        {"WPAInsertDate", 53},
        {"WPAInOutlineUp1", 54},
        {"WPAInOutlineDown1", 56},
        {"WPAIsOutlineMode1", 57},
        {"WPASave1", 58},
        {"WPAOpen1", 59},
        {"WPAExit1", 61},
        {"WPAClose1", 62},
        {"WPANew1", 63},
        {"WPAToStart1", 64},
        {"WPAToEnd1", 65},
        {"WPABack1", 66},
        {"WPANext1", 68},
        {"WPAAdd1", 69},
        {"WPADelete1", 70},
        {"WPAEdit1", 71},
        {"WPACancel1", 72},
        {"WPAOK1", 73},
        {"WPAStartThesaurus1", 74},
        {"WPASpellAsYouGo1", 76},
        {"WPAInsertNextPage", 84},
        {"WPAInsertPageCount", 85},
        {"WPAInsertPagNo", 86},
        {"WPAInsertPriorPage", 87},
    };
    return images;
}

TdmQNWPActions::TdmQNWPActions(QObject *AOwner) : QObject(AOwner)
{
    setObjectName(QStringLiteral("dmQNWPActions"));
    // Has to come before DataModuleCreate, which already uses the column and text box commands,
    // the spell controller and siLang.
    createComponents();
    DataModuleCreate(this);
}

TdmQNWPActions::~TdmQNWPActions()
{
    // Runs while the members are still alive; the QObject base deletes the remaining children only
    // after this body.
    DataModuleDestroy(this);
}

// The order matters at the start: StdActions takes StdIcons as its pictures, and createActions
// makes its actions for StdActions, so both lists must exist before it is called.
void TdmQNWPActions::createComponents()
{
    StdIcons = new qn::ImageList(16, 16, this);
    StdIcons->setObjectName(QStringLiteral("StdIcons"));
    StdIcons->addFiles(standardIconFiles());
    StdActions = new TActionList(this);
    StdActions->setObjectName(QStringLiteral("StdActions"));
    StdActions->SetImages(StdIcons);
    createActions();
    createDialogs();
    createStyles();
    WPPagePropDlg1 = new TWPPagePropDlg(this);
    WPPagePropDlg1->setObjectName(QStringLiteral("WPPagePropDlg1"));
    WPPagePropDlg1->SetUpdatePrinter(false);
    WPPagePropDlg1->SetOptions(TWPPagePropDlgOptions(ppoGetPrinterPaperList | ppoHeaderFooterMargins));
    createSpellController();
    createTranslations();
}

void TdmQNWPActions::createActions()
{
    // The commands and the standard actions are made with their texts in the language the
    // module starts in, so that each takes a caption and a hint once: DataModuleCreate's switch
    // to that language finds them in place.
    auto command = [this](const CommandInfo &info) {
        // The action list is passed as owner, and DataModuleDestroy later finds the action again
        // through that list.
        auto *action = new TAction(StdActions);
        action->SetName(text(info.name));
        action->SetTag(info.tag);
        action->SetCategory(text(info.category));
        action->SetCaption(startCaption(info.caption, info.deCaption));
        action->SetHint(startHint(info.hint, info.deHint));
        action->SetImageIndex(info.image);
        return action;
    };
    // The handlers the module binds; commands without one do nothing.
    const CommandInfo *commandInfo = kCommands;
// Every row assigns the member of its own name and moves the pointer on by one, so the n-th member
// gets the n-th table entry. Both expansions must therefore see the same rows in the same order.
#define QN_COMMAND(name, tag, category, image, caption, hint, deCaption, deHint, execute, update)                      \
    name = command(*commandInfo++);                                                                                    \
    bindHandlers(name, &TdmQNWPActions::execute, &TdmQNWPActions::update);
#include "_dmQNWPActionsCommands.def"
#undef QN_COMMAND

    // Local to this method and separate from FLanguageControl, which does not exist until
    // DataModuleCreate. It only has to outlive the creation of the standard actions below.
    TWPLanguageControl startTexts;
    // Without a table for the start language the pointer is null, and the standard actions are
    // created without a source of texts.
    const IWPLocalizationInterface *texts = loadLanguageTables(startTexts, startLanguage()) ? &startTexts : nullptr;
    const QHash<QString, int> &images = StandardActionImages();
    auto standard = [&](const QString &name) {
        TWPToolsAction *action = TWPToolsAction::Create(name, StdActions, texts);
        // A name missing from the map gives -1, and the action then keeps the image index it was
        // created with.
        if (const int image = images.value(name, -1); image >= 0)
            action->SetImageIndex(image);
        return action;
    };
#define WP_STDACTION(name, cls, category, caption, hint) name = standard(QStringLiteral(#name));
#include "WPStdActions.def"
#undef WP_STDACTION
    // This action has its own entries in translationTables(), unlike the other standard actions,
    // whose names are on the list of those not to translate.
    WPADeleteText1->SetUseOwnCaption(true);

    auto editControl = [this](const EditActionInfo &info) {
        auto *action = new TWPToolsCustomEditContolAction(StdActions);
        action->SetName(text(info.name));
        // The style, and whether the action has a caption of its own, are set before the caption.
        // The combo itself follows later, from AttachEditControls, once there is a window.
        action->SetAttachedControlStyle(info.style);
        action->SetUseOwnCaption(info.ownCaption);
        action->SetCaption(text(info.caption));
        action->SetHint(text(info.hint));
        action->SetCategory(text(info.category));
        return action;
    };
    // Walked in step with the .def rows, just as the command table above.
    const EditActionInfo *editInfo = kEditActions;
#define QN_EDITACTION(name, style, combo, ownCaption, caption, hint, category, deCaption)                              \
    name = editControl(*editInfo++);
#include "_dmQNWPActionsEditControls.def"
#undef QN_EDITACTION
}

// Wraps the member functions in lambdas that hold this module's address, so the actions must not
// fire once the module is gone. Execute and update are judged separately: a row may have one, both
// or neither, and a missing update handler leaves OnUpdate unset.
void TdmQNWPActions::bindHandlers(TAction *action, Handler execute, Handler update)
{
    if (execute != &TdmQNWPActions::NoHandler)
        action->OnExecute = [this, execute](QObject *Sender) { (this->*execute)(Sender); };
    else
        // A command without a handler would do nothing: it shows so, once and for good (no
        // update handler enables it again).
        action->SetEnabled(false);
    if (update != &TdmQNWPActions::NoHandler)
        action->OnUpdate = [this, update](QObject *Sender) { (this->*update)(Sender); };
}

void TdmQNWPActions::createDialogs()
{
    WPTableDlg1 = new TWPTableDlg(this);
    WPTableDlg1->setObjectName(QStringLiteral("WPTableDlg1"));
    WPTableDlg1->SetOptions(wpNestingAsInEditOptions);
    WPParagraphPropDlg1 = new TWPParagraphPropDlg(this);
    WPParagraphPropDlg1->setObjectName(QStringLiteral("WPParagraphPropDlg1"));
    WPParagraphPropDlg1->SetAutoUpdate(false);
    WPParagraphBorderDlg1 = new TWPParagraphBorderDlg(this);
    WPParagraphBorderDlg1->setObjectName(QStringLiteral("WPParagraphBorderDlg1"));
    WPParagraphBorderDlg1->SetAutoUpdate(false);
    WPBulletDlg1 = new TWPBulletDlg(this);
    WPBulletDlg1->setObjectName(QStringLiteral("WPBulletDlg1"));
    WPTabDlg1 = new TWPTabDlg(this);
    WPTabDlg1->setObjectName(QStringLiteral("WPTabDlg1"));
    // Routed to a method of the module, so the dialog can be adjusted each time the event fires
    // and not just once at creation.
    WPTabDlg1->OnShowDialog = [this](QObject *Sender) { WPTabDlg1ShowDialog(Sender); };
}

// Only settings are made here. The dictionary folder and the dictionaries come from
// InstallDictionaries, and DataModuleCreate switches the controller on after both.
void TdmQNWPActions::createSpellController()
{
    WPSpellController1 = new TWPSpellController(this);
    WPSpellController1->setObjectName(QStringLiteral("WPSpellController1"));
    WPSpellController1->SetPersistencyMode(wpUseRegistry);
    WPSpellController1->SetRegistryPath(QStringLiteral("Software\\Halvorn software gmbh\\WPSpell"));
    WPSpellController1->SetINIFilePath(QStringLiteral("{app}wpspell.ini"));
    // 1031 is the Windows language number for German, so it and the name in the next line belong
    // together and should change together.
    WPSpellController1->SetCurrentLanguage(1031);
    WPSpellController1->SetCurrentLanguageName(QStringLiteral("German"));
    WPSpellController1->SetMemoryMode(wpspellUseFile);
    WPSpellController1->SetSuggestMode({});
    WPSpellController1->SetOptionFlags(0);
    WPSpellController1->SetLocked(false);
    // Decoded as UTF-8 because of the umlauts and split at the line breaks into 26 entries, one
    // per letter from a to z, the first being "a:edä".
    WPSpellController1->SetSoundexScanTable(
        QString::fromUtf8("a:edä\nb:pvn\nc:sxv\nd:sf\ne:aiä\nf:dg\ng:jfh\nh:gj\ni:euo\nj:hk\nk:cjl\nl:mn\nm:n\n"
                          "n:mb\no:ipö\np:bo\nq:ckw\nr:et\ns:cadß\nt:rpy\nu:yiü\nv:bc\nw:uqe\nx:kz\ny:tu\nz:xs")
            .split(u'\n'));
}

void TdmQNWPActions::createStyles()
{
    WPStyleDlg1 = new TWPStyleDlg(this);
    WPStyleDlg1->setObjectName(QStringLiteral("WPStyleDlg1"));
    WPStyleDlg1->FilterString = QStringLiteral("Stylesheets (*.CSS)|*.CSS");
    WPStyleDlg1->ShowValueList = false;
    WPStyleDlg1->SaveCSSAsWPCSS = false;
    WPStyleDlg1->OverwriteAttr = false;
    WPOneStyleDlg1 = new TWPOneStyleDlg(this);
    WPOneStyleDlg1->setObjectName(QStringLiteral("WPOneStyleDlg1"));
    WPOneStyleDlg1->SetProcessUpdate(true);

    WPStyleCollection1 = new TWPStyleCollection(this);
    WPStyleCollection1->setObjectName(QStringLiteral("WPStyleCollection1"));
    WPStyleCollection1->SaveToStreamFormat = wpSaveCSSFormat;
    // A reference to the collection's own list, so each append below changes the collection
    // directly.
    QList<TWPStyleItem> &styles = WPStyleCollection1->Styles();
    styles.append({QStringLiteral("Default"), QString(), {QStringLiteral("Size=11")}, false});
    // The styles refer to each other by name: Headline_1 leads to Headline_2, and that one to
    // Default, both in the second field and in StyleNextName. Renaming a style means changing
    // every one of these places.
    styles.append({QStringLiteral("Headline_1"), QStringLiteral("Headline_2"),
        {QStringLiteral("NumLevel=1"), QStringLiteral("IsOutline=1"), QStringLiteral("Bold=1"),
            QStringLiteral("Size=11"), QStringLiteral("nTextA=."), QStringLiteral("Underline=1"),
            QStringLiteral("StyleNextName=Headline_2"), QStringLiteral("NumberLevel=1"),
            QStringLiteral("ParIsOutline=1")},
        false});
    styles.append({QStringLiteral("Headline_2"), QStringLiteral("Default"),
        {QStringLiteral("NumLevel=2"), QStringLiteral("IsOutline=1"), QStringLiteral("Bold=1"),
            QStringLiteral("Size=11"), QStringLiteral("nTextA=."), QStringLiteral("Underline=0"),
            QStringLiteral("StyleNextName=Default"), QStringLiteral("NumberLevel=2"), QStringLiteral("ParIsOutline=1")},
        false});
}

void TdmQNWPActions::createTranslations()
{
    siLang = new THVNLang(this);
    siLang->setObjectName(QStringLiteral("siLang"));
    // Opens the loading phase that Loaded() ends; the languages, exclusions and texts are all set
    // in between.
    siLang->BeginLoading();
    // This order fixes which place of every list in translationTables() belongs to which language;
    // EN is place 0 and DE place 1.
    siLang->SetLanguages({QStringLiteral("EN"), QStringLiteral("DE"), QStringLiteral("FR"), QStringLiteral("IT")});
    // English is the language of the first column. The switch to the start language follows at the
    // end of DataModuleCreate, through SetLanguage.
    siLang->SetLanguage(QStringLiteral("EN"));
    siLang->SetLangDelim(1);
    siLang->SetStringsTypes({QStringLiteral("TIB_STRINGLIST"), QStringLiteral("TSTRINGLIST")});

    const TranslationTables &tables = translationTables();
    siLang->SetDoNotTranslate(tables.doNotTranslate);
    siLang->SetAllPropertyTexts(tables.properties);
    siLang->SetAllDialogTexts(tables.dialogTexts);
    siLang->Loaded();
}

void TdmQNWPActions::DataModuleCreate(QObject *)
{
    FSymbolDlg = new TWPSymbolDlgEx(this);
    // Three commands are hidden. The loop after it disables these three and also XA_Col_2 to
    // XA_Col_4, which remain visible.
    for (TAction *action : {XA_InsColumnBreak, XA_Col_Off, XA_InsertTextBox})
        action->SetVisible(false);
    for (TAction *action : {XA_InsColumnBreak, XA_Col_Off, XA_Col_2, XA_Col_3, XA_Col_4, XA_InsertTextBox})
        action->SetEnabled(false);
    FReportBandsDlg = new TWPReportBandsDialog(this);
    FPreviewDlg = new TWPPreviewDlg(this);
    FPreviewDlg->SetModal(true);
    FPreviewDlg->SetDefaultWidth(800);
    FPreviewDlg->SetDefaultHeight(600);
    FLanguageControl = new TWPLanguageControl(this);
    // Wraps the language control made just before, and the global localisation gets a bare pointer
    // to it. The module keeps the ownership and must withdraw that pointer before freeing the
    // object.
    m_localization = std::make_unique<TWPLocalizationInterface>(FLanguageControl);
    WPSetGlobalLocalization(m_localization.get());
    WPSetLocalizeDialogForms(true);
    InstallDictionaries();
    // Needs FLanguageControl and siLang, which both exist by now. The result is not used: when the
    // table is missing, SetLanguage returns before it switches anything, and the actions keep the
    // texts they were made with.
    SetLanguage(startLanguage());
    WPSpellController1->SetActive(true);
}

void TdmQNWPActions::DataModuleDestroy(QObject *)
{
    // Withdrawn only if the global pointer is still this module's own, so a localisation installed
    // by someone else stays. It has to happen before the reset below, or the global pointer would
    // refer to a freed object.
    if (WPGlobalLocalization() == m_localization.get())
        WPSetGlobalLocalization(nullptr);
    m_localization.reset();
    if (StdActions) {
        // The loop runs over a copy of the list, so that deleting an action cannot disturb the
        // iteration. The actions go in reverse, the last one first.
        const QList<TAction *> actions = StdActions->actions();
        for (auto it = actions.crbegin(); it != actions.crend(); ++it)
            delete *it;
    }
// The same row lists clear the members, so that none of them still points to a deleted action.
#define QN_COMMAND(name, tag, category, image, caption, hint, deCaption, deHint, execute, update) name = nullptr;
#include "_dmQNWPActionsCommands.def"
#undef QN_COMMAND
#define WP_STDACTION(name, cls, category, caption, hint) name = nullptr;
#include "WPStdActions.def"
#undef WP_STDACTION
#define QN_EDITACTION(name, style, combo, ownCaption, caption, hint, category, deCaption) name = nullptr;
#include "_dmQNWPActionsEditControls.def"
#undef QN_EDITACTION
    // These are guarded pointers: a dialog that has already been destroyed reads as null, and
    // deleting null does nothing.
    delete FSymbolDlg.data();
    delete FPreviewDlg.data();
    delete FHeaderFooterForm.data();
}

void TdmQNWPActions::AttachEditControls(QObject *window)
{
    if (!window)
        return;
    for (const EditActionInfo &info : kEditActions) {
        // Rows without a combo name are skipped; a lookup with an empty name would not be tied to
        // a particular control.
        if (!*info.combo)
            continue;
        // Found by name and not through the member, so that one loop serves all rows. The child
        // search covers the whole tree below the window, not just its direct children.
        auto *action = qobject_cast<TWPToolsCustomEditContolAction *>(StdActions->FindAction(text(info.name)));
        QObject *combo = window->findChild<QObject *>(QString::fromLatin1(info.combo));
        if (action && combo)
            action->SetAttachedControl(combo);
    }
}

// An unassigned event is an error and throws, whereas an assigned event that names no editor is a
// normal case and yields null. Callers have to check for null.
TWPCustomRichText *TdmQNWPActions::GetWPRichText()
{
    if (!OnGetWPRichText)
        throw QnException(QStringLiteral("Please assign event TWPDefAct.OnGetWPRichText"));
    TWPCustomRichText *richText = nullptr;
    OnGetWPRichText(this, richText);
    return richText;
}

void TdmQNWPActions::MDIActionsUpdate(QObject *Sender, bool &Handled)
{
    // These two are let through before the editor is asked for, so they work without one, and they
    // cannot run into the exception that GetWPRichText throws when its event is unassigned.
    if (Sender == XA_Load || Sender == XA_New)
        return;
    auto *action = qobject_cast<TAction *>(Sender);
    if (!action)
        return;
    // Handled is set only when there is no editor; otherwise it keeps the value the caller passed
    // in.
    if (!GetWPRichText()) {
        Handled = true;
        action->SetEnabled(false);
    } else {
        action->SetEnabled(true);
    }
}

void TdmQNWPActions::InstallDictionaries()
{
    const QString appDir = QCoreApplication::applicationDirPath() + QStringLiteral("/custom/dictionaries/");
    QString userDir;
    GetSpecialFolderPath(CSIDL_APPDATA, userDir);
    // The slash is added only when it is missing, since both the subfolder and later the file
    // names are appended as plain text.
    if (!userDir.endsWith(u'/'))
        userDir += u'/';
    userDir += QStringLiteral("Halvorn software gmbh/LocalSettings/WPSpell/");
    // Creates all missing levels of the path, and must come before the copying, which does not
    // create folders.
    QDir().mkpath(userDir);
    WPSpellController1->SetInitialDirectory(userDir);
    // The files "*.DCT", in any case (as a name filter would match them, without making one).
    const QStringList files = QDir(appDir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    // Goes by the files beside the program: with no such folder the list is empty and nothing is
    // loaded, and a dictionary that is only in the user's folder is not picked up here.
    for (const QString &name : files) {
        if (!name.endsWith(QLatin1String(".DCT"), Qt::CaseInsensitive))
            continue;
        // A dictionary already in the user's folder is never replaced.
        if (!QFileInfo::exists(userDir + name))
            QFile::copy(appDir + name, userDir + name);
        // Keeps a dictionary from being loaded twice when the method is called again. The copy in
        // the user's folder is the one loaded, so the user's changes to it take effect.
        if (IndexOfDictionary(name) == -1)
            WPSpellController1->LoadDictionary(userDir + name);
    }
}

namespace {

// Changes only A to Z, whatever the locale: "GERMAN.DCT" becomes "german.dct", while "Ä" stays as
// it is and remains different from "ä".
QString asciiLower(QString text)
{
    for (QChar &c : text)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    return text;
}

} // namespace

int TdmQNWPActions::IndexOfDictionary(const QString &FileName) const
{
    // The argument must be a bare file name; only the paths of the loaded dictionaries are cut
    // down to their last part.
    const QString name = asciiLower(FileName);
    for (int i = 0; i < WPSpellController1->DictionaryCount(); ++i) {
        const QString path = WPSpellController1->Dictionary(i)->FileName();
        // Takes the rightmost separator of any kind. In "C:\d\a.dct" they are at 1, 2 and 4, so
        // the name starts at 5; with no separator all three searches give -1 and the whole string
        // is compared.
        const qsizetype cut = std::max({path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'), path.lastIndexOf(u':')});
        if (asciiLower(path.mid(cut + 1)) == name)
            return i;
    }
    return -1;
}

bool TdmQNWPActions::SetLanguage(const QString &lang)
{
    // The comparison is exact, so "de" does not count as "DE" and would go on to look for a table
    // under its own spelling.
    if (FLanguageControl->GlobalLanguage() == lang)
        return true;
    // The only step that can refuse comes before any switch, so on false the global language and
    // siLang still agree on the old one.
    if (!loadLanguageTables(*FLanguageControl, lang))
        return false;
    FLanguageControl->SetGlobalLanguage(lang);
    WPReloadGlobalStrings();
    WPReloadActionStrings();
    siLang->SetLanguage(lang);
    return true;
}

std::unique_ptr<QIODevice> GetRCDataStream(const QString &name)
{
    auto file = std::make_unique<QFile>(QStringLiteral(":/RC_DATA/") + name);
    // An empty name is refused at once, as the path would then be just the resource folder. On
    // success the caller owns the open stream, and destroying it closes the file.
    if (name.isEmpty() || !file->open(QIODevice::ReadOnly))
        return nullptr;
    return file;
}

bool GetSpecialFolderPath(int folder, QString &path)
{
    // Cleared first, so that an unknown number leaves an empty path together with the false
    // result, not the caller's old value.
    path.clear();
    QStandardPaths::StandardLocation location;
    switch (folder) {
    case 5: // the user's documents
        location = QStandardPaths::DocumentsLocation;
        break;
    case 16: // the desktop
        location = QStandardPaths::DesktopLocation;
        break;
    case CSIDL_APPDATA:
    case 28: // the local application data
        location = QStandardPaths::GenericDataLocation;
        break;
    case 39: // the user's pictures
        location = QStandardPaths::PicturesLocation;
        break;
    default: return false;
    }
    // Qt may name a folder that does not exist yet, so true means only that a path is known;
    // InstallDictionaries creates its folder for that reason.
    path = QStandardPaths::writableLocation(location);
    return !path.isEmpty();
}
