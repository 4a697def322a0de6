/*
 * Drives the word processor's window as a user or its host would, and checks what its bars, menus,
 * editor and files show afterwards. Each data row gets a new window and an empty folder from init,
 * and cleanup removes both; the command module behind WPDefaultActions() is shared by all windows.
 * Documents usually go through a file or stream into the window's editor, so the tests see the
 * text as loading leaves it. Modal dialogs block the calling test, so a timer set up beforehand
 * answers or closes them from inside the dialog's own event loop. With QN_SCREENSHOT_DIR set, some
 * tests also save pictures.
 */
#include "_frmQNWPRichText.h"

#include "_dWPRichText.h"
#include "_DXPopUpToPopUpMenu.h"
#include "_QNWPHTMLPageSetupDlg.h"
#include "_QNWPHTMLWriter.h"
#include "PngData.h"
#include "Screenshot.h"
#include "StatusBar.h"
#include "UrlCatcher.h"
#include "WPColorComboBox.h"
#include "WPDocument.h"
#include "WPMouseEditing.h"
#include "WPPlacedPictures.h"
#include "WPRowColArray.h"
#include "WPRuler.h"
#include "WPTableDlg.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextTable>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

namespace {

// Answers the next message box with the button of that text and records its text.
class Answerer : public QObject
{
public:
    // Must exist before the call that opens the box, since that call does not return until the box
    // is closed. The timer goes on firing in the box's event loop.
    explicit Answerer(const QString &button) : m_button(button)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // The cast gives null while no dialog is open or when the modal one is no message box,
            // and the next tick looks again.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || m_button.isEmpty())
                return;
            // An entry reads "title: text", the form closeQuestion compares with.
            seen << box->windowTitle() + QStringLiteral(": ") + box->text();
            for (QAbstractButton *b : box->buttons())
                if (b->text() == m_button) {
                    // Cleared before the click, so that a tick during or after it finds nothing
                    // left to answer. One object answers one box.
                    m_button.clear();
                    b->click();
                    return;
                }
        });
        m_timer.start(5);
    }
    QStringList seen;

private:
    // Compared with the button's full text, so a mnemonic has to be included, as in "&Ja". Empty
    // once the box has been answered.
    QString m_button;
    QTimer m_timer;
};

} // namespace

// A slot ending in _data fills the rows for the slot of the same name without that ending, and
// init and cleanup run around each of those rows.
class tst__frmQNWPRichText : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void statesAfterConstruction();
    void loadedAndShownIsUnchanged();
    void textIsNamedByItsFile();
    void closeQuestion_data();
    void closeQuestion();
    void fontSizeButtons_data();
    void fontSizeButtons();
    void pageLayoutOnAndOff();
    void paperColorFromDocument_data();
    void paperColorFromDocument();
    void dockingBySetParent();
    void hyperlinksOpenOnlyWebAndMail_data();
    void hyperlinksOpenOnlyWebAndMail();
    void commandsFromTheMenus_data();
    void commandsFromTheMenus();
    void textPopupShowsBarMenu();
    void keyboardAndAccessibility();
    void htmlExportWritesPictures();
    void htmlExportKeepsTheText_data();
    void htmlExportKeepsTheText();
    void styleRequestsOpenTheStyleDialog_data();
    void styleRequestsOpenTheStyleDialog();
    void commandReferencesAreKnown();
    void screenshots();
    void mouseOnTablesAndPictures();
    void placedPictureScreenshots();

private:
    // A command without an item counts as not shown, so the name has to be spelt correctly for a
    // negative check to mean anything.
    bool shown(const QString &command) const
    {
        TBarItem *item = m_form->ItemForCommand(command);
        return item && item->IsShown();
    }
    // Has no parent and is deleted by cleanup. A test that docks it must take it out of the host
    // again before the host is destroyed.
    TfrmQNWPRichText *m_form = nullptr;
    // A pointer, so that every row starts with an empty folder instead of sharing one.
    QTemporaryDir *m_dir = nullptr;
};

void tst__frmQNWPRichText::init()
{
    m_dir = new QTemporaryDir;
    // Without a parent the window starts in its own-window mode, which statesAfterConstruction
    // expects as mode 1.
    m_form = new TfrmQNWPRichText(nullptr);
}

void tst__frmQNWPRichText::cleanup()
{
    // The window goes first, while the folder with the files it loaded still exists. Deleting the
    // QTemporaryDir removes the folder.
    delete m_form;
    m_form = nullptr;
    delete m_dir;
}

void tst__frmQNWPRichText::statesAfterConstruction()
{
    // Everything down to the call of show() checks what the constructor alone has set up.
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Text"));
    QCOMPARE(m_form->size(), QSize(710, 595));
    QCOMPARE(m_form->WindowMode(), quint8(1));
    QVERIFY(m_form->isWindow());
    // String mode: saving to a string, no Save or Save as.
    QVERIFY(shown("XA_SaveToString"));
    QVERIFY(!shown("XA_Save"));
    QVERIFY(!shown("XA_SaveAs"));
    // Normal layout without rulers, the normal size combo.
    QVERIFY(m_form->WPRichText1->WordWrap());
    QCOMPARE(m_form->WPRichText1->Header().LeftMargin, 0);
    // isHidden() asks for the ruler's own state. isVisible() would be false for any control here,
    // as the window has not been shown.
    QVERIFY(m_form->WPRuler1->isHidden());
    QVERIFY(m_form->WPVertRuler1->isHidden());
    QVERIFY(!m_form->ShowHorzRuler1->IsShown());
    QVERIFY(m_form->dxBarCBFontSize->IsShown());
    QVERIFY(!m_form->dxBarCBHTMLFontSize->IsShown());
    QCOMPARE(m_form->dxBarCBFontSize->Text(), QStringLiteral("11"));
    // The commands show their German captions; the menu titles stay English.
    QCOMPARE(m_form->ItemForCommand("XA_SaveToString")->Caption(), QStringLiteral("Speichern"));
    // The bar item takes its caption from the action it is bound to, so the two texts must agree.
    QCOMPARE(m_form->ItemForCommand("WPABold1")->Caption(), m_form->ItemForCommand("WPABold1")->BoundAction()->text());
    QVERIFY(m_form->ItemForCommand("WPABold1")->BoundAction());
    QVERIFY(m_form->SpellAsYouGo1->BoundAction());
    QCOMPARE(m_form->SpellAsYouGo1->ButtonStyle(), TBarButton::bsChecked);
    // Hidden groups.
    for (const char *command : {"WPAProtected1", "XA_InsBookmark", "XA_SpellThesaurus", "XA_InsertTextBox",
             "XA_InsMailmergeField", "XA_HTMLPageSetup"})
        QVERIFY2(!shown(command), command);
    QVERIFY(!m_form->dxBarCBPrinterFont->IsShown());
    QVERIFY(!m_form->dxBarCBTrueTypeFont->IsShown());
    QVERIFY(!m_form->ShowThumbNails1->IsShown());
    QVERIFY(m_form->WPRichText1->WantTabs());
    // ViewOptions() and StoreOptions() are sets of flags. Only the one bit is tested, and others
    // may be on.
    QVERIFY(m_form->WPRichText1->ViewOptions() & wpShowGridlines);
    QVERIFY(!(m_form->WPRichText1->StoreOptions() & soWriteObjectsAsRTFBinary));
    QVERIFY(m_form->WPRichText1->PopupMenu() == m_form->DXPopUpToPopUpMenuObjects);
    QVERIFY(m_form->WPRichText1->GraphicPopupMenu() == m_form->DXPopUpToPopUpMenuGraphics);

    // From here on isVisible() tells something, since it needs the window itself to be on screen.
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    QVERIFY(m_form->dxBarMainMenu->MenuBar()->isVisible());
    QVERIFY(m_form->dxStatusBar->isVisible());
    // The hidden bars stay hidden.
    QVERIFY(!m_form->dxBarManager->BarByName("dxBarOutline")->ToolBar()->isVisible());
    // A bar that does show proves that the check above is not met merely because no bar is
    // visible.
    QVERIFY(m_form->dxBarManager->BarByName("dxBarStyle")->ToolBar()->isVisible());
}

void tst__frmQNWPRichText::loadedAndShownIsUnchanged()
{
    const QString file = m_dir->filePath("empty.rtf");
    // Both modes are set before saving and loading, so the switches themselves cannot be what
    // marks the loaded text as changed.
    m_form->SetPageLayoutMode(true);
    m_form->SetFileMode(true);
    QVERIFY(m_form->SaveToFile(file));
    QVERIFY(m_form->LoadFromFile(file));
    // Checked after loading, after showing and after a short wait, because the first layout and
    // delayed events could each touch the document.
    QVERIFY(!m_form->WPRichText1->Modified());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    QVERIFY(!m_form->WPRichText1->Modified());
    QTest::qWait(50);
    QVERIFY(!m_form->WPRichText1->Modified());
}

void tst__frmQNWPRichText::textIsNamedByItsFile()
{
    // Assistive technology finds the text as an editable text named by the document's file.
    const QString file = m_dir->filePath("Willkommen.rtf");
    m_form->SetPageLayoutMode(true);
    m_form->SetFileMode(true);
    QVERIFY(m_form->SaveToFile(file));
    QVERIFY(m_form->LoadFromFile(file));
    QAccessibleInterface *text = QAccessible::queryAccessibleInterface(m_form->WPRichText1);
    // The null check comes first, as the two interface calls would otherwise go through a null
    // pointer.
    QVERIFY(text && text->textInterface() && text->editableTextInterface());
    QCOMPARE(text->role(), QAccessible::EditableText);
    // The name is the file name alone, without the folder it lies in.
    QCOMPARE(text->text(QAccessible::Name), QStringLiteral("Willkommen.rtf"));
}

void tst__frmQNWPRichText::closeQuestion_data()
{
    // Every row starts from a file that was saved and loaded. The last three columns say whether
    // the window may close, whether that file changes and whether the string handler runs.
    QTest::addColumn<bool>("docked");
    QTest::addColumn<bool>("fileMode");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("answer"); // empty: no question expected
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("fileWritten");
    QTest::addColumn<bool>("stringFired");

    QTest::newRow("unchanged") << false << true << false << "" << true << false << false;
    // Docked, the window lets itself be closed even with changes, and neither writes them nor
    // hands them over.
    QTest::newRow("docked never asks") << true << true << true << "" << true << false << false;
    // The question in German, as the command module sets the language.
    QTest::newRow("cancel keeps") << false << true << true << "Abbrechen" << false << false << false;
    // The answers are the button texts with their mnemonics, since Answerer compares the whole
    // text.
    QTest::newRow("no drops") << false << true << true << "&Nein" << true << false << false;
    QTest::newRow("yes saves the file") << false << true << true << "&Ja" << true << true << false;
    QTest::newRow("yes in string mode") << false << false << true << "&Ja" << true << false << true;
}

void tst__frmQNWPRichText::closeQuestion()
{
    QFETCH(bool, docked);
    QFETCH(bool, fileMode);
    QFETCH(bool, modified);
    QFETCH(QString, answer);
    QFETCH(bool, closes);
    QFETCH(bool, fileWritten);
    QFETCH(bool, stringFired);

    QWidget parent;
    const QString file = m_dir->filePath("text.rtf");
    m_form->SetFileMode(fileMode);
    // Saving and loading at once gives an unmodified text with a file of known size behind it.
    QVERIFY(m_form->SaveToFile(file));
    QVERIFY(m_form->LoadFromFile(file));
    const QByteArray before = QFile(file).open(QIODevice::ReadOnly) ? QByteArray() : QByteArray();
    // The size stands for the content: the typed word makes the file longer, so a changed size
    // means that it was written.
    const qint64 sizeBefore = QFileInfo(file).size();
    int stringFires = 0;
    // The handler works on a local counter by reference, and the close query below is what may
    // call it.
    m_form->OnSaveToString = [&](QObject *Sender) {
        QCOMPARE(Sender, m_form);
        ++stringFires;
    };
    if (docked)
        m_form->SetParent(&parent);
    if (modified)
        QTest::keyClicks(m_form->WPRichText1->viewport(), QStringLiteral("Gruss"));
    // The flag is set by hand as well, so that the question does not depend on the key events
    // alone.
    if (modified)
        m_form->WPRichText1->SetModified(true);
    const QString text = m_form->WPRichText1->document()->toPlainText();

    // An empty button text would make Answerer ignore every box. "-" fits no button but keeps it
    // watching, so a question nobody expected is still recorded and counted below.
    Answerer answerer(answer.isEmpty() ? QStringLiteral("-") : answer);
    bool canClose = true;
    // The query is called directly instead of closing the window, so the window remains for the
    // checks. The flag goes in as true, and Cancel has to turn it to false.
    m_form->FormCloseQuery(canClose);
    QCOMPARE(canClose, closes);
    QCOMPARE(answerer.seen.size(), answer.isEmpty() ? 0 : 1);
    if (!answer.isEmpty())
        QCOMPARE(answerer.seen.first(), QStringLiteral("Bestätigen: Möchten Sie die Änderungen speichern?"));
    QCOMPARE(QFileInfo(file).size() != sizeBefore, fileWritten);
    QCOMPARE(stringFires, stringFired ? 1 : 0);
    if (!closes) {
        // Cancel keeps the text and its changed state.
        QCOMPARE(m_form->WPRichText1->document()->toPlainText(), text);
        QVERIFY(m_form->WPRichText1->Modified());
    }
    Q_UNUSED(before);
    // Qt deletes children together with their parent. The window has to leave this local widget
    // before it goes out of scope, or cleanup would delete it a second time.
    if (docked)
        m_form->SetParent(nullptr);
}

void tst__frmQNWPRichText::fontSizeButtons_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("result");

    QTest::newRow("11 up") << "11" << true << "12";
    // Text that is no number is replaced by 11 when going up and left as it is when going down.
    // The rows after these show the lower end: 2 goes to 1, and 1 stays.
    QTest::newRow("text up") << "gross" << true << "11";
    QTest::newRow("text down") << "gross" << false << "gross";
    QTest::newRow("1 down stays") << "1" << false << "1";
    QTest::newRow("2 down") << "2" << false << "1";
    QTest::newRow("no upper limit") << "1638" << true << "1639";
}

void tst__frmQNWPRichText::fontSizeButtons()
{
    QFETCH(QString, text);
    QFETCH(bool, up);
    QFETCH(QString, result);

    // The same expectations hold for both size combos. The mode decides which one is shown and so
    // which one the buttons change.
    for (bool html : {false, true}) {
        m_form->SetHTMLMode(html);
        TBarCombo *combo = html ? m_form->dxBarCBHTMLFontSize : m_form->dxBarCBFontSize;
        TBarCombo *other = html ? m_form->dxBarCBFontSize : m_form->dxBarCBHTMLFontSize;
        combo->SetText(text);
        // A known value in the other combo shows that the click left it alone.
        other->SetText(QStringLiteral("20"));
        (up ? m_form->btnFonSizeUp : m_form->btnFontSizeDown)->Click();
        QCOMPARE(combo->Text(), result);
        QCOMPARE(other->Text(), QStringLiteral("20"));
    }
    // With neither combo shown, the buttons do nothing.
    m_form->dxBarCBHTMLFontSize->SetVisible(ivNever);
    // The loop ended in HTML mode with the normal combo hidden, so hiding the HTML combo above
    // leaves none. The handler is then called directly and must change nothing.
    m_form->dxBarCBFontSize->SetText(text);
    m_form->btnFonSizeUpClick();
    QCOMPARE(m_form->dxBarCBFontSize->Text(), text);
}

void tst__frmQNWPRichText::pageLayoutOnAndOff()
{
    // Shown first, because the ruler checks below use isVisible().
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    m_form->SetPageLayoutMode(true);
    TWPPageHeader header = m_form->WPRichText1->Header();
    // Margins are in twips, 1440 to the inch. 1882 is about 1.31 inches or 3.32 cm at the sides,
    // and 1440 is one inch above and below.
    QCOMPARE(header.LeftMargin, 1882);
    QCOMPARE(header.RightMargin, 1882);
    QCOMPARE(header.TopMargin, 1440);
    QCOMPARE(header.BottomMargin, 1440);
    QVERIFY(!m_form->WPRichText1->WordWrap());
    QVERIFY(m_form->WPRuler1->isVisible());
    QVERIFY(m_form->WPVertRuler1->isVisible());
    // The buttons must agree with the rulers, which page layout switches on by itself.
    QVERIFY(m_form->ShowHorzRuler1->Down());
    QVERIFY(m_form->ShowVertRuler1->Down());
    QVERIFY(shown("XA_ViewPageLayout"));
    QVERIFY(shown("XA_DocProp"));
    QVERIFY(!m_form->ShowThumbNails1->IsShown());

    // The ruler buttons switch their rulers.
    m_form->ShowVertRuler1->Click();
    QVERIFY(!m_form->ShowVertRuler1->Down());
    QVERIFY(!m_form->WPVertRuler1->isVisible());

    // The vertical ruler is already off at this point and the horizontal one still on. Leaving
    // page layout has to end with both off and both buttons up.
    m_form->SetPageLayoutMode(false);
    // The local header is a copy taken earlier, so it is read again after the switch.
    header = m_form->WPRichText1->Header();
    QCOMPARE(header.LeftMargin, 0);
    QCOMPARE(header.TopMargin, 0);
    QCOMPARE(header.RightMargin, 0);
    QCOMPARE(header.BottomMargin, 0);
    QVERIFY(m_form->WPRichText1->WordWrap());
    QVERIFY(!m_form->WPRuler1->isVisible());
    QVERIFY(!m_form->WPVertRuler1->isVisible());
    QVERIFY(!m_form->ShowHorzRuler1->Down());
    QVERIFY(!m_form->ShowVertRuler1->Down());
    QVERIFY(!shown("XA_ViewPageLayout"));
}

void tst__frmQNWPRichText::paperColorFromDocument_data()
{
    QTest::addColumn<bool>("hasValue");
    QTest::addColumn<QColor>("paper");

    QTest::newRow("none: white") << false << QColor(Qt::white);
    QTest::newRow("stored colour") << true << QColor(0x12, 0x34, 0x56);
}

void tst__frmQNWPRichText::paperColorFromDocument()
{
    QFETCH(bool, hasValue);
    QFETCH(QColor, paper);

    // A separate editor writes the file, so the colour can reach the window only through loading.
    TdWPRichText source;
    QTextCursor(source.document()).insertText(QStringLiteral("Seite"));
    // The colour is kept as an integer in the document's extra data. Without this entry the file
    // says nothing about its paper.
    if (hasValue)
        wp::SetExtraDataInteger(source.RTFData(), PageBackgroundColorName, ColorToTColor(paper));
    const QString file = m_dir->filePath("paper.rtf");
    QVERIFY(source.SaveToFile(file, false, QStringLiteral("RTF")));
    // A colour that neither row expects. Without it, the row with no stored value would pass even
    // if loading left the old paper colour in place.
    m_form->WPRichText1->SetPaperColor(Qt::green);
    QVERIFY(m_form->LoadFromFile(file));
    QCOMPARE(m_form->WPRichText1->PaperColor(), paper);
}

void tst__frmQNWPRichText::dockingBySetParent()
{
    // A local host. The window has to be taken out of it before this function returns, as Qt would
    // otherwise delete it along with the host.
    QWidget host;
    host.resize(500, 400);
    m_form->SetParent(&host);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(m_form->WindowMode(), quint8(0));
    QVERIFY(!m_form->isWindow());
    QCOMPARE(m_form->parentWidget(), &host);
    QVERIFY(!m_form->dxBarMainMenu->MenuBar()->isVisible());
    QVERIFY(!m_form->dxStatusBar->isVisible());
    // Retried for a while, because the window may take the host's size only after resize events
    // have been handled.
    QTRY_COMPARE(m_form->geometry(), host.rect());
    // Clearing the parent does not switch back.
    m_form->SetParent(nullptr);
    QCOMPARE(m_form->WindowMode(), quint8(0));
}

void tst__frmQNWPRichText::hyperlinksOpenOnlyWebAndMail_data()
{
    // Only http, https and mailto count as links to open. A path without a scheme is refused like
    // a foreign scheme.
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opens");

    QTest::newRow("https") << "https://www.example.com/a?b=c" << true;
    QTest::newRow("http") << "http://example.com" << true;
    QTest::newRow("mailto") << "mailto:info@example.com" << true;
    // The scheme has to be recognised whatever its case.
    QTest::newRow("upper case") << "HTTPS://EXAMPLE.COM" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("bare path") << "/usr/bin/xterm" << false;
    QTest::newRow("other scheme") << "smb://server/share" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
}

void tst__frmQNWPRichText::hyperlinksOpenOnlyWebAndMail()
{
    QFETCH(QString, url);
    QFETCH(bool, opens);

    UrlCatcher catcher;
    // The refused schemes are caught too, so that an attempt to open one is recorded instead of
    // reaching the desktop.
    const QStringList schemes{"http", "https", "mailto", "file", "smb", "javascript"};
    for (const QString &scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    // The editor's signal is sent directly, which needs no link in the text and no click.
    emit m_form->WPRichText1->HyperLinkEvent(QStringLiteral("Link"), url, 0);
    // Unset before the checks, since a failed check returns at once and would leave Qt with a
    // handler that no longer exists.
    for (const QString &scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
    QCOMPARE(catcher.opened.size(), opens ? 1 : 0);
    // Both sides are compared as QUrl, which lower-cases scheme and host, so the upper-case row
    // matches as well.
    if (opens)
        QCOMPARE(catcher.opened.first(), QUrl(url));
}

void tst__frmQNWPRichText::commandsFromTheMenus_data()
{
    // The last name is the menu that holds the command. Names before it are the menus passed on
    // the way there.
    QTest::addColumn<QStringList>("menus"); // sub-items from the main menu down
    QTest::addColumn<QString>("command");

    QTest::newRow("file: save") << QStringList{"dxBarSubItemFile"} << "XA_Save";
    QTest::newRow("view: normal") << QStringList{"dxBarSubItemView"} << "XA_ViewNormal";
    QTest::newRow("view: zoom 200") << QStringList{"dxBarSubItemView", "dxBarSubItemZoom"} << "XA_View200";
    QTest::newRow("insert: page break") << QStringList{"dxBarSubItemInsert"} << "XA_InsPageBreak";
    QTest::newRow("format: upper case") << QStringList{"dxBarSubItemFormat", "dxBarSubItemCapitalisation"}
                                        << "XA_FrmCap_Uppercase";
    QTest::newRow("extras: spell as you go") << QStringList{"dxBarSubItemExtras"} << "XA_SpellAsYouGo";
    QTest::newRow("graphic: relative to the page")
        << QStringList{"dxBarSubItemFormat", "dxBarSubItemGraphicOptions"} << "XA_GraphicOptRelToPage";
}

// Runs commands of each kind from the menus on a sample document with a table and a picture.
void tst__frmQNWPRichText::commandsFromTheMenus()
{
    QFETCH(QStringList, menus);
    QFETCH(QString, command);

    // A sample document with a table and a picture, opened as "Edit" opens it.
    const QString file = m_dir->filePath("sample.rtf");
    {
        // The block ends the sample editor's life before the window loads the file, so only the
        // window's editor is left.
        TdWPRichText sample;
        QTextCursor c(sample.document());
        c.insertText(QStringLiteral("Grüße aus dem Editor"));
        c.insertBlock();
        QTextTable *table = c.insertTable(2, 2);
        table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("Zelle"));
        // Inserting the table left the cursor in its first cell. The picture belongs in the
        // paragraph after the table.
        c.movePosition(QTextCursor::End);
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // The image is found by the name "pic", which the image format below has to repeat. Saving
        // as RTF then puts the picture into the file itself.
        sample.document()->addResource(QTextDocument::ImageResource, QUrl("pic"), picture);
        QTextImageFormat image;
        image.setName(QStringLiteral("pic"));
        c.insertImage(image);
        QVERIFY(sample.SaveToFile(file, false, QStringLiteral("RTF")));
    }
    m_form->SetPageLayoutMode(true);
    m_form->SetFileMode(true);
    QVERIFY(m_form->LoadFromFile(file));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    m_form->WPRichText1->setFocus();
    TdWPRichText *edit = m_form->WPRichText1;
    const qint64 sizeBefore = QFileInfo(file).size();
    QTextCursor cursor(edit->document());
    // Selects from the start of the text to the start of the second word, so that there is
    // something to put in capitals.
    if (command == QLatin1String("XA_FrmCap_Uppercase"))
        cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    if (command == QLatin1String("XA_GraphicOptRelToPage")) {
        // The picture alone is selected.
        const int at = edit->document()->toPlainText().indexOf(QChar::ObjectReplacementCharacter);
        QVERIFY(at >= 0);
        // A picture takes one character in the document. Table borders also take one each in the
        // plain text, so the index found there is a valid cursor position.
        cursor.setPosition(at);
        cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
    }
    // Typed where loading left the caret, at the start of the text, which is why the reread file
    // must begin with "Neu Grüße". The cursor is not set for this command.
    if (command == QLatin1String("XA_Save"))
        QTest::keyClicks(edit->viewport(), QStringLiteral("Neu "));
    if (command != QLatin1String("XA_Save"))
        edit->setTextCursor(cursor);
    // Values from before the command runs, for the page break and the spelling switch to be
    // compared with.
    const int blocks = edit->document()->blockCount();
    const bool spellBefore = m_form->SpellAsYouGo1->Down();
    // The commands' states follow once the application is idle.
    QTest::qWait(50);

    // Through the menus, as the user opens them.
    QMenu *menu = nullptr;
    // Each menu is filled by hand, since none is really opened. After the loop `menu` is the
    // innermost one.
    for (const QString &name : menus) {
        auto *sub = qobject_cast<TBarSubItem *>(m_form->dxBarManager->ItemByName(name));
        QVERIFY2(sub, qPrintable(name));
        sub->Rebuild();
        menu = sub->Menu();
    }
    // A menu that opens updates the actions first (the selection changed without input).
    TActionList::UpdateAllLists();
    QAction *item = nullptr;
    // Looked up by identity with the command's own action, not by text, so the command must really
    // sit in this menu and be visible there.
    for (QAction *action : menu->actions())
        if (action->isVisible() && action == m_form->ItemForCommand(command)->Action())
            item = action;
    QVERIFY2(item, qPrintable(command));
    // The commands' states as a menu that shows has them.
    TActionList::UpdateAllLists();
    QVERIFY(item->isEnabled());
    // The command's caption shows under the English menu title.
    QCOMPARE(item->text(), m_form->ItemForCommand(command)->BoundAction()->text());
    // The spy listens on the bound action while the menu's action is triggered, so the count
    // covers the link between the two: none would mean a dead item, two a command run twice.
    QSignalSpy triggered(m_form->ItemForCommand(command)->BoundAction(), &QAction::triggered);
    item->trigger();

    // The command ran once, on the window's editor as the current one.
    QCOMPARE(triggered.count(), 1);
    // The module is shared, so the command must have been aimed at this window's editor.
    QCOMPARE(WPDefaultActions()->FActions->GetWPRichText(), edit);
    if (command == QLatin1String("XA_Save")) {
        QVERIFY(QFileInfo(file).size() != sizeBefore);
        QVERIFY(!edit->Modified());
        // A fresh editor reads the file, so the check does not rest on what the window still holds
        // in memory.
        TdWPRichText reread;
        QVERIFY(reread.LoadFromFile(file, true, QStringLiteral("RTF")));
        QVERIFY(reread.document()->toPlainText().startsWith(QStringLiteral("Neu Grüße")));
    } else if (command == QLatin1String("XA_ViewNormal")) {
        // Normal view is checked by what it is not: neither of the two page layouts that
        // SetPageLayoutMode could have left on.
        QVERIFY(
            edit->LayoutMode() != TWPLayoutMode::wplayPageGap && edit->LayoutMode() != TWPLayoutMode::wplayFullLayout);
    } else if (command == QLatin1String("XA_View200")) {
        QCOMPARE(edit->Zooming(), 200);
    } else if (command == QLatin1String("XA_InsPageBreak")) {
        QVERIFY(edit->Modified());
        QVERIFY(edit->document()->blockCount() > blocks);
    } else if (command == QLatin1String("XA_FrmCap_Uppercase")) {
        QVERIFY(edit->Modified());
    } else if (command == QLatin1String("XA_SpellAsYouGo")) {
        // The command is a switch, so its button must end in the opposite of its earlier state.
        QCOMPARE(m_form->SpellAsYouGo1->Down(), !spellBefore);
    } else if (command == QLatin1String("XA_GraphicOptRelToPage")) {
        QVERIFY(edit->Modified());
    }
    edit->SetModified(false);
}

void tst__frmQNWPRichText::textPopupShowsBarMenu()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    QTextCursor(m_form->WPRichText1->document()).insertText(QStringLiteral("Wort"));
    const QPoint at = m_form->WPRichText1->cursorRect().center() + QPoint(5, 0);
    const QPoint global = m_form->WPRichText1->viewport()->mapToGlobal(at);
    // Built by hand with both positions: the editor gets the one in its viewport, and the menu
    // must open at the global one.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, global);
    QApplication::sendEvent(m_form->WPRichText1->viewport(), &event);
    QMenu *menu = m_form->dxBarPopupMenuObjects->Menu();
    QVERIFY(menu->isVisible());
    QCOMPARE(m_form->dxBarPopupMenuObjects->PopupPoint(), global);
    QStringList names;
    // Only what the user would see is collected. Items are compared by object name, which does not
    // change with the language.
    for (QAction *action : menu->actions())
        if (!action->isSeparator() && action->isVisible())
            names << action->objectName();
    QVERIFY2(names.contains("WPACut1Item") && names.contains("dxBarSubItemPopupFormat"), qPrintable(names.join(',')));
    // The HTML page setup belongs to HTML mode.
    QVERIFY(!names.contains("XA_HTMLPageSetupItem"));
    // Closed here, so that no open popup is left to take the input of later tests.
    menu->hide();
}

void tst__frmQNWPRichText::keyboardAndAccessibility()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    QMenuBar *bar = m_form->dxBarMainMenu->MenuBar();
    QStringList titles;
    // Hidden menus are left out, and only the first six of the rest are compared, so titles after
    // them are free to change.
    for (QAction *action : bar->actions())
        if (action->isVisible())
            titles << action->text();
    // English menu titles with their mnemonics.
    QCOMPARE(titles.mid(0, 6), (QStringList{"&File", "&Edit", "&View", "&Insert", "F&ormat", "E&xtras"}));
    QCOMPARE(bar->accessibleName(), QStringLiteral("Main Menu"));
    QCOMPARE(m_form->dxBarManager->BarByName("dxBarFont")->ToolBar()->accessibleName(), QStringLiteral("Font"));
}

void tst__frmQNWPRichText::htmlExportWritesPictures()
{
    // Saving the window's text as HTML writes its picture beside the page, numbered from 0.
    QTextCursor c(m_form->WPRichText1->document());
    c.insertText(QStringLiteral("Bild: "));
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    m_form->WPRichText1->document()->addResource(QTextDocument::ImageResource, QUrl("pic"), picture);
    QTextImageFormat image;
    image.setName(QStringLiteral("pic"));
    c.insertImage(image);
    // Through RTF, as a loaded text holds its pictures.
    const QString rtf = m_dir->filePath("pic.rtf");
    // The image so far is only a resource of this document. Loading the file back gives the editor
    // a picture in the form that export will meet.
    QVERIFY(m_form->WPRichText1->SaveToFile(rtf, false, QStringLiteral("RTF")));
    QVERIFY(m_form->LoadFromFile(rtf));
    // The RTF save must not leave picture files, or the count at the end would prove nothing.
    QVERIFY(QDir(m_dir->path()).entryList({"img*"}, QDir::Files).isEmpty());
    // Two pages go into the same folder, to show that the second export neither continues the
    // numbering nor leaves a second picture beside the first.
    for (const QString &page : {QStringLiteral("a.htm"), QStringLiteral("b.htm")}) {
        QVERIFY(m_form->WPRichText1->SaveToFile(m_dir->filePath(page), false, QStringLiteral("HTML")));
        QFile file(m_dir->filePath(page));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        QVERIFY2(html.contains(QLatin1String("img0.")), qPrintable(html));
        // The picture must be a file of its own and not be embedded in the page.
        QVERIFY(!html.contains(QLatin1String("data:image")));
    }
    // The second save starts at 0 again.
    QCOMPARE(QDir(m_dir->path()).entryList({"img*"}, QDir::Files).size(), 1);
}

void tst__frmQNWPRichText::htmlExportKeepsTheText_data()
{
    // The width is passed to the table dialog as it stands. 2.54 cm is one inch, so the expected
    // cell can be given exactly as 1440 twips.
    QTest::addColumn<double>("columnCm"); // the table dialog's column width; 0: over the text width
    QTest::addColumn<QString>("format");
    QTest::newRow("HTML, columns over the text width") << 0.0 << "HTML";
    QTest::newRow("column grid, columns over the text width") << 0.0 << "TQNWPHTMLWriter";
    QTest::newRow("column grid, columns of one inch") << 2.54 << "TQNWPHTMLWriter";
}

void tst__frmQNWPRichText::htmlExportKeepsTheText()
{
    // A long paragraph and a table made with the table dialog, in page layout: an HTML export
    // leaves the text width, the paragraph's lines and the table's width on screen as they
    // were, and the table's grid in the page is as wide as the table's grid in twips.
    QFETCH(double, columnCm);
    QFETCH(QString, format);
    // Runs before the save, because two of the rows ask for the format by this writer's class
    // name.
    QNWPHTMLWriterInitialization();
    m_form->SetPageLayoutMode(true);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    TdWPRichText *edit = m_form->WPRichText1;
    QTextDocument *doc = edit->document();
    // "Wort0" to "Wort119" in one paragraph, enough to break into more than five lines, so that a
    // changed text width would change the line count.
    QStringList words;
    for (int i = 0; i < 120; ++i)
        words << QStringLiteral("Wort%1").arg(i);
    QTextCursor(doc).insertText(words.join(QLatin1Char(' ')));
    QTextCursor end(doc);
    end.movePosition(QTextCursor::End);
    edit->setTextCursor(end);
    // The table dialog belongs to the shared module and works on the editor it was last given, so
    // it is set before the insertion.
    TWPTableDlg *tables = WPDefaultActions()->FActions->WPTableDlg1;
    tables->SetEditBox(edit);
    tables->InsertTable(2, 3, columnCm, true); // what the dialog's OK does
    QTextTable *table = edit->textCursor().currentTable();
    QVERIFY(table);
    // Layout may finish in later events. Measuring earlier could record widths that change without
    // any export.
    QTRY_VERIFY(edit->LayoutComplete());

    // Asking for the bounding rectangle makes the layout handle the first block, without which its
    // line count could be out of date.
    auto lines = [doc] {
        doc->documentLayout()->blockBoundingRect(doc->begin()); // laid out, if it is not yet
        return doc->begin().layout()->lineCount();
    };
    auto tableWidth = [doc, table] { return doc->documentLayout()->frameBoundingRect(table).width(); };
    // All four measures are taken before the export and compared afterwards, as an export that
    // lays out the live document for its own purposes could leave it changed.
    const qreal textWidth = doc->textWidth();
    const QSizeF pageSize = doc->pageSize();
    const int paragraphLines = lines();
    const qreal tableOnScreen = tableWidth();
    QVERIFY2(paragraphLines > 5, qPrintable(QStringLiteral("%1 lines, text width %2, page %3x%4")
                                                .arg(paragraphLines)
                                                .arg(textWidth)
                                                .arg(pageSize.width())
                                                .arg(pageSize.height())));
    QVERIFY(tableOnScreen > 100);

    const QString page = m_dir->filePath(QStringLiteral("page.htm"));
    QVERIFY(edit->SaveToFile(page, false, format));
    // Gives a relayout that the export may have posted the chance to run before the comparison.
    QCoreApplication::processEvents();
    QCOMPARE(doc->textWidth(), textWidth);
    QCOMPARE(doc->pageSize(), pageSize);
    QCOMPARE(lines(), paragraphLines);
    QCOMPARE(tableWidth(), tableOnScreen);

    // The plain HTML format is checked only for leaving the screen as it was. The column grid
    // below is what the other writer puts into the page.
    if (format != TQNWPHTMLWriter::className())
        return;
    QFile file(page);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // Adds up the widths of the col elements. With one table in the text, the sum is the width of
    // its grid.
    int grid = 0;
    const QRegularExpression col(QStringLiteral("<col width=\"(\\d+)\" />"));
    for (auto it = col.globalMatch(html); it.hasNext();)
        grid += it.next().captured(1).toInt();
    const TWPPageHeader header = edit->Header();
    const int textTwips = header.PageWidth - header.LeftMargin - header.RightMargin;
    // An inch is 1440 twips. With width 0, the three columns share what the page width leaves
    // between its margins, by whole-number division.
    const int cellTwips = columnCm > 0 ? 1440 : textTwips / 3;
    // One column is converted to pixels and then tripled, so rounding happens per column. At 96
    // dots to the inch, 1440 twips are 96 pixels and the grid is 288, above the lower bound of
    // 270.
    QCOMPARE(grid, 3 * wp::twipsToScreenPixels(cellTwips));
    QVERIFY(grid > 3 * 90);
    edit->SetModified(false);
}

void tst__frmQNWPRichText::styleRequestsOpenTheStyleDialog_data()
{
    QTest::addColumn<int>("request");
    QTest::addColumn<bool>("taken");
    // The first two requests must be taken by opening a dialog, and the third must be declined
    // without one.
    QTest::newRow("new style") << int(wpdiaCreateNewStyle) << true;
    QTest::newRow("current style") << int(wpdiaEditCurrentStyle) << true;
    QTest::newRow("other dialog") << int(wpdiaPrint) << false;
}

void tst__frmQNWPRichText::styleRequestsOpenTheStyleDialog()
{
    QFETCH(int, request);
    QFETCH(bool, taken);
    QString shownForm;
    // Queued before the request, since a taken request blocks until its dialog closes. The timer
    // fires inside that dialog, notes its class and closes it.
    QTimer::singleShot(0, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            shownForm = modal->metaObject()->className();
            modal->close();
        }
    });
    bool result = false;
    // The handler is called directly. It reports through `result`, which starts as false, whether
    // it took the request.
    m_form->WPRichText1->OnOpenDialog(m_form->WPRichText1, TWPCustomRtfEditDialog(request), result);
    QCOMPARE(result, taken);
    QCOMPARE(!shownForm.isEmpty(), taken);
}

// Commands are joined to menus, bars, groups and pictures by name: a misspelt name would leave a
// dead item or a disabled command without a word.
void tst__frmQNWPRichText::commandReferencesAreKnown()
{
    TdmQNWPActions *module = WPDefaultActions()->FActions;
    QVERIFY(module);
    QStringList unknown;
    // An item without a bound action would show in the menus but run nothing.
    for (const QString &name : m_form->CommandNames())
        if (!m_form->ItemForCommand(name)->BoundAction())
            unknown << QStringLiteral("item: ") + name;
    // The pictures are keyed by action name, so each key must be the object name of an action in
    // the module.
    for (auto i = StandardActionImages().cbegin(); i != StandardActionImages().cend(); ++i)
        if (!module->findChild<QAction *>(i.key()))
            unknown << QStringLiteral("picture: ") + i.key();
    // Actions that work on an edit control are exempt. The other toolkit actions must have a
    // behaviour, or triggering them would have no effect.
    for (TAction *action : module->StdActions->actions())
        if (auto *standard = qobject_cast<TWPToolsAction *>(action);
            standard && !qobject_cast<TWPToolsCustomEditContolAction *>(action) && !standard->HasBehaviour())
            unknown << QStringLiteral("class: ") + standard->ClassName();
    // The whole list is printed, because comparing lists reports only the first difference.
    if (!unknown.isEmpty())
        qWarning() << unknown;
    QCOMPARE(unknown, QStringList());
    // An empty list of names would pass the checks above without testing an item.
    QVERIFY(m_form->CommandNames().size() > 100);
}

void tst__frmQNWPRichText::screenshots()
{
    const QString dir = qEnvironmentVariable("QN_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("QN_SCREENSHOT_DIR names the folder for the window's pictures");
    m_form->SetPageLayoutMode(true);
    m_form->SetFileMode(true);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    QTextCursor c(m_form->WPRichText1->document());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontPointSize(14);
    c.insertText(QStringLiteral("Willkommen bei Quorra"), bold);
    c.insertBlock();
    c.insertText(
        QStringLiteral("Dieser Text ist ein Beispiel für die Begrüßung mit Umlauten: äöü ÄÖÜ ß. "), QTextCharFormat());
    QTextCharFormat italic;
    italic.setFontItalic(true);
    italic.setForeground(Qt::darkBlue);
    // "Feheler" is misspelt on purpose, for the spelling mark in the picture.
    c.insertText(QStringLiteral("Kursiv und farbig, mit einem Feheler."), italic);
    c.insertBlock();
    QTextTable *table = c.insertTable(2, 3);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("Name"));
    table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("Adresse"));
    table->cellAt(1, 0).firstCursorPosition().insertText(QStringLiteral("Dokumente"));
    c.movePosition(QTextCursor::End);
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(QColor(70, 130, 180));
    m_form->WPRichText1->document()->addResource(QTextDocument::ImageResource, QUrl("pic"), picture);
    QTextImageFormat image;
    image.setName(QStringLiteral("pic"));
    c.insertBlock();
    c.insertImage(image);
    m_form->WPRichText1->SetCPPosition(5);
    // Spell-as-you-go with the program's German dictionary marks the misspelt word.
    QVERIFY(WPDefaultActions()->FActions->WPSpellController1->LoadDictionary(
                QStringLiteral(QN_DICTIONARY_DIR "/de_DE.DCT")) >= 0);
    // Started only after the dictionary is loaded, and the wait below leaves time for the word to
    // be marked and painted.
    m_form->WPRichText1->StartSpellCheck(wpStartSpellAsYouGo);
    m_form->WPRichText1->viewport()->update();
    QTest::qWait(600);
    m_form->grab().save(dir + QStringLiteral("/editor.png"));
    // The text popup menu.
    const QPoint at = m_form->WPRichText1->cursorRect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_form->WPRichText1->viewport()->mapToGlobal(at));
    QApplication::sendEvent(m_form->WPRichText1->viewport(), &event);
    QTest::qWait(100);
    m_form->dxBarPopupMenuObjects->Menu()->grab().save(dir + QStringLiteral("/popup.png"));
    m_form->dxBarPopupMenuObjects->Menu()->hide();
    // Fields with their markers, hidden text between two words, and a hyperlink under the
    // pointer in its hot style.
    TWPCustomRichText *edit = m_form->WPRichText1;
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    c.insertText(QStringLiteral("Sehr geehrte(r) "), QTextCharFormat());
    // The field calls work at the editor's own caret, while the text is inserted with the separate
    // cursor `c`. The position is handed over before each field call and fetched back after it.
    edit->setTextCursor(c);
    edit->InputMergeField(QStringLiteral("Name"), QStringLiteral("Name"));
    c = edit->textCursor();
    c.insertText(QStringLiteral(", Ihre Nummer: "), QTextCharFormat());
    edit->setTextCursor(c);
    edit->InputEditField(QStringLiteral("Nummer"), QStringLiteral("12345"));
    c = edit->textCursor();
    QTextCharFormat hidden;
    // The hidden state is a property of the character format, so only the run inserted with this
    // format is concerned.
    hidden.setProperty(wp::CharHidden, true);
    c.insertText(QStringLiteral(". Sichtbar"), QTextCharFormat());
    c.insertText(QStringLiteral(" VERSTECKT"), hidden);
    c.insertText(QStringLiteral(" und "), QTextCharFormat());
    // Kept to find the link again on screen after more text has been added behind it.
    const int linkStart = c.position();
    edit->RTFData()->insertField(c, QStringLiteral("HYPERLINK \"https://www.example.com/\""),
        QStringLiteral("www.example.com"), QTextCharFormat());
    c.insertText(QStringLiteral("."), QTextCharFormat());
    // The caret is put into the link only to read the pixel position there. It is then moved in
    // front of the link, so the picture shows the pointer's effect and not the caret's.
    edit->SetCPPosition(linkStart + 4);
    const QPoint link = edit->cursorRect().center();
    edit->SetCPPosition(linkStart - 6);
    QTest::mouseMove(edit->viewport(), link);
    QTest::qWait(100);
    m_form->grab().save(dir + QStringLiteral("/editor-fields.png"));
    m_form->WPRichText1->SetModified(false);
}

// The window's options let the mouse resize tables and select, move and resize pictures.
// With QN_SCREENSHOT_DIR set, a selected picture and a column border being dragged are saved
// as pictures there.
void tst__frmQNWPRichText::mouseOnTablesAndPictures()
{
    m_form->SetPageLayoutMode(true);
    m_form->SetFileMode(true);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    TdWPRichText *edit = m_form->WPRichText1;
    // The goal size is in twips: at 15 twips to a pixel, 1800 by 1200 gives the 120 by 80 pixels
    // checked below.
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs22\n"
                     "\\pard\\b\\fs28 Willkommen bei Quorra\\b0\\fs22\\par\n"
                     "\\pard Ein Bild im Text {\\pict\\pngblip\\picw120\\pich80\\picwgoal1800\\pichgoal1200\n";
    rtf += pngData(seededImage(120, 80, 3)).toHex();
    rtf += "} mitten in der Zeile.\\par\n";
    // One row definition with right cell edges at 2800, 5600 and 8400 twips. Using it for both
    // rows makes them one table with three columns.
    const QByteArray row = "\\trowd\\trgaph108\\trleft-108"
                           "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs"
                           "\\brdrw10\\cellx2800"
                           "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs"
                           "\\brdrw10\\cellx5600"
                           "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs"
                           "\\brdrw10\\cellx8400\n";
    rtf += row + "\\pard\\intbl Name\\cell Adresse\\cell Ort\\cell\\row\n";
    rtf += row + "\\pard\\intbl Quorra\\cell Hauptstra\\'dfe 1\\cell Berlin\\cell\\row\n";
    rtf += "\\pard Danach.\\par}";
    // The buffer reads directly from `rtf`, which therefore has to stay alive and unchanged during
    // the load.
    QBuffer in(&rtf);
    in.open(QIODevice::ReadOnly);
    QVERIFY(edit->LoadFromStream(&in, QStringLiteral("RTF")));
    QTest::qWait(50);
    const QString dir = qEnvironmentVariable("QN_SCREENSHOT_DIR");

    // A click on the picture selects it: the frame with its handles shows.
    const int picture = int(edit->document()->toPlainText().indexOf(QChar::ObjectReplacementCharacter));
    // The rectangle is in document coordinates. DocumentToViewport turns it into the viewport
    // position that mouse events need, whatever the scrolling.
    const QRectF pictureRect = objectRectAt(edit->document(), picture);
    QCOMPARE(pictureRect.size(), QSizeF(120, 80));
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, edit->DocumentToViewport(pictureRect.center()));
    QCOMPARE(edit->SelectedObjectPosition(), picture);
    QCOMPARE(edit->SelectedObjectRect(), pictureRect);
    if (!dir.isEmpty())
        m_form->grab().save(dir + QStringLiteral("/picture-selected.png"));
    // Its corner makes it larger, keeping its ratio.
    const QPoint corner = edit->DocumentToViewport(pictureRect.bottomRight());
    QTest::mousePress(edit->viewport(), Qt::LeftButton, {}, corner);
    QTest::mouseMove(edit->viewport(), corner + QPoint(60, 0));
    QTest::mouseRelease(edit->viewport(), Qt::LeftButton, {}, corner + QPoint(60, 0));
    // The pointer moved 60 to the right and not down. The width grows from 120 to 180 and the
    // height follows by ratio: 80 * 180 / 120 = 120.
    QCOMPARE(objectRectAt(edit->document(), picture).size(), QSizeF(180, 120));

    // A column border dragged: a guide line while dragging, the columns change on release.
    QTextTable *table = nullptr;
    // Takes the first child frame that is a table, as the cast gives null for other frames.
    for (QTextFrame *f : edit->document()->rootFrame()->childFrames())
        table = table ? table : qobject_cast<QTextTable *>(f);
    QVERIFY(table);
    edit->setTextCursor(table->cellAt(1, 1).firstCursorPosition());
    const TWPTableGeometry g = tableGeometry(edit->document(), table);
    // Edge 1 is the border between the first and second column. The point is halfway down the
    // second row, clear of the row borders.
    const QPoint border = edit->DocumentToViewport(QPointF(g.ColumnEdge[1], (g.RowTop[1] + g.RowBottom[1]) / 2));
    QTest::mouseMove(edit->viewport(), border);
    // The split cursor under the resting pointer shows that the border was hit before the button
    // goes down.
    QCOMPARE(edit->viewport()->cursor().shape(), Qt::SplitHCursor);
    QTest::mousePress(edit->viewport(), Qt::LeftButton, {}, border);
    QTest::mouseMove(edit->viewport(), border + QPoint(30, 0));
    QTest::mouseMove(edit->viewport(), border + QPoint(60, 0));
    // Must be asked before the release, while the drag is still going on.
    QCOMPARE(edit->MouseEditing()->drag(), TWPMouseEditing::TDrag::Column);
    if (!dir.isEmpty())
        m_form->grab().save(dir + QStringLiteral("/table-column-drag.png"));
    QTest::mouseRelease(edit->viewport(), Qt::LeftButton, {}, border + QPoint(60, 0));
    const TWPTableGeometry after = tableGeometry(edit->document(), table);
    // The pointer moved 60 viewport pixels, so the edge moves by 60 divided by the zoom factor.
    // Two units are allowed for rounding.
    QVERIFY(std::abs(after.ColumnEdge[1] - g.ColumnEdge[1] - 60 / edit->transform().m11()) < 2);
    // The next border stays, so the second column loses what the first one gains and the table
    // keeps its width.
    QCOMPARE(after.ColumnEdge[2], g.ColumnEdge[2]);
    if (!dir.isEmpty())
        m_form->grab().save(dir + QStringLiteral("/table-after-drag.png"));
    edit->SetModified(false);
}

void tst__frmQNWPRichText::placedPictureScreenshots()
{
    // Pictures placed in the welcome text: wrapped beside the text, under it and on the page
    // in front of it; saved as pictures when QN_SCREENSHOT_DIR is set.
    QImage image(160, 110, QImage::Format_RGB32);
    // A gradient, so that a shifted or cropped picture can be recognised. The channels stay in
    // range: red 40 to 119, green 110 to 219, blue 200 down to 147.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(40 + x / 2, 110 + y, 200 - x / 3));
    // 160 by 110 pixels at 15 twips each are the 2400 by 1650 twips given as goal size and
    // repeated by the shape rectangles below.
    const QByteArray picture =
        "{\\pict\\pngblip\\picw160\\pich110\\picwgoal2400\\pichgoal1650 " + pngData(image).toHex() + "}";
    const QByteArray text =
        "Willkommen bei Quorra. Diese Startseite zeigt die Neuigkeiten der Produktfamilie, die Links, "
        "die der Partner ausgew\\'e4hlt hat, und eine kurze Einf\\'fchrung, die der Partner in "
        "dieser Datei pflegt. ";
    struct Shot
    {
        // Names both the RTF file and the saved picture.
        const char *name;
        // The RTF words for rectangle, reference frame and wrapping, inserted into the shape group
        // as they stand.
        QByteArray shape;
    };
    // The rectangles all measure 2400 by 1650 twips, as in 5600 - 3200 and 3850 - 2200. The second
    // and third shot differ only in the last word, which puts the picture behind or in front of
    // the text.
    const Shot shots[] = {
        {"placed_wrapped",
            "\\shpleft0\\shptop0\\shpright2400\\shpbottom1650\\shpbxcolumn\\shpbypara\\shpwr2\\shpwrk3\\shpfblwtxt0"},
        {"placed_behind",
            "\\shpleft3200\\shptop2200\\shpright5600\\shpbottom3850\\shpbxpage\\shpbypage\\shpwr3\\shpfblwtxt1"},
        {"placed_front",
            "\\shpleft3200\\shptop2200\\shpright5600\\shpbottom3850\\shpbxpage\\shpbypage\\shpwr3\\shpfblwtxt0"},
        {"placed_page_wrapped", "\\shpleft5200\\shptop2200\\shpright7600\\shpbottom3850\\shpbxpage\\shpbypage\\shpwr2\\"
                                "shpwrk0\\shpfblwtxt0"},
    };
    m_form->SetPageLayoutMode(true);
    m_form->SetFileMode(true);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    for (const Shot &shot : shots) {
        QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs22 ";
        rtf += text + text + "\\par ";
        // The shape comes after the first paragraph mark, so it is anchored in the second
        // paragraph. The long paragraphs after it give the picture text to wrap or cover.
        rtf += "{\\shp{\\*\\shpinst" + shot.shape + "{\\sp{\\sn pib}{\\sv " + picture + "}}}}";
        for (int i = 0; i < 4; ++i)
            rtf += text + text + text + "\\par ";
        rtf += "}";
        const QString file = m_dir->filePath(QString::fromLatin1(shot.name) + QStringLiteral(".rtf"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(rtf);
        // Closed before loading, so that all bytes are in the file.
        out.close();
        QVERIFY(m_form->LoadFromFile(file));
        m_form->WPRichText1->viewport()->update();
        QTest::qWait(300);
        // Counts the placed pictures of the current text, so those of the previous shot must be
        // gone after loading.
        QCOMPARE(m_form->WPRichText1->placedPictures()->pictures().size(), 1);
        screenshot(m_form, QString::fromLatin1(shot.name));
    }
    // The last one selected: its frame with the handles where it is drawn.
    const QList<TWPPlacedPicture> placed = m_form->WPRichText1->placedPictures()->pictures();
    QCOMPARE(placed.size(), 1);
    // Selected by its anchor, a position in the text, while the frame has to appear at the place
    // where the picture is drawn, which can be elsewhere on the page.
    m_form->WPRichText1->SelectObject(placed.first().Anchor);
    QTest::qWait(100);
    QCOMPARE(m_form->WPRichText1->SelectedObjectRect(), placed.first().Rect);
    screenshot(m_form, QStringLiteral("placed_selected"));
    m_form->WPRichText1->SetModified(false);
}

// Supplies main() with an application object. The class is declared in this .cpp, so its moc
// output is included after it.
QTEST_MAIN(tst__frmQNWPRichText)
#include "tst__frmQNWPRichText.moc"
