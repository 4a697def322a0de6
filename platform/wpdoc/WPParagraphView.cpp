/*
 * Builds a tree of paragraph, table, row and cell nodes from a text document and numbers their
 * lines. The constructor first walks the root frame, where addFrame and addTable create the nodes
 * in document order and addTable calls itself for nested tables; number then runs over the
 * finished tree. Column edges and the end of a row come from the free functions, which also work
 * without a view. The nodes refer to the document's own blocks and tables, so the document has to
 * outlive the view and keep its structure while the view is in use.
 */
#include "WPParagraphView.h"
#include "WPTypes.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <climits>

namespace wp {

// Searches the parent's children from the front, so a walk by next() over a long list costs
// quadratic time. The root and a last child give null.
WPParNode *WPParNode::next() const
{
    if (!parent)
        return nullptr;
    const auto &siblings = parent->children;
    for (size_t i = 0; i + 1 < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return siblings[i + 1].get();
    return nullptr;
}

QList<QTextBlock> paragraphsWithoutFillers(const QTextDocument *doc)
{
    QList<QTextBlock> out;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (const auto *t = qobject_cast<QTextTable *>(doc->frameAt(b.position()))) {
            const QTextTableCell cell = t->cellAt(b.position());
            // A merged cell reports its top row and left column, so the test is made for the row
            // the cell starts in.
            if (cell.column() >= rowCellsEnd(t, cell.row()))
                continue;
        }
        out.append(b);
    }
    return out;
}

bool holdsTableStart(const QTextBlock &b)
{
    if (b.length() != 1 || !b.next().isValid())
        return false;
    // The next block must be the very first position of a table that b itself is not in. For a
    // nested table, b may well be in the outer one.
    const QTextTable *t = QTextCursor(b.next()).currentTable();
    return t && t->firstPosition() == b.next().position() && QTextCursor(b).currentTable() != t;
}

// Scans from the right and stops at the first cell that is unmarked or has content. With five
// columns and empty fillers in the last two it returns 3; a row of nothing but fillers gives 0.
int rowCellsEnd(const QTextTable *table, int row)
{
    int end = table->columns();
    while (end > 0) {
        const QTextTableCell cell = table->cellAt(row, end - 1);
        if (!cell.format().boolProperty(CellFiller) || cell.firstPosition() != cell.lastPosition())
            break;
        // Jumps to the left edge of a spanning cell; the minimum makes sure that the loop moves on
        // by at least one column.
        end = qMin(end - 1, cell.column());
    }
    return end;
}

QList<int> tableGridEdges(const QTextTable *table, int textWidthTwips)
{
    const QTextTableFormat tf = table->format();
    const int cols = table->columns();
    QList<int> edges;
    const QStringList stored = tf.stringProperty(TableGridTwips).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Stored edges are taken as a whole or not at all: one per column, strictly ascending. An
    // entry that is not a number reads as 0 and is held to the same order.
    if (stored.size() == cols) {
        int last = INT_MIN;
        bool ok = true;
        for (const QString &s : stored) {
            const int e = s.toInt();
            if (e <= last) {
                ok = false;
                break;
            }
            edges.append(e);
            last = e;
        }
        if (ok)
            return edges;
        edges.clear();
    }
    const QList<QTextLength> widths = tf.columnWidthConstraints();
    int pos = tf.intProperty(TableLeftTwips);
    for (int c = 0; c < cols; ++c) {
        int w = 0;
        if (c < widths.size() && widths[c].type() == QTextLength::FixedLength)
            w = pixelsToTwips(widths[c].rawValue());
        else if (c < widths.size() && widths[c].type() == QTextLength::PercentageLength)
            w = int(textWidthTwips * widths[c].rawValue() / 100);
        // Columns without a usable width get an equal share, at least 1 twip, so these edges
        // ascend too. Three such columns on 9000 twips from a left edge of 0 end at 3000, 6000 and
        // 9000.
        if (w <= 0)
            w = qMax(1, textWidthTwips / qMax(1, cols));
        pos += w;
        edges.append(pos);
    }
    return edges;
}

WPParagraphView::WPParagraphView(QTextDocument *document, int pageTextWidthTwips, bool layOutLines)
    : m_document(document), m_textWidthTwips(qMax(1440, pageTextWidthTwips))
{
    m_root.type = WPParNode::Paragraph;
    if (layOutLines) {
        // A copy takes the width, so that the document keeps its own layout.
        m_laidOut.reset(document->clone());
        m_laidOut->setTextWidth(twipsToPixels(m_textWidthTwips));
    }
    addFrame(m_root, document->rootFrame());
    // Numbering starts at the root's children because the root is typed as a paragraph: number()
    // would count it as one line and not descend.
    int line = 0;
    for (auto &child : m_root.children)
        number(*child, line);
}

// Defined here, where QTextDocument is a complete type, as the unique_ptr member needs for
// deletion.
WPParagraphView::~WPParagraphView() = default;

void WPParagraphView::addFrame(WPParNode &parent, QTextFrame *frame)
{
    for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            if (auto *table = qobject_cast<QTextTable *>(child))
                addTable(parent, table);
            // A child frame that is not a table gets no node, and neither do its contents.
            continue;
        }
        auto node = std::make_unique<WPParNode>();
        node->type = WPParNode::Paragraph;
        node->block = it.currentBlock();
        node->parent = &parent;
        parent.children.push_back(std::move(node));
    }
}

void WPParagraphView::addTable(WPParNode &parent, QTextTable *table)
{
    const QList<int> edges = tableGridEdges(table, m_textWidthTwips);
    // The left edge of the first column; a table that starts right of its first edge
    // still gives that column a width.
    const int left = edges.isEmpty() ? 0 : qMin(table->format().intProperty(TableLeftTwips), edges.first() - 1);
    auto tableNode = std::make_unique<WPParNode>();
    tableNode->type = WPParNode::Table;
    tableNode->table = table;
    tableNode->parent = &parent;
    for (int r = 0; r < table->rows(); ++r) {
        auto rowNode = std::make_unique<WPParNode>();
        rowNode->type = WPParNode::Row;
        rowNode->table = table;
        rowNode->row = r;
        rowNode->parent = tableNode.get();
        const int cells = rowCellsEnd(table, r); // a shorter row has no cells after it
        for (int c = 0; c < cells; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            auto cellNode = std::make_unique<WPParNode>();
            cellNode->type = WPParNode::Cell;
            cellNode->table = table;
            cellNode->row = r;
            cellNode->column = c;
            cellNode->parent = rowNode.get();
            // cellAt returns the spanning cell for each position it covers. A 2 by 2 span at row
            // 0, column 0 flags (0,1) as merged left, and (1,0) and (1,1) as merged above; the row
            // flag wins, so the two are not set together.
            cellNode->paprRowMerge = cell.row() != r;
            cellNode->paprColMerge = !cellNode->paprRowMerge && cell.column() != c;
            if (cell.column() == c) {
                // A cell merged into the one above stands where that one stands and is as
                // wide, as a row of the word processor's own keeps its merged cells.
                const QTextTableCellFormat fmt = cell.format().toTableCellFormat();
                if (fmt.hasProperty(CellWidthTwips))
                    cellNode->cellWidthTwips = fmt.intProperty(CellWidthTwips);
                if (fmt.hasProperty(CellWidthPercent))
                    cellNode->cellWidthPercent = fmt.intProperty(CellWidthPercent);
                if (!edges.isEmpty()) {
                    const int last = qBound(0, c + qMax(1, cell.columnSpan()) - 1, int(edges.size()) - 1);
                    // A cell starts at the right edge of the column before it. With edges 3000,
                    // 6000, 9000, a cell at column 1 spanning two columns is 9000 - 3000 = 6000
                    // wide.
                    const int from = c == 0 ? left : edges.value(qMin(c, int(edges.size())) - 1);
                    cellNode->laidOutWidthTwips = qMax(0, edges[last] - from);
                }
            }
            // Contents go to the node at the span's origin alone; otherwise a merged cell's text
            // would appear once per covered position.
            if (cell.row() == r && cell.column() == c) {
                // cell contents
                for (QTextFrame::iterator it = cell.begin(); it != cell.end(); ++it) {
                    if (QTextFrame *child = it.currentFrame()) {
                        if (auto *inner = qobject_cast<QTextTable *>(child))
                            addTable(*cellNode, inner);
                        continue;
                    }
                    auto par = std::make_unique<WPParNode>();
                    par->type = WPParNode::Paragraph;
                    par->block = it.currentBlock();
                    par->parent = cellNode.get();
                    cellNode->children.push_back(std::move(par));
                }
            }
            rowNode->children.push_back(std::move(cellNode));
        }
        tableNode->children.push_back(std::move(rowNode));
    }
    parent.children.push_back(std::move(tableNode));
}

// Numbers depth first, with line as the running count shared by the whole walk. Cells of a row
// follow one another: cells of 2 and 3 lines in a row starting at 10 start at 10 and 12, and the
// row counts 5. A node without children, such as a merged cell, counts 0.
void WPParagraphView::number(WPParNode &node, int &line)
{
    node.LineStartNr = line;
    if (node.type == WPParNode::Paragraph) {
        int lines = 1;
        // The clone has the same sequence of blocks, so the block number finds the counterpart.
        const QTextBlock copy =
            m_laidOut && node.block.isValid() ? m_laidOut->findBlockByNumber(node.block.blockNumber()) : QTextBlock();
        if (copy.isValid()) {
            const QRectF rect = m_laidOut->documentLayout()->blockBoundingRect(copy); // lays it out
            if (QTextLayout *layout = copy.layout())
                lines = qMax(1, layout->lineCount());
            node.laidOutWidthTwips = pixelsToTwips(rect.width());
        }
        node.lineCount = lines;
        line += lines;
        return;
    }
    for (auto &child : node.children)
        number(*child, line);
    node.lineCount = line - node.LineStartNr;
}

} // namespace wp
