#include "ImageList.h"

#include <QPainter>

namespace qn {

ImageList::ImageList(int width, int height, QObject *owner) : QObject(owner), m_size(width, height) { }

void ImageList::setSize(const QSize &size)
{
    if (size == m_size)
        return;
    m_size = size;
    m_images.clear();
    emit changed(this);
}

int ImageList::add(const QImage &image)
{
    QImage converted = image.convertToFormat(QImage::Format_ARGB32);
    if (converted.size() != m_size)
        converted = converted.scaled(m_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_images.append(converted);
    emit changed(this);
    return count() - 1;
}

int ImageList::addMasked(const QImage &image, const QImage &mask)
{
    QImage combined = image.convertToFormat(QImage::Format_ARGB32);
    const QImage m = mask.convertToFormat(QImage::Format_RGB32).scaled(combined.size());
    for (int y = 0; y < combined.height(); ++y) {
        for (int x = 0; x < combined.width(); ++x) {
            if (qGray(m.pixel(x, y)) > 127)
                combined.setPixel(x, y, qRgba(0, 0, 0, 0));
        }
    }
    return add(combined);
}

void ImageList::deleteImage(int index)
{
    if (index < 0 || index >= count())
        return;
    m_images.removeAt(index);
    emit changed(this);
}

void ImageList::clear()
{
    if (m_images.isEmpty())
        return;
    m_images.clear();
    emit changed(this);
}

QImage ImageList::image(int index) const
{
    return m_images.value(index);
}

QIcon ImageList::icon(int index) const
{
    if (index < 0 || index >= count())
        return QIcon();
    return QIcon(QPixmap::fromImage(m_images.at(index)));
}

void ImageList::draw(QPainter &painter, const QPoint &position, int index, bool enabled) const
{
    if (index < 0 || index >= count())
        return;
    if (enabled) {
        painter.drawImage(position, m_images.at(index));
        return;
    }
    const QPixmap disabled = icon(index).pixmap(m_size, QIcon::Disabled);
    painter.drawPixmap(QRect(position, m_size), disabled);
}

bool ImageList::sameContent(const ImageList &other) const
{
    return m_size == other.m_size && m_images == other.m_images;
}

ImageChangeLink::ImageChangeLink(QObject *owner) : QObject(owner) { }

void ImageChangeLink::setImages(ImageList *images)
{
    if (images == m_images)
        return;
    disconnect(m_connection);
    m_images = images;
    if (m_images) {
        m_connection = connect(m_images, &ImageList::changed, this, [this] {
            if (onChange)
                onChange(this);
        });
    }
}

} // namespace qn
