// The word processor's HTML writer: links around exactly their text, lists as HTML lists,
// the text's font on the body, and a document that stays as it was.
#include "WPDocTestSupport.h"
#include "WPDocument.h"
#include "WPHtmlWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

using namespace wp;

namespace {

// Saves through the document's own save call under the format name HTML, into memory. A failed
// save gives an empty array, so a test that searches or compares the page fails instead of looking
// at half a page.
QByteArray html(WPDocument &doc)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    if (!doc.save(&out, QStringLiteral("HTML")))
        return QByteArray();
    return out.data();
}

// The page's body without the character spans, which do not matter here.
QByteArray body(WPDocument &doc)
{
    QString page = QString::fromUtf8(html(doc));
    // Opening tags with their attributes and closing tags go, the words between them stay. A bold
    // run therefore reads as plain words, and the expected strings need no character formats.
    page.remove(QRegularExpression(QStringLiteral("<span[^>]*>|</span>")));
    // The body tag may carry a style, so the search finds "<body" first and then the next ">" that
    // a line break follows. The 3 steps over that ">", the CR and the LF.
    const qsizetype from = page.indexOf(QLatin1String(">\r\n"), page.indexOf(QLatin1String("<body"))) + 3;
    // mid takes a length, hence the subtraction. The line break in front of </body> stays in the
    // result, which is why editorLists expects a body that ends in CR LF.
    return page.mid(from, page.indexOf(QLatin1String("</body>")) - from).toUtf8();
}

// Builds one RTF field: the instruction with the URL in quotes, then the result group with the
// shown text. Nothing is escaped, so text may bring RTF groups such as {\b bold site}, while a
// quote, brace or backslash in the URL would break the field.
QByteArray hyperlink(const char *url, const char *text)
{
    return QByteArray("{\\field{\\*\\fldinst HYPERLINK \"") + url + "\"}{\\fldrslt " + text + "}}";
}

// List 1 counts in numbers from 1 with bullets on its second level; list 2 counts in letters from
// the third, and its second level joins the numbers of both levels. Items reach them by \ls1 and
// \ls2 through the override table. The item in the table cell belongs to \ls1 again, so after One
// and Two its number is 3.
const QByteArray kLists =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"
    "{\\*\\listtable"
    "{\\list{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}\\fi-360\\li720}"
    "{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}\\fi-360\\li1440}\\listid1}"
    "{\\list{\\listlevel\\levelnfc4\\levelstartat3{\\leveltext\\'02\\'00.;}\\fi-360\\li720}"
    "{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'04\\'00.\\'01.;}\\fi-360\\li1440}\\listid2}}"
    "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}}"
    "\\pard\\ls1\\ilvl0 One\\par"
    "\\pard\\ls1\\ilvl1 One-a\\par"
    "\\pard\\ls1\\ilvl1 One-b\\par"
    "\\pard\\ls1\\ilvl0 Two\\par"
    "\\pard Plain\\par"
    "\\pard\\ls2\\ilvl0 Gamma\\par"
    "\\pard\\ls2\\ilvl1 Sub\\par"
    "\\pard\\ls2\\ilvl0 Delta\\par"
    "\\trowd\\cellx3000\\pard\\intbl\\ls1\\ilvl0 In a cell\\cell\\row"
    "\\pard End\\par}";

} // namespace

// Each test fills a WPDocument, from RTF or with a cursor, saves it as HTML and checks the bytes.
// A slot that ends in _data fills the table for the slot without that ending, which Qt Test then
// runs once per row.
class tst_WPHtmlWriter : public QObject
{
    Q_OBJECT

private slots:
    void links_data();
    void links();
    void lists();
    void editorLists();
    void bodyFont_data();
    void bodyFont();
    void documentUnchanged();
};

// The rows move the link through its paragraph, since its start or end may fall inside a run as
// well as at a run's edge. expected holds that one paragraph; links() adds the one after it.
void tst_WPHtmlWriter::links_data()
{
    QTest::addColumn<QByteArray>("paragraph");
    QTest::addColumn<bool>("oneRun"); // the link's text has the format of the text around it
    QTest::addColumn<QByteArray>("expected");
    const char *url = "http://www.example.com/?a=1&b=2";
    // In the attribute the ampersand has to be escaped, so &b=2 of the URL appears as &amp;b=2.
    const QByteArray a = "<a href=\"http://www.example.com/?a=1&amp;b=2\">";
    QTest::newRow("start of a paragraph")
        << hyperlink(url, "Quorra") + " starts here" << true << "<p>" + a + "Quorra</a> starts here</p>";
    QTest::newRow("middle") << "Go to " + hyperlink(url, "our site") + " now" << true
                            << "<p>Go to " + a + "our site</a> now</p>";
    QTest::newRow("end") << "Read " + hyperlink(url, "more") << true << "<p>Read " + a + "more</a></p>";
    QTest::newRow("whole paragraph") << hyperlink(url, "all of it") << true << "<p>" + a + "all of it</a></p>";
    // Bold gives the link a run of its own, so the run count is not checked here. body() takes the
    // spans out, so bold leaves no trace in the expected text.
    QTest::newRow("bold link") << "Go to " + hyperlink(url, "{\\b bold site}") + " now" << false
                               << "<p>Go to " + a + "bold site</a> now</p>";
    QTest::newRow("formats change inside the link") << "See " + hyperlink(url, "plain {\\b bold} {\\i italic}") << false
                                                    << "<p>See " + a + "plain bold italic</a></p>";
    // Both links lie in one run, so the first must be closed and the second opened in the middle
    // of it. A writer that looked for links at the start of runs would miss the second.
    QTest::newRow("two links side by side")
        << hyperlink("http://one.example/", "one") + hyperlink("http://two.example/", "two") << true
        << QByteArray("<p><a href=\"http://one.example/\">one</a><a href=\"http://two.example/\">two</a></p>");
}

void tst_WPHtmlWriter::links()
{
    QFETCH(QByteArray, paragraph);
    QFETCH(bool, oneRun);
    QFETCH(QByteArray, expected);
    WPDocument doc;
    // The second paragraph is there to show that the link is closed within its own paragraph and
    // does not reach into the next.
    loadRtf(doc, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0 " + paragraph + "\\par\\pard next\\par}");
    if (oneRun) { // the case that a lookup by run misses: no run starts where the link does
        const QTextBlock first = doc.textDocument()->begin();
        int runs = 0;
        for (QTextBlock::iterator it = first.begin(); !it.atEnd(); ++it)
            ++runs;
        QCOMPARE(runs, 1);
    }
    const QByteArray written = body(doc);
    QVERIFY2(written.startsWith(expected + "\r\n<p>next</p>"), written.constData());
    // Both counts are compared with the opening tags expected, so the page has as many closing
    // tags as links, and no empty link turns up after the part that startsWith covers.
    QCOMPARE(written.count("<a "), expected.count("<a "));
    QCOMPARE(written.count("</a>"), expected.count("<a "));
}

void tst_WPHtmlWriter::lists()
{
    // Two lists of two levels each. The first: numbers with bullets below them; the second
    // counts in letters from c, and its second level ("c.1.") has no HTML form: its items
    // are paragraphs that start with their numbers, between two lists that go on counting.
    WPDocument doc;
    loadRtf(doc, kLists);
    const QByteArray written = body(doc);
    // Sub has \li1440 and \fi-360, which at 15 twips a pixel are 96px and -24px. Gamma is the
    // third letter, c, so the list that opens again after Sub starts at 4 to make Delta d.
    const QByteArray expected = "<ol type=\"1\" start=\"1\">\r\n"
                                "<li>One<ul>\r\n"
                                "<li>One-a</li>\r\n"
                                "<li>One-b</li>\r\n"
                                "</ul>\r\n"
                                "</li>\r\n"
                                "<li>Two</li>\r\n"
                                "</ol>\r\n"
                                "<p>Plain</p>\r\n"
                                "<ol type=\"a\" start=\"3\">\r\n"
                                "<li>Gamma</li>\r\n"
                                "</ol>\r\n"
                                "<p style=\"margin-left:96px;text-indent:-24px\">c.1. Sub</p>\r\n"
                                "<ol type=\"a\" start=\"4\">\r\n"
                                "<li>Delta</li>\r\n"
                                "</ol>\r\n";
    QVERIFY2(written.startsWith(expected), written.constData());
    // In a table cell the item's number is text.
    QVERIFY2(written.contains("<td>3. In a cell</td>"), written.constData());
    // The table has to be closed before the paragraph that follows it, and End must not be drawn
    // into a list.
    QVERIFY2(written.contains("</table>\r\n<p>End</p>\r\n"), written.constData());
}

void tst_WPHtmlWriter::editorLists()
{
    // Lists as the editor's bullet and number commands make them: a style and an indent.
    WPDocument doc;
    QTextCursor c(doc.textDocument());
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    bullets.setIndent(1);
    QTextListFormat numbers;
    numbers.setStyle(QTextListFormat::ListUpperRoman);
    numbers.setIndent(2);
    c.insertText(QStringLiteral("first"));
    c.createList(bullets);
    // A new block takes over the block format of the one before it, list included. So "one" starts
    // as a bullet item until createList moves it to the roman list, and "two" is a roman item
    // without another call.
    c.insertBlock();
    c.insertText(QStringLiteral("one"));
    c.createList(numbers);
    QTextList *roman = c.currentList();
    c.insertBlock();
    c.insertText(QStringLiteral("two"));
    c.insertBlock();
    c.insertText(QStringLiteral("second"));
    // The last block was made inside the roman list as well. It is taken out there and added to
    // the list of the document's first block, so that the bullet list has items on both sides of
    // the roman one.
    roman->remove(c.block());
    doc.textDocument()->begin().textList()->add(c.block());
    // The writer has to nest by the order of the blocks and the indents 1 and 2: the roman list
    // goes inside the item "first", and "second" goes on in the outer list instead of opening
    // another.
    QCOMPARE(body(doc), QByteArray("<ul>\r\n<li>first<ol type=\"I\" start=\"1\">\r\n<li>one</li>\r\n<li>two</li>\r\n"
                                   "</ol>\r\n</li>\r\n<li>second</li>\r\n</ul>\r\n"));
}

void tst_WPHtmlWriter::bodyFont_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("size");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("Arial 11") << "Arial" << 11.0 << QByteArray("<body style=\"font-family:'Arial';font-size:11pt\">");
    QTest::newRow("a name of three words")
        << "Times New Roman" << 10.5 << QByteArray("<body style=\"font-family:'Times New Roman';font-size:10.5pt\">");
    // Quotes and angle brackets are dropped from the name and the other characters stay, so the
    // attribute cannot end early: Evil"><script>x</script> becomes Evilscriptx/script.
    QTest::newRow("a name that would end the attribute")
        << "Evil\"><script>x</script>" << 12.0
        << QByteArray("<body style=\"font-family:'Evilscriptx/script';font-size:12pt\">");
}

void tst_WPHtmlWriter::bodyFont()
{
    QFETCH(QString, family);
    QFETCH(double, size);
    QFETCH(QByteArray, expected);
    WPDocument doc;
    QFont font(family);
    font.setPointSizeF(size);
    // The body's style comes from the document's default font, not from the first run.
    doc.textDocument()->setDefaultFont(font);
    QTextCharFormat run; // a run in that font too: its span names it the same way
    run.setFontFamilies({family});
    QTextCursor(doc.textDocument()).insertText(QStringLiteral("text"), run);
    const QByteArray page = html(doc);
    QVERIFY2(page.contains(expected), page.constData());
    // Looks at the whole page, so the family name written with the run is covered as well as the
    // one on the body.
    QVERIFY(!page.contains("<script"));
}

void tst_WPHtmlWriter::documentUnchanged()
{
    // Writing lays nothing out in the document: its text width, its lines and its
    // modified state stay.
    WPDocument doc;
    // The page leaves 12240 - 1800 - 1800 = 8640 twips for text, 576 pixels at 15 twips each. The
    // width of 900 set below differs from that, so a writer that laid this document out to its
    // page would be noticed.
    QByteArray rtf = "{\\rtf1\\ansi\\paperw12240\\margl1800\\margr1800 ";
    for (int i = 0; i < 120; ++i)
        rtf += "word ";
    rtf += "\\par\\trowd\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell\\row\\pard end\\par}";
    loadRtf(doc, rtf);
    QTextDocument *text = doc.textDocument();
    text->setTextWidth(900);
    // Asking for the block's rectangle makes the layout reach that block before its lines are
    // counted. The -1 for an invalid rectangle fails the next check.
    const int lines =
        text->documentLayout()->blockBoundingRect(text->begin()).isValid() ? text->begin().layout()->lineCount() : -1;
    QVERIFY(lines > 3);
    // Cleared last before the save, so that a flag found set afterwards can come from nothing but
    // the save.
    text->setModified(false);
    QVERIFY(!html(doc).isEmpty());
    QCOMPARE(text->textWidth(), 900.0);
    QCOMPARE(text->begin().layout()->lineCount(), lines);
    QVERIFY(!text->isModified());
}

QTEST_MAIN(tst_WPHtmlWriter)
#include "tst_WPHtmlWriter.moc"
