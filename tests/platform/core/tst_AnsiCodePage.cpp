/*
 * Checks the conversion between QString text and the bytes of a named Windows code page, in both
 * directions. The windows-1252 cases compare exact bytes, including characters that have just a
 * similar form or no form there, and the windows-932 case covers a character of two bytes. The
 * tests share no state.
 */
#include "AnsiCodePage.h"

#include <QtTest>

class tst_AnsiCodePage : public QObject
{
    Q_OBJECT

private slots:
    void everyByteRoundTrips();
    void fromUnicode_data();
    void fromUnicode();
    void doubleByteCountsBytes();
};

void tst_AnsiCodePage::everyByteRoundTrips()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = AnsiCodePage::toUnicode(all, QStringLiteral("windows-1252"));
    QCOMPARE(text.size(), 256);
    // windows-1252 assigns no character to 0x81, so it comes out as the control character U+0081;
    // a replacement character here would make the way back lose the byte. 0x80 is the euro sign,
    // U+20AC.
    QCOMPARE(text.at(0x81), QChar(0x0081));
    QCOMPARE(text.at(0x80), QChar(0x20AC));
    QCOMPARE(AnsiCodePage::fromUnicode(text, QStringLiteral("windows-1252")), all);
}

void tst_AnsiCodePage::fromUnicode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("latin") << QStringLiteral("\u00e4\u00df") << QByteArray("\xE4\xDF");
    QTest::newRow("best fit Latin Extended-A") << QStringLiteral("\u0100\u0141\u017c") << QByteArray("ALz");
    QTest::newRow("best fit symbols") << QStringLiteral("\u221e\u2264\u2010") << QByteArray("8=-");
    QTest::newRow("fullwidth") << QStringLiteral("\uff21") << QByteArray("A");
    QTest::newRow("no form") << QStringLiteral("a\u4e00b") << QByteArray("a?b");
    // This character takes two UTF-16 units in a QString but must give a single "?", so a
    // surrogate pair counts as one character.
    QTest::newRow("supplementary") << QString::fromUcs4(U"\U0001F600") << QByteArray("?");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
}

void tst_AnsiCodePage::fromUnicode()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(AnsiCodePage::fromUnicode(text, QStringLiteral("windows-1252")), bytes);
}

void tst_AnsiCodePage::doubleByteCountsBytes()
{
    const QByteArray bytes = AnsiCodePage::fromUnicode(QStringLiteral("a\u65e5"), QStringLiteral("windows-932"));
    // One byte for "a" and two for U+65E5 make 3, although the text is 2 units long.
    QCOMPARE(bytes.size(), 3);
    QCOMPARE(AnsiCodePage::toUnicode(bytes, QStringLiteral("windows-932")), QStringLiteral("a\u65e5"));
}

QTEST_GUILESS_MAIN(tst_AnsiCodePage)
#include "tst_AnsiCodePage.moc"
