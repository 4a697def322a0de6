// RTF writer: tables, their grid and row definitions.
#include "WPRtfWriterPrivate.h"

namespace wp::rtfwriter {

void Writer::rowDefinition(QByteArray &out, QTextTable *t, int r, const QList<int> &edges, const RowValues &rows)
{
    const QTextTableFormat tf = t->format();
    out.append("\\trowd");
    word(out, "trgaph", tf.hasProperty(TableGapTwips) ? tf.intProperty(TableGapTwips)
                                                      : pixelsToTwips(tf.cellPadding()));
    word(out, "trleft", tf.intProperty(TableLeftTwips));
    if (tf.alignment() & Qt::AlignHCenter) word(out, "trqc");
    else if (tf.alignment() & Qt::AlignRight) word(out, "trqr");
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
    static const char *const rowPadding[8] = {"trpaddt", "trpaddl", "trpaddb", "trpaddr",
                                              "trpaddft", "trpaddfl", "trpaddfb", "trpaddfr"};
    padding(out, tf, TablePaddingTwips, rowPadding);
    const int cells = rowCellsEnd(t, r); // a row may end before the table's grid does
    for (int c = 0; c < cells;) {
        const QTextTableCell cell = t->cellAt(r, c);
        const int span = qMax(1, cell.columnSpan());
        const QTextTableCellFormat fmt = cell.format().toTableCellFormat();
        if (cell.row() != r)
            word(out, "clvmrg");
        else if (cell.rowSpan() > 1)
            word(out, "clvmgf");
        if (fmt.verticalAlignment() == QTextCharFormat::AlignMiddle) word(out, "clvertalc");
        else if (fmt.verticalAlignment() == QTextCharFormat::AlignBottom) word(out, "clvertalb");
        borders(out, fmt, true);
        if (fmt.hasProperty(QTextFormat::BackgroundBrush) && fmt.background().style() != Qt::NoBrush)
            word(out, "clcbpat", colorIndex(fmt.background().color()));
        if (fmt.hasProperty(CellShadingPercent))
            word(out, "clshdng", fmt.intProperty(CellShadingPercent));
        // A cell's top padding is \clpadl and its left \clpadt, as other writers read them.
        static const char *const cellPadding[8] = {"clpadl", "clpadt", "clpadb", "clpadr",
                                                   "clpadfl", "clpadft", "clpadfb", "clpadfr"};
        padding(out, fmt, CellPaddingTwips, cellPadding);
        if (fmt.hasProperty(CellWidthPercent)) {
            word(out, "clftsWidth", 2);
            word(out, "clwWidth", fmt.intProperty(CellWidthPercent) / 2);
        }
        const int last = qMin(int(edges.size()) - 1, cell.column() + span - 1);
        word(out, "cellx", edges.value(qMax(0, last)));
        c = qMax(c + 1, cell.column() + span);
    }
}

void Writer::table(QByteArray &out, QTextTable *t, int depth)
{
    const WPPageSetup &page = m_doc->pageSetup();
    const QList<int> edges = tableGridEdges(t, qMax(1440, page.pageWidth - page.marginLeft - page.marginRight));
    const char *cellEnd = depth > 1 ? "\\nestcell" : "\\cell";
    const QTextTableFormat tf = t->format();
    const RowValues rows{tf.stringProperty(TableRowHeightsTwips).split(QLatin1Char(',')),
                         tf.stringProperty(TableRowFlags).split(QLatin1Char(','))};
    for (int r = 0; r < t->rows(); ++r) {
        QByteArray def;
        rowDefinition(def, t, r, edges, rows);
        if (depth == 1)
            out.append(def).append('\n');
        else // ahead of the cells too, for readers that build the row as it comes
            out.append("{\\*\\qnnestrowd").append(def).append("}\n");
        const int cells = rowCellsEnd(t, r);
        for (int c = 0; c < cells;) {
            const QTextTableCell cell = t->cellAt(r, c);
            const int span = qMax(1, cell.columnSpan());
            if (cell.row() != r) {
                // continuation of a cell merged from above: an empty cell
                out.append("\\pard\\plain");
                word(out, "intbl");
                if (depth > 1)
                    word(out, "itap", depth);
                out.append(' ').append(cellEnd).append('\n');
            } else {
                frame(out, cell.begin(), cell.end(), depth, cellEnd);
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
