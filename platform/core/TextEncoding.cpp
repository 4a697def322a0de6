/*
 * Converts between bytes and QStrings for four fixed encodings, each a shared instance created on
 * first use. ANSI goes through the code page functions, the Unicode kinds through Qt's converters.
 * The preamble is separate from the converted bytes.
 */
#include "TextEncoding.h"

#include "AnsiCodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

const TEncoding *TEncoding::ANSI()
{
    static const TEncoding encoding(Ansi);
    return &encoding;
}

const TEncoding *TEncoding::UTF8Encoding()
{
    static const TEncoding encoding(UTF8);
    return &encoding;
}

const TEncoding *TEncoding::Unicode()
{
    static const TEncoding encoding(UTF16LE);
    return &encoding;
}

const TEncoding *TEncoding::BigEndianUnicode()
{
    static const TEncoding encoding(UTF16BE);
    return &encoding;
}

QByteArray TEncoding::GetPreamble() const
{
    switch (m_kind) {
    case UTF8: return QByteArrayLiteral("\xEF\xBB\xBF");
    case UTF16LE: return QByteArrayLiteral("\xFF\xFE");
    case UTF16BE: return QByteArrayLiteral("\xFE\xFF");
    case Ansi: break;
    }
    return {};
}

static QStringConverter::Encoding qtEncoding(TEncoding::Kind kind)
{
    switch (kind) {
    case TEncoding::UTF16LE: return QStringConverter::Utf16LE;
    case TEncoding::UTF16BE: return QStringConverter::Utf16BE;
    // Only UTF8 gets here, as both callers handle Ansi before asking for a Qt encoding.
    default: return QStringConverter::Utf8;
    }
}

QString TEncoding::GetString(QByteArrayView bytes) const
{
    if (m_kind == Ansi)
        return AnsiCodePage::toUnicode(bytes);
    // Without this flag Qt would drop a leading byte-order mark; here the bytes EF BB BF come out
    // as U+FEFF.
    QStringDecoder decoder(qtEncoding(m_kind), QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QByteArray TEncoding::GetBytes(const QString &text) const
{
    if (m_kind == Ansi)
        return AnsiCodePage::fromUnicode(text);
    // WriteBom is not set, so the result has no byte-order mark; a caller that wants one puts
    // GetPreamble in front.
    QStringEncoder encoder(qtEncoding(m_kind), QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}
