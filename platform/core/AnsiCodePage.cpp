/*
 * Converts UTF-16 text to the bytes of a code page and back. A single-byte page is read from ICU
 * once into a 256-entry table with a reverse hash, and most of the work is then plain lookup.
 * Characters the reverse hash lacks, and all text for multi-byte pages, go through an ICU
 * converter opened for that call, whose callback writes a look-alike from the best-fit table or
 * "?". Both kinds of table are cached per code page name, each cache under its own mutex. Entries
 * are never removed, so a table stays valid once handed out.
 */
#include "AnsiCodePage.h"

#include "PlatformExceptions.h"

#include <QFile>
#include <QHash>
#include <QMutex>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <memory>

#include <qnbuildconfig.h>

// Stands outside the namespaces because Q_INIT_RESOURCE declares an external function; inside a
// namespace it would name a different function and fail to link.
static void initBestFitResources()
{
    Q_INIT_RESOURCE(ansicodepage);
}

namespace {

// Unicode code point to the code page's bytes, for the characters that the code
// page lacks but that Windows writes as a look-alike.
using BestFitTable = QHash<char32_t, QByteArray>;

// Reads the WCTABLE section of a best-fit file in the layout Windows publishes
// them ("WCTABLE n", then lines "0xUUUU<tab>0xBB[BB]<tab>;comment").
BestFitTable parseBestFit(const QByteArray &data)
{
    BestFitTable table;
    bool inTable = false;
    for (const QByteArray &rawLine : data.split('\n')) {
        QByteArray line = rawLine;
        if (const qsizetype comment = line.indexOf(';'); comment >= 0)
            line.truncate(comment);
        // Turns tabs into single spaces and drops a trailing carriage return, so that splitting at
        // a space gives clean fields: "0x0100<tab>0x41" becomes "0x0100 0x41".
        line = line.simplified();
        if (line.isEmpty())
            continue;
        if (line.startsWith("WCTABLE")) {
            inTable = true;
            continue;
        }
        // Any other section heading ends the table. Rows of the byte-to-character sections are
        // number pairs too and would otherwise be stored with their meaning reversed.
        if (line.startsWith("MBTABLE") || line.startsWith("DBCSRANGE") || line.startsWith("DBCSTABLE") ||
            line.startsWith("ENDCODEPAGE") || line.startsWith("CPINFO") || line.startsWith("CODEPAGE")) {
            inTable = false;
            continue;
        }
        if (!inTable)
            continue;
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 2)
            continue;
        bool okU = false, okB = false;
        // Base 0 makes toUInt accept the 0x prefix.
        const uint codePoint = fields[0].toUInt(&okU, 0);
        const uint value = fields[1].toUInt(&okB, 0);
        if (!okU || !okB)
            continue;
        QByteArray bytes;
        // A value above 0xFF is a double-byte character, written lead byte first: 0x8140 gives the
        // bytes 81 40, while 0x41 gives the single byte 41.
        if (value > 0xFF)
            bytes.append(char(value >> 8));
        bytes.append(char(value & 0xFF));
        table.insert(char32_t(codePoint), bytes);
    }
    return table;
}

// The reference stays valid after the lock is released: the cache holds shared pointers, so a
// rehash moves the pointers but not the tables.
const BestFitTable &bestFitFor(const QString &codePage)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const BestFitTable>> cache;
    QMutexLocker lock(&mutex);
    auto it = cache.constFind(codePage);
    if (it == cache.constEnd()) {
        initBestFitResources();
        QFile file(QStringLiteral(":/qn/bestfit/%1.txt").arg(codePage.toLower()));
        auto table = std::make_shared<BestFitTable>();
        // A code page without a best-fit file gets an empty table, which is cached as well; its
        // unmapped characters then all become "?".
        if (file.open(QIODevice::ReadOnly))
            *table = parseBestFit(file.readAll());
        it = cache.insert(codePage, table);
    }
    return **it;
}

struct ConverterCloser
{
    void operator()(UConverter *c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// Throws for a name ICU cannot open, so callers can use the result without a null check.
ConverterPtr openConverter(const QString &codePage)
{
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr converter(ucnv_open(codePage.toLatin1().constData(), &status));
    if (U_FAILURE(status) || !converter)
        throw QnException(QStringLiteral("Unknown code page \"%1\"").arg(codePage));
    return converter;
}

// Called by ICU for each character the code page has no mapping for.
void bestFitCallback(const void *context, UConverterFromUnicodeArgs *args, const UChar *, int32_t, UChar32 codePoint,
    UConverterCallbackReason reason, UErrorCode *status)
{
    // The remaining reasons (reset, close, clone) tell of the converter's own life and carry no
    // character, so nothing may be written for them.
    if (reason != UCNV_UNASSIGNED && reason != UCNV_ILLEGAL && reason != UCNV_IRREGULAR)
        return;
    const auto *table = static_cast<const BestFitTable *>(context);
    // Only a valid but unmapped character is looked up; an unpaired surrogate goes straight to
    // "?". The status is cleared before writing because ICU would otherwise stop the conversion at
    // this character.
    const auto it = reason == UCNV_UNASSIGNED ? table->constFind(char32_t(codePoint)) : table->constEnd();
    *status = U_ZERO_ERROR;
    if (it != table->constEnd())
        ucnv_cbFromUWriteBytes(args, it->constData(), int32_t(it->size()), 0, status);
    else
        ucnv_cbFromUWriteBytes(args, "?", 1, 0, status);
}

// For single-byte code pages: the byte-to-character table and its reverse,
// read once from ICU. Characters outside the reverse table (look-alikes, "?")
// still take the converter's road.
struct SingleByteTable
{
    // U+FFFD marks a byte that does not give exactly one UTF-16 unit.
    char16_t toUnicode[256];
    QHash<char16_t, char> fromUnicode;
    // True while each byte below 0x80 stands for the character of the same number; fromUnicode
    // then skips the hash for those characters.
    bool asciiIdentity = true;
};

// Returns null for a multi-byte code page. The null is cached too, so the page is examined only
// once; an unknown name throws before anything is cached.
std::shared_ptr<const SingleByteTable> singleByteTableFor(const QString &codePage)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const SingleByteTable>> cache;
    QMutexLocker lock(&mutex);
    if (const auto it = cache.constFind(codePage); it != cache.constEnd())
        return *it;
    std::shared_ptr<SingleByteTable> table;
    ConverterPtr converter = openConverter(codePage);
    if (ucnv_getMaxCharSize(converter.get()) == 1) {
        table = std::make_shared<SingleByteTable>();
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            UChar out[4];
            UErrorCode status = U_ZERO_ERROR;
            // Each byte is converted on its own, with no state left over from the one before.
            ucnv_resetToUnicode(converter.get());
            const int32_t n = ucnv_toUChars(converter.get(), out, 4, &byte, 1, &status);
            table->toUnicode[b] = U_SUCCESS(status) && n == 1 ? char16_t(out[0]) : char16_t(0xFFFD);
            // When two bytes give the same character, the lower byte is kept for the way back.
            if (table->toUnicode[b] != 0xFFFD && !table->fromUnicode.contains(table->toUnicode[b]))
                table->fromUnicode.insert(table->toUnicode[b], byte);
            if (b < 0x80 && table->toUnicode[b] != b)
                table->asciiIdentity = false;
        }
    }
    cache.insert(codePage, table);
    return table;
}

// Declared here because the public functions call them before their definitions at the end.
QByteArray convertWithConverter(QStringView text, const QString &codePage);
QString convertToUnicodeWithConverter(QByteArrayView bytes, const QString &codePage);

} // namespace

namespace AnsiCodePage {

QString name()
{
    return QStringLiteral(QN_ANSI_CODEPAGE);
}

QByteArray fromUnicode(QStringView text)
{
    return fromUnicode(text, name());
}

QString toUnicode(QByteArrayView bytes)
{
    return toUnicode(bytes, name());
}

QByteArray fromUnicode(QStringView text, const QString &codePage)
{
    if (text.isEmpty())
        return {};
    const std::shared_ptr<const SingleByteTable> table = singleByteTableFor(codePage);
    if (!table)
        return convertWithConverter(text, codePage);
    // Bytes for the characters below 0x80 and for the rest of the table's.
    const bool ascii = table->asciiIdentity;
    // Gives the byte for a character the table holds; false sends the character to the converter.
    auto direct = [&](char16_t c, char *byte) {
        if (c < 0x80 && ascii) {
            *byte = char(c);
            return true;
        }
        const auto it = table->fromUnicode.constFind(c);
        if (it == table->fromUnicode.constEnd())
            return false;
        *byte = *it;
        return true;
    };
    // One byte per UTF-16 unit is the starting size, cut to the written length at the end.
    QByteArray out(text.size(), Qt::Uninitialized);
    qsizetype written = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        char byte;
        if (direct(text[i].unicode(), &byte)) {
            out[written++] = byte;
            ++i;
            continue;
        }
        // A run of characters the code page lacks: look-alikes or "?".
        qsizetype end = i + 1;
        // The whole run is converted at once, which keeps surrogate pairs together. For "a",
        // U+1F600, "b" on an ASCII-compatible page the run is units 1 to 2; without a look-alike
        // it gives one "?", so 3 bytes are written from 4 units.
        while (end < text.size() && !direct(text[end].unicode(), &byte))
            ++end;
        const QByteArray converted = convertWithConverter(text.sliced(i, end - i), codePage);
        // The new size also leaves a byte for each unit after the run, since the direct path above
        // writes without checking the size.
        if (written + converted.size() > out.size())
            out.resize(written + converted.size() + (text.size() - end));
        std::copy(converted.begin(), converted.end(), out.begin() + written);
        written += converted.size();
        i = end;
    }
    out.truncate(written);
    return out;
}

QString toUnicode(QByteArrayView bytes, const QString &codePage)
{
    if (bytes.isEmpty())
        return {};
    const std::shared_ptr<const SingleByteTable> table = singleByteTableFor(codePage);
    if (!table)
        return convertToUnicodeWithConverter(bytes, codePage);
    char16_t map[256];
    std::copy(std::begin(table->toUnicode), std::end(table->toUnicode), map);
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *target = reinterpret_cast<char16_t *>(out.data());
    // Unsigned bytes are needed for the index: as a signed char, 0x80 would be -128 and read
    // before the table.
    const uchar *source = reinterpret_cast<const uchar *>(bytes.data());
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i)
        target[i] = map[source[i]];
    return out;
}

} // namespace AnsiCodePage

namespace {

QByteArray convertWithConverter(QStringView text, const QString &codePage)
{
    ConverterPtr converter = openConverter(codePage);
    // With fallbacks on, ICU also uses its own one-way mappings, and the callback sees only the
    // characters that have none.
    ucnv_setFallback(converter.get(), true);
    const BestFitTable &table = bestFitFor(codePage);
    UErrorCode status = U_ZERO_ERROR;
    // The converter keeps only a pointer to the table, which the cache keeps alive.
    ucnv_setFromUCallBack(converter.get(), bestFitCallback, &table, nullptr, nullptr, &status);

    QByteArray out;
    // Room for the worst case, so a single call converts everything.
    out.resize(qsizetype(UCNV_GET_MAX_BYTES_FOR_STRING(text.size(), ucnv_getMaxCharSize(converter.get()))));
    char *target = out.data();
    const UChar *source = reinterpret_cast<const UChar *>(text.utf16());
    // The flush argument (true) marks the end of the text, so a high surrogate left alone at the
    // end is reported now instead of being held back for more input. ICU advances target, and its
    // distance from the start is the length.
    ucnv_fromUnicode(
        converter.get(), &target, out.data() + out.size(), &source, source + text.size(), nullptr, true, &status);
    if (U_FAILURE(status))
        throw QnException(QStringLiteral("No mapping for the Unicode character exists in the "
                                         "target multi-byte code page."));
    out.truncate(target - out.data());
    return out;
}

QString convertToUnicodeWithConverter(QByteArrayView bytes, const QString &codePage)
{
    ConverterPtr converter = openConverter(codePage);
    UErrorCode status = U_ZERO_ERROR;
    QString out;
    // Two UTF-16 units per byte and one to spare: 10 bytes get room for 21 units.
    out.resize(bytes.size() * 2 + 1);
    UChar *target = reinterpret_cast<UChar *>(out.data());
    const char *source = bytes.data();
    // No callback is set, so ICU's default one writes U+FFFD for undefined sequences instead of
    // failing.
    ucnv_toUnicode(
        converter.get(), &target, target + out.size(), &source, source + bytes.size(), nullptr, true, &status);
    if (U_FAILURE(status))
        throw QnException(QStringLiteral("No mapping for the multi-byte character exists in "
                                         "the code page."));
    out.truncate(target - reinterpret_cast<UChar *>(out.data()));
    return out;
}

} // namespace
