// Opens the editor window on a 50-page RTF file twice and prints the time of each stage
// (command module set-up with its dictionaries, window, load, first paint), beside a bare
// QTextEdit window showing the same document (setHtml of the document's toHtml()).
//
//   QT_QPA_PLATFORM=offscreen bench__frmQNWPRichText

#include "_dmQNWPActions.h"
#include "_dWPRichText.h"
#include "_frmQNWPRichText.h"
#include "WPPreviewDocuments.h"
#include "WPSpellController.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <cstdio>
#include <memory>

namespace {

constexpr int PageCount = 50;

struct Stages
{
    double setup = 0, window = 0, load = 0, paint = 0;
    double total() const { return setup + window + load + paint; }
};

double Ms(QElapsedTimer &timer)
{
    const double ms = timer.nsecsElapsed() / 1e6;
    timer.restart();
    return ms;
}

void Paint(QWidget *window)
{
    window->resize(900, 700);
    window->show();
    (void)QTest::qWaitForWindowExposed(window);
    window->repaint();
    QCoreApplication::processEvents();
}

Stages OpenEditor(const QString &file, bool first, std::unique_ptr<TfrmQNWPRichText> &keep)
{
    Stages s;
    QElapsedTimer timer;
    timer.start();
    if (first) {
        WPDefaultActions();
        s.setup = Ms(timer);
    }
    keep = std::make_unique<TfrmQNWPRichText>(nullptr);
    keep->SetPageLayoutMode(true);
    keep->SetFileMode(true);
    s.window = Ms(timer);
    keep->LoadFromFile(file);
    s.load = Ms(timer);
    Paint(keep.get());
    s.paint = Ms(timer);
    return s;
}

Stages OpenBare(const QString &html)
{
    Stages s;
    QElapsedTimer timer;
    timer.start();
    QTextEdit edit;
    s.window = Ms(timer);
    edit.setHtml(html);
    s.load = Ms(timer);
    Paint(&edit);
    s.paint = Ms(timer);
    return s;
}

void Print(const char *name, const Stages &s)
{
    std::printf("%-32s setup %8.1f  window %8.1f  load %8.1f  first paint %8.1f  total %8.1f ms\n", name, s.setup,
        s.window, s.load, s.paint, s.total());
}

QString ProgramDictionaryFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/custom/dictionaries/");
}

// Puts the program's dictionaries beside this program (in the build tree), where the module
// takes them from; returns their file names.
QStringList ProvideDictionaries()
{
    QDir().mkpath(ProgramDictionaryFolder());
    const QDir source(QStringLiteral(QN_DICTIONARY_DIR));
    const QStringList names = source.entryList({QStringLiteral("*.DCT")}, QDir::Files);
    for (const QString &name : names) {
        QFile::remove(ProgramDictionaryFolder() + name);
        QFile::copy(source.filePath(name), ProgramDictionaryFolder() + name);
    }
    return names;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("fifty.rtf"));
    QString html;
    {
        TdWPRichText source;
        WPPreviewDocuments::FillPages(&source, PageCount, 40);
        if (!source.SaveToFile(file, false, QStringLiteral("RTF"))) {
            std::fprintf(stderr, "could not write the document\n");
            return 1;
        }
        html = source.document()->toHtml();
    }

    const QStringList dictionaries = ProvideDictionaries();
    std::unique_ptr<TfrmQNWPRichText> first;
    std::unique_ptr<TfrmQNWPRichText> second;
    const Stages a = OpenEditor(file, true, first);
    const int pages = first->WPRichText1->PageCount();
    // Later windows and the bare window: the best of three, against the machine's noise.
    Stages b;
    Stages bare;
    for (int run = 0; run < 3; ++run) {
        const Stages s2 = OpenEditor(file, false, second);
        second.reset();
        if (run == 0 || s2.total() < b.total())
            b = s2;
        const Stages s3 = OpenBare(html);
        if (run == 0 || s3.total() < bare.total())
            bare = s3;
    }
    // Loading the dictionaries alone (their files cached by now), for the first window
    // without it.
    QElapsedTimer dictionaryTimer;
    dictionaryTimer.start();
    {
        TWPSpellController controller;
        for (const QString &name : dictionaries)
            controller.LoadDictionary(ProgramDictionaryFolder() + name);
    }
    const double dictionaryMs = dictionaryTimer.nsecsElapsed() / 1e6;

    std::printf("document: %d pages (%lld bytes of RTF)\n", pages, static_cast<long long>(QFileInfo(file).size()));
    Print("first editor window", a);
    Print("second editor window (best of 3)", b);
    Print("bare QTextEdit (best of 3)", bare);
    Stages withoutSetup = a;
    withoutSetup.setup = std::max(0.0, a.setup - dictionaryMs);
    std::printf(
        "dictionaries (%lld) loaded alone:      %.1f ms\n", static_cast<long long>(dictionaries.size()), dictionaryMs);
    std::printf("second window / bare:                 %.2f (target <= 1.5)\n", b.total() / bare.total());
    std::printf("first window without dictionaries / bare: %.2f (target <= 3)\n", withoutSetup.total() / bare.total());
    std::printf("first window with set-up / bare:      %.2f\n", a.total() / bare.total());
    first.reset();
    return 0;
}
