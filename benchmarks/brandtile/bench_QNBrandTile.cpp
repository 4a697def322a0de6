// Writes a brand tile with a 10 MB RTF text and 10,000 links and compares the
// time with copying the same number of bytes by `cp` followed by `sync` of the
// copy, so that both end durable on disk. Prints both times and their ratio;
// the goal is a ratio of at most 3.
//
//   bench_QNBrandTile [folder]     (default: a temporary folder)

#include "_QNBrandTile.h"

#include <_QNFileRoutines.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

// Decimal megabytes, an upper limit that makeRtf stays just below.
constexpr qint64 kRtfBytes = 10 * 1000 * 1000;
constexpr int kLinks = 10000;
constexpr int kRuns = 5;

QByteArray makeRtf()
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs20 ";
    // The literal is split after \xDF because a hex escape takes every hex digit that follows, and
    // the "e" would become part of it. The bytes are single-byte ANSI characters, as the \ansi
    // header announces.
    const QByteArray paragraph = "Willkommen bei unserem Produkt: Gr\xFC\xDF"
                                 "e und Tipps f\xFCr den Start. \\par\n";
    // The 1 keeps room for the closing brace, without which the RTF group would stay open.
    while (rtf.size() + paragraph.size() + 1 < kRtfBytes)
        rtf += paragraph;
    rtf += '}';
    return rtf;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    // Needs at least one value; with five runs it takes index 2, the true middle.
    return values.at(values.size() / 2);
}

bool run(const QString &program, const QStringList &arguments)
{
    // execute() returns a negative value when the program cannot start or crashes, so those count
    // as failures too.
    return QProcess::execute(program, arguments) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    // The temporary folder and its files vanish when main ends; in a folder named by the user the
    // three files stay.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();

    const QString rtfPath = folder + QStringLiteral("/welcome.rtf");
    {
        // The inner scope closes the file, which flushes it, before the timed loop reads it back.
        QFile rtf(rtfPath);
        if (!rtf.open(QIODevice::WriteOnly) || rtf.write(makeRtf()) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(rtfPath));
            return 1;
        }
    }

    TQNBrandTile tile;
    tile.setWelcomeTitle(QStringLiteral("Welcome"));
    // The links are added once, outside the timing.
    for (int i = 0; i < kLinks; ++i) {
        TWebContentItem *item = tile.WebContent()->Add();
        item->setIdent(QStringLiteral("link-%1").arg(i));
        item->setCaption(QStringLiteral("Link number %1").arg(i));
        item->setURL(QStringLiteral("https://www.example.com/start/%1").arg(i));
    }

    const QString target = folder + QStringLiteral("/OEMBrandTile.qnv");
    const QString copy = folder + QStringLiteral("/copy.bin");
    QList<double> saveTimes, createTimes, copyTimes;
    for (int run_ = 0; run_ < kRuns; ++run_) {
        QElapsedTimer timer;
        timer.start();
        tile.setWelcomeRTF(LoadTextFile(rtfPath));
        // Splits one run into two figures: with loading done at 20 ms and saving at 80 ms, create
        // is 80 and save is 60.
        const qint64 loaded = timer.nsecsElapsed();
        tile.SaveToFile(target);
        const qint64 done = timer.nsecsElapsed();
        createTimes << done / 1e6;
        saveTimes << (done - loaded) / 1e6;

        // Removed before the timer restarts, so cp creates a new file each round and the deletion
        // is not counted.
        QFile::remove(copy);
        timer.restart();
        // The measured time includes starting both processes.
        if (!run(QStringLiteral("cp"), {target, copy}) || !run(QStringLiteral("sync"), {copy})) {
            std::fprintf(stderr, "cp or sync failed\n");
            return 1;
        }
        copyTimes << timer.nsecsElapsed() / 1e6;
    }

    const double save = median(saveTimes), create = median(createTimes), cp = median(copyTimes);
    QTextStream out(stdout);
    out << "brand tile: " << QFileInfo(target).size() << " bytes, " << kLinks << " links, median of " << kRuns
        << " runs\n"
        << "  SaveToFile           " << save << " ms\n"
        << "  LoadTextFile + Save  " << create << " ms\n"
        << "  cp + sync            " << cp << " ms\n"
        << "  ratio save / cp      " << save / cp << "\n"
        << "  ratio create / cp    " << create / cp << (create / cp <= 3 ? "  (within 3x)\n" : "  (over 3x)\n");
    // A ratio over the goal is only printed; the exit code reports failed steps, not slowness.
    return 0;
}
