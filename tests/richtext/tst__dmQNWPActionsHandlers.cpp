/*
 * Runs the commands of the shared action module against a live rich text editor and checks what
 * they do to the text, its fields, the view, the dialogs and the files. Before each data row a new
 * window with an editor is made and the editor registered as the current one; after the row the
 * window and the default actions go again. Most tests look a command up by name, execute it and
 * compare the editor's state. Where a command opens a modal window, the answers must be queued
 * beforehand, because the command does not return until that window closes.
 */
#include "_dmQNWPActions.h"

#include "_QNWPHTMLPageSetupDlg.h"
#include "_QNWPPrvFrm.h"
#include "DefaultExceptionHandler.h"
#include "ModalAnswers.h"
#include "WPDocProperties.h"
#include "WPManageHeaderFooter.h"
#include "WPParagraphBorderDlg.h"
#include "WPPrinting.h"
#include "WPReportBandsDialog.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextTable>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// The editor window: owns the editor and records what the commands ask of it.
class OwnerWindow : public QWidget, public InterfaceAnswerer, public IQNRichTextOwner
{
public:
    QN_COMPONENT_IINTERFACE
    OwnerWindow()
    {
        // The layout makes the editor and the button children of this window, so deleting the
        // window deletes both.
        auto *layout = new QVBoxLayout(this);
        editor = new TWPRichText;
        layout->addWidget(editor);
        // Gives print() something to click, so that a command can start from a real mouse event
        // instead of a direct call.
        button = new QToolButton;
        layout->addWidget(button);
        resize(500, 400);
    }
    // Only the owner interface is offered; any other id gets false. The cast picks the right base
    // first, because the class has several bases and their addresses within the object can differ.
    bool answerInterface(const QUuid &iid, IInterface *&obj) override
    {
        if (iid == IQNRichTextOwner::iid())
            return answerWith(static_cast<IQNRichTextOwner *>(this), obj);
        return false;
    }
    // The three lists grow together, so entries at the same index belong to one request.
    // ExportFile() follows the same rule, and ownerServices() compares whole lists, so a request
    // made twice fails there.
    void SaveToString(QObject *Sender, TWPCustomRichText *RichText) override
    {
        asked << QStringLiteral("SaveToString");
        senders << Sender;
        richTexts << RichText;
    }
    void ExportFile(QObject *Sender, TWPCustomRichText *RichText) override
    {
        asked << QStringLiteral("ExportFile");
        senders << Sender;
        richTexts << RichText;
    }
    // Null unless reportBands() sets it. The window does not own the object, which is a local
    // variable of that test.
    TWPSuperMerge *GetSuperMerge() override { return superMerge; }

    TWPRichText *editor = nullptr;
    QToolButton *button = nullptr;
    TWPSuperMerge *superMerge = nullptr;
    QStringList asked;
    QList<QObject *> senders;
    QList<TWPCustomRichText *> richTexts;
};

// Asked for on each call and not kept in a member, because cleanup() frees the default actions
// after every row and a stored pointer could outlive its module.
TdmQNWPActions *module()
{
    return WPDefaultActions()->FActions;
}

// Finds a command by the name a data row carries. Callers use the result without a null check, so
// a name in a row has to match one in the action list exactly.
TAction *command(const QString &name)
{
    return module()->StdActions->FindAction(name);
}

// Answers every modal window that shows while it lives, in the order given; a window beyond
// the answers is rejected.
void clickButton(QWidget *box, QMessageBox::StandardButton which)
{
    // A failed check here leaves only this function. The test that opened the box goes on and is
    // still reported as failed.
    auto *messageBox = qobject_cast<QMessageBox *>(box);
    QVERIFY(messageBox);
    // The box must really have this button, since button() returns null for one it lacks. A click
    // closes the box the way a user would, and the command sees the result.
    messageBox->button(which)->click();
}

} // namespace

// Qt Test pairs each slot with the slot of the same name ending in _data. That one fills the table
// once, before init() has run for the first row; then init(), the test and cleanup() run for every
// row.
class tst__dmQNWPActionsHandlers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void withoutCurrentEditor_data();
    void withoutCurrentEditor();
    void ownerServices_data();
    void ownerServices();
    void newDocument_data();
    void newDocument();
    void print_data();
    void print();
    void specialCharacters_data();
    void specialCharacters();
    void capitalisation_data();
    void capitalisation();
    void insertQueries_data();
    void insertQueries();
    void sectionBreaks();
    void fieldInserts_data();
    void fieldInserts();
    void graphicOptions_data();
    void graphicOptions();
    void spellAsYouGoTwice();
    void views_data();
    void views();
    void headerFooterManagerFollowsTheEditor();
    void dialogCommands_data();
    void dialogCommands();
    void formatRemoval_data();
    void formatRemoval();
    void reportBands_data();
    void reportBands();
    void convertTokens();
    void fileCommands_data();
    void fileCommands();

private:
    // Owns the window and through it the editor. Replaced for every row, so no text, flag or
    // recorded request carries over.
    std::unique_ptr<OwnerWindow> m_window;
    // Borrowed from the window; valid from init() until cleanup() resets the window.
    TWPRichText *E = nullptr;
    // Lives for the whole run, so files of earlier rows are still there. Tests that write files
    // need names of their own or must remove the old file first.
    QTemporaryDir m_temp;
};

void tst__dmQNWPActionsHandlers::initTestCase()
{
    // Makes QStandardPaths return test locations, so the run does not touch the user's real
    // settings and data.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_temp.isValid());
    // Printing goes to a PDF file.
    QPrinter *printer = WPPrint::SharedPrinter();
    // The printer object is shared by the whole run. This default matters for
    // withoutCurrentEditor(), which executes the print commands before print() sets a format for
    // its own rows.
    printer->setOutputFormat(QPrinter::PdfFormat);
}

void tst__dmQNWPActionsHandlers::init()
{
    m_window = std::make_unique<OwnerWindow>();
    E = m_window->editor;
    // Makes this editor the one the commands work on. Tests that need no editor, or another one,
    // unregister it first.
    RegisterWPRichText(E);
}

void tst__dmQNWPActionsHandlers::cleanup()
{
    // The editor is deleted with the window here, in most tests while it is still registered, and
    // the actions are released only afterwards.
    m_window.reset();
    E = nullptr;
    FreeWPDefaultActions();
}

void tst__dmQNWPActionsHandlers::withoutCurrentEditor_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("modalWindows");
    // The preview runs its dialog too; without an editor it shows nothing.
    const QStringList opening = {QStringLiteral("XA_DiaPageSetup"), QStringLiteral("XA_CreateTable")};
    // Reading the list from the module means a newly added command gets its row without a change
    // here. The rows keep names, not action pointers, because the actions are released between
    // rows.
    const QList<TAction *> actions = module()->StdActions->actions();
    for (TAction *action : actions) {
        const QString name = action->Name();
        // The prefixes pick the commands under test. XA_CreateTable gets a row that expects one
        // window, XA_Print one that expects none.
        if (name.startsWith(QLatin1String("XA_")) || name.startsWith(QLatin1String("XY_")))
            QTest::newRow(qPrintable(name)) << name << (opening.contains(name) ? 1 : 0);
    }
}

void tst__dmQNWPActionsHandlers::withoutCurrentEditor()
{
    QFETCH(QString, name);
    QFETCH(int, modalWindows);
    // The editor stays alive and keeps its text, but is no longer current. A command that still
    // reached it would show up in the text comparison below.
    UnregisterWPRichText(E);
    QVERIFY(!module()->GetWPRichText());
    E->document()->setPlainText(QStringLiteral("text"));
    // Remembered because the spelling command toggles its own check mark; without an editor it has
    // to leave the mark alone.
    const bool checked = module()->XA_SpellAsYouGo->Checked();
    TAction *action = command(name);
    // Switched on by hand, so that a command that happens to be disabled at this point does not
    // skip its handler and pass for that reason alone.
    action->SetEnabled(true);
    {
        // No answers are given, so a window that opens is rejected, but it still counts.
        ModalAnswers answers;
        action->Execute();
        action->Update();
        // Lets queued events and short timers run while the answerer still exists, so a window
        // that opens late is counted too.
        QTest::qWait(30);
        QCOMPARE(answers.count(), modalWindows);
    }
    QCOMPARE(E->document()->toPlainText(), QStringLiteral("text"));
    QCOMPARE(module()->XA_SpellAsYouGo->Checked(), checked);
    auto *headerFooter = qobject_cast<QWidget *>(module()->FHeaderFooterForm.data());
    // The header and footer manager is not modal, so the answerer does not count it. It must be
    // visible in its own row and in no other; the first operand covers the rows where no form was
    // made.
    QCOMPARE(headerFooter && headerFooter->isVisible(), name == QLatin1String("XA_ManageHeaderFooter"));
    if (headerFooter)
        QCOMPARE(qobject_cast<TWPManageHeaderFooter *>(headerFooter)->Editor(), nullptr);
}

void tst__dmQNWPActionsHandlers::ownerServices_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("asked");
    QTest::newRow("save to string") << "XA_SaveToString"
                                    << "SaveToString";
    QTest::newRow("export") << "XA_ExportFile"
                            << "ExportFile";
}

void tst__dmQNWPActionsHandlers::ownerServices()
{
    QFETCH(QString, name);
    QFETCH(QString, asked);
    TAction *action = command(name);
    // The request has to reach the window around the editor, with the command itself as sender and
    // the current editor as text.
    action->Execute();
    QCOMPARE(m_window->asked, QStringList{asked});
    QCOMPARE(m_window->senders, QList<QObject *>{action});
    QCOMPARE(m_window->richTexts, QList<TWPCustomRichText *>{E});
    // An editor whose window offers nothing: nothing happens.
    UnregisterWPRichText(E);
    // A plain widget does not implement the owner interface. It is the parent of the second editor
    // and deletes it at the end of the test.
    QWidget plain;
    auto *other = new TWPRichText(&plain);
    RegisterWPRichText(other);
    action->Execute();
    // Still the one request from the first run. A second entry would mean that the command had
    // gone to the former editor's window.
    QCOMPARE(m_window->asked.size(), 1);
}

void tst__dmQNWPActionsHandlers::newDocument_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer"); // QMessageBox::StandardButton, 0 when no question comes
    QTest::addColumn<bool>("cleared");
    QTest::newRow("unmodified") << false << 0 << true;
    // With No the changes are dropped and the text is cleared; with Cancel the command stops and
    // the text stays.
    QTest::newRow("modified, not saved") << true << int(QMessageBox::No) << true;
    QTest::newRow("modified, cancelled") << true << int(QMessageBox::Cancel) << false;
}

void tst__dmQNWPActionsHandlers::newDocument()
{
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(bool, cleared);
    QTextCursor c(E->document());
    c.insertText(QStringLiteral("kept"));
    c.insertTable(2, 2);
    // Set after the inserts, which may change the flag themselves. This value decides whether the
    // command asks.
    E->SetModified(modified);
    {
        // The answer is queued for the unmodified row as well, but there no question may come and
        // the count has to stay 0.
        ModalAnswers answers({[answer](QWidget *box) { clickButton(box, QMessageBox::StandardButton(answer)); }});
        module()->XA_New->Execute();
        QCOMPARE(answers.count(), answer ? 1 : 0);
    }
    QCOMPARE(E->document()->toPlainText().startsWith(QLatin1String("kept")), !cleared);
    // A cleared text counts as unmodified, a kept one stays modified. For "modified, cancelled"
    // cleared is false, so both the text and the flag must survive.
    QCOMPARE(E->Modified(), !cleared);
    // The text has a body to type in after the table, and a caret in it.
    QTextCursor end(E->document());
    // In the cancelled row the table is still there, so the end of the document must lie outside
    // it; in the other rows the fresh text must have no table at its end.
    end.movePosition(QTextCursor::End);
    QVERIFY(!end.currentTable());
    QVERIFY(!E->textCursor().isNull());
}

void tst__dmQNWPActionsHandlers::print_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("markersHidden");
    QTest::addColumn<bool>("fails");
    // A row that sets this must set "fails" too, because only then is a step queued that reads and
    // closes the error box.
    QTest::addColumn<bool>("noPrinter");
    QTest::newRow("print, markers shown") << "XA_Print" << false << false << false;
    QTest::newRow("print, markers hidden") << "XA_Print" << true << false << false;
    QTest::newRow("print fails, markers shown") << "XA_Print" << false << true << false;
    QTest::newRow("print without a printer") << "XA_Print" << true << true << true;
    QTest::newRow("print dialog, markers shown") << "XA_PrintDialog" << false << false << false;
    QTest::newRow("print dialog fails, markers shown") << "XA_PrintDialog" << false << true << false;
}

void tst__dmQNWPActionsHandlers::print()
{
    QFETCH(QString, name);
    QFETCH(bool, markersHidden);
    QFETCH(bool, fails);
    QFETCH(bool, noPrinter);
    E->document()->setPlainText(QStringLiteral("Printed text"));
    // Only the name is needed, for the title of the print job; no such file is written.
    E->SetLastFileName(m_temp.filePath(QStringLiteral("Willkommen.rtf")));
    E->InsertPointAttr().Hidden = markersHidden;
    // A file in a folder that does not exist cannot be written: the print fails.
    const QString pdf = m_temp.filePath(fails ? QStringLiteral("missing/out.pdf") : name + QStringLiteral(".pdf"));
    // Rows for the same command share one PDF name. Both successful XA_Print rows write
    // XA_Print.pdf, so without this the second could pass on the file of the first.
    QFile::remove(pdf);
    QPrinter *printer = WPPrint::SharedPrinter();
    // Without a printer, whatever the machine has: the system's printer as the one to use.
    WPPrint::SetPrinterNames(noPrinter ? WPPrint::PrinterNames([] { return QStringList(); }) : WPPrint::PrinterNames());
    // Runs on every way out, also when a failed check returns early, so a row without printers
    // does not affect the rows after it.
    const auto restore = qScopeGuard([] { WPPrint::SetPrinterNames({}); });
    // Format and file name are set for every row, because the shared printer keeps what the
    // previous row left in it.
    printer->setOutputFormat(noPrinter ? QPrinter::NativeFormat : QPrinter::PdfFormat);
    printer->setOutputFileName(noPrinter ? QString() : pdf);
    if (noPrinter)
        printer->setPrinterName(QString());
    TAction *action = command(name);
    // From here on the button triggers the command, so the click below takes the same path as one
    // on a toolbar.
    m_window->button->setDefaultAction(action);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    // One step per expected window, in the order they open: first the print dialog, then the error
    // box. "print dialog fails" therefore has two steps and a plain successful print none.
    QList<ModalAnswers::Answer> steps;
    QString error;
    if (name == QLatin1String("XA_PrintDialog"))
        steps << [](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->accept(); };
    if (fails)
        steps << [&error](QWidget *box) {
            // The checks inside this step leave only the step, so the message is copied out and
            // compared after the command has finished.
            auto *messageBox = qobject_cast<QMessageBox *>(box);
            QVERIFY(messageBox);
            // The object name tells the application's error box from a message box that the
            // command might show on its own.
            QCOMPARE(messageBox->objectName(), QStringLiteral("ExceptionDialog"));
            error = messageBox->text();
            messageBox->buttons().constFirst()->click();
        };
    {
        ModalAnswers answers(steps);
        // Clicked as the user does, so that an error goes to the application's handler.
        QTest::mouseClick(m_window->button, Qt::LeftButton);
        // Polls for a while instead of checking once, since the error box may come up after the
        // click has returned. The answerer has to live until then.
        QTRY_COMPARE(answers.count(), int(steps.size()));
    }
    // The field markers are as they were; the job is named by the file's bare name.
    QCOMPARE(E->InsertPointAttr().Hidden, markersHidden);
    QCOMPARE(printer->docName(), QStringLiteral("Willkommen.rtf"));
    if (noPrinter) {
        QCOMPARE(error, QStringLiteral("Printing failed: no printer is installed."));
    } else if (fails) {
        // The reason is named: the folder of the output file is missing.
        QCOMPARE(error, QStringLiteral("Printing on \"%1\" failed: No such file or directory.").arg(pdf));
        QVERIFY(!QFile::exists(pdf));
    } else {
        QVERIFY(error.isEmpty());
        // The file must have content; its mere existence would not show that the job was written.
        QVERIFY(QFileInfo(pdf).size() > 0);
    }
}

void tst__dmQNWPActionsHandlers::specialCharacters_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("afterFirst");
    QTest::addColumn<int>("afterSecond");
    // The flags the command switches as one group. In these rows wpShowCR decides the direction:
    // if it is off, all seven go on, and if it is on, all seven go off.
    const int seven =
        int(wpShowCR | wpShowFF | wpShowNL | wpShowSPC | wpShowHardSPC | wpShowTAB | wpDrawPageMarginLines);
    QTest::newRow("tabs alone") << int(wpShowTAB) << seven << 0;
    QTest::newRow("margin lines alone") << int(wpDrawPageMarginLines) << seven << 0;
    // wpHideSelection is outside the group and has to survive both runs. CR with HideSelection
    // first becomes HideSelection alone, then all seven plus HideSelection.
    QTest::newRow("returns on, other options stay")
        << int(wpShowCR | wpHideSelection) << int(wpHideSelection) << (seven | int(wpHideSelection));
    QTest::newRow("nothing") << 0 << seven << 0;
}

void tst__dmQNWPActionsHandlers::specialCharacters()
{
    QFETCH(int, before);
    QFETCH(int, afterFirst);
    QFETCH(int, afterSecond);
    E->SetViewOptions(TWPViewOptions::fromInt(before));
    module()->XY_ShowSpecialChars->Execute();
    QCOMPARE(E->ViewOptions().toInt(), afterFirst);
    // Runs on the result of the first call without a reset, so this also shows that the group goes
    // back the other way.
    module()->XY_ShowSpecialChars->Execute();
    QCOMPARE(E->ViewOptions().toInt(), afterSecond);
}

void tst__dmQNWPActionsHandlers::capitalisation_data()
{
    QTest::addColumn<int>("start"); // 0 none, 1 lower case, 2 upper case
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("lower");
    QTest::addColumn<bool>("upper");
    QTest::newRow("lower to upper") << 1 << "XA_FrmCap_Uppercase" << false << true;
    QTest::newRow("upper to lower") << 2 << "XA_FrmCap_Lowercase" << true << false;
    QTest::newRow("none to lower") << 0 << "XA_FrmCap_Lowercase" << true << false;
    QTest::newRow("off after lower") << 1 << "XA_FrmCap_Off" << false << false;
    QTest::newRow("off after upper") << 2 << "XA_FrmCap_Off" << false << false;
    // Choosing the style that is already set keeps it; the command sets a state and does not
    // toggle.
    QTest::newRow("upper again") << 2 << "XA_FrmCap_Uppercase" << false << true;
}

void tst__dmQNWPActionsHandlers::capitalisation()
{
    QFETCH(int, start);
    QFETCH(QString, name);
    QFETCH(bool, lower);
    QFETCH(bool, upper);
    E->document()->setPlainText(QStringLiteral("Some words"));
    QTextCursor c(E->document());
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    E->setTextCursor(c);
    // A reference, not a snapshot: the checks after the command and after the undo read the
    // selection's style again through it.
    TWPCurrAttribute &attr = E->TextCursor().CurrAttribute();
    if (start == 1)
        attr.IncludeStyle(afsLowercaseStyle);
    if (start == 2)
        attr.IncludeStyle(afsUppercaseStyle);
    // Cleared after the starting style is applied, so that a modified text afterwards can only
    // come from the command.
    E->SetModified(false);
    command(name)->Execute();
    QCOMPARE(attr.HasStyle(afsLowercaseStyle), lower);
    QCOMPARE(attr.HasStyle(afsUppercaseStyle), upper);
    QVERIFY(E->Modified());
    // One step to undo.
    E->document()->undo();
    // The old style has to return and the new one go with a single undo. In "lower to upper" two
    // separate steps for removing one and adding the other would leave neither or both after one
    // undo, and the row would fail.
    QCOMPARE(attr.HasStyle(afsLowercaseStyle), start == 1);
    QCOMPARE(attr.HasStyle(afsUppercaseStyle), start == 2);
}

void tst__dmQNWPActionsHandlers::insertQueries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("entered");  // a null text keeps the initial value
    QTest::addColumn<QString>("inserted"); // the name of the field or bookmark, null for none
    const QString textField = QStringLiteral("Textfeld einfügen");
    QTest::newRow("named field, initial") << "XA_InsNamedField" << textField << "Name"
                                          << "PAGE" << true << QString() << "PAGE";
    QTest::newRow("named field, empty") << "XA_InsNamedField" << textField << "Name"
                                        << "PAGE" << true << ""
                                        << "";
    QTest::newRow("named field, cancelled") << "XA_InsNamedField" << textField << "Name"
                                            << "PAGE" << false << QString() << QString();
    QTest::newRow("merge field") << "XA_InsMailmergeField"
                                 << "Mischfeld einfügen"
                                 << "Feldname"
                                 << "NEWFIELD" << true << "Kunde"
                                 << "Kunde";
    QTest::newRow("form field") << "XA_InsertFormField"
                                << "Formularfeld einfügen"
                                << "Feldname"
                                << "NEWFIELD" << true << QString() << "NEWFIELD";
    QTest::newRow("bookmark") << "XA_InsBookmark"
                              << "Lesezeichen einfügen"
                              << "Name"
                              << "NEWBOOKM" << true << "Mark 1"
                              << "Mark 1";
    QTest::newRow("bookmark, cancelled") << "XA_InsBookmark"
                                         << "Lesezeichen einfügen"
                                         << "Name"
                                         << "NEWBOOKM" << false << QString() << QString();
}

void tst__dmQNWPActionsHandlers::insertQueries()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, prompt);
    QFETCH(QString, initial);
    QFETCH(bool, confirm);
    QFETCH(QString, entered);
    QFETCH(QString, inserted);
    E->document()->setPlainText(QStringLiteral("Text "));
    E->SetModified(false);
    QString shownCaption, shownPrompt, shownValue;
    {
        ModalAnswers answers({[&](QWidget *w) {
            auto *query = qobject_cast<QInputDialog *>(w);
            QVERIFY(query);
            shownCaption = query->windowTitle();
            shownPrompt = query->labelText();
            shownValue = query->textValue();
            // Null and empty are different here: a null text leaves the proposed value in place,
            // an empty one replaces it.
            if (!entered.isNull())
                query->setTextValue(entered);
            // Closing the dialog lets the command return, so Execute() below comes back only after
            // this line.
            confirm ? query->accept() : query->reject();
        }});
        command(name)->Execute();
        QCOMPARE(answers.count(), 1);
    }
    // Compared after the dialog has closed. A mismatch found while it was open would leave this
    // function before accept() or reject().
    QCOMPARE(shownCaption, caption);
    QCOMPARE(shownPrompt, prompt);
    QCOMPARE(shownValue, initial);
    wp::WPDocument *data = E->RTFData();
    // Bookmarks and fields are kept in separate lists of the document, so the row's command
    // decides which list is looked at.
    const bool bookmark = name == QLatin1String("XA_InsBookmark");
    const int count = bookmark ? int(data->bookmarks().size()) : int(data->fields().size());
    QCOMPARE(count, inserted.isNull() ? 0 : 1);
    // A cancelled query must leave the text unmodified, not just without a new entry.
    QCOMPARE(E->Modified(), !inserted.isNull());
    if (inserted.isNull())
        return;
    QCOMPARE(bookmark ? data->bookmarks().first().name : data->fields().first().name, inserted);
    if (name == QLatin1String("XA_InsNamedField"))
        QCOMPARE(data->fields().first().type, wp::FieldType::NamedText);
    if (name == QLatin1String("XA_InsMailmergeField")) {
        QCOMPARE(data->fields().first().type, wp::FieldType::MergeField);
        // A merge field also shows its name as its visible text: entering "Kunde" gives both the
        // field's name and the text between its markers.
        QCOMPARE(data->fields().first().result.selectedText(), inserted);
    }
}

void tst__dmQNWPActionsHandlers::sectionBreaks()
{
    E->document()->setPlainText(QStringLiteral("Start"));
    QTextCursor c(E->document());
    c.movePosition(QTextCursor::End);
    E->setTextCursor(c);
    // Starts from a number other than zero, so that the breaks must continue the document's own
    // count: the two inserts take 4 and 5.
    E->RTFData()->setLastSectionID(3);
    module()->XA_InsSectionBreak->Execute();
    module()->XA_InsSectionBreak->Execute();
    // The first paragraph plus one new paragraph for each break.
    QCOMPARE(E->document()->blockCount(), 3);
    QCOMPARE(E->RTFData()->LastSectionID(), 5);
    for (int i : {1, 2}) {
        const QTextBlockFormat f = E->document()->findBlockByNumber(i).blockFormat();
        QVERIFY(f.boolProperty(wp::ParaNewSection));
        // Block 1 carries section 4 and block 2 section 5; the block with the text before the
        // breaks is not part of this check.
        QCOMPARE(f.intProperty(wp::ParaSectionId), 3 + i);
        QVERIFY(f.boolProperty(wp::ParaPageBreak));
    }
    QVERIFY(E->Modified());
}

void tst__dmQNWPActionsHandlers::fieldInserts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::newRow("page") << "XA_FInsPage" << int(wp::FieldType::wpoPageNumber);
    QTest::newRow("next page") << "XA_FInsNextPage" << int(wp::FieldType::wpoNextPage);
    QTest::newRow("prior page") << "XA_FInsPriorPage" << int(wp::FieldType::wpoPriorPage);
    QTest::newRow("page count") << "XA_FInsNumPages" << int(wp::FieldType::wpoNumPages);
    QTest::newRow("date") << "XA_FInsDate" << int(wp::FieldType::wpoDate);
    QTest::newRow("time") << "XA_FInsTime" << int(wp::FieldType::wpoTime);
}

void tst__dmQNWPActionsHandlers::fieldInserts()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    // The document is new and empty, so the only field found afterwards is the one this command
    // made.
    command(name)->Execute();
    QCOMPARE(E->RTFData()->fields().size(), 1);
    QCOMPARE(int(E->RTFData()->fields().first().type), type);
}

void tst__dmQNWPActionsHandlers::graphicOptions_data()
{
    // The picture starts in the text line; the commands run in order, then the states are
    // those the update handler gives the seven commands.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("wrap");
    QTest::addColumn<QString>("checked"); // the one command checked besides XA_GraphicUnderText
    QTest::addColumn<bool>("underTextEnabled");
    QTest::addColumn<bool>("underText");
    QTest::newRow("as character") << QStringList() << int(wp::wpotChar) << int(wp::wpwrAutomatic)
                                  << "XY_GraphicOptAsChar" << false << false;
    QTest::newRow("to the page with wrap") << QStringList{"XA_GraphicOptRelToPageWrap"} << int(wp::wpotPage)
                                           << int(wp::wpwrBoth) << "XA_GraphicOptRelToPageWrap" << true << false;
    QTest::newRow("to the page, no wrap") << QStringList{"XA_GraphicOptRelToPage"} << int(wp::wpotPage)
                                          << int(wp::wpwrNone) << "XA_GraphicOptRelToPage" << true << false;
    // The first step sets the page and no wrap; the second must replace both values, not just the
    // position.
    QTest::newRow("to the paragraph, auto")
        << QStringList{"XA_GraphicOptRelToPage", "XA_GraphicOpRelToParAuto"} << int(wp::wpotPar)
        << int(wp::wpwrAutomatic) << "XA_GraphicOpRelToParAuto" << true << false;
    QTest::newRow("to the paragraph, both") << QStringList{"XA_GraphicOpRelToParBoth"} << int(wp::wpotPar)
                                            << int(wp::wpwrBoth) << "XA_GraphicOpRelToParBoth" << true << false;
    QTest::newRow("to the paragraph, no wrap") << QStringList{"XA_GraphicOptRelToParNoWrap"} << int(wp::wpotPar)
                                               << int(wp::wpwrNone) << "XA_GraphicOptRelToParNoWrap" << true << false;
    // Lying under the text is a state of its own: position, wrap and the checked position command
    // stay as the first step left them.
    QTest::newRow("under the text") << QStringList{"XA_GraphicOptRelToPageWrap", "XA_GraphicUnderText"}
                                    << int(wp::wpotPage) << int(wp::wpwrBoth) << "XA_GraphicOptRelToPageWrap" << true
                                    << true;
    QTest::newRow("under the text twice")
        << QStringList{"XA_GraphicOptRelToPageWrap", "XA_GraphicUnderText", "XA_GraphicUnderText"} << int(wp::wpotPage)
        << int(wp::wpwrBoth) << "XA_GraphicOptRelToPageWrap" << true << false;
    // Only the position goes back. The wrap stays wpwrBoth, unlike the freshly inserted picture of
    // the first row, which has wpwrAutomatic.
    QTest::newRow("back to character keeps the wrap")
        << QStringList{"XA_GraphicOptRelToPageWrap", "XY_GraphicOptAsChar"} << int(wp::wpotChar) << int(wp::wpwrBoth)
        << "XY_GraphicOptAsChar" << false << false;
}

void tst__dmQNWPActionsHandlers::graphicOptions()
{
    QFETCH(QStringList, steps);
    QFETCH(int, position);
    QFETCH(int, wrap);
    QFETCH(QString, checked);
    QFETCH(bool, underTextEnabled);
    QFETCH(bool, underText);
    const QStringList seven = {"XY_GraphicOptAsChar", "XA_GraphicOpRelToParAuto", "XA_GraphicOpRelToParBoth",
        "XA_GraphicOptRelToPage", "XA_GraphicOptRelToPageWrap", "XA_GraphicUnderText", "XA_GraphicOptRelToParNoWrap"};
    // Without a selected object all seven are disabled and unchecked.
    E->document()->setPlainText(QStringLiteral("Text"));
    // Runs the update handlers now. They set the enabled and checked states, which would otherwise
    // still be those from before the text changed.
    TActionList::UpdateAllLists();
    for (const QString &name : seven) {
        QVERIFY2(!command(name)->Enabled(), qPrintable(name));
        QVERIFY2(!command(name)->Checked(), qPrintable(name));
    }
    E->document()->setPlainText(QString());
    // The insert takes a file path, so a small real picture is written to the temporary folder
    // first.
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString file = m_temp.filePath(QStringLiteral("picture.png"));
    QVERIFY(image.save(file));
    QVERIFY(E->InsertGraphicDialog(file));
    QTextCursor c(E->document());
    // The picture takes one character at the start of the otherwise empty text, so selecting from
    // 0 to 1 selects the object.
    c.setPosition(1, QTextCursor::KeepAnchor);
    E->setTextCursor(c);
    QVERIFY(E->SelectedObject());
    for (const QString &name : steps)
        command(name)->Execute();
    // Looked up again after the steps and copied, so the values compared are those the commands
    // left behind.
    const TWPTextObj object = *E->SelectedObject();
    QCOMPARE(int(object.PositionMode()), position);
    QCOMPARE(int(object.Wrap()), wrap);
    TActionList::UpdateAllLists();
    for (const QString &name : seven) {
        TAction *action = command(name);
        const bool under = name == QLatin1String("XA_GraphicUnderText");
        // Six of the commands are enabled whenever an object is selected. Placing under the text
        // is enabled only for one that has left the text line, so in "as character" it must be
        // off.
        QCOMPARE(action->Enabled(), under ? underTextEnabled : true);
        // At most two commands are checked: the one named by the row and, separately, the
        // under-text command. After "under the text" both are; after doing it twice only
        // XA_GraphicOptRelToPageWrap is.
        QVERIFY2(action->Checked() == (under ? underText : name == checked), qPrintable(name));
    }
}

void tst__dmQNWPActionsHandlers::spellAsYouGoTwice()
{
    TAction *action = module()->XA_SpellAsYouGo;
    QVERIFY(!action->Checked());
    QVERIFY(!E->SpellAsYouGo());
    // The command's check mark and the editor's own setting must change together, and a second run
    // must bring both back.
    action->Execute();
    QVERIFY(action->Checked());
    QVERIFY(E->SpellAsYouGo());
    action->Execute();
    QVERIFY(!action->Checked());
    QVERIFY(!E->SpellAsYouGo());
}

void tst__dmQNWPActionsHandlers::views_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("zoom"); // 0: not looked at
    QTest::newRow("normal") << "XA_ViewNormal" << int(TWPLayoutMode::wplayNormal) << 0;
    QTest::newRow("page layout") << "XA_ViewPageLayout" << int(TWPLayoutMode::wplayPageGap) << 0;
    QTest::newRow("thumbnails") << "XA_ViewThumbnails" << int(TWPLayoutMode::wplayThumbnails) << 0;
    // A layout of -1 marks a zoom row, for which the layout is not compared.
    QTest::newRow("500 %") << "XA_View500" << -1 << 500;
    QTest::newRow("25 %") << "XA_View25" << -1 << 25;
}

void tst__dmQNWPActionsHandlers::views()
{
    QFETCH(QString, name);
    QFETCH(int, layout);
    QFETCH(int, zoom);
    // Starts from a layout that no row expects, so a command that does nothing cannot pass.
    E->SetLayoutMode(TWPLayoutMode::wplayFullLayout);
    command(name)->Execute();
    if (layout >= 0)
        QCOMPARE(int(E->LayoutMode()), layout);
    if (zoom)
        QCOMPARE(E->Zooming(), zoom);
}

void tst__dmQNWPActionsHandlers::headerFooterManagerFollowsTheEditor()
{
    module()->XA_ManageHeaderFooter->Execute();
    auto *form = qobject_cast<TWPManageHeaderFooter *>(module()->FHeaderFooterForm.data());
    QVERIFY(form);
    QVERIFY(form->isVisible());
    // Since the form is not modal, Execute() returns with it still open, and no queued answer is
    // needed.
    QVERIFY(!form->isModal());
    QCOMPARE(form->Editor(), E);
    // Another editor becomes current: the same form follows it.
    UnregisterWPRichText(E);
    QWidget other;
    // Belongs to the widget above it, which deletes it at the end of the test.
    auto *second = new TWPRichText(&other);
    RegisterWPRichText(second);
    module()->XA_ManageHeaderFooter->Execute();
    // The same form object must be reused; a new one for every editor would leave the old one open
    // beside it.
    QCOMPARE(module()->FHeaderFooterForm.data(), form);
    QCOMPARE(form->Editor(), second);
}

void tst__dmQNWPActionsHandlers::dialogCommands_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("formClass");
    QTest::addColumn<bool>("wantTabs");
    QTest::newRow("preview") << "XA_DiaPreview"
                             << "TQNWPPreviewForm" << true;
    QTest::newRow("page setup") << "XA_DiaPageSetup"
                                << "" << true;
    QTest::newRow("HTML page setup") << "XA_HTMLPageSetup"
                                     << "TQNWPHTMLPageSetupDialog" << true;
    QTest::newRow("document properties") << "XA_DocProp"
                                         << "TWPDocProperties" << true;
    QTest::newRow("paragraph") << "XA_FrmIndentSpacing"
                               << "" << true;
    QTest::newRow("border") << "XA_FrmBorder"
                            << "TWPParagraphBord2" << true;
    QTest::newRow("border without tabs") << "XA_FrmBorder"
                                         << "TWPParagraphBord2" << false;
    QTest::newRow("tab stops") << "XA_FrmTabStops"
                               << "" << true;
    QTest::newRow("numbers") << "XA_FrmNumbers"
                             << "" << true;
    QTest::newRow("symbol") << "XA_InsSymbol"
                            << "" << true;
    QTest::newRow("create table") << "XA_CreateTable"
                                  << "" << true;
}

void tst__dmQNWPActionsHandlers::dialogCommands()
{
    QFETCH(QString, name);
    QFETCH(QString, formClass);
    QFETCH(bool, wantTabs);
    // This editor setting decides which border types the border dialog offers, which is what the
    // two border rows compare.
    E->SetWantTabs(wantTabs);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QString shownClass;
    QSize shownSize;
    QStringList borderTypes;
    {
        // Class, size and border list are read while the form is open, because a form made for one
        // run may be gone when the command returns.
        ModalAnswers answers({[&](QWidget *form) {
            shownClass = QString::fromLatin1(form->metaObject()->className());
            shownSize = form->size();
            if (auto *border = qobject_cast<TWPParagraphBord2 *>(form))
                borderTypes = border->BorderTypeItems();
            form->close();
        }});
        command(name)->Execute();
        QCOMPARE(answers.count(), 1);
    }
    // Rows that name no class check only that exactly one window opened.
    if (!formClass.isEmpty())
        QCOMPARE(shownClass, formClass);
    if (name == QLatin1String("XA_DiaPreview"))
        QCOMPARE(shownSize, QSize(800, 600));
    if (name == QLatin1String("XA_FrmBorder")) {
        // With tabs allowed the list has seven entries and starts with "1=NONE"; without them a
        // single entry remains, "0=SINGLE".
        QCOMPARE(borderTypes.size(), wantTabs ? 7 : 1);
        QCOMPARE(borderTypes.first(), wantTabs ? QStringLiteral("1=NONE") : QStringLiteral("0=SINGLE"));
        // The environment's handler is what it was.
        if (TWPToolsEnviroment *environment = TWPToolsEnviroment::For(E))
            QVERIFY(!environment->BeforeExecuteDialog);
    }
    // Dialog components work on the editor; forms made for one run are gone.
    for (TWPCustomAttrDlg *dialog : module()->findChildren<TWPCustomAttrDlg *>()) {
        // Dialog components that have not been given an editor are skipped; one that has must
        // point to the current editor.
        if (dialog->EditBox())
            QCOMPARE(dialog->EditBox(), E);
    }
    // The search covers all levels below the editor, so a properties form left behind after its
    // run would be found.
    QCOMPARE(E->findChildren<TWPDocProperties *>().size(), 0);
    if (name == QLatin1String("XA_HTMLPageSetup")) {
        // Made once, kept by the module.
        QPointer<TQNWPHTMLPageSetupDlg> made = module()->FHTMLPageSetupDlg;
        QVERIFY(made);
        // Has no answers, so the second showing is rejected at once. Only the identity of the
        // dialog matters here; the QPointer turns null if the first one is deleted, so a new
        // dialog at the same address cannot pass for it.
        ModalAnswers again;
        command(name)->Execute();
        QCOMPARE(module()->FHTMLPageSetupDlg, made);
    }
}

void tst__dmQNWPActionsHandlers::formatRemoval_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("paragraphPlain");
    QTest::addColumn<bool>("charactersPlain");
    QTest::newRow("paragraph format") << "XA_DelParFormat" << true << false;
    QTest::newRow("character format") << "XA_DelCharFormat" << false << true;
}

void tst__dmQNWPActionsHandlers::formatRemoval()
{
    QFETCH(QString, name);
    QFETCH(bool, paragraphPlain);
    QFETCH(bool, charactersPlain);
    QTextCursor c(E->document());
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // The text gets both a paragraph format and a character format, so each row can show that its
    // command removes one and leaves the other.
    c.setBlockFormat(centred);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Bold and centred"), bold);
    c.select(QTextCursor::Document);
    E->setTextCursor(c);
    // The setup above modifies the text; after this reset only the command can set the flag again.
    E->SetModified(false);
    command(name)->Execute();
    const QTextBlock block = E->document()->firstBlock();
    QCOMPARE(block.blockFormat().alignment() != Qt::AlignHCenter, paragraphPlain);
    QTextCursor probe(E->document());
    // charFormat() describes the character before the cursor, so position 2 reads the second
    // letter, well inside the formatted text.
    probe.setPosition(2);
    QCOMPARE(probe.charFormat().fontWeight() != QFont::Bold, charactersPlain);
    QVERIFY(E->Modified());
}

void tst__dmQNWPActionsHandlers::reportBands_data()
{
    QTest::addColumn<QString>("dataBases"); // null: the window has no report object
    QTest::addColumn<QStringList>("offered");
    QTest::newRow("no report object") << QString() << QStringList();
    // The names form one comma-separated text in which quotes protect a comma. This value must
    // give two entries, "Kunden" and "Orte, alle", and not three.
    QTest::newRow("report object") << QStringLiteral("Kunden,\"Orte, alle\"")
                                   << QStringList{QStringLiteral("Kunden"), QStringLiteral("Orte, alle")};
}

void tst__dmQNWPActionsHandlers::reportBands()
{
    QFETCH(QString, dataBases);
    QFETCH(QStringList, offered);
    TWPSuperMerge report;
    report.DataBases = dataBases;
    // In the row without a report the window keeps returning null, which is what an owner without
    // a report object looks like to the command.
    if (!dataBases.isNull())
        m_window->superMerge = &report;
    module()->XA_ShowRepBand->Execute();
    // The dialog component is expected in both rows; without a report it just has no form and no
    // report attached.
    auto *dialog = qobject_cast<TWPReportBandsDialog *>(module()->FReportBandsDlg.data());
    QVERIFY(dialog);
    if (dataBases.isNull()) {
        QVERIFY(!dialog->Form());
        QVERIFY(!dialog->SuperMerge());
        return;
    }
    QVERIFY(dialog->Form());
    QVERIFY(dialog->Form()->isVisible());
    QVERIFY(!dialog->Form()->isModal());
    QVERIFY(dialog->Form()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(dialog->SuperMerge(), &report);
    QCOMPARE(dialog->EditBox(), E);
    // The report's single text must arrive already split, in the same order and without the
    // quotes.
    QCOMPARE(dialog->DataBases, offered);
    QVERIFY(dialog->ShowAddDeleteButton && dialog->ShowInsertField && dialog->ShowFormulas);
    // Closed while the report still exists, since that is a local variable which ends with this
    // function.
    dialog->Close();
}

void tst__dmQNWPActionsHandlers::convertTokens()
{
    E->document()->setPlainText(QStringLiteral("Dear <<Name>>, welcome"));
    // Cleared so that the modified flag checked at the end is the work of the conversion and not
    // of the setup.
    E->SetModified(false);
    module()->XA_ConvertTokens->Execute();
    QCOMPARE(E->RTFData()->fields().size(), 1);
    QCOMPARE(E->RTFData()->fields().first().type, wp::FieldType::MergeField);
    QCOMPARE(E->RTFData()->fields().first().name, QStringLiteral("Name"));
    // The field must replace the token. If the markers were still in the text, it would have been
    // added beside it.
    QVERIFY(!E->document()->toPlainText().contains(QLatin1String("<<")));
    QVERIFY(E->Modified());
}

void tst__dmQNWPActionsHandlers::fileCommands_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("named");  // the text was loaded from or saved as a file before
    QTest::addColumn<bool>("answer"); // the file dialog is confirmed, else cancelled
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<QString>("text");    // the editor's text afterwards
    QTest::addColumn<QString>("written"); // "old": the file it was named after; empty: none
    QTest::newRow("load") << "XA_Load" << false << true << 1 << "From the file"
                          << "";
    QTest::newRow("load cancelled") << "XA_Load" << false << false << 1 << "In the editor"
                                    << "";
    // A text that already has a file name is written back to that file without asking, so no
    // dialog may open.
    QTest::newRow("save, named") << "XA_Save" << true << true << 0 << "In the editor"
                                 << "old";
    // Save-as asks even though the text has a name, and after a cancel the old file must be
    // unchanged.
    QTest::newRow("save as cancelled") << "XA_SaveAs" << true << false << 1 << "In the editor"
                                       << "";
    QTest::newRow("save, unnamed, cancelled") << "XA_Save" << false << false << 1 << "In the editor"
                                              << "";
}

void tst__dmQNWPActionsHandlers::fileCommands()
{
    QFETCH(QString, name);
    QFETCH(bool, named);
    QFETCH(bool, answer);
    QFETCH(int, dialogs);
    QFETCH(QString, text);
    QFETCH(QString, written);
    // Turns the row's name into part of a file name: "save, unnamed, cancelled" becomes
    // "save_unnamed_cancelled". Each row thus has its own files in the temporary folder that all
    // rows share.
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_').remove(u',');
    const QString file = m_temp.filePath(QStringLiteral("old-%1.rtf").arg(tag));
    const QString chosen = m_temp.filePath(QStringLiteral("new-%1.rtf").arg(tag));
    {
        // Writes the old file with a known text through a separate editor, so the editor under
        // test never gets its name this way.
        TWPRichText source;
        source.document()->setPlainText(QStringLiteral("From the file"));
        QVERIFY(source.SaveToFile(file, false, QStringLiteral("RTF")));
    }
    E->document()->setPlainText(QStringLiteral("In the editor"));
    // An unchanged text: "Laden" asks no question before its dialog.
    E->SetModified(false);
    // Having a file name is what makes XA_Save write without a dialog; a row that is not named has
    // to go through one.
    if (named)
        E->SetLastFileName(file);
    {
        ModalAnswers answers({[&](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            QVERIFY(dialog);
            if (!answer)
                return dialog->reject();
            // Loading needs the file that exists; saving would go to a new name, so an overwrite
            // question cannot come up.
            const QString target = name == QLatin1String("XA_Load") ? file : chosen;
            // Typed as a whole path, as a user may: the dialog takes it without waiting for its
            // folder model, which fills from a thread of its own. A dialog left open by a
            // failed check is closed, so that the command returns.
            const QScopeGuard close([dialog] {
                if (dialog->isVisible())
                    dialog->reject();
            });
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(edit);
            edit->setText(target);
            // Confirms that the dialog has taken the typed path before it is accepted, so a
            // failure points to the dialog and not to the command.
            QCOMPARE(dialog->selectedFiles().value(0), target);
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // it still runs the file dialog's version.
            static_cast<QDialog *>(dialog)->accept(); // the file dialog's own checks run
        }});
        // As from a menu: a cancelled save-as dialog ends the command silently.
        command(name)->trigger();
        // Keeps the answerer alive a little longer, so that an unexpected error box or second
        // dialog is counted as well.
        QTest::qWait(30);
        QCOMPARE(answers.count(), dialogs);
    }
    QCOMPARE(E->document()->toPlainText().trimmed(), text);
    // Reads a file back through an editor of its own, so its text is compared and not its raw RTF.
    // A failed load gives a null text, which matches neither expected value.
    auto textOf = [](const QString &path) {
        TWPRichText check;
        return check.LoadFromFile(path, true, QStringLiteral("RTF")) ? check.document()->toPlainText().trimmed()
                                                                     : QString();
    };
    // Only "save, named" may change the old file. After loading or a cancelled dialog it must
    // still hold the text it was made with.
    QCOMPARE(textOf(file),
        written == QLatin1String("old") ? QStringLiteral("In the editor") : QStringLiteral("From the file"));
    // No row confirms a save dialog, so a file under the new name would mean that a cancel was
    // ignored.
    QVERIFY(!QFile::exists(chosen));
}

int main(int argc, char **argv)
{
    // The module makes its dictionary folder under the user's data: a home of its own keeps
    // the other tests' folders alone.
    QTemporaryDir home;
    // Set before the application object exists, so that paths worked out from the home folder at
    // startup already point to the temporary one.
    qputenv("HOME", QFile::encodeName(home.path()));
    QnApplication app(argc, argv);
    // Declared after the application and therefore destroyed before it, as widgets must not
    // outlive the application. The temporary home, declared first, is removed last.
    tst__dmQNWPActionsHandlers test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst__dmQNWPActionsHandlers.moc"
