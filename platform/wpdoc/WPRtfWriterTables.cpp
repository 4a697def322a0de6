// RTF writer: tables, their grid and row definitions.
#include "WPRtfWriterPrivate.h"

namespace wp::rtfwriter {

namespace {

// A cell's borders as the editor shows them: its own, else the table's on that side (the
// outer ones at the table's edge, the inner ones between cells), else the frame Qt draws
// around every cell of a table with a border. Other readers show cell borders only.
QTextFormat shownBorders(QTextTable *t, const QTextTableCell &cell, const QTextTableCellFormat &fmt)
{
    const QTextTableFormat tf = t->format();
    const bool qtFrame = tf.border() > 0 && tf.borderStyle() != QTextFrameFormat::BorderStyle_None;
    QTextFormat out = fmt;
    const int sides[4][2] = {{BorderTop, cell.row() == 0 ? BorderTop : BorderInsideH},
        {BorderLeft, cell.column() == 0 ? BorderLeft : BorderInsideV},
        {BorderBottom, cell.row() + cell.rowSpan() >= t->rows() ? BorderBottom : BorderInsideH},
        {BorderRight, cell.column() + cell.columnSpan() >= t->columns() ? BorderRight : BorderInsideV}};
    for (const auto &[side, tableSide] : sides) {
        if (fmt.hasProperty(borderProperty(side, BorderKind)))
            continue;
        if (tf.hasProperty(borderProperty(tableSide, BorderKind))) {
            for (int field : {BorderKind, BorderWidthTwips, BorderColor, BorderSpaceTwips})
                if (tf.hasProperty(borderProperty(tableSide, field)))
                    out.setProperty(borderProperty(side, field), tf.property(borderProperty(tableSide, field)));
        } else if (qtFrame) {
            out.setProperty(borderProperty(side, BorderKind), int(BorderStyle::Single));
            out.setProperty(borderProperty(side, BorderWidthTwips), qMax(1, pixelsToTwips(tf.border())));
        }
    }
    return out;
}

// Whether some cell of the table ends at each grid line. Qt keeps a grid line that only runs
// inside merged cells, but a file keeps only the lines some \cellx gives.
QList<bool> cellEnds(QTextTable *t)
{
    QList<bool> ends(t->columns(), false);
    for (int r = 0; r < t->rows(); ++r) {
        const int cells = rowCellsEnd(t, r);
        for (int c = 0; c < cells;) {
            const QTextTableCell cell = t->cellAt(r, c);
            const int end = cell.column() + qMax(1, cell.columnSpan());
            ends[qBound(0, end - 1, int(ends.size()) - 1)] = true;
            c = qMax(c + 1, end);
        }
    }
    return ends;
}

// The right edges a cell is written with: the grid lines inside it that no cell ends at, each
// closing a piece merged into the first (\clmgf, \clmrg), then its own.
QList<int> cellPieces(const QTextTableCell &cell, const QList<int> &edges, const QList<bool> &ends)
{
    const int last = qMin(int(edges.size()) - 1, cell.column() + qMax(1, cell.columnSpan()) - 1);
    QList<int> pieces;
    for (int k = cell.column(); k < last; ++k)
        if (!ends.value(k, true))
            pieces.append(edges[k]);
    pieces.append(edges.value(qMax(0, last)));
    return pieces;
}

// A grid read with edges past the widest width the reader takes (each a twip past the one
// before, where the file put several at the limit) is written within it, a twip apart as
// far as needed, so that it reads back with the same columns; a twip is left for the row's
// left edge before the first.
QList<int> withinReach(QList<int> edges)
{
    const int n = int(edges.size());
    for (int k = 0; k < n; ++k)
        edges[k] = std::clamp(edges[k], -RtfWidestTwips + 1 + k, RtfWidestTwips - (n - 1 - k));
    return edges;
}

} // namespace

void Writer::rowDefinition(
    QByteArray &out, QTextTable *t, int r, const QList<int> &edges, const QList<bool> &ends, const RowValues &rows)
{
    const QTextTableFormat tf = t->format();
    out.append("\\trowd");
    // A table read from a file keeps the gap it gave, or none; one made here has its padding.
    const int gap = tf.hasProperty(TableGapTwips) ? tf.intProperty(TableGapTwips) : pixelsToTwips(tf.cellPadding());
    if (gap >= 0)
        word(out, "trgaph", gap);
    // Left of the first edge (a table keeps the left edge of its last row; an earlier row's
    // cells may start left of it).
    word(out, "trleft",
        edges.isEmpty() ? tf.intProperty(TableLeftTwips) : std::min(tf.intProperty(TableLeftTwips), edges.first() - 1));
    if (tf.alignment() & Qt::AlignHCenter)
        word(out, "trqc");
    else if (tf.alignment() & Qt::AlignRight)
        word(out, "trqr");
    if (const int height = rows.heights.value(r).toInt())
        word(out, "trrh", height);
    if (r < tf.headerRowCount())
        word(out, "trhdr");
    const int flags = rows.flags.value(r).toInt();
    if (flags & RowKeepTogether)
        word(out, "trkeep");
    if (flags & RowKeepWithNext)
        word(out, "trkeepfollow");
    borders(out, tf, 2);
    static const char *const rowPadding[8] = {
        "trpaddt", "trpaddl", "trpaddb", "trpaddr", "trpaddft", "trpaddfl", "trpaddfb", "trpaddfr"};
    padding(out, tf, TablePaddingTwips, rowPadding);
    const int cells = rowCellsEnd(t, r); // a row may end before the table's grid does
    for (int c = 0; c < cells;) {
        const QTextTableCell cell = t->cellAt(r, c);
        const int span = qMax(1, cell.columnSpan());
        const QTextTableCellFormat fmt = cell.format().toTableCellFormat();
        const int away = cell.row() == r ? qBound(0, fmt.intProperty(CellMergedAway), 63) : 0;
        const QList<int> pieces = cellPieces(cell, edges, ends);
        const QTextFormat shown = shownBorders(t, cell, fmt);
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                word(out, "clmrg");
            else if (away || pieces.size() > 1)
                word(out, "clmgf");
            if (cell.row() != r)
                word(out, "clvmrg");
            else if (cell.rowSpan() > 1)
                word(out, "clvmgf");
            if (fmt.verticalAlignment() == QTextCharFormat::AlignMiddle)
                word(out, "clvertalc");
            else if (fmt.verticalAlignment() == QTextCharFormat::AlignBottom)
                word(out, "clvertalb");
            borders(out, shown, true);
            if (fmt.hasProperty(QTextFormat::BackgroundBrush) && fmt.background().style() != Qt::NoBrush)
                word(out, "clcbpat", colorIndex(fmt.background().color()));
            if (fmt.hasProperty(CellShadingPercent))
                word(out, "clshdng", fmt.intProperty(CellShadingPercent));
            // A cell's top padding is \clpadl and its left \clpadt, as other writers read them.
            static const char *const cellPadding[8] = {
                "clpadl", "clpadt", "clpadb", "clpadr", "clpadfl", "clpadft", "clpadfb", "clpadfr"};
            padding(out, fmt, CellPaddingTwips, cellPadding);
            if (i == 0 && fmt.hasProperty(CellWidthPercent)) {
                word(out, "clftsWidth", 2);
                word(out, "clwWidth", fmt.intProperty(CellWidthPercent) / 2);
            }
            word(out, "cellx", pieces[i]);
        }
        for (int i = 0; i < away; ++i) { // cells of no width the file merged into this one
            word(out, "clmrg");
            word(out, "cellx", pieces.last());
        }
        c = qMax(c + 1, cell.column() + span);
    }
}

void Writer::table(QByteArray &out, QTextTable *t, int depth)
{
    const WPPageSetup &page = m_doc->pageSetup();
    const QList<int> edges =
        withinReach(tableGridEdges(t, qMax(1440, page.pageWidth - page.marginLeft - page.marginRight)));
    const QList<bool> ends = cellEnds(t);
    const char *cellEnd = depth > 1 ? "\\nestcell" : "\\cell";
    const QTextTableFormat tf = t->format();
    const RowValues rows{tf.stringProperty(TableRowHeightsTwips).split(QLatin1Char(',')),
        tf.stringProperty(TableRowFlags).split(QLatin1Char(','))};
    for (int r = 0; r < t->rows(); ++r) {
        QByteArray def;
        rowDefinition(def, t, r, edges, ends, rows);
        if (depth == 1)
            out.append(def).append('\n');
        else { // ahead of the cells too, for readers that build the row as it comes
            out.append("{\\*\\qnnestrowd");
            word(out, "itap", depth); // rows of several depths may start before any text
            out.append(def).append("}\n");
        }
        const int cells = rowCellsEnd(t, r);
        for (int c = 0; c < cells;) {
            const QTextTableCell cell = t->cellAt(r, c);
            const int span = qMax(1, cell.columnSpan());
            const auto emptyCell = [&] {
                out.append("\\pard\\plain");
                word(out, "intbl");
                if (depth > 1)
                    word(out, "itap", depth);
                out.append(' ').append(cellEnd).append('\n');
            };
            const qsizetype pieces = cellPieces(cell, edges, ends).size();
            if (cell.row() != r) {
                for (qsizetype i = 0; i < pieces; ++i)
                    emptyCell(); // continuation of a cell merged from above
            } else {
                frame(out, cell.begin(), cell.end(), depth, cellEnd);
                // The pieces after the first and the cells of no width the file merged into
                // this one end empty.
                for (qsizetype i = pieces - 1 + qBound(0, cell.format().intProperty(CellMergedAway), 63); i > 0; --i)
                    emptyCell();
            }
            c = qMax(c + 1, cell.column() + span);
        }
        if (depth == 1) {
            out.append("\\row\n");
        } else {
            out.append("{\\*\\nesttableprops").append(def).append("\\nestrow}{\\nonesttables\\par}\n");
        }
    }
}

} // namespace wp::rtfwriter
