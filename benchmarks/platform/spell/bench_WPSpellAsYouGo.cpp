// The time from a key press to the repainted page in a generated 100-page German text, with
// spell-as-you-go on and off, and what the check after a pause in typing costs. Run with
// QT_QPA_PLATFORM=offscreen for a headless figure.

#include "WPRichText.h"
#include "WPSpellAsYouGo.h"
#include "WPSpellController.h"
#include "WPSpellSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    // Sorts its own copy, so the caller's vector keeps its order.
    std::sort(v.begin(), v.end());
    // With an even count this is the upper of the two middle values: for 40 presses, index 20.
    return v.empty() ? 0 : v[v.size() / 2];
}

// German sentences, one word in twenty misspelt.
void fill(QTextDocument *doc, int paragraphs)
{
    static const char *words[] = {"Haus", "Garten", "schnell", "langsam", "Straße", "Mensch", "arbeiten", "Sonne",
        "morgen", "Wasser", "Hauss", "Tisch", "grün", "lesen", "Buch", "Stadt", "fahren", "Fenster", "Zeitung",
        "freundlich", "Bahnhoff", "Kinder", "spielen", "Abend"};
    constexpr int count = int(sizeof(words) / sizeof(*words));
    // A new cursor stands at the start of the document, so a later call puts its text ahead of
    // what is already there.
    QTextCursor c(doc);
    // The edit block joins all insertions into one change, which spares the document an update for
    // each of them.
    c.beginEditBlock();
    for (int p = 0; p < paragraphs; ++p) {
        QStringList sentence{QStringLiteral("Der")};
        // A step of 7 shares no factor with the 24 words, so any 24 words in a row use each entry
        // once, and 60 words hold "Hauss" and "Bahnhoff" at least twice each. The 13 per paragraph
        // shifts the start: paragraph 0 begins at entry 0, paragraph 1 at entry 13.
        for (int i = 0; i < 60; ++i)
            sentence << QString::fromUtf8(words[(p * 13 + i * 7) % count]);
        // An empty document already has one block, so the first paragraph needs none.
        if (p)
            c.insertBlock();
        c.insertText(sentence.join(QLatin1Char(' ')) + QLatin1Char('.'));
    }
    c.endEditBlock();
}

// Milliseconds per key press within one run.
struct Figures
{
    double median = 0;
    double worst = 0;
};

Figures typeOnPage(TWPRichText &edit, int page, int presses)
{
    QTextCursor c(edit.document());
    // Forty characters past the page's start; the page number counts from 0.
    c.setPosition(edit.pageModel()->firstPositionOfPage(page) + 40);
    edit.setTextCursor(c);
    edit.ShowPage(page);
    edit.setFocus();
    // Painting and emptying the event queue here keeps the cost of moving to the page out of the
    // first key's time.
    edit.viewport()->repaint();
    QCoreApplication::processEvents();
    std::vector<double> keys;
    QElapsedTimer timer;
    for (int i = 0; i < presses; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        timer.restart();
        QApplication::sendEvent(&edit, &press);
        QApplication::sendEvent(&edit, &release);
        // repaint() paints before it returns, unlike update(), so the timer sees the finished
        // page.
        edit.viewport()->repaint();
        keys.push_back(timer.nsecsElapsed() / 1e6);
        // Queued work runs after the time has been taken and is not part of the figure.
        QCoreApplication::processEvents();
    }
    // Needs at least one press, since the largest element of an empty vector must not be read.
    return {median(keys), *std::max_element(keys.begin(), keys.end())};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Sends the standard writable locations to test folders, away from the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    TWPSpellController controller;
    controller.SetPersistencyMode(wpNoPersistency);
    if (controller.LoadDictionary(QStringLiteral(QN_DICTIONARY_DIR "/de_DE.DCT")) < 0) {
        std::fprintf(stderr, "no German dictionary in %s\n", QN_DICTIONARY_DIR);
        return 1;
    }
    controller.SetActive(true);

    TWPRichText edit;
    edit.resize(1000, 800);
    edit.SetViewOptions(edit.ViewOptions() | wpTraditionalMisspellMarkers);
    int paragraphs = 300;
    fill(edit.document(), paragraphs);
    edit.SetZoomMode(WPZoom::PageLayout);
    edit.show();
    // Lets the shown window finish its pending events before its pages are counted.
    QCoreApplication::processEvents();
    // About 100 pages.
    while (edit.PageCount() < 100) {
        fill(edit.document(), 20);
        paragraphs += 20;
    }
    // A page in the middle, with text before and after it; of 100 pages this is index 50, printed
    // as page 51.
    const int page = edit.PageCount() / 2;
    constexpr int Presses = 40;
    constexpr int Rounds = 5;

    // Runs with it off and on take turns, so that a busy machine weighs on both alike.
    std::vector<double> offRuns, onRuns, offWorst, onWorst;
    // Each round types 80 more characters into the same page, 40 with the check off and then 40
    // with it on, so the text grows slightly as the rounds go on.
    for (int round = 0; round < Rounds; ++round) {
        edit.StartSpellCheck(wpStopSpellAsYouGo);
        const Figures off = typeOnPage(edit, page, Presses);
        edit.StartSpellCheck(wpStartSpellAsYouGo);
        const Figures on = typeOnPage(edit, page, Presses);
        offRuns.push_back(off.median);
        offWorst.push_back(off.worst);
        onRuns.push_back(on.median);
        onWorst.push_back(on.worst);
    }

    // The check once typing pauses: the changed paragraph, at the next paint.
    QElapsedTimer timer;
    // The last run had the check on, so its typing is what the check still has to look at. The
    // wait goes 100 ms beyond the pause and keeps handling events so that timers can fire.
    timer.start();
    while (timer.elapsed() < TWPSpellAsYouGo::PauseMs + 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Restarted so that only the repaint is measured, not the wait.
    timer.restart();
    edit.viewport()->repaint();
    const double pauseCheck = timer.nsecsElapsed() / 1e6;

    // A median of the five run medians, so one disturbed run does not move the result; the worst
    // figures printed below are the maximum over all runs.
    const double offMedian = median(offRuns);
    const double onMedian = median(onRuns);
    std::printf("%d pages, %d paragraphs; typing on page %d, %d presses per run, %d runs each\n", edit.PageCount(),
        edit.document()->blockCount(), page + 1, Presses, Rounds);
    std::printf("key press to repainted page, spell-as-you-go off: median %.2f ms (worst %.2f ms)\n", offMedian,
        *std::max_element(offWorst.begin(), offWorst.end()));
    std::printf("key press to repainted page, spell-as-you-go on:  median %.2f ms (worst %.2f ms)\n", onMedian,
        *std::max_element(onWorst.begin(), onWorst.end()));
    // With 5.0 ms off and 6.0 ms on this prints 1.20, just on the target. The ratio does not
    // affect the exit code.
    std::printf("ratio on/off: %.2f (target <= 1.2)\n", onMedian / offMedian);
    std::printf("repaint with the check after a pause: %.2f ms; paragraphs checked in all: %d\n", pauseCheck,
        controller.Support()->spellAsYouGo(&edit)->checkedParagraphs());
    return 0;
}
