// The kinds of picture graphic the word processor tells apart, with the file extension
// registered for each. A graphic of a kind without an extension has no file format of its
// own to be written in; whoever writes it as a file converts it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace wp {

struct WPPicture;

enum class WPGraphicKind
{
    Png,
    Jpeg,
    Bmp,
    Gif,
    Wmf,
    Emf,
    Tiff,
    Other,
    None
};

struct WPGraphicFormat
{
    WPGraphicKind kind;
    QString extension; // without the dot
};

// The registered kinds with their extensions, one entry per kind.
const QList<WPGraphicFormat> &registeredGraphicFormats();
// The extension registered for a kind; empty when it has none.
QString registeredGraphicExtension(WPGraphicKind kind);
// The kind of a picture's graphic: by the picture's record kind, else by its content;
// None when it holds no data.
WPGraphicKind graphicKindOf(const WPPicture &picture);
// The picture's graphic as a file of its own kind: the bytes as they came, a device-
// independent bitmap with its file header; bitmaps the layer decodes itself become BMP
// files. Empty when the picture has no graphic.
QByteArray graphicFileData(const WPPicture &picture);

} // namespace wp
