/*
 * Finds pictures in a laid-out text document, tests points against a picture's frame, and writes a
 * new size or place back into the text. A point goes through objectAt to a character position,
 * objectRectAt turns the position into a rectangle, and objectHandleAt and resizedObjectRect then
 * work on the rectangle alone. resizePictureAt and moveObjectCharacter are the two that change the
 * document; both check the position with isObjectCharacter before they edit through a QTextCursor.
 * Nothing is remembered between calls, so a position holds only until the text before it changes.
 */
#include "WPObjectFrame.h"

#include "WPPlacedPictures.h"
#include "WPRichText.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// The format of the character at position (an object character's image format).
QTextCharFormat formatAt(const QTextDocument *doc, int position)
{
    // The fragments are searched because a cursor's charFormat() describes the character before
    // the cursor, not the one at the position.
    const QTextBlock block = doc->findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (position >= f.position() && position < f.position() + f.length())
            return f.charFormat();
    }
    // A position in no fragment, such as the block's separator, gets a plain format, for which
    // isImageFormat() is false.
    return QTextCharFormat();
}

// The size the text gives an image: its format's, else the picture's own.
QSizeF imageSize(const QTextDocument *doc, const QTextImageFormat &image)
{
    // Width and height read as 0 where the format does not set them.
    QSizeF size(image.width(), image.height());
    if (size.width() > 0 && size.height() > 0)
        return size;
    const QVariant res = doc->resource(QTextDocument::ImageResource, QUrl(image.name()));
    QSizeF own;
    if (res.typeId() == QMetaType::QImage)
        own = res.value<QImage>().size();
    // An image that is not found as a QImage leaves own invalid, which counts as empty; this also
    // keeps the divisions below from dividing by zero.
    if (own.isEmpty())
        return QSizeF();
    // With one side given the other follows the picture's ratio: an own size of 200 x 100 and a
    // format width of 50 give a height of 100 * 50 / 200 = 25.
    if (size.width() > 0)
        return QSizeF(size.width(), own.height() * size.width() / own.width());
    if (size.height() > 0)
        return QSizeF(own.width() * size.height() / own.height(), size.height());
    return own;
}

// The order matters to objectHandleAt: on a small picture the grab areas overlap and the first
// match wins. Body is left out since it has no square of its own.
constexpr TWPObjectHandle Handles[] = {TWPObjectHandle::TopLeft, TWPObjectHandle::Top, TWPObjectHandle::TopRight,
    TWPObjectHandle::Right, TWPObjectHandle::BottomRight, TWPObjectHandle::Bottom, TWPObjectHandle::BottomLeft,
    TWPObjectHandle::Left};

// QRectF's right() and bottom() are the true edges, so the centres lie exactly on the frame.
// Values without a square fall to the rectangle's centre.
QPointF handleCenter(const QRectF &r, TWPObjectHandle handle)
{
    switch (handle) {
    case TWPObjectHandle::TopLeft: return r.topLeft();
    case TWPObjectHandle::Top: return QPointF(r.center().x(), r.top());
    case TWPObjectHandle::TopRight: return r.topRight();
    case TWPObjectHandle::Right: return QPointF(r.right(), r.center().y());
    case TWPObjectHandle::BottomRight: return r.bottomRight();
    case TWPObjectHandle::Bottom: return QPointF(r.center().x(), r.bottom());
    case TWPObjectHandle::BottomLeft: return r.bottomLeft();
    case TWPObjectHandle::Left: return QPointF(r.left(), r.center().y());
    default: return r.center();
    }
}

bool isCorner(TWPObjectHandle h)
{
    return h == TWPObjectHandle::TopLeft || h == TWPObjectHandle::TopRight || h == TWPObjectHandle::BottomRight ||
           h == TWPObjectHandle::BottomLeft;
}

} // namespace

// The document's last character is its closing paragraph separator, so the last position is
// refused: with a characterCount() of 5, positions 0 to 3 are looked at. The format is checked
// too, because the replacement character can stand for inline objects other than images.
bool isObjectCharacter(const QTextDocument *doc, int position)
{
    if (!doc || position < 0 || position + 1 >= doc->characterCount())
        return false;
    return doc->characterAt(position) == QChar::ObjectReplacementCharacter && formatAt(doc, position).isImageFormat();
}

QRectF objectRectAt(const QTextDocument *doc, int position)
{
    if (!doc || !isObjectCharacter(doc, position))
        return QRectF();
    // A picture placed at its paragraph or on the page stands where the placed pictures have it.
    if (const TWPPlacedPictures *placed = TWPPlacedPictures::of(doc); placed && placed->isPlaced(position))
        return placed->rectOf(position);
    const QTextBlock block = doc->findBlock(position);
    const QTextLayout *layout = block.layout();
    if (!layout)
        return QRectF();
    // Line coordinates are relative to the block, so the block's corner is added when the
    // rectangle is made.
    const QRectF br = doc->documentLayout()->blockBoundingRect(block);
    const int inBlock = position - block.position();
    // The layout counts characters from the start of the block, not of the document. A block
    // without laid-out lines gives an invalid line here.
    const QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid())
        return QRectF();
    const QTextImageFormat image = formatAt(doc, position).toImageFormat();
    const QSizeF size = imageSize(doc, image);
    if (size.isEmpty())
        return QRectF();
    // An image stands on the base line unless it is aligned otherwise.
    qreal top = line.y() + line.ascent() - size.height();
    // Example for a line at y 10 with ascent 40 and height 52, and a picture 30 high: on the base
    // line top is 20, AlignTop gives 10, AlignBottom 32 and AlignMiddle 21.
    switch (image.verticalAlignment()) {
    case QTextCharFormat::AlignTop: top = line.y(); break;
    case QTextCharFormat::AlignBottom: top = line.y() + line.height() - size.height(); break;
    case QTextCharFormat::AlignMiddle: top = line.y() + (line.height() - size.height()) / 2; break;
    default: break;
    }
    return QRectF(br.left() + line.cursorToX(inBlock), br.top() + top, size.width(), size.height());
}

int objectAt(const QTextDocument *doc, const QPointF &pos)
{
    if (!doc)
        return -1;
    // Placed pictures over the text first, then pictures in their lines; a picture under the
    // text where no text is over it.
    TWPPlacedPictures *placed = TWPPlacedPictures::of(doc);
    if (const int anchor = placed ? placed->anchorAt(pos, false) : -1; anchor >= 0)
        return anchor;
    const int hit = doc->documentLayout()->hitTest(pos, Qt::FuzzyHit);
    // A fuzzy hit gives the nearest cursor position, which over the right half of a picture is the
    // one after it. For a picture at 12 the hit is 12 or 13, so both hit - 1 and hit are tried; a
    // candidate of -1 is turned away by isObjectCharacter. The rectangle decides in the end, as a
    // fuzzy hit also answers for points beside the text.
    if (hit >= 0)
        for (int candidate : {hit - 1, hit}) {
            const QRectF r = objectRectAt(doc, candidate);
            if (!r.isNull() && r.contains(pos))
                return candidate;
        }
    if (placed && doc->documentLayout()->hitTest(pos, Qt::ExactHit) < 0)
        return placed->anchorAt(pos);
    return -1;
}

// A corner is offered as soon as one of width and height may change; without
// wpObjectResizingKeepRatio, resizedObjectRect then holds the other side.
bool handleAllowed(TWPObjectHandle handle, TWPEditOptions options)
{
    const bool width = options.testFlag(wpObjectResizingWidth);
    const bool height = options.testFlag(wpObjectResizingHeight);
    switch (handle) {
    case TWPObjectHandle::Left:
    case TWPObjectHandle::Right: return width;
    case TWPObjectHandle::Top:
    case TWPObjectHandle::Bottom: return height;
    case TWPObjectHandle::Body: return options.testFlag(wpObjectMoving);
    case TWPObjectHandle::None: return false;
    default: return width || height;
    }
}

TWPObjectHandle objectHandleAt(const QRectF &rect, const QPointF &pos, qreal handleSize, TWPEditOptions options)
{
    if (rect.isNull())
        return TWPObjectHandle::None;
    // The grab area reaches somewhat beyond the drawn square: a handleSize of 7 gives 3.5 + 1.75 =
    // 5.25 to each side of the centre.
    const qreal grab = handleSize / 2 + handleSize / 4;
    for (TWPObjectHandle h : Handles) {
        const QPointF c = handleCenter(rect, h);
        // A handle that is not allowed ends the search with None instead of falling through to
        // Body, so a press on it does not start a move.
        if (std::abs(pos.x() - c.x()) <= grab && std::abs(pos.y() - c.y()) <= grab)
            return handleAllowed(h, options) ? h : TWPObjectHandle::None;
    }
    if (rect.contains(pos))
        return handleAllowed(TWPObjectHandle::Body, options) ? TWPObjectHandle::Body : TWPObjectHandle::None;
    return TWPObjectHandle::None;
}

Qt::CursorShape handleCursor(TWPObjectHandle handle)
{
    switch (handle) {
    case TWPObjectHandle::TopLeft:
    case TWPObjectHandle::BottomRight: return Qt::SizeFDiagCursor;
    case TWPObjectHandle::TopRight:
    case TWPObjectHandle::BottomLeft: return Qt::SizeBDiagCursor;
    case TWPObjectHandle::Left:
    case TWPObjectHandle::Right: return Qt::SizeHorCursor;
    case TWPObjectHandle::Top:
    case TWPObjectHandle::Bottom: return Qt::SizeVerCursor;
    case TWPObjectHandle::Body: return Qt::SizeAllCursor;
    case TWPObjectHandle::None: break;
    }
    return Qt::ArrowCursor;
}

QRectF resizedObjectRect(const QRectF &rect, TWPObjectHandle handle, const QPointF &delta, TWPEditOptions options)
{
    // An empty rectangle must leave here, since the ratio below divides by its width and height.
    // None is turned away by handleAllowed.
    if (rect.isEmpty() || !handleAllowed(handle, options) || handle == TWPObjectHandle::Body)
        return rect;
    // Dragging a left or top handle outwards grows the picture as a right or bottom one does.
    const bool left =
        handle == TWPObjectHandle::Left || handle == TWPObjectHandle::TopLeft || handle == TWPObjectHandle::BottomLeft;
    const bool top =
        handle == TWPObjectHandle::Top || handle == TWPObjectHandle::TopLeft || handle == TWPObjectHandle::TopRight;
    const bool changesWidth = handle != TWPObjectHandle::Top && handle != TWPObjectHandle::Bottom;
    const bool changesHeight = handle != TWPObjectHandle::Left && handle != TWPObjectHandle::Right;
    // A left handle dragged by -10 makes a width of 100 into 110. The result still starts at the
    // old top-left corner, so the growth shows on the right.
    qreal w = rect.width() + (changesWidth ? (left ? -delta.x() : delta.x()) : 0);
    qreal h = rect.height() + (changesHeight ? (top ? -delta.y() : delta.y()) : 0);
    if (isCorner(handle)) {
        if (options.testFlag(wpObjectResizingKeepRatio)) {
            // The larger change leads; the other side follows the ratio.
            const qreal fx = w / rect.width();
            const qreal fy = h / rect.height();
            // Example: 200 x 100 dragged at the bottom right by (20, 30) gives fx 1.1 and fy 1.3;
            // the height changed more, so the result is 260 x 130.
            const qreal f = std::abs(fx - 1) >= std::abs(fy - 1) ? fx : fy;
            // The stricter of the two limits counts, so that neither side falls below the minimum:
            // 200 x 10 may shrink to 0.4, which is 80 x 4. It also catches a negative factor from
            // a drag past the opposite corner.
            const qreal least = std::max(MinimumObjectSize / rect.width(), MinimumObjectSize / rect.height());
            const qreal scale = std::max(f, least);
            return QRectF(rect.topLeft(), QSizeF(rect.width() * scale, rect.height() * scale));
        }
        // The corner may have been offered for one direction only; the side that may not change
        // goes back to its old length.
        if (!options.testFlag(wpObjectResizingWidth))
            w = rect.width();
        if (!options.testFlag(wpObjectResizingHeight))
            h = rect.height();
    }
    return QRectF(rect.topLeft(), QSizeF(std::max(MinimumObjectSize, w), std::max(MinimumObjectSize, h)));
}

void paintObjectFrame(QPainter *painter, const QRectF &rect, qreal pixel, TWPEditOptions options)
{
    if (rect.isNull())
        return;
    painter->save();
    QPen frame(QColor(0x30, 0x30, 0x30), 1, Qt::DashLine);
    // Cosmetic pens stay one screen pixel wide at any zoom, while the squares are scaled through
    // pixel.
    frame.setCosmetic(true);
    painter->setPen(frame);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);
    // The same number as TWPMouseEditing::HandleSize; change both together, or the squares drawn
    // and the handles' stated width differ.
    const qreal size = 7 * pixel;
    QPen border(Qt::black, 1);
    border.setCosmetic(true);
    painter->setPen(border);
    for (TWPObjectHandle h : Handles) {
        const QPointF c = handleCenter(rect, h);
        // Handles that may not be dragged show hollow.
        painter->setBrush(handleAllowed(h, options) ? QColor(Qt::white) : QColor(0xc0, 0xc0, 0xc0));
        painter->drawRect(QRectF(c.x() - size / 2, c.y() - size / 2, size, size));
    }
    painter->restore();
}

bool resizePictureAt(TWPCustomRtfEdit *edit, int position, const QSizeF &size)
{
    QTextDocument *doc = edit ? edit->document() : nullptr;
    if (!doc || !isObjectCharacter(doc, position) || size.isEmpty())
        return false;
    QTextImageFormat image = formatAt(doc, position).toImageFormat();
    wp::WPDocument *data = edit->RTFData();
    if (const wp::WPPicture *old = data->picture(wp::WPDocument::pictureIdAt(image))) {
        // The picture's record stays as the text before the change names it, so that undo
        // brings the old size back with the text: the new size goes into a copy.
        wp::WPPicture resized = *old;
        // The scaling is a percentage of the size at 100, not of the present size, so repeated
        // resizing does not multiply up.
        wp::WPPicture unscaled = *old;
        unscaled.scaleX = unscaled.scaleY = 100;
        const int baseWidth = std::max(1, unscaled.widthTwips());
        const int baseHeight = std::max(1, unscaled.heightTwips());
        // Whole percents from 1 to 10000: a base of 3000 twips and a wanted width of 1000 give 33.
        resized.scaleX = std::clamp(int(std::lround(wp::pixelsToTwips(size.width()) * 100.0 / baseWidth)), 1, 10000);
        resized.scaleY = std::clamp(int(std::lround(wp::pixelsToTwips(size.height()) * 100.0 / baseHeight)), 1, 10000);
        // A drag too small to change a percent counts as done, but adds neither a picture record
        // nor an undo step.
        if (resized.scaleX == old->scaleX && resized.scaleY == old->scaleY)
            return true;
        const int id = data->addPicture(resized);
        const wp::WPPicture *made = data->picture(id);
        // The resource name and the picture id have to name the same new record. Width and height
        // are read back from that record, not taken from size, so that the text agrees with the
        // rounded percents.
        image.setName(wp::WPPicture::resourceName(id));
        image.setProperty(wp::CharPictureId, id);
        image.setWidth(wp::twipsToPixels(made->widthTwips()));
        image.setHeight(wp::twipsToPixels(made->heightTwips()));
    } else {
        // Without a picture record the size lives in the character format alone.
        image.setWidth(size.width());
        image.setHeight(size.height());
    }
    QTextCursor c(doc);
    c.setPosition(position);
    c.setPosition(position + 1, QTextCursor::KeepAnchor);
    // This replaces the character's whole format, which is why image was started from the existing
    // one.
    c.setCharFormat(image);
    return true;
}

int moveObjectCharacter(TWPCustomRtfEdit *edit, int from, int to)
{
    QTextDocument *doc = edit ? edit->document() : nullptr;
    // The places just before and just after the picture, from and from + 1, would leave it where
    // it is.
    if (!doc || !isObjectCharacter(doc, from) || to < 0 || to >= doc->characterCount() || to == from || to == from + 1)
        return from;
    // The format carries the picture and has to be read before the character is removed.
    const QTextCharFormat format = formatAt(doc, from);
    QTextCursor c(doc);
    // The edit block joins removal and insertion, so one undo brings the picture back to its old
    // place.
    c.beginEditBlock();
    c.setPosition(from);
    c.setPosition(from + 1, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    // Taking the character out shifts the text after it by one: from 5 to 9 inserts at 8, from 5
    // to 2 inserts at 2.
    const int target = to > from ? to - 1 : to;
    c.setPosition(target);
    c.insertText(QString(QChar::ObjectReplacementCharacter), format);
    c.endEditBlock();
    return target;
}
