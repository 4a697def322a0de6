// Benchmark: the symbol form on the installed fonts. For each font: the form made, set to
// the font and shown (the rows the view asks for looked up); the form made with the font's
// last character current (looked up as far as it); and every character of the font looked
// up without a view, as a baseline for what the lazy lookup spares. Prints the best of five runs, in milliseconds.
// Run: QT_QPA_PLATFORM=offscreen build/benchmarks/platform/wp/bench_WPSymbolDlgEx [family ...]
#include "WPSymbolDlgEx.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QTest>

#include <cstdio>
#include <functional>

namespace {

double bestOf(const std::function<void()> &run)
{
    double best = 1e300;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList families = app.arguments().mid(1);
    if (families.isEmpty())
        for (const QString &family : QFontDatabase::families())
            if (!QFontDatabase::isPrivateFamily(family))
                families << family;
    std::printf("%-28s %8s %8s %10s %8s %8s\n", "font", "open", "rows", "last", "all", "chars");
    for (const QString &family : std::as_const(families)) {
        int rows = 0;
        const double open = bestOf([&] {
            TWPSymbolForm form;
            form.setFontFamily(family);
            form.show();
            if (!QTest::qWaitForWindowExposed(&form))
                std::exit(1);
            QCoreApplication::processEvents();
            rows = form.symbolModel()->rowCount();
        });
        const char32_t last = [&] {
            TWPSymbolModel all;
            all.setFontFamily(family);
            while (all.canFetchMore(QModelIndex()))
                all.fetchMore(QModelIndex());
            return all.codes().isEmpty() ? char32_t(0) : all.codes().constLast();
        }();
        const double farDown = bestOf([&] {
            TWPSymbolForm form;
            form.setFontFamily(family);
            form.setCurrentSymbol(last);
        });
        qsizetype count = 0;
        const double all = bestOf([&] {
            TWPSymbolModel model;
            model.setFontFamily(family);
            while (model.canFetchMore(QModelIndex()))
                model.fetchMore(QModelIndex());
            count = model.codes().size();
        });
        std::printf("%-28s %8.1f %8d %10.1f %8.1f %8lld\n", qPrintable(family.left(28)), open, rows, farDown, all,
            static_cast<long long>(count));
    }
    return 0;
}
