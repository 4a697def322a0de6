// RTF tokenizer: cuts the bytes of an RTF file into group starts and ends, control words
// with their parameters, control symbols, \'hh bytes, \bin data and runs of plain text.
// It knows nothing of what the words mean; the reader and its look-ahead both use it.
#pragma once

#include <QtGlobal>

#include <climits>
#include <string_view>

namespace wp {

struct WPRtfToken
{
    enum Kind : quint8
    {
        End,        // no more input
        GroupOpen,  // {
        GroupClose, // }
        Word,       // \word or \word-123: word, hasParam, param, value
        Symbol,     // \ and one character that is not a letter: symbol
        HexByte,    // \'hh: byte
        BadHex,     // \' without two hex digits
        Binary,     // \binN and its N bytes: data, size
        Text,       // a run of printable ASCII: data, size
        Byte,       // any other byte outside a control: byte
    };
    Kind kind = End;
    bool hasParam = false;
    unsigned char byte = 0;
    char symbol = 0;
    int param = 0;    // the parameter clamped to int
    qint64 value = 0; // the parameter as written, cut at eleven digits
    std::string_view word;
    const char *data = nullptr;
    qsizetype size = 0;
};

class WPRtfTokenizer
{
public:
    WPRtfTokenizer(const char *begin, const char *end) : m_p(begin), m_end(end) {}

    // Where the next token starts (or the last one started, after next()).
    const char *position() const { return m_p; }
    const char *tokenStart() const { return m_start; }
    const char *end() const { return m_end; }
    bool atEnd() const { return m_p >= m_end; }
    // Goes on from p, which must lie between the start and the end.
    void setPosition(const char *p) { m_p = p; }

    // The next token. Line ends outside controls are passed over. With textRuns, printable
    // ASCII comes as one Text token up to the next control character; otherwise each byte
    // comes as a Byte token.
    WPRtfToken next(bool textRuns)
    {
        WPRtfToken t;
        for (;;) {
            m_start = m_p;
            if (m_p >= m_end)
                return t;
            const unsigned char c = (unsigned char)*m_p;
            if (c == '\r' || c == '\n') {
                ++m_p;
                continue;
            }
            break;
        }
        const unsigned char c = (unsigned char)*m_p;
        if (c == '{') {
            ++m_p;
            t.kind = WPRtfToken::GroupOpen;
            return t;
        }
        if (c == '}') {
            ++m_p;
            t.kind = WPRtfToken::GroupClose;
            return t;
        }
        if (c == '\\') {
            ++m_p;
            if (m_p >= m_end)
                return t; // a lone backslash ends the input
            const unsigned char c2 = (unsigned char)*m_p;
            if (isLetter(c2)) {
                t.word = lexWord(m_p, m_end, t.hasParam, t.param, &t.value);
                t.kind = WPRtfToken::Word;
                if (t.hasParam && t.word == "bin") {
                    const qint64 n = qBound(qint64(0), t.value, qint64(m_end - m_p));
                    t.kind = WPRtfToken::Binary;
                    t.data = m_p;
                    t.size = qsizetype(n);
                    m_p += n;
                }
                return t;
            }
            ++m_p;
            if (c2 == '\'') {
                t.kind = WPRtfToken::BadHex;
                if (m_end - m_p >= 2) {
                    const int hi = hexDigit(m_p[0]), lo = hexDigit(m_p[1]);
                    if (hi >= 0 && lo >= 0) {
                        t.kind = WPRtfToken::HexByte;
                        t.byte = (unsigned char)(hi * 16 + lo);
                        m_p += 2;
                    }
                }
                return t;
            }
            t.kind = WPRtfToken::Symbol;
            t.symbol = char(c2);
            return t;
        }
        if (textRuns && c >= 0x20 && c < 0x80) {
            const char *q = m_p;
            while (q < m_end && (unsigned char)*q >= 0x20 && (unsigned char)*q < 0x80 && *q != '\\' && *q != '{' &&
                   *q != '}')
                ++q;
            t.kind = WPRtfToken::Text;
            t.data = m_p;
            t.size = q - m_p;
            m_p = q;
            return t;
        }
        ++m_p;
        t.kind = WPRtfToken::Byte;
        t.byte = c;
        return t;
    }

    static int hexDigit(char h)
    {
        if (h >= '0' && h <= '9')
            return h - '0';
        if (h >= 'a' && h <= 'f')
            return h - 'a' + 10;
        if (h >= 'A' && h <= 'F')
            return h - 'A' + 10;
        return -1;
    }

private:
    static bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    // A control word at p (just past the backslash): its name, cut to 32 letters, and its
    // parameter; p moves past it and the space that ends it.
    static std::string_view lexWord(const char *&p, const char *end, bool &hasParam, int &param, qint64 *valueOut)
    {
        const char *w = p;
        while (p < end && isLetter((unsigned char)*p))
            ++p;
        const std::string_view word(w, size_t(qMin<qsizetype>(p - w, 32)));
        const bool neg = p + 1 < end && *p == '-' && p[1] >= '0' && p[1] <= '9';
        if (neg)
            ++p;
        qint64 value = 0;
        hasParam = false;
        while (p < end && *p >= '0' && *p <= '9') {
            hasParam = true;
            if (value < 100000000000LL)
                value = value * 10 + (*p - '0');
            ++p;
        }
        if (p < end && *p == ' ')
            ++p;
        if (neg)
            value = -value;
        param = int(qBound(qint64(INT_MIN + 1), value, qint64(INT_MAX)));
        if (valueOut)
            *valueOut = value;
        return word;
    }

    const char *m_p;
    const char *m_end;
    const char *m_start = nullptr;
};

} // namespace wp
