#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A text encoding of files: the ANSI code page, UTF-8 or UTF-16 in either byte
// order. The four instances live for the whole run.
class TEncoding
{
public:
    enum Kind
    {
        Ansi,
        UTF8,
        UTF16LE,
        UTF16BE
    };

    static const TEncoding *ANSI();
    static const TEncoding *UTF8Encoding();
    static const TEncoding *Unicode(); // UTF-16 little-endian
    static const TEncoding *BigEndianUnicode();

    Kind kind() const { return m_kind; }

    // The byte-order mark of the encoding; empty for the ANSI code page.
    QByteArray GetPreamble() const;

    // Decodes the bytes as they stand: a leading byte-order mark becomes U+FEFF.
    QString GetString(QByteArrayView bytes) const;

    QByteArray GetBytes(const QString &text) const;

private:
    explicit TEncoding(Kind kind) : m_kind(kind) {}
    Kind m_kind;
};
