/*
 * Tests actions and the list that holds them: captions, hints and states reaching tool buttons and
 * menus, icons taken from an image list, and lookup by name. The other part is about update
 * handlers, which let an action refresh its state. Update() asks the list's handler first and then
 * the action's own, unless the first reports the action as handled. The handlers run when the
 * application goes idle after input, before a menu shows, or through UpdateActions().
 */
#include "ActionList.h"

#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// The image has one colour throughout, so a single pixel from the middle of an icon tells which
// image was used.
QImage filled(const QColor &color)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

} // namespace

class tst_ActionList : public QObject
{
    Q_OBJECT

private slots:
    void boundItemsFollowTheAction();
    void imagesFollowTheList();
    void triggerRunsTheHandlerWithoutToggling();
    void updateHandlers_data();
    void updateHandlers();
    void updatesRunWhenIdleAfterInput();
    void updatesRunBeforeAMenuShows();
    void freedActionsLeaveTheList();
    void findActionFollowsRenames();
};

void tst_ActionList::boundItemsFollowTheAction()
{
    TActionList list;
    auto *action = new TAction(&list);
    action->SetName(QStringLiteral("XA_Test"));
    action->SetCaption(QStringLiteral("&Print"));
    action->SetHint(QStringLiteral("Prints the text"));
    QToolBar bar;
    bar.addAction(action);
    QMenu menu;
    menu.addAction(action);
    auto *button = qobject_cast<QToolButton *>(bar.widgetForAction(action));
    QVERIFY(button);

    QCOMPARE(list.FindAction(QStringLiteral("XA_Test")), action);
    QCOMPARE(button->toolTip(), QStringLiteral("Prints the text"));
    // SetChecked has to make the action checkable as well: nothing here calls setCheckable, yet
    // the button must report both.
    action->SetChecked(true);
    QVERIFY(button->isCheckable());
    QVERIFY(button->isChecked());
    action->SetEnabled(false);
    QVERIFY(!button->isEnabled());
    action->SetVisible(false);
    QVERIFY(!action->Visible());
    // A hidden action stays a member of the menu, so it can come back in its old place.
    QVERIFY(menu.actions().contains(action));
    QCOMPARE(action->property("Caption").toString(), QStringLiteral("&Print"));
    // Translation sets the caption through the property.
    action->setProperty("Caption", QStringLiteral("&Drucken"));
    QCOMPARE(action->text(), QStringLiteral("&Drucken"));
}

void tst_ActionList::imagesFollowTheList()
{
    // Declared before the action list, so the images outlive the list that refers to them.
    qn::ImageList images;
    images.add(filled(Qt::red));
    TActionList list;
    auto *action = new TAction(&list);
    action->SetImageIndex(1);
    QVERIFY(action->icon().isNull()); // no list images yet
    list.SetImages(&images);
    QVERIFY(action->icon().isNull()); // index 1 is out of range
    // The second image makes index 1 valid. No call is made on the action or its list, so the icon
    // has to follow the change in the image list.
    images.add(filled(Qt::blue));
    QVERIFY(!action->icon().isNull());
    QCOMPARE(action->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
    action->SetImageIndex(-1);
    QVERIFY(action->icon().isNull());
}

void tst_ActionList::triggerRunsTheHandlerWithoutToggling()
{
    TActionList list;
    auto *action = new TAction(&list);
    action->SetChecked(false);
    // Qt flips a checkable action by itself when it is triggered. Together with the flip in the
    // handler that would give false, true, false, and the first Checked() test below would fail.
    // So the action must suppress Qt's own flip.
    action->setCheckable(true);
    QList<QObject *> senders;
    action->OnExecute = [&](QObject *Sender) {
        senders.append(Sender);
        // The handler decides the checked state alone.
        static_cast<TAction *>(Sender)->SetChecked(!static_cast<TAction *>(Sender)->Checked());
    };
    action->trigger();
    QCOMPARE(senders, QList<QObject *>{action});
    QVERIFY(action->Checked());
    action->trigger();
    QVERIFY(!action->Checked());
}

void tst_ActionList::updateHandlers_data()
{
    QTest::addColumn<bool>("listHandler");
    QTest::addColumn<bool>("listHandles");
    QTest::addColumn<bool>("actionHandler");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << false << false << false << "";
    QTest::newRow("action only") << false << false << true << "action";
    // The list's handler leaves Handled false in this row, so the action's handler runs after it.
    // In the next row it sets true and the action's handler is skipped.
    QTest::newRow("list passes on") << true << false << true << "list,action";
    QTest::newRow("list handles") << true << true << true << "list";
}

void tst_ActionList::updateHandlers()
{
    QFETCH(bool, listHandler);
    QFETCH(bool, listHandles);
    QFETCH(bool, actionHandler);
    QFETCH(QString, expected);
    TActionList list;
    auto *action = new TAction(&list);
    QStringList calls;
    if (listHandler)
        list.OnUpdate = [&](QObject *Sender, bool &Handled) {
            // A failing QCOMPARE returns from the lambda, not from the test function.
            QCOMPARE(Sender, action);
            calls << QStringLiteral("list");
            Handled = listHandles;
        };
    if (actionHandler)
        action->OnUpdate = [&](QObject *) { calls << QStringLiteral("action"); };
    // The result tells whether a handler ran, not whether one set Handled: the row "list passes
    // on" expects true as well.
    QCOMPARE(action->Update(), listHandler || actionHandler);
    QCOMPARE(calls.join(u','), expected);
}

void tst_ActionList::updatesRunWhenIdleAfterInput()
{
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TActionList list;
    auto *action = new TAction(&list);
    int updates = 0;
    action->OnUpdate = [&](QObject *) { ++updates; };
    // Showing the window may already have caused updates. They are let through here and the
    // counter is then reset, so that what follows counts from 0.
    QCoreApplication::processEvents();
    updates = 0;
    // A burst of input gives one update once the queue is empty.
    QTest::keyClick(&window, Qt::Key_A);
    QTest::keyClick(&window, Qt::Key_B);
    // The key events are delivered directly, without a return to the event loop, so no idle moment
    // has come yet.
    QCOMPARE(updates, 0);
    QTRY_COMPARE(updates, 1);
    // QTRY_COMPARE stops as soon as the count is 1. The extra 20 ms give a late second update, one
    // for each key, the chance to show up.
    QTest::qWait(20);
    QCOMPARE(updates, 1);
}

void tst_ActionList::updatesRunBeforeAMenuShows()
{
    TActionList list;
    auto *action = new TAction(&list);
    action->OnUpdate = [](QObject *Sender) { static_cast<TAction *>(Sender)->SetEnabled(false); };
    QMenu menu;
    menu.addAction(action);
    // Still enabled before the popup, so the change found afterwards comes from opening the menu.
    // It must be there when popup() returns, as no event loop runs in between.
    QVERIFY(action->Enabled());
    menu.popup(QPoint(10, 10));
    QVERIFY(!action->Enabled());
    menu.close();
}

void tst_ActionList::freedActionsLeaveTheList()
{
    TActionList list;
    auto *first = new TAction(&list);
    auto *second = new TAction(&list);
    QCOMPARE(list.ActionCount(), 2);
    delete first;
    QCOMPARE(list.ActionCount(), 1);
    QCOMPARE(list.Actions(0), second);
    // An update handler that frees another action of the list.
    auto *third = new TAction(&list);
    // The list now holds second, then third, so third is deleted while UpdateActions() still has
    // it ahead. The walk must notice this and not call the freed action; the count drops from 2 to
    // 1.
    second->OnUpdate = [&](QObject *) { delete third; };
    int thirdUpdates = 0;
    third->OnUpdate = [&](QObject *) { ++thirdUpdates; };
    list.UpdateActions();
    QCOMPARE(thirdUpdates, 0);
    QCOMPARE(list.ActionCount(), 1);
}

// Names are looked up through an index; renamed, freed and added actions are found as a walk
// through the list would find them.
void tst_ActionList::findActionFollowsRenames()
{
    TActionList list;
    auto *a = new TAction(&list);
    a->SetName(QStringLiteral("A"));
    auto *b = new TAction(&list);
    b->SetName(QStringLiteral("B"));
    QCOMPARE(list.FindAction(QStringLiteral("A")), a);
    // Renaming an action that is already indexed must drop the old name as well as add the new
    // one.
    a->SetName(QStringLiteral("C"));
    QCOMPARE(list.FindAction(QStringLiteral("A")), nullptr);
    QCOMPARE(list.FindAction(QStringLiteral("C")), a);
    // Reuses a name that was looked up without success just before, so an earlier miss must not
    // stick.
    b->SetName(QStringLiteral("A"));
    QCOMPARE(list.FindAction(QStringLiteral("A")), b);
    delete b;
    QCOMPARE(list.FindAction(QStringLiteral("A")), nullptr);
    // Of two with one name, the first in the list.
    auto *d = new TAction(&list);
    d->SetName(QStringLiteral("C"));
    QCOMPARE(list.FindAction(QStringLiteral("C")), a);
    delete a;
    // The name was a's until now. Deleting a must not remove the name altogether, because d still
    // carries it.
    QCOMPARE(list.FindAction(QStringLiteral("C")), d);
    // Taken out of the list, d still exists and keeps its name, but the list must no longer find
    // it.
    d->SetActionList(nullptr);
    QCOMPARE(list.FindAction(QStringLiteral("C")), nullptr);
    delete d;
}

QTEST_MAIN(tst_ActionList)
#include "tst_ActionList.moc"
