/*
 * Decides which format a file has and carries out saves so that a failed one leaves an existing
 * target as it was. One list of formats, kept for the whole run, serves both the lookup by file
 * suffix and the offered save formats; additions to it change both. Reading can go by a quick look
 * at the first bytes of a device, or by a full classification that also yields the decoded text.
 * Writing hands a caller's function a temporary file and reports separately whether creating,
 * writing or the function itself failed.
 */
#include "WPDocumentIO.h"

#include "WPCodePage.h"
#include "WPFormats.h"

#include <QByteArrayView>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
#include <QStringDecoder>

#include <cctype>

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

// Matches the lower-cased last suffix, so "Report.HTM" gives HTML; the suffixes in the list must
// therefore be lower case. The first entry in list order wins where two share a suffix, and an
// unknown or absent suffix gives RTF.
QString formatForFileName(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const TWPFormatChoice &f : knownFormats())
        if (f.Suffixes.contains(suffix))
            return f.FormatName;
    return QStringLiteral("RTF");
}

// Peeks, so the device's read position stays put for the load that follows. Everything without the
// RTF opening, a null device included, counts as ANSI.
QString formatOfContent(QIODevice *device)
{
    const QByteArray head = device ? device->peek(64).trimmed() : QByteArray();
    return head.startsWith("{\\rtf") ? QStringLiteral("RTF") : QStringLiteral("ANSI");
}

// A name already listed, in whatever letter case, leaves the list unchanged. After "HTML" in the
// initial list the new entry gets index 2, ahead of ANSI; an empty or unknown name appends it.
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

namespace {

bool isRtf(const QByteArray &data)
{
    qsizetype i = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < data.size() && std::isspace(static_cast<unsigned char>(data[i])))
        ++i;
    return QByteArrayView(data).sliced(i).startsWith("{\\rtf");
}

// Characters a text file does not hold: C0 controls other than tab, line and page ends, the C1
// controls (bytes the code page leaves undefined decode to them), and undecodable bytes.
bool isPlainText(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r' && u != u'\f' && u != u'\v')
            return false;
        if ((u >= 0x7F && u <= 0x9F) || u == QChar::ReplacementCharacter)
            return false;
    }
    return true;
}

} // namespace

// Fills text only when the answer is Text; for the other kinds it is left untouched, and it may be
// null.
ContentKind classifyContent(const QByteArray &data, int ansiCodePage, QString *text)
{
    if (data.isEmpty())
        return ContentKind::Empty;
    if (isRtf(data))
        return ContentKind::Rtf;
    QString decoded;
    if (const auto marked = QStringConverter::encodingForData(data)) {
        QStringDecoder decoder(*marked, QStringDecoder::Flag::Stateless);
        decoded = decoder.decode(data);
        // A byte order mark settles the encoding, so bad bytes after it end the attempt instead of
        // falling back to the code page.
        if (decoder.hasError())
            return ContentKind::Other;
        if (!decoded.isEmpty() && decoded.front() == QChar::ByteOrderMark)
            decoded.remove(0, 1);
    } else {
        if (data.contains('\0'))
            return ContentKind::Other;
        QStringDecoder utf8(QStringConverter::Utf8, QStringDecoder::Flag::Stateless);
        decoded = utf8.decode(data);
        // UTF-8 is tried first because text in a code page seldom passes as valid UTF-8: a file
        // ending in a lone E9 byte fails here and is decoded again by the code page.
        if (utf8.hasError()) {
            const wp::WPCodePage *cp = wp::WPCodePage::get(ansiCodePage);
            decoded.clear();
            decoded.reserve(data.size());
            for (qsizetype i = 0; i < data.size(); ++i) {
                const auto b = static_cast<unsigned char>(data[i]);
                // A lead byte takes the next byte with it; one at the very end of the data has no
                // partner and is converted alone.
                if (cp->isLeadByte(b) && i + 1 < data.size())
                    decoded.append(QChar(cp->toUnicode(b, static_cast<unsigned char>(data[++i]))));
                else
                    decoded.append(QChar(cp->toUnicode(b)));
            }
        }
    }
    if (!isPlainText(decoded))
        return ContentKind::Other;
    if (text) {
        // Pairs go first, otherwise each CR LF would turn into two line ends.
        decoded.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        decoded.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        *text = decoded;
    }
    return ContentKind::Text;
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

// The function must not close the device, since QSaveFile ends the program on close(). Returning
// true without writing anything still replaces the target with an empty file.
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
    // Checked before the function's own answer, so that a full disk is reported with the system's
    // reason and not as a refusal.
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
    // Only here does the temporary file take the target's place.
    if (!file.commit()) {
        result.status = WriteStatus::WriteFailed;
        result.reason = file.errorString();
        if (result.reason.isEmpty() || result.reason == QLatin1String("Unknown error"))
            result.reason = QStringLiteral("the file could not be written");
    }
    return result;
}

} // namespace WPDocumentIO
