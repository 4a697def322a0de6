// Benchmark: one idle update pass over the 79 standard actions and four attached combo
// actions (font, size, colour, style names) on a focused editor holding 2,000 paragraphs,
// caret in the middle. Prints the best of several runs of 1,000 passes, in microseconds
// per pass.
// Run: QT_QPA_PLATFORM=offscreen build/benchmarks/platform/wp/bench_WPStdActions
#include "WPRichText.h"
#include "WPStdActions.h"
#include "WPTestDocuments.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *editor = new TWPRichText;
    layout->addWidget(editor);
    window.resize(800, 600);
    WPTestDocuments::fill(editor->document(), 2000);
    TActionList list;
    editor->SetActionList(&list);
    for (const QString &name : TWPToolsAction::StandardActionNames())
        TWPToolsAction::Create(name, &list);
    for (TWPComboBoxStyle style : {cbsAnyFonts, cbsFontSize, cbsColor, cbsStyleNames}) {
        auto *combo = new QComboBox(&window);
        combo->setEditable(true);
        auto *action = new TWPToolsCustomEditContolAction(&list);
        action->SetAttachedControlStyle(style);
        action->SetAttachedControl(combo);
    }
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QApplication::setActiveWindow(&window);
    editor->setFocus();
    QCoreApplication::processEvents();
    QTextCursor c = editor->textCursor();
    c.setPosition(editor->document()->characterCount() / 2);
    editor->setTextCursor(c);

    constexpr int Passes = 1000;
    double best = 1e300;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < Passes; ++i)
            list.UpdateActions();
        best = std::min(best, timer.nsecsElapsed() / 1e3 / Passes);
    }
    int enabled = 0;
    for (int i = 0; i < list.ActionCount(); ++i)
        enabled += list.Actions(i)->Enabled();
    std::printf("update pass, %d actions (%d enabled): %8.2f us\n", list.ActionCount(), enabled, best);
    return 0;
}
