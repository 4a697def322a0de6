#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <future>
#include <memory>

class Hunspell;
class TWPSpellSupport;

// Where the spell controller keeps its settings.
enum TWPSpellPersistencyMode
{
    wpUseRegistry,
    wpUseINIFile,
    wpNoPersistency
};
// Whether dictionaries are read from their files as needed or kept in memory; the checker
// here always holds them in memory.
enum TWPSpellMemoryMode
{
    wpspellUseFile,
    wpspellUseMemory
};
// Extra ways of finding suggestions besides the dictionaries' own.
enum TWPSpellSuggestModeFlag : unsigned
{
    wpspellSuggestSoundex = 1u << 0,
    wpspellSuggestTypos = 1u << 1
};
Q_DECLARE_FLAGS(TWPSpellSuggestMode, TWPSpellSuggestModeFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TWPSpellSuggestMode)

// The bits of OptionFlags.
namespace WPSpellOption {
constexpr int IgnoreAllCaps = 1;    // words in capitals only are not checked
constexpr int IgnoreWithDigits = 2; // words holding a digit are not checked
} // namespace WPSpellOption

// One loaded dictionary.
class TWPSpellDictionary
{
public:
    QString FileName() const { return m_fileName; }
    // The dictionary's name: its file name without the extension ("de_DE").
    QString Name() const { return m_name; }
    int Language() const { return m_language; }
    QString LanguageName() const;

    bool spell(const QString &word) const;
    QStringList suggest(const QString &word) const;

    ~TWPSpellDictionary();

private:
    friend class TWPSpellController;
    TWPSpellDictionary() = default;
    // The word lists are read on a thread of their own; the first use waits for them.
    void startReading(const QByteArray &affixFile, const QByteArray &wordFile);
    void waitUntilRead() const;
    QByteArray encode(const QString &text, bool *ok) const;
    QString decode(const std::string &bytes) const;

    QString m_fileName;
    QString m_name;
    int m_language = 0;
    QString m_encoding;
    std::unique_ptr<Hunspell> m_hunspell;
    std::future<void> m_reading;
};

// The spell checker of the word processor: the loaded dictionaries, the language they check
// the text in, the user's own words and the settings. While it is active it is the spell
// checker of every editor (StartSpellCheck, the marks of spell-as-you-go).
class TWPSpellController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(TWPSpellPersistencyMode PersistencyMode READ PersistencyMode WRITE SetPersistencyMode)
    Q_PROPERTY(QString RegistryPath READ RegistryPath WRITE SetRegistryPath)
    Q_PROPERTY(QString INIFilePath READ INIFilePath WRITE SetINIFilePath)
    Q_PROPERTY(QString InitialDirectory READ InitialDirectory WRITE SetInitialDirectory)
    Q_PROPERTY(int CurrentLanguage READ CurrentLanguage WRITE SetCurrentLanguage)
    Q_PROPERTY(QString CurrentLanguageName READ CurrentLanguageName WRITE SetCurrentLanguageName)
    Q_PROPERTY(TWPSpellMemoryMode MemoryMode READ MemoryMode WRITE SetMemoryMode)
    Q_PROPERTY(TWPSpellSuggestMode SuggestMode READ SuggestMode WRITE SetSuggestMode)
    Q_PROPERTY(int OptionFlags READ OptionFlags WRITE SetOptionFlags)
    Q_PROPERTY(bool Locked READ Locked WRITE SetLocked)
    Q_PROPERTY(QStringList SoundexScanTable READ SoundexScanTable WRITE SetSoundexScanTable)

public:
    explicit TWPSpellController(QObject *parent = nullptr);
    ~TWPSpellController() override;

    // The active controller, nullptr when none is.
    static TWPSpellController *ActiveController();

    // Activating reads the kept settings and makes this the editors' spell checker.
    bool Active() const { return m_active; }
    void SetActive(bool value);

    TWPSpellPersistencyMode PersistencyMode() const { return m_persistencyMode; }
    void SetPersistencyMode(TWPSpellPersistencyMode mode) { m_persistencyMode = mode; }
    // The registry key of the settings, e.g. "Software\Maker\Product".
    QString RegistryPath() const { return m_registryPath; }
    void SetRegistryPath(const QString &path) { m_registryPath = path; }
    // The settings file when PersistencyMode is wpUseINIFile; "{app}" stands for the
    // program's folder.
    QString INIFilePath() const { return m_iniFilePath; }
    void SetINIFilePath(const QString &path) { m_iniFilePath = path; }
    // The user's dictionary folder; the user's own words are kept there.
    QString InitialDirectory() const { return m_initialDirectory; }
    void SetInitialDirectory(const QString &folder);

    // The language of the text as a Windows language id (1031 German); the dictionaries of
    // that language check it.
    int CurrentLanguage() const { return m_currentLanguage; }
    void SetCurrentLanguage(int language);
    QString CurrentLanguageName() const { return m_currentLanguageName; }
    void SetCurrentLanguageName(const QString &name);

    TWPSpellMemoryMode MemoryMode() const { return m_memoryMode; }
    void SetMemoryMode(TWPSpellMemoryMode mode) { m_memoryMode = mode; }
    TWPSpellSuggestMode SuggestMode() const { return m_suggestMode; }
    void SetSuggestMode(TWPSpellSuggestMode mode) { m_suggestMode = mode; }
    // WPSpellOption bits.
    int OptionFlags() const { return m_optionFlags; }
    void SetOptionFlags(int flags);
    // A locked controller keeps its settings: the setup dialog shows them only.
    bool Locked() const { return m_locked; }
    void SetLocked(bool value) { m_locked = value; }
    // Letters and the letters they are often typed for, one "a:edä" line per letter.
    QStringList SoundexScanTable() const { return m_soundexScanTable; }
    void SetSoundexScanTable(const QStringList &table) { m_soundexScanTable = table; }

    // Loads a dictionary file (NAME.DCT) and returns its index. A file already loaded under
    // the same path (letter case aside) is not loaded again: its index comes back. A file that
    // cannot be read or is no dictionary gives -1 and no dictionary.
    int LoadDictionary(const QString &fileName);
    int DictionaryCount() const { return int(m_dictionaries.size()); }
    const TWPSpellDictionary *Dictionary(int index) const;
    // The languages of the loaded dictionaries, each once, in loading order.
    QList<int> DictionaryLanguages() const;

    // A word is right when a dictionary of the current language knows it, when it is one of
    // the user's words or ignored, or when the options leave it unchecked. Without a
    // dictionary of the current language every word is right.
    bool IsWordCorrect(const QString &word) const;
    QStringList Suggest(const QString &word) const;
    // Ignores a word for the rest of the run.
    void IgnoreAll(const QString &word);
    // Adds a word to the user's words, kept in the user dictionary of InitialDirectory.
    bool AddToUserDictionary(const QString &word);
    QString UserDictionaryPath() const;

    // The editors' spell interface that this controller installs while it is active.
    TWPSpellSupport *Support() const { return m_support.get(); }

    // Reads and writes the settings where PersistencyMode says.
    void LoadSettings();
    void SaveSettings() const;

signals:
    // Something that decides which words are right changed: marks must be checked again.
    void Changed();

private:
    void changed();
    void readUserDictionary();
    QString unpackedCacheFolder() const;

    bool m_active = false;
    TWPSpellPersistencyMode m_persistencyMode = wpUseRegistry;
    QString m_registryPath;
    QString m_iniFilePath;
    QString m_initialDirectory;
    int m_currentLanguage = 1031;
    QString m_currentLanguageName = QStringLiteral("German");
    TWPSpellMemoryMode m_memoryMode = wpspellUseFile;
    TWPSpellSuggestMode m_suggestMode;
    int m_optionFlags = 0;
    bool m_locked = false;
    QStringList m_soundexScanTable;

    std::vector<std::unique_ptr<TWPSpellDictionary>> m_dictionaries;
    QSet<QString> m_userWords;
    QSet<QString> m_ignored;
    mutable QHash<QString, bool> m_known; // checked words of the current language
    std::unique_ptr<TWPSpellSupport> m_support;
};
