/*
 * Implements reference-counted value objects for text, raw bytes and ANSI text, with the parsers
 * that turn text into booleans, numbers and dates. A string value holds UTF-16 text and parses it
 * anew when a number, boolean or date is asked for; a binary value converts to the two string
 * kinds and raises an assertion error for numbers, booleans and dates. Conversion to another kind
 * builds a new object, while asking for the own kind hands out the object itself. The free
 * routines at the end read a received string value and can destroy it when nobody holds it.
 */
#include "_InterfaceData.h"

#include "ServiceErrors.h"

#include <AnsiCodePage.h>

#include <QDateTime>
#include <QLocale>

namespace {

// Conversions between text and the system ANSI code page: characters the code page lacks
// become a best-fit look-alike where the code page has one, else "?".
QByteArray toAnsi(const QString &text)
{
    return AnsiCodePage::fromUnicode(text);
}

QString fromAnsi(const QByteArray &bytes)
{
    return AnsiCodePage::toUnicode(bytes);
}

// Number parsing as the platform does it: optional blanks and sign, decimal digits or a
// hexadecimal number after "$" or "0x".
bool parseInteger(const QString &text, qint64 minimum, qint64 maximum, qint64 &value)
{
    QString s = text.trimmed();
    if (s.isEmpty())
        return false;
    // The sign comes off before the prefix is looked for, so "-$10" reads as -16, while "$-10" is
    // refused further down.
    bool negative = false;
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        negative = s.startsWith(u'-');
        s.remove(0, 1);
    }
    int base = 10;
    if (s.startsWith(u'$')) {
        base = 16;
        s.remove(0, 1);
    } else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        s.remove(0, 2);
    }
    // A bare sign or prefix has no digits left. A second sign or an inner blank, as in "+-5" or "-
    // 5", is refused here because the conversion below could accept or skip it.
    if (s.isEmpty() || s.startsWith(u'-') || s.startsWith(u'+') || s.startsWith(u' '))
        return false;
    bool ok = false;
    // Read unsigned, because the magnitude of the smallest 64-bit number, 9223372036854775808,
    // does not fit a signed one.
    const quint64 magnitude = s.toULongLong(&ok, base);
    if (!ok)
        return false;
    if (negative) {
        // The limit is worked out without negating minimum itself, which would overflow for the
        // smallest qint64. For 32 bits it is 2147483647 + 1 = 2147483648.
        if (magnitude > quint64(-(minimum + 1)) + 1)
            return false;
        // One is taken off before the cast and again after the negation, so the smallest number is
        // reached without overflow. Zero is handled apart because 0 - 1 would wrap around.
        value = magnitude == 0 ? 0 : -qint64(magnitude - 1) - 1;
    } else {
        if (magnitude > quint64(maximum))
            return false;
        value = qint64(magnitude);
    }
    return true;
}

QLocale formatLocale()
{
    QLocale locale; // the process-wide format settings
    // With group separators refused, "1,234" under English settings is no number instead of 1234.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    return locale;
}

bool tryTextToFloat(const QString &text, double &value)
{
    bool ok = false;
    value = formatLocale().toDouble(text.trimmed(), &ok);
    return ok;
}

[[noreturn]] void throwIntegerError(const QString &text)
{
    throw qn::ConvertError(QStringLiteral("''%1'' is not a valid integer value").arg(text));
}

// Day 0 of the date values; 1 January 1900 is therefore day 2.
const QDate dateTimeEpoch(1899, 12, 30);

// The short date format of the settings, also with a four-digit year where it has two.
QStringList shortDateFormats(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    QStringList formats{format};
    // The four-digit form goes in front so that it is tried first: "dd.MM.yy" gives "dd.MM.yyyy",
    // then "dd.MM.yy". replace() changes format itself, but the list already holds its own copy.
    if (format.contains(QLatin1String("yy")) && !format.contains(QLatin1String("yyyy")))
        formats.prepend(format.replace(QLatin1String("yy"), QLatin1String("yyyy")));
    return formats;
}

// For each date format, date with time is tried before the date alone, which means midnight; a
// time alone comes last and gives just a fraction. The first match wins, and value stays untouched
// when nothing fits.
bool tryTextToDateTime(const QString &text, double &value)
{
    const QLocale locale = formatLocale();
    const QString s = text.trimmed();
    const QStringList timeFormats{locale.timeFormat(QLocale::ShortFormat), locale.timeFormat(QLocale::LongFormat)};
    QDateTime dateTime;
    for (const QString &dateFormat : shortDateFormats(locale)) {
        for (const QString &timeFormat : timeFormats) {
            if (!dateTime.isValid())
                dateTime = locale.toDateTime(s, dateFormat + u' ' + timeFormat);
        }
        if (!dateTime.isValid()) {
            const QDate date = locale.toDate(s, dateFormat);
            if (date.isValid())
                dateTime = QDateTime(date, QTime(0, 0));
        }
    }
    if (dateTime.isValid()) {
        // Whole days plus the share of the day: 2 January 1900, 18:00 gives 3 + 64800000 /
        // 86400000 = 3.75.
        value = double(dateTimeEpoch.daysTo(dateTime.date())) + dateTime.time().msecsSinceStartOfDay() / 86400000.0;
        return true;
    }
    for (const QString &timeFormat : timeFormats) {
        const QTime time = locale.toTime(s, timeFormat);
        if (time.isValid()) {
            value = time.msecsSinceStartOfDay() / 86400000.0;
            return true;
        }
    }
    return false;
}

} // namespace

// Usable inside TBinaryData, whose unsupported() receives the calling method's name through
// __func__. As that call does not return, the methods using it need no return value.
#define QN_ASSERTION_FAILED() unsupported(__func__)

// Numbers are tried first, so "2" is true and "0" is false; then the two words count, in any case.
// Text that is neither sets AOk to false, or throws when the caller passed no AOk.
bool TextToBool(const QString &AText, bool *AOk)
{
    if (AOk)
        *AOk = true;
    double number = 0;
    if (tryTextToFloat(AText, number))
        return number != 0;
    if (AText.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (AText.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (AOk) {
        *AOk = false;
        return false;
    }
    throw qn::ConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(AText));
}

// AValue is written on success alone, so a value the caller has preset survives a failed parse.
bool TryTextToInt(const QString &AText, qint32 &AValue)
{
    qint64 value = 0;
    if (!parseInteger(AText, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), value))
        return false;
    AValue = qint32(value);
    return true;
}

bool TryTextToInt64(const QString &AText, qint64 &AValue)
{
    return parseInteger(AText, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), AValue);
}

// ---------------------------------------------------------------------------------------------

TStringData::TStringData(const QString &AData) : FData(AData) {}

bool TStringData::QueryInterface(const QUuid &iid, IInterface *&obj)
{
    if (iid == IStringData::iid() || iid == IVariantData::iid() || iid == IInterface::iid())
        return answerWith(static_cast<IStringData *>(this), obj);
    obj = nullptr;
    return false;
}

quint8 TStringData::GetDataKind()
{
    return qnDataKindString;
}
quint16 TStringData::GetVarType()
{
    return qnVarUString;
}
bool TStringData::AsBoolean()
{
    return TextToBool(FData);
}
IPtr<IStringData> TStringData::AsStringData()
{
    // The object itself, not a copy: a later SetValue shows through the returned reference.
    return IPtr<IStringData>(this);
}
IPtr<IAnsiStringData> TStringData::AsAnsiStringData()
{
    return IPtr<IAnsiStringData>(new TAnsiStringData(toAnsi(FData)));
}
IPtr<IBinaryData> TStringData::AsBinaryData()
{
    return IPtr<IBinaryData>(new TBinaryData(toAnsi(FData)));
}

double TStringData::AsFloat()
{
    double value = 0;
    if (!tryTextToFloat(FData, value))
        throw qn::ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(FData));
    return value;
}

qint32 TStringData::AsInteger()
{
    // The 32-bit range applies: "2147483648" raises the error here, though AsInt64 reads it.
    qint32 value = 0;
    if (!TryTextToInt(FData, value))
        throwIntegerError(FData);
    return value;
}

double TStringData::AsDateTime()
{
    double value = 0;
    if (!tryTextToDateTime(FData, value))
        throw qn::ConvertError(QStringLiteral("''%1'' is not a valid date and time").arg(FData));
    return value;
}

qint64 TStringData::AsInt64()
{
    qint64 value = 0;
    if (!TryTextToInt64(FData, value))
        throwIntegerError(FData);
    return value;
}

IPtr<IInterface> TStringData::AsInterface()
{
    return IPtr<IInterface>(static_cast<IStringData *>(this));
}

qint32 TStringData::GetLength()
{
    return qint32(FData.size());
}
const char16_t *TStringData::GetData()
{
    // Points into FData, so changing the value or destroying the object makes the pointer invalid.
    return reinterpret_cast<const char16_t *>(FData.utf16());
}
void TStringData::SetValue(const QString &AValue)
{
    FData = AValue;
}

void TStringData::SetBuffer(const char16_t *ABuffer, qint32 ACount)
{
    // A negative count must not reach fromUtf16, which would then read up to a terminating zero. A
    // null buffer is accepted with a count of 0 and empties the text.
    if (ACount < 0 || (ACount > 0 && !ABuffer))
        throw qn::RangeError(QStringLiteral("Buffer of %1 characters out of range").arg(ACount));
    FData = QString::fromUtf16(ABuffer, ACount);
}

qint32 TStringData::CompareWith(IStringData *AValue)
{
    // Nil or a binary value compares as empty text. An argument that nobody holds is destroyed by
    // this call, so the caller must not use it afterwards.
    return CompareWithStr(StringDataToStr(AValue, true));
}

qint32 TStringData::CompareWithStr(const QString &AValue)
{
    const int result = QString::compare(FData, AValue, Qt::CaseSensitive);
    // Narrows the result to -1, 0 or 1. The order follows the character codes, not the rules of a
    // language.
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------

TBinaryData::TBinaryData(const QByteArray &AData) : FData(AData) {}

bool TBinaryData::QueryInterface(const QUuid &iid, IInterface *&obj)
{
    if (iid == IBinaryData::iid() || iid == IVariantData::iid() || iid == IInterface::iid())
        return answerWith(static_cast<IBinaryData *>(this), obj);
    obj = nullptr;
    return false;
}

void TBinaryData::unsupported(const char *conversion) const
{
    throw qn::AssertionFailed(
        QStringLiteral("Assertion fehlgeschlagen (_InterfaceData, TBinaryData.%1)").arg(QLatin1String(conversion)));
}

quint8 TBinaryData::GetDataKind()
{
    return qnDataKindBinary;
}
quint16 TBinaryData::GetVarType()
{
    return qnVarByteArray;
}
bool TBinaryData::AsBoolean()
{
    QN_ASSERTION_FAILED();
}
IPtr<IStringData> TBinaryData::AsStringData()
{
    return IPtr<IStringData>(new TStringData(fromAnsi(FData)));
}
IPtr<IAnsiStringData> TBinaryData::AsAnsiStringData()
{
    // The bytes go to text and back, so those the code page does not map both ways can come out
    // changed.
    return IPtr<IAnsiStringData>(new TAnsiStringData(toAnsi(fromAnsi(FData))));
}
IPtr<IBinaryData> TBinaryData::AsBinaryData()
{
    return IPtr<IBinaryData>(this);
}
double TBinaryData::AsFloat()
{
    QN_ASSERTION_FAILED();
}
qint32 TBinaryData::AsInteger()
{
    QN_ASSERTION_FAILED();
}
double TBinaryData::AsDateTime()
{
    QN_ASSERTION_FAILED();
}
qint64 TBinaryData::AsInt64()
{
    QN_ASSERTION_FAILED();
}
IPtr<IInterface> TBinaryData::AsInterface()
{
    return IPtr<IInterface>(static_cast<IBinaryData *>(this));
}

qint64 TBinaryData::GetSize()
{
    return FData.size();
}
PBinaryData TBinaryData::GetData()
{
    // The address of the field itself: a caller can alter the value through it, and it is valid as
    // long as the object lives.
    return &FData;
}

void TBinaryData::SetValue(PBinaryData AValue)
{
    FData = AValue ? *AValue : QByteArray();
}

void TBinaryData::SetBuffer(PBinaryData AData, qint64 ASize)
{
    const qint32 size = qint32(ASize); // the size counts as a 32-bit value
    // A null AData counts as 0 bytes, so it passes with a size of 0 and leaves the value empty.
    const qsizetype available = AData ? AData->size() : 0;
    if (size < 0 || size > available)
        throw qn::RangeError(QStringLiteral("Buffer of %1 bytes out of range").arg(size));
    // The new array is complete before it is assigned, so AData may be this object's own
    // GetData(), for example to cut 10 bytes down to 4.
    FData = AData ? QByteArray(AData->constData(), size) : QByteArray();
}

// ---------------------------------------------------------------------------------------------

TAnsiStringData::TAnsiStringData(const QByteArray &AData) : FData(AData) {}

bool TAnsiStringData::QueryInterface(const QUuid &iid, IInterface *&obj)
{
    // IVariantData is not among the ids, because this class has none of its conversions.
    if (iid == IAnsiStringData::iid() || iid == IInterface::iid())
        return answerWith(this, obj);
    obj = nullptr;
    return false;
}

qint32 TAnsiStringData::GetLength()
{
    return qint32(FData.size());
}
const char *TAnsiStringData::GetData()
{
    return FData.constData();
}
void TAnsiStringData::SetValue(const char *AValue)
{
    // Copying stops at the first zero byte; data that contains zeros has to come through
    // SetBuffer.
    FData = AValue ? QByteArray(AValue) : QByteArray();
}

void TAnsiStringData::SetBuffer(const void *ABuffer, qint32 ACount)
{
    // QByteArray would take a negative count as a request to measure up to a terminating zero.
    if (ACount < 0 || (ACount > 0 && !ABuffer))
        throw qn::RangeError(QStringLiteral("Buffer of %1 bytes out of range").arg(ACount));
    FData = QByteArray(static_cast<const char *>(ABuffer), ACount);
}

// ---------------------------------------------------------------------------------------------

void ReleaseUnused(IInterface *AValue)
{
    if (AValue) {
        // A count of 0 goes to 1 and back to 0, which destroys the value; a held one goes from 1
        // to 2 and back to 1.
        AValue->AddRef();
        AValue->Release();
    }
}

QString StringDataToStr(IStringData *AValue, bool AReleaseUnused)
{
    if (!AValue)
        return QString();
    QString result;
    // The kind is asked before the characters, because a binary value can arrive under the same
    // interface id.
    if (AValue->GetDataKind() == qnDataKindString)
        result = QString::fromUtf16(AValue->GetData(), AValue->GetLength());
    // Must follow the copy above, since destroying the value takes its characters with it.
    if (AReleaseUnused)
        ReleaseUnused(AValue);
    return result;
}

qint64 StringDataToIntDef(IStringData *AValue, bool AReleaseUnused, qint64 ADefault)
{
    // Parsing is limited to 32 bits: "3000000000" gives the default, and a default of 4294967301
    // comes back as 5.
    qint32 value = 0;
    if (!TryTextToInt(StringDataToStr(AValue, AReleaseUnused), value))
        return qint32(ADefault);
    return value;
}

IPtr<IStringData> NewStringData(const QString &AText)
{
    return IPtr<IStringData>(new TStringData(AText));
}
