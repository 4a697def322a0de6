/*
 * Checks the spelling controller without an editor: its settings, the packed dictionary files, and
 * the answers it gives for single words. Nearly every test builds its own controller, and word
 * checks work without SetActive(), which matters only for saved settings and for the one
 * controller known as active. initTestCase() must run first, as it moves the settings into a
 * temporary folder. That folder also holds the copied, damaged and user dictionaries, in a
 * subfolder for each test that needs one.
 */
#include "WPDictionaryFile.h"
#include "WPSpellController.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The program's German dictionary, as the build packs it.
static QString germanDictionary()
{
    // QN_DICTIONARY_DIR has to be defined by the build as a string literal, since it is joined to
    // the file name at compile time.
    return QStringLiteral(QN_DICTIONARY_DIR "/de_DE.DCT");
}

class tst_WPSpellController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void settingsDefaults();
    void languageOfFileName_data();
    void languageOfFileName();
    void dictionaryFileRoundTrip();
    void brokenDictionaryFiles_data();
    void brokenDictionaryFiles();
    void fileWithoutTheRightToRead();
    void loadsOnceUnderTwoSpellings();
    void wordListsAreReadInTheBackground();
    void checksInTheCurrentLanguage_data();
    void checksInTheCurrentLanguage();
    void suggestions();
    void userDictionaryAndIgnoredWords();
    void optionFlags_data();
    void optionFlags();
    void settingsKeptInTheRegistryKey();
    void activeController();

private:
    // Deleted with its contents when the test object goes, so the files written by the tests need
    // no clearing up.
    QTemporaryDir m_dir;
};

// Both settings formats are redirected because QSettings keeps a separate path for each. The
// dictionary is looked for here so that a missing file is reported once with its path, not as a
// row of failed checks.
void tst_WPSpellController::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("settings")));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("settings")));
    QVERIFY2(QFile::exists(germanDictionary()), qPrintable(germanDictionary()));
}

// QtTest calls this before each test function and each data row. It has to be repeated because
// failOnWarning() holds only for the test that is running.
void tst_WPSpellController::init()
{
    // Loading reports nothing, neither on screen nor in the log.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void tst_WPSpellController::settingsDefaults()
{
    TWPSpellController c;
    QCOMPARE(c.Active(), false);
    QCOMPARE(c.PersistencyMode(), wpUseRegistry);
    QCOMPARE(c.CurrentLanguage(), 1031);
    QCOMPARE(c.CurrentLanguageName(), QStringLiteral("German"));
    QCOMPARE(c.MemoryMode(), wpspellUseFile);
    QCOMPARE(c.SuggestMode(), TWPSpellSuggestMode());
    QCOMPARE(c.OptionFlags(), 0);
    QCOMPARE(c.Locked(), false);
    QCOMPARE(c.DictionaryCount(), 0);
    // Published, so that they can be set by name.
    QVERIFY(c.setProperty("RegistryPath", QStringLiteral("Software\\A\\B")));
    QVERIFY(c.setProperty("SoundexScanTable", QStringList{QStringLiteral("a:edä"), QStringLiteral("s:cadß")}));
    QCOMPARE(c.SoundexScanTable().last(), QStringLiteral("s:cadß"));
    // The number and the name are two views of one setting: setting 3079 changes the name, and
    // setting "English" changes the number to 1033.
    c.SetCurrentLanguage(3079);
    QCOMPARE(c.CurrentLanguageName(), QStringLiteral("German (Austria)"));
    c.SetCurrentLanguageName(QStringLiteral("English"));
    QCOMPARE(c.CurrentLanguage(), 1033);
}

// Only the base name counts, without regard to folder or case: "/x/de_AT.DCT" gives 3079 and
// "EN_US.DCT" gives 1033. A name that is not known, or an empty one, gives 0.
void tst_WPSpellController::languageOfFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("language");
    QTest::newRow("de_DE") << "de_DE.DCT" << 1031;
    QTest::newRow("de_AT") << "/x/de_AT.DCT" << 3079;
    QTest::newRow("de_CH") << "de_CH.dct" << 2055;
    QTest::newRow("en_US") << "EN_US.DCT" << 1033;
    QTest::newRow("en_GB") << "en_GB.DCT" << 2057;
    QTest::newRow("fr_FR") << "fr_FR.DCT" << 1036;
    QTest::newRow("it_IT") << "it_IT.DCT" << 1040;
    QTest::newRow("unknown") << "nl_NL.DCT" << 0;
    QTest::newRow("no name") << ".DCT" << 0;
}

void tst_WPSpellController::languageOfFileName()
{
    QFETCH(QString, name);
    QFETCH(int, language);
    QCOMPARE(WPDictionaryFile::languageOfFileName(name), language);
}

void tst_WPSpellController::dictionaryFileRoundTrip()
{
    // The word part ends in empty lines, which must come back unchanged, so a blank line cannot
    // serve as its end. "Häuser" takes one byte more than it has letters, so a length counted in
    // characters would cut the part short.
    WPDictionaryFile::Parts in{QByteArray("SET UTF-8\n"), QByteArray("2\nHaus\nHäuser\n\n\n")};
    WPDictionaryFile::Parts out;
    QVERIFY(WPDictionaryFile::unpack(WPDictionaryFile::pack(in), &out));
    QCOMPARE(out.Affixes, in.Affixes);
    QCOMPARE(out.Words, in.Words);
}

// Most rows break the byte counts in the file: 999999 promises more than follows, and -5 is no
// length at all. In the last row the count is right, as "SET UTF-8" and its line end are 10 bytes,
// but the word part is missing. A plain word list fails because it lacks the header.
void tst_WPSpellController::brokenDictionaryFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = WPDictionaryFile::pack({QByteArray("SET UTF-8\n"), QByteArray("1\nHaus\n")});
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("plain Hunspell word list") << QByteArray("1\nHaus\n");
    QTest::newRow("cut short") << good.left(good.size() - 3);
    QTest::newRow("count too large") << QByteArray("QNSPELL-DCT 1\naff 999999\nSET UTF-8\n");
    QTest::newRow("negative count") << QByteArray("QNSPELL-DCT 1\naff -5\n");
    QTest::newRow("no word list") << QByteArray("QNSPELL-DCT 1\naff 10\nSET UTF-8\n\n");
}

void tst_WPSpellController::brokenDictionaryFiles()
{
    QFETCH(QByteArray, bytes);
    // The name is a valid one for German, so only the contents can be the reason for the refusal.
    // Each row overwrites the file of the row before.
    const QString path = m_dir.filePath(QStringLiteral("broken/de_DE.DCT"));
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    TWPSpellController c;
    // A refused file returns -1 and must leave no entry behind. Because of init(), a warning in
    // the log would fail the test as well.
    QCOMPARE(c.LoadDictionary(path), -1);
    QCOMPARE(c.DictionaryCount(), 0);
    // Nor does a file that is missing or may not be read.
    QCOMPARE(c.LoadDictionary(m_dir.filePath(QStringLiteral("missing/de_DE.DCT"))), -1);
    QCOMPARE(c.DictionaryCount(), 0);
}

void tst_WPSpellController::fileWithoutTheRightToRead()
{
    const QString path = m_dir.filePath(QStringLiteral("locked/de_DE.DCT"));
    QDir().mkpath(QFileInfo(path).path());
    QVERIFY(QFile::copy(germanDictionary(), path));
    QFile::setPermissions(path, QFileDevice::Permissions());
    // Some accounts, such as root, can read a file whatever its permissions are. The refusal
    // cannot be provoked there, so the test is skipped.
    if (QFile(path).open(QIODevice::ReadOnly))
        QSKIP("runs with the right to read any file");
    TWPSpellController c;
    QCOMPARE(c.LoadDictionary(path), -1);
    QCOMPARE(c.DictionaryCount(), 0);
}

void tst_WPSpellController::loadsOnceUnderTwoSpellings()
{
    TWPSpellController c;
    const QString path = m_dir.filePath(QStringLiteral("twice/de_DE.DCT"));
    QDir().mkpath(QFileInfo(path).path());
    QVERIFY(QFile::copy(germanDictionary(), path));
    QCOMPARE(c.LoadDictionary(path), 0);
    // Folder and file differ from the first path in case only. The same index is expected even
    // where the file system tells the two apart and no such file exists, so the names have to be
    // compared with those already loaded.
    QCOMPARE(c.LoadDictionary(m_dir.filePath(QStringLiteral("TWICE/DE_de.dct"))), 0);
    QCOMPARE(c.LoadDictionary(path), 0);
    QCOMPARE(c.DictionaryCount(), 1);
    const TWPSpellDictionary *d = c.Dictionary(0);
    // The entry keeps the spelling it was first loaded under, as an absolute path.
    QCOMPARE(d->FileName(), QFileInfo(path).absoluteFilePath());
    QCOMPARE(d->Name(), QStringLiteral("de_DE"));
    QCOMPARE(d->Language(), 1031);
    QCOMPARE(d->LanguageName(), QStringLiteral("German"));
    // An index past the end gives a null pointer.
    QCOMPARE(c.Dictionary(1), nullptr);
}

// Loading returns before the word lists are read; the first check waits for them, and a
// controller freed while they are read waits as well.
void tst_WPSpellController::wordListsAreReadInTheBackground()
{
    const QStringList all = QDir(QStringLiteral(QN_DICTIONARY_DIR)).entryList({QStringLiteral("*.DCT")});
    QVERIFY(all.size() >= 2);
    {
        // Destroyed right after the last call, when word lists may still be being read. A
        // destructor that did not wait would leave the reading at work on freed objects.
        TWPSpellController freedAtOnce;
        for (const QString &name : all)
            QVERIFY(freedAtOnce.LoadDictionary(QStringLiteral(QN_DICTIONARY_DIR "/") + name) >= 0);
    }
    TWPSpellController c;
    for (const QString &name : all)
        QVERIFY(c.LoadDictionary(QStringLiteral(QN_DICTIONARY_DIR "/") + name) >= 0);
    c.SetCurrentLanguage(1031);
    QVERIFY(c.IsWordCorrect(QStringLiteral("Häuser")));
    QVERIFY(!c.IsWordCorrect(QStringLiteral("Hauss")));
    // Asks the English dictionary directly, since the controller answers only for the current
    // language, set to German above. Finding none fails the test before the pointer is used.
    const TWPSpellDictionary *english = nullptr;
    for (int i = 0; i < c.DictionaryCount(); ++i)
        if (c.Dictionary(i)->Language() == 1033)
            english = c.Dictionary(i);
    QVERIFY(english);
    QVERIFY(english->spell(QStringLiteral("house")));
    QVERIFY(!english->suggest(QStringLiteral("hous")).isEmpty());
}

// Shows that the language picks the dictionary: "Strasse" is wrong for 1031 and right for 2055.
// Where no dictionary is loaded for the language, each word counts as right, so "Hauss" passes for
// 1036.
void tst_WPSpellController::checksInTheCurrentLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("right");
    QTest::newRow("Haus") << 1031 << "Haus" << true;
    QTest::newRow("Hauss") << 1031 << "Hauss" << false;
    QTest::newRow("Häuser") << 1031 << "Häuser" << true;
    QTest::newRow("Strasse in Germany") << 1031 << "Strasse" << false;
    QTest::newRow("Strasse in Switzerland") << 2055 << "Strasse" << true;
    QTest::newRow("house in German") << 1031 << "house" << false;
    QTest::newRow("house in English") << 1033 << "house" << true;
    QTest::newRow("Haus in English") << 1033 << "Haus" << false;
    QTest::newRow("no dictionary for French") << 1036 << "Hauss" << true;
}

void tst_WPSpellController::checksInTheCurrentLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, word);
    QFETCH(bool, right);
    // Static, so the three dictionaries are loaded for the first row only and the later rows reuse
    // them. It also means that one controller answers for changing languages: "Haus" is right for
    // 1031 and must then be wrong for 1033.
    static TWPSpellController c;
    if (c.DictionaryCount() == 0)
        for (const char *name : {"de_DE", "de_CH", "en_US"})
            QVERIFY(c.LoadDictionary(QStringLiteral(QN_DICTIONARY_DIR "/%1.DCT").arg(QLatin1String(name))) >= 0);
    c.SetCurrentLanguage(language);
    QCOMPARE(c.IsWordCorrect(word), right);
}

void tst_WPSpellController::suggestions()
{
    TWPSpellController c;
    QVERIFY(c.LoadDictionary(germanDictionary()) >= 0);
    // Looks for one word among the suggestions, since their number and order depend on the
    // dictionary.
    QVERIFY(c.Suggest(QStringLiteral("Hauss")).contains(QStringLiteral("Haus")));
    QVERIFY(c.Suggest(QStringLiteral("Strase")).contains(QStringLiteral("Straße")));
}

void tst_WPSpellController::userDictionaryAndIgnoredWords()
{
    const QString folder = m_dir.filePath(QStringLiteral("user"));
    QDir().mkpath(folder);
    {
        // This controller is gone before the second one is made, so the added word can reach that
        // one only through the file in the folder.
        TWPSpellController c;
        c.SetInitialDirectory(folder);
        QVERIFY(c.LoadDictionary(germanDictionary()) >= 0);
        QVERIFY(!c.IsWordCorrect(QStringLiteral("Quorrawort")));
        QVERIFY(c.AddToUserDictionary(QStringLiteral("Quorrawort")));
        QVERIFY(c.IsWordCorrect(QStringLiteral("Quorrawort")));
        c.IgnoreAll(QStringLiteral("Hauss"));
        QVERIFY(c.IsWordCorrect(QStringLiteral("Hauss")));
        QCOMPARE(c.UserDictionaryPath(), QDir(folder).filePath(QStringLiteral("UserWords.txt")));
    }
    // The user's words last, ignored words do not.
    TWPSpellController c;
    QVERIFY(c.LoadDictionary(germanDictionary()) >= 0);
    // Here the folder is set after the dictionary is loaded, the other way round from above, and
    // the user's words must be found in either order.
    c.SetInitialDirectory(folder);
    QVERIFY(c.IsWordCorrect(QStringLiteral("Quorrawort")));
    QVERIFY(!c.IsWordCorrect(QStringLiteral("Hauss")));
    // A word made up of blanks is refused.
    QVERIFY(!c.AddToUserDictionary(QStringLiteral("  ")));
}

// Each option is tried with and without its flag on the same word. "Hauss" stays wrong with
// IgnoreAllCaps because the option covers only words written entirely in capitals.
void tst_WPSpellController::optionFlags_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("right");
    QTest::newRow("capitals checked") << 0 << "HAUSS" << false;
    QTest::newRow("capitals ignored") << WPSpellOption::IgnoreAllCaps << "HAUSS" << true;
    QTest::newRow("capitals ignored, mixed case checked") << WPSpellOption::IgnoreAllCaps << "Hauss" << false;
    QTest::newRow("digits checked") << 0 << "Hauss2" << false;
    QTest::newRow("digits ignored") << WPSpellOption::IgnoreWithDigits << "Hauss2" << true;
}

void tst_WPSpellController::optionFlags()
{
    QFETCH(int, flags);
    QFETCH(QString, word);
    QFETCH(bool, right);
    TWPSpellController c;
    QVERIFY(c.LoadDictionary(germanDictionary()) >= 0);
    // Asks once under the default flags, so that an answer exists before they change. "HAUSS", for
    // instance, is wrong here and must be right after IgnoreAllCaps is set. In rows that expect a
    // right word, the condition accepts either answer.
    QVERIFY(!c.IsWordCorrect(word) || right); // the cache must not keep the answer across a change
    c.SetOptionFlags(flags);
    QCOMPARE(c.IsWordCorrect(word), right);
}

void tst_WPSpellController::settingsKeptInTheRegistryKey()
{
    const QString key = QStringLiteral("Software\\Halvorn software gmbh\\WPSpell");
    {
        TWPSpellController c;
        c.SetRegistryPath(key);
        c.SetCurrentLanguage(1033);
        c.SetOptionFlags(WPSpellOption::IgnoreAllCaps);
        // Saving is called explicitly, as this controller was never active.
        c.SaveSettings();
    }
    // The key has the form Software\organisation\application, and its last two parts are the names
    // passed to QSettings here. Reading through a separate object shows that the value was really
    // stored.
    QSettings settings(QStringLiteral("Halvorn software gmbh"), QStringLiteral("WPSpell"));
    QCOMPARE(settings.value(QStringLiteral("CurrentLanguage")).toInt(), 1033);
    TWPSpellController c;
    c.SetRegistryPath(key);
    // Setting the path alone reads nothing, so the language is still the default 1031. Only
    // SetActive(true) takes over the saved values.
    QCOMPARE(c.CurrentLanguage(), 1031);
    c.SetActive(true);
    QCOMPARE(c.CurrentLanguage(), 1033);
    QCOMPARE(c.CurrentLanguageName(), QStringLiteral("English"));
    QCOMPARE(c.OptionFlags(), WPSpellOption::IgnoreAllCaps);
    // Clears the saved values, because a controller that uses the registry by default could
    // otherwise pick them up under the same key.
    settings.clear();
}

void tst_WPSpellController::activeController()
{
    QCOMPARE(TWPSpellController::ActiveController(), nullptr);
    {
        TWPSpellController c;
        // Without persistency, activation does not bring in saved settings.
        c.SetPersistencyMode(wpNoPersistency);
        c.SetActive(true);
        QCOMPARE(TWPSpellController::ActiveController(), &c);
        c.SetActive(false);
        QCOMPARE(TWPSpellController::ActiveController(), nullptr);
        // Active again when the scope ends, to show that the destructor takes the controller out;
        // otherwise ActiveController() would return a pointer to a destroyed object.
        c.SetActive(true);
    }
    QCOMPARE(TWPSpellController::ActiveController(), nullptr);
}

QTEST_MAIN(tst_WPSpellController)
#include "tst_WPSpellController.moc"
