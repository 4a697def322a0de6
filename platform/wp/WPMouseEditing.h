// The mouse on tables and pictures: the rich-text control's body hands its pointer events here
// first. Over a table's column or row border the pointer changes and a drag moves the border
// (a guide line follows the pointer; the table changes on release, as one undo step). A click on
// a picture selects it; a selected picture shows a frame with eight handles, a drag on its body
// moves it in the text and a drag on a handle resizes it. What may be done follows the
// control's EditOptions.
#pragma once

#include "WPObjectFrame.h"
#include "WPTableResizing.h"

#include <QPointF>
#include <QRectF>

#include <optional>

class QGraphicsSceneMouseEvent;
class QPainter;
class TWPCustomRtfEdit;

class TWPMouseEditing
{
public:
    enum class TDrag
    {
        None,
        Column,
        Row,
        PendingMove,
        Move,
        Resize,
        Held
    };

    explicit TWPMouseEditing(TWPCustomRtfEdit *edit) : m_edit(edit) {}

    // The body's pointer events, in document coordinates; True when taken here.
    bool press(QGraphicsSceneMouseEvent *event);
    bool move(QGraphicsSceneMouseEvent *event);
    bool release(QGraphicsSceneMouseEvent *event);
    // The pointer's shape over a point of the document (no button down).
    Qt::CursorShape shapeAt(const QPointF &pos) const;

    TDrag drag() const { return m_drag; }
    bool isDragging() const { return m_drag != TDrag::None; }
    // Ends a drag without changing anything.
    void cancel();

    // Draws the selected picture's frame and whatever a drag shows (guide line, new outline,
    // drop place) within exposed, in document coordinates.
    void paint(QPainter *painter, const QRectF &exposed) const;

    // While a column border is dragged: the table, the grid edge and where it would go.
    struct TColumnDrag
    {
        TWPTableGeometry Geometry;
        int Edge = -1;
        qreal X = 0;
    };
    std::optional<TColumnDrag> columnDrag() const;

    // Screen pixels within which a table border is found, and the width of a picture's handles.
    static constexpr qreal BorderGrab = 3;
    static constexpr qreal HandleSize = 7;

private:
    qreal pixel() const;
    bool borderAllowed(const TWPTableBorder &border) const;
    void repaint() const;
    void reset();

    TWPCustomRtfEdit *m_edit;
    TDrag m_drag = TDrag::None;
    QPointF m_pressPos;
    // Table borders.
    TWPTableBorder m_border;
    TWPTableGeometry m_geometry;
    qreal m_guide = 0;
    // Pictures.
    int m_object = -1;
    QRectF m_objectRect;
    TWPObjectHandle m_handle = TWPObjectHandle::None;
    QRectF m_newRect;
    int m_dropPosition = -1;
};
