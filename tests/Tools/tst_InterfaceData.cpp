/*
 * Checks the reference-counted string, ANSI and binary values, and the helpers that read them, by
 * calling them and comparing results. Values are made with a bare new and are either put in an
 * IPtr, which keeps one reference, or handed straight to a call that releases them. Table-driven
 * tests pair a _data slot with the slot of the same name, which fetches one row per run.
 * Conversions that read numbers or dates depend on the process-wide default QLocale, so those
 * tests set it through a scope guard first. Failed conversions are expected as exceptions with
 * exact messages.
 */
#include "_InterfaceData.h"
#include "ServiceErrors.h"

#include <QtTest>

namespace {

// A string value that reports its destruction.
class WatchedStringData : public TStringData
{
public:
    // The flag belongs to the test and must outlive the value, because the destructor writes
    // through this pointer.
    WatchedStringData(const QString &text, bool *destroyed) : TStringData(text), m_destroyed(destroyed) {}
    ~WatchedStringData() override { *m_destroyed = true; }

private:
    bool *m_destroyed;
};

// Swaps the process-wide default locale for the length of a scope. QCOMPARE and QVERIFY leave a
// test by returning early, so the restore has to sit in a destructor or a failed check would pass
// its locale on to later tests.
class LocaleGuard
{
public:
    // The member is initialised before the body runs, so it captures the old default and not the
    // new one.
    explicit LocaleGuard(const QLocale &locale) : m_saved(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

} // namespace

class tst_InterfaceData : public QObject
{
    Q_OBJECT

private slots:
    void stringDataToStrReleasesOnlyUnheldValues();
    void stringDataToIntDef_data();
    void stringDataToIntDef();
    void floatFollowsFormatSettings_data();
    void floatFollowsFormatSettings();
    void textConversions_data();
    void textConversions();
    void asStringDataIsTheSameObject();
    void binaryRoundTripThroughAnsi();
    void emptyValues();
    void sharedGuidQueries();
    void binaryNumericConversionsFailAssertion();
    void setBufferIsBoundsChecked();
    void compare_data();
    void compare();
    void ansiStringValue();
};

void tst_InterfaceData::stringDataToStrReleasesOnlyUnheldValues()
{
    // A null value reads as an empty string, even with the release argument set.
    QCOMPARE(StringDataToStr(nullptr, true), QString());

    bool destroyed = false;
    // Nobody holds a reference to this object, so the call below frees it after reading the text.
    // The raw pointer must not be used afterwards.
    auto *unheld = new WatchedStringData(QStringLiteral("free"), &destroyed);
    QCOMPARE(StringDataToStr(unheld, true), QStringLiteral("free"));
    QVERIFY(destroyed);

    destroyed = false;
    // Here the IPtr holds a reference across the call, so the same argument of true must leave the
    // object alive with a count of exactly 1. The last release then comes from reset().
    IPtr<IStringData> held(new WatchedStringData(QStringLiteral("kept"), &destroyed));
    QCOMPARE(StringDataToStr(held, true), QStringLiteral("kept"));
    QVERIFY(!destroyed);
    QCOMPARE(static_cast<TStringData *>(held.get())->refCount(), 1);
    held.reset();
    QVERIFY(destroyed);
}

// In these rows -1 stands for "the default came back", since the test passes -1 as the default.
void tst_InterfaceData::stringDataToIntDef_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("nil");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("number") << "42" << false << qint64(42);
    QTest::newRow("negative") << "-7" << false << qint64(-7);
    QTest::newRow("not a number") << "abc" << false << qint64(-1);
    QTest::newRow("empty") << "" << false << qint64(-1);
    // The text is ignored in this row, because the test passes a null pointer in place of a value.
    QTest::newRow("nil") << "" << true << qint64(-1);
    // 4294967296 is 2 to the power 32. It is a good number but too large for 32 bits, so the
    // default is returned even though the result type is 64 bits wide.
    QTest::newRow("beyond 32 bits") << "4294967296" << false << qint64(-1);
    // The lowest 32-bit value is still accepted, which pins the lower end of the range.
    QTest::newRow("32-bit minimum") << "-2147483648" << false << qint64(-2147483648LL);
}

void tst_InterfaceData::stringDataToIntDef()
{
    QFETCH(QString, text);
    QFETCH(bool, nil);
    QFETCH(qint64, expected);
    // The value is created unheld and the call below releases it, so the second check has to build
    // a new one.
    IStringData *value = nil ? nullptr : new TStringData(text);
    // The second check passes 0x1FFFFFFFF as the default. Its low 32 bits are all ones, which is
    // -1 as a signed 32-bit number, and widening keeps it -1.
    QCOMPARE(StringDataToIntDef(value, true, -1), expected);
    // The default is taken as a 32-bit value and widened with its sign.
    if (expected == -1)
        QCOMPARE(StringDataToIntDef(nil ? nullptr : new TStringData(text), true, 0x1FFFFFFFFLL), qint64(-1));
}

// German writes the decimal separator as a comma, so "1.5" is a valid number in the first row and
// an error in the second.
void tst_InterfaceData::floatFollowsFormatSettings_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("valid");
    QTest::newRow("full stop") << QLocale(QLocale::English, QLocale::UnitedStates) << true;
    QTest::newRow("comma") << QLocale(QLocale::German, QLocale::Germany) << false;
}

void tst_InterfaceData::floatFollowsFormatSettings()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, valid);
    // The guard has to be in place before AsFloat runs, because the conversion follows the default
    // locale of that moment.
    LocaleGuard guard(locale);
    IPtr<IStringData> value(new TStringData(QStringLiteral("1.5")));
    if (valid) {
        QCOMPARE(value->AsFloat(), 1.5);
    } else {
        // If AsFloat returns normally, QFAIL records the failure and leaves the test. Otherwise
        // the handler checks the whole message, including the single quotes round the text.
        try {
            value->AsFloat();
            QFAIL("no conversion error");
        } catch (const qn::ConvertError &e) {
            QCOMPARE(e.message(), QStringLiteral("'1.5' is not a valid floating point value"));
        }
        // A failed conversion must leave the stored text as it was and the value still usable.
        QCOMPARE(StringDataToStr(value, true), QStringLiteral("1.5"));
    }
}

void tst_InterfaceData::textConversions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("conversion");
    QTest::addColumn<QVariant>("expected"); // invalid: the conversion fails with `message`
    QTest::addColumn<QString>("message");
    QTest::newRow("bool true") << "True"
                               << "bool" << QVariant(true) << "";
    QTest::newRow("bool false lower case") << "false"
                                           << "bool" << QVariant(false) << "";
    // A number other than zero counts as true, so "2" gives true while "0" in the next row gives
    // false.
    QTest::newRow("bool number") << "2"
                                 << "bool" << QVariant(true) << "";
    QTest::newRow("bool zero") << "0"
                               << "bool" << QVariant(false) << "";
    QTest::newRow("bool invalid") << "yes"
                                  << "bool" << QVariant() << "'yes' is not a valid boolean value";
    QTest::newRow("int") << "-12"
                         << "int" << QVariant(-12) << "";
    // A leading dollar sign marks hexadecimal: 1 * 16 + 15 = 31.
    QTest::newRow("int hex") << "$1F"
                             << "int" << QVariant(31) << "";
    // Integer and date errors put two single quotes on each side of the text, while the boolean
    // error above has one. The comparison is exact, so the difference matters.
    QTest::newRow("int invalid") << "12a"
                                 << "int" << QVariant() << "''12a'' is not a valid integer value";
    // One more than the largest signed 32-bit value, 2147483647. It must raise an error and not
    // wrap round to a negative number.
    QTest::newRow("int overflow") << "2147483648"
                                  << "int" << QVariant() << "''2147483648'' is not a valid integer value";
    QTest::newRow("int64") << "4294967296"
                           << "int64" << QVariant(qint64(4294967296LL)) << "";
    QTest::newRow("int64 invalid") << "x"
                                   << "int64" << QVariant() << "''x'' is not a valid integer value";
    // With the US locale the month comes first, so this is 2 January 2000. Counting days from 30
    // December 1899 gives 36527; reading it as 1 February would give 36557.
    QTest::newRow("date") << "1/2/2000"
                          << "date" << QVariant(36527.0) << "";
    QTest::newRow("date invalid") << "tomorrow"
                                  << "date" << QVariant() << "''tomorrow'' is not a valid date and time";
}

void tst_InterfaceData::textConversions()
{
    QFETCH(QString, text);
    QFETCH(QString, conversion);
    QFETCH(QVariant, expected);
    QFETCH(QString, message);
    LocaleGuard guard(QLocale(QLocale::English, QLocale::UnitedStates));
    IPtr<IStringData> value(new TStringData(text));
    // Maps the conversion name of the row to a call. A name that matches none of the three tests
    // falls through to AsDateTime, so a new conversion needs its own branch here.
    auto convert = [&]() -> QVariant {
        if (conversion == QLatin1String("bool"))
            return value->AsBoolean();
        if (conversion == QLatin1String("int"))
            return value->AsInteger();
        if (conversion == QLatin1String("int64"))
            return value->AsInt64();
        return value->AsDateTime();
    };
    // An invalid QVariant is how a row says that an exception is expected. The valid rows return
    // here, and the rest go on to the try block.
    if (expected.isValid()) {
        QCOMPARE(convert(), expected);
        return;
    }
    try {
        convert();
        QFAIL("no conversion error");
    } catch (const qn::ConvertError &e) {
        QCOMPARE(e.message(), message);
    }
}

void tst_InterfaceData::asStringDataIsTheSameObject()
{
    // A string value asked for itself as a string answers with its own object, so a write through
    // one pointer is visible through the other.
    IPtr<IStringData> value(new TStringData(QStringLiteral("one")));
    IPtr<IStringData> same = value->AsStringData();
    QCOMPARE(same.get(), value.get());
    same->SetValue(QStringLiteral("two"));
    QCOMPARE(StringDataToStr(value, true), QStringLiteral("two"));
    // Every other conversion makes a new object each time.
    QVERIFY(value->AsBinaryData().get() != value->AsBinaryData().get());
}

void tst_InterfaceData::binaryRoundTripThroughAnsi()
{
    IPtr<IStringData> text(new TStringData(QStringLiteral("abc")));
    IPtr<IBinaryData> binary = text->AsBinaryData();
    QCOMPARE(*binary->GetData(), QByteArray("abc"));
    QCOMPARE(binary->GetSize(), qint64(3));
    QCOMPARE(binary->GetDataKind(), quint8(3));
    QCOMPARE(binary->GetVarType(), quint16(0x2011));
    QCOMPARE(StringDataToStr(binary->AsStringData(), true), QStringLiteral("abc"));
    // Like a string asked for a string, a binary value asked for binary data gives back itself.
    QCOMPARE(binary->AsBinaryData().get(), binary.get());

    // Characters outside the code page: a look-alike where there is one, else "?".
    IPtr<IStringData> wide(new TStringData(QString::fromUtf8("\xC3\xA4\xE2\x82\xAC\xE4\xB8\xAD")));
    // The three characters become three bytes: a-umlaut is 0xE4, the euro sign is 0x80, as in
    // Windows-1252, and the Chinese character has no counterpart and turns into "?".
    IPtr<IAnsiStringData> ansi = wide->AsAnsiStringData();
    QCOMPARE(QByteArray(ansi->GetData(), ansi->GetLength()), QByteArray("\xE4\x80?"));
    IPtr<IBinaryData> bytes(new TBinaryData(QByteArray("\xE4")));
    QCOMPARE(StringDataToStr(bytes->AsStringData(), true), QString::fromUtf8("\xC3\xA4"));
    IPtr<IAnsiStringData> again = bytes->AsAnsiStringData();
    // Building the QByteArray without a length reads up to the zero byte, so this also checks that
    // the ANSI data is terminated.
    QCOMPARE(QByteArray(again->GetData()), QByteArray("\xE4"));
}

// Default-constructed values must still hand out a pointer to a terminator and not null, so
// callers can read the first character without testing the pointer.
void tst_InterfaceData::emptyValues()
{
    IPtr<IBinaryData> binary(new TBinaryData());
    QCOMPARE(binary->GetSize(), qint64(0));
    QCOMPARE(StringDataToStr(binary->AsStringData(), true), QString());
    IPtr<IStringData> text(new TStringData());
    QCOMPARE(text->GetLength(), 0);
    QVERIFY(text->GetData() != nullptr);
    QCOMPARE(text->GetData()[0], u'\0');
    IPtr<IAnsiStringData> ansi(new TAnsiStringData());
    QVERIFY(ansi->GetData() != nullptr);
    QCOMPARE(ansi->GetData()[0], '\0');
}

// Strings and binary values share one interface GUID, so a match on the GUID does not tell which
// of them answered. The typed Supports has to turn down the wrong kind, and GetDataKind tells them
// apart: 1 for text, 3 for binary.
void tst_InterfaceData::sharedGuidQueries()
{
    QCOMPARE(IStringData::iid(), IBinaryData::iid());
    IPtr<IInterface> binary = IPtr<IBinaryData>(new TBinaryData(QByteArray("xy")))->AsInterface();

    // The shared GUID is answered, and the value tells its kind through IVariantData...
    QVERIFY(Supports(binary.get(), IStringData::iid()));
    IPtr<IVariantData> variant = Supports<IVariantData>(binary);
    QVERIFY(variant);
    QCOMPARE(variant->GetDataKind(), quint8(3));
    // ...but reading it as a string value fails cleanly instead of misreading the bytes.
    QVERIFY(!Supports<IStringData>(binary));
    QVERIFY(Supports<IBinaryData>(binary));

    IPtr<IInterface> text = IPtr<IStringData>(new TStringData(QStringLiteral("t")))->AsInterface();
    QVERIFY(Supports<IStringData>(text));
    QVERIFY(!Supports<IBinaryData>(text));
    QCOMPARE(Supports<IVariantData>(text)->GetDataKind(), quint8(1));
    QCOMPARE(Supports<IVariantData>(text)->GetVarType(), quint16(0x0102));

    // The ANSI value stands outside this sharing: it answers neither the common GUID nor
    // IVariantData.
    IPtr<IInterface> ansi(new TAnsiStringData(QByteArray("a")));
    QVERIFY(!Supports(ansi.get(), IStringData::iid()));
    QVERIFY(!Supports(ansi.get(), IVariantData::iid()));
    QVERIFY(Supports<IAnsiStringData>(ansi));
}

void tst_InterfaceData::binaryNumericConversionsFailAssertion()
{
    // The byte is the digit "1", which would be readable as a number, so the failures come from
    // the kind of value and not from bad content.
    IPtr<IBinaryData> binary(new TBinaryData(QByteArray("1")));
    const QList<std::function<void()>> conversions = {
        [&] { binary->AsBoolean(); },
        [&] { binary->AsFloat(); },
        [&] { binary->AsInteger(); },
        [&] { binary->AsDateTime(); },
        [&] { binary->AsInt64(); },
    };
    for (const auto &conversion : conversions) {
        try {
            conversion();
            QFAIL("no assertion failure");
        } catch (const qn::AssertionFailed &e) {
            // Just the start of the message is compared, which leaves the rest of its text free to
            // vary.
            QVERIFY(e.message().startsWith(QStringLiteral("Assertion fehlgeschlagen")));
        }
    }
}

void tst_InterfaceData::setBufferIsBoundsChecked()
{
    IPtr<IBinaryData> binary(new TBinaryData(QByteArray("old")));
    QByteArray source("abcdef");
    // Takes the first 4 of the 6 source bytes. The source is a QByteArray with a known size, so a
    // count of 7 can be refused below, as are a negative count and a null source with a count
    // above zero.
    binary->SetBuffer(&source, 4);
    QCOMPARE(*binary->GetData(), QByteArray("abcd"));
    QVERIFY_THROWS_EXCEPTION(qn::RangeError, binary->SetBuffer(&source, 7));
    QVERIFY_THROWS_EXCEPTION(qn::RangeError, binary->SetBuffer(&source, -1));
    QVERIFY_THROWS_EXCEPTION(qn::RangeError, binary->SetBuffer(nullptr, 1));
    // The refused calls must not have touched the contents, so the earlier four bytes are still
    // there.
    QCOMPARE(*binary->GetData(), QByteArray("abcd"));
    binary->SetValue(&source);
    QCOMPARE(*binary->GetData(), source);

    IPtr<IStringData> text(new TStringData(QStringLiteral("keep")));
    // The string version takes a bare character pointer, which carries no length. The caller must
    // therefore pass a count that lies within its buffer; a null pointer with a positive count and
    // a negative count are refused.
    QVERIFY_THROWS_EXCEPTION(qn::RangeError, text->SetBuffer(nullptr, 2));
    QVERIFY_THROWS_EXCEPTION(qn::RangeError, text->SetBuffer(u"ab", -1));
    text->SetBuffer(u"abc", 2);
    QCOMPARE(StringDataToStr(text, true), QStringLiteral("ab"));

    IPtr<IAnsiStringData> ansi(new TAnsiStringData(QByteArray("keep")));
    QVERIFY_THROWS_EXCEPTION(qn::RangeError, ansi->SetBuffer(nullptr, 3));
    QCOMPARE(QByteArray(ansi->GetData()), QByteArray("keep"));
}

// The expected results are exactly -1, 0 or 1, not just any number with that sign.
void tst_InterfaceData::compare_data()
{
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("other");
    QTest::addColumn<int>("sign");
    QTest::newRow("equal") << "abc"
                           << "abc" << 0;
    // Capital letters have lower character codes than small ones, "A" being 65 and "a" 97, so
    // "ABC" sorts first.
    QTest::newRow("case-sensitive") << "ABC"
                                    << "abc" << -1;
    QTest::newRow("longer") << "abcd"
                            << "abc" << 1;
    QTest::newRow("empty") << ""
                           << "a" << -1;
}

void tst_InterfaceData::compare()
{
    QFETCH(QString, own);
    QFETCH(QString, other);
    QFETCH(int, sign);
    IPtr<IStringData> value(new TStringData(own));
    QCOMPARE(value->CompareWithStr(other), sign);
    QCOMPARE(value->CompareWith(new TStringData(other)), sign); // the argument is released
    // Null compares like an empty string: equal to an empty value and less than any other.
    QCOMPARE(value->CompareWith(nullptr), own.isEmpty() ? 0 : 1);
}

void tst_InterfaceData::ansiStringValue()
{
    IPtr<IAnsiStringData> ansi(new TAnsiStringData(QByteArray("ab")));
    ansi->SetValue("xyz");
    QCOMPARE(ansi->GetLength(), 3);
    // Null is accepted here and empties the value.
    ansi->SetValue(nullptr);
    QCOMPARE(ansi->GetLength(), 0);
    ansi->SetBuffer("hello", 4);
    QCOMPARE(QByteArray(ansi->GetData()), QByteArray("hell"));
}

// No widgets are used, so the test runs with a plain core application and needs no display.
QTEST_GUILESS_MAIN(tst_InterfaceData)
#include "tst_InterfaceData.moc"
