// Readers and writers of the word-processor document, chosen by format name.
// The registry asks each registered class in registration order whether it serves a
// format name (UseForFormatName); the first that does is used.
#pragma once

#include "WPDocument.h"

#include <QStringList>

#include <functional>
#include <memory>

class QIODevice;

namespace wp {

class WPTextReader
{
public:
    virtual ~WPTextReader() = default;
    // Replaces the document's contents. False when the input is not of this format;
    // never throws.
    virtual bool read(QIODevice *device, WPDocument *document) = 0;
};

class WPTextWriter
{
public:
    explicit WPTextWriter(WPDocument *document) : m_document(document) {}
    virtual ~WPTextWriter() = default;
    virtual bool write(QIODevice *device) = 0;

    WPDocument *document() const { return m_document; }
    // Folder of the file being written; empty when writing to a plain stream.
    QString savePath() const { return m_savePath; }
    void setSavePath(const QString &path) { m_savePath = path; }

    // Asks the document's handlers about a picture; true when it is to be written.
    bool preparePicture(WPPicture *picture);

    // A handler that fails (a picture file it cannot write) fails the save with it: the
    // writer then reports false.
    QString errorString() const { return m_errorString; }
    void setErrorString(const QString &message) { m_errorString = message; }

private:
    WPDocument *m_document;
    QString m_savePath;
    QString m_errorString;
};

struct WPFormatClass
{
    QString className;
    std::function<bool(const QString &formatName)> useForFormatName;
    std::function<std::unique_ptr<WPTextReader>()> makeReader;             // may be empty
    std::function<std::unique_ptr<WPTextWriter>(WPDocument *)> makeWriter; // may be empty
};

class WPFormatRegistry
{
public:
    // Adds a class after those already registered (the built-in ones come first).
    static void registerClass(const WPFormatClass &formatClass);

    // A writer class T offers: static QString className(); static bool
    // UseForFormatName(const QString &); a constructor taking the document.
    template <class T> static void registerWriter()
    {
        registerClass({T::className(), &T::UseForFormatName, {},
            [](WPDocument *d) { return std::unique_ptr<WPTextWriter>(new T(d)); }});
    }

    static std::unique_ptr<WPTextReader> readerFor(const QString &formatName);
    static std::unique_ptr<WPTextWriter> writerFor(const QString &formatName, WPDocument *document);
    static QStringList classNames();
};

// Plain text ("ANSI", "TXT"): text without formats, decoded by byte-order mark, else
// by the document's ANSI code page; written in that code page.
class WPTextFormat
{
public:
    static bool UseForFormatName(const QString &name);
};
class WPPlainTextReader : public WPTextReader
{
public:
    bool read(QIODevice *device, WPDocument *document) override;
};
class WPPlainTextWriter : public WPTextWriter
{
public:
    using WPTextWriter::WPTextWriter;
    static QString className() { return QStringLiteral("WPPlainTextWriter"); }
    static bool UseForFormatName(const QString &name) { return WPTextFormat::UseForFormatName(name); }
    bool write(QIODevice *device) override;
};

} // namespace wp
