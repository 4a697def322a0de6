/*
 * Drives the brand tile form with mouse and keyboard as a user would and checks the messages it
 * shows and the bytes it writes. Each test gets a new form and a new temporary folder from init(),
 * and cleanup() removes both. A click that opens a modal dialog does not return until the dialog
 * closes, so the answers are queued in a ModalScript first and given by its timer while the click
 * is still waiting. Afterwards the test reads the script's record of dialogs, the fields of the
 * form and the files in the folder.
 */
#include "_dWPRichText.h"
#include "_frmQNWPRichText.h"
#include "_OEMBrandTileCreatorMain.h"
#include "_QNBrandTile.h"
#include "UrlCatcher.h"
#include "WPRuler.h"

#include <_halvornLinkLabel.h>
#include <_QNButton.h>
#include <_QNGroupBoxEx.h>
#include <cxGridTableView.h>
#include <FolderBrowser.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <deque>
#include <functional>

#include <qnbuildconfig.h>

// Answers the modal dialogs of a request in the order they appear, as the user
// would, and records what each one showed.
class ModalScript : public QObject
{
public:
    using Answer = std::function<void(QWidget *)>;

    // The timer also fires in the event loop a modal dialog runs, which is how an answer arrives
    // while the test itself is blocked. It starts at once, but poll() does nothing until an answer
    // is queued.
    ModalScript()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &ModalScript::poll);
        m_timer.start();
    }

    // One answer serves one dialog, first in, first out. More can be added after earlier ones are
    // used up, and seen keeps growing across them.
    void then(Answer answer) { m_answers.push_back(std::move(answer)); }
    // True once the last answer has been taken from the queue, so a dialog that never appeared
    // leaves it false.
    bool done() const { return m_answers.empty(); }

    QStringList seen; // "object name: text" of every modal dialog answered

private:
    // Looks for a modal window that has not been answered yet and gives it the next answer. A
    // window is answered again only if another modal window was answered in between, as with an
    // editor, its save question and the editor again.
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == m_last || m_answers.empty())
            return;
        m_last = modal;
        QString text;
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            text = box->text();
        else if (auto *browser = qobject_cast<TFolderBrowserDialog *>(modal))
            text = browser->instruction();
        seen << modal->objectName() + QStringLiteral(": ") + text;
        Answer answer = std::move(m_answers.front());
        m_answers.pop_front();
        // Qt does not fire a timer again while its timeout is still being handled. An answer that
        // opened a further dialog from here and waited for it would therefore block; such a step
        // has to be posted and run after the return.
        answer(modal);
    }

    QTimer m_timer;
    // Becomes null when the dialog is deleted, so a later dialog created at the same address still
    // counts as new.
    QPointer<QWidget> m_last;
    std::deque<Answer> m_answers;
};

static ModalScript::Answer pressButton(const QString &text)
{
    // The text is compared as it stands, with its ampersand, so a button shown as No is asked for
    // as &No. QVERIFY and QFAIL return only from this lambda, not from the test.
    return [text](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == text) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no button ") + text));
    };
}

// Presses the first of the buttons present (the texts of the language in force).
static ModalScript::Answer pressAnyButton(const QStringList &texts)
{
    return [texts](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        // The order of the texts decides, not that of the buttons.
        for (const QString &text : texts)
            for (QAbstractButton *button : box->buttons())
                if (button->text() == text) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    return;
                }
        QFAIL(qPrintable(QStringLiteral("no button ") + texts.join(QLatin1Char('/'))));
    };
}

static ModalScript::Answer chooseFolder(const QString &folder, std::function<void()> before = {})
{
    return [folder, before](QWidget *modal) {
        auto *browser = qobject_cast<TFolderBrowserDialog *>(modal);
        QVERIFY(browser);
        // Runs with the browser still open, which lets a test change files between the form's
        // checks and the writing.
        if (before)
            before();
        QVERIFY(browser->setSelectedFolder(folder));
        browser->accept();
    };
}

static ModalScript::Answer cancelFolder()
{
    return [](QWidget *modal) {
        QVERIFY(qobject_cast<TFolderBrowserDialog *>(modal));
        QTest::keyClick(modal, Qt::Key_Escape);
    };
}

// Four bytes with the lowest first: 5 becomes 05 00 00 00.
static QByteArray le32(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A length in four bytes, then the bytes with no terminator: "B" becomes 01 00 00 00 42, 5 bytes
// in all.
static QByteArray str(const QByteArray &bytes)
{
    return le32(qint32(bytes.size())) + bytes;
}

// A file that cannot be opened gives an empty array, which a comparison with expected bytes then
// reports.
static QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class tst__OEMBrandTileCreatorMain : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void formAsDesigned();
    void createsBrandTileAsTyped();
    void checks_data();
    void checks();
    void cancelledBrowserWritesNothing();
    void creatingTwiceReplacesTheFile();
    void trailingDelimiterNotDoubled();
    void unreadableRtfShowsErrorAndKeepsOldFile();
    void deleteRecordAsksFirst();
    void controlsAreReachableByAccessibility();
    void linkLabelOpensMakerAddress();
    void pickingTheRtfFile();
    void closeEndsTheDialog();
    void editRefusesEmptyAndFolderPaths_data();
    void editRefusesEmptyAndFolderPaths();
    void editCreatesOpensAndSavesTheText();

private:
    template <class T> T *child(const char *name) const
    {
        // Searches the whole tree below the form. A missing name ends the program, because the
        // callers use the pointer unchecked.
        T *widget = m_form->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no child %s", name);
        return widget;
    }
    TcxGridTableView *grid() const { return child<TcxGridTableView>("gvWebContent"); }
    QString writeRtf(const QByteArray &bytes)
    {
        // The name is fixed, so a second call in the same test replaces the first file.
        const QString path = m_dir->filePath(QStringLiteral("welcome.rtf"));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        return path;
    }
    QString makeFolder(const QString &name)
    {
        QDir(m_dir->path()).mkpath(name);
        return m_dir->filePath(name);
    }
    void typeInto(QLineEdit *edit, const QString &text)
    {
        QTest::mouseClick(edit, Qt::LeftButton);
        // Selecting everything makes the typed text replace what the field held.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Types into the focused cell through its in-place editor; Tab commits and
    // moves on, as the user does. With commit false the editor is left open.
    void typeCell(const QString &text, bool commit = true)
    {
        QTableView *table = grid()->table();
        // F2 opens the editor of the current cell, which then holds the focus; that is why the
        // editor is found through the focus widget.
        QTest::keyClick(table, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        QTest::keyClicks(editor, text);
        if (commit)
            QTest::keyClick(editor, Qt::Key_Tab);
    }
    // Returns when the dialogs that follow the click have closed, so answers must be queued before
    // it is called.
    void clickCreate() { QTest::mouseClick(child<TQNButton>("QNButton2"), Qt::LeftButton); }

    TForm1 *m_form = nullptr;
    QTemporaryDir *m_dir = nullptr;
};

void tst__OEMBrandTileCreatorMain::init()
{
    m_dir = new QTemporaryDir;
    m_form = new TForm1;
    m_form->show();
    m_form->activateWindow();
    // Only the active window has a focus widget, which typeCell() relies on.
    QVERIFY(QTest::qWaitForWindowActive(m_form));
}

void tst__OEMBrandTileCreatorMain::cleanup()
{
    // The form goes first, while the folder its paths point into still exists.
    delete m_form;
    m_form = nullptr;
    delete m_dir;
    m_dir = nullptr;
}

void tst__OEMBrandTileCreatorMain::formAsDesigned()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral(QN_DISPLAY_NAME " - OEM Brand-Tile Creator"));
    QCOMPARE(m_form->size(), QSize(616, 369));
    QCOMPARE(child<QWidget>("Panel1")->height(), 38);
    QCOMPARE(child<QWidget>("Panel3")->height(), 33);
    QCOMPARE(child<TQNButton>("QNButton2")->Caption(), QStringLiteral("&Create OEM Brand-Tile"));
    QCOMPARE(child<TQNButton>("QNButton2")->UniqueIdent(), QStringLiteral("{5AB2EE9A-82C5-464E-9D0E-703212BE20CB}"));
    QCOMPARE(child<TQNGroupBoxEx>("QNGroupBoxEx1")->Caption(), QStringLiteral("Startpage Web-Content"));
    // The label shows the host alone, though a click opens the full address.
    QCOMPARE(child<ThalvornLinkLabel>("halvornLinkLabel1")->text(), QUrl(QStringLiteral(QN_MAKER_URL)).host());
    QStringList captions;
    for (int i = 0; i < grid()->ColumnCount(); ++i)
        captions << grid()->Columns(i)->objectName() + QLatin1Char('=') + grid()->Columns(i)->Caption();
    QCOMPARE(captions, (QStringList{"gvColCaption=Caption", "gvColURL=URL", "gvColIdent=Identifier"}));

    // Tab order: footer buttons, the table, then the welcome group.
    QStringList order;
    QWidget *w = child<QWidget>("QNButton1");
    // Nine steps match the nine names expected below; the focus chain is a ring and has no end of
    // its own.
    for (int i = 0; i < 9; ++i) {
        order << (w->objectName().isEmpty() ? QStringLiteral("?") : w->objectName());
        w = w->nextInFocusChain();
        // The chain also holds widgets without tab focus and hidden ones, so these are passed over
        // as the Tab key would.
        while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible())
            w = w->nextInFocusChain();
    }
    QCOMPARE(order, (QStringList{"QNButton1", "QNButton2", "table", "navigatorInsert", "navigatorDelete",
                        "edtWelcomeTitle", "edtWelcomeRTF", "QNButton4", "QNButton3"}));
}

void tst__OEMBrandTileCreatorMain::createsBrandTileAsTyped()
{
    // The literal is split after \xDF because the e that follows is a hexadecimal digit and would
    // become part of the escape. The two high bytes are not valid UTF-8, so a text conversion on
    // the way to the brand tile would change them.
    const QString rtf = writeRtf("{\\rtf1 Gr\xFC\xDF"
                                 "e}");
    const QString folder = makeFolder(QStringLiteral("out"));
    typeInto(child<QLineEdit>("edtWelcomeTitle"), QStringLiteral("Welcome"));
    typeInto(child<QLineEdit>("edtWelcomeRTF"), rtf);

    QToolButton *insert = grid()->insertButton();
    QTest::mouseClick(insert, Qt::LeftButton);
    // The cells are typed in column order, Caption, URL, Identifier; the file below holds them as
    // Identifier, Caption, URL.
    typeCell(QStringLiteral("Docs"));
    typeCell(QStringLiteral("https://docs.example/"));
    typeCell(QStringLiteral("docs"));
    QTest::mouseClick(insert, Qt::LeftButton);
    // The new record must take the focus, or the next cells would overwrite the first one.
    QCOMPARE(grid()->FocusedRecordIndex(), 1);
    typeCell(QStringLiteral("Shop"));
    typeCell(QStringLiteral("https://shop.example/"));
    // The last cell is still being edited when the button is pressed.
    typeCell(QStringLiteral("shop"), false);

    ModalScript script;
    script.then(chooseFolder(folder));
    script.then(pressButton(QStringLiteral("OK")));
    clickCreate();
    QVERIFY(script.done());
    QCOMPARE(script.seen, (QStringList{"FolderBrowser: Application Custom-Directory",
                              "MessageDialog: OEM Brand-Tile successfully created."}));

    // The length 5 is given explicitly because the marker begins and ends with a zero byte, where
    // a plain string would stop. The parts ahead of the title take 4 + 5 + 4 = 13 bytes. The 2
    // after the RTF text is the number of records that follow.
    const QByteArray expected = le32(5) + QByteArray("\0QNV\0", 5) + le32(2) + str("Welcome") +
                                str("{\\rtf1 Gr\xFC\xDF"
                                    "e}") +
                                le32(2) + str("docs") + str("Docs") + str("https://docs.example/") + str("shop") +
                                str("Shop") + str("https://shop.example/");
    QCOMPARE(readFile(folder + QStringLiteral("/OEMBrandTile.qnv")).toHex(' '), expected.toHex(' '));

    // The dialog keeps its contents.
    QCOMPARE(child<QLineEdit>("edtWelcomeTitle")->text(), QStringLiteral("Welcome"));
    QCOMPARE(child<QLineEdit>("edtWelcomeRTF")->text(), rtf);
    QCOMPARE(m_form->WebContent()->Count(), 2);
    // Typed into an editor that was still open, so the click on the button must have committed it.
    QCOMPARE(m_form->WebContent()->Items(1)->Ident(), QStringLiteral("shop"));
}

void tst__OEMBrandTileCreatorMain::checks_data()
{
    // The placeholders are turned into real paths in checks(), because Qt Test calls the data
    // function before init() and m_dir does not exist yet.
    QTest::addColumn<QString>("path"); // "<rtf>": an existing file; "<dir>": a folder
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");

    const QString noFile = QStringLiteral("Please select a RTF-Content-File first!");
    QTest::newRow("empty path") << ""
                                << "Title" << noFile;
    QTest::newRow("path names a folder") << "<dir>"
                                         << "Title" << noFile;
    QTest::newRow("missing file") << "<missing>"
                                  << "Title" << noFile;
    // With both wrong, the file is reported and the title is not: the path is checked first.
    QTest::newRow("missing file and title") << "<missing>"
                                            << "" << noFile;
    QTest::newRow("empty title") << "<rtf>"
                                 << ""
                                 << "Please enter a title first!";
}

void tst__OEMBrandTileCreatorMain::checks()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QFETCH(QString, message);
    // The folder is named folder.rtf, so its name alone does not tell it from a file.
    if (path == QLatin1String("<rtf>"))
        path = writeRtf("{\\rtf1 x}");
    else if (path == QLatin1String("<dir>"))
        path = makeFolder(QStringLiteral("folder.rtf"));
    else if (path == QLatin1String("<missing>"))
        path = m_dir->filePath(QStringLiteral("missing.rtf"));
    child<QLineEdit>("edtWelcomeRTF")->setText(path);
    child<QLineEdit>("edtWelcomeTitle")->setText(title);

    ModalScript script;
    script.then(pressButton(QStringLiteral("OK")));
    clickCreate();
    QVERIFY(script.done());
    QCOMPARE(script.seen, QStringList{QStringLiteral("MessageDialog: ") + message});
    QCOMPARE(child<QLineEdit>("edtWelcomeRTF")->text(), path);
    QCOMPARE(child<QLineEdit>("edtWelcomeTitle")->text(), title);
}

void tst__OEMBrandTileCreatorMain::cancelledBrowserWritesNothing()
{
    child<QLineEdit>("edtWelcomeRTF")->setText(writeRtf("{\\rtf1 x}"));
    // A single blank counts as a title, so the form goes on to the folder browser.
    child<QLineEdit>("edtWelcomeTitle")->setText(QStringLiteral(" "));
    const QStringList before = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    ModalScript script;
    script.then(cancelFolder());
    script.then(pressButton(QStringLiteral("OK"))); // must not be needed
    clickCreate();
    // Ten polls of 5 ms give an unexpected message time to show up. done() is not checked, since
    // the second answer should remain unused.
    QTest::qWait(50);
    QCOMPARE(script.seen, QStringList{QStringLiteral("FolderBrowser: Application Custom-Directory")});
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void tst__OEMBrandTileCreatorMain::creatingTwiceReplacesTheFile()
{
    const QString folder = makeFolder(QStringLiteral("out"));
    child<QLineEdit>("edtWelcomeRTF")->setText(writeRtf("{\\rtf1 x}"));
    // The longer title comes first: that file has 59 bytes and the next one 35, so leftovers of
    // the first would show in the size.
    for (const QString &title : {QStringLiteral("A much longer first title"), QStringLiteral("B")}) {
        child<QLineEdit>("edtWelcomeTitle")->setText(title);
        ModalScript script;
        script.then(chooseFolder(folder));
        script.then(pressButton(QStringLiteral("OK")));
        clickCreate();
        QVERIFY(script.done());
        QCOMPARE(script.seen.last(), QStringLiteral("MessageDialog: OEM Brand-Tile successfully created."));
    }
    const QByteArray written = readFile(folder + QStringLiteral("/OEMBrandTile.qnv"));
    // 13 bytes up to the title, 4 + 1 for "B", 4 for the RTF length, 9 for {\rtf1 x} and 4 for a
    // record count of 0 make 35.
    QCOMPARE(written.size(), 13 + 5 + 4 + 9 + 4);
    QCOMPARE(written.mid(13, 5), str("B"));
    // No temporary or backup file may stay beside it.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("OEMBrandTile.qnv")});
}

void tst__OEMBrandTileCreatorMain::trailingDelimiterNotDoubled()
{
    // A chosen folder that already ends in the delimiter does not get a second one.
    const QString folder = makeFolder(QStringLiteral("out")) + QLatin1Char('/');
    child<QLineEdit>("edtWelcomeRTF")->setText(writeRtf("{\\rtf1 x}"));
    child<QLineEdit>("edtWelcomeTitle")->setText(QStringLiteral("T"));
    ModalScript script;
    script.then(chooseFolder(folder));
    script.then(pressButton(QStringLiteral("OK")));
    clickCreate();
    QVERIFY(script.done());
    QVERIFY(QFile::exists(folder + QStringLiteral("OEMBrandTile.qnv")));
}

void tst__OEMBrandTileCreatorMain::unreadableRtfShowsErrorAndKeepsOldFile()
{
    const QString folder = makeFolder(QStringLiteral("out"));
    const QString target = folder + QStringLiteral("/OEMBrandTile.qnv");
    {
        // The inner block closes the file before the form works with it.
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old brand tile");
    }
    const QString rtf = writeRtf("{\\rtf1 x}");
    child<QLineEdit>("edtWelcomeRTF")->setText(rtf);
    child<QLineEdit>("edtWelcomeTitle")->setText(QStringLiteral("T"));

    ModalScript script;
    // The file goes away after the checks, while the folder browser is open.
    script.then(chooseFolder(folder, [rtf] { QFile::remove(rtf); }));
    script.then(pressButton(QStringLiteral("OK")));
    clickCreate();
    QVERIFY(script.done());
    // A failed read is reported in the ExceptionDialog, not in the MessageDialog of the checks,
    // and the text carries the system's reason.
    QCOMPARE(script.seen.last(),
        QStringLiteral("ExceptionDialog: Cannot open file \"%1\". No such file or directory.").arg(rtf));
    // The old content shows that the target was not emptied before the source had been read.
    QCOMPARE(readFile(target), QByteArray("old brand tile"));
    QVERIFY(m_form->isVisible());
    QCOMPARE(child<QLineEdit>("edtWelcomeTitle")->text(), QStringLiteral("T"));
}

void tst__OEMBrandTileCreatorMain::deleteRecordAsksFirst()
{
    QToolButton *insert = grid()->insertButton();
    QTest::mouseClick(insert, Qt::LeftButton);
    QTest::mouseClick(insert, Qt::LeftButton);
    QCOMPARE(m_form->WebContent()->Count(), 2);
    QCOMPARE(grid()->table()->model()->rowCount(), 2);

    ModalScript no;
    no.then(pressButton(QStringLiteral("&No")));
    QTest::mouseClick(grid()->deleteButton(), Qt::LeftButton);
    QVERIFY(no.done());
    QCOMPARE(no.seen, QStringList{QStringLiteral("MessageDialog: Delete record?")});
    QCOMPARE(m_form->WebContent()->Count(), 2);

    // The first script is still polling, but its queue is empty, so it leaves this question to the
    // new one.
    ModalScript yes;
    yes.then(pressButton(QStringLiteral("&Yes")));
    QTest::mouseClick(grid()->deleteButton(), Qt::LeftButton);
    QVERIFY(yes.done());
    QCOMPARE(m_form->WebContent()->Count(), 1);
    QCOMPARE(grid()->table()->model()->rowCount(), 1);
}

void tst__OEMBrandTileCreatorMain::controlsAreReachableByAccessibility()
{
    struct Expected
    {
        const char *object;
        QAccessible::Role role;
        QString name;
    };
    // Names come without the ampersand of the caption, and the table has the same name as
    // QNGroupBoxEx1.
    const QList<Expected> expected = {
        {"QNButton1", QAccessible::Button, QStringLiteral("Close")},
        {"QNButton2", QAccessible::Button, QStringLiteral("Create OEM Brand-Tile")},
        {"QNButton3", QAccessible::Button, QStringLiteral("Edit")},
        {"QNButton4", QAccessible::Button, QStringLiteral("...")},
        {"edtWelcomeTitle", QAccessible::EditableText, QStringLiteral("Title:")},
        {"edtWelcomeRTF", QAccessible::EditableText, QStringLiteral("RTF-Content File:")},
        {"QNGroupBoxEx1", QAccessible::Grouping, QStringLiteral("Startpage Web-Content")},
        {"QNGroupBoxEx2", QAccessible::Grouping, QStringLiteral("Startpage Welcome-Content")},
        {"halvornLinkLabel1", QAccessible::Link, QUrl(QStringLiteral(QN_MAKER_URL)).host()},
        {"navigatorInsert", QAccessible::Button, QStringLiteral("Insert")},
        {"navigatorDelete", QAccessible::Button, QStringLiteral("Delete")},
        {"table", QAccessible::Table, QStringLiteral("Startpage Web-Content")},
    };
    for (const Expected &e : expected) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(child<QWidget>(e.object));
        QVERIFY2(iface, e.object);
        QCOMPARE(iface->role(), e.role);
        QCOMPARE(iface->text(QAccessible::Name), e.name);
    }

    // The press action of a custom-painted button clicks it from the event loop.
    QAccessibleInterface *create = QAccessible::queryAccessibleInterface(child<TQNButton>("QNButton2"));
    QVERIFY(create->actionInterface());
    QVERIFY(create->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    ModalScript script;
    script.then(pressButton(QStringLiteral("OK")));
    create->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(script.seen.isEmpty()); // queued: nothing happened yet
    // Runs the event loop until the queued click has opened the message and the script has
    // answered it.
    QTRY_VERIFY(script.done());
    QCOMPARE(script.seen, QStringList{QStringLiteral("MessageDialog: Please select a RTF-Content-File first!")});
    QCOMPARE(m_form->focusWidget(), child<TQNButton>("QNButton2"));
}

void tst__OEMBrandTileCreatorMain::linkLabelOpensMakerAddress()
{
    UrlCatcher catcher;
    const QUrl maker(QStringLiteral(QN_MAKER_URL));
    // Links of this scheme go to the catcher instead of a real browser.
    QDesktopServices::setUrlHandler(maker.scheme(), &catcher, "open");
    QTest::mouseClick(child<ThalvornLinkLabel>("halvornLinkLabel1"), Qt::LeftButton);
    // Removed before the comparison, because a failing QCOMPARE returns and the handler would keep
    // pointing to a destroyed catcher.
    QDesktopServices::unsetUrlHandler(maker.scheme());
    QCOMPARE(catcher.opened, QList<QUrl>{maker});
}

void tst__OEMBrandTileCreatorMain::pickingTheRtfFile()
{
    QLineEdit *path = child<QLineEdit>("edtWelcomeRTF");
    path->setText(QStringLiteral("typed.rtf"));
    const QString chosen = m_dir->filePath(QStringLiteral("new-welcome"));
    QString title, filter;

    ModalScript cancel;
    cancel.then([](QWidget *modal) {
        QVERIFY(qobject_cast<QFileDialog *>(modal));
        qobject_cast<QFileDialog *>(modal)->reject();
    });
    QTest::mouseClick(child<TQNButton>("QNButton4"), Qt::LeftButton);
    QVERIFY(cancel.done());
    QCOMPARE(path->text(), QStringLiteral("typed.rtf"));

    // A name typed without extension gets ".rtf"; the file need not exist.
    ModalScript pick;
    pick.then([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        // Read while the dialog is open, since the pointer may no longer be valid once the click
        // returns.
        title = dialog->windowTitle();
        filter = dialog->nameFilters().join(QLatin1Char(';'));
        dialog->selectFile(chosen);
        // accept() is protected in QFileDialog but public in QDialog; the call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog *>(dialog)->accept(); // as the Open button does
    });
    QTest::mouseClick(child<TQNButton>("QNButton4"), Qt::LeftButton);
    QVERIFY(pick.done());
    QCOMPARE(title, QStringLiteral("RTF-Content"));
    QCOMPARE(filter, QStringLiteral("RTF (Rich Text File) (*.rtf)"));
    QCOMPARE(path->text(), chosen + QStringLiteral(".rtf"));
}

void tst__OEMBrandTileCreatorMain::closeEndsTheDialog()
{
    QTest::keyClick(child<TQNButton>("QNButton1"), Qt::Key_Space);
    QVERIFY(!m_form->isVisible());
}

void tst__OEMBrandTileCreatorMain::editRefusesEmptyAndFolderPaths_data()
{
    QTest::addColumn<QString>("path"); // relative to the temporary folder; "-" for an empty path
    QTest::addColumn<QString>("message");

    // No message is expected: an empty path makes the button do nothing.
    QTest::newRow("empty path") << "-"
                                << "";
    QTest::newRow("a folder") << "folder"
                              << "Cannot create file";
    QTest::newRow("a missing folder") << "missing/welcome.rtf"
                                      << "Cannot create file";
    QTest::newRow("a file that is neither RTF nor text") << "picture.rtf"
                                                         << "Cannot read file";
}

void tst__OEMBrandTileCreatorMain::editRefusesEmptyAndFolderPaths()
{
    QFETCH(QString, path);
    QFETCH(QString, message);

    makeFolder(QStringLiteral("folder"));
    // The size is given because the data contains zero bytes, at which a plain string would end.
    const QByteArray picture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    {
        QFile file(m_dir->filePath(QStringLiteral("picture.rtf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(picture);
    }
    auto *edit = child<QLineEdit>("edtWelcomeRTF");
    edit->setText(path == QLatin1String("-") ? QString() : m_dir->filePath(path));
    ModalScript script;
    bool windowOpened = false;
    // Copes with both outcomes: an editor that should not open is noted and closed, so the click
    // returns, and a message gets its OK.
    script.then([&](QWidget *modal) {
        windowOpened = qobject_cast<TfrmQNWPRichText *>(modal) != nullptr;
        if (windowOpened)
            modal->close();
        else
            pressButton(QStringLiteral("OK"))(modal);
    });
    QTest::mouseClick(child<TQNButton>("QNButton3"), Qt::LeftButton);
    QVERIFY(!windowOpened);
    if (message.isEmpty()) {
        QVERIFY(script.seen.isEmpty());
    } else {
        QCOMPARE(script.seen.size(), 1);
        QVERIFY2(script.seen.first().contains(message), qPrintable(script.seen.first()));
        QVERIFY2(script.seen.first().contains(m_dir->filePath(path)), qPrintable(script.seen.first()));
    }
    // Nothing was made, no window is left, the dialog keeps its contents.
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("missing"))));
    QVERIFY(QFileInfo(m_dir->filePath(QStringLiteral("folder"))).isDir());
    QFile file(m_dir->filePath(QStringLiteral("picture.rtf")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), picture);
    const auto windows = QApplication::topLevelWidgets();
    // topLevelWidgets() lists hidden windows too, so an editor that was closed but not deleted is
    // found as well.
    for (QWidget *w : windows)
        QVERIFY(!qobject_cast<TfrmQNWPRichText *>(w));
    QCOMPARE(edit->text(), path == QLatin1String("-") ? QString() : m_dir->filePath(path));
}

void tst__OEMBrandTileCreatorMain::editCreatesOpensAndSavesTheText()
{
    const QString rtf = m_dir->filePath(QStringLiteral("welcome.rtf"));
    const QString folder = makeFolder(QStringLiteral("out"));
    typeInto(child<QLineEdit>("edtWelcomeTitle"), QStringLiteral("Welcome"));
    // No file exists at this path yet; the Edit button is expected to create it.
    typeInto(child<QLineEdit>("edtWelcomeRTF"), rtf);

    ModalScript script;
    // Shared by the answers below, which fill it while the window is open; it turns null once the
    // window is deleted.
    QPointer<TfrmQNWPRichText> form;
    // First "Edit": the file exists before the window shows; closing it unchanged asks nothing.
    script.then([&](QWidget *modal) {
        form = qobject_cast<TfrmQNWPRichText *>(modal);
        QVERIFY(form);
        QVERIFY(QFileInfo(rtf).isFile());
        QVERIFY(QFileInfo(rtf).size() > 0);
        QVERIFY(form->WPRuler1->isVisible());
        QVERIFY(form->WPVertRuler1->isVisible());
        QCOMPARE(form->WPRichText1->Header().LeftMargin, 1882);
        QVERIFY(!form->WPRichText1->WordWrap());
        // Opened on a file, the window offers saving to it and hides saving to a string.
        QVERIFY(form->ItemForCommand(QStringLiteral("XA_Save"))->IsShown());
        QVERIFY(!form->ItemForCommand(QStringLiteral("XA_SaveToString"))->IsShown());
        // Closed once this answer has returned, so that the question can be answered too.
        QTimer::singleShot(0, form, &QWidget::close);
    });
    QTest::mouseClick(child<TQNButton>("QNButton3"), Qt::LeftButton);
    QVERIFY(script.done());
    QVERIFY(script.seen.size() == 1);
    QVERIFY(!form); // freed
    const QByteArray empty = readFile(rtf);
    QVERIFY(empty.startsWith("{\\rtf1"));

    // Second "Edit": type and format; Cancel in the question keeps the window and its text,
    // Yes writes the file.
    script.then([&](QWidget *modal) {
        form = qobject_cast<TfrmQNWPRichText *>(modal);
        QVERIFY(form);
        QWidget *viewport = form->WPRichText1->viewport();
        QTest::keyClicks(viewport, QStringLiteral("Hallo Welt"));
        QTextCursor cursor = form->WPRichText1->textCursor();
        cursor.movePosition(QTextCursor::StartOfBlock);
        // From the start of the line to the next word selects "Hallo " with its blank, 6
        // characters.
        cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cursor.mergeCharFormat(bold);
        QVERIFY(form->WPRichText1->Modified());
        // Closed once this answer has returned, so that the question can be answered too.
        QTimer::singleShot(0, form, &QWidget::close);
    });
    script.then(pressAnyButton({QStringLiteral("Abbrechen"), QStringLiteral("Cancel")}));
    script.then([&](QWidget *modal) {
        // The save question was the last window answered, so poll() treats the editor as due
        // again.
        QCOMPARE(modal, form.data());
        QVERIFY(form->isVisible());
        QCOMPARE(form->WPRichText1->document()->toPlainText(), QStringLiteral("Hallo Welt"));
        QVERIFY(form->WPRichText1->Modified());
        // Closed once this answer has returned, so that the question can be answered too.
        QTimer::singleShot(0, form, &QWidget::close);
    });
    script.then(pressAnyButton({QStringLiteral("&Ja"), QStringLiteral("&Yes")}));
    QTest::mouseClick(child<TQNButton>("QNButton3"), Qt::LeftButton);
    QVERIFY(script.done());
    QVERIFY(!form);
    // seen now holds the first editor, the second editor, the question, the editor again and the
    // question: entries 2 to 4 belong to the closing.
    QCOMPARE(script.seen.mid(2, 3).size(), 3);
    QVERIFY(script.seen.at(2).endsWith(QStringLiteral("Möchten Sie die Änderungen speichern?")));
    const QByteArray saved = readFile(rtf);
    // Only the first word is searched, because the bold ends before Welt and control words can
    // come between the two.
    QVERIFY2(saved.contains("Hallo") && saved.contains("\\b"), saved.constData());

    // The brand tile carries the saved text.
    script.then(chooseFolder(folder));
    script.then(pressButton(QStringLiteral("OK")));
    clickCreate();
    QVERIFY(script.done());
    // The saved bytes must appear in the tile unchanged.
    QVERIFY(readFile(folder + QStringLiteral("/OEMBrandTile.qnv")).contains(saved));
}

QTEST_MAIN(tst__OEMBrandTileCreatorMain)
#include "tst__OEMBrandTileCreatorMain.moc"
