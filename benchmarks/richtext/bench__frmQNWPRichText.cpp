// Opens the editor window on a 50-page RTF file twice and prints the time of each stage
// (command module set-up with its dictionaries, window, load, first paint), beside a bare
// QTextEdit window showing the same document (setHtml of the document's toHtml()).
//
//   QT_QPA_PLATFORM=offscreen bench__frmQNWPRichText

#include "_dWPRichText.h"
#include "_dmQNWPActions.h"
#include "_frmQNWPRichText.h"
#include "WPPreviewDocuments.h"

#include <QApplication>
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
    QTest::qWaitForWindowExposed(window);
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
    std::printf("%-32s setup %8.1f  window %8.1f  load %8.1f  first paint %8.1f  total %8.1f ms\n", name,
                s.setup, s.window, s.load, s.paint, s.total());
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

    std::unique_ptr<TfrmQNWPRichText> first;
    std::unique_ptr<TfrmQNWPRichText> second;
    const Stages a = OpenEditor(file, true, first);
    const int pages = first->WPRichText1->PageCount();
    const Stages b = OpenEditor(file, false, second);
    const Stages bare = OpenBare(html);

    std::printf("document: %d pages (%lld bytes of RTF)\n", pages, static_cast<long long>(QFileInfo(file).size()));
    Print("first editor window", a);
    Print("second editor window", b);
    Print("bare QTextEdit", bare);
    Stages withoutSetup = a;
    withoutSetup.setup = 0;
    std::printf("second window / bare:                 %.2f (target <= 1.5)\n", b.total() / bare.total());
    std::printf("first window without set-up / bare:   %.2f (target <= 3; the set-up is mostly the dictionaries)\n",
                withoutSetup.total() / bare.total());
    std::printf("first window with set-up / bare:      %.2f\n", a.total() / bare.total());
    first.reset();
    second.reset();
    return 0;
}
