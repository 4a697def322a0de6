// Times the command module's creation by its stages (dictionary install and load, language
// tables, actions, dialogs), the whole module with and without dictionaries, and the first
// registered editor window, each against making and showing a bare QTextEdit window.
// Each figure is the best of several runs, in milliseconds; the first read of the language
// tables is a single run, as in the program.
//
//   QT_QPA_PLATFORM=offscreen bench_dmQNWPActions

#include "_dmQNWPActions.h"
#include "_QNWPPrvFrm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int Runs = 25;
constexpr int SlowRuns = 3;

// Sub-millisecond stages take many runs to see through the machine's noise; the dictionary
// stages take a few hundred milliseconds each and need fewer.
double bestOf(const std::function<void()> &run, int runs = Runs)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
    }
    return best;
}

QString userDictionaryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Halvorn software gmbh/LocalSettings/WPSpell/");
}

QString programDictionaryFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/custom/dictionaries/");
}

// Puts the program's dictionaries beside this program (in the build tree).
bool provideDictionaries()
{
    QDir().mkpath(programDictionaryFolder());
    const QDir source(QStringLiteral(QN_DICTIONARY_DIR));
    for (const QString &name : source.entryList({QStringLiteral("*.DCT")}, QDir::Files)) {
        QFile::remove(programDictionaryFolder() + name);
        if (!QFile::copy(source.filePath(name), programDictionaryFolder() + name))
            return false;
    }
    return true;
}

void print(const char *stage, double ms, double bare)
{
    std::printf("%-46s %9.2f ms  %6.2f x bare window\n", stage, ms, ms / bare);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);

    const double bare = bestOf([] {
        QTextEdit edit;
        edit.resize(700, 500);
        edit.show();
        (void)QTest::qWaitForWindowExposed(&edit);
    });
    std::printf("%-46s %9.2f ms\n", "bare QTextEdit window (made and shown)", bare);

    // The language tables are read from the program's resources once per process; later
    // loads take what was read then (the stage below).
    {
        QElapsedTimer timer;
        timer.start();
        TWPLanguageControl control;
        control.LoadFromStream(GetRCDataStream(QStringLiteral("WPTools_DE_XML")).get());
        control.MergeFromStream(GetRCDataStream(QStringLiteral("WPTools_DE_ADDED_XML")).get());
        print("language tables: first read of the German tables", timer.nsecsElapsed() / 1e6, bare);
    }

    // Stages, each made as the module makes it.
    if (!provideDictionaries()) {
        std::fprintf(stderr, "cannot copy the dictionaries from %s\n", QN_DICTIONARY_DIR);
        return 1;
    }
    const QStringList dictionaries = QDir(programDictionaryFolder()).entryList({QStringLiteral("*.DCT")});
    print("dictionaries: load all",
        bestOf(
            [&] {
        TWPSpellController controller;
        for (const QString &name : dictionaries)
            controller.LoadDictionary(programDictionaryFolder() + name);
            },
            SlowRuns),
        bare);
    // What a first start adds: the files copied into the user's folder.
    print("dictionaries: copying into an empty user folder",
        bestOf(
            [&] {
        QDir(userDictionaryFolder()).removeRecursively();
        QDir().mkpath(userDictionaryFolder());
        for (const QString &name : dictionaries)
            QFile::copy(programDictionaryFolder() + name, userDictionaryFolder() + name);
            },
            SlowRuns),
        bare);

    // The module without dictionaries beside the program.
    QDir(programDictionaryFolder()).removeRecursively();
    QDir(userDictionaryFolder()).removeRecursively();
    print("language tables: German table, addition, reload", bestOf([] {
        TWPLanguageControl control;
        TWPLocalizationInterface localization(&control);
        WPSetGlobalLocalization(&localization);
        control.LoadFromStream(GetRCDataStream(QStringLiteral("WPTools_DE_XML")).get());
        control.MergeFromStream(GetRCDataStream(QStringLiteral("WPTools_DE_ADDED_XML")).get());
        WPReloadGlobalStrings();
        WPReloadActionStrings();
        WPSetGlobalLocalization(nullptr);
    }),
        bare);
    print("actions: 79 standard actions in a list", bestOf([] {
        TActionList list;
        for (const QString &name : TWPToolsAction::StandardActionNames())
            TWPToolsAction::Create(name, &list);
    }),
        bare);
    print("dialogs: dialog components and preview", bestOf([] {
        QObject owner;
        new TWPTableDlg(&owner);
        new TWPParagraphPropDlg(&owner);
        new TWPParagraphBorderDlg(&owner);
        new TWPBulletDlg(&owner);
        new TWPTabDlg(&owner);
        new TWPPreviewDlg(&owner);
    }),
        bare);
    const double module = bestOf([] { TdmQNWPActions m; });
    print("whole module without dictionaries", module, bare);

    // The first editor window: the default actions, an editor registered and focused.
    print("first registered editor window (with module)", bestOf([] {
        QWidget window;
        auto *editor = new TWPRichText(&window);
        window.resize(700, 500);
        WPDefaultActions();
        RegisterWPRichText(editor);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        editor->setFocus();
        UnregisterWPRichText(editor);
        FreeWPDefaultActions();
    }),
        bare);
    print("registered editor window (module made before)", bestOf([] {
        WPDefaultActions();
        QWidget window;
        auto *editor = new TWPRichText(&window);
        window.resize(700, 500);
        RegisterWPRichText(editor);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        editor->setFocus();
        UnregisterWPRichText(editor);
    }),
        bare);
    FreeWPDefaultActions();

    // With the dictionaries: the whole module, as the program starts a second time.
    provideDictionaries();
    {
        TdmQNWPActions first;
    }
    // The word lists are read on threads of their own: the GUI thread has the module back
    // before they are read; freeing the module waits for them.
    double made = 1e300;
    for (int i = 0; i < SlowRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        auto module = std::make_unique<TdmQNWPActions>();
        made = std::min(made, timer.nsecsElapsed() / 1e6);
    }
    print("whole module with dictionaries, until made", made, bare);
    print("whole module with dictionaries, made, read, freed", bestOf([] { TdmQNWPActions m; }, SlowRuns), bare);
    QDir(programDictionaryFolder()).removeRecursively();
    QDir(userDictionaryFolder()).removeRecursively();
    return 0;
}
