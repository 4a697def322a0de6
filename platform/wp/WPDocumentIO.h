#pragma once

#include <QList>
#include <QString>

class QIODevice;
class QTextDocument;

// A format that the control can save in, as offered by its save-as dialog.
struct TWPFormatChoice
{
    QString FormatName;  // e.g. "RTF"
    QString Description; // e.g. "Rich Text Format"
    QStringList Suffixes; // without the dot, the first one is the default
};

// The control's way into the readers and writers, chosen by format name.
namespace WPDocumentIO {
// Reads a document; an empty format name guesses from the content. Clear empties the
// document first, else the text is inserted at the end.
bool read(QTextDocument *doc, QIODevice *device, const QString &formatName, bool clear);
// Writes the document, or only the selected part of it when selectionStart < selectionEnd.
bool write(QTextDocument *doc, QIODevice *device, const QString &formatName, int selectionStart = -1,
           int selectionEnd = -1);
// The format name for a file's suffix; "RTF" when unknown.
QString formatForFileName(const QString &fileName);
// The formats that can be saved, in the order the save-as dialog offers them.
QList<TWPFormatChoice> saveFormats();
} // namespace WPDocumentIO
