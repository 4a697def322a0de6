// What the rulers need to know of the control's view.
#include "WPBodyItem.h"
#include "WPMouseEditing.h"
#include "WPPageItem.h"
#include "WPRichText.h"
#include "WPTableGridlines.h"

#include <QTextTable>

#include <cmath>

// Gives the sheet that CurrentPage names, or the whole body when the view is not paged, as a
// rectangle in viewport pixels. The isEmpty test has to come before the clamp, whose upper bound
// would be -1 with no pages.
QRectF TWPCustomRtfEdit::RulerPaperRect() const
{
    if (m_model->isPaged() && !m_pages.isEmpty()) {
        const int page = std::clamp(CurrentPage(), 0, int(m_pages.size()) - 1);
        const QRectF paper(m_pages.at(page)->scenePos(), QSizeF(m_model->paperWidth(), m_model->paperHeight()));
        return mapFromScene(paper).boundingRect();
    }
    if (m_body)
        return mapFromScene(m_body->sceneBoundingRect()).boundingRect();
    return viewport()->rect();
}

// A twip is 1/1440 inch, so this is zoomed pixels per inch over 1440: a LayoutDpi of 96 at zoom
// 1.5 gives 0.1, and a 720 twip margin takes 72 pixels.
qreal TWPCustomRtfEdit::PixelsPerTwip() const
{
    return transform().m11() * TWPPageModel::LayoutDpi / 1440.0;
}

// Callers pass null for what they do not need. The list is filled before the caret's cell is
// checked, so it can hold edges even when the result is false.
bool TWPCustomRtfEdit::RulerTableColumns(QList<qreal> *edges, qreal *cellLeft, qreal *cellRight) const
{
    const QTextCursor c = textCursor();
    QTextTable *table = c.currentTable();
    if (!table || !m_doc)
        return false;
    TWPTableGeometry g = tableGeometry(m_doc, table);
    if (!g.isValid())
        return false;
    // A column border being dragged shows where it would go.
    if (const auto drag = m_mouseEditing->columnDrag(); drag && drag->Geometry.Table == table)
        g.ColumnEdge[drag->Edge] = drag->X;
    const qreal y = g.RowTop.first();
    auto toViewport = [&](qreal x) { return qreal(DocumentToViewport(QPointF(x, y)).x()); };
    if (edges) {
        edges->clear();
        for (qreal e : std::as_const(g.ColumnEdge))
            if (!std::isnan(e))
                edges->append(toViewport(e));
    }
    const QTextTableCell cell = table->cellAt(c);
    const qreal left = g.ColumnEdge.value(cell.column());
    const qreal right = g.ColumnEdge.value(cell.column() + cell.columnSpan());
    if (std::isnan(left) || std::isnan(right))
        return false;
    const QTextTableCellFormat cf = cell.format().toTableCellFormat();
    const QTextTableFormat tf = table->format();
    // The content edge lies inside the cell's border and padding, so both are added on the left
    // and taken off on the right.
    if (cellLeft)
        *cellLeft = toViewport(left + cellPadding(cf, tf, wpCellLeft) + cellBorderWidth(cf, tf, wpCellLeft));
    if (cellRight)
        *cellRight = toViewport(right - cellPadding(cf, tf, wpCellRight) - cellBorderWidth(cf, tf, wpCellRight));
    return true;
}
