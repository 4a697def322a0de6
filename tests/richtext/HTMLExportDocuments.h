// Fixtures of the HTML export tests: pictures of the kinds the export tells apart, the
// editor window's two save handlers on a plain control, and a page with a merged-cell
// table and two pictures.
#pragma once

#include "_dWPRichText.h"
#include "_WPReportHelper.h"

#include "WPDocument.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>
#include <QTest>
#include <QTextCursor>

namespace htmlexport {

using namespace wp;

// A device-independent bitmap: a BMP file without its file header.
inline WPPicture bitmapPicture(QColor color)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    WPPicture pic;
    pic.kind = PictureKind::Dib;
    pic.data = bmp.mid(14);
    pic.sourceWidth = 4;
    pic.sourceHeight = 3;
    return pic;
}

// An uncompressed RGB TIFF, a kind without a registered extension.
inline WPPicture tiffPicture(int w, int h)
{
    QByteArray t("II*\0\x08\0\0\0", 8);
    auto u16 = [&t](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        t.append(b, 2);
    };
    auto u32 = [&t](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        t.append(b, 4);
    };
    auto entry = [&](quint16 tag, quint16 type, quint32 count, quint32 value) {
        u16(tag);
        u16(type);
        u32(count);
        if (type == 3 && count == 1) {
            u16(quint16(value));
            u16(0);
        } else {
            u32(value);
        }
    };
    const quint32 bitsAt = 8 + 2 + 9 * 12 + 4, pixelsAt = bitsAt + 6;
    u16(9);
    entry(256, 3, 1, quint32(w));
    entry(257, 3, 1, quint32(h));
    entry(258, 3, 3, bitsAt);
    entry(259, 3, 1, 1);
    entry(262, 3, 1, 2);
    entry(273, 4, 1, pixelsAt);
    entry(277, 3, 1, 3);
    entry(278, 3, 1, quint32(h));
    entry(279, 4, 1, quint32(w * h * 3));
    u32(0);
    u16(8);
    u16(8);
    u16(8);
    for (int i = 0; i < w * h; ++i)
        t.append("\x20\x80\xE0", 3);
    WPPicture pic;
    pic.data = t;
    pic.sourceWidth = w;
    pic.sourceHeight = h;
    return pic;
}

// The editor window's two handlers, on a plain control.
struct Editor
{
    TdWPRichText rich;
    std::unique_ptr<THTMLImages> images;
    Editor()
    {
        QObject::connect(rich.RTFData(), &WPDocument::beforeSaveToStream, &rich,
            [this](WPTextWriter *writer, const QString &) { HTMLImagesBeforeSaveToStream(images, writer); });
        QObject::connect(rich.RTFData(), &WPDocument::prepareImageForSaving, &rich,
            [this](WPTextWriter *writer, WPPicture *picture, bool *) {
            try {
                HTMLImagesPrepareImageForSaving(images.get(), writer, picture);
            } catch (...) {
                rich.RTFData()->FailSave(std::current_exception());
            }
        });
    }
    void add(const WPPicture &pic, const QString &before = QStringLiteral("text "))
    {
        QTextCursor c(rich.document());
        c.movePosition(QTextCursor::End);
        c.insertText(before);
        rich.RTFData()->insertPicture(c, pic);
    }
};

// Before the table; a table of 160, 80 and 160 pixels whose second row merges its first two
// cells and starts a cell two rows tall; after it a red bitmap and a TIFF picture.
inline void loadExportPage(Editor &editor)
{
    QBuffer rtf;
    rtf.setData(
        QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 Before the table\\par"
                   "\\trowd\\trgaph70\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\clbrdrl\\brdrs\\clbrdrr\\brdrs\\cellx2400"
                   "\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\clbrdrl\\brdrs\\clbrdrr\\brdrs\\cellx3600"
                   "\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\clbrdrl\\brdrs\\clbrdrr\\brdrs\\cellx6000"
                   "\\pard\\intbl one\\cell two\\cell three\\cell\\row"
                   "\\trowd\\trgaph70\\clmgf\\cellx2400\\clmrg\\cellx3600\\clvmgf\\cellx6000"
                   "\\pard\\intbl merged one and two\\cell\\cell tall\\cell\\row"
                   "\\trowd\\trgaph70\\cellx1200\\cellx3600\\clvmrg\\cellx6000"
                   "\\pard\\intbl a\\cell b\\cell\\cell\\row"
                   "\\pard After the table\\par}"));
    rtf.open(QIODevice::ReadOnly);
    QVERIFY(editor.rich.LoadFromStream(&rtf, QStringLiteral("RTF")));
    WPPicture red = bitmapPicture(Qt::red);
    red.goalWidthTwips = 1440;
    red.goalHeightTwips = 720;
    editor.add(red, QStringLiteral("A red bitmap: "));
    WPPicture tiff = tiffPicture(40, 20);
    tiff.goalWidthTwips = 1440;
    tiff.goalHeightTwips = 720;
    editor.add(tiff, QStringLiteral(" and a converted TIFF picture: "));
}

} // namespace htmlexport
