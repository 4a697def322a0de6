#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class MyThes;

// A thesaurus of one language over MyThes data (th_de_DE_v2.idx and .dat ...).
class TWPThesaurus
{
public:
    struct Meaning
    {
        QString Definition;
        QStringList Synonyms;
    };

    ~TWPThesaurus();

    // The thesaurus for a Windows language id, from the folder of the thesaurus files;
    // nullptr when there is none for that language.
    static std::unique_ptr<TWPThesaurus> forLanguage(int language, const QString &folder = QString());
    static QString defaultFolder();

    // The meanings of a word, each with its synonyms; the word is looked up as written, then
    // in small letters, then with a capital first letter.
    QList<Meaning> Lookup(const QString &word) const;

private:
    TWPThesaurus() = default;
    QString decode(const char *bytes) const;

    std::unique_ptr<MyThes> m_thes;
    bool m_utf8 = true;
};
