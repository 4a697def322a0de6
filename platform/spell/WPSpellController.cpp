/*
 * Decides whether words are spelt correctly, using Hunspell dictionaries, the user's own words and
 * a list of ignored words. LoadDictionary unpacks a dictionary into cache files and has a
 * background thread read them; spell and suggest wait for that thread before touching its results.
 * IsWordCorrect keeps its dictionary verdicts in m_known, so a change that can alter a verdict has
 * to go through changed, which empties that table and emits Changed. One controller at a time is
 * registered as active, and SetActive and the destructor keep that registration in step with the
 * installed spell interface.
 */
#include "WPSpellController.h"

#include "WPDictionaryFile.h"
#include "WPSpellSupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>

#include <hunspell/hunspell.hxx>
#include <unicode/ucnv.h>

#include <memory>
#include <mutex>

namespace {

// Returned by reference so that callers can assign the registered controller as well as read it.
TWPSpellController *&activeController()
{
    static TWPSpellController *controller = nullptr;
    return controller;
}

const QString UserDictionaryName = QStringLiteral("UserWords.txt");

// Converts with an ICU converter of the dictionary's encoding (for dictionaries not in UTF-8).
struct Converter
{
    // ICU normally puts a substitute character where the code page has none. The stop callback
    // turns that into an error, so encode can refuse the word instead of checking an altered one.
    // If the encoding is unknown, m_cnv stays null and callers must test it.
    explicit Converter(const QString &name)
    {
        UErrorCode error = U_ZERO_ERROR;
        m_cnv = ucnv_open(name.toLatin1().constData(), &error);
        if (U_FAILURE(error))
            m_cnv = nullptr;
        else
            ucnv_setFromUCallBack(m_cnv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    }
    ~Converter()
    {
        if (m_cnv)
            ucnv_close(m_cnv);
    }
    UConverter *m_cnv = nullptr;
};

// The spell library keeps tables shared by all its dictionaries, counted without a lock:
// dictionaries are made and freed one at a time, whichever thread does it.
std::mutex &dictionaryLifetimeMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

TWPSpellDictionary::~TWPSpellDictionary()
{
    // Waits before taking the lock: the reading thread needs the same mutex, so waiting while
    // holding it would block both for good. The thread also writes to this object, which therefore
    // must outlive it.
    waitUntilRead();
    const std::lock_guard<std::mutex> lock(dictionaryLifetimeMutex());
    m_hunspell.reset();
}

void TWPSpellDictionary::startReading(const QByteArray &affixFile, const QByteArray &wordFile)
{
    // The file names are captured by value because the caller's arrays may be gone before the
    // thread runs. Only the thread writes m_hunspell and m_encoding, so other code may read them
    // only after waitUntilRead.
    m_reading = std::async(std::launch::async, [this, affixFile, wordFile] {
        const std::lock_guard<std::mutex> lock(dictionaryLifetimeMutex());
        m_hunspell = std::make_unique<Hunspell>(affixFile.constData(), wordFile.constData());
        m_encoding = QString::fromStdString(m_hunspell->get_dict_encoding());
        if (m_encoding.isEmpty())
            m_encoding = QStringLiteral("ISO8859-1");
    });
}

void TWPSpellDictionary::waitUntilRead() const
{
    // The future is waited on but not consumed: get() would make it invalid after the first call,
    // while wait() can be repeated on each lookup. A dictionary whose reading was never started
    // passes straight through.
    if (m_reading.valid())
        m_reading.wait();
}

QString TWPSpellDictionary::LanguageName() const
{
    return WPDictionaryFile::languageName(m_language);
}

// Gives the word in the dictionary's own encoding; ok turns false when it cannot be expressed
// there. Callers must have waited for the reading, as m_encoding is set by it.
QByteArray TWPSpellDictionary::encode(const QString &text, bool *ok) const
{
    *ok = true;
    if (m_encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0)
        return text.toUtf8();
    Converter c(m_encoding);
    if (!c.m_cnv) {
        *ok = false;
        return QByteArray();
    }
    // Room for four bytes a character plus four, so a word of 5 gets 24 bytes; the array is then
    // cut to the length actually written.
    QByteArray out(text.size() * 4 + 4, Qt::Uninitialized);
    UErrorCode error = U_ZERO_ERROR;
    const int n = ucnv_fromUChars(
        c.m_cnv, out.data(), int(out.size()), reinterpret_cast<const UChar *>(text.utf16()), int(text.size()), &error);
    if (U_FAILURE(error)) {
        // A character the dictionary's code page lacks: no word of that dictionary.
        *ok = false;
        return QByteArray();
    }
    out.truncate(n);
    return out;
}

QString TWPSpellDictionary::decode(const std::string &bytes) const
{
    if (m_encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0)
        return QString::fromStdString(bytes);
    Converter c(m_encoding);
    if (!c.m_cnv)
        return QString();
    QString out(int(bytes.size()) * 2 + 2, Qt::Uninitialized);
    UErrorCode error = U_ZERO_ERROR;
    const int n = ucnv_toUChars(
        c.m_cnv, reinterpret_cast<UChar *>(out.data()), int(out.size()), bytes.data(), int(bytes.size()), &error);
    if (U_FAILURE(error))
        return QString();
    out.truncate(n);
    return out;
}

// False also covers a dictionary that did not load and a word its encoding cannot hold.
// IsWordCorrect then goes on to the next dictionary of the language.
bool TWPSpellDictionary::spell(const QString &word) const
{
    waitUntilRead();
    if (!m_hunspell)
        return false;
    bool ok = false;
    const QByteArray bytes = encode(word, &ok);
    return ok && m_hunspell->spell(bytes.toStdString());
}

QStringList TWPSpellDictionary::suggest(const QString &word) const
{
    waitUntilRead();
    QStringList list;
    if (!m_hunspell)
        return list;
    bool ok = false;
    const QByteArray bytes = encode(word, &ok);
    if (!ok)
        return list;
    for (const std::string &s : m_hunspell->suggest(bytes.toStdString())) {
        // decode returns an empty string when the conversion fails, and such suggestions are
        // dropped.
        const QString w = decode(s);
        if (!w.isEmpty())
            list << w;
    }
    return list;
}

TWPSpellController::TWPSpellController(QObject *parent)
    : QObject(parent), m_support(std::make_unique<TWPSpellSupport>(this))
{
}

// Runs before the members are destroyed, so the interface is withdrawn while m_support still
// exists. An interface installed by another controller is left in place.
TWPSpellController::~TWPSpellController()
{
    if (activeController() == this)
        activeController() = nullptr;
    if (TWPSpellInterface::Installed() == m_support.get())
        TWPSpellInterface::Install(nullptr);
}

TWPSpellController *TWPSpellController::ActiveController()
{
    return activeController();
}

void TWPSpellController::SetActive(bool value)
{
    if (m_active == value)
        return;
    m_active = value;
    if (value) {
        // Settings are loaded before the interface is installed, so editors meet the controller
        // with its stored language and options.
        LoadSettings();
        activeController() = this;
        TWPSpellInterface::Install(m_support.get());
    } else if (activeController() == this) {
        // Reached only by the registered controller. One that was displaced by a later activation
        // can be switched off without removing its successor.
        activeController() = nullptr;
        TWPSpellInterface::Install(nullptr);
    }
    changed();
}

void TWPSpellController::SetInitialDirectory(const QString &folder)
{
    if (m_initialDirectory == folder)
        return;
    m_initialDirectory = folder;
    // Replaces the words of the former folder with those of the new one; words are not carried
    // over.
    readUserDictionary();
    changed();
}

void TWPSpellController::SetCurrentLanguage(int language)
{
    if (m_currentLanguage == language)
        return;
    m_currentLanguage = language;
    const QString name = WPDictionaryFile::languageName(language);
    if (!name.isEmpty())
        m_currentLanguageName = name;
    changed();
}

// The name is kept even when no language id belongs to it. The language changes, and Changed is
// emitted, only for a name that gives a different, nonzero id.
void TWPSpellController::SetCurrentLanguageName(const QString &name)
{
    m_currentLanguageName = name;
    const int language = WPDictionaryFile::languageOfName(name);
    if (language != 0 && language != m_currentLanguage) {
        m_currentLanguage = language;
        changed();
    }
}

void TWPSpellController::SetOptionFlags(int flags)
{
    if (m_optionFlags == flags)
        return;
    m_optionFlags = flags;
    changed();
}

// The controller keeps ownership of the returned dictionary. Dictionaries are only ever appended,
// so an index stays valid for the controller's lifetime.
const TWPSpellDictionary *TWPSpellController::Dictionary(int index) const
{
    return index >= 0 && index < DictionaryCount() ? m_dictionaries[index].get() : nullptr;
}

QList<int> TWPSpellController::DictionaryLanguages() const
{
    QList<int> list;
    for (const auto &d : m_dictionaries)
        if (!list.contains(d->Language()))
            list << d->Language();
    return list;
}

QString TWPSpellController::unpackedCacheFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/dictionaries");
}

int TWPSpellController::LoadDictionary(const QString &fileName)
{
    if (fileName.isEmpty())
        return -1;
    // Made absolute first, so that a relative and a full path to the same file compare equal.
    const QString path = QFileInfo(fileName).absoluteFilePath();
    for (int i = 0; i < DictionaryCount(); ++i)
        if (m_dictionaries[i]->FileName().compare(path, Qt::CaseInsensitive) == 0)
            return i;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = file.readAll();
    file.close();
    WPDictionaryFile::Parts parts;
    if (!WPDictionaryFile::unpack(data, &parts))
        return -1;

    // Hunspell reads files: the two parts go to a private cache folder under names made from
    // the dictionary's contents, never from names inside the file.
    const QString folder = unpackedCacheFolder();
    if (!QDir().mkpath(folder))
        return -1;
    const QString stem = folder + QLatin1Char('/') +
                         QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
    // The name is a hash of the contents, so a file of the right size counts as already unpacked;
    // a missing one has size 0. QSaveFile puts the file in place only on commit, so a broken write
    // leaves no half file under that name.
    auto put = [](const QString &name, const QByteArray &bytes) {
        if (QFileInfo(name).size() == bytes.size())
            return true;
        QSaveFile out(name);
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
    };
    const QString aff = stem + QStringLiteral(".aff");
    const QString dic = stem + QStringLiteral(".dic");
    if (!put(aff, parts.Affixes) || !put(dic, parts.Words))
        return -1;

    // The constructor is private and open to this class as a friend, which std::make_unique is
    // not. The object lives on the heap, so moving the pointer into the list does not disturb the
    // thread that holds its address.
    auto dictionary = std::unique_ptr<TWPSpellDictionary>(new TWPSpellDictionary);
    dictionary->m_fileName = path;
    dictionary->m_name = QFileInfo(path).completeBaseName();
    dictionary->m_language = WPDictionaryFile::languageOfFileName(path);
    dictionary->startReading(QFile::encodeName(aff), QFile::encodeName(dic));
    m_dictionaries.push_back(std::move(dictionary));
    // Earlier verdicts no longer hold: without a dictionary of the language every word was stored
    // as right.
    changed();
    return DictionaryCount() - 1;
}

// The cheap tests come first and the dictionaries last. Though const, the method writes m_known,
// so calls must not run at the same time on several threads.
bool TWPSpellController::IsWordCorrect(const QString &word) const
{
    if (word.isEmpty())
        return true;
    if (m_optionFlags & WPSpellOption::IgnoreWithDigits) {
        for (const QChar c : word)
            if (c.isDigit())
                return true;
    }
    // "NATO" is skipped, but a single "A" is still checked. "123" equals its own lower case and so
    // does not count as capitals.
    if ((m_optionFlags & WPSpellOption::IgnoreAllCaps) && word.size() > 1 && word == word.toUpper() &&
        word != word.toLower())
        return true;
    if (m_userWords.contains(word) || m_ignored.contains(word))
        return true;
    // The key is the word alone, without language or options, which is why a change of either has
    // to empty the table.
    const auto known = m_known.constFind(word);
    if (known != m_known.cend())
        return *known;
    bool any = false;
    bool right = false;
    for (const auto &d : m_dictionaries) {
        if (d->Language() != m_currentLanguage)
            continue;
        any = true;
        if (d->spell(word)) {
            right = true;
            break;
        }
    }
    // With no dictionary of the current language, any is still false and the word passes.
    right = right || !any;
    m_known.insert(word, right);
    return right;
}

// Suggestions keep each dictionary's own order, with those of the dictionary loaded first in
// front; repeats from later ones are left out.
QStringList TWPSpellController::Suggest(const QString &word) const
{
    QStringList list;
    for (const auto &d : m_dictionaries) {
        if (d->Language() != m_currentLanguage)
            continue;
        for (const QString &s : d->suggest(word))
            if (!list.contains(s))
                list << s;
    }
    return list;
}

void TWPSpellController::IgnoreAll(const QString &word)
{
    if (word.isEmpty() || m_ignored.contains(word))
        return;
    m_ignored.insert(word);
    changed();
}

QString TWPSpellController::UserDictionaryPath() const
{
    return m_initialDirectory.isEmpty() ? QString() : QDir(m_initialDirectory).filePath(UserDictionaryName);
}

// The word counts as right at once, even if saving fails and false is returned. The file is
// written again even for a word already known, so a repeated call can make up for a failed save.
// Without a folder the word is kept in memory only and the result is true.
bool TWPSpellController::AddToUserDictionary(const QString &word)
{
    const QString w = word.trimmed();
    if (w.isEmpty() || w.contains(QLatin1Char('\n')))
        return false;
    if (!m_userWords.contains(w)) {
        m_userWords.insert(w);
        changed();
    }
    const QString path = UserDictionaryPath();
    if (path.isEmpty())
        return true;
    // The user's words, one a line in UTF-8, sorted.
    QStringList words(m_userWords.cbegin(), m_userWords.cend());
    // A QSet has no fixed order; sorting keeps the file the same for the same words.
    words.sort();
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = (words.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    return out.write(bytes) == bytes.size() && out.commit();
}

// Starts from an empty set, so a missing file means no user words. It does not call changed
// itself; the caller has to.
void TWPSpellController::readUserDictionary()
{
    m_userWords.clear();
    QFile file(UserDictionaryPath());
    if (UserDictionaryPath().isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // Trimming removes the "\r" of Windows line ends. "ab\ncd\n" splits into "ab", "cd" and an
        // empty piece, which is skipped.
        const QString w = QString::fromUtf8(line).trimmed();
        if (!w.isEmpty())
            m_userWords.insert(w);
    }
}

namespace {

// Returns null when nothing is to be kept or the path is missing; callers then leave without
// reading or writing.
std::unique_ptr<QSettings> openSettings(
    TWPSpellPersistencyMode mode, const QString &registryPath, const QString &iniPath)
{
    if (mode == wpUseRegistry) {
        // "Software\Maker\Product" names the maker and the product.
        QStringList parts = registryPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
        if (!parts.isEmpty() && parts.first().compare(QLatin1String("Software"), Qt::CaseInsensitive) == 0)
            parts.removeFirst();
        if (parts.isEmpty())
            return nullptr;
        const QString organization = parts.takeFirst();
        // "Software\Maker\Product\Spell" gives the organization "Maker" and the application
        // "Product/Spell". A lone "Maker" serves as both.
        return std::make_unique<QSettings>(organization, parts.isEmpty() ? organization : parts.join(QLatin1Char('/')));
    }
    if (mode == wpUseINIFile && !iniPath.isEmpty()) {
        QString path = iniPath;
        path.replace(QLatin1String("{app}"), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
        return std::make_unique<QSettings>(path, QSettings::IniFormat);
    }
    return nullptr;
}

} // namespace

// A missing or unreadable value leaves ok false and the present setting untouched. Language and
// flags go through their setters, so a difference empties the stored verdicts and emits Changed.
void TWPSpellController::LoadSettings()
{
    const auto settings = openSettings(m_persistencyMode, m_registryPath, m_iniFilePath);
    if (!settings)
        return;
    bool ok = false;
    const int language = settings->value(QStringLiteral("CurrentLanguage")).toInt(&ok);
    if (ok && language > 0)
        SetCurrentLanguage(language);
    const int flags = settings->value(QStringLiteral("OptionFlags")).toInt(&ok);
    if (ok)
        SetOptionFlags(flags);
    const uint suggest = settings->value(QStringLiteral("SuggestMode")).toUInt(&ok);
    if (ok)
        m_suggestMode = TWPSpellSuggestMode::fromInt(int(suggest));
}

// The values reach the store at the latest when the settings object is destroyed on return.
void TWPSpellController::SaveSettings() const
{
    const auto settings = openSettings(m_persistencyMode, m_registryPath, m_iniFilePath);
    if (!settings)
        return;
    settings->setValue(QStringLiteral("CurrentLanguage"), m_currentLanguage);
    settings->setValue(QStringLiteral("CurrentLanguageName"), m_currentLanguageName);
    settings->setValue(QStringLiteral("OptionFlags"), m_optionFlags);
    settings->setValue(QStringLiteral("SuggestMode"), uint(m_suggestMode.toInt()));
}

void TWPSpellController::changed()
{
    // Cleared before the signal, since a receiver may call IsWordCorrect straight away and would
    // otherwise get old verdicts.
    m_known.clear();
    emit Changed();
}
