/*
 * Chooses a format name from a file's suffix or from the first bytes of its content. The table in
 * saveFormats also serves the suffix lookup, so a format added there is recognised too.
 */
#include "WPDocumentIO.h"

#include <QFileInfo>
#include <QIODevice>

namespace WPDocumentIO {

QString formatForFileName(const QString &fileName)
{
    // Lower case makes "Letter.HTM" match "htm".
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const TWPFormatChoice &f : saveFormats())
        if (f.Suffixes.contains(suffix))
            return f.FormatName;
    return QStringLiteral("RTF");
}

QString formatOfContent(QIODevice *device)
{
    // Peeking leaves the bytes in the device for the reader that follows. No device gives ANSI.
    const QByteArray head = device ? device->peek(64).trimmed() : QByteArray();
    return head.startsWith("{\\rtf") ? QStringLiteral("RTF") : QStringLiteral("ANSI");
}

QList<TWPFormatChoice> saveFormats()
{
    return {
        {QStringLiteral("RTF"), QStringLiteral("Rich Text Format"), {QStringLiteral("rtf")}},
        {QStringLiteral("HTML"), QStringLiteral("HTML"), {QStringLiteral("htm"), QStringLiteral("html")}},
        {QStringLiteral("ANSI"), QStringLiteral("Text"), {QStringLiteral("txt")}},
    };
}

} // namespace WPDocumentIO
