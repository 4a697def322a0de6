#include "WPRichText.h"

#include "WPBodyItem.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

// The control's display of hidden text, of the markers of fields and of the hyperlink under
// the pointer, and the caret's way past hidden text.

namespace {

// Fields whose start and end the markers show: text fields, merge fields and form fields.
bool hasMarkers(wp::FieldType type)
{
    return type == wp::FieldType::NamedText || type == wp::FieldType::MergeField || type == wp::FieldType::FormText;
}

// The width of a marker's ends, in layout pixels.
constexpr qreal MarkerSerif = 3;

} // namespace

void TWPCustomRtfEdit::applyDisplaySettings()
{
    m_model->setHideHiddenText(m_hiddenTextAttr.Hidden);
    m_model->displayFormats()->setLinkStyle(m_hyperlinkTextAttr);
}

void TWPCustomRtfEdit::mouseMoveEvent(QMouseEvent *event)
{
    QGraphicsView::mouseMoveEvent(event);
    updateHotLink(event->position().toPoint(), true);
}

bool TWPCustomRtfEdit::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave)
        updateHotLink(QPoint(), false);
    return QGraphicsView::viewportEvent(event);
}

void TWPCustomRtfEdit::updateHotLink(const QPoint &viewportPos, bool inside)
{
    TWPDisplayFormats *display = m_model->displayFormats();
    int start = -1, end = -1;
    // Not while a load's layout runs on: a paragraph laid out anew would start it over.
    if (inside && m_doc && m_hyperlinkTextAttr.HotStyleIsActive && LayoutComplete()) {
        const int pos = positionAtViewportPoint(viewportPos);
        if (pos < 0 || display->isHiddenAt(pos) || !display->linkRangeAt(pos, &start, &end))
            start = end = -1;
    }
    display->setHotRange(start, end);
}

void TWPCustomRtfEdit::stepOverHidden(int from, bool forward)
{
    const TWPDisplayFormats *display = m_model->displayFormats();
    // Without hidden text hidden, every paragraph is shown too.
    if (!m_doc || !display->hidesHiddenText())
        return;
    auto hidden = [display](int p) { return display->isHiddenAt(p); };
    QTextCursor c = textCursor();
    const int last = m_doc->characterCount() - 1;
    int pos = c.position();
    auto oneStep = [&](int p) {
        QTextCursor step(m_doc);
        step.setPosition(p);
        step.movePosition(forward ? QTextCursor::NextCharacter : QTextCursor::PreviousCharacter);
        return step.position();
    };
    // A step that passed hidden characters only: on over the rest of them and one shown one.
    if (from >= 0 && from != pos) {
        bool onlyHidden = true;
        for (int p = std::min(from, pos); p < std::max(from, pos) && onlyHidden; ++p)
            onlyHidden = hidden(p);
        if (onlyHidden) {
            if (forward) {
                while (pos < last && hidden(pos))
                    ++pos;
            } else {
                while (pos > 0 && hidden(pos - 1))
                    --pos;
            }
            pos = oneStep(pos);
        }
    }
    // A caret in a paragraph that is left out goes to the next shown one in its direction.
    QTextBlock block = m_doc->findBlock(pos);
    if (block.isValid() && !block.isVisible()) {
        QTextBlock next = forward ? block.next() : block.previous();
        while (next.isValid() && !next.isVisible())
            next = forward ? next.next() : next.previous();
        if (!next.isValid()) {
            // None that way: the nearest the other way.
            next = forward ? block.previous() : block.next();
            while (next.isValid() && !next.isVisible())
                next = forward ? next.previous() : next.next();
            forward = !forward;
        }
        if (next.isValid())
            pos = forward ? next.position() : next.position() + next.length() - 1;
        block = m_doc->findBlock(pos);
    } else if (pos > block.position() && hidden(pos - 1) && hidden(pos)) {
        // Among hidden characters: at their edge.
        if (forward) {
            while (pos < last && hidden(pos))
                ++pos;
        } else {
            while (pos > block.position() && hidden(pos - 1))
                --pos;
        }
    }
    const bool moved = pos != c.position();
    if (moved) {
        const int anchor = c.anchor() == c.position() ? pos : c.anchor();
        c.setPosition(anchor);
        c.setPosition(pos, QTextCursor::KeepAnchor);
    }
    // Text typed right after hidden text is shown.
    if (!c.hasSelection() && block.isVisible() && pos > block.position() && hidden(pos - 1)) {
        QTextCursor before(m_doc);
        before.setPosition(pos);
        QTextCharFormat format = before.charFormat();
        format.clearProperty(wp::CharHidden);
        c.setCharFormat(format);
    } else if (!moved) {
        return;
    }
    m_body->setTextCursor(c);
}

void TWPCustomRtfEdit::stepToShownForDeletion(QKeyEvent *event)
{
    const bool back =
        event->key() == Qt::Key_Backspace && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool forth = event->matches(QKeySequence::Delete);
    const TWPDisplayFormats *display = m_model->displayFormats();
    if ((!back && !forth) || m_readOnly || !m_doc || !display->hidesHiddenText())
        return;
    QTextCursor c = textCursor();
    if (c.hasSelection())
        return;
    const int last = m_doc->characterCount() - 1;
    int pos = c.position();
    if (back) {
        while (pos > 0 && display->isHiddenAt(pos - 1))
            --pos;
    } else {
        while (pos < last && display->isHiddenAt(pos))
            ++pos;
    }
    if (pos != c.position()) {
        c.setPosition(pos);
        m_body->setTextCursor(c);
    }
}

void TWPCustomRtfEdit::paintFieldMarkers(QPainter *painter, const QRectF &area)
{
    if (m_insertPointAttr.Hidden || !m_doc || area.isEmpty())
        return;
    const TWPDisplayFormats *display = m_model->displayFormats();
    painter->save();
    // A screen pixel wide at any zoom.
    QPen pen(m_insertPointAttr.TextColor.isValid() ? m_insertPointAttr.TextColor : QColor(Qt::red), 1);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    for (const wp::WPField &f : m_data->fields()) {
        if (!hasMarkers(f.type) || f.result.document() != m_doc)
            continue;
        const int start = f.result.selectionStart(), end = f.result.selectionEnd();
        // A field in hidden text is hidden with its markers.
        if (display->isHiddenAt(start) && (end <= start || display->isHiddenAt(end - 1)))
            continue;
        fieldMarker(painter, start, true, area);
        fieldMarker(painter, end, false, area);
    }
    painter->restore();
}

// A bracket at a text position, opening (before the field's text) or closing (after it), as
// high as the line.
void TWPCustomRtfEdit::fieldMarker(QPainter *painter, int position, bool opening, const QRectF &area) const
{
    const QTextBlock block = m_doc->findBlock(position);
    const QTextLayout *layout = block.layout();
    if (!block.isVisible() || !layout || layout->lineCount() == 0)
        return;
    const int inBlock = position - block.position();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid())
        return;
    const QRectF br = m_doc->documentLayout()->blockBoundingRect(block);
    const qreal x = br.left() + line.cursorToX(inBlock) + (opening ? -1 : 1);
    const qreal top = br.top() + line.y() + 1;
    const qreal bottom = br.top() + line.y() + line.height() - 1;
    const qreal serif = opening ? MarkerSerif : -MarkerSerif;
    if (!area.intersects(QRectF(QPointF(std::min(x, x + serif), top), QPointF(std::max(x, x + serif), bottom))))
        return;
    const QPointF points[] = {{x + serif, top}, {x, top}, {x, bottom}, {x + serif, bottom}};
    painter->drawPolyline(points, 4);
}
