#include "AnsiCodePage.h"

#include "PlatformExceptions.h"

#include <QFile>
#include <QHash>
#include <QMutex>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <memory>

#include <qnbuildconfig.h>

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
        line = line.simplified();
        if (line.isEmpty())
            continue;
        if (line.startsWith("WCTABLE")) {
            inTable = true;
            continue;
        }
        if (line.startsWith("MBTABLE") || line.startsWith("DBCSRANGE") ||
            line.startsWith("DBCSTABLE") || line.startsWith("ENDCODEPAGE") ||
            line.startsWith("CPINFO") || line.startsWith("CODEPAGE")) {
            inTable = false;
            continue;
        }
        if (!inTable)
            continue;
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 2)
            continue;
        bool okU = false, okB = false;
        const uint codePoint = fields[0].toUInt(&okU, 0);
        const uint value = fields[1].toUInt(&okB, 0);
        if (!okU || !okB)
            continue;
        QByteArray bytes;
        if (value > 0xFF)
            bytes.append(char(value >> 8));
        bytes.append(char(value & 0xFF));
        table.insert(char32_t(codePoint), bytes);
    }
    return table;
}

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

ConverterPtr openConverter(const QString &codePage)
{
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr converter(ucnv_open(codePage.toLatin1().constData(), &status));
    if (U_FAILURE(status) || !converter)
        throw QnException(QStringLiteral("Unknown code page \"%1\"").arg(codePage));
    return converter;
}

// Called by ICU for each character the code page has no mapping for.
void bestFitCallback(const void *context, UConverterFromUnicodeArgs *args, const UChar *,
                     int32_t, UChar32 codePoint, UConverterCallbackReason reason,
                     UErrorCode *status)
{
    if (reason != UCNV_UNASSIGNED && reason != UCNV_ILLEGAL && reason != UCNV_IRREGULAR)
        return;
    const auto *table = static_cast<const BestFitTable *>(context);
    const auto it = reason == UCNV_UNASSIGNED ? table->constFind(char32_t(codePoint))
                                              : table->constEnd();
    *status = U_ZERO_ERROR;
    if (it != table->constEnd())
        ucnv_cbFromUWriteBytes(args, it->constData(), int32_t(it->size()), 0, status);
    else
        ucnv_cbFromUWriteBytes(args, "?", 1, 0, status);
}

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
    ConverterPtr converter = openConverter(codePage);
    ucnv_setFallback(converter.get(), true);
    const BestFitTable &table = bestFitFor(codePage);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(converter.get(), bestFitCallback, &table, nullptr, nullptr, &status);

    QByteArray out;
    out.resize(qsizetype(UCNV_GET_MAX_BYTES_FOR_STRING(text.size(),
                                                       ucnv_getMaxCharSize(converter.get()))));
    char *target = out.data();
    const UChar *source = reinterpret_cast<const UChar *>(text.utf16());
    ucnv_fromUnicode(converter.get(), &target, out.data() + out.size(), &source,
                     source + text.size(), nullptr, true, &status);
    if (U_FAILURE(status))
        throw QnException(QStringLiteral("No mapping for the Unicode character exists in the "
                                         "target multi-byte code page."));
    out.truncate(target - out.data());
    return out;
}

QString toUnicode(QByteArrayView bytes, const QString &codePage)
{
    if (bytes.isEmpty())
        return {};
    ConverterPtr converter = openConverter(codePage);
    UErrorCode status = U_ZERO_ERROR;
    QString out;
    out.resize(bytes.size() * 2 + 1);
    UChar *target = reinterpret_cast<UChar *>(out.data());
    const char *source = bytes.data();
    ucnv_toUnicode(converter.get(), &target, target + out.size(), &source,
                   source + bytes.size(), nullptr, true, &status);
    if (U_FAILURE(status))
        throw QnException(QStringLiteral("No mapping for the multi-byte character exists in "
                                         "the code page."));
    out.truncate(target - reinterpret_cast<UChar *>(out.data()));
    return out;
}

} // namespace AnsiCodePage
