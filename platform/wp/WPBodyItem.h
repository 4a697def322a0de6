#pragma once

#include <QGraphicsTextItem>

class TWPCustomRtfEdit;

// The body text: the document as one item, edited in place. In the views with several pages
// side by side it is a ghost: it draws nothing and takes no pointer events of its own, while it
// keeps the cursor, the undo history and the input; the sheets pass their events on to it in
// document coordinates.
class TWPBodyItem : public QGraphicsTextItem
{
public:
    explicit TWPBodyItem(TWPCustomRtfEdit *edit);

    bool isGhost() const { return m_ghost; }
    void setGhost(bool on);

    // Hands an event to the text as if it had come to this item.
    bool deliver(QEvent *event);
    QVariant queryInput(Qt::InputMethodQuery query) const { return inputMethodQuery(query); }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    bool sceneEvent(QEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;

private:
    TWPCustomRtfEdit *m_edit;
    bool m_ghost = false;
    bool m_delivering = false;
};
