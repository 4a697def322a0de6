/*
 * Checks the trailing-delimiter helpers and the text loader against real files in a temporary
 * folder. The loader cases pass raw bytes through write(), which puts them in one reused file and
 * hands its path to LoadTextFile(). Without an explicit encoding the leading byte order mark picks
 * the decoding and is dropped, with ANSI as the fallback; with one, the mark stays in the text.
 * Paths that can't be opened as a file must end in EFOpenError.
 */
#include "_QNFileRoutines.h"

#include <FileErrors.h>
#include <TextEncoding.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst__QNFileRoutines : public QObject
{
    Q_OBJECT

private slots:
    void delimiters_data();
    void delimiters();
    void loadTextFile_data();
    void loadTextFile();
    void explicitEncodingKeepsMark();
    void missingFileIsOpenError();
    void folderIsOpenError();

private:
    QTemporaryDir m_dir;
    QString write(const QByteArray &bytes)
    {
        // The same name serves each call, so a path from an earlier call points to the newest
        // bytes.
        const QString path = m_dir.filePath(QStringLiteral("text.txt"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        // The local QFile closes when write() returns, which flushes the bytes before the caller
        // reads the path.
        file.write(bytes);
        return path;
    }
};

void tst__QNFileRoutines::delimiters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QString>("excluded");
    QTest::addColumn<QString>("included");

    QTest::newRow("folder") << "C:\\Data"
                            << "\\"
                            << "C:\\Data"
                            << "C:\\Data\\";
    QTest::newRow("folder with delimiter") << "C:\\Data\\"
                                           << "\\"
                                           << "C:\\Data"
                                           << "C:\\Data\\";
    QTest::newRow("root") << "C:\\"
                          << "\\"
                          << "C:"
                          << "C:\\";
    QTest::newRow("empty") << ""
                           << "\\"
                           << ""
                           << "\\";
    // One delimiter at most is removed, and none is added where the text already ends in one.
    QTest::newRow("two delimiters") << "a\\\\"
                                    << "\\"
                                    << "a\\"
                                    << "a\\\\";
    QTest::newRow("posix root") << "/"
                                << "/"
                                << ""
                                << "/";
    QTest::newRow("posix folder") << "/tmp"
                                  << "/"
                                  << "/tmp"
                                  << "/tmp/";
    // A delimiter of two characters is not recognised at the end of the text: nothing is stripped,
    // and including it appends it a second time.
    QTest::newRow("two-character delimiter") << "ab--"
                                             << "--"
                                             << "ab--"
                                             << "ab----";
    QTest::newRow("empty delimiter") << "ab"
                                     << ""
                                     << "ab"
                                     << "ab";
    QTest::newRow("case-sensitive") << "abX"
                                    << "x"
                                    << "abX"
                                    << "abXx";
}

void tst__QNFileRoutines::delimiters()
{
    QFETCH(QString, text);
    QFETCH(QString, delimiter);
    QFETCH(QString, excluded);
    QFETCH(QString, included);
    QCOMPARE(ExcludeTrailingDelimiter(text, delimiter), excluded);
    QCOMPARE(IncludeTrailingDelimiter(text, delimiter), included);
}

void tst__QNFileRoutines::loadTextFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("only UTF-8 mark") << QByteArray("\xEF\xBB\xBF") << QString();
    QTest::newRow("only UTF-16 LE mark") << QByteArray("\xFF\xFE") << QString();
    // The literal is split because "a" is a hex digit and would otherwise be read as part of the
    // \xBF escape.
    QTest::newRow("UTF-8") << QByteArray("\xEF\xBB\xBF"
                                         "a\xC3\xA4\xE2\x82\xAC")
                           << QStringLiteral("a\u00e4\u20ac");
    // The explicit length of 6 is needed because the bytes contain a zero, at which a plain char
    // pointer would end.
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE"
                                             "a\0\xAC\x20",
                                      6)
                               << QStringLiteral("a\u20ac");
    // FF FE 00 00 is also the UTF-32 LE mark; here it must read as the UTF-16 LE mark followed by
    // one U+0000 character.
    QTest::newRow("UTF-16 LE with 00 00") << QByteArray("\xFF\xFE\0\0", 4) << QString(QChar(0));
    QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF\0a\x20\xAC", 6) << QStringLiteral("a\u20ac");
    // Byte 80 becomes the euro sign, so the fallback is not Latin-1; 81, which has no printable
    // character, maps to U+0081 and is not lost.
    QTest::newRow("ANSI") << QByteArray("\x80\x81\xE4\xFF") << QStringLiteral("\u20ac\u0081\u00e4\u00ff");
    // Two of the three mark bytes are no mark, so both remain as ordinary characters.
    QTest::newRow("ANSI that starts like a mark") << QByteArray("\xEF\xBB") << QStringLiteral("\u00ef\u00bb");
}

void tst__QNFileRoutines::loadTextFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(LoadTextFile(write(bytes)), text);
}

void tst__QNFileRoutines::explicitEncodingKeepsMark()
{
    QCOMPARE(LoadTextFile(write("\xEF\xBB\xBFx"), TEncoding::UTF8Encoding()), QStringLiteral("\ufeffx"));
    // Four bytes are the mark and one UTF-16 "x"; without the length the final zero would be cut
    // off, leaving half a code unit.
    QCOMPARE(LoadTextFile(write(QByteArray("\xFF\xFEx\0", 4)), TEncoding::Unicode()), QStringLiteral("\ufeffx"));
    // An explicit ANSI encoding reads a UTF-8 mark as three characters.
    QCOMPARE(LoadTextFile(write("\xEF\xBB\xBF"), TEncoding::ANSI()), QStringLiteral("\u00ef\u00bb\u00bf"));
}

void tst__QNFileRoutines::missingFileIsOpenError()
{
    const QString path = m_dir.filePath(QStringLiteral("missing.rtf"));
    try {
        LoadTextFile(path);
        // Reached when nothing was thrown; an exception of another type passes the handler below
        // and fails the test too.
        QFAIL("no exception");
    } catch (const EFOpenError &error) {
        QCOMPARE(error.message(), QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(path));
    }
}

void tst__QNFileRoutines::folderIsOpenError()
{
    // The folder exists, so the error comes from its not being a readable file, not from a missing
    // path.
    QVERIFY_THROWS_EXCEPTION(EFOpenError, LoadTextFile(m_dir.path()));
}

// No widgets are involved, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(tst__QNFileRoutines)
#include "tst__QNFileRoutines.moc"
