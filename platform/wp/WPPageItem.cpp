/*
 * Paints one sheet of paper as a graphics item, in coordinates whose origin is the paper's top
 * left corner. The page model draws paper, header and footer and, when asked, the body; shadow,
 * border and editing marks are added here. With body drawing on, the item also offers its scene
 * events to the editor first. Page geometry and view options are read from the editor at each
 * paint, so the item itself keeps only its page and the body switch.
 */
#include "WPPageItem.h"

#include "WPMouseEditing.h"
#include "WPRichText.h"
#include "WPTableGridlines.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace {
const QColor SheetBorder(0x5a, 0x5a, 0x5a);
}

TWPPageItem::TWPPageItem(TWPCustomRtfEdit *edit, int page) : m_edit(edit), m_page(page)
{
    // Without this flag exposedRect would be the whole bounding rectangle, and each repaint would
    // draw the full sheet.
    setFlag(ItemUsesExtendedStyleOption);
    setZValue(-1);
}

void TWPPageItem::setPage(int page)
{
    if (m_page != page) {
        m_page = page;
        update();
    }
}

void TWPPageItem::setDrawBody(bool on)
{
    if (m_drawBody != on) {
        m_drawBody = on;
        setAcceptedMouseButtons(on ? Qt::AllButtons : Qt::NoButton);
        setAcceptDrops(on);
        if (on)
            setCursor(Qt::IBeamCursor);
        else
            unsetCursor();
        update();
    }
}

QRectF TWPPageItem::boundingRect() const
{
    const TWPPageModel *m = m_edit->pageModel();
    // Leaves room for the shadow and border: on paper 800 wide the shadow ends at 803 and this
    // rectangle at 804.
    return QRectF(-1, -1, m->paperWidth() + 5, m->paperHeight() + 5);
}

void TWPPageItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const TWPPageModel *m = m_edit->pageModel();
    const QRectF paper(0, 0, m->paperWidth(), m->paperHeight());
    painter->fillRect(paper.translated(3, 3), QColor(0, 0, 0, 70));
    TWPPageModel::DrawFlags flags = TWPPageModel::DrawPaper | TWPPageModel::DrawHeaderFooter;
    if (m_drawBody)
        flags |= TWPPageModel::DrawBody;
    if (m_edit->ViewOptions() & wpDrawPageMarginLines)
        flags |= TWPPageModel::DrawMarginLines;
    QAbstractTextDocumentLayout::PaintContext ctx;
    if (m_drawBody)
        ctx = m_edit->sheetPaintContext();
    m->drawPage(painter, m_page, flags, option->exposedRect, !(m_edit->ViewOptions() & wpDontGrayHeaderFooterInLayout),
        m_drawBody ? &ctx : nullptr);
    if (m_drawBody)
        paintBodyMarks(painter, option->exposedRect);
    painter->setPen(QPen(SheetBorder, 0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(paper);
}

bool TWPPageItem::sceneEvent(QEvent *event)
{
    if (m_drawBody && m_edit->forwardSheetEvent(event))
        return true;
    return QGraphicsItem::sceneEvent(event);
}

void TWPPageItem::paintBodyMarks(QPainter *painter, const QRectF &exposed)
{
    const TWPPageModel *m = m_edit->pageModel();
    const QPointF origin = m->paperRect(m_page).topLeft();
    // The model gives rectangles in document coordinates; with a page gap of 10, y 110 on page 0
    // becomes y 100 on the sheet.
    const QRectF body = m->bodyRect(m_page).translated(-origin);
    const QRectF area = exposed & QRectF(0, body.top(), m->paperWidth(), body.height());
    if (area.isEmpty())
        return;
    painter->save();
    painter->setClipRect(area, Qt::IntersectClip);
    // From here on the painter works in document coordinates, so the sheet area is shifted by
    // origin for each call.
    painter->translate(-origin);
    if (m_edit->ViewOptions() & wpShowGridlines)
        drawGridlines(painter, m_edit->document(), area.translated(origin));
    m_edit->paintMisspellMarks(painter, area.translated(origin));
    m_edit->paintFieldMarkers(painter, area.translated(origin));
    m_edit->MouseEditing()->paint(painter, area.translated(origin));
    if (m_edit->caretShown()) {
        const QRectF caret = m_edit->cursorRectInDocument();
        // Several sheets may show the same document; the caret's vertical centre decides which one
        // draws it.
        if (!caret.isNull() && m_edit->shownPageAt(caret.center().y()) == m_page) {
            // At least a screen pixel wide at any zoom.
            QPen pen(Qt::black, 1);
            pen.setCosmetic(true);
            painter->setPen(pen);
            painter->drawLine(caret.topLeft(), caret.bottomLeft());
        }
    }
    painter->restore();
}
