// Times the program's start as whole processes: the application object, the framework's
// start-up, the main dialog shown and painted once, and the shut-down after it; against a
// bare Qt dialog with the same controls (two line edits, a three-column table and four
// buttons), a program of its own (bench_BareDialog) that links Qt Widgets alone and starts,
// shows and paints the same way. The two are run in turn, A B A B, after one warm-up run of
// each, on the offscreen platform unless another one is set. Prints the median wall and CPU
// times of each and their ratio; the goal is a ratio of at most 1.3.
//
//   bench_ProgramEntry [runs]          (default: 10 runs of each)
//   bench_ProgramEntry --product       one start of the program (what is timed)

#include "_OEMBrandTileCreatorMain.h"
#include "BenchPaintedOnce.h"

#include <_FrameworkStartup.h>
#include <DefaultExceptionHandler.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>

#include <sys/resource.h>
#include <sys/time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kDefaultRuns = 10;

int runProduct(int argc, char **argv)
{
    int appArgc = argc > 0 ? 1 : 0;
    QnApplication app(appArgc, argv);
    const TFrameworkLifetime framework;
    TForm1 form;
    QuitWhenPainted(&form);
    form.show();
    return QApplication::exec();
}

struct RunTimes
{
    double wallMs = 0;
    double cpuMs = 0;
};

double toMs(const timeval &t)
{
    return t.tv_sec * 1e3 + t.tv_usec / 1e3;
}

// One whole process; its CPU time is what the children's accounting grew by.
bool timeRun(const QString &program, const QStringList &arguments, RunTimes &times)
{
    rusage before{};
    getrusage(RUSAGE_CHILDREN, &before);
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s %s failed (exit code %d):\n%s\n", qPrintable(program),
            qPrintable(arguments.join(QLatin1Char(' '))), process.exitCode(),
            process.readAllStandardError().constData());
        return false;
    }
    times.wallMs = timer.nsecsElapsed() / 1e6;
    rusage after{};
    getrusage(RUSAGE_CHILDREN, &after);
    times.cpuMs = (toMs(after.ru_utime) + toMs(after.ru_stime)) - (toMs(before.ru_utime) + toMs(before.ru_stime));
    return true;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--product") == 0)
        return runProduct(argc, argv);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : kDefaultRuns;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString program = QCoreApplication::applicationFilePath();
    const QStringList productArguments{QStringLiteral("--product")};
    const QString bareProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_BareDialog");

    RunTimes warmUp;
    if (!timeRun(program, productArguments, warmUp) || !timeRun(bareProgram, {}, warmUp))
        return 1;
    QList<double> productWall, productCpu, bareWall, bareCpu, wallRatios;
    for (int i = 0; i < runs; ++i) {
        RunTimes product, bare;
        if (!timeRun(program, productArguments, product) || !timeRun(bareProgram, {}, bare))
            return 1;
        productWall << product.wallMs;
        productCpu << product.cpuMs;
        bareWall << bare.wallMs;
        bareCpu << bare.cpuMs;
        wallRatios << product.wallMs / bare.wallMs;
    }

    const double ratio = median(productWall) / median(bareWall);
    QTextStream out(stdout);
    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(1);
    out << "program start, whole process, median of " << runs << " runs (platform " << qgetenv("QT_QPA_PLATFORM")
        << ")\n"
        << "  main dialog   wall " << median(productWall) << " ms   cpu " << median(productCpu) << " ms\n"
        << "  bare dialog   wall " << median(bareWall) << " ms   cpu " << median(bareCpu) << " ms\n";
    out.setRealNumberPrecision(2);
    out << "  ratio wall    " << ratio << " (median of the pairs " << median(wallRatios) << ")"
        << (ratio <= 1.3 ? "  (within 1.3x)\n" : "  (over 1.3x)\n") << "  ratio cpu     "
        << median(productCpu) / median(bareCpu) << "\n";
    return 0;
}
