/*
 * Runs popup menus and their items against fake outside controls and listeners that write what
 * they are told into a string list, which is then compared in content and order. Changes to a menu
 * reach its listeners as numbered notices, while an item pushes its whole state to the one control
 * attached to it. A second path goes through global guided-tour hooks, installed for the length of
 * a test by a guard object. The framework must be initialised before the first test, since the
 * popup list is a shared application object.
 */
#include "_FrameworkStartup.h"
#include "_GuideWalkGlobalRegister.h"
#include "_InterfaceData.h"
#include "_QNPopupMenu.h"
#include "_UniqueComponentHelper.h"
#include "ComponentState.h"
#include "ImageList.h"
#include "ServiceErrors.h"

#include <QDialog>
#include <QtTest>

namespace {

// An outside control mirroring one entry: records what it is told, in order.
class FakeMenuControl : public RefCountedObject<IQNMenuControl>
{
public:
    // The log belongs to the test and is written through this pointer, so it must outlive the
    // control.
    explicit FakeMenuControl(QStringList *log) : m_log(log) {}
    bool QueryInterface(const QUuid &iid, IInterface *&obj) override
    {
        // The condition stops at the first failed part, so for an unknown GUID the out parameter
        // is not touched and the answer is false.
        return (iid == IQNMenuControl::iid() || iid == IInterface::iid()) && answerWith(this, obj);
    }
    // The string comes as a bare pointer. Passing true releases it if nobody else holds it, so a
    // value made just for this call does not leak.
    void SetCaption(IStringData *v) override { *m_log << QStringLiteral("Caption ") + StringDataToStr(v, true); }
    void SetEnabled(bool v) override { *m_log << QStringLiteral("Enabled %1").arg(v); }
    void SetVisible(bool v) override { *m_log << QStringLiteral("Visible %1").arg(v); }
    void SetChecked(bool v) override { *m_log << QStringLiteral("Checked %1").arg(v); }
    void SetHelpContext(qint32 v) override { *m_log << QStringLiteral("HelpContext %1").arg(v); }
    void SetHint(IStringData *v) override { *m_log << QStringLiteral("Hint ") + StringDataToStr(v, true); }
    void SetGroupIndex(quint8 v) override { *m_log << QStringLiteral("GroupIndex %1").arg(v); }
    // Written in base 16 without a prefix, so the expected strings hold bare hexadecimal digits.
    void SetShortCut(quint16 v) override { *m_log << QStringLiteral("ShortCut %1").arg(v, 0, 16); }
    void SetRadioItem(bool v) override { *m_log << QStringLiteral("RadioItem %1").arg(v); }
    void SubMenusChanged(bool v) override { *m_log << QStringLiteral("SubMenusChanged %1").arg(v); }
    QRect GetScreenRect() override { return QRect(); }

private:
    QStringList *m_log;
};

// An outside control listening to a menu.
class FakeListener : public RefCountedObject<IQNMenuActionControlListener>
{
public:
    FakeListener(const QString &name, QStringList *log) : m_name(name), m_log(log) {}
    bool QueryInterface(const QUuid &iid, IInterface *&obj) override
    {
        return (iid == IQNMenuActionControlListener::iid() || iid == IInterface::iid()) && answerWith(this, obj);
    }
    // The tests below show three kinds: 0 when the menu is destroyed, 1 when its own caption, hint
    // or flags are written, and 2 when its contents are invalidated.
    void ControlChanged(IQNMenuActionControl *control, quint8 kind) override
    {
        *m_log << QStringLiteral("%1 %2").arg(m_name).arg(kind);
        // Runs after the entry is logged, so the order of the log is kept even if the callback
        // changes the listener list.
        if (onChanged)
            onChanged(control);
    }
    std::function<void(IQNMenuActionControl *)> onChanged;

private:
    QString m_name;
    QStringList *m_log;
};

// Answers nothing but IInterface.
class DeafListener : public RefCountedObject<IInterface>
{
public:
    bool QueryInterface(const QUuid &iid, IInterface *&obj) override
    {
        return iid == IInterface::iid() && answerWith(this, obj);
    }
};

// Shared by the three hook functions and by an OnClick handler, which makes the order between them
// visible in one list.
QStringList hookLog;
void popupInitHook(IGuideWalkAction *a)
{
    hookLog << QStringLiteral("init ") + StringDataToStr(a->ActionCaption(), true);
}
void popupUninitHook(IGuideWalkAction *a)
{
    hookLog << QStringLiteral("uninit ") + StringDataToStr(a->ActionCaption(), true);
}
// Logs caption, function index and notification number, so a plain click on menu "M" reads "click
// M 0 0".
void clickHook(IGuideWalkAction *a, qint32 i, TFunctionNotification n)
{
    hookLog << QStringLiteral("click %1 %2 %3").arg(StringDataToStr(a->ActionCaption(), true)).arg(i).arg(int(n));
}

// Empties the log and installs the hooks for one test. The destructor takes them out again even
// when a check returns early, so later tests run without them. Declare it before the menus, so
// that it is destroyed after them.
struct HookGuard
{
    HookGuard()
    {
        hookLog.clear();
        GuideWalkPopupInitHook = popupInitHook;
        GuideWalkPopupUninitHook = popupUninitHook;
        GuideWalkMenuItemClickHook = clickHook;
    }
    ~HookGuard()
    {
        GuideWalkPopupInitHook = nullptr;
        GuideWalkPopupUninitHook = nullptr;
        GuideWalkMenuItemClickHook = nullptr;
    }
};

// The nine calls an item makes on its control, in the order it makes them. Tests use positions in
// this list, for example index 5 for the shortcut, so a change of order affects them too.
const QStringList pushedDefaults{"Caption Open", "Enabled 1", "Visible 1", "HelpContext 0", "Hint ", "ShortCut 0",
    "GroupIndex 0", "RadioItem 0", "Checked 0"};

} // namespace

class tst_QNPopupMenu : public QObject
{
    Q_OBJECT

private slots:
    // The program's start-up makes the application's popup list a TQNPopupList.
    void initTestCase() { FrameworkInitialize(); }
    // QtTest runs this once after the last test, as the counterpart to the start-up above.
    void cleanupTestCase() { FrameworkFinalize(); }
    void newMenuAndItemDefaults();
    void changesAreCountedAndPopupInvalidates();
    void invalidateNotifiesUntilExecutedThenOnlyOnChange();
    void propertyWritersNotify_data();
    void propertyWritersNotify();
    void listenersAreToldLastFirstOverASnapshot();
    void destructionIsAnnounced();
    void iconQueries();
    void guidedTourAnswers();
    void menuControlPush();
    void destroyingAnItemReleasesItsControlFirst();
    void assignCopiesRibbonValuesOnlyFromItsOwnKind();
    void itemClickCallsTheHook_data();
    void itemClickCallsTheHook();
    void subMenusAndTheirErrors();
    void popupListFollowsOpeningAndClosing_data();
    void popupListFollowsOpeningAndClosing();
    void designTimeIdentifier();
};

void tst_QNPopupMenu::newMenuAndItemDefaults()
{
    TQNPopupMenu menu;
    QVERIFY(menu.Enabled());
    QVERIFY(menu.Visible());
    QCOMPARE(menu.MenuImageIndex(), -1);
    QVERIFY(menu.GuideWalkEnabled());
    QVERIFY(!menu.UseGlobalRessourceIcons());
    QCOMPARE(menu.LastChangedCounter(), 0);
    // With false the new item is created but not added to the menu; with true it is also added at
    // the top level.
    QVERIFY(qobject_cast<TQNMenuItem *>(menu.CreateItem(false)));
    // Holds because initTestCase has run; the list is created by the framework's start-up.
    QVERIFY(dynamic_cast<TQNPopupList *>(qn::PopupList::instance()));

    TQNMenuItem item;
    QVERIFY(item.VisibleOnRibbon());
    QCOMPARE(item.MenuViewLevel(), qnViewLevels({mvlSmallIconWithText, mvlSmallIcon}));
    QVERIFY(!item.BeginGroupRibbon());
    QCOMPARE(item.MenuType(), qnmtDropDownButton);
    QVERIFY(!item.HasDropDown());
    QVERIFY(!item.GetBeginGroup());
    QCOMPARE(item.GetMenuQuery4(), 0);
    QCOMPARE(item.GetMenuQuery5(), 0);
    QCOMPARE(item.QNPopUp(), nullptr);
}

// Adding or changing an item raises a counter, and opening the menu clears the pending state after
// calling OnInvalidate once. The listener hears nothing of this, as nothing here writes the menu's
// own description or invalidates it from outside.
void tst_QNPopupMenu::changesAreCountedAndPopupInvalidates()
{
    QStringList log;
    TQNPopupMenu menu;
    IPtr<FakeListener> listener(new FakeListener(QStringLiteral("L"), &log));
    menu.AddListener(listener.get());
    int invalidations = 0;
    menu.OnInvalidate = [&](QObject *sender) {
        QCOMPARE(sender, &menu);
        ++invalidations;
    };
    menu.CreateItem(true)->setCaption(QStringLiteral("One"));
    QVERIFY(menu.LastChangedCounter() >= 1);
    QVERIFY(menu.InvalidateChanged());
    menu.Popup(10, 20);
    QCOMPARE(invalidations, 1);
    QVERIFY(!menu.InvalidateChanged());
    QVERIFY(log.isEmpty());
    QVERIFY(menu.shownMenu());
    QCOMPARE(menu.shownMenu()->actions().size(), 1);
    // Popup has already returned while the menu is still shown, so the test closes it itself.
    menu.shownMenu()->hide();
    // The writers of the menu's own description do not count as changes.
    const int counter = menu.LastChangedCounter();
    menu.SetCaption(QStringLiteral("x"));
    QCOMPARE(menu.LastChangedCounter(), counter);
}

// Until the first Execute from outside, an invalidation notifies even when nothing has changed.
// Execute adds one notice of its own, and from then on a notice is sent if OnInvalidate really
// altered the menu.
void tst_QNPopupMenu::invalidateNotifiesUntilExecutedThenOnlyOnChange()
{
    QStringList log;
    TQNPopupMenu menu;
    IPtr<FakeListener> listener(new FakeListener(QStringLiteral("L"), &log));
    menu.AddListener(listener.get());
    bool addItem = false;
    menu.OnInvalidate = [&](QObject *) {
        if (addItem)
            menu.CreateItem(true);
    };
    menu.InvalidateMenu();
    QCOMPARE(log, QStringList({"L 2"})); // nothing changed, but no outside Execute yet
    menu.Execute(0);
    QCOMPARE(log, QStringList({"L 2", "L 2"}));
    log.clear();
    menu.InvalidateMenu();
    QVERIFY(log.isEmpty());
    // From here the callback adds an item, which is the change that makes the next invalidation
    // worth a notice.
    addItem = true;
    menu.InvalidateMenu();
    QCOMPARE(log, QStringList({"L 2"}));
}

// Two rows write the value the property already has, because a write must notify even then.
void tst_QNPopupMenu::propertyWritersNotify_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("caption, same value") << "Caption" << QVariant(QString());
    QTest::newRow("hint") << "Hint" << QVariant(QStringLiteral("h"));
    QTest::newRow("enabled, same value") << "Enabled" << QVariant(true);
    QTest::newRow("visible") << "Visible" << QVariant(false);
}

void tst_QNPopupMenu::propertyWritersNotify()
{
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    QStringList log;
    TQNPopupMenu menu;
    IPtr<FakeListener> listener(new FakeListener(QStringLiteral("L"), &log));
    menu.AddListener(listener.get());
    // Goes through Qt's property system, where setProperty returns true if the name is a declared
    // property that took the value. This covers the names as well as the setters.
    QVERIFY(menu.setProperty(property.toLatin1(), value));
    QCOMPARE(log, QStringList({"L 1"}));
    QCOMPARE(menu.property(property.toLatin1()), value);
}

void tst_QNPopupMenu::listenersAreToldLastFirstOverASnapshot()
{
    QStringList log;
    TQNPopupMenu menu;
    IPtr<FakeListener> a(new FakeListener(QStringLiteral("A"), &log));
    IPtr<FakeListener> b(new FakeListener(QStringLiteral("B"), &log));
    IPtr<DeafListener> deaf(new DeafListener);
    QCOMPARE(menu.AddListener(a.get()), 0);
    // This listener takes index 1 but does not answer the listener interface, so it is passed over
    // when notices go out and leaves no trace in the log.
    QCOMPARE(menu.AddListener(deaf.get()), 1);
    QCOMPARE(menu.AddListener(b.get()), 2);
    // B removes A while it is told; A is still told this time, from the snapshot.
    b->onChanged = [&](IQNMenuActionControl *control) { control->RemoveListener(a.get()); };
    menu.SetCaption(QStringLiteral("c"));
    // B was added last and is told first. A still hears this notice although B has just removed
    // it, and stays silent at the next one.
    QCOMPARE(log, QStringList({"B 1", "A 1"}));
    log.clear();
    b->onChanged = nullptr;
    menu.SetCaption(QStringLiteral("d"));
    QCOMPARE(log, QStringList({"B 1"}));
    menu.RemoveListener(a.get()); // not in the list: nothing happens
    // This menu never had a listener, so removal must also work when there is no list to search.
    TQNPopupMenu empty;
    empty.RemoveListener(a.get());
}

void tst_QNPopupMenu::destructionIsAnnounced()
{
    QStringList log;
    IPtr<FakeListener> listener(new FakeListener(QStringLiteral("L"), &log));
    {
        TQNPopupMenu menu;
        menu.AddListener(listener.get());
        menu.CreateItem(true);
    }
    QCOMPARE(log, QStringList({"L 0"}));
    // The count of 1 is the test's own IPtr.
    QCOMPARE(listener->refCount(), 1); // the menu let go of it
}

void tst_QNPopupMenu::iconQueries()
{
    TQNPopupMenu menu;
    QCOMPARE(menu.GetMenuType(), qnmtButtonGroup);
    QCOMPARE(menu.GetGlobalImageIndex(), -1);
    QVERIFY(menu.GetIcon().isNull());
    // An index alone is not enough for an icon; without an image list the answer stays null.
    menu.SetMenuImageIndex(0);
    QVERIFY(menu.GetIcon().isNull()); // no images
    qn::ImageList images(16, 16);
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    images.add(red);
    menu.setImages(&images);
    QVERIFY(!menu.GetIcon().isNull());
    menu.SetMenuImageIndex(-1);
    QVERIFY(menu.GetIcon().isNull());
    // With the switch for global icons off, the global index reads as -1 whatever the menu's own
    // index is. Turning it on reveals the 4.
    menu.SetMenuImageIndex(4);
    QCOMPARE(menu.GetGlobalImageIndex(), -1);
    menu.SetUseGlobalRessourceIcons(true);
    QCOMPARE(menu.GetGlobalImageIndex(), 4);

    TQNMenuItem *item = menu.CreateItem(true);
    QVERIFY(item->GetIcon(0).isNull());
    item->setImageIndex(0);
    QVERIFY(!item->GetIcon(0).isNull());
    QCOMPARE(item->GetGlobalImageIndex(), 0);
    // The item has no switch set in this test. Its answer follows that of its menu, so turning it
    // off there hides the item's index as well.
    menu.SetUseGlobalRessourceIcons(false);
    QCOMPARE(item->GetGlobalImageIndex(), -1);
}

// The menu presents itself to the guided tour as an action with a single function. Its identifier
// joins the form's object name and the menu's own ident with a dot, here "F" and "G".
void tst_QNPopupMenu::guidedTourAnswers()
{
    QDialog form;
    form.setObjectName(QStringLiteral("F"));
    // The form is the parent and deletes the menu, so there is no delete here.
    auto *menu = new TQNPopupMenu(&form);
    menu->SetUniqueIdent(QStringLiteral("G"));
    menu->SetCaption(QStringLiteral("Menu"));
    IPtr<IGuideWalkAction> action = QueryObject<IGuideWalkAction>(menu);
    QVERIFY(action);
    QCOMPARE(StringDataToStr(action->ActionIdentifier(), true), QStringLiteral("F.G"));
    QCOMPARE(StringDataToStr(action->ActionCaption(), true), QStringLiteral("Menu"));
    QCOMPARE(action->FunctionCount(), 1);
    // Function identifiers are just numbers written as text: "3" gives 3, text that is no number
    // gives -1, and FunctionIdent goes the other way.
    QCOMPARE(action->FunctionIndexOf(NewStringData(QStringLiteral("3")).get()), 3);
    QCOMPARE(action->FunctionIndexOf(NewStringData(QStringLiteral("x")).get()), -1);
    QCOMPARE(StringDataToStr(action->FunctionIdent(5), true), QStringLiteral("5"));
    menu->Popup(100, 200);
    menu->shownMenu()->hide();
    // The rectangle is 10 by 10 at the point of the last Popup call. It is still answered after
    // the menu was hidden, and index 7 gets it too.
    QCOMPARE(action->FunctionRect(7), QRect(QPoint(100, 200), QSize(10, 10)));
    IPtr<IStringData> caption, hint;
    action->FunctionCaption(0, caption, hint);
    QCOMPARE(StringDataToStr(caption, true), QStringLiteral("PopUpMenu"));
    QCOMPARE(StringDataToStr(hint, true), QString());
    QVERIFY(action->FunctionAvailable(0));
    // Both start with the opposite of the expected value, so the call has to write each of them.
    bool f1 = false, f2 = true;
    QVERIFY(action->FunctionFlags(0, f1, f2));
    QVERIFY(f1 && !f2);
    // The first string is filled beforehand to prove that the call clears it and does not just
    // leave it alone.
    IPtr<IStringData> t1 = NewStringData(QStringLiteral("a")), t2;
    QCOMPARE(action->FunctionTexts(0, t1, t2), 0);
    QVERIFY(!t1 && !t2);
    QCOMPARE(action->FunctionValue(0), 0);
    QVERIFY(QueryObject<IUniqueComponent>(menu));
    QVERIFY(QueryObject<IQNMenuActionControl>(menu));
    QVERIFY(QueryObject<IQNMenuCustomControl>(menu));
    QVERIFY(QueryObject<IQNSubMenus>(menu));
}

void tst_QNPopupMenu::menuControlPush()
{
    QStringList log;
    TQNPopupMenu menu;
    TQNMenuItem *item = menu.CreateItem(true);
    item->setCaption(QStringLiteral("Open"));
    IPtr<FakeMenuControl> control(new FakeMenuControl(&log));
    // Attaching a control pushes the full state at once, so the control is in step without waiting
    // for a change.
    item->SetMenuControl(control.get());
    QCOMPARE(log, pushedDefaults);

    log.clear();
    item->setCaption(QStringLiteral("Close"));
    // One changed property sends all nine values again, not only the caption.
    QCOMPARE(log.size(), 9);
    QCOMPARE(log.first(), QStringLiteral("Caption Close"));

    log.clear();
    item->setShortCut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    // The number is the sum of the key and its modifiers: 0x53 for "S", 0x4000 for Ctrl and 0x2000
    // for Shift give 0x6053.
    QCOMPARE(log.at(5), QStringLiteral("ShortCut 6053"));

    log.clear();
    // The old control is first told it is being let go and then gets the nine values, which makes
    // ten entries even though both are the same object.
    item->SetMenuControl(control.get()); // the same again: told False, then pushed
    QCOMPARE(log.size(), 10);
    QCOMPARE(log.first(), QStringLiteral("SubMenusChanged 0"));

    log.clear();
    item->SetMenuControl(nullptr);
    QCOMPARE(log, QStringList({"SubMenusChanged 0"}));
    // Back to the test's own reference, so the item kept none after detaching.
    QCOMPARE(control->refCount(), 1);
}

// The control must be told and released before OnDestroy runs, so a handler never sees an item
// that is still attached to its control.
void tst_QNPopupMenu::destroyingAnItemReleasesItsControlFirst()
{
    QStringList log;
    IPtr<FakeMenuControl> control(new FakeMenuControl(&log));
    auto *item = new TQNMenuItem;
    item->SetMenuControl(control.get());
    // Drops the entries made while attaching, so that just the ones from the destruction remain.
    log.clear();
    item->OnDestroy = [&](QObject *) { log << QStringLiteral("OnDestroy"); };
    delete item;
    QCOMPARE(log, QStringList({"SubMenusChanged 0", "OnDestroy"}));
    QCOMPARE(control->refCount(), 1);
}

// Assign copies the common item values and, from another TQNMenuItem, the ribbon visibility and
// view level. The ribbon group flag and the menu type keep the target's own values.
void tst_QNPopupMenu::assignCopiesRibbonValuesOnlyFromItsOwnKind()
{
    TQNMenuItem source;
    source.setCaption(QStringLiteral("From"));
    source.setChecked(true);
    source.SetVisibleOnRibbon(false);
    source.SetMenuViewLevel(qnViewLevels({mvlLargeIconWithText}));
    source.SetBeginGroupRibbon(true);
    source.SetMenuType(qnmtButton);
    TQNMenuItem target;
    target.Assign(source);
    QCOMPARE(target.caption(), QStringLiteral("From"));
    QVERIFY(target.checked());
    QVERIFY(!target.VisibleOnRibbon());
    QCOMPARE(target.MenuViewLevel(), qnViewLevels({mvlLargeIconWithText}));
    QVERIFY(!target.BeginGroupRibbon()); // not copied
    QCOMPARE(target.MenuType(), qnmtDropDownButton);

    qn::MenuItem plain;
    plain.setCaption(QStringLiteral("Plain"));
    TQNMenuItem other;
    // Set to something other than the default of true, so a copy or a reset by Assign would show
    // up.
    other.SetVisibleOnRibbon(false);
    other.Assign(plain);
    QCOMPARE(other.caption(), QStringLiteral("Plain"));
    QVERIFY(!other.VisibleOnRibbon());
}

// The hook needs both conditions: an enabled item and a menu with the guided tour switched on.
void tst_QNPopupMenu::itemClickCallsTheHook_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("guideWalk");
    QTest::addColumn<bool>("hooked");
    QTest::newRow("enabled") << true << true << true;
    QTest::newRow("disabled item") << false << true << false;
    QTest::newRow("guided tour off") << true << false << false;
}

void tst_QNPopupMenu::itemClickCallsTheHook()
{
    QFETCH(bool, enabled);
    QFETCH(bool, guideWalk);
    QFETCH(bool, hooked);
    HookGuard hooks;
    TQNPopupMenu menu;
    menu.SetCaption(QStringLiteral("M"));
    menu.SetGuideWalkEnabled(guideWalk);
    TQNMenuItem *item = menu.CreateItem(true);
    item->setEnabled(enabled);
    item->OnClick = [](QObject *) { hookLog << QStringLiteral("OnClick"); };
    item->Execute(0);
    // The hook comes before the item's own handler. OnClick runs in all three rows, even for the
    // disabled item, because Execute is called directly.
    QCOMPARE(hookLog, hooked ? QStringList({"click M 0 0", "OnClick"}) : QStringList({"OnClick"}));
}

void tst_QNPopupMenu::subMenusAndTheirErrors()
{
    TQNPopupMenu menu;
    TQNMenuItem *parent = menu.CreateItem(true);
    parent->add(menu.CreateItem(false));
    // A plain item among the children can be counted, but asking for it as an IQNMenu raises
    // InvalidCast. Indexes outside the list raise ListIndexError, here 2 with two children and -1
    // on the menu.
    parent->add(new qn::MenuItem(&menu));
    QCOMPARE(menu.GetCount(), 1);
    IPtr<IQNMenu> entry = menu.GetItem(0);
    // The cast matters: the interface is one base of the item, and its address may differ from
    // that of the item itself.
    QCOMPARE(entry.get(), static_cast<IQNMenu *>(parent));
    IPtr<IQNSubMenus> subs = entry->GetSubMenus();
    QCOMPARE(subs->GetCount(), 2);
    QVERIFY(subs->GetItem(0));
    QVERIFY_THROWS_EXCEPTION(qn::InvalidCast, subs->GetItem(1));
    QVERIFY_THROWS_EXCEPTION(qn::ListIndexError, subs->GetItem(2));
    QVERIFY_THROWS_EXCEPTION(qn::ListIndexError, menu.GetItem(-1));
    QCOMPARE(menu.GetSubMenus().get(), static_cast<IQNSubMenus *>(&menu));
}

void tst_QNPopupMenu::popupListFollowsOpeningAndClosing_data()
{
    QTest::addColumn<bool>("guideWalk");
    QTest::newRow("guided tour on") << true;
    QTest::newRow("guided tour off") << false;
}

void tst_QNPopupMenu::popupListFollowsOpeningAndClosing()
{
    QFETCH(bool, guideWalk);
    HookGuard hooks;
    // This menu is never opened. Its caption must not appear in the log, which shows that the
    // hooks name the menu that was opened.
    TQNPopupMenu other;
    other.SetCaption(QStringLiteral("other"));
    other.CreateItem(true)->setCaption(QStringLiteral("x"));
    TQNPopupMenu menu;
    menu.SetCaption(QStringLiteral("M"));
    menu.SetGuideWalkEnabled(guideWalk);
    TQNMenuItem *sub = menu.CreateItem(true);
    sub->setCaption(QStringLiteral("Sub"));
    sub->add(menu.CreateItem(false));
    menu.Popup(50, 60);
    QVERIFY(menu.shownMenu()->isVisible());
    // Hiding is what triggers the closing hook, so the log is complete right after it. The submenu
    // is not opened and adds nothing.
    menu.shownMenu()->hide();
    QCOMPARE(hookLog, guideWalk ? QStringList({"init M", "uninit M"}) : QStringList());
}

void tst_QNPopupMenu::designTimeIdentifier()
{
    TQNPopupMenu running;
    running.Loaded();
    QVERIFY(running.UniqueIdent().isEmpty());
    QObject form;
    // The form must be marked before the menu is created on it and Loaded is called. A menu
    // outside design mode keeps an empty ident, while the designed one gets an ident, of which
    // just the length is checked.
    qn::setDesigning(&form, true);
    TQNPopupMenu designed(&form);
    designed.Loaded();
    QCOMPARE(designed.UniqueIdent().size(), 38);
}

// The menus are really shown on screen, so this test needs the full widget application.
QTEST_MAIN(tst_QNPopupMenu)
#include "tst_QNPopupMenu.moc"
