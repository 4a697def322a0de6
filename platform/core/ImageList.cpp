/*
 * Stores pictures scaled to one size and decodes those given as files only when something reads
 * them. An entry that still has a file name is waiting; imageAt loads it, clears the name and
 * keeps the picture for later reads. The public readers check the index first, since imageAt does
 * not. Edits emit changed, which ImageChangeLink passes to its callback, while a late decode emits
 * nothing.
 */
#include "ImageList.h"

#include "SlotGuard.h"

#include <QIconEngine>
#include <QPainter>

namespace qn {

ImageList::ImageList(int width, int height, QObject *owner) : QObject(owner), m_size(width, height) {}

// Stored pictures were scaled to the old size, so they are dropped; setting the same size again
// keeps them and emits nothing.
void ImageList::setSize(const QSize &size)
{
    if (size == m_size)
        return;
    m_size = size;
    m_images.clear();
    emit changed(this);
}

QImage ImageList::prepared(const QImage &image) const
{
    QImage converted = image.convertToFormat(QImage::Format_ARGB32);
    // The aspect ratio is not kept: in a 16x16 list a 32x16 picture is squeezed to half its width.
    if (converted.size() != m_size)
        converted = converted.scaled(m_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return converted;
}

int ImageList::add(const QImage &image)
{
    m_images.append(Entry{prepared(image), QString()});
    emit changed(this);
    return count() - 1;
}

int ImageList::addFile(const QString &fileName)
{
    m_images.append(Entry{QImage(), fileName});
    emit changed(this);
    return count() - 1;
}

void ImageList::addFiles(const QStringList &fileNames)
{
    if (fileNames.isEmpty())
        return;
    m_images.reserve(m_images.size() + fileNames.size());
    for (const QString &fileName : fileNames)
        m_images.append(Entry{QImage(), fileName});
    emit changed(this);
}

bool ImageList::isDecoded(int index) const
{
    return index >= 0 && index < count() && m_images.at(index).fileName.isEmpty();
}

const QImage &ImageList::imageAt(int index) const
{
    // Loading changes the entry although the method is const, which is why m_images is mutable.
    // The returned reference is good only until the list is next modified.
    Entry &entry = m_images[index];
    if (!entry.fileName.isEmpty()) {
        QImage image(entry.fileName);
        if (image.isNull()) {
            qWarning("Image %s cannot be read", qPrintable(entry.fileName));
            image = QImage(m_size, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
        }
        entry.image = prepared(image);
        // Clearing the name marks the entry as read, also after a failure, so a bad file is warned
        // about once and not tried again.
        entry.fileName.clear();
    }
    return entry.image;
}

int ImageList::addMasked(const QImage &image, const QImage &mask)
{
    QImage combined = image.convertToFormat(QImage::Format_ARGB32);
    // The mask is stretched to the picture's own size first, so both can be read at the same x and
    // y; add then scales the result.
    const QImage m = mask.convertToFormat(QImage::Format_RGB32).scaled(combined.size());
    for (int y = 0; y < combined.height(); ++y) {
        for (int x = 0; x < combined.width(); ++x) {
            // A mask grey of 128 clears the pixel, 127 leaves it as it was.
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
    if (index < 0 || index >= count())
        return QImage();
    return imageAt(index);
}

QIcon ImageList::icon(int index) const
{
    if (index < 0 || index >= count())
        return QIcon();
    return QIcon(QPixmap::fromImage(imageAt(index)));
}

namespace {

// An icon that asks its image list for the picture on first use and then keeps it.
class LazyImageListIconEngine : public QIconEngine
{
public:
    LazyImageListIconEngine(const ImageList *list, int index) : m_list(list), m_index(index) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QIconEngine *clone() const override { return new LazyImageListIconEngine(*this); }
    bool isNull() override { return !m_list; }

private:
    const QIcon &icon()
    {
        // Once fetched, the icon no longer needs the list. An empty answer, such as for an index
        // since removed, is asked for again next time.
        if (m_icon.isNull() && m_list)
            m_icon = m_list->icon(m_index);
        return m_icon;
    }

    QPointer<const ImageList> m_list;
    int m_index;
    QIcon m_icon;
};

} // namespace

QIcon ImageList::lazyIcon(int index) const
{
    if (index < 0 || index >= count())
        return QIcon();
    // The QIcon owns the engine. The index is looked up at first use, so it refers to the list's
    // order at that moment.
    return QIcon(new LazyImageListIconEngine(this, index));
}

void ImageList::draw(QPainter &painter, const QPoint &position, int index, bool enabled) const
{
    if (index < 0 || index >= count())
        return;
    if (enabled) {
        painter.drawImage(position, imageAt(index));
        return;
    }
    const QPixmap disabled = icon(index).pixmap(m_size, QIcon::Disabled);
    painter.drawPixmap(QRect(position, m_size), disabled);
}

bool ImageList::sameContent(const ImageList &other) const
{
    // Cheap checks come first, because comparing pictures decodes waiting files in both lists.
    if (m_size != other.m_size || count() != other.count())
        return false;
    for (int i = 0; i < count(); ++i) {
        if (imageAt(i) != other.imageAt(i))
            return false;
    }
    return true;
}

ImageChangeLink::ImageChangeLink(QObject *owner) : QObject(owner) {}

void ImageChangeLink::setImages(ImageList *images)
{
    if (images == m_images)
        return;
    // Without this the link would go on answering the old list as well.
    disconnect(m_connection);
    m_images = images;
    if (m_images) {
        m_connection = connect(m_images, &ImageList::changed, this, qn::guarded([this] {
            if (onChange)
                onChange(this);
        }));
    }
}

} // namespace qn
