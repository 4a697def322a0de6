#include "WPTableGridlines.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace {

constexpr int CellBorderWidth[] = {QTextFormat::TableCellTopBorder, QTextFormat::TableCellLeftBorder,
    QTextFormat::TableCellBottomBorder, QTextFormat::TableCellRightBorder};
constexpr int CellBorderStyle[] = {QTextFormat::TableCellTopBorderStyle, QTextFormat::TableCellLeftBorderStyle,
    QTextFormat::TableCellBottomBorderStyle, QTextFormat::TableCellRightBorderStyle};
constexpr int CellPadding[] = {QTextFormat::TableCellTopPadding, QTextFormat::TableCellLeftPadding,
    QTextFormat::TableCellBottomPadding, QTextFormat::TableCellRightPadding};

} // namespace

qreal cellBorderWidth(const QTextTableCellFormat &cell, const QTextTableFormat &table, TWPCellSide side)
{
    const qreal w =
        cell.hasProperty(CellBorderWidth[side]) ? cell.doubleProperty(CellBorderWidth[side]) : table.border();
    const int style =
        cell.hasProperty(CellBorderStyle[side]) ? cell.intProperty(CellBorderStyle[side]) : int(table.borderStyle());
    return style != QTextFrameFormat::BorderStyle_None ? std::max<qreal>(w, 0) : 0.0;
}

qreal cellPadding(const QTextTableCellFormat &cell, const QTextTableFormat &table, TWPCellSide side)
{
    return cell.hasProperty(CellPadding[side]) ? cell.doubleProperty(CellPadding[side]) : table.cellPadding();
}

namespace {

bool cellHasBorder(const QTextTableCellFormat &cell, const QTextTableFormat &table, TWPCellSide side)
{
    return cellBorderWidth(cell, table, side) > 0;
}

// Light dotted lines along the cell edges of a table where no border is drawn, so that the
// cells show on screen. The document layout keeps no cell rectangles: they are rebuilt from
// the cells' first and last blocks, the paddings and borders.
void drawTableGridlines(QPainter *painter, const QTextDocument *doc, QTextTable *table, const QRectF &clip)
{
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    const QTextTableFormat tf = table->format();
    const int rows = table->rows();
    const int cols = table->columns();
    const qreal spacing = tf.cellSpacing();
    const qreal pageHeight = doc->pageSize().height();
    auto pageOf = [&](qreal y) { return pageHeight > 0 ? int(std::floor(y / pageHeight)) : 0; };

    constexpr qreal Unset = 1e300;
    QList<qreal> top(rows, Unset);
    QList<qreal> bottom(rows, -Unset);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            const QTextTableCellFormat cf = cell.format().toTableCellFormat();
            const QRectF first = layout->blockBoundingRect(cell.firstCursorPosition().block());
            const QRectF last = layout->blockBoundingRect(cell.lastCursorPosition().block());
            top[r] =
                std::min(top[r], first.top() - cellPadding(cf, tf, wpCellTop) - cellBorderWidth(cf, tf, wpCellTop));
            qreal &b = bottom[r + cell.rowSpan() - 1];
            b = std::max(b, last.bottom() + cellPadding(cf, tf, wpCellBottom) + cellBorderWidth(cf, tf, wpCellBottom));
        }
    // A row ends where the next one starts, unless a page break lies between them.
    for (int r = 0; r + 1 < rows; ++r)
        if (top[r + 1] < Unset && bottom[r] > -Unset && pageOf(top[r + 1]) == pageOf(bottom[r]))
            bottom[r] = std::max(bottom[r], top[r + 1] - spacing);

    auto border = [&](int r, int c, TWPCellSide side) {
        if (r < 0 || c < 0 || r >= rows || c >= cols)
            return false;
        return cellHasBorder(table->cellAt(r, c).format().toTableCellFormat(), tf, side);
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            const int lastRow = r + cell.rowSpan() - 1;
            if (top[r] >= Unset || bottom[lastRow] <= -Unset)
                continue;
            const QTextTableCellFormat cf = cell.format().toTableCellFormat();
            const QTextBlock block = cell.firstCursorPosition().block();
            const QTextLayout *tl = block.layout();
            if (!tl || tl->lineCount() == 0)
                continue;
            const QRectF first = layout->blockBoundingRect(block);
            const QTextLine line = tl->lineAt(0);
            const qreal left = first.left() - cellPadding(cf, tf, wpCellLeft) - cellBorderWidth(cf, tf, wpCellLeft);
            const qreal right = first.left() + line.x() + line.width() + block.blockFormat().rightMargin() +
                                cellPadding(cf, tf, wpCellRight) + cellBorderWidth(cf, tf, wpCellRight);
            const QRectF rect(QPointF(left, top[r]), QPointF(right, bottom[lastRow]));
            if (!rect.adjusted(-1, -1, 1, 1).intersects(clip))
                continue;
            // Shared edges are drawn once, by the cell below or to the right, and not where
            // either neighbour draws a border.
            const bool separate = spacing > 0;
            const bool pageEnd = lastRow + 1 >= rows || pageOf(top[lastRow + 1]) != pageOf(bottom[lastRow]);
            if (!cellHasBorder(cf, tf, wpCellTop) && (separate || !border(r - 1, c, wpCellBottom)))
                painter->drawLine(rect.topLeft(), rect.topRight());
            if (!cellHasBorder(cf, tf, wpCellLeft) && (separate || !border(r, c - 1, wpCellRight)))
                painter->drawLine(rect.topLeft(), rect.bottomLeft());
            if (!cellHasBorder(cf, tf, wpCellBottom) && (separate || pageEnd))
                painter->drawLine(rect.bottomLeft(), rect.bottomRight());
            if (!cellHasBorder(cf, tf, wpCellRight) && (separate || c + cell.columnSpan() >= cols))
                painter->drawLine(rect.topRight(), rect.bottomRight());
        }
    }
}

} // namespace

void drawGridlines(QPainter *painter, const QTextDocument *doc, const QRectF &clip)
{
    painter->save();
    QPen pen(QColor(0xa0, 0xa0, 0xa0), 1, Qt::DotLine);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // The text positions at the clip's top and bottom edge (with some slack for the cell edges
    // outside the text) tell the tables that meet it. Unlike a frame's bounding rectangle,
    // which lays the whole text out first, a hit test lays it out only down to the point, so
    // that painting the first page of a text still being laid out leaves the rest for later.
    constexpr qreal Slack = 40;
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    const int topPos = layout->hitTest(QPointF(clip.left(), clip.top() - Slack), Qt::FuzzyHit);
    int bottomPos = layout->hitTest(QPointF(clip.right(), clip.bottom() + Slack), Qt::FuzzyHit);
    if (bottomPos < 0)
        bottomPos = doc->characterCount();
    QList<QTextFrame *> frames = doc->rootFrame()->childFrames();
    while (!frames.isEmpty()) {
        QTextFrame *frame = frames.takeFirst();
        if (frame->lastPosition() < topPos || frame->firstPosition() > bottomPos)
            continue;
        if (auto *table = qobject_cast<QTextTable *>(frame))
            drawTableGridlines(painter, doc, table, clip);
        frames += frame->childFrames();
    }
    painter->restore();
}
