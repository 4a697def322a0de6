#include "WPDocumentIO.h"

#include <QFileInfo>
#include <QIODevice>
#include <QStringConverter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace {

bool isFormat(const QString &name, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString guessFormat(const QByteArray &head)
{
    const QByteArray t = head.trimmed().left(64).toLower();
    if (t.startsWith("{\\rtf"))
        return QStringLiteral("RTF");
    if (t.startsWith("<!doctype html") || t.startsWith("<html") || t.contains("<body"))
        return QStringLiteral("HTML");
    return QStringLiteral("ANSI");
}

} // namespace

namespace WPDocumentIO {

bool read(QTextDocument *doc, QIODevice *device, const QString &formatName, bool clear)
{
    if (!doc || !device || !device->isReadable())
        return false;
    const QByteArray data = device->readAll();
    const QString format = formatName.isEmpty() ? guessFormat(data) : formatName;
    QTextDocumentFragment fragment;
    if (isFormat(format, {"HTML", "HTM", "XHTML", "WPTOOLS"}))
        fragment = QTextDocumentFragment::fromHtml(QString::fromUtf8(data));
    else if (isFormat(format, {"ANSI", "TXT", "TEXT"}))
        fragment = QTextDocumentFragment::fromPlainText(QString::fromUtf8(data));
    else
        return false;
    if (clear) {
        doc->clear();
        QTextCursor(doc).insertFragment(fragment);
    } else {
        QTextCursor c(doc);
        c.movePosition(QTextCursor::End);
        c.insertFragment(fragment);
    }
    return true;
}

bool write(QTextDocument *doc, QIODevice *device, const QString &formatName, int selectionStart, int selectionEnd)
{
    if (!doc || !device || !device->isWritable())
        return false;
    QString text;
    const bool part = selectionStart >= 0 && selectionStart < selectionEnd;
    QTextDocumentFragment fragment;
    if (part) {
        QTextCursor c(doc);
        c.setPosition(selectionStart);
        c.setPosition(selectionEnd, QTextCursor::KeepAnchor);
        fragment = c.selection();
    }
    if (isFormat(formatName, {"HTML", "HTM", "XHTML", "WPTOOLS"}) || formatName.isEmpty())
        text = part ? fragment.toHtml() : doc->toHtml();
    else if (isFormat(formatName, {"ANSI", "TXT", "TEXT"}))
        text = part ? fragment.toPlainText() : doc->toPlainText();
    else
        return false;
    const QByteArray bytes = text.toUtf8();
    return device->write(bytes) == bytes.size();
}

QString formatForFileName(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const TWPFormatChoice &f : saveFormats())
        if (f.Suffixes.contains(suffix))
            return f.FormatName;
    return QStringLiteral("RTF");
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
