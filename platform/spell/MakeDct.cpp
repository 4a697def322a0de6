// Packs a Hunspell dictionary (affix file and word list) into one dictionary file.
//   qn_make_dct <affix file> <word list> <NAME.DCT>
#include "WPDictionaryFile.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

static bool readAll(const char *name, QByteArray *bytes)
{
    QFile file(QString::fromLocal8Bit(name));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return true;
}

int main(int argc, char **argv)
{
    // The count includes the program's own name. Wrong usage exits with 2, a failed read or write
    // with 1.
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <affix file> <word list> <NAME.DCT>\n", argv[0]);
        return 2;
    }
    WPDictionaryFile::Parts parts;
    if (!readAll(argv[1], &parts.Affixes) || !readAll(argv[2], &parts.Words)) {
        std::fprintf(stderr, "%s: cannot read the dictionary\n", argv[0]);
        return 1;
    }
    // QSaveFile writes to a temporary file and puts it in place only at commit, so a failed run
    // leaves an existing dictionary as it was.
    QSaveFile out(QString::fromLocal8Bit(argv[3]));
    if (!out.open(QIODevice::WriteOnly) || out.write(WPDictionaryFile::pack(parts)) < 0 || !out.commit()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
        return 1;
    }
    return 0;
}
