/*
 * Checks the exact bytes TQNBrandTile writes and what is left on disk when saving fails. The
 * layout is a fixed 13-byte start, the title, the RTF text, an item count and then each item's
 * strings, where every string follows a 4-byte little-endian length. The layout tests set
 * properties, stream the tile into memory through save() and compare at fixed offsets. The file
 * tests go through SaveToFile in a temporary folder, and the failure tests require an exception
 * and check that an existing file is unchanged. Offsets such as 17 and 21 hold only while the
 * strings before them are empty.
 */
#include "_QNBrandTile.h"

#include <_QNFileRoutines.h>
#include <FileErrors.h>
#include <PlatformExceptions.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

class tst__QNBrandTile : public QObject
{
    Q_OBJECT

private slots:
    void bytes_data();
    void bytes();
    void itemsWrittenIdentCaptionUrl();
    void emptyItemAddsTwelveZeroBytes();
    void fileVersionStaysZero();
    void itemAssign();
    void webContentIsCopied();
    void everyAnsiByteRoundTripsFromRtfFile();
    void utf8RtfFileWrittenWithoutMark();
    void overwritingLongerFileLeavesNoTail();
    void failingCreateLeavesOldFileIntact();
    void shortWriteIsAnError();
    void failingWriteLeavesOldFileIntact();
    void missingFolderIsACreateError();

private:
    // Streams the tile into memory, which gives the file tests an expected value without touching
    // the disk.
    static QByteArray save(const TQNBrandTile &tile)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        tile.SaveToStream(buffer);
        return buffer.data();
    }
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty, so a comparison with non-empty contents
        // fails in that case too.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        // QVERIFY and QCOMPARE return from the function they stand in. A failure here is recorded,
        // but the calling test carries on.
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
};

// The 13 bytes before the title: 4, then 5, then 4. They do not depend on the tile's contents. The
// first two rows of bytes_data() spell them out again, so this constant is itself checked against
// them.
static const QByteArray kStart = QByteArray::fromHex("05000000"
                                                     "00514E5600"
                                                     "02000000");

void tst__QNBrandTile::bytes_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QByteArray>("expected");

    // The title "Hi" takes 4 + 2 bytes, the text "x" takes 4 + 1, and the last four bytes are an
    // item count of zero: 13 + 6 + 5 + 4 = 28.
    QTest::newRow("example Hi/x") << "Hi"
                                  << "x"
                                  << QByteArray::fromHex("05000000"
                                                         "00514E5600"
                                                         "02000000"
                                                         "020000004869"
                                                         "0100000078"
                                                         "00000000");
    QTest::newRow("all empty") << ""
                               << ""
                               << QByteArray::fromHex(
                                      "05 00 00 00 00 51 4E 56 00 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    // A lone blank is kept as one byte 20 with length 1; it is neither trimmed nor treated as
    // empty.
    QTest::newRow("one blank title") << " "
                                     << ""
                                     << kStart + QByteArray::fromHex("0100000020"
                                                                     "00000000"
                                                                     "00000000");
    QTest::newRow("no form: one ?") << QString(QChar(0x4E00)) << ""
                                    << kStart + QByteArray::fromHex("010000003F"
                                                                    "00000000"
                                                                    "00000000");
    // The character takes two UTF-16 units in the QString, yet the result is one "?" with length
    // 1. Converting unit by unit would give two.
    QTest::newRow("supplementary: one ?") << QString::fromUcs4(U"\U0001F600") << ""
                                          << kStart + QByteArray::fromHex("010000003F"
                                                                          "0000000000000000");
    // Characters outside the code page fall back to a similar one where there is one: U+0141
    // becomes 4C (L), U+017A becomes 7A (z) and U+221E becomes 38 (8). U+00F3 exists in the code
    // page and stays F3.
    QTest::newRow("best fit") << QStringLiteral("\u0141\u00f3d\u017a \u221e") << ""
                              << kStart + QByteArray::fromHex("060000004CF3647A2038"
                                                              "0000000000000000");
    // The euro sign and the en dash get their single bytes 80 and 96, and the control character
    // U+0081 passes through as 81 instead of turning into "?".
    QTest::newRow("code page extras") << QStringLiteral("\u20ac\u2013\u0081") << ""
                                      << kStart + QByteArray::fromHex("03000000809681"
                                                                      "0000000000000000");
}

void tst__QNBrandTile::bytes()
{
    QFETCH(QString, title);
    QFETCH(QString, rtf);
    QFETCH(QByteArray, expected);
    TQNBrandTile tile;
    tile.setWelcomeTitle(title);
    tile.setWelcomeRTF(rtf);
    const QByteArray written = save(tile);
    // Comparing hex text makes a failure show the differing bytes in readable form.
    QCOMPARE(written.toHex(' '), expected.toHex(' '));
    QCOMPARE(written.left(13), kStart);
}

void tst__QNBrandTile::itemsWrittenIdentCaptionUrl()
{
    TQNBrandTile tile;
    TWebContentItem *item = tile.WebContent()->Add();
    // The properties are set in a different order from the one expected in the stream, so the
    // output cannot simply follow the order of the calls.
    item->setURL(QStringLiteral("u"));
    item->setIdent(QStringLiteral("id"));
    item->setCaption(QStringLiteral("cap"));
    const QByteArray written = save(tile);
    // Offset 21 is 13 + 4 + 4: the start and two zero lengths for the empty title and RTF. From
    // there come the count 1 and strings of 2, 3 and 1 bytes, each after its length.
    QCOMPARE(written.mid(21).toHex(' '), QByteArray::fromHex("01000000"
                                                             "020000006964"
                                                             "03000000636170"
                                                             "0100000075")
                                             .toHex(' '));
}

void tst__QNBrandTile::emptyItemAddsTwelveZeroBytes()
{
    TQNBrandTile tile;
    const QByteArray before = save(tile);
    tile.WebContent()->Add();
    const QByteArray after = save(tile);
    // Three empty strings cost 4 bytes each, all of them zero lengths. The count itself was
    // already there and only changes from 0 to 1.
    QCOMPARE(after.size(), before.size() + 12);
    QCOMPARE(after.mid(21, 4), QByteArray::fromHex("01000000"));
    QCOMPARE(after.mid(25), QByteArray(12, '\0'));
}

void tst__QNBrandTile::fileVersionStaysZero()
{
    TQNBrandTile tile;
    QCOMPARE(tile.FileVersion(), 0);
    // Offset 9 holds the last four bytes of the start, which read 2 while FileVersion() reads 0.
    // The written number is therefore not that property's value.
    QCOMPARE(save(tile).mid(9, 4), QByteArray::fromHex("02000000"));
}

void tst__QNBrandTile::itemAssign()
{
    TWebContentCollection collection;
    TWebContentItem *source = collection.Add();
    source->setIdent(QStringLiteral("i"));
    source->setCaption(QStringLiteral("c"));
    source->setURL(QStringLiteral("u"));
    TWebContentItem *target = collection.Add();
    target->Assign(source);
    QCOMPARE(target->Ident(), QStringLiteral("i"));
    QCOMPARE(target->Caption(), QStringLiteral("c"));
    QCOMPARE(target->URL(), QStringLiteral("u"));
    // An item shows its caption as display name, so the copied caption appears here too.
    QCOMPARE(target->GetDisplayName(), QStringLiteral("c"));

    QObject stranger;
    try {
        // The message names both classes, source first. The check after the catch shows that the
        // refused assignment left the earlier values in place.
        target->Assign(&stranger);
        QFAIL("assigning a QObject must fail");
    } catch (const EConvertError &error) {
        QCOMPARE(error.message(), QStringLiteral("Cannot assign a QObject to a TWebContentItem"));
    }
    QCOMPARE(target->Ident(), QStringLiteral("i"));
}

void tst__QNBrandTile::webContentIsCopied()
{
    TWebContentCollection source;
    source.Add()->setCaption(QStringLiteral("first"));
    source.Add()->setCaption(QStringLiteral("second"));
    TQNBrandTile tile;
    tile.WebContent()->Add()->setCaption(QStringLiteral("old"));
    // The pointer is taken before the assignment, to show that the tile keeps its own collection
    // object and only replaces the contents: "old" is gone and the count is 2, not 3.
    TWebContentCollection *own = tile.WebContent();
    tile.setWebContent(&source);
    QCOMPARE(tile.WebContent(), own);
    QCOMPARE(own->Count(), 2);
    QCOMPARE(own->Items(0)->Caption(), QStringLiteral("first"));
    QCOMPARE(own->Items(1)->Caption(), QStringLiteral("second"));
    // A later change in the source must not show in the tile, which proves that the items were
    // copied, not shared.
    source.Items(0)->setCaption(QStringLiteral("changed"));
    QCOMPARE(own->Items(0)->Caption(), QStringLiteral("first"));
}

void tst__QNBrandTile::everyAnsiByteRoundTripsFromRtfFile()
{
    QTemporaryDir dir;
    QByteArray all;
    // The zero byte is among the values, so the array is built by appending; a string literal used
    // as a C string would end there.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // No byte-order mark: the file starts with a plain byte.
    all = "{\\rtf1 " + all;
    const QString rtf = dir.filePath(QStringLiteral("all.rtf"));
    writeFile(rtf, all);
    TQNBrandTile tile;
    tile.setWelcomeRTF(LoadTextFile(rtf));
    const QByteArray written = save(tile);
    // The RTF length sits at 17, after the start and the empty title's length. It is 7 bytes of
    // prefix plus 256, so 263 or 0x107, written as 07 01 00 00.
    QCOMPARE(written.mid(17, 4), QByteArray::fromHex("07010000"));
    QCOMPARE(written.mid(21, all.size()).toHex(' '), all.toHex(' '));
}

void tst__QNBrandTile::utf8RtfFileWrittenWithoutMark()
{
    QTemporaryDir dir;
    const QString rtf = dir.filePath(QStringLiteral("utf8.rtf"));
    // The "e" is written as \x65 because a hex escape takes in every hex digit that follows, so a
    // plain "e" would join \x9F. The expected text splits its literal after \xDF for the same
    // reason.
    writeFile(rtf, QByteArray("\xEF\xBB\xBF{\\rtf1 Gr\xC3\xBC\xC3\x9F\x65}"));
    TQNBrandTile tile;
    tile.setWelcomeRTF(LoadTextFile(rtf));
    const QByteArray written = save(tile);
    // The mark is dropped and each two-byte UTF-8 sequence becomes one byte: 7 + 2 + 2 + 2 = 13,
    // the 0d in the length. The four zero bytes at the end are the item count.
    QCOMPARE(written.mid(17).toHex(' '), (QByteArray::fromHex("0d000000") +
                                             QByteArray("{\\rtf1 Gr\xFC\xDF"
                                                        "e}") +
                                             QByteArray(4, '\0'))
                                             .toHex(' '));
}

void tst__QNBrandTile::overwritingLongerFileLeavesNoTail()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(BrandTileFileName));
    // The old file is far longer than the 28 bytes written over it, so a save that failed to
    // shorten it would show up in the size.
    writeFile(path, QByteArray(4096, 'x'));
    TQNBrandTile tile;
    tile.setWelcomeTitle(QStringLiteral("Hi"));
    tile.setWelcomeRTF(QStringLiteral("x"));
    tile.SaveToFile(path);
    QCOMPARE(readFile(path), save(tile));
    QCOMPARE(readFile(path).size(), 28);
}

void tst__QNBrandTile::failingCreateLeavesOldFileIntact()
{
    // Root may write to a read-only file, so the save would succeed and the test would fail for no
    // fault of the class.
    if (::geteuid() == 0)
        QSKIP("file permissions do not bind the superuser");
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(BrandTileFileName));
    writeFile(path, "old contents");
    // Only the file is read-only; the folder stays writable. A save that wrote a new file and
    // renamed it over this one would get past the permission, and the test forbids that.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    TQNBrandTile tile;
    try {
        tile.SaveToFile(path);
        QFAIL("a read-only file must not be replaced");
    } catch (const EFCreateError &error) {
        // Only the fixed beginning of the message is compared, not the text that follows it.
        QVERIFY2(error.message().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(path)),
            qPrintable(error.message()));
    }
    QCOMPARE(readFile(path), QByteArray("old contents"));
}

// A device that accepts only its first bytes, like a full disk.
class ShortDevice : public QIODevice
{
public:
    explicit ShortDevice(qint64 room) : m_room(room) {}
    QByteArray data;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *bytes, qint64 size) override
    {
        // The room counts for the device's whole life, not per call. The write that crosses the
        // limit is accepted in part and returns the smaller number; once the room is used up, the
        // next one returns -1.
        const qint64 n = qMin(size, m_room - qint64(data.size()));
        if (n <= 0)
            return -1;
        data.append(bytes, n);
        return n;
    }

private:
    qint64 m_room;
};

void tst__QNBrandTile::shortWriteIsAnError()
{
    TQNBrandTile tile;
    // The complete stream would take 13 + 4 + 4 + 100 + 4 = 125 bytes, well beyond the 20 the
    // device accepts.
    tile.setWelcomeRTF(QString(100, QLatin1Char('r')));
    ShortDevice device(20);
    device.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    QVERIFY_THROWS_EXCEPTION(EWriteError, tile.SaveToStream(device));
    // The 20 bytes are the start, the empty title's length and three of the four bytes of the RTF
    // length, so the cut falls inside a field.
    QCOMPARE(device.data.size(), 20);
}

void tst__QNBrandTile::failingWriteLeavesOldFileIntact()
{
    // A file-size limit makes the writes fail part-way, like a full disk.
    QTemporaryDir dir;
    const QString target = dir.filePath(QString::fromLatin1(BrandTileFileName));
    writeFile(target, "old contents");
    TQNBrandTile tile;
    // One MiB of text is far above the 64 KiB limit set below, so the failure comes during writing
    // and not on opening the file.
    tile.setWelcomeRTF(QString(1 << 20, QLatin1Char('r')));

    // Exceeding the limit raises SIGXFSZ, whose default action ends the process. When it is
    // ignored, the write returns an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again without special rights.
    limited.rlim_cur = 64 * 1024;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    bool raised = false;
    try {
        tile.SaveToFile(target);
    } catch (const EFCreateError &error) {
        // The result is only stored here. The checks wait until the limit and the signal handler
        // are restored, because a failing QVERIFY would return and leave both in place for later
        // tests.
        raised = error.message().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(target));
    }
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(raised);
    QCOMPARE(readFile(target), QByteArray("old contents"));
    // A visible temporary file left beside the target would add a second name to this list.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QString::fromLatin1(BrandTileFileName)});
}

void tst__QNBrandTile::missingFolderIsACreateError()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/") + QString::fromLatin1(BrandTileFileName));
    TQNBrandTile tile;
    // A missing folder counts as a failure to create the file; saving does not create the folder.
    QVERIFY_THROWS_EXCEPTION(EFCreateError, tile.SaveToFile(path));
    QVERIFY(!QFile::exists(path));
}

// Nothing here uses widgets, so a core application without a window system is enough.
QTEST_GUILESS_MAIN(tst__QNBrandTile)
#include "tst__QNBrandTile.moc"
