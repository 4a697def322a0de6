// Opens the editor window (page layout, file mode, as the main dialog does) on an RTF file
// whose text is one word of 300,000 characters, and prints the time until the window shows
// its first page painted, split into the load and the first paint. Goal: at most 1 s.
//
//   QT_QPA_PLATFORM=offscreen bench__frmQNWPRichTextLongWord [characters]

#include "_dmQNWPActions.h"
#include "_dWPRichText.h"
#include "_frmQNWPRichText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int length = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300000;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("word.rtf"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "could not write the document\n");
            return 1;
        }
        QByteArray word(length, 'a');
        for (int i = 0; i < length; i += 7)
            word[i] = char('a' + (i / 7) % 26);
        out.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 ");
        out.write(word);
        out.write("\\par}");
    }
    // The command module with its dictionaries is made once per program; it is not part of
    // what the file costs.
    WPDefaultActions();

    double best = 0, bestLoad = 0, bestPaint = 0;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        auto window = std::make_unique<TfrmQNWPRichText>(nullptr);
        window->SetPageLayoutMode(true);
        window->SetFileMode(true);
        window->LoadFromFile(file);
        const double load = timer.nsecsElapsed() / 1e6;
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            std::fprintf(stderr, "the window did not show\n");
        window->repaint();
        QCoreApplication::processEvents();
        const double total = timer.nsecsElapsed() / 1e6;
        if (run == 0 || total < best) {
            best = total;
            bestLoad = load;
            bestPaint = total - load;
        }
        window->WPRichText1->SetModified(false);
    }
    std::printf("one word of %d characters: load %.1f ms, first page painted %.1f ms, total %.1f ms "
                "(best of 3; goal <= 1000 ms)\n",
        length, bestLoad, bestPaint, best);
    return 0;
}
