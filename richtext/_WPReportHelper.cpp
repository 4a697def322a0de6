/*
 * Prepares an HTML save and writes its pictures as separate image files.
 * HTMLImagesBeforeSaveToStream has to run before the first picture of a save, because it resets
 * the list of files that a failure may delete. HTMLImagesPrepareImageForSaving then handles one
 * picture at a time: it chooses a folder and name, gets the bytes, writes them and records the
 * name in both the picture and the shared THTMLImages. A picture that cannot be written ends the
 * save with EFCreateError.
 */
#include "_WPReportHelper.h"

#include "FileErrors.h"
#include "WPDocument.h"
#include "WPFormats.h"
#include "WPGraphicFormats.h"
#include "WPHtmlWriter.h"

#include <FreeImage.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

void THTMLImages::Clear()
{
    m_strings.clear();
    ImagePrefix.clear();
}

QString THTMLImages::GetDestFolder(const QString &AWriterPath) const
{
    return DestFolder.isEmpty() ? AWriterPath : DestFolder;
}

// The created-files list is emptied for every kind of writer, but only a WPHTMLWriter gets a new
// THTMLImages or has an existing one cleared. With CanClear set, that also drops the ImagePrefix,
// so a prefix assigned before this call is lost.
void HTMLImagesBeforeSaveToStream(std::unique_ptr<THTMLImages> &Images, wp::WPTextWriter *Writer)
{
    if (Images)
        Images->m_createdFiles.clear(); // those of an earlier save stay
    if (!dynamic_cast<wp::WPHTMLWriter *>(Writer))
        return;
    if (!Images)
        Images = std::make_unique<THTMLImages>();
    else if (Images->CanClear)
        Images->Clear();
}

namespace {

// A picture of any kind FreeImage reads, as JPEG; empty with a message when it cannot.
QByteArray convertToJpeg(QByteArray data, QString *error)
{
    static const bool initialised = [] {
        FreeImage_Initialise(FALSE);
        return true;
    }();
    Q_UNUSED(initialised);
    QByteArray jpeg;
    // The memory stream reads straight from data's buffer, so data must stay alive and unchanged
    // until in is closed.
    FIMEMORY *in = FreeImage_OpenMemory(reinterpret_cast<BYTE *>(data.data()), DWORD(data.size()));
    const FREE_IMAGE_FORMAT format = in ? FreeImage_GetFileTypeFromMemory(in, 0) : FIF_UNKNOWN;
    FIBITMAP *image = format != FIF_UNKNOWN && FreeImage_FIFSupportsReading(format)
                          ? FreeImage_LoadFromMemory(format, in, 0)
                          : nullptr;
    FIBITMAP *rgb = image ? FreeImage_ConvertTo24Bits(image) : nullptr;
    FIMEMORY *out = rgb ? FreeImage_OpenMemory() : nullptr;
    if (out && FreeImage_SaveToMemory(FIF_JPEG, rgb, out, JPEG_DEFAULT)) {
        BYTE *bytes = nullptr;
        DWORD size = 0;
        // The bytes still belong to out, hence the copy into jpeg before out is closed.
        if (FreeImage_AcquireMemory(out, &bytes, &size))
            jpeg = QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(size));
    }
    if (out)
        FreeImage_CloseMemory(out);
    if (rgb)
        FreeImage_Unload(rgb);
    if (image)
        FreeImage_Unload(image);
    if (in)
        FreeImage_CloseMemory(in);
    if (jpeg.isEmpty())
        *error = QStringLiteral("The picture cannot be converted to JPEG.");
    return jpeg;
}

bool writeFile(const QString &path, const QByteArray &data, QString *error)
{
    // QSaveFile replaces the target only on commit, so a failed write leaves a file already at
    // path as it was.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit())
        return true;
    *error = file.errorString();
    return false;
}

} // namespace

void HTMLImagesPrepareImageForSaving(THTMLImages *Images, wp::WPTextWriter *Writer, wp::WPPicture *Picture)
{
    if (!Picture)
        return;
    Picture->StreamName.clear();
    if (!Images || !Images->SaveImages || !Writer)
        return;
    const QString folder = Images->GetDestFolder(Writer->savePath());
    if (folder.isEmpty()) {
        // No file of an earlier save is named: the writer keeps the picture in the page.
        Picture->FileName.clear();
        return;
    }
    // With ImagePrefix "a" and a Count() of 3 the base name is "imga3", and a converted picture
    // becomes "imga3.jpg".
    const QString baseName = QStringLiteral("img%1%2").arg(Images->ImagePrefix).arg(Images->Count());
    // The save ends at the first picture that cannot be written; what it made new goes again.
    auto fail = [Images](const QString &path, const QString &reason) {
        for (const QString &made : std::as_const(Images->m_createdFiles))
            QFile::remove(made);
        Images->m_createdFiles.clear();
        throw EFCreateError(path, reason);
    };

    const wp::WPGraphicKind kind = wp::graphicKindOf(*Picture);
    if (kind == wp::WPGraphicKind::None)
        return;
    QString extension = wp::registeredGraphicExtension(kind);
    QByteArray bytes;
    QString error;
    // A kind without a registered extension is converted to JPEG; the others keep their own
    // format.
    if (extension.isEmpty()) {
        bytes = convertToJpeg(Picture->data, &error);
        extension = QStringLiteral("jpg");
    } else {
        bytes = wp::graphicFileData(*Picture);
        if (bytes.isEmpty())
            return; // nothing the picture could be written from
    }
    const QString fileName = baseName + QLatin1Char('.') + extension;
    const QString path = QDir(folder).filePath(fileName);
    if (baseName.contains(QLatin1Char('/')) || baseName.contains(QLatin1Char('\\')))
        fail(path, QStringLiteral("The picture's name leads into another folder."));
    if (bytes.isEmpty())
        fail(path, error);
    // This must be asked before writing, since afterwards the path exists either way. The
    // isSymLink test catches a link whose target is missing, which exists() reports as false.
    // Files that were already there stay off the list, so fail never removes them.
    const bool existed = QFileInfo::exists(path) || QFileInfo(path).isSymLink();
    if (!writeFile(path, bytes, &error))
        fail(path, error);
    if (!existed)
        Images->m_createdFiles.append(path);
    Picture->FileName = fileName;
    Images->Add(Picture->FileName);
}
