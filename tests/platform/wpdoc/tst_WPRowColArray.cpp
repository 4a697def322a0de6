// The cell array of a table and the screen-pixel measure of its widths.
#include "WPDocument.h"
#include "WPParagraphView.h"
#include "WPRowColArray.h"

#include <QBuffer>
#include <QTest>

#include <limits>

using namespace wp;

// The first two pairs of slots check plain arithmetic from tables of values. cellsOfATable needs a
// real document, since TWPRowColArray is built from a table node of WPParagraphView.
class tst_WPRowColArray : public QObject
{
    Q_OBJECT
private slots:
    void mulDiv_data();
    void mulDiv();
    void twipsToScreenPixels_data();
    void twipsToScreenPixels();
    void cellsOfATable();
};

void tst_WPRowColArray::mulDiv_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<int>("result");
    QTest::newRow("exact") << 1440 << 96 << 1440 << 96;
    QTest::newRow("half up") << 3 << 1 << 2 << 2;
    QTest::newRow("half away from zero") << -3 << 1 << 2 << -2;
    QTest::newRow("below half") << 7 << 1 << 15 << 0;
    QTest::newRow("above half") << 8 << 1 << 15 << 1;
    QTest::newRow("negative denominator") << 3 << 1 << -2 << -2;
    // 2147483647 * 96 does not fit into 32 bits, but divided by 1440 it does: 143165576.47,
    // rounded down.
    QTest::newRow("64-bit product") << std::numeric_limits<int>::max() << 96 << 1440 << 143165576;
    // -1 stands for a zero denominator and for a result too large for int, so a caller cannot tell
    // these from a true -1.
    QTest::newRow("zero denominator") << 5 << 1 << 0 << -1;
    QTest::newRow("overflow") << std::numeric_limits<int>::max() << 2 << 1 << -1;
}

void tst_WPRowColArray::mulDiv()
{
    QFETCH(int, value);
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(int, result);
    QCOMPARE(MulDiv(value, numerator, denominator), result);
}

void tst_WPRowColArray::twipsToScreenPixels_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("one inch") << 1440 << 96;
    QTest::newRow("15 twips a pixel") << 1500 << 100;
    // 1507 / 15 is 100.47 and 1508 / 15 is 100.53, so the two values lie on either side of the
    // half.
    QTest::newRow("1507 rounds down") << 1507 << 100;
    QTest::newRow("1508 rounds up") << 1508 << 101;
    QTest::newRow("zero") << 0 << 0;
}

void tst_WPRowColArray::twipsToScreenPixels()
{
    QFETCH(int, twips);
    QFETCH(int, pixels);
    // The qualifier is needed: inside the class the plain name finds this slot, which takes no
    // argument.
    QCOMPARE(wp::twipsToScreenPixels(twips), pixels);
}

void tst_WPRowColArray::cellsOfATable()
{
    // Rows of their own length: the short row's entries beyond its cells hold none; merged
    // cells are entries of their own, and one merged into the cell above is as wide.
    WPDocument doc;
    QBuffer b;
    // The first cell goes on in the second row, whose definition ends at 1000. The table has three
    // columns and the second row one cell.
    b.setData("{\\rtf1\\ansi\\trowd\\clvmgf\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl a\\cell b\\cell c\\cell\\row"
              "\\trowd\\clvmrg\\cellx1000\\pard\\intbl\\cell\\row}");
    b.open(QIODevice::ReadOnly);
    QVERIFY(doc.load(&b, QStringLiteral("RTF")));
    WPParagraphView view(doc.textDocument());
    const WPParNode *table = nullptr;
    // The document may have paragraphs around the table, so the node is picked by its type and not
    // by its place.
    for (const auto &n : view.root().children)
        if (n->type == WPParNode::Table)
            table = n.get();
    QVERIFY(table);
    TWPRowColArray cells(*table);
    QCOMPARE(cells.RowCount(), 2);
    QCOMPARE(cells.ColCount(), 3);
    QVERIFY(cells.Entry(0, 2).Cell);
    QVERIFY(cells.Entry(1, 0).Cell && cells.Entry(1, 0).Cell->paprRowMerge);
    QCOMPARE(cells.Entry(1, 0).Cell->cellWidthTwips, cells.Entry(0, 0).Cell->cellWidthTwips);
    QVERIFY(!cells.Entry(1, 1).Cell);
    QVERIFY(!cells.Entry(5, 0).Cell); // outside: an empty entry
    // Entry hands out the stored entry and not a copy: a value set through one call is there in
    // the next.
    cells.Entry(0, 1).B = 7;
    QCOMPARE(cells.Entry(0, 1).B, 7);
}

QTEST_MAIN(tst_WPRowColArray)
#include "tst_WPRowColArray.moc"
