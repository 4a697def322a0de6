/*
 * Turns mouse presses, moves and releases on the page into resizing of table columns and rows and
 * into selecting, moving and resizing of pictures. A press decides what is dragged and records the
 * starting geometry, moves change only a guide line, a frame or a drop position, and the release
 * applies the result to the document. Painting and the pointer's shape read that same drag state.
 * The editor's part follows at the end: the selected picture is simply a text selection of one
 * object character, and rows with a set height get their padding renewed after changes and after
 * loading.
 */
#include "WPMouseEditing.h"

#include "SlotGuard.h"
#include "WPBodyItem.h"
#include "WPPageItem.h"
#include "WPPlacedPictures.h"
#include "WPRichText.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextTable>

#include <cmath>

namespace {

// A cosmetic pen keeps its width of one pixel on screen whatever the zoom.
QPen guidePen()
{
    QPen pen(QColor(0x20, 0x20, 0x20), 1, Qt::DashLine);
    pen.setCosmetic(true);
    return pen;
}

} // namespace

// The size of one screen pixel in document units, by which grab distances stay equal on screen at
// every zoom: at a scale of 2 it is 0.5. A scale that is not positive counts as 1, which avoids
// dividing by zero.
qreal TWPMouseEditing::pixel() const
{
    const qreal scale = m_edit->transform().m11();
    return scale > 0 ? 1.0 / scale : 1.0;
}

bool TWPMouseEditing::borderAllowed(const TWPTableBorder &border) const
{
    const TWPEditOptions options = m_edit->EditOptions();
    switch (border.Which) {
    case TWPTableBorder::Row: return options.testFlag(wpTableRowResizing);
    case TWPTableBorder::Column:
        // The outer edges change the width of the whole table and have their own option; the edges
        // between columns follow the column option.
        return border.isOuterColumn(border.Table->columns()) ? options.testFlag(wpTableResizing)
                                                             : options.testFlag(wpTableColumnResizing);
    case TWPTableBorder::None: break;
    }
    return false;
}

void TWPMouseEditing::repaint() const
{
    m_edit->viewport()->update();
}

void TWPMouseEditing::reset()
{
    // Back to the idle state. -1 marks "no object" and "no drop position", and later code tests
    // for it with >= 0.
    m_drag = TDrag::None;
    m_border = TWPTableBorder();
    m_geometry = TWPTableGeometry();
    m_object = -1;
    m_handle = TWPObjectHandle::None;
    m_dropPosition = -1;
}

void TWPMouseEditing::cancel()
{
    // Moves do not touch the document before the release, so forgetting the drag is enough and
    // there is nothing to undo. A picture selected by the press stays selected.
    if (m_drag == TDrag::None)
        return;
    reset();
    repaint();
}

// Tries the targets in a fixed order: handles of the selected picture, then table borders, then
// any picture under the pointer. Returns false when none applies, so that the caller can treat the
// press as an ordinary one in the text.
bool TWPMouseEditing::press(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_edit->ReadOnly() || !m_edit->document())
        return false;
    const QTextDocument *doc = m_edit->document();
    const TWPEditOptions options = m_edit->EditOptions();
    const QPointF pos = event->pos();
    // Moves measure their distance from this fixed point, so rounding does not add up from one
    // event to the next.
    m_pressPos = pos;
    // The handles of the selected picture come first.
    const int selected = m_edit->SelectedObjectPosition();
    if (selected >= 0) {
        const QRectF rect = objectRectAt(doc, selected);
        // The rectangle is widened by the handle size so that a press slightly outside the
        // picture's edge still reaches the handles there.
        if (rect.adjusted(-HandleSize * pixel(), -HandleSize * pixel(), HandleSize * pixel(), HandleSize * pixel())
                .contains(pos)) {
            const TWPObjectHandle handle = objectHandleAt(rect, pos, HandleSize * pixel(), options);
            m_object = selected;
            m_objectRect = rect;
            m_newRect = rect;
            m_handle = handle;
            if (handle == TWPObjectHandle::Body)
                m_drag = TDrag::PendingMove;
            else if (handle != TWPObjectHandle::None)
                m_drag = TDrag::Resize;
            else if (rect.contains(pos))
                m_drag = TDrag::Held; // a picture that may not move stays selected
            if (m_drag != TDrag::None) {
                event->accept();
                return true;
            }
            // The press was in the margin around the picture but on no handle, so the search goes
            // on with borders and other pictures.
            m_object = -1;
        }
    }
    const TWPTableBorder border = tableBorderAt(doc, pos, BorderGrab * pixel());
    if (border.Which != TWPTableBorder::None && borderAllowed(border)) {
        // The geometry is taken once at the press and used until the release, as the table does
        // not change in between. Without a valid one the press may still go to a picture.
        m_geometry = tableGeometry(doc, border.Table);
        if (m_geometry.isValid()) {
            m_border = border;
            // The guide starts on the border itself, so a release without movement finds no
            // difference and changes nothing.
            m_guide = border.Position;
            m_drag = border.Which == TWPTableBorder::Column ? TDrag::Column : TDrag::Row;
            event->accept();
            repaint();
            return true;
        }
    }
    if (options.testFlag(wpObjectSelecting)) {
        const int object = objectAt(doc, pos);
        if (object >= 0) {
            // The picture is selected at once, but moving waits for the drag distance, so a plain
            // click only selects.
            m_edit->SelectObject(object);
            m_object = object;
            m_objectRect = objectRectAt(doc, object);
            m_newRect = m_objectRect;
            m_drag = options.testFlag(wpObjectMoving) ? TDrag::PendingMove : TDrag::Held;
            event->accept();
            repaint();
            return true;
        }
    }
    return false;
}

bool TWPMouseEditing::move(QGraphicsSceneMouseEvent *event)
{
    const QPointF pos = event->pos();
    switch (m_drag) {
    case TDrag::None: return false;
    // The guide holds the limited position and not the pointer's, so what is shown is also what
    // the release applies.
    case TDrag::Column: m_guide = limitBorderPosition(m_geometry, m_border, pos.x()); break;
    case TDrag::Row: m_guide = limitBorderPosition(m_geometry, m_border, pos.y()); break;
    // Dividing by pixel() turns document units into screen pixels: at a scale of 2, a way of 6
    // units counts as 12 pixels.
    case TDrag::PendingMove:
        // A move starts once the pointer went as far as a drag takes on screen.
        if (QLineF(pos, m_pressPos).length() / pixel() < QApplication::startDragDistance())
            break;
        m_drag = TDrag::Move;
        // The event that passes the threshold already moves the picture, so the first step is not
        // lost.
        [[fallthrough]];
    case TDrag::Move:
        // A placed picture goes to another place on its page, one in its line to another
        // place in the text.
        if (m_edit->placedPictures()->isPlaced(m_object))
            m_newRect = m_objectRect.translated(pos - m_pressPos);
        else
            m_dropPosition = m_edit->document()->documentLayout()->hitTest(pos, Qt::FuzzyHit);
        break;
    case TDrag::Resize:
        // Worked out from the original rectangle and the whole way since the press, not from the
        // last frame.
        m_newRect = resizedObjectRect(m_objectRect, m_handle, pos - m_pressPos, m_edit->EditOptions());
        break;
    // Nothing changes, but the event is still accepted below, so the caller sees the drag as
    // handled.
    case TDrag::Held: break;
    }
    event->accept();
    repaint();
    return true;
}

// Applies the drag to the document and returns to idle. A press that never became a drag, pending
// or held, falls into the default branch and leaves the document alone.
bool TWPMouseEditing::release(QGraphicsSceneMouseEvent *event)
{
    if (m_drag == TDrag::None)
        return false;
    event->accept();
    const TDrag drag = m_drag;
    QTextCursor c(m_edit->document());
    switch (drag) {
    case TDrag::Column:
        // Less than half a unit counts as no change, so a guide at 120.3 for a border at 120 makes
        // no undo step. The edit block gathers all changes to the table into one step.
        if (std::abs(m_guide - m_border.Position) >= 0.5) {
            c.beginEditBlock();
            moveColumnEdge(c, m_geometry, m_border.Index, m_guide);
            c.endEditBlock();
        }
        break;
    case TDrag::Row:
        if (std::abs(m_guide - m_border.Position) >= 0.5) {
            c.beginEditBlock();
            setRowBottom(c, m_geometry, m_border.Index, m_guide);
            c.endEditBlock();
        }
        break;
    case TDrag::Move:
        if (m_edit->placedPictures()->isPlaced(m_object)) {
            // The picture's anchor may move along into the line beside its new top.
            int anchor = m_object;
            // `anchor` starts as the old position and may be changed by the call, so the selection
            // uses it and not m_object.
            m_edit->placedPictures()->moveTo(m_object, m_newRect.topLeft(), &anchor);
            m_edit->SelectObject(anchor);
        } else if (m_dropPosition >= 0) {
            // Moving the character shifts positions in the text, so the picture is selected again
            // at the position returned.
            const int moved = moveObjectCharacter(m_edit, m_object, m_dropPosition);
            m_edit->SelectObject(moved);
        }
        break;
    case TDrag::Resize:
        if (std::abs(m_newRect.width() - m_objectRect.width()) >= 0.5 ||
            std::abs(m_newRect.height() - m_objectRect.height()) >= 0.5) {
            // One changed dimension is enough. The picture is selected again at the same position,
            // as resizing does not move it in the text.
            resizePictureAt(m_edit, m_object, m_newRect.size());
            m_edit->SelectObject(m_object);
        }
        break;
    default: break;
    }
    reset();
    repaint();
    return true;
}

Qt::CursorShape TWPMouseEditing::shapeAt(const QPointF &pos) const
{
    // During a drag the shape follows the drag, even when the pointer leaves the border or handle.
    // A pending or held press goes on to the tests below.
    switch (m_drag) {
    case TDrag::Column: return Qt::SplitHCursor;
    case TDrag::Row: return Qt::SplitVCursor;
    case TDrag::Move: return Qt::DragMoveCursor;
    case TDrag::Resize: return handleCursor(m_handle);
    default: break;
    }
    const QTextDocument *doc = m_edit->document();
    if (!doc || m_edit->ReadOnly())
        return Qt::IBeamCursor;
    const TWPEditOptions options = m_edit->EditOptions();
    const int selected = m_edit->SelectedObjectPosition();
    // The same order as in press, so the pointer announces what a press at this place would take
    // hold of.
    if (selected >= 0) {
        const TWPObjectHandle handle = objectHandleAt(objectRectAt(doc, selected), pos, HandleSize * pixel(), options);
        if (handle != TWPObjectHandle::None)
            return handleCursor(handle);
    }
    const TWPTableBorder border = tableBorderAt(doc, pos, BorderGrab * pixel());
    if (border.Which != TWPTableBorder::None && borderAllowed(border))
        return border.Which == TWPTableBorder::Column ? Qt::SplitHCursor : Qt::SplitVCursor;
    if (options.testFlag(wpObjectSelecting) && objectAt(doc, pos) >= 0)
        return Qt::ArrowCursor;
    return Qt::IBeamCursor;
}

std::optional<TWPMouseEditing::TColumnDrag> TWPMouseEditing::columnDrag() const
{
    if (m_drag != TDrag::Column)
        return std::nullopt;
    // Copies the current geometry, edge index and guide, so the result stays usable after the drag
    // has ended.
    return TColumnDrag{m_geometry, m_border.Index, m_guide};
}

void TWPMouseEditing::paint(QPainter *painter, const QRectF &exposed) const
{
    const QTextDocument *doc = m_edit->document();
    if (!doc)
        return;
    const TWPEditOptions options = m_edit->EditOptions();
    const int selected = m_edit->SelectedObjectPosition();
    if (selected >= 0 && options.testFlag(wpObjectSelecting)) {
        const QRectF rect = objectRectAt(doc, selected);
        // The handles reach beyond the picture's rectangle, so exposure is tested with the widened
        // one; otherwise a repaint of a narrow strip at the edge would leave them out.
        const qreal slack = HandleSize * pixel();
        if (rect.adjusted(-slack, -slack, slack, slack).intersects(exposed))
            paintObjectFrame(painter, rect, pixel(), options);
    }
    painter->save();
    painter->setPen(guidePen());
    painter->setBrush(Qt::NoBrush);
    switch (m_drag) {
    case TDrag::Column: {
        // The guide runs over the table and a little beyond.
        const QRectF table = m_geometry.rect();
        // A reach of 24 pixels on screen, which is 12 document units at a scale of 2.
        const qreal reach = 24 * pixel();
        painter->drawLine(QPointF(m_guide, table.top() - reach), QPointF(m_guide, table.bottom() + reach));
        break;
    }
    case TDrag::Row: {
        const QRectF table = m_geometry.rect();
        const qreal reach = 24 * pixel();
        painter->drawLine(QPointF(table.left() - reach, m_guide), QPointF(table.right() + reach, m_guide));
        break;
    }
    case TDrag::Resize: painter->drawRect(m_newRect); break;
    case TDrag::Move:
        if (m_edit->placedPictures()->isPlaced(m_object)) {
            painter->drawRect(m_newRect);
        } else if (m_dropPosition >= 0) {
            // Where the picture would go, as a caret.
            const QTextBlock block = doc->findBlock(m_dropPosition);
            const QTextLayout *layout = block.layout();
            if (layout) {
                // Lines count characters from the start of their block, so the block's position is
                // subtracted. The line's coordinates are relative to the block too, so its
                // bounding rectangle is added to reach document coordinates. Where no line is
                // found, no caret is drawn.
                const QTextLine line = layout->lineForTextPosition(m_dropPosition - block.position());
                if (line.isValid()) {
                    const QRectF br = doc->documentLayout()->blockBoundingRect(block);
                    const qreal x = br.left() + line.cursorToX(m_dropPosition - block.position());
                    QPen caret(Qt::black, 2);
                    caret.setCosmetic(true);
                    painter->setPen(caret);
                    painter->drawLine(QPointF(x, br.top() + line.y()), QPointF(x, br.top() + line.y() + line.height()));
                }
            }
        }
        break;
    default: break;
    }
    painter->restore();
}

// --- the control's side -------------------------------------------------------------------

int TWPCustomRtfEdit::SelectedObjectPosition() const
{
    const QTextCursor c = textCursor();
    // Exactly one character has to be selected, and it must be an object. A larger selection that
    // contains a picture does not count, and -1 is returned.
    if (c.selectionEnd() - c.selectionStart() != 1)
        return -1;
    return isObjectCharacter(m_doc, c.selectionStart()) ? c.selectionStart() : -1;
}

QRectF TWPCustomRtfEdit::SelectedObjectRect() const
{
    const int position = SelectedObjectPosition();
    return position >= 0 ? objectRectAt(m_doc, position) : QRectF();
}

void TWPCustomRtfEdit::SelectObject(int position)
{
    // A position without an object leaves the present selection as it is.
    if (!isObjectCharacter(m_doc, position))
        return;
    QTextCursor c(m_doc);
    // The anchor is set before the object and the cursor behind it, which makes the selection of
    // one character that SelectedObjectPosition looks for.
    c.setPosition(position);
    c.setPosition(position + 1, QTextCursor::KeepAnchor);
    setTextCursor(c);
    viewport()->update();
}

QPoint TWPCustomRtfEdit::DocumentToViewport(const QPointF &docPos) const
{
    // The point travels as a tiny rectangle whose top left corner is the point itself, because the
    // conversion to the scene is done on rectangles.
    return mapFromScene(documentToScene(QRectF(docPos, QSizeF(0.001, 0.001))).topLeft());
}

void TWPCustomRtfEdit::setPointerShape(Qt::CursorShape shape)
{
    // With several pages each page item carries its own cursor, otherwise the single body item
    // does. The shape is compared first, so mouse moves that change nothing set no cursor.
    if (!m_multi) {
        if (m_body->cursor().shape() != shape)
            m_body->setCursor(shape);
        return;
    }
    for (TWPPageItem *page : std::as_const(m_pages))
        if (page->cursor().shape() != shape)
            page->setCursor(shape);
}

void TWPCustomRtfEdit::keepRowHeights()
{
    // The document tells of a new undo step before its layout follows the change: the heights
    // are measured from the event loop, once for all changes until then.
    if (m_keepingRowHeights || !m_doc || m_loading || m_rowHeightsPending)
        return;
    // Set until the queued call runs, so a burst of changes leads to a single measurement.
    // m_keepingRowHeights shuts out the changes that the padding itself makes.
    m_rowHeightsPending = true;
    QMetaObject::invokeMethod(this, qn::guarded([this] {
        // Cleared before the checks that may return early; left set, it would stop every later
        // measurement.
        m_rowHeightsPending = false;
        // After an undo in between, the last step is not the change's any more (and the
        // undo brought its own padding back).
        if (!m_doc || m_loading || m_doc->availableRedoSteps() > 0)
            return;
        QList<QTextTable *> tables;
        // Goes outwards from the cursor's frame, so with nested tables the inner one is handled
        // before those around it. Other tables in the document are not examined.
        for (QTextFrame *frame = textCursor().currentFrame(); frame; frame = frame->parentFrame())
            if (auto *table = qobject_cast<QTextTable *>(frame); table && hasRowHeights(table))
                tables.append(table);
        if (tables.isEmpty())
            return;
        m_keepingRowHeights = true;
        // The padding that shows a row's height belongs to the step that changed the cell,
        // so that undo and redo bring both back together.
        QTextCursor c(m_doc);
        // Joining needs an earlier undo step. Without one, or with undo switched off, a block of
        // its own is opened.
        const bool undo = m_doc->isUndoRedoEnabled() && m_doc->availableUndoSteps() > 0;
        if (undo)
            c.joinPreviousEditBlock();
        else
            c.beginEditBlock();
        for (QTextTable *table : tables)
            applyRowHeights(c, table);
        c.endEditBlock();
        // Lowered only after endEditBlock, since that is when the document reports the changes of
        // the block.
        m_keepingRowHeights = false;
    }),
        Qt::QueuedConnection);
}

void TWPCustomRtfEdit::showLoadedRowHeights()
{
    if (!m_doc)
        return;
    QList<QTextTable *> tables;
    QList<QTextFrame *> frames = m_doc->rootFrame()->childFrames();
    // `frames` is a queue: each frame taken out adds its children at the end, so tables nested at
    // any depth are found, outer ones before the inner ones.
    while (!frames.isEmpty()) {
        QTextFrame *frame = frames.takeFirst();
        if (auto *table = qobject_cast<QTextTable *>(frame); table && hasRowHeights(table))
            tables.append(table);
        frames += frame->childFrames();
    }
    if (tables.isEmpty())
        return;
    // The padding is the screen's, not a change of the text: a text that was unchanged stays so.
    const bool clean = !m_doc->isModified() && !m_doc->isUndoAvailable();
    m_keepingRowHeights = true;
    QTextCursor c(m_doc);
    // If steps exist already, the padding joins the last one and does not become a step the user
    // would have to undo separately.
    if (m_doc->isUndoAvailable())
        c.joinPreviousEditBlock();
    else
        c.beginEditBlock();
    for (QTextTable *table : std::as_const(tables))
        applyRowHeights(c, table);
    c.endEditBlock();
    m_keepingRowHeights = false;
    if (clean) {
        // Removes the step the padding made, so undo cannot take it away. The modified mark is
        // reset afterwards for the same reason.
        m_doc->clearUndoRedoStacks();
        m_doc->setModified(false);
    }
}
