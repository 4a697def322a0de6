// Times the program's start as whole processes: the application object, the framework's
// start-up, the main dialog shown and painted once, and the shut-down after it; against a
// bare Qt dialog with the same controls (two line edits, a three-column table and four
// buttons), started, shown and painted once the same way. The two are run in turn, A B A B,
// after one warm-up run of each, on the offscreen platform unless another one is set.
// Prints the median wall and CPU times of each and their ratio; the goal is a ratio of at
// most 1.3.
//
//   bench_ProgramEntry [runs]          (default: 10 runs of each)
//   bench_ProgramEntry --product       one start of the program (what is timed)
//   bench_ProgramEntry --bare          one start of the bare dialog (what it is timed against)

#include "_OEMBrandTileCreatorMain.h"

#include <DefaultExceptionHandler.h>
#include <_FrameworkStartup.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <sys/resource.h>
#include <sys/time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kDefaultRuns = 10;
constexpr int kPaintTimeoutMs = 10000;

// Ends the event loop once the window has been painted; fails when it never is.
class PaintedOnce : public QObject
{
public:
    explicit PaintedOnce(QWidget *window) : m_window(window)
    {
        window->installEventFilter(this);
        QTimer::singleShot(kPaintTimeoutMs, qApp, [] { QCoreApplication::exit(2); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget *m_window;
    bool m_painted = false;
};

int runProduct(int argc, char **argv)
{
    int appArgc = argc > 0 ? 1 : 0;
    QnApplication app(appArgc, argv);
    const TFrameworkLifetime framework;
    TForm1 form;
    PaintedOnce painted(&form);
    form.show();
    return QApplication::exec();
}

int runBare(int argc, char **argv)
{
    int appArgc = argc > 0 ? 1 : 0;
    QApplication app(appArgc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Bare dialog"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *title = new QLineEdit(&dialog);
    auto *file = new QLineEdit(&dialog);
    auto *pick = new QPushButton(QStringLiteral("..."), &dialog);
    auto *edit = new QPushButton(QStringLiteral("Edit"), &dialog);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(file);
    fileRow->addWidget(pick);
    fileRow->addWidget(edit);
    auto *table = new QTableWidget(0, 3, &dialog);
    table->setHorizontalHeaderLabels({QStringLiteral("Caption"), QStringLiteral("URL"), QStringLiteral("Identifier")});
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(new QPushButton(QStringLiteral("&Create OEM Brand-Tile"), &dialog));
    buttons->addWidget(new QPushButton(QStringLiteral("&Close"), &dialog));
    layout->addWidget(title);
    layout->addLayout(fileRow);
    layout->addWidget(table);
    layout->addLayout(buttons);
    dialog.resize(616, 369);
    PaintedOnce painted(&dialog);
    dialog.show();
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
bool timeRun(const QString &program, const QString &mode, RunTimes &times)
{
    rusage before{};
    getrusage(RUSAGE_CHILDREN, &before);
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, {mode});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s %s failed (exit code %d):\n%s\n", qPrintable(program), qPrintable(mode),
                     process.exitCode(), process.readAllStandardError().constData());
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
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0)
        return runBare(argc, argv);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : kDefaultRuns;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString program = QCoreApplication::applicationFilePath();

    RunTimes warmUp;
    if (!timeRun(program, QStringLiteral("--product"), warmUp) || !timeRun(program, QStringLiteral("--bare"), warmUp))
        return 1;
    QList<double> productWall, productCpu, bareWall, bareCpu, wallRatios;
    for (int i = 0; i < runs; ++i) {
        RunTimes product, bare;
        if (!timeRun(program, QStringLiteral("--product"), product) || !timeRun(program, QStringLiteral("--bare"), bare))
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
    out << "program start, whole process, median of " << runs << " runs (platform "
        << qgetenv("QT_QPA_PLATFORM") << ")\n"
        << "  main dialog   wall " << median(productWall) << " ms   cpu " << median(productCpu) << " ms\n"
        << "  bare dialog   wall " << median(bareWall) << " ms   cpu " << median(bareCpu) << " ms\n";
    out.setRealNumberPrecision(2);
    out << "  ratio wall    " << ratio << " (median of the pairs " << median(wallRatios) << ")"
        << (ratio <= 1.3 ? "  (within 1.3x)\n" : "  (over 1.3x)\n")
        << "  ratio cpu     " << median(productCpu) / median(bareCpu) << "\n";
    return 0;
}
