// Paginating a 700-page document, and the time from a key press to the repainted page at
// page 350, without placed pictures and with wrapped ones on every tenth page and on every
// page; then opening such a text with a picture placed on every page. Run with
// QT_QPA_PLATFORM=offscreen for a headless figure.

#include "PngData.h"
#include "WPPlacedPictures.h"
#include "WPRichText.h"
#include "WPTestDocuments.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The processor time this thread has used.
double threadMilliseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Puts a picture the text flows around into the text: at its paragraph (text on the wider
// side) or on the page (its top in the page's margin, text on both sides), on every
// every-th page, the page of 350 among them.
void placePictures(TWPRichText &edit, int every, bool onPage)
{
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    wp::WPPicture pic;
    pic.kind = wp::PictureKind::Png;
    pic.data = pngData(image);
    pic.goalWidthTwips = wp::pixelsToTwips(160);
    pic.goalHeightTwips = wp::pixelsToTwips(120);
    pic.position = onPage ? wp::wpotPage : wp::wpotPar;
    pic.wrap = onPage ? wp::wpwrBoth : wp::wpwrAutomatic;
    // About eleven paragraphs make a page.
    for (int i = 1; i < edit.document()->blockCount(); i += 11) {
        if ((i / 11) % every != 349 % every)
            continue;
        QTextCursor at(edit.document()->findBlockByNumber(i));
        edit.RTFData()->insertPicture(at, pic);
    }
    edit.placedPictures()->syncAll();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    constexpr int TargetPages = 700;

    // The text is made before any layout exists, so that only the pagination is timed.
    QTextDocument doc;
    WPTestDocuments::fill(&doc, TargetPages * 107 / 10, 0);
    TWPPageModel model;
    QElapsedTimer timer;
    timer.start();
    model.setDocument(&doc);
    const int pages = model.pageCount();
    const double first = timer.nsecsElapsed() / 1e6;
    std::vector<double> again;
    for (int i = 0; i < 3; ++i) {
        timer.restart();
        doc.markContentsDirty(0, doc.characterCount());
        model.pageCount();
        again.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("pagination: %d pages, %d paragraphs: first %.1f ms, again %.1f ms (median of 3)\n", pages,
        doc.blockCount(), first, median(again));

    // Typing on page 350 of the same text in the page view: without placed pictures, with a
    // picture at its paragraph on every tenth page and on every page, and with one placed on
    // the page on every tenth page; the typing beside the picture of page 350.
    struct Run
    {
        int every;
        bool onPage;
    };
    for (const Run run : {Run{0, false}, Run{10, false}, Run{1, false}, Run{10, true}}) {
        const int every = run.every;
        const bool pictures = every > 0;
        TWPRichText edit;
        edit.resize(1000, 800);
        model.setDocument(nullptr);
        WPTestDocuments::fill(edit.document(), TargetPages * 107 / 10, 0);
        if (pictures)
            placePictures(edit, every, run.onPage);
        edit.SetZoomMode(WPZoom::PageLayout);
        edit.show();
        QCoreApplication::processEvents();
        const int page = std::min(349, edit.PageCount() - 1);
        edit.ShowPage(page);
        QTextCursor c(edit.document());
        const int first = edit.pageModel()->firstPositionOfPage(page);
        // Beside the page's picture where there is one.
        int at = first + 40;
        for (const TWPPlacedPicture &p : edit.placedPictures()->pictures(edit.pageModel()->paperRect(page)))
            if (p.Page == page) {
                at = p.Anchor + 60;
                break;
            }
        c.setPosition(at);
        edit.setTextCursor(c);
        edit.setFocus();
        QCoreApplication::processEvents();
        // Wall time, and the thread's processor time, which other programs on the machine
        // change less; the work a press posts to the event loop is part of it.
        std::vector<double> keys, cpu;
        for (int i = 0; i < 30; ++i) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            const double cpuBefore = threadMilliseconds();
            timer.restart();
            QApplication::sendEvent(&edit, &press);
            QApplication::sendEvent(&edit, &release);
            QCoreApplication::processEvents();
            edit.viewport()->repaint();
            keys.push_back(timer.nsecsElapsed() / 1e6);
            cpu.push_back(threadMilliseconds() - cpuBefore);
        }
        std::printf("key press to repainted page %d of %d%s: median %.2f ms, worst %.2f ms, processor median %.2f ms "
                    "(30 presses)\n",
            page + 1, edit.PageCount(),
            !pictures    ? ""
            : run.onPage ? " with a picture placed on the page, wrapped, on every tenth page"
            : every == 1 ? " with a placed, wrapped picture on every page"
                         : " with a placed, wrapped picture on every tenth page",
            median(keys), *std::max_element(keys.begin(), keys.end()), median(cpu));
        if (edit.placedPictures()->alignmentPending()) {
            // The pictures placed on later pages find their lines once typing pauses, a page
            // at a time: the longest step is what a key pressed then may wait.
            QThread::msleep(400);
            std::vector<double> steps;
            QElapsedTimer all;
            all.start();
            while (edit.placedPictures()->alignmentPending()) {
                timer.restart();
                QCoreApplication::processEvents();
                steps.push_back(timer.nsecsElapsed() / 1e6);
            }
            std::printf("  then, once typing pauses, the pictures on later pages: %zu steps, longest %.1f ms, "
                        "%.0f ms in all\n",
                steps.size(), *std::max_element(steps.begin(), steps.end()), all.nsecsElapsed() / 1e6);
        }
    }

    // Opening a saved text with a picture placed on the page on every page, from the load to
    // the text laid out with its pictures in place: each picture's anchor finds its line with a
    // layout of the text after it, so the time grows faster than the text (shorter texts than
    // above, to keep the run short).
    for (const int loadPages : {25, 50, 100}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pictures.rtf"));
        {
            TWPRichText source;
            WPTestDocuments::fill(source.document(), loadPages * 107 / 10, 0);
            placePictures(source, 1, true);
            source.SaveToFile(path);
        }
        TWPRichText edit;
        edit.resize(1000, 800);
        edit.SetZoomMode(WPZoom::PageLayout);
        edit.show();
        QCoreApplication::processEvents();
        timer.restart();
        edit.LoadFromFile(path);
        while (!edit.LayoutComplete())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::processEvents();
        std::printf("load of %d pages with a picture placed on every page, until laid out: %.0f ms\n", edit.PageCount(),
            timer.nsecsElapsed() / 1e6);
    }
    return 0;
}
