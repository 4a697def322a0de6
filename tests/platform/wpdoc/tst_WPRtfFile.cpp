// The document library on its own, in a program with a QGuiApplication and no widgets:
// an RTF file is read from disk, written to another file and read back.
#include "WPDocument.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

using namespace wp;

// Loads a small RTF sample into one WPDocument, saves it and loads the result into a second. The
// same checkDocument runs on both, so what it asserts must survive the writer as well as the
// reader.
class tst_WPRtfFile : public QObject
{
    Q_OBJECT

private slots:
    void readsAndWritesFiles();
};

namespace {

// The checks depend on exact bytes here: \'df takes two hex digits, so the e after it is text, and
// of the two spaces after \cf1 the first ends the control word and the second is kept.
const char kFile[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}\n"
    "{\\colortbl;\\red192\\green0\\blue0;}\n"
    "{\\*\\listtable{\\list\\listid7{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}\\fi-360\\li720}}}\n"
    "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}\n"
    "\\paperw11906\\paperh16838\\margl1134\\margr1134\n"
    "\\pard\\plain\\f1\\fs24 Gr\\'fc\\'dfe {\\b bold}{\\cf1  red}\\par\n"
    "\\pard\\ls1\\ilvl0 first item\\par\n"
    "\\pard\\ls1\\ilvl0 second item\\par\n"
    "\\trowd\\cellx2000\\cellx4000\\pard\\intbl A1\\cell B1\\cell\\row\n"
    "\\pard end\\par}\n";

void checkDocument(WPDocument &doc)
{
    QTextDocument *text = doc.textDocument();
    QVERIFY(text->toPlainText().contains(QStringLiteral("Gr\u00fc\u00dfe bold red")));
    const QTextCursor bold = text->find(QStringLiteral("bold"));
    QVERIFY(!bold.isNull());
    QCOMPARE(bold.charFormat().fontWeight(), int(QFont::Bold));
    const QTextBlock item = text->find(QStringLiteral("second item")).block();
    QVERIFY(item.textList());
    // itemNumber counts from 0, so the second item gives 1.
    QCOMPARE(item.textList()->itemNumber(item), 1);
    const QTextCursor cell = text->find(QStringLiteral("B1"));
    QVERIFY(cell.currentTable());
    QCOMPARE(cell.currentTable()->columns(), 2);
    QCOMPARE(doc.pageSetup().marginLeft, 1134);
    QCOMPARE(doc.pageSetup().pageWidth, 11906);
}

} // namespace

void tst_WPRtfFile::readsAndWritesFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString in = dir.filePath(QStringLiteral("in.rtf"));
    const QString out = dir.filePath(QStringLiteral("out.rtf"));
    {
        // The inner scope destroys f, which flushes and closes the file before loadFromFile opens
        // it.
        QFile f(in);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kFile);
    }
    WPDocument doc;
    QVERIFY(doc.loadFromFile(in, QStringLiteral("RTF")));
    checkDocument(doc);
    // A failed QVERIFY or QCOMPARE in checkDocument returns only from that helper, so the test
    // must stop here itself.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(doc.saveToFile(out, QStringLiteral("RTF")));

    WPDocument again;
    QVERIFY(again.loadFromFile(out, QStringLiteral("RTF")));
    checkDocument(again);
    // Compares the whole text, catching changes in parts checkDocument does not look at, such as
    // "first item" or "end".
    QCOMPARE(again.textDocument()->toPlainText(), doc.textDocument()->toPlainText());
}

QTEST_MAIN(tst_WPRtfFile)
#include "tst_WPRtfFile.moc"
