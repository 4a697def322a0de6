/*
 * Draws text, frames, fills and images through a borrowed QPainter, copies what lies behind a
 * control, and recolours ARGB images pixel by pixel. Canvas drawing calls do nothing without a
 * painter, while text measuring needs only the stored font and works between paints. Font and
 * colours stay with the canvas when the painter changes; saved clips do not.
 */
#include "Canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>

namespace qn {

void Canvas::setPainter(QPainter *painter)
{
    m_painter = painter;
    // Saved clips belong to the previous painter and would be wrong on the next one.
    m_savedClips.clear();
    m_savedClipping.clear();
    if (m_painter)
        m_painter->setFont(m_font);
}

void Canvas::setFont(const QFont &font)
{
    m_font = font;
    if (m_painter)
        m_painter->setFont(font);
}

void Canvas::saveClipRegion()
{
    // Pushed even without a painter, so that save and restore calls stay paired. The flag is kept
    // apart because an empty region alone does not tell "no clipping" from "everything clipped".
    m_savedClips.append(m_painter ? m_painter->clipRegion() : QRegion());
    m_savedClipping.append(m_painter && m_painter->hasClipping());
}

void Canvas::restoreClipRegion()
{
    if (m_savedClips.isEmpty())
        return;
    const QRegion region = m_savedClips.takeLast();
    const bool clipping = m_savedClipping.takeLast();
    if (!m_painter)
        return;
    // Setting a region switches clipping on, so the saved flag has to follow. In the other order
    // an unclipped painter would end up clipped to an empty region.
    m_painter->setClipRegion(region);
    m_painter->setClipping(clipping);
}

void Canvas::setClipRegion(const QRegion &region)
{
    if (m_painter)
        m_painter->setClipRegion(region, Qt::ReplaceClip);
}

void Canvas::intersectClipRect(const QRect &rect)
{
    if (!m_painter)
        return;
    // With clipping off there is nothing to intersect, and the rectangle itself becomes the clip.
    if (m_painter->hasClipping())
        m_painter->setClipRect(rect, Qt::IntersectClip);
    else
        m_painter->setClipRect(rect, Qt::ReplaceClip);
}

QRegion Canvas::clipRegion() const
{
    return m_painter && m_painter->hasClipping() ? m_painter->clipRegion() : QRegion();
}

void Canvas::fillRect(const QRect &rect, const QColor &color)
{
    if (m_painter)
        m_painter->fillRect(rect, color);
}

void Canvas::frameRect(const QRect &rect, const QColor &color, int width)
{
    if (!m_painter || width <= 0)
        return;
    // Inside `rect`, `width` pixels wide, as a border line is drawn.
    const QRect r = rect.adjusted(0, 0, -1, -1);
    // Draws one nested outline per pixel of width and stops when the middle is reached. For a 10
    // by 6 rect, r is 9 by 5: i = 0, 1 and 2 pass, i = 3 fails as 5 > 6 is false, and the rect is
    // already full.
    for (int i = 0; i < width && r.width() > 2 * i && r.height() > 2 * i; ++i) {
        m_painter->save();
        m_painter->setPen(QPen(color, 1));
        m_painter->setBrush(Qt::NoBrush);
        m_painter->drawRect(r.adjusted(i, i, -i, -i));
        m_painter->restore();
    }
}

void Canvas::drawFocusRect(const QRect &rect)
{
    if (!m_painter)
        return;
    m_painter->save();
    QPen pen(m_fontColor, 1, Qt::DotLine);
    m_painter->setPen(pen);
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawRect(rect.adjusted(0, 0, -1, -1));
    m_painter->restore();
}

void Canvas::drawText(const QString &text, const QRect &rect, int flags)
{
    if (!m_painter)
        return;
    m_painter->save();
    // An invalid brush colour leaves the background as it is.
    if (m_brushColor.isValid())
        m_painter->fillRect(rect, m_brushColor);
    m_painter->setFont(m_font);
    m_painter->setPen(m_fontColor);
    m_painter->drawText(rect, flags, text);
    m_painter->restore();
}

int Canvas::textWidth(const QString &text) const
{
    return QFontMetrics(m_font).horizontalAdvance(text);
}

int Canvas::textHeight(const QString &text) const
{
    // An empty string is measured as a space, so it still has the height of a line.
    return QFontMetrics(m_font).boundingRect(text.isEmpty() ? QStringLiteral(" ") : text).height();
}

QRect Canvas::textExtent(const QString &text, const QRect &rect, int flags) const
{
    // Only the width limits wrapping. Alignment flags may shift the bounds, so just their size is
    // used.
    const QRect bounds = QFontMetrics(m_font).boundingRect(QRect(rect.topLeft(), QSize(rect.width(), 0)), flags, text);
    return QRect(rect.topLeft(), bounds.size());
}

void Canvas::drawImage(const QPoint &position, const QImage &image)
{
    if (m_painter)
        m_painter->drawImage(position, image);
}

void drawParentBackground(QPainter &painter, QWidget *control, const QRect &rect)
{
    QWidget *parent = control ? control->parentWidget() : nullptr;
    if (!parent || rect.isEmpty())
        return;
    // The parent's own painting, then its other visible children that overlap, without the
    // control itself (which would paint into its own background).
    const QRect inParent = rect.translated(control->pos());
    QPixmap image(inParent.size());
    // A new pixmap has undefined content, so it needs a base colour under whatever the parent
    // paints.
    image.fill(parent->palette().window().color());
    parent->render(&image, QPoint(), QRegion(inParent), QWidget::DrawWindowBackground);
    for (QObject *child : parent->children()) {
        auto *sibling = qobject_cast<QWidget *>(child);
        if (!sibling || sibling == control || sibling->isHidden() || sibling->isWindow())
            continue;
        const QRect overlap = sibling->geometry() & inParent;
        if (overlap.isEmpty())
            continue;
        // The overlap is in parent coordinates and is converted twice. With inParent at (10,20)
        // sized 30 by 15 and a 40 by 40 sibling at (25,20), the overlap is 15 by 15 at (25,20):
        // drawn at (15,0) in the image, taken from (0,0) in the sibling.
        sibling->render(&image, overlap.topLeft() - inParent.topLeft(), QRegion(overlap.translated(-sibling->pos())),
            QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    painter.drawPixmap(rect.topLeft(), image);
}

// ---------------------------------------------------------------------------------------------

int mulDiv(int value, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    // Widened so the product cannot overflow. Rounding works on magnitudes and the sign returns
    // last: 5 * 1 / 2 gives (5 + 1) / 2 = 3, and -5 gives -3.
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = std::llabs(static_cast<long long>(denominator)) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    const long long magnitude = (std::llabs(product) + half) / std::llabs(static_cast<long long>(denominator));
    return static_cast<int>(negative ? -magnitude : magnitude);
}

void AlphaBitmap::setSize(const QSize &size)
{
    m_image = QImage(size, QImage::Format_ARGB32);
    m_image.fill(Qt::transparent);
}

namespace {
// Treats a scan line as 32-bit pixels, which the format chosen in setSize provides. A null image
// has height 0 and is left alone.
template <class F> void forEachPixel(QImage &image, F f)
{
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = f(line[x]);
    }
}
} // namespace

void AlphaBitmap::makeOpaque()
{
    forEachPixel(m_image, [](QRgb p) { return qRgba(qRed(p), qGreen(p), qBlue(p), 255); });
}

void AlphaBitmap::transformDingy()
{
    // For example 100 becomes 100 + 47 = 147 (46.5 rounded up), and 255 stays. Alpha is kept.
    auto lighten = [](int c) { return c + mulDiv(255 - c, 3, 10); };
    forEachPixel(
        m_image, [&](QRgb p) { return qRgba(lighten(qRed(p)), lighten(qGreen(p)), lighten(qBlue(p)), qAlpha(p)); });
}

void AlphaBitmap::darken(int amount)
{
    // Without the lower bound a negative channel would wrap to a bright value in qRgba.
    auto down = [amount](int c) { return qMax(0, c - amount); };
    forEachPixel(m_image, [&](QRgb p) { return qRgba(down(qRed(p)), down(qGreen(p)), down(qBlue(p)), 255); });
}

void AlphaBitmap::draw(QPainter &painter, const QPoint &position) const
{
    if (!m_image.isNull())
        painter.drawImage(position, m_image);
}

} // namespace qn
