// The editor's HTML writer: format name and registration, the style block, the column
// grid of tables and the column spans that follow from it.
#include "_QNWPHTMLWriter.h"

#include "WPDocument.h"
#include "WPDocumentIO.h"
#include "WPFormats.h"
#include "WPParagraphView.h"

#include <QBuffer>
#include <QLocale>
#include <QTest>
#include <QTextCursor>
#include <QTextTable>

using namespace wp;

using WidthRows = QList<QList<int>>; // cell widths in twips per row; negative: percent * -1

namespace {

// A table node with one cell node per width; the view is built as a writer sees it.
std::unique_ptr<WPParNode> tableOf(const WidthRows &rows)
{
    // Ownership runs downwards through children, while parent is a plain pointer back up. Moving a
    // unique_ptr into the list does not move the node itself, so the parent pointers set before
    // the move stay valid.
    auto table = std::make_unique<WPParNode>();
    table->type = WPParNode::Table;
    for (const QList<int> &widths : rows) {
        auto row = std::make_unique<WPParNode>();
        row->type = WPParNode::Row;
        row->parent = table.get();
        for (int w : widths) {
            auto cell = std::make_unique<WPParNode>();
            cell->type = WPParNode::Cell;
            cell->parent = row.get();
            // Zero counts as twips, so the row {1500, 0} gets a second cell of width zero. A
            // negative number is a percentage in hundredths: -3333 becomes 3333, meaning 33.33
            // percent.
            if (w >= 0)
                cell->cellWidthTwips = w;
            else
                cell->cellWidthPercent = -w;
            row->children.push_back(std::move(cell));
        }
        table->children.push_back(std::move(row));
    }
    return table;
}

void loadRtf(WPDocument &doc, const QByteArray &rtf)
{
    // Loads from memory. The data must be set before the buffer is opened, because QBuffer ignores
    // setData on an open buffer.
    QBuffer b;
    b.setData(rtf);
    b.open(QIODevice::ReadOnly);
    QVERIFY(doc.load(&b, QStringLiteral("RTF")));
}

QByteArray saveAs(WPDocument &doc, const QString &format = TQNWPHTMLWriter::className())
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // A failed save gives an empty array, which then fails the caller's content checks. By default
    // the format is the grid writer's class name, which the registry must already know.
    if (!doc.save(&out, format))
        return QByteArray();
    return out.data();
}

QByteArray styleBlock(const QByteArray &html)
{
    // The opening marker is 15 characters long: 2 for the line break, 7 for the style tag, 4 for
    // the comment start and 2 for the second line break. The closing marker begins with a line
    // break of its own, so the text returned keeps the line end of its last rule. If a marker is
    // missing the result is empty.
    const qsizetype from = html.indexOf("\r\n<style><!--\r\n");
    const qsizetype to = html.indexOf("\r\n--></style>");
    return from < 0 || to < 0 ? QByteArray() : html.mid(from + 15, to - from - 15);
}

} // namespace

// The tests approach the writer from two sides. The grid tests build table nodes by hand and run
// CalcColumns on them, which shows widths and spans as numbers. The output tests load RTF, save
// through the registry by class name and compare the HTML text.
class tst__QNWPHTMLWriter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void formatName_data();
    void formatName();
    void registration();
    void colorText_data();
    void colorText();
    void styleSheet_data();
    void styleSheet();
    void tableData();
    void calcColumns_data();
    void calcColumns();
    void tableOutput_data();
    void tableOutput();
    void nestedTables();
};

void tst__QNWPHTMLWriter::initTestCase()
{
    // Saving by class name finds the writer in the registry, so it has to be registered before the
    // first test runs.
    QNWPHTMLWriterInitialization();
}

void tst__QNWPHTMLWriter::formatName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("served");
    // The writer answers to its own class name in whatever letter case; the general HTML names
    // stay with the built-in writer.
    QTest::newRow("own name") << "TQNWPHTMLWriter" << true;
    QTest::newRow("any case") << "tqnwphtmlWRITER" << true;
    QTest::newRow("HTML") << "HTML" << false;
    QTest::newRow("XHTML") << "XHTML" << false;
    QTest::newRow("HTM") << "htm" << false;
    QTest::newRow("empty") << "" << false;
}

void tst__QNWPHTMLWriter::formatName()
{
    QFETCH(QString, name);
    QFETCH(bool, served);
    QCOMPARE(TQNWPHTMLWriter::UseForFormatName(name), served);
}

void tst__QNWPHTMLWriter::registration()
{
    // After the built-in writers, once; "HTML" still goes to the built-in writer.
    QNWPHTMLWriterInitialization();
    // Taken after a repeated initialization, so the count of one below shows that a second call
    // adds no second entry.
    const QStringList names = WPFormatRegistry::classNames();
    QCOMPARE(names.count(QStringLiteral("TQNWPHTMLWriter")), 1);
    QCOMPARE(names.indexOf(QStringLiteral("TQNWPHTMLWriter")), names.size() - 1);
    QVERIFY(names.indexOf(QStringLiteral("WPHTMLWriter")) >= 0);
    WPDocument doc;
    auto html = WPFormatRegistry::writerFor(QStringLiteral("HTML"), &doc);
    // The cast is checked in both directions, so neither name may resolve to the other's writer.
    QVERIFY(html && !dynamic_cast<TQNWPHTMLWriter *>(html.get()));
    auto own = WPFormatRegistry::writerFor(QStringLiteral("TQNWPHTMLWriter"), &doc);
    QVERIFY(own && dynamic_cast<TQNWPHTMLWriter *>(own.get()));

    // The save-as and export dialogs offer it right after the built-in HTML.
    const QList<TWPFormatChoice> formats = WPDocumentIO::saveFormats();
    int builtIn = -1;
    for (int i = 0; i < formats.size(); ++i)
        if (formats[i].FormatName == QLatin1String("HTML"))
            builtIn = i;
    // Covers two cases before the next entry is indexed: no "HTML" entry, which leaves -1, and an
    // "HTML" entry at the very end of the list.
    QVERIFY(builtIn >= 0 && builtIn + 1 < formats.size());
    const TWPFormatChoice &grid = formats[builtIn + 1];
    QCOMPARE(grid.FormatName, QStringLiteral("TQNWPHTMLWriter"));
    // value() yields an empty string for a missing suffix, so a shortened list shows up as a text
    // difference and not as an index assertion.
    QCOMPARE(QStringLiteral("%1 (*.%2 *.%3)").arg(grid.Description, grid.Suffixes.value(0), grid.Suffixes.value(1)),
        QStringLiteral("HTML with column grid (*.htm *.html)"));
    // The grid format lists the same suffixes, yet a file name alone must still lead to the
    // built-in HTML.
    QCOMPARE(WPDocumentIO::formatForFileName(QStringLiteral("a.htm")), QStringLiteral("HTML"));
}

void tst__QNWPHTMLWriter::colorText_data()
{
    QTest::addColumn<quint32>("color");
    QTest::addColumn<QString>("text");
    QTest::newRow("black") << 0x000000u << "000000";
    // The number holds red in its lowest byte while the text begins with red, so the three low
    // bytes change places: 0x0000FF is written as FF0000.
    QTest::newRow("pure red") << 0x0000FFu << "FF0000";
    QTest::newRow("pure blue") << 0xFF0000u << "0000FF";
    QTest::newRow("mixed, upper case") << 0x00AB12CDu << "CD12AB";
    // Only the three colour bytes are swapped. The top byte stays in front and makes the text
    // eight digits long.
    QTest::newRow("highest byte kept") << 0x80FF0000u << "800000FF";
    // Swapping 0x01020304 gives 0x01040302. Padding stops at six digits, so the leading zero of
    // the seven-digit number is not written.
    QTest::newRow("at least six digits") << 0x01020304u << "1040302";
}

void tst__QNWPHTMLWriter::colorText()
{
    QFETCH(quint32, color);
    QFETCH(QString, text);
    QCOMPARE(TQNWPHTMLWriter::ColorText(color), text);
}

void tst__QNWPHTMLWriter::styleSheet_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("withBackground");
    QTest::addColumn<qint32>("background");
    QTest::addColumn<QByteArray>("expected");
    // With no styles defined, the three link rules are built from the document's default font, the
    // size printed with two decimals.
    const QByteArray arial11 = "a { font-family:Arial;font-size:11.00pt;color: #000000; }\r\n"
                               "a:visited { font-family:Arial;font-size:11.00pt;color: #000000; }\r\n"
                               "a:hover { font-family:Arial;font-size:11.00pt;color: #000000; }\r\n";
    QTest::newRow("no styles, no background") << "Arial" << 11.0 << false << 0 << arial11;
    // A stored background adds a body rule after the link rules, with the colour turned from
    // 0x0000FF into FF0000.
    QTest::newRow("pure red background") << "Arial" << 11.0 << true << 0x0000FF
                                         << arial11 +
                                                "body { font-family:Arial;font-size:11.00pt;background: #FF0000; }\r\n";
    // This number means that no colour is set, so a body rule must not appear even though the item
    // exists.
    QTest::newRow("stored no-value marker") << "Arial" << 11.0 << true << 0x1FFFFFFF << arial11;
    QTest::newRow("half points")
        << "Times New Roman" << 10.5 << false << 0
        << QByteArray("a { font-family:Times New Roman;font-size:10.50pt;color: #000000; }\r\n"
                      "a:visited { font-family:Times New Roman;font-size:10.50pt;color: #000000; }\r\n"
                      "a:hover { font-family:Times New Roman;font-size:10.50pt;color: #000000; }\r\n");
}

void tst__QNWPHTMLWriter::styleSheet()
{
    QFETCH(QString, family);
    QFETCH(double, size);
    QFETCH(bool, withBackground);
    QFETCH(qint32, background);
    QFETCH(QByteArray, expected);
    // A locale with a decimal comma does not change the sizes.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    WPDocument doc;
    QFont font(family);
    font.setPointSizeF(size);
    doc.textDocument()->setDefaultFont(font);
    QTextCursor(doc.textDocument()).insertText(QStringLiteral("text"));
    // The expected text holds for a document without styles; this makes sure that setting the font
    // and inserting text created none.
    QVERIFY(doc.styles().isEmpty());
    if (withBackground)
        SetExtraDataInteger(&doc, QStringLiteral("page-background-color"), background);
    const QByteArray html = saveAs(doc);
    // Restored before the comparison, because a failing QCOMPARE leaves the function at once and
    // the German locale would then stay on for the tests that follow.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(styleBlock(html), expected);
}

void tst__QNWPHTMLWriter::tableData()
{
    THTMLTableData grid;
    // A null first argument appends, otherwise the new column goes before the one given. The three
    // calls leave a, b, c with widths 100, 50 and 30, so they start at 0, 100 and 150 and the grid
    // ends at 180.
    THTMLColumn *b = grid.InsertColumn(nullptr, 50);
    THTMLColumn *a = grid.InsertColumn(b, 100);
    THTMLColumn *c = grid.InsertColumn(nullptr, 30);
    QCOMPARE(grid.Count(), 3);
    QCOMPARE(grid.GetColumn(0), a);
    QCOMPARE(grid.GetColumn(3), nullptr);
    // A column includes its start and excludes its end: 99 is still in a, 100 is already in b, and
    // 180 lies past the last column.
    QCOMPARE(grid.ColumnAt(0), a);
    QCOMPARE(grid.ColumnAt(99), a);
    QCOMPARE(grid.ColumnAt(100), b);
    QCOMPARE(grid.ColumnAt(180), nullptr);
    // Here the ends count: a ends at 100, b at 150 and c at 180. Position 100 therefore gives a,
    // although ColumnAt(100) gives b.
    QCOMPARE(grid.ColumnEndingAtOrAfter(100), a);
    QCOMPARE(grid.ColumnEndingAtOrAfter(180), c);
    QCOMPARE(grid.ColumnEndingAtOrAfter(181), nullptr);
    QCOMPARE(grid.NextColumn(a), b);
    QCOMPARE(grid.NextColumn(c), nullptr);
    // Adds the widths from the given column to the end of the grid, here 50 + 30. A column that is
    // not in the grid yields 0.
    QCOMPARE(grid.WidthFrom(b), 80);
    THTMLColumn stranger;
    QCOMPARE(grid.WidthFrom(&stranger), 0);

    // Widths print as pixels, or as whole percent from hundredths.
    a->Percent = true;
    // Percent widths are kept in hundredths, so 3333 prints as 33%, without its fraction.
    a->Width = 3333;
    QCOMPARE(TQNWPRowColArray::WidthText(*a), QStringLiteral("33%"));
    QCOMPARE(TQNWPRowColArray::WidthText(*b), QStringLiteral("50"));
}

void tst__QNWPHTMLWriter::calcColumns_data()
{
    QTest::addColumn<WidthRows>("rows");
    QTest::addColumn<QList<int>>("columns");
    // One number per cell: 0 where no colspan attribute is needed, otherwise the number of grid
    // columns covered.
    QTest::addColumn<WidthRows>("spans");
    // 1500 twips make 100 pixels, 750 make 50.
    QTest::newRow("100 and 50 pixels") << WidthRows{{1500, 750}} << QList<int>{100, 50} << WidthRows{{0, 0}};
    QTest::newRow("150 pixels span both")
        << WidthRows{{1500, 750}, {2250}} << QList<int>{100, 50} << WidthRows{{0, 0}, {2}};
    // 1485 twips are 99 pixels, one short of the first edge at 100, so that column shrinks to 99
    // and is not split. The grid then ends at 149; the second row ends at 99 + 51 = 150, one pixel
    // over, which adds no column.
    QTest::newRow("one pixel short shrinks the column")
        << WidthRows{{1500, 750}, {1485, 765}} << QList<int>{99, 50} << WidthRows{{0, 0}, {0, 0}};
    QTest::newRow("one pixel over adds no column")
        << WidthRows{{1500}, {1515}} << QList<int>{100} << WidthRows{{0}, {0}};
    // 1530 twips are 102 pixels. The surplus of 2 becomes a column of its own, and the first row's
    // cell, being the last in its row, stretches over it; hence both cells span two.
    QTest::newRow("two pixels over add one") << WidthRows{{1500}, {1530}} << QList<int>{100, 2} << WidthRows{{2}, {2}};
    // The second row's first cell ends at 50, inside the column from 0 to 100, which is cut into
    // 50 and 50. The cell above it now covers both halves, and the second row's last cell covers
    // 50 to 150.
    QTest::newRow("cell ends inside a column: split")
        << WidthRows{{1500, 750}, {750, 1500}} << QList<int>{50, 50, 50} << WidthRows{{2, 0}, {0, 2}};
    // The second row ends at 100 while the grid goes on to 150. Its last cell takes up the
    // remainder and spans both columns.
    QTest::newRow("last cell of a short row reaches the end")
        << WidthRows{{1500, 750}, {1500}} << QList<int>{100, 50} << WidthRows{{0, 0}, {2}};
    // Dividing by 15 gives 100.47 and 100.53, rounded to the nearest pixel: 100 and 101.
    QTest::newRow("rounding as MulDiv: 1507 and 1508 twips")
        << WidthRows{{1507, 1508}} << QList<int>{100, 101} << WidthRows{{0, 0}};
    // Percentages are not converted to pixels; the column keeps the hundredths.
    QTest::newRow("percent 33.33") << WidthRows{{-3333}} << QList<int>{3333} << WidthRows{{0}};
    // A cell without width after the end of the grid covers no column: no span.
    QTest::newRow("empty cell where the grid ends")
        << WidthRows{{1500}, {1500, 0}} << QList<int>{100} << WidthRows{{0}, {0, 0}};
}

void tst__QNWPHTMLWriter::calcColumns()
{
    QFETCH(WidthRows, rows);
    QFETCH(QList<int>, columns);
    QFETCH(WidthRows, spans);
    const auto table = tableOf(rows);
    TQNWPRowColArray array(*table);
    array.CalcColumns();
    QList<int> widths;
    // The widths are gathered into one list so that a wrong column count and a wrong width fail in
    // the same comparison.
    for (int i = 0; i < array.Columns().Count(); ++i)
        widths << array.Columns().GetColumn(i)->Width;
    QCOMPARE(widths, columns);
    for (int r = 0; r < spans.size(); ++r)
        for (int c = 0; c < spans[r].size(); ++c) {
            QCOMPARE(array.Entry(r, c).B, spans[r][c]);
            // A cell must have its width entry even where it covers no column, as the zero-width
            // cell in the last row of data does.
            QVERIFY(array.WidthInfo(r, c));
        }
    // Running it again gives the same grid.
    array.CalcColumns();
    // A second run must start afresh; columns left over from the first would raise the count.
    QCOMPARE(array.Columns().Count(), columns.size());
}

void tst__QNWPHTMLWriter::tableOutput_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QByteArray>("grid");
    QTest::addColumn<QByteArray>("cells");
    // \cellx gives the right edge of a cell, not its width: edges at 1500 and 2250 mean widths of
    // 1500 and 750 twips, that is 100 and 50 pixels. The cell ending at 2250 in the second row
    // covers both columns.
    QTest::newRow("100 and 50, then 150")
        << QByteArray("\\trowd\\cellx1500\\cellx2250\\pard\\intbl a\\cell b\\cell\\row"
                      "\\trowd\\cellx2250\\pard\\intbl wide\\cell\\row")
        << QByteArray("<colgroup>\r\n<col width=\"100\" />\r\n<col width=\"50\" />\r\n</colgroup>\r\n"
                      "<!-- Hack for Internet Explorer and Opera can't handle colgroup -->\r\n"
                      "<tr style=\"height:0;line-height:0;border:0;\">\r\n"
                      "<td width=\"100\" />\r\n<td width=\"50\" />\r\n</tr>\r\n")
        << QByteArray("<tr><td>a</td><td>b</td></tr>\r\n<tr><td colspan=\"2\">wide</td></tr>");
    // \clmgf starts a horizontal merge and \clmrg continues it. The continuing cell is not
    // written; its column goes into the colspan of the first, so "c" keeps the third column.
    QTest::newRow("merged cells over a split grid")
        << QByteArray("\\trowd\\cellx1500\\cellx2250\\cellx3000\\pard\\intbl a\\cell b\\cell c\\cell\\row"
                      "\\trowd\\clmgf\\cellx1500\\clmrg\\cellx2250\\cellx3000\\pard\\intbl ab\\cell\\cell c\\cell\\row")
        << QByteArray("<col width=\"100\" />\r\n<col width=\"50\" />\r\n<col width=\"50\" />\r\n</colgroup>")
        << QByteArray("<tr><td colspan=\"2\">ab</td><td>c</td></tr>");
    // \clvmgf starts a vertical merge and \clvmrg continues it. The continuing cell is left out of
    // the second row, yet it still takes up the first column there, so "d" needs no span.
    QTest::newRow("vertical merge keeps the cells after it in place")
        << QByteArray("\\trowd\\clvmgf\\cellx1500\\cellx2250\\pard\\intbl tall\\cell b\\cell\\row"
                      "\\trowd\\clvmrg\\cellx1500\\cellx2250\\pard\\intbl\\cell d\\cell\\row")
        << QByteArray("<col width=\"100\" />\r\n<col width=\"50\" />\r\n</colgroup>")
        << QByteArray("<tr><td rowspan=\"2\">tall</td><td>b</td></tr>\r\n<tr><td>d</td></tr>");
}

void tst__QNWPHTMLWriter::tableOutput()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QByteArray, grid);
    QFETCH(QByteArray, cells);
    WPDocument doc;
    // The rows need a complete RTF document around them, and the paragraph after them lies outside
    // the table.
    loadRtf(doc, "{\\rtf1\\ansi " + rtf + "\\pard after\\par}");
    const QByteArray html = saveAs(doc);
    QVERIFY2(html.contains(grid), html.constData());
    QVERIFY2(html.contains(cells), html.constData());
    // Every row and cell opened is closed, but the cells of the grid row, written as
    // "<td ... />".
    QCOMPARE(html.count("<tr"), html.count("</tr>"));
    // A self-closed cell is recognised by the "/>" at the end of its own tag. Such cells have no
    // closing tag and are subtracted before the counts are compared.
    qsizetype selfClosed = 0;
    for (qsizetype at = html.indexOf("<td"); at >= 0; at = html.indexOf("<td", at + 1))
        if (html.mid(at, html.indexOf('>', at) - at + 1).endsWith("/>"))
            ++selfClosed;
    QCOMPARE(html.count("<td") - selfClosed, html.count("</td>"));
    QCOMPARE(html.count("<table"), html.count("</table>"));
}

void tst__QNWPHTMLWriter::nestedTables()
{
    // An inner table gets its own grid; the outer table's spans go on after it.
    WPDocument doc;
    loadRtf(doc, "{\\rtf1\\ansi \\trowd\\cellx1500\\cellx2250\\pard\\intbl a\\cell b\\cell\\row"
                 "\\trowd\\cellx2250\\pard\\intbl wide\\cell\\row\\pard after\\par}");
    QTextTable *outer = QTextCursor(doc.textDocument()).currentTable();
    // Used when the document does not start inside the table: walks the blocks until one lies in a
    // table.
    for (QTextBlock b = doc.textDocument()->begin(); b.isValid() && !outer; b = b.next())
        outer = QTextCursor(b).currentTable();
    QVERIFY(outer);
    // The end of the cell's text, so the inner table follows the "a" inside the outer table's
    // first cell.
    QTextCursor inCell = outer->cellAt(0, 0).lastCursorPosition();
    QTextTable *inner = inCell.insertTable(1, 2);
    for (int c = 0; c < 2; ++c) {
        QTextTableCellFormat f;
        // 450 twips are 30 pixels, the width expected for both inner columns below.
        f.setProperty(CellWidthTwips, 450);
        inner->cellAt(0, c).setFormat(f);
        inner->cellAt(0, c).firstCursorPosition().insertText(QStringLiteral("i%1").arg(c));
    }
    const QByteArray html = saveAs(doc);
    QCOMPARE(html.count("<colgroup>"), 2);
    // The outer grid is written ahead of the outer cells, so the second colgroup in the text
    // belongs to the inner table.
    const qsizetype innerGrid = html.indexOf("<colgroup>", html.indexOf("<colgroup>") + 1);
    // The tag and its line break take 10 + 2 = 12 characters. Requiring the match exactly there
    // shows that the inner grid holds these two columns and nothing before them.
    QVERIFY(html.indexOf("<col width=\"30\" />\r\n<col width=\"30\" />\r\n</colgroup>", innerGrid) == innerGrid + 12);
    QVERIFY2(html.contains("<td colspan=\"2\">wide</td>"), html.constData());
    QCOMPARE(html.count("<tr"), html.count("</tr>"));
}

QTEST_MAIN(tst__QNWPHTMLWriter)
#include "tst__QNWPHTMLWriter.moc"
