#include "WPDocumentIO.h"

#include "WPFormats.h"

#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>

namespace {

// The formats the control knows how to offer, in the order of the save-as dialog.
QList<TWPFormatChoice> &knownFormats()
{
    static QList<TWPFormatChoice> list = {
        {QStringLiteral("RTF"), QStringLiteral("Rich Text Format"), {QStringLiteral("rtf")}},
        {QStringLiteral("HTML"), QStringLiteral("HTML"), {QStringLiteral("htm"), QStringLiteral("html")}},
        {QStringLiteral("ANSI"), QStringLiteral("Text"), {QStringLiteral("txt")}},
    };
    return list;
}

} // namespace

namespace WPDocumentIO {

QString formatForFileName(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const TWPFormatChoice &f : knownFormats())
        if (f.Suffixes.contains(suffix))
            return f.FormatName;
    return QStringLiteral("RTF");
}

QString formatOfContent(QIODevice *device)
{
    const QByteArray head = device ? device->peek(64).trimmed() : QByteArray();
    return head.startsWith("{\\rtf") ? QStringLiteral("RTF") : QStringLiteral("ANSI");
}

void addSaveFormat(const TWPFormatChoice &choice, const QString &afterFormatName)
{
    QList<TWPFormatChoice> &list = knownFormats();
    for (const TWPFormatChoice &f : std::as_const(list))
        if (f.FormatName.compare(choice.FormatName, Qt::CaseInsensitive) == 0)
            return;
    qsizetype at = list.size();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (!afterFormatName.isEmpty() && list[i].FormatName.compare(afterFormatName, Qt::CaseInsensitive) == 0)
            at = i + 1;
    list.insert(at, choice);
}

QList<TWPFormatChoice> saveFormats()
{
    // Only what a registered writer serves.
    wp::WPDocument probe;
    QList<TWPFormatChoice> list;
    for (const TWPFormatChoice &f : knownFormats())
        if (wp::WPFormatRegistry::writerFor(f.FormatName, &probe))
            list.append(f);
    return list;
}

WriteResult writeFile(const QString &fileName, const std::function<bool(QIODevice *device)> &write)
{
    WriteResult result;
    QSaveFile file(fileName);
    // A folder's name counts as a target that cannot be created.
    if (QFileInfo(fileName).isDir()) {
        result.status = WriteStatus::CannotCreate;
        result.reason = QStringLiteral("Is a directory");
        return result;
    }
    if (!file.open(QIODevice::WriteOnly)) {
        result.status = WriteStatus::CannotCreate;
        result.reason = file.errorString();
        return result;
    }
    const bool written = write(&file);
    if (file.error() != QFileDevice::NoError) {
        result.status = WriteStatus::WriteFailed;
        result.reason = file.errorString();
        file.cancelWriting();
        return result;
    }
    if (!written) {
        result.status = WriteStatus::Refused;
        result.reason = QStringLiteral("the document could not be written");
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        result.status = WriteStatus::WriteFailed;
        result.reason = file.errorString();
        if (result.reason.isEmpty() || result.reason == QLatin1String("Unknown error"))
            result.reason = QStringLiteral("the file could not be written");
    }
    return result;
}

} // namespace WPDocumentIO
