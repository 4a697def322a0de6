/*
 * Keeps the list of format classes and picks a reader or writer for a format name, and holds the
 * plain text reader and writer. A lookup walks the list under a mutex and makes a new object from
 * the first class that serves the name and has the factory asked for. The plain text pair turns
 * bytes into document text and back through the document's ANSI code page, changing line ends on
 * the way. Pictures pass through preparePicture, where the document's handlers can turn them down.
 */
#include "WPFormats.h"
#include "WPCodePage.h"
#include "WPHtmlWriter.h"
#include "WPRtf.h"

#include <QIODevice>
#include <QMutex>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>

namespace wp {

bool WPTextWriter::preparePicture(WPPicture *picture)
{
    // Starts as false, so a picture is written unless a handler objects.
    bool dontSave = false;
    emit m_document->prepareImageForSaving(this, picture, &dontSave);
    m_document->raiseSaveError();
    return !dontSave;
}

namespace {

struct Registry
{
    QMutex mutex;
    QList<WPFormatClass> classes;
    Registry()
    {
        // The order matters: the first class serving a name wins, so a class registered later
        // cannot take over a name served here.
        classes.append({QStringLiteral("WPRtfFormat"), &WPRtfFormat::UseForFormatName,
            [] { return std::unique_ptr<WPTextReader>(new WPRtfReader); },
            [](WPDocument *d) { return std::unique_ptr<WPTextWriter>(new WPRtfWriter(d)); }});
        classes.append({QStringLiteral("WPTextFormat"), &WPTextFormat::UseForFormatName,
            [] { return std::unique_ptr<WPTextReader>(new WPPlainTextReader); },
            [](WPDocument *d) { return std::unique_ptr<WPTextWriter>(new WPPlainTextWriter(d)); }});
        // The reader factory is left empty, so readerFor passes this class over and "HTML" can
        // only be written by it.
        classes.append({WPHTMLWriter::className(), &WPHTMLWriter::UseForFormatName, {},
            [](WPDocument *d) { return std::unique_ptr<WPTextWriter>(new WPHTMLWriter(d)); }});
    }
};

Registry &registry()
{
    // Built on the first call, so the built-in classes come first even when another file registers
    // a class during static initialization.
    static Registry r;
    return r;
}

} // namespace

void WPFormatRegistry::registerClass(const WPFormatClass &formatClass)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.classes.append(formatClass);
}

std::unique_ptr<WPTextReader> WPFormatRegistry::readerFor(const QString &formatName)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    // The class's functions run while the mutex is held. They must not call the registry
    // themselves, as the mutex is not recursive and the thread would wait for itself.
    for (const WPFormatClass &c : r.classes)
        if (c.makeReader && c.useForFormatName(formatName))
            return c.makeReader();
    return nullptr;
}

std::unique_ptr<WPTextWriter> WPFormatRegistry::writerFor(const QString &formatName, WPDocument *document)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    for (const WPFormatClass &c : r.classes)
        if (c.makeWriter && c.useForFormatName(formatName))
            return c.makeWriter(document);
    return nullptr;
}

QStringList WPFormatRegistry::classNames()
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    QStringList names;
    for (const WPFormatClass &c : r.classes)
        names.append(c.className);
    return names;
}

bool WPTextFormat::UseForFormatName(const QString &name)
{
    return name.compare(QLatin1String("ANSI"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("TXT"), Qt::CaseInsensitive) == 0;
}

bool WPPlainTextReader::read(QIODevice *device, WPDocument *document)
{
    if (!device || !document)
        return false;
    if (!device->isOpen() && !device->open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = device->readAll();
    // Clears only after the device has opened, so a failed open leaves the document as it was.
    document->clear();
    QString text;
    if (auto bom = QStringConverter::encodingForData(data)) {
        QStringDecoder decoder(*bom, QStringDecoder::Flag::Stateless);
        text = decoder.decode(data);
        if (!text.isEmpty() && text.at(0) == QChar::ByteOrderMark)
            text.remove(0, 1);
    } else {
        const WPCodePage *cp = WPCodePage::get(document->ansiCodePage());
        text.reserve(data.size());
        for (qsizetype i = 0; i < data.size(); ++i) {
            const unsigned char b = (unsigned char)data[i];
            // A lead byte takes the next byte with it as one character. A lead byte at the very
            // end of the data has no partner and is converted alone.
            if (cp->isLeadByte(b) && i + 1 < data.size()) {
                text.append(QChar(cp->toUnicode(b, (unsigned char)data[i + 1])));
                ++i;
            } else {
                text.append(QChar(cp->toUnicode(b)));
            }
        }
    }
    // Pairs go first: with lone "\r" replaced before them, "a\r\nb" would become "a\n\nb" and gain
    // an empty paragraph.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    document->textDocument()->setPlainText(text);
    document->textDocument()->setModified(false);
    return true;
}

bool WPPlainTextWriter::write(QIODevice *device)
{
    if (!device)
        return false;
    QString text = document()->textDocument()->toPlainText();
    // Pictures stand in the text as this character, which plain text has no use for.
    text.remove(QChar::ObjectReplacementCharacter);
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const WPCodePage *cp = WPCodePage::get(document()->ansiCodePage());
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : std::as_const(text)) {
        unsigned char b[2];
        if (c.unicode() < 0x80)
            out.append(char(c.unicode()));
        else if (cp->fromUnicode(c.unicode(), b) == 1)
            out.append(char(b[0]));
        else
            out.append('?');
    }
    // A short write counts as a failure, as does the -1 of a device error.
    return device->write(out) == out.size();
}

} // namespace wp
