/*
 * Opens the MyThes index and data files for a language and converts the results of its C interface
 * into Qt types. forLanguage notes the encoding of the data, and both Lookup and decode follow it,
 * so words go in and come out in the same encoding.
 */
#include "WPThesaurus.h"

#include "WPDictionaryFile.h"

#include <QDir>
#include <QFile>

#include <mythes.hxx>

// Defined here because the header only declares MyThes, and unique_ptr needs the complete type to
// delete it.
TWPThesaurus::~TWPThesaurus() = default;

QString TWPThesaurus::defaultFolder()
{
    return QStringLiteral(QN_MYTHES_DIR);
}

std::unique_ptr<TWPThesaurus> TWPThesaurus::forLanguage(int language, const QString &folder)
{
    // One thesaurus serves every country of its language.
    QString locale = WPDictionaryFile::localeOfLanguage(language);
    // A locale such as "de_AT" becomes "de_DE", so th_de_DE_v2.idx and th_de_DE_v2.dat are opened.
    // Locales outside these two groups keep their own name.
    if (locale.startsWith(QLatin1String("de_")))
        locale = QStringLiteral("de_DE");
    else if (locale.startsWith(QLatin1String("en_")))
        locale = QStringLiteral("en_US");
    if (locale.isEmpty())
        return nullptr;
    const QDir dir(folder.isEmpty() ? defaultFolder() : folder);
    const QString idx = dir.filePath(QStringLiteral("th_%1_v2.idx").arg(locale));
    const QString dat = dir.filePath(QStringLiteral("th_%1_v2.dat").arg(locale));
    if (!QFile::exists(idx) || !QFile::exists(dat))
        return nullptr;
    std::unique_ptr<TWPThesaurus> t(new TWPThesaurus);
    t->m_thes = std::make_unique<MyThes>(QFile::encodeName(idx).constData(), QFile::encodeName(dat).constData());
    const char *encoding = t->m_thes->get_th_encoding();
    // Data that names no encoding counts as UTF-8; a name other than UTF-8 selects Latin-1.
    t->m_utf8 = !encoding || QByteArray(encoding).compare("UTF-8", Qt::CaseInsensitive) == 0;
    return t;
}

QString TWPThesaurus::decode(const char *bytes) const
{
    if (!bytes)
        return QString();
    return m_utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

QList<TWPThesaurus::Meaning> TWPThesaurus::Lookup(const QString &word) const
{
    QList<Meaning> meanings;
    const QString w = word.trimmed();
    if (w.isEmpty())
        return meanings;
    // "HAUS" gives "HAUS", "haus" and "Haus"; for "haus" the duplicate goes and two forms remain.
    QStringList forms{w, w.toLower(), w.left(1).toUpper() + w.mid(1).toLower()};
    forms.removeDuplicates();
    for (const QString &form : std::as_const(forms)) {
        const QByteArray bytes = m_utf8 ? form.toUtf8() : form.toLatin1();
        mentry *entries = nullptr;
        const int count = m_thes->Lookup(bytes.constData(), int(bytes.size()), &entries);
        for (int i = 0; i < count; ++i) {
            Meaning m;
            // "-" stands for a meaning without a part of speech.
            m.Definition = decode(entries[i].defn);
            if (m.Definition.startsWith(QLatin1String("- ")))
                m.Definition.remove(0, 2);
            for (int j = 0; j < entries[i].count; ++j)
                m.Synonyms << decode(entries[i].psyns[j]);
            meanings << m;
        }
        // This frees what MyThes allocated, so the strings above must have been copied by decode
        // first.
        if (entries)
            m_thes->CleanUpAfterLookup(&entries, count);
        // The first form with a result wins; meanings of different forms are not mixed.
        if (!meanings.isEmpty())
            break;
    }
    return meanings;
}
