// RTF reader: tables. Rows are built from their definitions, the grid of a table grows
// as rows with other cell edges come, and nested rows look ahead for their definition.
#include "WPRtfParser.h"
#include "WPRtfTokenizer.h"

#include <QTextBlock>
#include <QTextDocumentFragment>

#include <algorithm>

namespace wp::rtfreader {

namespace {

// Whether the cell of a row that begins at grid column col lies past the row's end: its left
// edge is at or past the row's last edge.
bool pastRowEnd(const TableLevel &level, int row, int col)
{
    return col > 0 && col <= level.grid.size() && row < level.rowEnds.size() &&
           level.grid[col - 1] >= level.rowEnds[row];
}

// Cells past the end of a row shorter than the table only fill the grid: they are marked
// so that writers leave them out.
void markFillers(const TableLevel &level)
{
    QTextTable *t = level.table;
    const int cols = t->columns();
    if (level.grid.size() != cols)
        return;
    const int rows = qMin(t->rows(), int(level.rowEnds.size()));
    for (int r = 0; r < rows; ++r) {
        const int end = level.rowEnds[r];
        if (end >= level.grid.last())
            continue;
        for (int c = 1; c < cols; ++c) {
            if (!pastRowEnd(level, r, c))
                continue;
            const QTextTableCell cell = t->cellAt(r, c);
            if (!cell.isValid() || cell.row() != r || cell.column() != c || cell.format().boolProperty(CellFiller))
                continue;
            QTextTableCellFormat filler;
            filler.setProperty(CellFiller, true);
            QTextTableCell(cell).setFormat(filler);
        }
    }
}

// The padding a row gives its cells on one side: its own, else the gap on the left and right.
int rowPaddingOn(const Padding &padding, int gap, int side)
{
    if (padding.unit[side] == 3)
        return padding.value[side];
    return (side == BorderLeft || side == BorderRight) ? qMax(0, gap) : 0;
}

// A table is written with the padding and gap of its last row for all rows. The cells of a row
// that padded them otherwise keep what it gave as their own padding. (Cells are looked up
// before any is changed: each change makes the table rebuild its grid on the next look-up.)
void keepRowPaddings(const TableLevel &level)
{
    QTextTable *t = level.table;
    QList<QPair<QTextTableCell, QTextTableCellFormat>> changed;
    for (int r = 0; r < level.rowPaddings.size() && r < t->rows(); ++r) {
        const TableLevel::RowPadding &row = level.rowPaddings[r];
        QList<int> sides;
        for (int side = 0; side < 4; ++side)
            if (rowPaddingOn(row.padding, row.gap, side) != rowPaddingOn(level.tablePadding, level.tableGap, side))
                sides.append(side);
        if (sides.isEmpty())
            continue;
        for (int c = 0; c < t->columns(); ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            QTextTableCellFormat fmt = cell.format().toTableCellFormat();
            const QTextTableCellFormat before = fmt;
            for (int side : sides)
                if (!fmt.hasProperty(CellPaddingTwips + side))
                    fmt.setProperty(CellPaddingTwips + side, rowPaddingOn(row.padding, row.gap, side));
            if (fmt != before)
                changed.append({cell, fmt});
        }
    }
    for (auto &[cell, fmt] : changed)
        cell.setFormat(fmt);
}

// Table-wide properties are set once, when the table is complete: each change of a
// table's format costs a pass over all of its cells.
void applyTableFormat(const TableLevel &level)
{
    QTextTable *t = level.table;
    if (!t)
        return;
    if (level.row + 1 < t->rows())
        t->removeRows(level.row + 1, t->rows() - level.row - 1);
    QTextTableFormat tf = t->format();
    QStringList grid;
    for (int e : level.grid)
        grid.append(QString::number(e));
    tf.setProperty(TableGridTwips, grid.join(QLatin1Char(',')));
    // The columns are as wide as the grid makes them, the first from the row's left edge.
    if (!level.grid.isEmpty() && level.grid.size() == t->columns()) {
        QList<QTextLength> widths;
        int left = qMin(level.tableLeft, level.grid.first() - 1);
        for (int e : level.grid) {
            widths.append(QTextLength(QTextLength::FixedLength, twipsToPixels(qMax(1, e - left))));
            left = e;
        }
        tf.setColumnWidthConstraints(widths);
    }
    tf.setProperty(TableLeftTwips, level.tableLeft);
    // A row that starts right of the text's edge indents the table; one that hangs into the
    // margin shows at the edge.
    if (level.tableLeft > 0)
        tf.setLeftMargin(twipsToPixels(qMin(level.tableLeft, RtfWidestTwips)));
    // -1: the file gave the rows no gap, and the copy gives them none either.
    tf.setProperty(TableGapTwips, level.tableGap);
    tf.setProperty(TableRowHeightsTwips, level.heights);
    tf.setAlignment(level.tableAlign);
    if (level.anyRowFlags)
        tf.setProperty(TableRowFlags, level.rowFlags);
    if (level.headerRows > 0)
        tf.setHeaderRowCount(qMin(level.headerRows, t->rows()));
    level.tablePadding.apply(tf, TablePaddingTwips);
    keepRowPaddings(level);
    const QMap<int, QVariant> borders = level.tableBorders.properties();
    for (auto it = borders.begin(); it != borders.end(); ++it)
        tf.setProperty(it.key(), it.value());
    // Qt draws the outer border of the table as one frame.
    const int kind = tf.intProperty(borderProperty(BorderTop, BorderKind));
    if (kind != int(BorderStyle::None)) {
        const int width = tf.intProperty(borderProperty(BorderTop, BorderWidthTwips));
        const QVariant color = tf.property(borderProperty(BorderTop, BorderColor));
        tf.setBorder(qMax(1.0, twipsToPixels(width ? width : 15)));
        tf.setBorderCollapse(true);
        tf.setBorderBrush(
            color.isValid() && color.toInt() >= 0 ? QColor::fromRgb(QRgb(color.toInt())) : QColor(Qt::black));
    }
    t->setFormat(tf);
    markFillers(level);
}

// Merging cells is safe only when no cell reaches out of the rectangle: Qt's table
// does not check this itself.
bool canMerge(QTextTable *t, int row, int col, int numRows, int numCols)
{
    if (!t || row < 0 || col < 0 || numRows < 1 || numCols < 1 || row + numRows > t->rows() ||
        col + numCols > t->columns())
        return false;
    for (int r = row; r < row + numRows; ++r) {
        for (int c = col; c < col + numCols; ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            if (!cell.isValid() || cell.row() < row || cell.column() < col ||
                cell.row() + cell.rowSpan() > row + numRows || cell.column() + cell.columnSpan() > col + numCols)
                return false;
        }
    }
    return true;
}

// Qt's table puts the new cell of each row in front of the cell it finds at the place of
// insertion. Where that is the continuation of a cell merged down from an earlier row, the
// new cell lands in that earlier row, and the table's grid no longer matches its cells
// (look-ups then give cells of other rows, and later merges write out of bounds). Such a
// column is not inserted; the grid edge it was for maps to the nearest column instead.
bool canInsertColumn(const QTextTable *t, int pos)
{
    const int cols = t->columns();
    for (int r = 0; r < t->rows(); ++r) {
        const QTextTableCell cell = t->cellAt(r, qMin(pos, cols - 1));
        if (cell.row() != r && (pos >= cols || cell.column() == pos))
            return false;
    }
    return true;
}

// Appends a column to the table. Qt gives the new cells the format of the cells before them,
// with the width the file gave those and the cells of no width merged into them: the new cells
// have neither.
void appendColumn(QTextTable *t)
{
    t->appendColumns(1);
    const int last = t->columns() - 1;
    for (int r = 0; r < t->rows(); ++r) {
        QTextTableCell cell = t->cellAt(r, last);
        if (cell.row() != r || cell.column() != last)
            continue;
        QTextTableCellFormat fmt = cell.format().toTableCellFormat();
        if (fmt.hasProperty(CellMergedAway) || fmt.hasProperty(CellWidthTwips) || fmt.hasProperty(CellWidthPercent)) {
            fmt.clearProperty(CellMergedAway);
            fmt.clearProperty(CellWidthTwips);
            fmt.clearProperty(CellWidthPercent);
            cell.setFormat(fmt);
        }
    }
}

} // namespace

// Qt joins the texts of merged cells. A cell that begins with a table begins with an empty
// paragraph that only holds the table's start, which no file gives in the middle of a cell:
// there the paragraph before the table holds its start, or, after another table, one empty
// paragraph stands between the tables. Such an empty paragraph goes after a paragraph with
// text, and the second of two after a table; the one before keeps its format. Qt's frames
// are known only outside the reader's edit block.
void joinParagraphsBetweenTables(const QTextTableCell &cell)
{
    enum class Kind
    {
        Table,
        Other,
        Text,
        Empty
    };
    struct Item
    {
        Kind kind;
        int position;
    };
    QList<Item> items;
    QList<int> extra; // positions of the empty paragraphs that go
    for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
        if (qobject_cast<QTextTable *>(it.currentFrame())) {
            const qsizetype n = items.size();
            if (n >= 2 && items[n - 1].kind == Kind::Empty &&
                (items[n - 2].kind == Kind::Text ||
                    (n >= 3 && items[n - 2].kind == Kind::Empty && items[n - 3].kind == Kind::Table)))
                extra.append(items[n - 1].position);
            items.append({Kind::Table, -1});
        } else if (it.currentFrame()) {
            items.append({Kind::Other, -1});
        } else {
            const QTextBlock b = it.currentBlock();
            items.append({b.length() > 1 ? Kind::Text : b.textList() ? Kind::Other : Kind::Empty, b.position()});
        }
    }
    for (auto p = extra.crbegin(); p != extra.crend(); ++p) {
        QTextCursor c(cell.firstCursorPosition());
        c.setPosition(*p);
        const QTextBlock before = c.block().previous();
        const QTextBlockFormat keep = before.blockFormat();
        c.deletePreviousChar();
        if (c.blockFormat() != keep)
            c.setBlockFormat(keep);
    }
}

namespace {

// The paragraphs of a table cell, nested tables' included, in text order.
QList<QTextBlock> cellParagraphs(const QTextTableCell &cell)
{
    QList<QTextBlock> out;
    const QTextDocument *doc = cell.firstCursorPosition().document();
    for (QTextBlock b = doc->findBlock(cell.firstPosition()); b.isValid() && b.position() <= cell.lastPosition();
         b = b.next())
        out.append(b);
    return out;
}

// Qt's table removes the mark of each cell it merges away, and paragraphs around it take
// other paragraphs' formats: the last paragraph of the cell before it in the text, and the
// paragraphs moved into the merged cell. Each keeps its own: where the cell before lies
// outside the merged cells (rows below the first, right of a column), by its place; the
// merged cell's by their order (the first cell's, then those of each cell merged into it
// that holds anything; Qt drops the empty ones).
void mergeKeepingFormats(QTextTable *t, int row, int col, int numRows, int numCols)
{
    struct Kept
    {
        QTextCursor at;
        QTextBlockFormat block;
    };
    QList<Kept> kept;
    if (col > 0 || col + numCols < t->columns()) {
        for (int r = row + 1; r < row + numRows; ++r) {
            const QTextBlock before = t->cellAt(r, col).firstCursorPosition().block().previous();
            if (before.isValid())
                kept.append({QTextCursor(before), before.blockFormat()});
        }
    }
    QList<QTextBlockFormat> merged;
    for (int r = row; r < row + numRows; ++r)
        for (int c = col; c < col + numCols; ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            const bool first = r == row && c == col;
            if (cell.row() != r || cell.column() != c ||
                (!first && cell.firstCursorPosition() == cell.lastCursorPosition()))
                continue;
            for (const QTextBlock &b : cellParagraphs(cell))
                merged.append(b.blockFormat());
        }
    // The merged cell's bottom border is its last row's, as other readers show it.
    const QTextTableCellFormat last = t->cellAt(row + numRows - 1, col).format().toTableCellFormat();
    t->mergeCells(row, col, numRows, numCols);
    if (numRows > 1) {
        QTextTableCell cell = t->cellAt(row, col);
        QTextTableCellFormat fmt = cell.format().toTableCellFormat();
        const QTextTableCellFormat before = fmt;
        for (const int p : {borderProperty(BorderBottom, BorderKind), borderProperty(BorderBottom, BorderWidthTwips),
                 borderProperty(BorderBottom, BorderColor), borderProperty(BorderBottom, BorderSpaceTwips),
                 int(QTextFormat::TableCellBottomBorder), int(QTextFormat::TableCellBottomBorderStyle),
                 int(QTextFormat::TableCellBottomBorderBrush)}) {
            if (last.hasProperty(p))
                fmt.setProperty(p, last.property(p));
            else
                fmt.clearProperty(p);
        }
        if (fmt != before)
            cell.setFormat(fmt);
    }
    for (Kept &k : kept)
        if (k.at.blockFormat() != k.block)
            k.at.setBlockFormat(k.block);
    const QList<QTextBlock> now = cellParagraphs(t->cellAt(row, col));
    if (now.size() != merged.size())
        return;
    for (qsizetype i = 0; i < now.size(); ++i)
        if (now[i].blockFormat() != merged[i])
            QTextCursor(now[i]).setBlockFormat(merged[i]);
}

// Merges the cells merged down, once the table's grid is complete.
void mergeDownRuns(TableLevel &level)
{
    QTextTable *t = level.table;
    level.endedRuns += level.downRuns;
    level.downRuns.clear();
    for (const TableLevel::DownRun &run : std::as_const(level.endedRuns)) {
        if (!t)
            break;
        if (canMerge(t, run.topRow, run.col, run.lastRow - run.topRow + 1, run.span)) {
            mergeKeepingFormats(t, run.topRow, run.col, run.lastRow - run.topRow + 1, run.span);
            if (level.mergedCells.size() < 4096)
                level.mergedCells.append(t->cellAt(run.topRow, run.col).firstCursorPosition());
        }
    }
    level.endedRuns.clear();
}

// A cell merged into the one before it that has no width of its own takes no column.
bool mergedAway(const RowDef &def, qsizetype i)
{
    if (i < 1 || i >= def.cells.size())
        return false;
    const CellDef &c = def.cells[i];
    return c.hmerge && !c.hmergeFirst && clampTwips(c.right) <= clampTwips(def.cells[i - 1].right);
}

QList<int> edgesOf(const RowDef &def)
{
    QList<int> edges;
    int last = def.left;
    for (qsizetype i = 0; i < def.cells.size(); ++i) {
        int e = clampTwips(def.cells[i].right);
        if (mergedAway(def, i))
            e = last;
        else if (e <= last)
            e = last + 1;
        edges.append(e);
        last = e;
    }
    return edges;
}

} // namespace

void Parser::ensureDepth(int want)
{
    Sink &s = sink();
    while (s.tables.size() > want)
        closeTable(s);
    for (int d = 1; d <= want; ++d) {
        if (s.tables.size() < d) {
            if (s.tables.size() == d - 1)
                openTable(s);
            if (s.tables.size() < d)
                return;
        }
        TableLevel &level = s.tables[d - 1];
        if (!level.rowOpen)
            startRow(s, level, d);
        else if (level.needMove && s.tables.size() == d)
            moveToCell(s, level);
    }
}

void Parser::openTable(Sink &s)
{
    flush(s);
    // An empty paragraph that only holds the cursor is not kept before the table: the
    // paragraph before it holds the table's start. An empty one would not be shown then,
    // so the cursor's paragraph stays in its place, unless that one follows a table (it
    // holds the start of this one, as between two tables).
    QTextBlock block = s.cur.block();
    if (block.length() == 1 && s.cur.atBlockStart() && block.previous().isValid() &&
        (block.previous().length() > 1 || block.previous() == s.afterTable)) {
        QTextCursor prev(block.previous());
        QTextTable *here = s.cur.currentTable();
        if (prev.currentFrame() == s.cur.currentFrame() &&
            (!here || here->cellAt(prev.position()) == here->cellAt(s.cur.position()))) {
            const QTextBlockFormat keep = prev.blockFormat();
            s.cur.deletePreviousChar();
            s.cur.setBlockFormat(keep);
        }
    }
    // The empty first paragraph of a cell that only holds the table's start has no format
    // from the file (Qt made it from another paragraph, list and all), and writers leave it
    // out: it takes the plain one. (Qt's frames are not known inside the reader's edit
    // block: the table is the level's.)
    if (QTextTable *here = s.tables.isEmpty() ? nullptr : s.tables.last().table) {
        block = s.cur.block();
        const QTextTableCell cell = here->cellAt(block.position());
        if (cell.isValid() && block.length() == 1 && block.position() == cell.firstPosition() &&
            block.blockFormat() != QTextBlockFormat())
            s.cur.setBlockFormat(QTextBlockFormat());
    }
    TableLevel level;
    s.tables.append(level);
    s.parOpened = QTextBlock();
}

void Parser::moveParagraphIntoTable(Sink &s)
{
    s.parMoved = true;
    flush(s);
    // Fields and bookmarks hold positions in the text: a paragraph with one stays where it is.
    const int blockStart = s.cur.block().position();
    if (!m_fields.isEmpty())
        return;
    for (auto it = m_doc->fields().crbegin(); it != m_doc->fields().crend(); ++it) {
        if (it->result.document() != s.doc)
            continue;
        if (it->result.selectionEnd() >= blockStart)
            return;
        break;
    }
    for (auto it = m_doc->bookmarks().crbegin(); it != m_doc->bookmarks().crend(); ++it) {
        if (it->range.document() != s.doc)
            continue;
        if (it->range.selectionEnd() >= blockStart)
            return;
        break;
    }
    for (const auto &start : std::as_const(m_bookmarkStarts))
        if (start.first < m_sinks.size() && m_sinks[start.first].doc == s.doc && start.second >= blockStart)
            return;
    QTextCursor text = s.cur;
    text.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    const QTextDocumentFragment fragment = text.selection();
    text.removeSelectedText();
    s.parHasContent = false;
    ensureDepth(qMin(st().itap, m_limits.maxTableDepth));
    s.cur.insertFragment(fragment);
    s.parHasContent = true;
    s.parMoved = true;
}

// At the end of the input: the tables still open get their merges and table formats.
void Parser::finishTables(Sink &s)
{
    for (TableLevel &level : s.tables) {
        mergeDownRuns(level);
        applyTableFormat(level);
        m_mergedCells += level.mergedCells;
    }
}

void Parser::closeTable(Sink &s)
{
    flush(s);
    TableLevel level = s.tables.takeLast();
    if (!level.table)
        return;
    if (level.rowOpen)
        finishRow(s, level, level.def);
    mergeDownRuns(level);
    applyTableFormat(level);
    m_mergedCells += level.mergedCells;
    s.cur = level.table->lastCursorPosition();
    s.cur.movePosition(QTextCursor::NextBlock);
    s.parOpened = QTextBlock();
    s.afterTable = s.cur.block();
}

// A new column costs a cell in every row. Where the budget runs short, the rows made
// ahead and not used yet go first and give their cells back: a table that fits the
// budget must not lose columns to rows it never had.
bool Parser::spendCellsForColumn(TableLevel &level)
{
    QTextTable *t = level.table;
    if (spendCells(t->rows()))
        return true;
    const int ahead = t->rows() - level.row - 1;
    if (ahead <= 0)
        return false;
    t->removeRows(level.row + 1, ahead);
    m_cellBudget += qint64(ahead) * t->columns();
    return spendCells(t->rows());
}

int Parser::insertGridEdge(TableLevel &level, int edge)
{
    // Index of the first edge >= edge; split the grid column there when new.
    int k = 0;
    while (k < level.grid.size() && level.grid[k] < edge)
        ++k;
    if (k < level.grid.size() && level.grid[k] == edge)
        return k;
    QTextTable *t = level.table;
    if (t->columns() >= m_limits.maxColumns || !spendCellsForColumn(level))
        return qMin(k, level.grid.size() - 1);
    if (!canInsertColumn(t, k >= level.grid.size() ? t->columns() : k))
        return qMin(k, level.grid.size() - 1);
    if (k >= level.grid.size()) {
        appendColumn(t);
        level.grid.append(edge);
        return level.grid.size() - 1;
    }
    // Column k is split: a new column goes before it, and cells of earlier rows that
    // started at k are widened over it again.
    t->insertColumns(k, 1);
    level.grid.insert(k, edge);
    // Runs not merged yet move and widen as their cells do below.
    for (QList<TableLevel::DownRun> *runs : {&level.downRuns, &level.endedRuns}) {
        for (TableLevel::DownRun &run : *runs) {
            if (run.col == k || (run.col < k && run.col + run.span > k))
                ++run.span;
            else if (run.col > k)
                ++run.col;
        }
    }
    for (int r = 0; r < level.row; ++r) { // the row being started is merged as its definition says
        QTextTableCell old = t->cellAt(r, k + 1);
        if (old.isValid() && old.row() == r && old.column() == k + 1) {
            const int span = old.columnSpan();
            const int rows = old.rowSpan();
            if (!canMerge(t, r, k, rows, span + 1))
                continue;
            const QString before = old.firstCursorPosition().block().text();
            t->mergeCells(r, k, rows, span + 1);
            // Merging into the new empty cell puts a blank before the old text.
            QTextCursor c = t->cellAt(r, k).firstCursorPosition();
            if (c.block().text().size() == before.size() + 1 && c.block().text().startsWith(QLatin1Char(' ')))
                c.deleteChar();
        }
    }
    return k;
}

void Parser::startRow(Sink &s, TableLevel &level, int depth)
{
    flush(s);
    RowDef def;
    if (depth > 1 && m_nestDefsByDepth.contains(depth)) {
        def = m_nestDefsByDepth.take(depth);
    } else {
        if (depth > 1 && !m_nestDefAhead)
            m_nestDefAhead = readNestDefAhead(depth);
        def = depth == 1 ? m_rowDef : m_nestDefAhead ? m_nestDef : level.lastDef;
    }
    if (depth > 1)
        m_nestDefAhead = false;
    if (def.cells.size() > m_limits.maxColumns)
        def.cells.resize(m_limits.maxColumns);
    const QList<int> edges = edgesOf(def);
    const int n = int(edges.size());
    if (!level.table) {
        // Cells merged away share the edge of the cell before them: they take no column.
        QList<int> grid = edges;
        grid.erase(std::unique(grid.begin(), grid.end()), grid.end());
        const int cols = qMax(1, int(grid.size()));
        if (!spendCells(cols))
            return;
        QTextTableFormat tf;
        tf.setBorder(0);
        tf.setCellSpacing(0);
        tf.setCellPadding(twipsToPixels(std::max(0, def.gap)));
        level.table = s.cur.insertTable(1, cols, tf);
        level.grid = grid;
        level.row = 0;
    } else if (level.row + 1 < level.table->rows()) {
        ++level.row; // a row made ahead of time
        if (!level.grid.isEmpty())
            for (int e : edges)
                insertGridEdge(level, e);
    } else {
        // Rows are made ahead in growing batches: every change of the table's
        // structure costs a pass over all of its cells on the next look-up. Rows
        // made ahead are plain; columns inserted later reach them too, and the ones
        // left over go when the table ends.
        const int cols = qMax(1, level.table->columns());
        const int batch =
            int(qBound(qint64(1), qMin(qint64(level.table->rows() / 2 + 1), m_cellBudget / cols), qint64(4096)));
        if (!spendCells(qint64(batch) * cols)) {
            // Out of room: the row's content joins the last row.
            level.rowOpen = true;
            level.cellCol.clear();
            level.cellSpan.clear();
            level.cell = 0;
            level.needMove = false;
            return;
        }
        level.table->appendRows(batch);
        ++level.row;
        if (!level.grid.isEmpty() || level.row == 0)
            for (int e : edges)
                insertGridEdge(level, e);
    }
    level.def = def;
    level.cellCol.clear();
    level.cellSpan.clear();
    QTextTable *t = level.table;
    if (n && !level.grid.isEmpty()) {
        int from = 0;
        for (int i = 0; i < n; ++i) {
            if (mergedAway(def, i)) {
                level.cellCol.append(level.cellCol.last());
                level.cellSpan.append(0);
                continue;
            }
            int to = int(level.grid.indexOf(edges[i]));
            if (to < 0)
                to = qMin<int>(from, t->columns() - 1);
            to = qMax(to, from);
            to = qMin(to, t->columns() - 1);
            level.cellCol.append(qMin(from, t->columns() - 1));
            level.cellSpan.append(qMax(1, to - from + 1));
            from = to + 1;
        }
        // Horizontal merges: continuation cells join the cell before them.
        for (int i = 1; i < n; ++i) {
            if (def.cells[i].hmerge && !def.cells[i].hmergeFirst) {
                int first = i - 1;
                while (first > 0 && def.cells[first].hmerge && !def.cells[first].hmergeFirst)
                    --first;
                if (mergedAway(def, i)) {
                    level.cellCol[i] = level.cellCol[first];
                    continue;
                }
                const int endCol = level.cellCol[i] + level.cellSpan[i];
                level.cellSpan[first] = endCol - level.cellCol[first];
                level.cellCol[i] = level.cellCol[first];
                level.cellSpan[i] = 0;
            }
        }
        for (int i = 0; i < n; ++i) {
            if (level.cellSpan[i] > 1) {
                if (canMerge(t, level.row, level.cellCol[i], 1, level.cellSpan[i]))
                    t->mergeCells(level.row, level.cellCol[i], 1, level.cellSpan[i]);
            }
        }
    }
    level.rowOpen = true;
    level.cell = 0;
    moveToCell(s, level);
}

// Other writers give a nested row's definition only after its cells, in the group that
// ends the row. Merged cells and the row's grid must be known when the row starts, so the
// group is looked for ahead: the first one met at the row's own depth (deeper rows end
// with theirs first). The search ends with the row, and all searches share a budget.
bool Parser::readNestDefAhead(int depth)
{
    const char *p = m_at;
    const char *end = m_data.constData() + m_data.size();
    if (!p || m_lookBudget <= 0)
        return false;
    end = p + qMin<qint64>(end - p, m_lookBudget);
    const char *start = p;
    int itap = depth;
    QList<int> outer; // depth of the groups around, to restore at their ends
    const char *props = nullptr;
    WPRtfTokenizer ahead(p, end);
    while (!props) {
        const WPRtfToken t = ahead.next(true);
        if (t.kind == WPRtfToken::End)
            break;
        if (t.kind == WPRtfToken::GroupOpen) {
            if (outer.size() < 256)
                outer.append(itap);
        } else if (t.kind == WPRtfToken::GroupClose) {
            if (!outer.isEmpty())
                itap = outer.takeLast();
        } else if (t.kind == WPRtfToken::Word) {
            const std::string_view word = t.word;
            if (word == "pard")
                itap = 0;
            else if (word == "intbl")
                itap = qMax(itap, 1);
            else if (word == "itap")
                itap = t.param;
            else if (word == "nesttableprops" && itap == depth)
                props = ahead.position();
            else if (word == "row" || word == "cell" || word == "qnnestrowd" || (word == "nestrow" && itap <= depth))
                break; // the row ends without a definition
        }
    }
    m_lookBudget -= ahead.position() - start;
    if (!props)
        return false;

    // Only the words of a row definition are taken, in a state of their own. The state
    // stack is not grown: callers up the stack hold references into it.
    const State here = st();
    st().dest = Dest::RowDef;
    st().destOwner = false;
    st().nestProps = true;
    st().borderTarget = BorderTarget::None;
    const bool star = m_star;
    const int skip = m_skip;
    int groups = 0;
    WPRtfTokenizer def(props, end);
    while (groups >= 0) {
        const WPRtfToken t = def.next(true);
        if (t.kind == WPRtfToken::End)
            break;
        if (t.kind == WPRtfToken::GroupOpen) {
            ++groups;
        } else if (t.kind == WPRtfToken::GroupClose) {
            --groups;
        } else if (t.kind == WPRtfToken::Word && groups == 0) {
            const WPRtfKeyword *entry = rtfKeyword(t.word);
            if (entry && (entry->topic == WPRtfTopic::Row || entry->topic == WPRtfTopic::Border)) {
                m_star = false;
                m_skip = 0;
                handleWord(t.word, t.hasParam, t.param);
            }
        }
    }
    m_lookBudget -= def.position() - props;
    m_star = star;
    m_skip = skip;
    st() = here;
    return true;
}

void Parser::moveToCell(Sink &s, TableLevel &level)
{
    level.needMove = false;
    QTextTable *t = level.table;
    if (!t)
        return;
    flush(s);
    int col;
    if (level.cell < level.cellCol.size()) {
        col = level.cellCol[level.cell];
    } else {
        col = level.cell;
        if (level.cellCol.size() > 0)
            col = level.cellCol.last() + qMax(1, level.cellSpan.last()) + (level.cell - int(level.cellCol.size()));
        if (col >= t->columns()) {
            if (t->columns() < m_limits.maxColumns && spendCells(t->rows())) {
                if (canInsertColumn(t, t->columns())) {
                    appendColumn(t);
                    if (!level.grid.isEmpty())
                        level.grid.append(level.grid.last() + 1440);
                }
            }
            col = t->columns() - 1;
        }
    }
    const int row = qMin(level.row, t->rows() - 1);
    s.cur = t->cellAt(row, qBound(0, col, t->columns() - 1)).lastCursorPosition();
}

void Parser::cellEnd(bool nested)
{
    if (m_overflowDepth > 0 || st().dest != Dest::Normal)
        return;
    State &state = st();
    if (state.itap < 1)
        state.itap = 1;
    if (nested && state.itap < 2)
        state.itap = 2;
    prepareContent();
    Sink &s = sink();
    if (s.tables.isEmpty())
        return;
    flush(s);
    TableLevel &level = s.tables.last();
    // The end of an empty cell merged into the one before leaves that cell's last
    // paragraph as it is.
    if (s.parHasContent || level.cell >= level.cellSpan.size() || level.cellSpan[level.cell] != 0)
        applyBlockFormat(s);
    s.parHasContent = false;
    ++level.cell;
    level.needMove = true;
}

void Parser::rowEnd(bool nested)
{
    if (m_overflowDepth > 0 || st().dest != Dest::Normal)
        return;
    Sink &s = sink();
    const int depth = qMin(nested ? qMax(2, st().itap) : 1, m_limits.maxTableDepth);
    while (s.tables.size() > depth)
        closeTable(s);
    if (s.tables.size() < depth)
        return; // a row end without a table is ignored
    TableLevel &level = s.tables.last();
    if (!level.rowOpen)
        return;
    if (s.parHasContent) { // text after the last cell end belongs to the last cell
        flush(s);
        applyBlockFormat(s);
        s.parHasContent = false;
    }
    finishRow(s, level, nested ? m_nestDef : m_rowDef);
    level.rowOpen = false;
    level.needMove = false;
}

void Parser::finishRow(Sink &s, TableLevel &level, const RowDef &defIn)
{
    QTextTable *t = level.table;
    if (!t)
        return;
    RowDef def = defIn;
    if (def.cells.size() > m_limits.maxColumns)
        def.cells.resize(m_limits.maxColumns);
    const QList<int> edges = edgesOf(def);
    // A row placed by another definition than the one at its end (a new one given inside
    // the row) stands on the grid the first one gave: its cells are as wide as their columns.
    const bool placedByOther = !level.cellCol.isEmpty() && !level.grid.isEmpty() && edgesOf(level.def) != edges;
    // A row built without a definition takes the grid of the one given at its end.
    if (level.cellCol.isEmpty()) {
        for (int i = 0; i < def.cells.size() && i < t->columns(); ++i) {
            level.cellCol.append(i);
            level.cellSpan.append(1);
        }
        if (level.grid.isEmpty() && level.row == 0 && edges.size() == t->columns())
            level.grid = edges;
    }
    // Cells are looked up before any is changed: each change makes the table rebuild
    // its grid on the next look-up.
    struct Pending
    {
        QTextTableCell cell;
        QTextTableCellFormat format;
        int aboveRow;
        int col;
        int span;
    };
    QList<Pending> pending;
    int prev = def.left;
    for (int i = 0; i < def.cells.size() && i < level.cellCol.size(); ++i) {
        const CellDef &cd = def.cells[i];
        const int right = i < edges.size() ? edges[i] : prev;
        if (level.cellSpan.value(i) == 0) { // merged into the cell before
            prev = right;
            continue;
        }
        QTextTableCellFormat fmt = cd.format;
        int endRight = right;
        int away = 0;
        for (int j = i + 1; j < def.cells.size() && level.cellSpan.value(j, 1) == 0; ++j) {
            endRight = j < edges.size() ? edges[j] : endRight;
            if (mergedAway(def, j))
                ++away;
        }
        if (away)
            fmt.setProperty(CellMergedAway, away);
        fmt.setProperty(CellWidthTwips, endRight - prev);
        if (cd.widthUnit == 2)
            fmt.setProperty(CellWidthPercent, cd.width * 2);
        // Qt shows the cell's own padding, or else the row's.
        for (int side = 0; side < 4; ++side) {
            int twips = -1;
            if (fmt.hasProperty(CellPaddingTwips + side))
                twips = fmt.intProperty(CellPaddingTwips + side);
            else if (def.padding.unit[side] == 3)
                twips = def.padding.value[side];
            if (twips < 0)
                continue;
            const qreal px = twipsToPixels(twips);
            switch (side) {
            case BorderTop: fmt.setTopPadding(px); break;
            case BorderLeft: fmt.setLeftPadding(px); break;
            case BorderBottom: fmt.setBottomPadding(px); break;
            default: fmt.setRightPadding(px); break;
            }
        }
        prev = right;
        QTextTableCell cell = t->cellAt(level.row, level.cellCol[i]);
        if (!cell.isValid() || cell.row() != level.row)
            continue;
        if (placedByOther && cell.column() + cell.columnSpan() <= level.grid.size()) {
            const int first = cell.column(), last = first + cell.columnSpan() - 1;
            const int left = first > 0 ? level.grid[first - 1] : qMin(def.left, level.grid.first() - 1);
            fmt.setProperty(CellWidthTwips, level.grid[last] - left);
        }
        Pending p{cell, fmt, -1, level.cellCol[i], cell.columnSpan()};
        // Vertical merge: join the cell above when it covers the same columns and is a cell of
        // its row, not one that only fills it past its end (which writers leave out).
        if (cd.vmerge && !cd.vmergeFirst && level.row > 0) {
            const int col = level.cellCol[i];
            const QTextTableCell above = t->cellAt(level.row - 1, col);
            if (!pastRowEnd(level, level.row - 1, col) && above.isValid() && above.column() == col &&
                above.columnSpan() == cell.columnSpan())
                p.aboveRow = above.row();
        }
        pending.append(p);
    }
    for (Pending &p : pending) {
        // Rows made ahead copy the formats of the row above; most need no change.
        QTextCharFormat have = p.cell.format();
        have.clearProperty(QTextFormat::ObjectIndex);
        QTextCharFormat want = p.format;
        want.setObjectType(QTextFormat::TableCellObject);
        want.setTableCellRowSpan(have.tableCellRowSpan());
        want.setTableCellColumnSpan(have.tableCellColumnSpan());
        if (have != want)
            p.cell.setFormat(p.format);
    }
    for (const Pending &p : std::as_const(pending)) {
        if (p.aboveRow < 0)
            continue;
        bool continued = false;
        for (TableLevel::DownRun &run : level.downRuns) {
            if (run.col == p.col && run.span == p.span && (run.lastRow == level.row - 1 || run.lastRow == level.row)) {
                run.lastRow = level.row;
                continued = true;
                break;
            }
        }
        if (!continued)
            level.downRuns.append({p.aboveRow, p.col, p.span, level.row});
    }
    for (qsizetype i = 0; i < level.downRuns.size();) {
        if (level.downRuns[i].lastRow < level.row)
            level.endedRuns.append(level.downRuns.takeAt(i));
        else
            ++i;
    }
    if (!level.heights.isEmpty())
        level.heights.append(QLatin1Char(','));
    level.heights.append(QString::number(def.height));
    if (!level.rowFlags.isEmpty())
        level.rowFlags.append(QLatin1Char(','));
    level.rowFlags.append(QString::number(def.flags));
    level.anyRowFlags = level.anyRowFlags || def.flags != 0;
    if (def.header && level.headerRows == level.row)
        ++level.headerRows;
    if (level.rowEnds.size() <= level.row) {
        level.rowEnds.resize(level.row + 1, INT_MAX);
        if (level.cell <= def.cells.size() && !edges.isEmpty())
            level.rowEnds[level.row] = edges.last();
    } else {
        level.rowEnds[level.row] = INT_MAX; // a row finished twice: its end is not known
    }
    if (level.rowPaddings.size() <= level.row)
        level.rowPaddings.resize(level.row + 1);
    level.rowPaddings[level.row] = {def.padding, def.gap};
    level.tableBorders = def.borders;
    level.tablePadding = def.padding;
    level.tableLeft = def.left;
    if (def.gap >= 0)
        level.tableGap = def.gap;
    level.tableAlign = def.align;
    level.lastDef = def;
    Q_UNUSED(s);
}

void Parser::rowWord(Kw kw, const Arg &a)
{
    [[maybe_unused]] State &s = st();
    [[maybe_unused]] const auto [hasParam, param, v, on] = a;
    switch (kw) {
    case Kw::k_clbrdrt:
    case Kw::k_clbrdrl:
    case Kw::k_clbrdrb:
    case Kw::k_clbrdrr:
        s.borderTarget = BorderTarget::Cell;
        s.borderSide = kw == Kw::k_clbrdrt   ? BorderTop
                       : kw == Kw::k_clbrdrl ? BorderLeft
                       : kw == Kw::k_clbrdrb ? BorderBottom
                                             : BorderRight;
        break;
    case Kw::k_trowd: {
        curDef() = RowDef();
        break;
    }
    case Kw::k_cellx:
        if (curDef().cells.size() < 1024) {
            CellDef c = curDef().pending;
            c.right = clampTwips(param);
            c.padding.apply(c.format, CellPaddingTwips);
            curDef().cells.append(c);
        }
        curDef().pending = CellDef();
        s.borderTarget = BorderTarget::None;
        break;
    case Kw::k_trleft: curDef().left = clampTwips(v); break;
    case Kw::k_trgaph: curDef().gap = qBound(0, v, 31680); break;
    case Kw::k_trrh: curDef().height = clampTwips(v); break;
    case Kw::k_trqc: curDef().align = Qt::AlignHCenter; break;
    case Kw::k_trqr: curDef().align = Qt::AlignRight; break;
    case Kw::k_trql: curDef().align = Qt::AlignLeft; break;
    case Kw::k_clmgf:
        curDef().pending.hmergeFirst = true;
        curDef().pending.hmerge = true;
        break;
    case Kw::k_clmrg: curDef().pending.hmerge = true; break;
    case Kw::k_clvmgf:
        curDef().pending.vmergeFirst = true;
        curDef().pending.vmerge = true;
        break;
    case Kw::k_clvmrg: curDef().pending.vmerge = true; break;
    case Kw::k_clcbpat:
        if (color(v).isValid())
            curDef().pending.format.setBackground(color(v));
        break;
    case Kw::k_clshdng: curDef().pending.format.setProperty(CellShadingPercent, qBound(0, v, 10000)); break;
    case Kw::k_clvertalt: curDef().pending.format.setVerticalAlignment(QTextCharFormat::AlignTop); break;
    case Kw::k_clvertalc: curDef().pending.format.setVerticalAlignment(QTextCharFormat::AlignMiddle); break;
    case Kw::k_clvertalb: curDef().pending.format.setVerticalAlignment(QTextCharFormat::AlignBottom); break;
    case Kw::k_clwWidth: curDef().pending.width = qBound(0, v, 1 << 20); break;
    case Kw::k_clftsWidth: curDef().pending.widthUnit = qBound(0, v, 3); break;
    case Kw::k_trbrdrt:
    case Kw::k_trbrdrl:
    case Kw::k_trbrdrb:
    case Kw::k_trbrdrr:
    case Kw::k_trbrdrh:
    case Kw::k_trbrdrv:
        s.borderTarget = BorderTarget::Row;
        s.borderSide = kw == Kw::k_trbrdrt   ? BorderTop
                       : kw == Kw::k_trbrdrl ? BorderLeft
                       : kw == Kw::k_trbrdrb ? BorderBottom
                       : kw == Kw::k_trbrdrr ? BorderRight
                       : kw == Kw::k_trbrdrh ? BorderInsideH
                                             : BorderInsideV;
        break;
    case Kw::k_trhdr: curDef().header = on; break;
    case Kw::k_trkeep:
        curDef().flags = on ? curDef().flags | RowKeepTogether : curDef().flags & ~RowKeepTogether;
        break;
    case Kw::k_trkeepfollow:
        curDef().flags = on ? curDef().flags | RowKeepWithNext : curDef().flags & ~RowKeepWithNext;
        break;
    case Kw::k_trpaddl: curDef().padding.value[BorderLeft] = qBound(0, v, 31680); break;
    case Kw::k_trpaddt: curDef().padding.value[BorderTop] = qBound(0, v, 31680); break;
    case Kw::k_trpaddb: curDef().padding.value[BorderBottom] = qBound(0, v, 31680); break;
    case Kw::k_trpaddr: curDef().padding.value[BorderRight] = qBound(0, v, 31680); break;
    case Kw::k_trpaddfl: curDef().padding.unit[BorderLeft] = v; break;
    case Kw::k_trpaddft: curDef().padding.unit[BorderTop] = v; break;
    case Kw::k_trpaddfb: curDef().padding.unit[BorderBottom] = v; break;
    case Kw::k_trpaddfr: curDef().padding.unit[BorderRight] = v; break;
    // Other writers take a cell's \clpadl for its top padding and \clpadt for its left.
    case Kw::k_clpadl: curDef().pending.padding.value[BorderTop] = qBound(0, v, 31680); break;
    case Kw::k_clpadt: curDef().pending.padding.value[BorderLeft] = qBound(0, v, 31680); break;
    case Kw::k_clpadb: curDef().pending.padding.value[BorderBottom] = qBound(0, v, 31680); break;
    case Kw::k_clpadr: curDef().pending.padding.value[BorderRight] = qBound(0, v, 31680); break;
    case Kw::k_clpadfl: curDef().pending.padding.unit[BorderTop] = v; break;
    case Kw::k_clpadft: curDef().pending.padding.unit[BorderLeft] = v; break;
    case Kw::k_clpadfb: curDef().pending.padding.unit[BorderBottom] = v; break;
    case Kw::k_clpadfr: curDef().pending.padding.unit[BorderRight] = v; break;
    default: break;
    }
}

void Parser::tableWord(Kw kw, const Arg &a)
{
    [[maybe_unused]] State &s = st();
    [[maybe_unused]] const auto [hasParam, param, v, on] = a;
    switch (kw) {
    case Kw::k_cell: cellEnd(false); break;
    case Kw::k_nestcell: cellEnd(true); break;
    case Kw::k_row: rowEnd(false); break;
    case Kw::k_nestrow: rowEnd(true); break;
    case Kw::k_nesttableprops: s.nestProps = true; break;
    case Kw::k_qnnestrowd: // a nested row's definition given ahead of its cells
        s.nestProps = true;
        m_nestDefAhead = true;
        setDest(Dest::RowDef);
        break;
    case Kw::k_nonesttables: setDest(Dest::Skip); break;
    default: break;
    }
}

} // namespace wp::rtfreader
