// Paginating a 700-page document, and the time from a key press to the repainted page at
// page 350. Run with QT_QPA_PLATFORM=offscreen for a headless figure.

#include "WPRichText.h"
#include "WPTestDocuments.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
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

    // Typing on page 350 of the same text in the page view.
    TWPRichText edit;
    edit.resize(1000, 800);
    model.setDocument(nullptr);
    WPTestDocuments::fill(edit.document(), TargetPages * 107 / 10, 0);
    edit.SetZoomMode(WPZoom::PageLayout);
    edit.show();
    QCoreApplication::processEvents();
    const int page = std::min(349, edit.PageCount() - 1);
    edit.ShowPage(page);
    QTextCursor c(edit.document());
    c.setPosition(edit.pageModel()->firstPositionOfPage(page) + 40);
    edit.setTextCursor(c);
    edit.setFocus();
    QCoreApplication::processEvents();
    std::vector<double> keys;
    for (int i = 0; i < 30; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        timer.restart();
        QApplication::sendEvent(&edit, &press);
        QApplication::sendEvent(&edit, &release);
        edit.viewport()->repaint();
        keys.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("key press to repainted page %d of %d: median %.2f ms, worst %.2f ms (30 presses)\n", page + 1,
                edit.PageCount(), median(keys), *std::max_element(keys.begin(), keys.end()));
    return 0;
}
