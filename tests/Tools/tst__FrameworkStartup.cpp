/*
 * Runs the framework's start-up and shutdown twice in one process and checks the log as well as
 * the real effects: popup list, painter, skin hooks, controller lookup and message number. The
 * list of steps is the yardstick, because start-up must log it forwards and shutdown backwards.
 */
#include "_FrameworkStartup.h"

#include "_QNPopupMenu.h"
#include "_SkinUtils.h"
#include "LookAndFeel.h"
#include "PaintersManager.h"
#include "SkinControllerLookup.h"

#include <QtTest>

class tst__FrameworkStartup : public QObject
{
    Q_OBJECT

private slots:
    void startUpAndShutDownInOrder();
};

void tst__FrameworkStartup::startUpAndShutDownInOrder()
{
    // Kept because shutdown has to put back this very lookup function.
    const qn::GetControllerClassFunc before = qn::skinControllerClassLookup();
    ClearFrameworkStartupLog();
    QVERIFY(!FrameworkInitialized());
    QCOMPARE(WM_AFTERSHOW(), 0);

    FrameworkInitialize();
    QVERIFY(FrameworkInitialized());
    const QStringList steps = FrameworkStartupSteps();
    QStringList expected;
    for (const QString &step : steps)
        expected << "init " + step;
    QCOMPARE(FrameworkStartupLog(), expected);
    // The skin is registered last, after the hooks.
    QCOMPARE(steps.last(), QStringLiteral("skin halvornWhite"));
    QCOMPARE(steps, (QStringList{"popup list", "menu item class", "global image module", "skin hooks",
                        "application handle", "WM_AFTERSHOW", "skin halvornWhite"}));
    QVERIFY(dynamic_cast<TQNPopupList *>(qn::PopupList::instance()));
    QVERIFY(qn::PaintersManager::instance()->GetPainter("halvornWhite"));
    QVERIFY(SkinUtilsInstalled());
    QVERIFY(qn::skinControllerClassLookup() == &GetSkinControllerClass);
    const int afterShow = WM_AFTERSHOW();
    // Qt reserves the event types below QEvent::User for itself.
    QVERIFY(afterShow >= QEvent::User);

    FrameworkInitialize(); // a second start-up does nothing
    QCOMPARE(FrameworkStartupLog().size(), steps.size());

    FrameworkFinalize();
    // The expected log keeps its "init" lines and grows by the same steps in reverse, so later
    // steps are undone before those they were built on.
    for (auto it = steps.crbegin(); it != steps.crend(); ++it)
        expected << "finalize " + *it;
    QCOMPARE(FrameworkStartupLog(), expected);
    QVERIFY(!qn::PaintersManager::instance()->GetPainter("halvornWhite"));
    QVERIFY(!SkinUtilsInstalled());
    QVERIFY(qn::skinControllerClassLookup() == before);
    QVERIFY(!dynamic_cast<TQNPopupList *>(qn::PopupList::instance()));

    // Starting again keeps the number the name was registered under.
    FrameworkInitialize();
    QCOMPARE(WM_AFTERSHOW(), afterShow);
    FrameworkFinalize();
}

QTEST_MAIN(tst__FrameworkStartup)
#include "tst__FrameworkStartup.moc"
