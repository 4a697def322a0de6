// The paragraph view for writers, and the HTML writer base with its events.
#include "WPDocTestSupport.h"
#include "WPDocument.h"
#include "WPHtmlWriter.h"
#include "WPParagraphView.h"
#include "WPRtf.h"

#include <QBuffer>
#include <QTest>
#include <QTextTable>

using namespace wp;

namespace {
// Three rows over two columns with edges at 1440 and 2880 twips: two cells, then one cell over
// both columns, then a cell merged into it from below. The second cell of the first row gives its
// width in fiftieths of a percent, the others by their edges.
const QByteArray mergedTable(
    "{\\rtf1\\ansi first\\par"
    "\\trowd\\cellx1440\\clftsWidth2\\clwWidth1250\\cellx2880\\pard\\intbl a\\cell b\\cell\\row"
    "\\trowd\\clvmgf\\cellx2880\\pard\\intbl wide\\cell\\row"
    "\\trowd\\clvmrg\\cellx2880\\pard\\intbl\\cell\\row"
    "\\pard last}");
} // namespace

// nodes and lineNumbers look at the view's tree directly, raggedRows compares it with the HTML
// made from the same document, and the remaining two go through WPDocument::save alone.
class tst_WPParagraphView : public QObject
{
    Q_OBJECT
private slots:
    void nodes();
    void lineNumbers();
    void htmlWriterEvents();
    void raggedRows();
    void keptGroupsLeftOut();
};

void tst_WPParagraphView::nodes()
{
    WPDocument doc;
    loadRtf(doc, mergedTable);
    WPParagraphView view(doc.textDocument());
    const WPParNode &root = view.root();
    // The table is a single node between the two paragraphs, so the root has three children; rows,
    // cells and the paragraphs inside the cells lie below it.
    QCOMPARE(int(root.children.size()), 3);
    QCOMPARE(root.children[0]->type, WPParNode::Paragraph);
    QCOMPARE(root.children[0]->block.text(), QStringLiteral("first"));
    const WPParNode &table = *root.children[1];
    QCOMPARE(table.type, WPParNode::Table);
    QCOMPARE(int(table.children.size()), 3);
    const WPParNode &row0 = *table.children[0];
    QCOMPARE(row0.type, WPParNode::Row);
    QCOMPARE(row0.children[0]->cellWidthTwips, 1440);
    // A width of 1250 fiftieths of a percent is 25 percent, which the node holds in hundredths:
    // 2500.
    QCOMPARE(row0.children[1]->cellWidthPercent, 2500);
    QVERIFY(row0.children[0]->isTableCell());
    QCOMPARE(row0.children[0]->firstChild()->block.text(), QStringLiteral("a"));
    const WPParNode &row1 = *table.children[1];
    // A cell over two columns still gives a node for each of them. The first stands for the cell,
    // the second has paprColMerge set, so a node's place in its row stays its column.
    QVERIFY(!row1.children[0]->paprColMerge);
    QVERIFY(row1.children[1]->paprColMerge); // the wide cell covers both columns
    QVERIFY(row1.children[1]->next() == nullptr);
    const WPParNode &row2 = *table.children[2];
    QVERIFY(row2.children[0]->paprRowMerge); // merged into the cell above
    QVERIFY(row2.children[1]->paprRowMerge);
    QCOMPARE(root.children[2]->block.text(), QStringLiteral("last"));
}

void tst_WPParagraphView::lineNumbers()
{
    WPDocument doc;
    QByteArray rtf("{\\rtf1\\ansi one\\par ");
    for (int i = 0; i < 60; ++i)
        rtf += "many words that wrap ";
    rtf += "\\par three}";
    loadRtf(doc, rtf);
    const qreal textWidth = doc.textDocument()->textWidth();
    // With a width and true the view also counts lines. The width read above must still be the
    // document's afterwards.
    WPParagraphView view(doc.textDocument(), 2880, true); // two inches wide: the long paragraph wraps
    QCOMPARE(doc.textDocument()->textWidth(), textWidth); // a copy was laid out
    const auto &pars = view.root().children;
    QCOMPARE(int(pars.size()), 3);
    QCOMPARE(pars[0]->LineStartNr, 0);
    QCOMPARE(pars[1]->LineStartNr, 1);
    QVERIFY(pars[1]->lineCount > 3);
    QCOMPARE(pars[2]->LineStartNr, 1 + pars[1]->lineCount);
    // The width of the laid-out text may pass the 2880 twips by one pixel, 15 twips, for rounding.
    QVERIFY(pars[1]->laidOutWidthTwips > 0 && pars[1]->laidOutWidthTwips <= 2880 + 15);
}

void tst_WPParagraphView::htmlWriterEvents()
{
    // The before-save event names the writer and the save path; the picture event runs
    // per picture before it is written and can keep it out.
    WPDocument doc;
    // Cuts off the closing brace so that two pictures can be added to the same table document,
    // then closes it again. The tests look at the names and not at the images, so two bytes of
    // data are enough.
    loadRtf(doc, mergedTable.left(mergedTable.size() - 1) + "{\\pict\\pngblip 0102}{\\pict\\pngblip 0304}}");
    QStringList seen;
    QObject::connect(&doc, &WPDocument::beforeSaveToStream, [&](WPTextWriter *w, const QString &path) {
        seen << QStringLiteral("before:%1:%2").arg(dynamic_cast<WPHTMLWriter *>(w) ? "html" : "other", path);
    });
    int pictures = 0;
    QObject::connect(&doc, &WPDocument::prepareImageForSaving, [&](WPTextWriter *, WPPicture *pic, bool *dontSave) {
        ++pictures;
        // The counter has already gone up, so the names are img0.png and img1.png. The second
        // picture gets its name too and is then refused, which is why img1.png must be missing
        // from the page.
        pic->FileName = QStringLiteral("img%1.png").arg(pictures - 1);
        *dontSave = pictures == 2;
    });
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QVERIFY(doc.save(&out, QStringLiteral("HTML"), QStringLiteral("/tmp/x")));
    QCOMPARE(seen, QStringList{QStringLiteral("before:html:/tmp/x")});
    QCOMPARE(pictures, 2);
    const QByteArray html = out.data();
    QVERIFY(html.contains("src=\"img0.png\""));
    QVERIFY(!html.contains("img1.png"));
    // Nodes merged into the wide cell become its colspan and rowspan and give no cells of their
    // own.
    QVERIFY(html.contains("<td colspan=\"2\" rowspan=\"2\">wide</td>"));
    QVERIFY(html.contains("<td>a</td>"));
}

void tst_WPParagraphView::raggedRows()
{
    // A row shorter than the table has only its own cells, in the view and in HTML.
    WPDocument doc;
    // One cell in the first row, three in the second, so the table has three columns and the first
    // row is two short.
    loadRtf(doc, "{\\rtf1\\ansi\\trowd\\cellx1000\\pard\\intbl a\\cell\\row"
                 "\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl b\\cell c\\cell d\\cell\\row}");
    WPParagraphView view(doc.textDocument());
    const auto &top = view.root().children;
    const auto found = std::find_if(top.begin(), top.end(), [](const auto &n) { return n->type == WPParNode::Table; });
    QVERIFY(found != top.end());
    const WPParNode &table = **found;
    QCOMPARE(int(table.children[0]->children.size()), 1);
    QVERIFY(table.children[0]->children[0]->next() == nullptr);
    QCOMPARE(int(table.children[1]->children.size()), 3);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QVERIFY(doc.save(&out, QStringLiteral("HTML")));
    const QByteArray html = out.data();
    // One and three cells make four. Cells written to fill up the short row would make six.
    QCOMPARE(html.count("<td"), 4);
    // The second "<td" has to come after the first "</tr>", so the first row is closed with one
    // cell in it.
    QVERIFY(html.indexOf("</tr>") < html.indexOf("<td", html.indexOf("<td") + 1)); // first row: one cell
}

void tst_WPParagraphView::keptGroupsLeftOut()
{
    // A footnote kept as RTF has no HTML form: neither it nor its object character is written.
    WPDocument doc;
    loadRtf(doc, "{\\rtf1\\ansi before{\\footnote note text} after}");
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QVERIFY(doc.save(&out, QStringLiteral("HTML")));
    const QString html = QString::fromUtf8(out.data());
    // The blank in front of "after" is the one that follows the group in the RTF. It stays, so the
    // words on both sides keep one blank between them.
    QVERIFY(html.contains(QStringLiteral("before after")));
    QVERIFY(!html.contains(QStringLiteral("note text")));
    QVERIFY(!html.contains(QChar::ObjectReplacementCharacter));
}

QTEST_MAIN(tst_WPParagraphView)
#include "tst_WPParagraphView.moc"
