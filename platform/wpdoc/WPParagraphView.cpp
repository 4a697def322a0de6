#include "WPParagraphView.h"
#include "WPTypes.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

namespace wp {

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

int rowCellsEnd(const QTextTable *table, int row)
{
    int end = table->columns();
    while (end > 0) {
        const QTextTableCell cell = table->cellAt(row, end - 1);
        if (!cell.format().boolProperty(CellFiller) || cell.firstPosition() != cell.lastPosition())
            break;
        end = qMin(end - 1, cell.column());
    }
    return end;
}

WPParagraphView::WPParagraphView(QTextDocument *document, int pageTextWidthTwips)
    : m_document(document), m_layout(pageTextWidthTwips > 0)
{
    m_root.type = WPParNode::Paragraph;
    if (m_layout) {
        document->setTextWidth(twipsToPixels(pageTextWidthTwips));
        document->documentLayout(); // lays out on demand below
    }
    addFrame(m_root, document->rootFrame());
    int line = 0;
    for (auto &child : m_root.children)
        number(*child, line);
}

void WPParagraphView::addFrame(WPParNode &parent, QTextFrame *frame)
{
    for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            if (auto *table = qobject_cast<QTextTable *>(child))
                addTable(parent, table);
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
                if (m_layout) {
                    const QRectF r0 = m_document->documentLayout()->blockBoundingRect(
                        cell.firstCursorPosition().block());
                    cellNode->laidOutWidthTwips = pixelsToTwips(r0.width());
                }
            }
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

void WPParagraphView::number(WPParNode &node, int &line)
{
    node.LineStartNr = line;
    if (node.type == WPParNode::Paragraph) {
        int lines = 1;
        if (m_layout && node.block.isValid()) {
            m_document->documentLayout()->blockBoundingRect(node.block); // ensures layout
            if (QTextLayout *layout = node.block.layout())
                lines = qMax(1, layout->lineCount());
            node.laidOutWidthTwips =
                pixelsToTwips(m_document->documentLayout()->blockBoundingRect(node.block).width());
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
