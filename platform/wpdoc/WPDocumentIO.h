#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

// A format that the control can save in, as offered by its save-as dialog.
struct TWPFormatChoice
{
    QString FormatName;   // e.g. "RTF"
    QString Description;  // e.g. "Rich Text Format"
    QStringList Suffixes; // without the dot, the first one is the default
};

// How the control names formats for the registry of readers and writers.
namespace WPDocumentIO {
// The format name for a file's suffix; "RTF" when unknown.
QString formatForFileName(const QString &fileName);
// The format of a stream by its first bytes ("RTF", else "ANSI"); the stream stays where it is.
QString formatOfContent(QIODevice *device);
// What a file's bytes hold, for a load that asks for RTF.
enum class ContentKind
{
    Rtf,   // an RTF file
    Empty, // no bytes at all
    Text,  // plain text: no NUL bytes, UTF-8 (or marked by a byte-order mark) or, failing
           // that, the ANSI code page, and no control characters but tabs and line and page ends
    Other, // anything else (a picture, a program, a document of another format)
};
// The kind of `data`; for Text, `text` gets the decoded text with line ends as "\n".
ContentKind classifyContent(const QByteArray &data, int ansiCodePage, QString *text = nullptr);

// The formats that can be saved, in the order the save-as dialog offers them.
QList<TWPFormatChoice> saveFormats();

// How writing a file ended.
enum class WriteStatus
{
    Written,      // the file holds what was written
    CannotCreate, // the target (or the temporary file beside it) could not be created
    WriteFailed,  // writing, flushing or the final rename failed
    Refused,      // the write function returned false without an error of the device
};
struct WriteResult
{
    WriteStatus status = WriteStatus::Written;
    QString reason; // the system's text, empty when written
    bool ok() const { return status == WriteStatus::Written; }
};

// The one way documents are written to files: into a temporary file beside the target,
// flushed, then renamed over it. When anything fails an existing file stays as it was.
WriteResult writeFile(const QString &fileName, const std::function<bool(QIODevice *device)> &write);

// Offers one more format (a writer registered under its name) in the save-as dialog, right
// after the format named, else last; a format offered already stays as it is.
void addSaveFormat(const TWPFormatChoice &choice, const QString &afterFormatName = QString());
} // namespace WPDocumentIO
