#include "WPBodyItem.h"

#include "WPMouseEditing.h"
#include "WPRichText.h"
#include "WPTableGridlines.h"

#include <QAbstractTextDocumentLayout>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

TWPBodyItem::TWPBodyItem(TWPCustomRtfEdit *edit) : m_edit(edit)
{
    setFlag(ItemUsesExtendedStyleOption);
    setTextInteractionFlags(Qt::TextEditorInteraction);
    setCursor(Qt::IBeamCursor);
    // The pointer changes over table borders and pictures.
    setAcceptHoverEvents(true);
}

void TWPBodyItem::setGhost(bool on)
{
    m_ghost = on;
    setFlag(ItemHasNoContents, on);
    // Without the focus the text control does not scroll the view to where the cursor
    // would be in the body's own coordinates.
    setFlag(ItemIsFocusable, !on && textInteractionFlags() != Qt::NoTextInteraction);
    setAcceptedMouseButtons(on ? Qt::NoButton : Qt::AllButtons);
    setAcceptDrops(!on);
    setZValue(on ? -2 : 0);
    if (on)
        unsetCursor();
    else
        setCursor(Qt::IBeamCursor);
}

bool TWPBodyItem::deliver(QEvent *event)
{
    const bool was = m_delivering;
    m_delivering = true;
    const bool result = QGraphicsTextItem::sceneEvent(event);
    m_delivering = was;
    return result;
}

void TWPBodyItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // The page model draws the lines with page fields itself, with their selection and caret.
    // A selected picture shows its frame instead of the selection's colour.
    const bool objectSelected = (m_edit->EditOptions() & wpObjectSelecting) && m_edit->SelectedObjectPosition() >= 0;
    const bool plain = ((m_edit->ViewOptions() & wpHideSelection) && !m_edit->hasFocus()) || objectSelected;
    TWPBodyDecorations decorations;
    decorations.Text = defaultTextColor();
    if (!plain) {
        const QTextCursor c = textCursor();
        decorations.SelectionStart = c.selectionStart();
        decorations.SelectionEnd = c.selectionEnd();
        if (hasFocus() && m_edit->hasFocus())
            decorations.CursorPosition = c.position();
        const QPalette palette = widget ? widget->palette() : QPalette();
        decorations.Highlight = palette.color(QPalette::Highlight);
        decorations.HighlightedText = palette.color(QPalette::HighlightedText);
    }
    m_edit->pageModel()->drawBody(
        painter, option->exposedRect,
        [&](const QRectF &band) {
        if (plain) {
            // Without the focus (or with a picture selected) the text shows without selection
            // and caret.
            QAbstractTextDocumentLayout::PaintContext ctx;
            ctx.clip = band;
            ctx.palette.setColor(QPalette::Text, Qt::black);
            painter->save();
            painter->setClipRect(band, Qt::IntersectClip);
            document()->documentLayout()->draw(painter, ctx);
            painter->restore();
            return;
        }
        // The item has no frame of its own: the sheets are the frame.
        QStyleOptionGraphicsItem o(*option);
        o.exposedRect = band;
        o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        QGraphicsTextItem::paint(painter, &o, widget);
        },
        decorations);
    if (m_edit->ViewOptions() & wpShowGridlines)
        drawGridlines(painter, document(), option->exposedRect);
    m_edit->paintMisspellMarks(painter, option->exposedRect);
    m_edit->paintFieldMarkers(painter, option->exposedRect);
    m_edit->MouseEditing()->paint(painter, option->exposedRect);
}

bool TWPBodyItem::sceneEvent(QEvent *event)
{
    if (m_ghost && !m_delivering) {
        switch (event->type()) {
        case QEvent::GraphicsSceneMousePress:
        case QEvent::GraphicsSceneMouseMove:
        case QEvent::GraphicsSceneMouseRelease:
        case QEvent::GraphicsSceneMouseDoubleClick:
        case QEvent::GraphicsSceneContextMenu:
        case QEvent::GraphicsSceneHoverEnter:
        case QEvent::GraphicsSceneHoverMove:
        case QEvent::GraphicsSceneHoverLeave:
        case QEvent::GraphicsSceneDragEnter:
        case QEvent::GraphicsSceneDragMove:
        case QEvent::GraphicsSceneDragLeave:
        case QEvent::GraphicsSceneDrop: event->ignore(); return true;
        default: break;
        }
    }
    return QGraphicsTextItem::sceneEvent(event);
}

void TWPBodyItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Table borders and pictures first.
    if (m_edit->MouseEditing()->press(event)) {
        m_edit->setPointerShape(m_edit->MouseEditing()->shapeAt(event->pos()));
        return;
    }
    if (event->button() == Qt::LeftButton &&
        (m_edit->OneClickHyperlink() || (event->modifiers() & Qt::ControlModifier))) {
        QString text;
        QString url;
        if (m_edit->hyperlinkAt(event->pos(), &text, &url)) {
            event->accept();
            emit m_edit->HyperLinkEvent(text, url, 0);
            return;
        }
    }
    QGraphicsTextItem::mousePressEvent(event);
}

void TWPBodyItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_edit->MouseEditing()->move(event)) {
        m_edit->setPointerShape(m_edit->MouseEditing()->shapeAt(event->pos()));
        return;
    }
    QGraphicsTextItem::mouseMoveEvent(event);
}

void TWPBodyItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_edit->MouseEditing()->release(event)) {
        m_edit->setPointerShape(m_edit->MouseEditing()->shapeAt(event->pos()));
        return;
    }
    // A click among hidden characters puts the caret at their end.
    QGraphicsTextItem::mouseReleaseEvent(event);
    m_edit->stepOverHidden(-1, true);
}

void TWPBodyItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    QGraphicsTextItem::hoverMoveEvent(event);
    m_edit->setPointerShape(m_edit->MouseEditing()->shapeAt(event->pos()));
}

void TWPBodyItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    // The text control takes a double click for a press unless the item has the focus,
    // which a ghost never has: the word is selected here.
    if (m_ghost && event->button() == Qt::LeftButton && (textInteractionFlags() & Qt::TextSelectableByMouse)) {
        const int pos = document()->documentLayout()->hitTest(event->pos(), Qt::FuzzyHit);
        if (pos >= 0) {
            QTextCursor c = textCursor();
            c.setPosition(pos);
            c.select(QTextCursor::WordUnderCursor);
            setTextCursor(c);
        }
        event->accept();
        return;
    }
    QGraphicsTextItem::mouseDoubleClickEvent(event);
}

void TWPBodyItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    // A picture under the pointer gets the graphic menu (selected first, so that the menu's
    // commands act on it), other places the text menu; without the menu in question the
    // standard editing menu shows.
    const int object = objectAt(document(), event->pos());
    if (object >= 0 && (m_edit->EditOptions() & wpObjectSelecting) && m_edit->SelectedObjectPosition() != object)
        m_edit->SelectObject(object);
    qn::PopupMenu *menu = object >= 0 ? m_edit->GraphicPopupMenu() : m_edit->PopupMenu();
    if (menu) {
        event->accept();
        menu->Popup(event->screenPos().x(), event->screenPos().y());
        return;
    }
    QGraphicsTextItem::contextMenuEvent(event);
}
