// A list of images of one fixed size, drawn enabled or disabled, that tells the controls
// linked to it when its content changes. An image may be given as a file (or resource) that
// is read only when the image is first drawn or read.
#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QPainter;

namespace qn {

class ImageList : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Width READ width)
    Q_PROPERTY(int Height READ height)

public:
    explicit ImageList(int width = 16, int height = 16, QObject *owner = nullptr);

    int width() const { return m_size.width(); }
    int height() const { return m_size.height(); }
    QSize size() const { return m_size; }
    // Changing the size empties the list.
    void setSize(const QSize &size);
    int count() const { return int(m_images.size()); }

    // Adds an image (scaled to the list's size when it differs); returns its index.
    int add(const QImage &image);
    // Adds an image whose transparent parts are where `mask` is white.
    int addMasked(const QImage &image, const QImage &mask);
    // Adds the image stored in a file or resource; returns its index. The file is read when
    // the image is first drawn or read, and then kept; a file that cannot be read gives a
    // transparent image.
    int addFile(const QString &fileName);
    // Adds the images of several files at once, in their order, as addFile does.
    void addFiles(const QStringList &fileNames);
    // False while the image at `index` is still waiting to be read from its file.
    bool isDecoded(int index) const;
    // Removes the image at `index`; out-of-range indexes are ignored.
    void deleteImage(int index);
    void clear();

    QImage image(int index) const;
    QIcon icon(int index) const;
    // The same icon, but its picture is read from the list only when it is first drawn, so
    // that many actions can be given their images without reading every file at once.
    QIcon lazyIcon(int index) const;
    // Draws the image with its top-left corner at `position`; disabled images are greyed.
    void draw(QPainter &painter, const QPoint &position, int index, bool enabled = true) const;

    // Shared content: lists that hold the same images are still different lists.
    bool sameContent(const ImageList &other) const;

signals:
    void changed(qn::ImageList *sender);

private:
    // An image, or the file it is read from until it is first needed.
    struct Entry
    {
        QImage image;
        QString fileName;
    };

    // The image at a valid index, read from its file first when it is still waiting.
    const QImage &imageAt(int index) const;
    // The image in the list's pixel format and size.
    QImage prepared(const QImage &image) const;

    QSize m_size;
    mutable QList<Entry> m_images;
};

// A registration with an image list: `onChange` runs after each change of the list while
// the link is registered. The link unregisters itself when either side goes.
class ImageChangeLink : public QObject
{
    Q_OBJECT

public:
    explicit ImageChangeLink(QObject *owner = nullptr);
    ImageList *images() const { return m_images; }
    void setImages(ImageList *images);
    std::function<void(ImageChangeLink *)> onChange;

private:
    QPointer<ImageList> m_images;
    QMetaObject::Connection m_connection;
};

} // namespace qn
