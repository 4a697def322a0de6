/*
 * Packs the two parts of a dictionary into one byte array and takes them apart again, checking
 * every length on the way. A separate table links locale codes, Windows language ids and display
 * names, and the lookup functions search it from top to bottom.
 */
#include "WPDictionaryFile.h"

#include <QFileInfo>

#include <array>

namespace {

const QByteArray Magic("QNSPELL-DCT 1\n");

struct Language
{
    const char *Locale;
    int Id;
    const char *Name;
};

// One row serves all four lookups. An id must not be 0, since 0 means unknown.
constexpr std::array<Language, 7> Languages{{
    {"de_DE", 1031, "German"},
    {"de_AT", 3079, "German (Austria)"},
    {"de_CH", 2055, "German (Switzerland)"},
    {"en_US", 1033, "English"},
    {"en_GB", 2057, "English (United Kingdom)"},
    {"fr_FR", 1036, "French"},
    {"it_IT", 1040, "Italian"},
}};

// The byte count lets the part itself contain line breaks: "abc" under the tag aff becomes "aff
// 3\nabc\n".
void appendPart(QByteArray &out, const char *tag, const QByteArray &bytes)
{
    out += tag;
    out += ' ';
    out += QByteArray::number(bytes.size());
    out += '\n';
    out += bytes;
    out += '\n';
}

// Reads "<tag> <count>\n<bytes>\n" at pos; False when anything is amiss.
bool takePart(const QByteArray &data, qsizetype &pos, const char *tag, QByteArray *bytes)
{
    const qsizetype eol = data.indexOf('\n', pos);
    // A tag and a count fit well within 32 bytes; a longer line is no part header.
    if (eol < 0 || eol - pos > 32)
        return false;
    const QByteArray head = data.mid(pos, eol - pos);
    const QByteArray prefix = QByteArray(tag) + ' ';
    if (!head.startsWith(prefix))
        return false;
    bool ok = false;
    const qlonglong count = head.mid(prefix.size()).toLongLong(&ok);
    const qsizetype start = eol + 1;
    // Room must remain for the closing line break. For "aff 3\nabc\n", 10 bytes with start at 6,
    // the largest count allowed is 10 - 6 - 1 = 3, and the byte at 9 must be the break. The count
    // is tested first, so at() stays within the data.
    if (!ok || count < 0 || count > data.size() - start - 1 || data.at(start + count) != '\n')
        return false;
    *bytes = data.mid(start, count);
    pos = start + count + 1;
    return true;
}

} // namespace

namespace WPDictionaryFile {

QByteArray pack(const Parts &parts)
{
    QByteArray out = Magic;
    appendPart(out, "aff", parts.Affixes);
    appendPart(out, "dic", parts.Words);
    return out;
}

bool unpack(const QByteArray &data, Parts *parts)
{
    if (!data.startsWith(Magic))
        return false;
    qsizetype pos = Magic.size();
    // Filled locally, so the caller's parts stay untouched on failure.
    Parts result;
    if (!takePart(data, pos, "aff", &result.Affixes) || !takePart(data, pos, "dic", &result.Words))
        return false;
    if (result.Affixes.isEmpty() || result.Words.isEmpty())
        return false;
    *parts = result;
    return true;
}

int languageOfFileName(const QString &fileName)
{
    // Drops the folder and the last suffix only: "de_DE.old.DCT" leaves "de_DE.old", which matches
    // nothing.
    const QString base = QFileInfo(fileName).completeBaseName();
    for (const Language &l : Languages)
        if (base.compare(QLatin1String(l.Locale), Qt::CaseInsensitive) == 0)
            return l.Id;
    return 0;
}

QString languageName(int language)
{
    for (const Language &l : Languages)
        if (l.Id == language)
            return QString::fromLatin1(l.Name);
    return QString();
}

int languageOfName(const QString &name)
{
    for (const Language &l : Languages)
        if (name.compare(QLatin1String(l.Name), Qt::CaseInsensitive) == 0)
            return l.Id;
    return 0;
}

QString localeOfLanguage(int language)
{
    for (const Language &l : Languages)
        if (l.Id == language)
            return QString::fromLatin1(l.Locale);
    return QString();
}

} // namespace WPDictionaryFile
