// Tables resized with the mouse: where a table's column and row borders lie on screen, which
// border a point is on, and what dragging one does to the table's format. Everything in the
// document's coordinates (layout pixels).
#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

class QTextDocument;
class QTextTable;
class QTextCursor;

// A table as laid out: the top and bottom of every row and the left edge of every grid column
// with the right edge of the last one (columns + 1 edges). An edge that no cell shows (inside
// merged cells in every row) is NaN.
struct TWPTableGeometry
{
    QTextTable *Table = nullptr;
    QList<qreal> RowTop;
    QList<qreal> RowBottom;
    QList<qreal> ColumnEdge;
    // The least each column may take: the widest word of its cells with their padding and
    // borders, at least MinimumColumnWidth.
    QList<qreal> ColumnMinimum;

    bool isValid() const { return Table && !RowTop.isEmpty() && ColumnEdge.size() >= 2; }
    // The table's outline, from its first to its last edge and row.
    QRectF rect() const;
};

TWPTableGeometry tableGeometry(const QTextDocument *doc, QTextTable *table);

// A table border under a point.
struct TWPTableBorder
{
    enum Kind
    {
        None,
        Column,
        Row
    };
    Kind Which = None;
    QTextTable *Table = nullptr;
    // Column: the grid edge, 0 (the table's left edge) to columns (its right edge).
    // Row: the row whose bottom border it is.
    int Index = -1;
    qreal Position = 0; // the border's x (Column) or y (Row)

    bool isOuterColumn(int columns) const { return Which == Column && (Index == 0 || Index == columns); }
};

// The border of the innermost table within tolerance of pos, None without one. Column borders
// are found only in the row the point is in (so an edge inside a merged cell is none).
TWPTableBorder tableBorderAt(const QTextDocument *doc, const QPointF &pos, qreal tolerance);

// The narrowest an empty column may get by dragging, in layout pixels.
constexpr qreal MinimumColumnWidth = 12;
// The lowest a row's height may be set by dragging, in layout pixels.
constexpr qreal MinimumRowHeight = 8;

// Where a dragged border may go: the position limited so that no column gets narrower than
// its minimum (see ColumnMinimum) and no row lower than MinimumRowHeight (and a table's left edge stays
// within the text).
qreal limitBorderPosition(const TWPTableGeometry &geometry, const TWPTableBorder &border, qreal position);

// Moves a column edge to x, through the cursor (so that the caller decides the undo step). An
// inner edge changes the widths of the columns on both sides, the table's width stays; the
// right edge changes the last column's width, the left edge the first column's and the
// table's indent. The columns get fixed widths (as laid out now), and the grid of right cell
// edges the file keeps moves along.
void moveColumnEdge(QTextCursor &cursor, const TWPTableGeometry &geometry, int edge, qreal x);

// Sets a row's minimum height so that its bottom border lies at y.
void setRowBottom(QTextCursor &cursor, const TWPTableGeometry &geometry, int row, qreal y);

// Whether any row of the table has a height of its own.
bool hasRowHeights(const QTextTable *table);

// Shows the minimum heights of a table's rows: the cells of a row lower than its height get
// the missing part as bottom padding, as a format of the screen only (the file keeps the
// height, not the padding). Nothing changes where everything fits already; True when it changed.
bool applyRowHeights(QTextCursor &cursor, QTextTable *table);
