/*
 * Converts between the bytes of a code page and UTF-16 characters, with one shared object per page
 * number. The constructor asks ICU once about each byte and keeps the answers, so decoding a
 * single byte later is a table lookup. A page with lead bytes keeps its converter open for byte
 * pairs and builds its encoding table at the first encoding, as that walks the whole 16-bit range;
 * other pages build theirs at once. What still changes after construction sits behind a mutex or a
 * once flag.
 */
#include "WPCodePage.h"

#include <QMutex>
#include <QMutexLocker>

#include <unicode/ucnv.h>

#include <cstring>
#include <memory>
#include <unordered_map>

namespace wp {

namespace {

UConverter *openConverter(int number)
{
    const QByteArray names[] = {
        "windows-" + QByteArray::number(number),
        "cp" + QByteArray::number(number),
        "ibm-" + QByteArray::number(number),
    };
    // The first name ICU can open wins, so 1252 is found as "windows-1252". U_SUCCESS also lets
    // ICU's warnings pass. The caller owns the converter and has to close it.
    for (const QByteArray &name : names) {
        UErrorCode status = U_ZERO_ERROR;
        UConverter *conv = ucnv_open(name.constData(), &status);
        if (U_SUCCESS(status) && conv)
            return conv;
        if (conv)
            ucnv_close(conv);
    }
    if (number == 10000) {
        UErrorCode status = U_ZERO_ERROR;
        UConverter *conv = ucnv_open("macintosh", &status);
        if (U_SUCCESS(status))
            return conv;
    }
    return nullptr;
}

char16_t decodeBytes(UConverter *conv, const char *bytes, int length)
{
    UChar out[4];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(conv);
    const int n = ucnv_toUChars(conv, out, 4, bytes, length, &status);
    if (U_FAILURE(status) || n != 1)
        return 0xFFFD;
    return out[0];
}

} // namespace

WPCodePage::WPCodePage(int number) : m_number(number)
{
    std::memset(m_lead, 0, sizeof m_lead);
    for (int i = 0; i < 256; ++i)
        m_single[i] = char16_t(i);
    if (number == 42) { // symbol fonts: bytes stand for private-use characters
        m_symbol = true;
        // Byte 0x41 becomes U+F041, while the control bytes below 0x20 keep their value. The plain
        // letter A then has no byte on this page, and fromUnicode gives 0 for it.
        for (int i = 0x20; i < 256; ++i)
            m_single[i] = char16_t(0xF000 + i);
        buildReverse();
        return;
    }
    UConverter *conv = openConverter(number);
    if (!conv)
        conv = openConverter(1252);
    if (!conv) {
        buildReverse(); // Latin-1 identity is all that is left
        return;
    }
    m_doubleByte = ucnv_getMaxCharSize(conv) > 1;
    for (int i = 0; i < 256; ++i) {
        const char b = char(i);
        if (i < 0x80) {
            m_single[i] = char16_t(i);
            continue;
        }
        UChar out[4];
        UErrorCode status = U_ZERO_ERROR;
        ucnv_reset(conv);
        const int n = ucnv_toUChars(conv, out, 4, &b, 1, &status);
        if (U_SUCCESS(status) && n == 1 && out[0] != 0x1A && out[0] != 0xFFFD) {
            m_single[i] = out[0];
        } else {
            // In a page with lead bytes, a high byte that gives no character alone is taken as a
            // lead byte; in a single-byte page it is just undefined.
            m_single[i] = 0xFFFD;
            if (m_doubleByte)
                m_lead[i] = true;
        }
    }
    if (m_doubleByte) {
        m_converter = conv;
    } else {
        ucnv_close(conv);
        buildReverse();
    }
}

WPCodePage::~WPCodePage()
{
    if (m_converter)
        ucnv_close(static_cast<UConverter *>(m_converter));
    delete[] m_reverse;
}

const WPCodePage *WPCodePage::get(int codePage)
{
    static QMutex mutex;
    // Pages live for the rest of the process; the hash owns them, so they are freed at exit.
    static std::unordered_map<int, std::unique_ptr<WPCodePage>> pages;
    if (codePage <= 0 || codePage > 65535 || codePage == 65001 || codePage == 1200)
        codePage = 1252;
    QMutexLocker lock(&mutex);
    // The lock is held through construction, so two threads asking for the same new page get one
    // object. The pointer stays valid as the map grows, since the map holds pointers and not the
    // pages themselves.
    std::unique_ptr<WPCodePage> &page = pages[codePage];
    if (!page)
        page.reset(new WPCodePage(codePage));
    return page.get();
}

int WPCodePage::forCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;
    case 2: return 42;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;
    }
}

char16_t WPCodePage::toUnicode(unsigned char lead, unsigned char trail) const
{
    if (!m_converter)
        return 0xFFFD;
    static QMutex mutex; // a converter keeps state; serialise its use
    QMutexLocker lock(&mutex);
    const char bytes[2] = {char(lead), char(trail)};
    return decodeBytes(static_cast<UConverter *>(m_converter), bytes, 2);
}

void WPCodePage::buildReverse() const
{
    auto *table = new unsigned short[65536];
    std::memset(table, 0, 65536 * sizeof(unsigned short));
    // Runs downwards so that the lowest byte wins when several give the same character. The + 1
    // keeps byte 0 apart from 0, which means no byte.
    for (int i = 255; i >= 0; --i) {
        if (!m_lead[i] && m_single[i] != 0xFFFD)
            table[m_single[i]] = (unsigned short)(i + 1);
    }
    m_reverse = table;
}

void WPCodePage::buildDoubleByteReverse() const
{
    buildReverse(); // the single bytes
    // A converter of its own: the shared one is used by readers at the same time.
    UConverter *conv = openConverter(m_number);
    if (!conv)
        return;
    unsigned short *table = m_reverse;
    UErrorCode status = U_ZERO_ERROR;
    // With its default callback ICU would write a substitution byte for a character the page
    // lacks. Stopping turns that into an error, and the loop skips the character.
    ucnv_setFromUCallBack(conv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    for (unsigned c = 0x80; c < 0x10000; ++c) {
        if (table[c] || (c >= 0xD800 && c < 0xE000))
            continue;
        const UChar u = UChar(c);
        char bytes[8];
        status = U_ZERO_ERROR;
        ucnv_resetFromUnicode(conv);
        const int n = ucnv_fromUChars(conv, bytes, sizeof bytes, &u, 1, &status);
        if (U_FAILURE(status) || n != 2 || !m_lead[(unsigned char)bytes[0]])
            continue;
        const unsigned code = (unsigned char)bytes[0] * 256u + (unsigned char)bytes[1];
        // Best-fit mappings are left out: the bytes must give the character back.
        if (code < 0xFFFF && decodeBytes(conv, bytes, 2) == c)
            table[c] = (unsigned short)(code + 1);
    }
    ucnv_close(conv);
}

int WPCodePage::fromUnicode(char16_t c, unsigned char out[2]) const
{
    if (m_doubleByte)
        std::call_once(m_reverseBuilt, [this] { buildDoubleByteReverse(); });
    if (!m_reverse)
        return 0;
    const unsigned short v = m_reverse[c];
    if (!v)
        return 0;
    if (v <= 0x100) {
        out[0] = (unsigned char)(v - 1);
        return 1;
    }
    // A pair's lead byte is 0x80 or higher, so its entry cannot fall into the range up to 0x100
    // that single bytes use. Lead 0x82 and trail 0xA0 are stored as 0x82A1, and taking 1 off gives
    // both bytes back.
    out[0] = (unsigned char)((v - 1) >> 8);
    out[1] = (unsigned char)((v - 1) & 0xFF);
    return 2;
}

} // namespace wp
