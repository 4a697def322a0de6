/*
 * Checks the red marks that spell-as-you-go paints under misspelt words in a TWPRichText. Each
 * editor test loads a short RTF text, starts checking and then judges by red pixels in the grabbed
 * viewport, by the misspellings the controller's support object holds, and by the count of checked
 * paragraphs. Painting drives the checking of visible paragraphs, so the tests force a paint
 * before they read that count. One active controller with the German dictionary serves all tests,
 * and those that change its language or activity set it back.
 */
#include "Screenshot.h"
#include "WPRichText.h"
#include "WPSpellAsYouGo.h"
#include "WPSpellController.h"
#include "WPSpellSupport.h"

#include <QBuffer>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

namespace {

QByteArray rtfOf(const QStringList &paragraphs)
{
    QByteArray rtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 ");
    for (const QString &p : paragraphs) {
        for (const QChar c : p)
            rtf += c.unicode() < 128 ? QByteArray(1, char(c.unicode()))
                                     : QByteArray("\\u") + QByteArray::number(c.unicode()) + "?";
        rtf += "\\par ";
    }
    return rtf + "}";
}

bool load(TWPRichText &edit, const QStringList &paragraphs)
{
    QByteArray rtf = rtfOf(paragraphs);
    // The buffer reads straight from rtf without a copy, so the array has to stay alive and
    // unchanged until loading is done.
    QBuffer buffer(&rtf);
    buffer.open(QIODevice::ReadOnly);
    return edit.LoadFromStream(&buffer, QStringLiteral("RTF"), true);
}

// The bytes are compared before and after checking, which would reveal a mark that had got into
// the document as formatting.
QByteArray savedRtf(TWPRichText &edit)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    edit.SaveToStream(&buffer, QStringLiteral("RTF"));
    return buffer.data();
}

// Asks for strong red with little green and blue. Black text smoothed on white gives greys with
// equal channels, which cannot pass.
bool isMark(const QColor &c)
{
    return c.red() > 170 && c.green() < 90 && c.blue() < 90;
}

// Red pixels of the marks in a part of the viewport.
int markPixels(TWPRichText &edit, const QRect &area = QRect())
{
    // repaint() paints at once and does not wait for the event loop. Some tests call this function
    // for that effect alone and ignore the count.
    edit.viewport()->repaint();
    const QImage img = edit.viewport()->grab().toImage();
    // A null area means the whole viewport. Any other is cut to the image so that no pixel outside
    // is read; if nothing is left, the loops do not run and the result is 0.
    const QRect r = area.isNull() ? img.rect() : area & img.rect();
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += isMark(img.pixelColor(x, y));
    return n;
}

// Where the text from..to stands in the viewport, with room below for the mark.
QRect textArea(TWPRichText &edit, int from, int to)
{
    // Measuring moves the real caret, so its position is kept and put back afterwards.
    const int keep = edit.CPPosition();
    edit.SetCPPosition(from);
    const QRect a = edit.cursorRect();
    edit.SetCPPosition(to);
    const QRect b = edit.cursorRect();
    edit.SetCPPosition(keep);
    // One pixel is left off at either side to keep the neighbouring characters out, and six are
    // added below for the mark. Both positions must be on the same line, since top and bottom come
    // from the first one.
    return QRect(QPoint(a.left() + 1, a.top()), QPoint(b.left() - 1, a.bottom() + 6));
}

} // namespace

class tst_WPSpellAsYouGo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void words_data();
    void words();
    void marksTheMisspeltWord_data();
    void marksTheMisspeltWord();
    void marksStayOutOfTheDocument();
    void checksWhatChangedAndIsVisible();
    void followsTheController();
    void stopAndDisable();

private:
    QTemporaryDir m_dir;
    // Belongs to the test object through its QObject parent, so nothing here deletes it.
    TWPSpellController *m_controller = nullptr;
};

// The order matters: the settings paths are redirected before a controller exists, and persistency
// is turned off before SetActive(true), which would otherwise read saved settings.
// LoadDictionary() returns an index, so a negative number is a failure. Activation is also what
// installs the support object that the editors find through TWPSpellInterface.
void tst_WPSpellAsYouGo::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("settings")));
    m_controller = new TWPSpellController(this);
    m_controller->SetPersistencyMode(wpNoPersistency);
    QVERIFY(m_controller->LoadDictionary(QStringLiteral(QN_DICTIONARY_DIR "/de_DE.DCT")) >= 0);
    m_controller->SetActive(true);
    QCOMPARE(TWPSpellInterface::Installed(), m_controller->Support());
}

// An apostrophe inside a word belongs to it, while digits and signs form no words. U+FFFC is the
// character that stands in a text document for an embedded object; it has to end a word, so that
// "a" and "b" on its two sides are checked separately.
void tst_WPSpellAsYouGo::words_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("sentence") << "Das Hauss ist ein Haus." << QStringList{"Das", "Hauss", "ist", "ein", "Haus"};
    QTest::newRow("umlauts") << "Häuser, Straße!" << QStringList{"Häuser", "Straße"};
    QTest::newRow("apostrophe") << "don't stop" << QStringList{"don't", "stop"};
    QTest::newRow("numbers and signs") << "12 + 3 = 15 %" << QStringList{};
    QTest::newRow("object") << QStringLiteral("a\uFFFCb") << QStringList{"a", "b"};
    QTest::newRow("empty") << "" << QStringList{};
}

void tst_WPSpellAsYouGo::words()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QStringList found;
    // WPSpellWords() returns every word by start and length, right or wrong, although the element
    // type is called TWPMisspelling.
    for (const TWPMisspelling &w : WPSpellWords(text))
        found << text.mid(w.Start, w.Length);
    QCOMPARE(found, words);
}

void tst_WPSpellAsYouGo::marksTheMisspeltWord_data()
{
    QTest::addColumn<int>("zoomMode");
    QTest::newRow("normal") << WPZoom::Normal;
    QTest::newRow("page layout") << WPZoom::PageLayout;
    QTest::newRow("two pages") << WPZoom::DoublePage;
}

void tst_WPSpellAsYouGo::marksTheMisspeltWord()
{
    QFETCH(int, zoomMode);
    TWPRichText edit;
    edit.resize(900, 700);
    edit.SetViewOptions(edit.ViewOptions() | wpTraditionalMisspellMarkers);
    QVERIFY(load(edit, {QStringLiteral("Das Hauss ist ein Haus.")}));
    edit.SetZoomMode(zoomMode);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    // Shows that the page has no red of its own before checking starts, so the red found later
    // comes from the marks.
    QCOMPARE(markPixels(edit), 0);

    edit.StartSpellCheck(wpStartSpellAsYouGo);
    QVERIFY(edit.SpellAsYouGo());
    // Positions in "Das Hauss ist ein Haus.": Hauss fills 4 to 8 and Haus 18 to 21, and the end
    // given is the position just after the word.
    const QRect hauss = textArea(edit, 4, 9);
    const QRect haus = textArea(edit, 18, 22);
    // More red pixels than half the word's width means that the mark runs along the word and is
    // not just a spot.
    QVERIFY2(markPixels(edit, hauss) > hauss.width() / 2, "Hauss is marked");
    QCOMPARE(markPixels(edit, haus), 0);
    // The whole viewport must hold no more red than the surroundings of this one word. The 3
    // pixels at each side allow for a mark that reaches slightly past the letters.
    QCOMPARE(markPixels(edit), markPixels(edit, hauss.adjusted(-3, 0, 3, 0)));
    QCOMPARE(m_controller->Support()->Misspellings(&edit, edit.document()->begin()), (QList<TWPMisspelling>{{4, 5}}));
    if (zoomMode == WPZoom::Normal) {
        const QImage shot = edit.viewport()->grab().toImage();
        screenshot(shot, QStringLiteral("wp-spell-as-you-go"));
        const QImage word = shot.copy(hauss.adjusted(-40, -10, 120, 10));
        screenshot(word.scaled(word.size() * 4), QStringLiteral("wp-spell-as-you-go-zoomed"));
    }
}

void tst_WPSpellAsYouGo::marksStayOutOfTheDocument()
{
    TWPRichText edit;
    edit.resize(600, 400);
    QVERIFY(load(edit, {QStringLiteral("Das Hauss ist ein Hauss.")}));
    // Taken after loading and before checking starts, so that any difference later must come from
    // the marks or the typing.
    const QByteArray before = savedRtf(edit);
    const QString text = edit.document()->toPlainText();
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.StartSpellCheck(wpStartSpellAsYouGo);
    QVERIFY(markPixels(edit) > 0);
    QVERIFY(!edit.Modified());
    QVERIFY(!edit.document()->isUndoAvailable());
    QVERIFY(!edit.document()->isRedoAvailable());
    QCOMPARE(savedRtf(edit), before);

    // Typing is undone as typing, with no marks among the steps.
    edit.setFocus();
    edit.SetCPPosition(0);
    QTest::keyClicks(edit.viewport(), QStringLiteral("Oh "));
    QTRY_VERIFY(m_controller->Support()->spellAsYouGo(&edit) && markPixels(edit) > 0);
    // Waits past the typing pause so that the check it triggers has run before the undo steps are
    // examined; the paint after it lets the new marks appear.
    QTest::qWait(TWPSpellAsYouGo::PauseMs + 100);
    markPixels(edit);
    QVERIFY(edit.Modified());
    // One step has to take back all three typed characters. If marking had added steps of its own,
    // undo would still be available afterwards or the text would differ.
    edit.document()->undo();
    QVERIFY(!edit.document()->isUndoAvailable());
    QCOMPARE(edit.document()->toPlainText(), text);
    QVERIFY(!edit.Modified());
    QCOMPARE(savedRtf(edit), before);
}

void tst_WPSpellAsYouGo::checksWhatChangedAndIsVisible()
{
    TWPRichText edit;
    edit.resize(600, 400);
    QStringList paragraphs;
    // 300 paragraphs are far more than a window 400 pixels high can show, so checking the whole
    // document would exceed the limit of 40 below.
    for (int i = 0; i < 300; ++i)
        paragraphs << QStringLiteral("Absatz %1 mit einem Hauss und einem Haus.").arg(i);
    QVERIFY(load(edit, paragraphs));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.StartSpellCheck(wpStartSpellAsYouGo);
    markPixels(edit);
    TWPSpellAsYouGo *asYouGo = m_controller->Support()->spellAsYouGo(&edit);
    QVERIFY(asYouGo);
    const int onScreen = asYouGo->checkedParagraphs();
    QVERIFY2(onScreen > 3 && onScreen < 40, qPrintable(QString::number(onScreen)));
    // A second paint of the same view must not check anything again, so the running count stays
    // where it was.
    markPixels(edit);
    QCOMPARE(asYouGo->checkedParagraphs(), onScreen);

    // Typing into the second paragraph: nothing is checked until typing pauses, and the marks
    // before and after the change stay in place meanwhile.
    const QTextBlock second = edit.document()->begin().next();
    // In "Absatz 1 mit einem Hauss" the word starts at 19. Typing "Ein " in front moves its mark
    // to 23 without a new check.
    const int hauss = second.text().indexOf(QStringLiteral("Hauss"));
    edit.setFocus();
    edit.SetCPPosition(second.position());
    QTest::keyClicks(edit.viewport(), QStringLiteral("Ein "));
    markPixels(edit);
    QCOMPARE(asYouGo->checkedParagraphs(), onScreen);
    QCOMPARE(m_controller->Support()->Misspellings(&edit, second), (QList<TWPMisspelling>{{hauss + 4, 5}}));
    // Typing inside the misspelt word leaves it unmarked until the pause.
    edit.SetCPPosition(second.position() + hauss + 4 + 5);
    QTest::keyClicks(edit.viewport(), QStringLiteral("e"));
    QCOMPARE(m_controller->Support()->Misspellings(&edit, second), QList<TWPMisspelling>());
    // Both edits fell into the same paragraph, so the pause leads to one more checked paragraph
    // and not two.
    QTRY_COMPARE(asYouGo->checkedParagraphs(), onScreen + 1);
    QCOMPARE(m_controller->Support()->Misspellings(&edit, second), QList<TWPMisspelling>());

    // Paragraphs scrolled into view are checked; those seen before are not again.
    edit.SetCPPosition(edit.document()->characterCount() - 1);
    QTRY_VERIFY(asYouGo->checkedParagraphs() > onScreen + 1);
    const int afterScroll = asYouGo->checkedParagraphs();
    // Only what comes into view at the end may be added. With onScreen below 40 the limit stays
    // below 120, so checking all the paragraphs jumped over would fail.
    QVERIFY2(afterScroll < 3 * onScreen, qPrintable(QStringLiteral("%1 %2").arg(onScreen).arg(afterScroll)));
}

void tst_WPSpellAsYouGo::followsTheController()
{
    TWPRichText edit;
    edit.resize(600, 300);
    QVERIFY(load(edit, {QStringLiteral("Ein Wort namens Quorrix.")}));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.StartSpellCheck(wpStartSpellAsYouGo);
    QVERIFY(markPixels(edit) > 0);
    // The text itself is not touched, so the mark can go only if the change in the controller
    // reaches the editor.
    m_controller->IgnoreAll(QStringLiteral("Quorrix"));
    QCOMPARE(markPixels(edit), 0);
    m_controller->SetCurrentLanguage(1033);
    QCOMPARE(markPixels(edit), 0); // no English dictionary: nothing is wrong
    // Sets the shared controller back to German for the tests that follow.
    m_controller->SetCurrentLanguage(1031);
}

void tst_WPSpellAsYouGo::stopAndDisable()
{
    TWPRichText edit;
    edit.resize(600, 300);
    QVERIFY(load(edit, {QStringLiteral("Das Hauss.")}));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.StartSpellCheck(wpStartSpellAsYouGo);
    QVERIFY(markPixels(edit) > 0);
    // This option only hides the marks. Checking stays on, so clearing the flag brings them back
    // without another start.
    edit.SetViewOptions(edit.ViewOptions() | wpDisableMisspellMarkers);
    QCOMPARE(markPixels(edit), 0);
    edit.SetViewOptions(edit.ViewOptions() & ~wpDisableMisspellMarkers);
    QVERIFY(markPixels(edit) > 0);
    edit.StartSpellCheck(wpStopSpellAsYouGo);
    QVERIFY(!edit.SpellAsYouGo());
    // Stopping also drops the editor's entry in the support object; only clearing the marks would
    // leave it behind.
    QCOMPARE(m_controller->Support()->spellAsYouGo(&edit), nullptr);
    QCOMPARE(markPixels(edit), 0);

    // Without a spell checker spell-as-you-go does not start.
    m_controller->SetActive(false);
    edit.StartSpellCheck(wpStartSpellAsYouGo);
    QVERIFY(!edit.SpellAsYouGo());
    QCOMPARE(markPixels(edit), 0);
    // Leaves the shared controller active, as initTestCase() set it up.
    m_controller->SetActive(true);
}

QTEST_MAIN(tst_WPSpellAsYouGo)
#include "tst_WPSpellAsYouGo.moc"
