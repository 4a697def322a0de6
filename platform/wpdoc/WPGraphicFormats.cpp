/*
 * Tells what kind of graphic a picture holds and turns its data into the bytes of a file. The kind
 * comes from the picture's record where that names one, and from the leading bytes of the data
 * otherwise. Most data passes through unchanged; a device-independent bitmap gets a file header,
 * and a bitmap of the other sort is decoded and saved anew as BMP.
 */
#include "WPGraphicFormats.h"
#include "WPDocument.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

namespace wp {

const QList<WPGraphicFormat> &registeredGraphicFormats()
{
    static const QList<WPGraphicFormat> formats = {
        {WPGraphicKind::Png, QStringLiteral("png")},
        {WPGraphicKind::Jpeg, QStringLiteral("jpg")},
        {WPGraphicKind::Bmp, QStringLiteral("bmp")},
        {WPGraphicKind::Gif, QStringLiteral("gif")},
        {WPGraphicKind::Wmf, QStringLiteral("wmf")},
        {WPGraphicKind::Emf, QStringLiteral("emf")},
    };
    return formats;
}

QString registeredGraphicExtension(WPGraphicKind kind)
{
    for (const WPGraphicFormat &f : registeredGraphicFormats())
        if (f.kind == kind)
            return f.extension;
    // Tiff, Other and None end here, as the table has no entry for them.
    return QString();
}

namespace {

WPGraphicKind kindOfContent(const QByteArray &d)
{
    if (d.startsWith("\x89PNG\r\n\x1a\n"))
        return WPGraphicKind::Png;
    if (d.startsWith("\xff\xd8\xff"))
        return WPGraphicKind::Jpeg;
    if (d.startsWith("GIF87a") || d.startsWith("GIF89a"))
        return WPGraphicKind::Gif;
    if (d.startsWith("BM"))
        return WPGraphicKind::Bmp;
    // The length is given because the signature contains a NUL byte, at which a plain literal
    // would end.
    if (d.startsWith(QByteArray("II*\0", 4)) || d.startsWith(QByteArray("MM\0*", 4)))
        return WPGraphicKind::Tiff;
    if (d.startsWith("\xd7\xcd\xc6\x9a"))
        return WPGraphicKind::Wmf;
    // An enhanced metafile has its signature at offset 40, not at the start, so at least 44 bytes
    // are needed.
    if (d.size() >= 44 && d.mid(40, 4) == " EMF")
        return WPGraphicKind::Emf;
    return WPGraphicKind::Other;
}

QByteArray dibFile(const QByteArray &dib)
{
    // A DIB is a BMP file without its 14-byte file header.
    if (dib.size() < 40)
        return QByteArray();
    const quint32 headerSize = qFromLittleEndian<quint32>(dib.constData());
    const quint16 bits = qFromLittleEndian<quint16>(dib.constData() + 14);
    const quint32 used = qFromLittleEndian<quint32>(dib.constData() + 32);
    // Up to 8 bits per pixel a colour table of 4-byte entries follows the header, and a count of 0
    // means the full table. With 8 bits and count 0 that is 256 * 4 = 1024 bytes, so with a
    // 40-byte header the pixels start at 14 + 40 + 1024 = 1078.
    const quint32 palette = bits <= 8 ? (used ? used : (1u << bits)) * 4 : 0;
    QByteArray bmp("BM");
    char buf[4];
    qToLittleEndian<quint32>(quint32(14 + dib.size()), buf);
    bmp.append(buf, 4);
    bmp.append(4, '\0');
    qToLittleEndian<quint32>(quint32(14 + headerSize + palette), buf);
    bmp.append(buf, 4);
    bmp.append(dib);
    return bmp;
}

} // namespace

WPGraphicKind graphicKindOf(const WPPicture &picture)
{
    // Comes before the record kind, so a picture recorded as PNG but without data is None.
    if (picture.data.isEmpty())
        return WPGraphicKind::None;
    switch (picture.kind) {
    case PictureKind::Png: return WPGraphicKind::Png;
    case PictureKind::Jpeg: return WPGraphicKind::Jpeg;
    case PictureKind::Wmf: return WPGraphicKind::Wmf;
    case PictureKind::Emf: return WPGraphicKind::Emf;
    case PictureKind::Dib:
    case PictureKind::Bitmap: return WPGraphicKind::Bmp;
    case PictureKind::Unknown: break;
    }
    return kindOfContent(picture.data);
}

QByteArray graphicFileData(const WPPicture &picture)
{
    switch (picture.kind) {
    case PictureKind::Dib: return dibFile(picture.data);
    case PictureKind::Bitmap: {
        // Device-dependent bits: written as the layer draws them.
        QImage image;
        // Data that cannot be decoded gives an empty result, which callers must expect although
        // graphicKindOf says Bmp.
        image.loadFromData(picture.data);
        if (image.isNull())
            return QByteArray();
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        return bmp;
    }
    default: return picture.data;
    }
}

} // namespace wp
