/*
 * Exercises the shared action module behind WPDefaultActions: which registered editor its commands
 * act on, how they bind to edit controls, and how captions, icons, dictionaries and language
 * tables are set up. The editor cases register controls, move the real keyboard focus and read
 * back the answer, so EditorWindow has to become active first. The module is state shared between
 * cases; cleanup frees it and removes both dictionary folders, and the next WPDefaultActions()
 * call builds it afresh in German. Further cases check the dialog-event wrappers, which install
 * themselves on construction and put the earlier handler back on destruction.
 */
#include "_dmQNWPActions.h"

#include "Bars.h"
#include "DialogTextTable.h"
#include "MessageBoxAnswer.h"
#include "PlatformExceptions.h"
#include "PlatformMessageBox.h"
#include "QNDialogs.h"
#include "WPParagraphBorderDlg.h"

#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

// The form's full list in its own order, where 1 comes before 0. borderWrapper compares whole
// lists, so the order matters as much as the texts.
QStringList allBorderTypes()
{
    return {QStringLiteral("1=NONE"), QStringLiteral("0=SINGLE"), QStringLiteral("2=DOUBLEW"),
        QStringLiteral("3=SHADOW"), QStringLiteral("4=DOUBLE"), QStringLiteral("5=DOTTED"), QStringLiteral("6=DASHED")};
}

} // namespace

namespace {

// An editor window that owns its editor and may offer a report object.
class OwnerWindow : public QWidget, public InterfaceAnswerer, public IQNRichTextOwner
{
public:
    QN_COMPONENT_IINTERFACE
    explicit OwnerWindow(TWPSuperMerge *superMerge) : m_superMerge(superMerge) {}
    bool answerInterface(const QUuid &iid, IInterface *&obj) override
    {
        // The cast selects the IQNRichTextOwner part of this multiply derived object before the
        // pointer is handed on as an IInterface. For another id the answer is false and obj keeps
        // its value.
        if (iid == IQNRichTextOwner::iid())
            return answerWith(static_cast<IQNRichTextOwner *>(this), obj);
        return false;
    }
    void SaveToString(QObject *, TWPCustomRichText *) override {}
    void ExportFile(QObject *, TWPCustomRichText *) override {}
    TWPSuperMerge *GetSuperMerge() override { return m_superMerge; }

private:
    // Borrowed, not owned, and null for a window that has no report object to offer.
    TWPSuperMerge *m_superMerge;
};

// A window with three editors and a line edit outside them.
struct EditorWindow
{
    // Becomes the parent of the editors and the line edit when they are added to its layout, and
    // deletes them. The raw pointers below are therefore valid as long as this object lives.
    QWidget window;
    QList<TWPRichText *> editors;
    QLineEdit *outside = nullptr;

    EditorWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        for (int i = 0; i < 3; ++i) {
            editors.append(new TWPRichText);
            layout->addWidget(editors.last());
        }
        outside = new QLineEdit;
        layout->addWidget(outside);
        window.resize(400, 600);
    }
    // Returns false if the window does not become active or the line edit does not get the focus
    // in time. Both matter: Qt gives keyboard focus only in the active window, and setFocus on an
    // editor that already had the focus would cause no focus change to observe.
    bool show()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        // The focus starts outside the editors.
        outside->setFocus();
        return QTest::qWaitFor([this] { return outside->hasFocus(); });
    }
    // Gives -1 for null as well as for an editor outside this window, the value the data rows use
    // for no editor. The cast serves the pointer comparison only.
    int indexOf(TWPCustomRichText *editor) const { return int(editors.indexOf(static_cast<TWPRichText *>(editor))); }
};

// The location is asked for on each call, so the result follows the test mode of QStandardPaths.
QString userDictionaryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Halvorn software gmbh/LocalSettings/WPSpell/");
}

// The dictionary folder beside the program (the test program, in the build tree).
QString programDictionaryFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/custom/dictionaries/");
}

// A file that cannot be opened gives an empty array, the same as an empty file, so a comparison
// says something only when one side is known to hold bytes.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// GetWPRichText works out the current editor anew on each call, whereas CurrentRichText gives the
// answer remembered from before.
TWPCustomRichText *currentEditor()
{
    return WPDefaultActions()->FActions->GetWPRichText();
}

} // namespace

// Qt Test runs these slots in the order declared and calls cleanup after every data row, so each
// row starts with a new module.
class tst__dmQNWPActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void defaultActionsAreMadeOnce();
    void currentEditorRule_data();
    void currentEditorRule();
    void focusingARegisteredEditorSetsItsActionList();
    void standardActionsActOnTheCurrentEditor();
    void editControlsDriveBarCombos();
    void aLinkToAnotherControlRaises();
    void registeringGivesTheModuleStyles();
    void getWPRichTextWithoutEvent();
    void getSuperMerge_data();
    void getSuperMerge();
    void mdiActionsUpdate();

    void borderWrapper_data();
    void borderWrapper();
    void wrapperWithoutEnvironment();

    void moduleHoldsEveryAction();
    void componentsCarryTheirSettings();
    void everyCommandSpeaksGerman();
    void stdIconsHoldEveryPicture();
    void commandSettings_data();
    void commandSettings();
    void hiddenAndDisabledCommands_data();
    void hiddenAndDisabledCommands();
    void messageDialogsSpeakGerman_data();
    void messageDialogsSpeakGerman();
    void dictionariesAreCopiedOnceAndLoadedOnce();
    void dictionaryIndexIgnoresLetterCase_data();
    void dictionaryIndexIgnoresLetterCase();
    void setLanguage_data();
    void setLanguage();
    void resourceTablesAreReadOnce();
    void settingTheSameLanguageReloadsNothing();
    void dialogFormsSpeakGerman();
    void messageBoxesAfterTheSwitch_data();
    void messageBoxesAfterTheSwitch();
};

void tst__dmQNWPActions::initTestCase()
{
    // Has to come first: without the test mode, the removals here and in cleanup would hit the
    // dictionaries in the real user's data folder.
    QStandardPaths::setTestModeEnabled(true);
    QDir(userDictionaryFolder()).removeRecursively();
    QDir(programDictionaryFolder()).removeRecursively();
}

void tst__dmQNWPActions::cleanup()
{
    // The module goes before the folders, so that its spelling controller is gone by the time the
    // dictionary files are deleted.
    FreeWPDefaultActions();
    QDir(userDictionaryFolder()).removeRecursively();
    QDir(programDictionaryFolder()).removeRecursively();
}

void tst__dmQNWPActions::defaultActionsAreMadeOnce()
{
    TWPDefaultActions *first = WPDefaultActions();
    QVERIFY(first->FActions);
    QCOMPARE(first->FActions->objectName(), QStringLiteral("dmQNWPActions"));
    // Creation installs this handler. Without one GetWPRichText throws, as
    // getWPRichTextWithoutEvent shows.
    QVERIFY(first->FActions->OnGetWPRichText);
    // A handler set after loading stays: a second call does not load again.
    bool asked = false;
    // Takes the place of the installed handler and only notes the call. If the next
    // WPDefaultActions() loaded again, it would put its own handler back and asked would stay
    // false.
    first->FActions->OnGetWPRichText = [&](QObject *, TWPCustomRichText *&) { asked = true; };
    QCOMPARE(WPDefaultActions(), first);
    first->FActions->GetWPRichText();
    QVERIFY(asked);
}

void tst__dmQNWPActions::currentEditorRule_data()
{
    // Steps: rN registers editor N, uN unregisters it, fN focuses it, fo focuses the line
    // edit outside the editors. The answer is the editor's number, -1 for none.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("expected");
    QTest::newRow("no editor") << "" << -1;
    // Unregistering drops the editor as the current one too, so nothing is left to answer.
    QTest::newRow("no editor, one was current") << "r0 f0 u0" << -1;
    // A single registered editor is the answer even if it never had the focus. With two or more
    // entries, one must have been focused.
    QTest::newRow("one, focus elsewhere") << "r0 fo" << 0;
    QTest::newRow("one, never focused") << "r1" << 1;
    QTest::newRow("two, focus in the second") << "r0 r1 f1" << 1;
    QTest::newRow("two, focus outside keeps the last") << "r0 r1 f0 fo" << 0;
    QTest::newRow("two, none was ever focused") << "r0 r1 fo" << -1;
    // Unregistering the current editor forgets it rather than passing to a neighbour: editors 1
    // and 2 remain and the answer is -1. When just one remains, as in "r0 r1 f0 fo u0", the rule
    // for a single editor answers 1.
    QTest::newRow("last unregistered, two stay") << "r0 r1 r2 f0 fo u0" << -1;
    QTest::newRow("last unregistered, two stay, one focused") << "r0 r1 r2 f0 fo u0 f2" << 2;
    QTest::newRow("last unregistered, one stays") << "r0 r1 f0 fo u0" << 1;
    // Two registrations make two entries, so the rule for a single editor does not apply, and an
    // editor without focus is no answer.
    QTest::newRow("registered twice, focus outside") << "r0 r0 fo" << -1;
    QTest::newRow("registered twice, focused") << "r0 r0 f0 fo" << 0;
    // One u0 removes both entries of editor 0. Editor 1 is then alone and answers without focus;
    // had one entry stayed behind, the answer would be -1.
    QTest::newRow("registered twice, unregistered") << "r0 r0 r1 u0 fo" << 1;
    // Focus is noted from the registration on. The f0 came too early, and two editors with no
    // noted focus give -1.
    QTest::newRow("focused before registering") << "f0 r0 r1 fo" << -1;
}

void tst__dmQNWPActions::currentEditorRule()
{
    QFETCH(QString, steps);
    QFETCH(int, expected);
    EditorWindow w;
    QVERIFY(w.show());
    WPDefaultActions();
    // An empty string gives no step at all. fo is tested before the other f steps because its
    // number reads as 0 and would focus editor 0.
    for (const QString &step : steps.split(u' ', Qt::SkipEmptyParts)) {
        const int n = step.mid(1).toInt();
        if (step == QLatin1String("fo")) {
            w.outside->setFocus();
            // The focus may change only once events are processed, so the test waits for it before
            // taking the next step.
            QTRY_VERIFY(w.outside->hasFocus());
        } else if (step.startsWith(u'f')) {
            w.editors[n]->setFocus();
            QTRY_VERIFY(w.editors[n]->hasFocus());
        } else if (step.startsWith(u'r')) {
            RegisterWPRichText(w.editors[n]);
        } else if (step.startsWith(u'u')) {
            UnregisterWPRichText(w.editors[n]);
        }
    }
    QCOMPARE(w.indexOf(currentEditor()), expected);
    // The answer is remembered as the current editor, also when it is none.
    QCOMPARE(w.indexOf(WPDefaultActions()->CurrentRichText()), expected);
    // Checked only in rows where the double entry is still in place: registration keeps
    // duplicates, so two r0 count as 2, while a u0 would clear both.
    if (steps.contains(QLatin1String("r0 r0")) && !steps.contains(QLatin1String("u0")))
        QCOMPARE(WPDefaultActions()->ControlledMemos()->Count(), 2);
}

void tst__dmQNWPActions::focusingARegisteredEditorSetsItsActionList()
{
    EditorWindow w;
    QVERIFY(w.show());
    RegisterWPRichText(w.editors[0]);
    RegisterWPRichText(w.editors[1]);
    TActionList *std = WPDefaultActions()->FActions->StdActions;
    // Registering alone does not hand over the action list; gaining the focus does.
    QCOMPARE(w.editors[1]->ActionList(), nullptr);
    w.editors[1]->setFocus();
    QTRY_VERIFY(w.editors[1]->hasFocus());
    // At once, before any command asks.
    QCOMPARE(w.editors[1]->ActionList(), std);
    QCOMPARE(WPDefaultActions()->CurrentRichText(), w.editors[1]);
    QCOMPARE(w.editors[0]->ActionList(), nullptr);
    // An editor that is not registered is left alone.
    w.editors[2]->setFocus();
    QTRY_VERIFY(w.editors[2]->hasFocus());
    QCOMPARE(w.editors[2]->ActionList(), nullptr);
    // The focus is in editor 2 now, but an unregistered editor does not displace the remembered
    // one.
    QCOMPARE(WPDefaultActions()->CurrentRichText(), w.editors[1]);
}

void tst__dmQNWPActions::standardActionsActOnTheCurrentEditor()
{
    EditorWindow w;
    auto *fontSize = new QComboBox(&w.window);
    // The object name ties this combo to WPAFontSize, so it must be set before AttachEditControls
    // searches the window. No control here bears a name for WPAScreenFonts, which stays
    // unattached.
    fontSize->setObjectName(QStringLiteral("dxBarCBFontSize"));
    fontSize->setEditable(true);
    QVERIFY(w.show());
    for (TWPRichText *editor : w.editors) {
        QTextCursor(editor->document()).insertText(QStringLiteral("Hello"));
        RegisterWPRichText(editor);
    }
    TdmQNWPActions *module = WPDefaultActions()->FActions;
    module->AttachEditControls(&w.window);
    QCOMPARE(module->WPAFontSize->AttachedControl(), fontSize);
    QCOMPARE(module->WPAScreenFonts->AttachedControl(), nullptr);
    w.editors[1]->setFocus();
    QTRY_VERIFY(w.editors[1]->hasFocus());
    // Bold and font size act on the selection, so the whole text is selected first and a character
    // from the middle can be inspected afterwards.
    QTextCursor all(w.editors[1]->document());
    all.select(QTextCursor::Document);
    w.editors[1]->setTextCursor(all);
    // Lets the actions look at the current editor. Editor 1 is registered and focused, so this
    // pass enables WPABold1 before it is triggered.
    module->StdActions->UpdateActions();
    QVERIFY(module->WPABold1->Enabled());
    module->WPABold1->trigger();
    // Changing the text of the attached combo is the command itself: the value 20 reaches the
    // selection without a trigger() call.
    fontSize->setCurrentText(QStringLiteral("20"));
    QTextCursor inside(w.editors[1]->document());
    // A cursor without a selection reports the format of the character before it, so position 2
    // reads the "e" of "Hello".
    inside.setPosition(2);
    QVERIFY(inside.charFormat().fontWeight() >= QFont::Bold);
    QCOMPARE(inside.charFormat().fontPointSize(), 20.0);
    // The same position in editor 0, which is registered but not current, must still be
    // unformatted.
    QTextCursor other(w.editors[0]->document());
    other.setPosition(2);
    QVERIFY(other.charFormat().fontWeight() < QFont::Bold);
    // This pass refreshes the checked state from the format at the selection, so it comes before
    // the check.
    module->StdActions->UpdateActions();
    QVERIFY(module->WPABold1->Checked());
    // The actions stay disabled while no registered editor has been focused.
    FreeWPDefaultActions();
    // The old module is gone, so the pointer has to be fetched again. The new one knows no
    // editors, although the window still holds its three.
    module = WPDefaultActions()->FActions;
    module->StdActions->UpdateActions();
    QVERIFY(!module->WPABold1->Enabled());
}

void tst__dmQNWPActions::editControlsDriveBarCombos()
{
    EditorWindow w;
    TBarManager manager(&w.window);
    auto *combo = new TBarCombo(&manager, QStringLiteral("dxBarCBParAlign"));
    QVERIFY(w.show());
    QTextCursor(w.editors[0]->document()).insertText(QStringLiteral("Hello"));
    RegisterWPRichText(w.editors[0]);
    TdmQNWPActions *module = WPDefaultActions()->FActions;
    module->AttachEditControls(&manager);
    w.editors[0]->setFocus();
    QTRY_VERIFY(w.editors[0]->hasFocus());
    QCOMPARE(module->WPAParAlignment->AttachedControl(), combo);
    // Attaching fills the combo with these names. UserSelect counts from 0 in this list, so index
    // 1 is Center.
    QCOMPARE(combo->Items(), (QStringList{"Left", "Center", "Right", "Justified"}));
    module->StdActions->UpdateActions();
    QCOMPARE(combo->Text(), QStringLiteral("Left"));
    combo->UserSelect(1);
    // AlignAbsolute lies inside Qt's horizontal mask, so that bit is cleared as well before the
    // value is compared with AlignHCenter.
    QCOMPARE(w.editors[0]->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask &
                 ~Qt::AlignAbsolute,
        Qt::AlignHCenter);
    QCOMPARE(combo->Text(), QStringLiteral("Center"));
}

void tst__dmQNWPActions::aLinkToAnotherControlRaises()
{
    TWPCustomRtfEdit plain;
    // AddEditBox accepts a TWPCustomRtfEdit that is no TWPRichText. The class is checked later:
    // asking for the current editor and calling Loaded() both raise instead of handing out a
    // pointer of the wrong type.
    WPDefaultActions()->ControlledMemos()->AddEditBox(&plain);
    QVERIFY_THROWS_EXCEPTION(EConvertError, currentEditor());
    QVERIFY_THROWS_EXCEPTION(EConvertError, WPDefaultActions()->Loaded());
}

void tst__dmQNWPActions::registeringGivesTheModuleStyles()
{
    TWPRichText edit;
    RegisterWPRichText(&edit);
    QStringList names;
    // The two start values differ, so an editor that received neither style cannot pass the
    // comparison below by accident.
    int headline1Next = -2, headline2Number = -1;
    for (const wp::WPStyle &style : edit.RTFData()->styles()) {
        names << style.name;
        if (style.name == QLatin1String("Headline_1")) {
            headline1Next = style.next;
            QCOMPARE(style.charFormat.fontWeight(), int(QFont::Bold));
            QVERIFY(style.charFormat.fontUnderline());
            QCOMPARE(style.charFormat.fontPointSize(), 11.0);
        }
        if (style.name == QLatin1String("Headline_2"))
            headline2Number = style.number;
    }
    QVERIFY(names.contains(QStringLiteral("Default")));
    QVERIFY(names.contains(QStringLiteral("Headline_1")));
    // A style refers to its follower by number, so next of Headline_1 has to equal the number of
    // Headline_2, wherever that style stands in the list.
    QCOMPARE(headline1Next, headline2Number);
    // Registering again writes the styles again, without doubling them.
    RegisterWPRichText(&edit);
    QCOMPARE(edit.RTFData()->styles().size(), names.size());
}

void tst__dmQNWPActions::getWPRichTextWithoutEvent()
{
    // Made directly rather than through WPDefaultActions, so no handler has been installed.
    TdmQNWPActions module;
    QVERIFY(!module.OnGetWPRichText);
    // Caught by hand because the message is checked too. If nothing is thrown, QFAIL ends the test
    // inside the try block.
    try {
        module.GetWPRichText();
        QFAIL("no exception");
    } catch (const QnException &e) {
        QCOMPARE(e.message(), QStringLiteral("Please assign event TWPDefAct.OnGetWPRichText"));
    }
}

void tst__dmQNWPActions::getSuperMerge_data()
{
    QTest::addColumn<int>("owner"); // 0 none registered, 1 plain parent, 2 owner without report, 3 with
    QTest::addColumn<bool>("expected");
    QTest::newRow("no current editor") << 0 << false;
    QTest::newRow("owner is no rich-text owner") << 1 << false;
    QTest::newRow("owner without a report object") << 2 << false;
    QTest::newRow("owner with a report object") << 3 << true;
}

void tst__dmQNWPActions::getSuperMerge()
{
    QFETCH(int, owner);
    QFETCH(bool, expected);
    // A made-up address, not an object. The test only compares it with the returned pointer, so it
    // must not be dereferenced.
    auto *report = reinterpret_cast<TWPSuperMerge *>(quintptr(0x10));
    QWidget plain;
    OwnerWindow without(nullptr), with(report);
    // Indexed by owner. Cases 0 and 1 share the plain parent and differ in that 0 skips the
    // registration: one has no current editor, the other has an editor whose parent offers no
    // IQNRichTextOwner.
    QWidget *parents[] = {&plain, &plain, &without, &with};
    // Owned by its parent on the stack, which deletes it at the end of the test.
    auto *edit = new TWPRichText(parents[owner]);
    if (owner > 0)
        RegisterWPRichText(edit);
    QCOMPARE(WPDefaultActions()->FActions->GetSuperMerge(), expected ? report : nullptr);
}

void tst__dmQNWPActions::mdiActionsUpdate()
{
    TdmQNWPActions *module = WPDefaultActions()->FActions;
    // With no editor registered, only XA_Save is taken over: it is disabled and reported as
    // handled. XA_Load and XA_New keep the enabled state set here, and their flag stays false.
    for (TAction *action : {module->XA_Load, module->XA_New, module->XA_Save}) {
        action->SetEnabled(true);
        bool handled = false;
        module->MDIActionsUpdate(action, handled);
        const bool leftAlone = action != module->XA_Save;
        QCOMPARE(handled, !leftAlone);
        QCOMPARE(action->Enabled(), leftAlone);
    }
    TWPRichText edit;
    RegisterWPRichText(&edit);
    bool handled = false;
    // The loop left XA_Save disabled, so with an editor registered this call has to enable it
    // again, and it still reports the action as not handled.
    module->MDIActionsUpdate(module->XA_Save, handled);
    QVERIFY(!handled);
    QVERIFY(module->XA_Save->Enabled());
}

void tst__dmQNWPActions::borderWrapper_data()
{
    QTest::addColumn<bool>("wantTabs");
    QTest::addColumn<bool>("oldHandler");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("tabs, earlier handler") << true << true << allBorderTypes();
    // With tabs off, the wrapper cuts the form's list down to a single entry, whether or not an
    // earlier handler exists.
    QTest::newRow("no tabs, earlier handler") << false << true << QStringList{QStringLiteral("0=SINGLE")};
    QTest::newRow("no tabs, no earlier handler") << false << false << QStringList{QStringLiteral("0=SINGLE")};
}

void tst__dmQNWPActions::borderWrapper()
{
    QFETCH(bool, wantTabs);
    QFETCH(bool, oldHandler);
    QFETCH(QStringList, expected);
    // The static MayOpenDialog finds this environment without being given it, so the object has to
    // live through all the calls below.
    TWPToolsEnviroment environment;
    int oldCalls = 0;
    if (oldHandler)
        environment.BeforeExecuteDialog =
            [&](QObject *Sender, TWPCustomRtfEdit *, TWPCustomAttrDlg *, QWidget *, bool &) {
            QCOMPARE(Sender, &environment);
            ++oldCalls;
        };
    TWPRichText edit;
    edit.SetWantTabs(wantTabs);
    TWPCustomAttrDlg dialog;
    dialog.SetEditBox(&edit);
    TWPParagraphBord2 form;
    {
        // Lives only in this block. Meanwhile it takes the place of the environment's handler,
        // still lets the earlier one be called, and adjusts the form; leaving the block restores
        // what was there.
        TWPToolsBeforExeuteWPParagraphBord2Dialog wrapper(&environment);
        QVERIFY(TWPToolsEnviroment::MayOpenDialog(&edit, &dialog, &form));
    }
    QCOMPARE(form.BorderTypeItems(), expected);
    QCOMPARE(oldCalls, oldHandler ? 1 : 0);
    // The earlier handler is back, or none when there was none.
    QCOMPARE(bool(environment.BeforeExecuteDialog), oldHandler);
    // With the wrapper gone, a new form keeps its whole list even when tabs are off, and an
    // earlier handler is called once more, which takes oldCalls from 1 to 2.
    TWPParagraphBord2 second;
    TWPToolsEnviroment::MayOpenDialog(&edit, &dialog, &second);
    QCOMPARE(second.BorderTypeItems(), allBorderTypes());
    QCOMPARE(oldCalls, oldHandler ? 2 : 0);
}

void tst__dmQNWPActions::wrapperWithoutEnvironment()
{
    TWPToolsEnviroment environment;
    bool aborted = false;
    // Refuses every dialog, so a false from MayOpenDialog shows below that this handler was
    // reached.
    environment.BeforeExecuteDialog = [](QObject *, TWPCustomRtfEdit *, TWPCustomAttrDlg *, QWidget *, bool &Abort) {
        Abort = true;
    };
    {
        // Made with nothing: nothing is installed or put back.
        TWPToolsBeforExeuteWPParagraphBord2Dialog wrapper(nullptr);
        QDialog notABorderForm;
        // The false comes from the earlier handler. Had the border wrapper been installed, it
        // would have met a form of another class here and raised, as in the last check of this
        // test.
        QVERIFY(!TWPToolsEnviroment::MayOpenDialog(nullptr, nullptr, &notABorderForm));
    }
    QVERIFY(environment.BeforeExecuteDialog);
    // The earlier handler may refuse the dialog through the wrapper.
    {
        // The base wrapper does not need the form, so three null pointers get through to the
        // earlier handler and its refusal comes back.
        TWPToolsEnviromentDialogEventWrapper wrapper(&environment);
        aborted = !TWPToolsEnviroment::MayOpenDialog(nullptr, nullptr, nullptr);
    }
    QVERIFY(aborted);
    // Another kind of form makes the border wrapper raise.
    TWPToolsBeforExeuteWPParagraphBord2Dialog wrapper(&environment);
    TWPCustomAttrDlg dialog;
    // The earlier handler still sets Abort, so the exception also shows that a refusal does not
    // spare the form the class check.
    QDialog notABorderForm;
    QVERIFY_THROWS_EXCEPTION(EConvertError, TWPToolsEnviroment::MayOpenDialog(nullptr, &dialog, &notABorderForm));
}

void tst__dmQNWPActions::moduleHoldsEveryAction()
{
    TdmQNWPActions *module = WPDefaultActions()->FActions;
    TActionList *list = module->StdActions;
    QCOMPARE(list->Images(), module->StdIcons);
    int commands = 0, standard = 0, editControls = 0;
    for (TAction *action : list->actions()) {
        // Tried before TWPToolsAction, so an action that passes both casts counts once, as an edit
        // control. What passes neither is one of the module's own commands.
        if (qobject_cast<TWPToolsCustomEditContolAction *>(action))
            ++editControls;
        else if (qobject_cast<TWPToolsAction *>(action))
            ++standard;
        else
            ++commands;
    }
    // The three groups make 167 actions in all. Adding or dropping an action changes a number
    // here, and for a command also the count in everyCommandSpeaksGerman.
    QCOMPARE(commands, 76);
    QCOMPARE(standard, 79);
    QCOMPARE(editControls, 12);
    QCOMPARE(module->WPABold1->ClassName(), QStringLiteral("TWPABold"));
    QCOMPARE(module->WPAInsertPagNo->ClassName(), QStringLiteral("TWPAInsertNumber"));
    QCOMPARE(module->WPABold1->Category(), QStringLiteral("WPT_CharAttr"));
    QCOMPARE(module->WPAFontSize->AttachedControlStyle(), cbsFontSize);
    QVERIFY(module->WPAFontSize->UseOwnCaption());
    QVERIFY(!module->WPAStyleNames->UseOwnCaption());
    QCOMPARE(module->WPAFontColor->Category(), QStringLiteral("WPT_COMBOS"));
}

// Reads the components of a module that nothing else has touched, so each value is the one
// creation left behind.
void tst__dmQNWPActions::componentsCarryTheirSettings()
{
    TdmQNWPActions *m = WPDefaultActions()->FActions;
    QCOMPARE(m->WPTableDlg1->Options(), TWPTableDlgOptions(wpNestingAsInEditOptions));
    QVERIFY(!m->WPParagraphPropDlg1->AutoUpdate());
    QVERIFY(!m->WPParagraphBorderDlg1->AutoUpdate());
    QVERIFY(m->WPTabDlg1->OnShowDialog);
    QVERIFY(!m->WPPagePropDlg1->UpdatePrinter());
    QCOMPARE(m->WPPagePropDlg1->Options(), TWPPagePropDlgOptions(ppoGetPrinterPaperList | ppoHeaderFooterMargins));
    QVERIFY(m->FSymbolDlg);
    QVERIFY(m->FPreviewDlg);
    QVERIFY(m->FPreviewDlg->Modal());
    QCOMPARE(m->FPreviewDlg->DefaultWidth(), 800);
    QCOMPARE(m->FPreviewDlg->DefaultHeight(), 600);
    QVERIFY(m->FLanguageControl);
    // This form does not exist yet after creation, unlike the symbol and preview dialogs above.
    QVERIFY(!m->FHeaderFooterForm);
    QCOMPARE(m->WPStyleCollection1->Styles().size(), 3);
    // The follower is kept by name here. In an editor's styles it is a number, which
    // registeringGivesTheModuleStyles checks.
    QCOMPARE(m->WPStyleCollection1->Styles()[1].NextName, QStringLiteral("Headline_2"));
    QCOMPARE(m->WPStyleDlg1->FilterString, QStringLiteral("Stylesheets (*.CSS)|*.CSS"));
    QVERIFY(m->WPOneStyleDlg1->ProcessUpdate());
    QVERIFY(m->FReportBandsDlg);
    TWPSpellController *spell = m->WPSpellController1;
    QVERIFY(spell->Active());
    QCOMPARE(spell->RegistryPath(), QStringLiteral("Software\\Halvorn software gmbh\\WPSpell"));
    QCOMPARE(spell->INIFilePath(), QStringLiteral("{app}wpspell.ini"));
    QCOMPARE(spell->CurrentLanguage(), 1031);
    QCOMPARE(spell->SoundexScanTable().size(), 26);
    QCOMPARE(spell->SoundexScanTable().first(), QStringLiteral("a:edä"));
    QCOMPARE(spell->SoundexScanTable().last(), QStringLiteral("z:xs"));
    // The order matters: it gives each language its index in the translated texts, so 0 is English
    // and 1 is German, and everyCommandSpeaksGerman relies on that.
    QCOMPARE(m->siLang->Languages(), (QStringList{"EN", "DE", "FR", "IT"}));
}

void tst__dmQNWPActions::everyCommandSpeaksGerman()
{
    TdmQNWPActions *m = WPDefaultActions()->FActions;
    int commands = 0;
    for (TAction *action : m->StdActions->actions()) {
        // The prefix covers the XA_ and XY_ names and passes over the standard actions such as
        // WPABold1.
        if (!action->Name().startsWith(QLatin1String("X")))
            continue;
        ++commands;
        const QStringList captions = m->siLang->PropertyTexts(action->Name() + QStringLiteral(".Caption"));
        // An empty or missing German text falls back to English: XA_Col_3 has no German caption
        // and keeps its "3". value() gives an empty string where the list is too short, so no
        // range check is needed.
        const QString german = captions.value(1).isEmpty() ? captions.value(0) : captions.value(1);
        QCOMPARE(action->Caption(), german);
        QVERIFY(!german.isEmpty());
    }
    // Guards against a loop that passes because no name matched. The number equals the commands
    // counted in moduleHoldsEveryAction.
    QCOMPARE(commands, 76);
    // Switched back to English, the form's captions return.
    QVERIFY(m->SetLanguage(QStringLiteral("EN")));
    QCOMPARE(m->XA_SaveAs->Caption(), QStringLiteral("Save As ..."));
    QCOMPARE(m->XA_FieldsMarkers->Hint(), QStringLiteral("Fields Markers"));
}

void tst__dmQNWPActions::stdIconsHoldEveryPicture()
{
    TdmQNWPActions *module = WPDefaultActions()->FActions;
    QCOMPARE(module->StdIcons->count(), 95);
    QCOMPARE(module->StdIcons->size(), QSize(16, 16));
    for (int i = 0; i < 95; ++i) {
        const QImage image = module->StdIcons->image(i);
        // A picture counts as drawn as soon as one pixel is not fully transparent, and both loops
        // stop there. The failure message names the index of a blank one.
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y)
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) > 0;
        QVERIFY2(drawn, qPrintable(QString::number(i)));
    }
    // Bound items show the list's picture.
    const QImage expected = module->StdIcons->image(37).convertToFormat(QImage::Format_ARGB32);
    // XA_New uses image 37. Both sides are converted to ARGB32 because images of different formats
    // do not compare as equal, even when they look the same.
    QCOMPARE(module->XA_New->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32), expected);
    QVERIFY(!module->WPABold1->icon().isNull());
    // Its image index is -1, which must leave the icon empty rather than pick some picture from
    // the list.
    QVERIFY(module->XA_DocProp->icon().isNull());
}

void tst__dmQNWPActions::commandSettings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("image");
    QTest::addColumn<QString>("caption"); // German, after creation
    QTest::addColumn<QString>("hint");
    QTest::newRow("XA_New") << "XA_New" << 0 << "Menu_File" << 37 << "Neu"
                            << "Neu";
    QTest::newRow("XA_SaveToString") << "XA_SaveToString" << 0 << "" << 55 << "Speichern"
                                     << "Speichern";
    QTest::newRow("XA_DocProp") << "XA_DocProp" << 0 << "Menu_File" << -1 << "Eigenschaften"
                                << "";
    QTest::newRow("XA_ViewThumbnails") << "XA_ViewThumbnails" << -19 << "Menu_View" << -1 << "Vorschaubilder"
                                       << "";
    QTest::newRow("XA_View500") << "XA_View500" << 500 << "Menu_View" << -1 << "500%"
                                << "";
    // Caption and hint are separate texts and may differ within one language, so a row has to list
    // both.
    QTest::newRow("XA_FieldsMarkers") << "XA_FieldsMarkers" << 0 << "" << -1 << "Feldmarkierungen"
                                      << "Feldmakros";
    QTest::newRow("XA_FInsTime") << "XA_FInsTime" << 5 << "Menu_Insert" << 82 << "Zeit"
                                 << "Zeit";
    QTest::newRow("XA_Col_3, no German") << "XA_Col_3" << 3 << "Menu_Format" << -1 << "3"
                                         << "";
    QTest::newRow("XA_FrmCap_Uppercase") << "XA_FrmCap_Uppercase" << 2 << "Menu_Format" << -1 << "Grossbuchstaben"
                                         << "";
    QTest::newRow("XA_SpellAsYouGo") << "XA_SpellAsYouGo" << 0 << "Menu_Extras" << 76
                                     << "Rechtschreibeprüfung während der Eingabe"
                                     << "Rechtschreibeprüfung während der Eingabe";
    QTest::newRow("XY_GraphicOptAsChar") << "XY_GraphicOptAsChar" << 1 << "" << -1 << "als Zeichen"
                                         << "Als Zeichen";
    QTest::newRow("XA_GraphicUnderText") << "XA_GraphicUnderText" << 6 << "" << -1 << "Unter dem Text"
                                         << "";
    QTest::newRow("WPADeleteText1") << "WPADeleteText1" << 0 << "WPT_Edit" << 28 << "Text löschen"
                                    << "Text löschen";
    QTest::newRow("WPAFontSize") << "WPAFontSize" << 0 << "" << -1 << "Schriftgrösse"
                                 << "";
    // The fallback works text by text: the German hint is missing and the English one shows, while
    // the caption of the same action is German.
    QTest::newRow("WPABkColor, English hint") << "WPABkColor" << 0 << "" << -1 << "Schrift Hintergrundfarbe"
                                              << "Text Background Color";
    // Texts from the word processor's language tables rather than the translation data.
    QTest::newRow("WPAStyleNames, from the tables") << "WPAStyleNames" << 0 << "" << -1 << "Formatvorlage"
                                                    << "Absatzformatvorlage";
    QTest::newRow("WPABold1, from the tables") << "WPABold1" << 0 << "WPT_CharAttr" << 0 << "Fett"
                                               << "Fett";
}

void tst__dmQNWPActions::commandSettings()
{
    QFETCH(QString, name);
    QFETCH(int, tag);
    QFETCH(QString, category);
    QFETCH(int, image);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    // An action that is not found fails the QVERIFY, which ends the row before the pointer is
    // used.
    TAction *action = WPDefaultActions()->FActions->StdActions->FindAction(name);
    QVERIFY(action);
    QCOMPARE(action->Tag(), tag);
    QCOMPARE(action->Category(), category);
    QCOMPARE(action->ImageIndex(), image);
    QCOMPARE(action->Caption(), caption);
    QCOMPARE(action->Hint(), hint);
}

void tst__dmQNWPActions::hiddenAndDisabledCommands_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("XA_InsColumnBreak") << "XA_InsColumnBreak" << false << false;
    QTest::newRow("XA_Col_Off") << "XA_Col_Off" << false << false;
    QTest::newRow("XA_InsertTextBox") << "XA_InsertTextBox" << false << false;
    // Visible and enabled are separate flags: XA_Col_2 to XA_Col_4 can be seen but not used,
    // whereas the rows above are hidden as well. XA_InsSectionBreak is the counter-example with
    // both flags on.
    QTest::newRow("XA_Col_2") << "XA_Col_2" << true << false;
    QTest::newRow("XA_Col_3") << "XA_Col_3" << true << false;
    QTest::newRow("XA_Col_4") << "XA_Col_4" << true << false;
    QTest::newRow("XA_InsSectionBreak") << "XA_InsSectionBreak" << true << true;
}

void tst__dmQNWPActions::hiddenAndDisabledCommands()
{
    QFETCH(QString, name);
    QFETCH(bool, visible);
    QFETCH(bool, enabled);
    TAction *action = WPDefaultActions()->FActions->StdActions->FindAction(name);
    QVERIFY(action);
    QCOMPARE(action->Visible(), visible);
    QCOMPARE(action->Enabled(), enabled);
}

void tst__dmQNWPActions::messageDialogsSpeakGerman_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("german");
    QTest::newRow("Confirm") << "Confirm"
                             << "Bestätigen";
    QTest::newRow("Yes") << "Yes"
                         << "&Ja";
    QTest::newRow("No") << "No"
                        << "&Nein";
    QTest::newRow("Cancel") << "Cancel"
                            << "Abbrechen";
    // The ampersand marks the shortcut letter in button texts. The two entries with "Alle" put it
    // on different letters, A here and l in the next, so both can stand in one box.
    QTest::newRow("No To All") << "No To All"
                               << "&Alle Nein";
    QTest::newRow("Yes To All") << "Yes To All"
                                << "A&lle Ja";
}

void tst__dmQNWPActions::messageDialogsSpeakGerman()
{
    QFETCH(QString, key);
    QFETCH(QString, german);
    // Called for its effect alone: creating the module installs the German texts that
    // qn::dialogText then finds by their English keys.
    WPDefaultActions();
    QCOMPARE(qn::dialogText(key), german);
}

void tst__dmQNWPActions::dictionariesAreCopiedOnceAndLoadedOnce()
{
    const QString program = programDictionaryFolder();
    const QString user = userDictionaryFolder();
    QVERIFY(QDir().mkpath(program));
    const QString source = QStringLiteral(QN_DICTIONARY_DIR "/en_US.DCT");
    // Two names that differ in letter case only, and a file that is no dictionary.
    QVERIFY(QFile::copy(source, program + QStringLiteral("en_US.DCT")));
    // Needs a file system that tells letter case apart. Elsewhere this name already exists, and
    // QFile::copy does not overwrite but returns false.
    QVERIFY(QFile::copy(source, program + QStringLiteral("EN_us.dct")));
    QFile broken(program + QStringLiteral("broken.DCT"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a dictionary");
    broken.close();

    // First start: everything is copied, the dictionary loaded once.
    TdmQNWPActions *module = WPDefaultActions()->FActions;
    QCOMPARE(module->WPSpellController1->InitialDirectory(), user);
    QVERIFY(module->WPSpellController1->Active());
    // Three files give one dictionary: en_US.DCT and EN_us.dct count as the same name, and
    // broken.DCT is rejected for its content.
    QCOMPARE(module->WPSpellController1->DictionaryCount(), 1);
    // QDir's name filters ignore letter case by default, so *.DCT finds EN_us.dct too.
    QStringList copied = QDir(user).entryList({QStringLiteral("*.DCT")}, QDir::Files);
    copied.sort();
    // Sorting goes by character code: capital E, then b, then small e. All three files arrive,
    // since copying judges neither the content nor names that differ in case.
    QCOMPARE(copied, (QStringList{"EN_us.dct", "broken.DCT", "en_US.DCT"}));
    QVERIFY(module->IndexOfDictionary(QStringLiteral("en_us.dct")) == 0);

    // Second start: the program's copy is newer, the user's stays; all are loaded again.
    FreeWPDefaultActions();
    // Read after the module is freed and before the program's file changes, so it holds the user's
    // copy as the first start left it.
    const QByteArray userCopy = fileBytes(user + QStringLiteral("broken.DCT"));
    QVERIFY(broken.open(QIODevice::Append));
    // Makes the program's file longer and newer than the user's copy. If a newer file replaced the
    // existing one, the comparison below would find these bytes.
    broken.write(" - newer");
    broken.close();
    module = WPDefaultActions()->FActions;
    QCOMPARE(fileBytes(user + QStringLiteral("broken.DCT")), userCopy);
    QCOMPARE(module->WPSpellController1->DictionaryCount(), 1);

    // A second install in the same run loads nothing twice.
    module->InstallDictionaries();
    QCOMPARE(module->WPSpellController1->DictionaryCount(), 1);
}

void tst__dmQNWPActions::dictionaryIndexIgnoresLetterCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expected");
    QTest::newRow("same name") << "en_US.DCT" << 0;
    QTest::newRow("other letter case") << "EN_US.dct" << 0;
    // The text is compared as a whole, without cutting off a folder, so only the bare file name
    // matches.
    QTest::newRow("with a folder") << "dictionaries/en_US.DCT" << -1;
    QTest::newRow("other name") << "de_DE.DCT" << -1;
    QTest::newRow("empty") << "" << -1;
}

void tst__dmQNWPActions::dictionaryIndexIgnoresLetterCase()
{
    QFETCH(QString, name);
    QFETCH(int, expected);
    TdmQNWPActions *module = WPDefaultActions()->FActions;
    // Nothing is loaded at creation, because both dictionary folders are removed before each row.
    // The match further down therefore comes from the explicit load.
    QCOMPARE(module->IndexOfDictionary(name), -1);
    QVERIFY(QDir().mkpath(userDictionaryFolder()));
    QVERIFY(QFile::copy(QStringLiteral(QN_DICTIONARY_DIR "/en_US.DCT"), userDictionaryFolder() + "en_US.DCT"));
    // LoadDictionary returns the position of the dictionary, 0 for the first, and
    // IndexOfDictionary has to give the same number for a matching name.
    QCOMPARE(module->WPSpellController1->LoadDictionary(userDictionaryFolder() + "en_US.DCT"), 0);
    QCOMPARE(module->IndexOfDictionary(name), expected);
}

void tst__dmQNWPActions::setLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("bold");     // a standard action's caption, from the language tables
    QTest::addColumn<QString>("bookmark"); // an insert query's caption, from the additions
    QTest::addColumn<QString>("newCaption");
    QTest::newRow("German again") << "DE" << true << "DE"
                                  << "Fett"
                                  << "Lesezeichen einfügen"
                                  << "Neu";
    // The three captions come from different sources and fall back separately. French has its own
    // table and gives "Gras", has no addition, so the bookmark text is the caller's default, and
    // has no text for XA_New, which shows the English "New".
    QTest::newRow("French, no addition") << "FR" << true << "FR"
                                         << "Gras"
                                         << "(none)"
                                         << "New";
    QTest::newRow("English") << "EN" << true << "EN"
                             << "Bold"
                             << "Insert Bookmark"
                             << "New";
    QTest::newRow("Italian") << "IT" << true << "IT"
                             << "Grassetto"
                             << "Inserisci segnalibro"
                             << "New";
    // A refused code changes nothing: the result is false and every German text stays. Codes are
    // compared with their letter case, so "de" in the next row is refused as well.
    QTest::newRow("unknown code") << "XX" << false << "DE"
                                  << "Fett"
                                  << "Lesezeichen einfügen"
                                  << "Neu";
    QTest::newRow("lower case is another code") << "de" << false << "DE"
                                                << "Fett"
                                                << "Lesezeichen einfügen"
                                                << "Neu";
}

void tst__dmQNWPActions::setLanguage()
{
    QFETCH(QString, code);
    QFETCH(bool, result);
    QFETCH(QString, language);
    QFETCH(QString, bold);
    QFETCH(QString, bookmark);
    QFETCH(QString, newCaption);
    TdmQNWPActions *module = WPDefaultActions()->FActions;
    // The starting point for all rows: a new module is in German, which is what a refused code has
    // to leave in force.
    QCOMPARE(module->FLanguageControl->GlobalLanguage(), QStringLiteral("DE"));
    QCOMPARE(module->SetLanguage(code), result);
    QCOMPARE(module->siLang->Language(), language);
    // The language is held in two places, the translation data and the language control. A switch
    // has to move both, and a refused code neither.
    QCOMPARE(module->FLanguageControl->GlobalLanguage(), language);
    QCOMPARE(module->WPABold1->Caption(), bold);
    // The second argument comes back when the key is not found, so "(none)" means a missing text
    // and not an entry of a table.
    QCOMPARE(WPLoadStr(QStringLiteral("wpInsertBookmark"), QStringLiteral("(none)")), bookmark);
    QCOMPARE(module->XA_New->Caption(), newCaption);
    // The module's own texts stay with the translation data.
    QCOMPARE(module->WPADeleteText1->Caption(),
        language == QLatin1String("DE") ? QStringLiteral("Text löschen") : QStringLiteral("Delete Text"));
}

// The program's language tables are read once; what a control merged into a table it loaded
// stays with that control.
void tst__dmQNWPActions::resourceTablesAreReadOnce()
{
    TWPLanguageControl control;
    QVERIFY(control.LoadFromStream(GetRCDataStream(QStringLiteral("WPTools_DE_XML")).get()));
    const int table = control.Count();
    QVERIFY(control.MergeFromStream(GetRCDataStream(QStringLiteral("WPTools_DE_ADDED_XML")).get()));
    QVERIFY(control.Count() > table);
    // Loading starts over from the table as it was first read. The merged strings are gone and the
    // count is back at table, so the merge did not leak into the copy kept for later loads.
    QVERIFY(control.LoadFromStream(GetRCDataStream(QStringLiteral("WPTools_DE_XML")).get()));
    QCOMPARE(control.Count(), table);
    QString text;
    QVERIFY(!control.GetString(QStringLiteral("WPString/wpInsertBookmark"), text));
    TWPLanguageControl other;
    // Merging also works on an empty control and then gives the addition alone: the bookmark text
    // is present, INCH from the main table is not.
    QVERIFY(other.MergeFromStream(GetRCDataStream(QStringLiteral("WPTools_DE_ADDED_XML")).get()));
    QVERIFY(other.GetString(QStringLiteral("WPString/wpInsertBookmark"), text));
    QCOMPARE(text, QStringLiteral("Lesezeichen einfügen"));
    QVERIFY(!other.GetString(QStringLiteral("WPString/INCH"), text));

    // A table merged with its addition is shared with the next control that reads both; what
    // is merged into one control afterwards stays with that control.
    auto loadWithAddition = [](TWPLanguageControl &target) {
        // The load comes first because it discards what the control held, and && skips the merge
        // if the load fails. Each temporary stream lives until the end of the statement, which
        // outlasts the call that reads it.
        return target.LoadFromStream(GetRCDataStream(QStringLiteral("WPTools_DE_XML")).get()) &&
               target.MergeFromStream(GetRCDataStream(QStringLiteral("WPTools_DE_ADDED_XML")).get());
    };
    TWPLanguageControl first;
    QVERIFY(loadWithAddition(first));
    // One string under a key that the table and its addition lack, so it raises the count of first
    // by exactly one.
    QByteArray extraXml = "<WPTools><WPString><wpExtra>Extra</wpExtra></WPString></WPTools>";
    QBuffer extra(&extraXml);
    QVERIFY(extra.open(QIODevice::ReadOnly));
    QVERIFY(first.MergeFromStream(&extra));
    QVERIFY(first.GetString(QStringLiteral("WPString/wpExtra"), text));
    TWPLanguageControl second;
    QVERIFY(loadWithAddition(second));
    // If table and addition give n strings, first holds n + 1 and second n. Equal counts would
    // mean that wpExtra had reached the shared table.
    QCOMPARE(second.Count(), first.Count() - 1);
    QVERIFY(second.GetString(QStringLiteral("WPString/wpInsertBookmark"), text));
    QVERIFY(!second.GetString(QStringLiteral("WPString/wpExtra"), text));
}

void tst__dmQNWPActions::settingTheSameLanguageReloadsNothing()
{
    TdmQNWPActions *module = WPDefaultActions()->FActions;
    // A caption that no table contains serves as a marker: loading the German texts again would
    // write "Fett" over it.
    module->WPABold1->SetCaption(QStringLiteral("changed"));
    // The call succeeds although it has nothing to do, since the requested language is already in
    // force.
    QVERIFY(module->SetLanguage(QStringLiteral("DE")));
    QCOMPARE(module->WPABold1->Caption(), QStringLiteral("changed"));
}

void tst__dmQNWPActions::dialogFormsSpeakGerman()
{
    // The module comes first, because creating it puts the language in force that the form is to
    // show.
    WPDefaultActions();
    TWPParagraphBord2 form;
    form.show();
    // The texts are read only once the form is on screen, so those set while it is being shown are
    // included.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QStringLiteral("Rahmen und Schattierung"));
    auto *label = form.findChild<QLabel *>(QStringLiteral("LabelBorderType"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Rahmen&art:"));
    auto *box = form.findChild<QDialogButtonBox *>();
    QVERIFY(box);
    // QDialogButtonBox supplies this button's text itself, so it is translated separately from the
    // form's own labels.
    QCOMPARE(box->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    form.close();
}

void tst__dmQNWPActions::messageBoxesAfterTheSwitch_data()
{
    QTest::addColumn<bool>("framework");
    QTest::addColumn<QStringList>("expected");
    // The same question appears in two languages after the switch: MessageDialog keeps its English
    // texts, while the box asked for with mdtTranslated shows the German ones.
    QTest::newRow("the main dialog's message dialog") << true << QStringList{"Confirm", "&No", "&Yes", "Cancel"};
    QTest::newRow("the platform's translated box") << false << QStringList{"Bestätigen", "&Ja", "&Nein", "Abbrechen"};
}

void tst__dmQNWPActions::messageBoxesAfterTheSwitch()
{
    QFETCH(bool, framework);
    QFETCH(QStringList, expected);
    WPDefaultActions();
    // Opening the box is passed in as a function, since that call returns only after the box has
    // been answered.
    const QStringList shown = answerMessageBox([framework] {
        const QString question = QStringLiteral("Save the changes?");
        if (framework)
            MessageDialog(question, mtConfirmation, mbYes | mbNo | mbCancel, 0);
        else
            ShowPlatformMessageDialog(question, mtConfirmation, mbYes | mbNo | mbCancel, 0, nullptr, mdtTranslated);
    });
    // Only the buttons are sorted, so their order on the platform plays no part, and the title
    // stays in front. The ampersand sorts before the letters: "&No", "&Yes", "Cancel".
    QStringList sortedButtons = expected.mid(1);
    sortedButtons.sort();
    QCOMPARE(shown, QStringList{expected.first()} + sortedButtons);
}

// Creates the QApplication before any test runs; programDictionaryFolder needs it too, since
// applicationDirPath works only with an application object.
QTEST_MAIN(tst__dmQNWPActions)
#include "tst__dmQNWPActions.moc"
