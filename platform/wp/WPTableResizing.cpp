/*
 * Measures where the layout has put a table's rows and columns, finds the border near a point and
 * moves it. tableGeometry does the measuring; tableBorderAt searches its result,
 * limitBorderPosition confines a wanted position, and moveColumnEdge or setRowBottom writes the
 * new place into the table's format. The two writers do not apply the limits themselves, and they
 * compute from the geometry passed in, so it must match the current layout and be measured again
 * after a change. Row heights are kept as a list in twips and shown by enlarging the bottom
 * padding of cells.
 */
#include "WPTableResizing.h"

#include "WPTableGridlines.h"
#include "WPTypes.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Marks a column edge at which no measured cell begins or ends. It is NaN, which equals nothing,
// not even itself, so test for it with std::isnan.
constexpr qreal NoEdge = std::numeric_limits<qreal>::quiet_NaN();

// Gives exactly one entry per row, with "0" for a row without a set height: a stored "300" in a
// table of three rows becomes 300, 0, 0. Splitting an empty property yields one empty entry, which
// is dropped first.
QStringList rowHeights(const QTextTableFormat &tf, int rows)
{
    QStringList heights = tf.stringProperty(wp::TableRowHeightsTwips).split(QLatin1Char(','));
    if (heights.size() == 1 && heights.first().isEmpty())
        heights.clear();
    while (heights.size() < rows)
        heights.append(QStringLiteral("0"));
    return heights.mid(0, rows);
}

// The table and the tables it lies in, innermost first.
void addTablesAt(const QTextDocument *doc, int position, QList<QTextTable *> &tables)
{
    // A hit test that finds nothing gives -1.
    if (position < 0 || position >= doc->characterCount())
        return;
    QTextCursor c(const_cast<QTextDocument *>(doc));
    c.setPosition(position);
    for (QTextFrame *frame = c.currentFrame(); frame; frame = frame->parentFrame())
        if (auto *table = qobject_cast<QTextTable *>(frame); table && !tables.contains(table))
            tables.append(table);
}

} // namespace

// Spans the outermost known column edges, since the first or last one may be NoEdge. Empty when no
// edge is known.
QRectF TWPTableGeometry::rect() const
{
    if (!isValid())
        return QRectF();
    qreal left = NoEdge, right = NoEdge;
    for (qreal e : ColumnEdge)
        if (!std::isnan(e)) {
            left = std::isnan(left) ? e : std::min(left, e);
            right = std::isnan(right) ? e : std::max(right, e);
        }
    if (std::isnan(left))
        return QRectF();
    return QRectF(QPointF(left, RowTop.first()), QPointF(right, RowBottom.last()));
}

// The result is filled in only at the very end, so a caller gets either complete rows or the
// geometry as constructed. Single column edges may still be NoEdge.
TWPTableGeometry tableGeometry(const QTextDocument *doc, QTextTable *table)
{
    TWPTableGeometry g;
    if (!doc || !table)
        return g;
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    const QTextTableFormat tf = table->format();
    const int rows = table->rows();
    const int cols = table->columns();
    if (rows <= 0 || cols <= 0)
        return g;
    const qreal spacing = tf.cellSpacing();
    // Lies beyond real coordinates, so the first measured cell replaces it in both the minimum and
    // the maximum.
    constexpr qreal Unset = 1e300;
    QList<qreal> top(rows, Unset);
    QList<qreal> bottom(rows, -Unset);
    QList<qreal> edges(cols + 1, NoEdge);
    QList<qreal> least(cols, MinimumColumnWidth);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // A merged cell is returned for each grid position it covers; it is measured only at
            // its top left one.
            if (cell.row() != r || cell.column() != c)
                continue;
            const QTextTableCellFormat cf = cell.format().toTableCellFormat();
            const QTextBlock firstBlock = cell.firstCursorPosition().block();
            const QRectF first = layout->blockBoundingRect(firstBlock);
            const QRectF last = layout->blockBoundingRect(cell.lastCursorPosition().block());
            top[r] =
                std::min(top[r], first.top() - cellPadding(cf, tf, wpCellTop) - cellBorderWidth(cf, tf, wpCellTop));
            // A cell's bottom counts for the last row it covers: one starting in row 1 with a row
            // span of 2 sets the bottom of row 2.
            qreal &b = bottom[r + cell.rowSpan() - 1];
            b = std::max(b, last.bottom() + cellPadding(cf, tf, wpCellBottom) + cellBorderWidth(cf, tf, wpCellBottom));
            // A cell across several columns does not tell which of them needs the room, so it sets
            // no minimum.
            if (cell.columnSpan() == 1) {
                // The widest word of the cell's paragraphs, with the cell's padding and borders.
                qreal words = 0;
                // Paragraphs without laid-out lines have no width to offer and are skipped. A
                // negative first-line indent takes nothing off the width.
                const int end = cell.lastCursorPosition().position();
                for (QTextBlock b = firstBlock; b.isValid() && b.position() <= end; b = b.next())
                    if (const QTextLayout *bl = b.layout(); bl && bl->lineCount() > 0)
                        words = std::max(words, bl->minimumWidth() + b.blockFormat().leftMargin() +
                                                    b.blockFormat().rightMargin() +
                                                    std::max<qreal>(0, b.blockFormat().textIndent()));
                // Rounding up plus one pixel leaves a little slack: words of 40.2 give 42, and
                // with paddings of 4 and borders of 1 on both sides the minimum is 52.
                least[c] = std::max(least[c],
                    std::ceil(words) + 1 + cellPadding(cf, tf, wpCellLeft) + cellPadding(cf, tf, wpCellRight) +
                        cellBorderWidth(cf, tf, wpCellLeft) + cellBorderWidth(cf, tf, wpCellRight));
            }
            const QTextLayout *tl = firstBlock.layout();
            if (!tl || tl->lineCount() == 0)
                continue;
            const QTextLine line = tl->lineAt(0);
            // The first cell that shows an edge decides it. A cell in column 1 spanning two
            // columns gives edges 1 and 3; edge 2 waits for a cell of another row.
            if (std::isnan(edges[c]))
                edges[c] = first.left() - cellPadding(cf, tf, wpCellLeft) - cellBorderWidth(cf, tf, wpCellLeft);
            const int end = c + cell.columnSpan();
            // The line's width is the room it was given, not the length of its text, so a short
            // text yields the same right edge as a long one.
            if (std::isnan(edges[end]))
                edges[end] = first.left() + line.x() + line.width() + firstBlock.blockFormat().rightMargin() +
                             cellPadding(cf, tf, wpCellRight) + cellBorderWidth(cf, tf, wpCellRight);
        }
    }
    // A row ends where the next one starts (unless a page break lies between them).
    for (int r = 0; r + 1 < rows; ++r)
        if (top[r + 1] < Unset && bottom[r] > -Unset && top[r + 1] - spacing >= bottom[r] &&
            top[r + 1] - spacing - bottom[r] < 1)
            bottom[r] = top[r + 1] - spacing;
    // A row in which no cell begins, for example because merged cells from above cover it, has no
    // top; the whole table then counts as not measurable.
    for (int r = 0; r < rows; ++r)
        if (top[r] >= Unset || bottom[r] <= -Unset)
            return g;
    g.Table = table;
    g.RowTop = top;
    g.RowBottom = bottom;
    g.ColumnEdge = edges;
    g.ColumnMinimum = least;
    return g;
}

// Looks at the column edges of the row under the point first, then at the bottoms of the rows. A
// row border wins only when it is strictly nearer: with a tolerance of 3, a column edge 2 away
// loses to a row bottom 1 away. The first table with a hit ends the search, so a nested table goes
// before the one around it.
TWPTableBorder tableBorderAt(const QTextDocument *doc, const QPointF &pos, qreal tolerance)
{
    TWPTableBorder found;
    if (!doc)
        return found;
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    QList<QTextTable *> tables;
    // Close to a border the point itself may hit text outside the table, so its neighbours on four
    // sides are tried as well.
    for (const QPointF &probe : {pos, pos + QPointF(0, -tolerance), pos + QPointF(0, tolerance),
             pos + QPointF(-tolerance, 0), pos + QPointF(tolerance, 0)})
        addTablesAt(doc, layout->hitTest(probe, Qt::FuzzyHit), tables);
    // Innermost first: a nested table lies after the table it is in.
    std::sort(tables.begin(), tables.end(),
        [](QTextTable *a, QTextTable *b) { return a->firstPosition() > b->firstPosition(); });
    for (QTextTable *table : tables) {
        const TWPTableGeometry g = tableGeometry(doc, table);
        if (!g.isValid() || !g.rect().adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(pos))
            continue;
        // Starts above the tolerance so that a border exactly at the tolerance still counts.
        qreal best = tolerance + 1;
        // Column edges of the row the point is in.
        for (int r = 0; r < g.RowTop.size(); ++r) {
            if (pos.y() < g.RowTop[r] || pos.y() > g.RowBottom[r])
                continue;
            // Goes from cell to cell, not column to column, so that an edge hidden inside a merged
            // cell of this row cannot be picked.
            for (int c = 0; c < table->columns();) {
                const QTextTableCell cell = table->cellAt(r, c);
                const int span = std::max(1, cell.columnSpan());
                for (int edge : {int(cell.column()), int(cell.column() + span)}) {
                    const qreal x = g.ColumnEdge.value(edge, NoEdge);
                    if (!std::isnan(x) && std::abs(pos.x() - x) <= tolerance && std::abs(pos.x() - x) < best) {
                        best = std::abs(pos.x() - x);
                        found = {TWPTableBorder::Column, table, edge, x};
                    }
                }
                // Advances by at least one column whatever the cell reports, so the loop ends.
                c = std::max(c + 1, cell.column() + span);
            }
            break;
        }
        // Row borders, across the table's width.
        const QRectF outline = g.rect();
        if (pos.x() >= outline.left() - tolerance && pos.x() <= outline.right() + tolerance) {
            for (int r = 0; r < g.RowBottom.size(); ++r) {
                const qreal d = std::abs(pos.y() - g.RowBottom[r]);
                if (d <= tolerance && d < best) {
                    best = d;
                    found = {TWPTableBorder::Row, table, r, g.RowBottom[r]};
                }
            }
        }
        if (found.Which != TWPTableBorder::None)
            return found;
    }
    return found;
}

// Gives the nearest allowed position without changing the table. A row border has only a lower
// limit, while a column edge must leave its neighbours their minimum widths.
qreal limitBorderPosition(const TWPTableGeometry &g, const TWPTableBorder &border, qreal position)
{
    if (!g.isValid())
        return position;
    if (border.Which == TWPTableBorder::Row) {
        const int r = std::clamp(border.Index, 0, int(g.RowTop.size()) - 1);
        return std::max(position, g.RowTop[r] + MinimumRowHeight);
    }
    const int cols = int(g.ColumnEdge.size()) - 1;
    const int k = std::clamp(border.Index, 0, cols);
    // The nearest edges shown on either side.
    qreal low = -1e300, high = 1e300;
    qreal room = 0;
    // Each column passed on the way to the nearest known edge needs its minimum. For edge 3 with
    // edge 2 unknown, edge 1 at 100 and minimums of 30 and 40, the lower limit is 170.
    for (int i = k - 1; i >= 0; --i) {
        room += g.ColumnMinimum.value(i, MinimumColumnWidth);
        if (!std::isnan(g.ColumnEdge[i])) {
            low = g.ColumnEdge[i] + room;
            break;
        }
    }
    room = 0;
    // The column to the left of edge i has index i - 1.
    for (int i = k + 1; i <= cols; ++i) {
        room += g.ColumnMinimum.value(i - 1, MinimumColumnWidth);
        if (!std::isnan(g.ColumnEdge[i])) {
            high = g.ColumnEdge[i] - room;
            break;
        }
    }
    if (k == 0) {
        // The left edge goes no further left than the text's edge.
        const qreal indent = g.Table->format().leftMargin();
        // Taking the indent off the present edge gives the text's edge: an edge at 60 with an
        // indent of 40 may go back to 20.
        low = g.ColumnEdge[0] - indent;
    }
    if (k == cols) {
        // The right edge goes no further right than the text's edge.
        const QTextDocument *doc = g.Table->document();
        const QTextFrame *parent = g.Table->parentFrame();
        // A nested table, or a document without a page width, gets no upper limit for its right
        // edge.
        if (doc && parent == doc->rootFrame() && doc->pageSize().width() > 0) {
            const QTextFrameFormat root = doc->rootFrame()->frameFormat();
            high = doc->pageSize().width() - root.rightMargin() - root.border() - root.padding();
        }
    }
    // The minimums do not fit between the neighbours, so the edge stays put; std::clamp also
    // requires low not to exceed high.
    if (low > high)
        return g.ColumnEdge[k];
    return std::clamp(position, low, high);
}

// Turns all columns into fixed widths and then shifts one edge. An inner edge trades width between
// its two neighbours, while the outer ones change the table's own width.
void moveColumnEdge(QTextCursor &cursor, const TWPTableGeometry &g, int edge, qreal x)
{
    if (!g.isValid() || cursor.document() != g.Table->document())
        return;
    QTextTable *table = g.Table;
    const int cols = table->columns();
    if (edge < 0 || edge > cols || std::isnan(g.ColumnEdge[edge]) || g.ColumnEdge.size() != cols + 1)
        return;
    const qreal dx = x - g.ColumnEdge[edge];
    // A shift this small leaves the document unchanged.
    if (std::abs(dx) < 0.01)
        return;
    QTextTableFormat tf = table->format();
    QList<QTextLength> constraints = tf.columnWidthConstraints();
    // Added entries are of variable length, so their widths are taken from the screen below.
    constraints.resize(cols);
    // The width a column takes on screen, from its edges (an edge no cell shows: spread evenly).
    QList<qreal> shown(cols, NoEdge);
    for (int c = 0; c < cols; ++c)
        if (!std::isnan(g.ColumnEdge[c]) && !std::isnan(g.ColumnEdge[c + 1]))
            shown[c] = g.ColumnEdge[c + 1] - g.ColumnEdge[c];
    // What a column takes beyond its width constraint (borders, spacing), as a fixed column
    // shows it.
    qreal overhead = NoEdge;
    // A column fixed at 100 that shows as 101 gives an overhead of 1, which is then taken off the
    // shown width of columns that are not fixed.
    for (int c = 0; c < cols && std::isnan(overhead); ++c)
        if (constraints[c].type() == QTextLength::FixedLength && !std::isnan(shown[c]) &&
            shown[c] >= constraints[c].rawValue())
            overhead = shown[c] - constraints[c].rawValue();
    // With collapsed borders neighbours share one, otherwise each column carries two.
    if (std::isnan(overhead))
        overhead = (tf.borderCollapse() ? 1 : 2) * tf.border() + tf.cellSpacing();
    const QRectF outline = g.rect();
    QList<qreal> widths(cols);
    for (int c = 0; c < cols; ++c) {
        if (constraints[c].type() == QTextLength::FixedLength)
            widths[c] = constraints[c].rawValue();
        else if (!std::isnan(shown[c]))
            widths[c] = std::max<qreal>(1, shown[c] - overhead);
        else
            widths[c] = std::max<qreal>(1, outline.width() / cols - overhead);
    }

    // The grid of right cell edges the file keeps, in twips from the row's left edge.
    QList<int> grid;
    const QStringList stored = tf.stringProperty(wp::TableGridTwips).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Stored edges are kept only when there is one per column and they rise strictly; "300,200" is
    // discarded and the grid rebuilt from the widths.
    if (stored.size() == cols) {
        for (const QString &s : stored) {
            bool ok = false;
            const int e = s.toInt(&ok);
            if (!ok || (!grid.isEmpty() && e <= grid.last())) {
                grid.clear();
                break;
            }
            grid.append(e);
        }
    }
    if (grid.size() != cols) {
        grid.clear();
        int pos = tf.intProperty(wp::TableLeftTwips);
        for (int c = 0; c < cols; ++c) {
            // At least one twip per column keeps the rebuilt edges rising.
            pos += std::max(1, wp::pixelsToTwips(widths[c]));
            grid.append(pos);
        }
    }
    const int dxTwips = wp::pixelsToTwips(dx);

    if (edge == 0) {
        // The table's indent is its row's left edge from the text's edge; one that hangs into
        // the margin (as files give them so that the cells' text lines up with the margin)
        // shows at the edge, and stays as it was until the table is indented.
        const qreal indent = std::max<qreal>(0, tf.leftMargin() + dx);
        // The first column gives up what the indent really gains, so the other columns stay in
        // place. With a margin of 10, a shift of -15 stops at indent 0 and widens the column by
        // 10, not 15.
        widths[0] -= indent - tf.leftMargin();
        tf.setProperty(wp::TableLeftTwips,
            indent > 0 ? wp::pixelsToTwips(indent) : std::min(0, tf.intProperty(wp::TableLeftTwips)));
        tf.setLeftMargin(indent);
    } else if (edge == cols) {
        widths[cols - 1] += dx;
        grid[cols - 1] += dxTwips;
    } else {
        // The sum stays the same: widths of 100 and 80 shifted by 15 become 115 and 65, and only
        // the grid edge between them moves.
        widths[edge - 1] += dx;
        widths[edge] -= dx;
        grid[edge - 1] += dxTwips;
    }
    QList<QTextLength> fixed;
    for (qreal w : widths)
        fixed.append(QTextLength(QTextLength::FixedLength, std::max<qreal>(1, w)));
    tf.setColumnWidthConstraints(fixed);
    QStringList gridText;
    for (int e : grid)
        gridText.append(QString::number(e));
    tf.setProperty(wp::TableGridTwips, gridText.join(QLatin1Char(',')));
    // Indent, widths and grid take effect together in one format change.
    table->setFormat(tf);
}

// The height is measured from the row's top. It is at least 1 twip because 0 means that no height
// is set, and being positive it replaces an exact height by a least one.
void setRowBottom(QTextCursor &cursor, const TWPTableGeometry &g, int row, qreal y)
{
    if (!g.isValid() || cursor.document() != g.Table->document() || row < 0 || row >= g.RowTop.size())
        return;
    QTextTable *table = g.Table;
    QTextTableFormat tf = table->format();
    QStringList heights = rowHeights(tf, table->rows());
    heights[row] = QString::number(std::max(1, wp::pixelsToTwips(y - g.RowTop[row])));
    tf.setProperty(wp::TableRowHeightsTwips, heights.join(QLatin1Char(',')));
    table->setFormat(tf);
    // Must follow setFormat, since the heights are read back from the table's format.
    applyRowHeights(cursor, table);
}

// Negative (exact) heights count too; an empty property converts to 0 and does not.
bool hasRowHeights(const QTextTable *table)
{
    if (!table)
        return false;
    const QStringList heights = table->format().stringProperty(wp::TableRowHeightsTwips).split(QLatin1Char(','));
    return std::any_of(heights.begin(), heights.end(), [](const QString &h) { return h.toInt() != 0; });
}

// Pads each cell at the bottom until its row reaches the set height. The added part is remembered
// in the cell's format, so that a later call can take it off, adjust it or, once the height is 0,
// remove it. The result tells whether a cell was changed.
bool applyRowHeights(QTextCursor &cursor, QTextTable *table)
{
    if (!table || cursor.document() != table->document())
        return false;
    QAbstractTextDocumentLayout *layout = table->document()->documentLayout();
    const QTextTableFormat tf = table->format();
    const int rows = table->rows();
    const int cols = table->columns();
    const QStringList heights = rowHeights(tf, rows);
    bool changed = false;
    for (int r = 0; r < rows; ++r) {
        // A negative height is an exact one; on screen it is a least one as well.
        const qreal height = wp::twipsToPixels(std::abs(heights[r].toInt()));
        for (int c = 0; c < cols; ++c) {
            QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            QTextTableCellFormat cf = cell.format().toTableCellFormat();
            const qreal oldFill = cf.doubleProperty(wp::CellRowFillPixels);
            qreal fill = 0;
            // The cell's padding without the fill of an earlier call; otherwise the fill would
            // grow with each call. A padding of 12 with a fill of 9 has a base of 3.
            const qreal base = cellPadding(cf, tf, wpCellBottom) - oldFill;
            // A cell spanning several rows gets no fill, as its height is not that of one row.
            if (height > 0 && cell.rowSpan() == 1) {
                const QRectF first = layout->blockBoundingRect(cell.firstCursorPosition().block());
                const QRectF last = layout->blockBoundingRect(cell.lastCursorPosition().block());
                const qreal natural = last.bottom() - first.top() + cellPadding(cf, tf, wpCellTop) + base +
                                      cellBorderWidth(cf, tf, wpCellTop) + cellBorderWidth(cf, tf, wpCellBottom);
                // Rounded to quarter pixels: a height of 40 over a natural 27.6 gives 12.5.
                // Content taller than the height gives 0, so text is not cut off.
                fill = std::max<qreal>(0, std::round((height - natural) * 4) / 4);
            }
            // Skipping smaller differences keeps repeated calls from rewriting formats and
            // reporting a change over rounding alone.
            if (std::abs(fill - oldFill) < 0.25)
                continue;
            cf.setBottomPadding(base + fill);
            if (fill > 0)
                cf.setProperty(wp::CellRowFillPixels, fill);
            else
                cf.clearProperty(wp::CellRowFillPixels);
            cell.setFormat(cf);
            changed = true;
        }
    }
    return changed;
}
