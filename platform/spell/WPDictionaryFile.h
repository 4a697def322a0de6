#pragma once

#include <QByteArray>
#include <QString>

// A dictionary file (NAME.DCT) holds a whole Hunspell dictionary, its affix file and its word
// list, so that copying the one file copies the dictionary:
//
//   "QNSPELL-DCT 1\n"
//   "aff <byte count>\n" <the affix file's bytes> "\n"
//   "dic <byte count>\n" <the word list's bytes> "\n"
//
// The language is that of the file's name (de_DE.DCT is German, Germany).
namespace WPDictionaryFile {

struct Parts
{
    QByteArray Affixes;
    QByteArray Words;
};

QByteArray pack(const Parts &parts);
// False when the bytes are no dictionary file or are cut short.
bool unpack(const QByteArray &data, Parts *parts);

// The Windows language id of a dictionary's file name ("de_DE.DCT" gives 1031); 0 when the
// name names no language known here.
int languageOfFileName(const QString &fileName);
// The name of a Windows language id ("German" for 1031); empty for unknown ids.
QString languageName(int language);
// The Windows language id of a language name, 0 when unknown.
int languageOfName(const QString &name);
// The locale code of a language id ("de_DE" for 1031), empty when unknown.
QString localeOfLanguage(int language);

} // namespace WPDictionaryFile
