/*
 * Drives a guided-tour action against fakes of its surroundings: the action asks its owner for a
 * host, the host for a manager, and the manager writes the calls it gets as text into a list. A
 * test builds this chain whole or broken, calls the action, and compares the list, so the order of
 * calls is checked along with their content. The fakes answer interface queries themselves, which
 * lets the real lookup code run. The later tests need no chain: they use an action without an
 * owner, plain widgets, or global hooks that must be put back afterwards.
 */
#include "_GuideWalkAction.h"
#include "_GuideWalkGlobalRegister.h"
#include "_InterfaceData.h"
#include "_UniqueComponentHelper.h"
#include "ServiceErrors.h"

#include <QtTest>

namespace {

// The outside guided-tour manager: records every call in order.
class FakeManager : public RefCountedObject<IGuideWalkManager>
{
public:
    // The list is borrowed, so it has to outlive the manager and any action still registered with
    // it.
    explicit FakeManager(QStringList *log) : m_log(log) {}
    bool QueryInterface(const QUuid &iid, IInterface *&obj) override
    {
        return (iid == IGuideWalkManager::iid() || iid == IInterface::iid()) && answerWith(this, obj);
    }
    void RegisterAction(IGuideWalkAction *a) override
    {
        // The identifier is read from the action at the moment of the call, so a line shows the
        // name that was valid then. The re-registration test relies on this to see the old name on
        // unregistering and the new one on registering.
        m_log->append(QStringLiteral("register ") + StringDataToStr(a->ActionIdentifier(), true));
    }
    void UnRegisterAction(IGuideWalkAction *a) override
    {
        // Logged before the throw below, so a failing call still leaves its line in the list.
        m_log->append(QStringLiteral("unregister ") + StringDataToStr(a->ActionIdentifier(), true));
        if (failUnregister)
            throw std::runtime_error("manager gone");
    }
    void FunctionNotification(IGuideWalkAction *, qint32 index, TFunctionNotification n) override
    {
        // Every kind other than fnExecutet is written as "changed".
        m_log->append(QStringLiteral("notify %1 %2").arg(index).arg(n == fnExecutet ? "executed" : "changed"));
    }
    bool IsGuideWalkActive() override { return active; }
    bool active = true;
    bool failUnregister = false;

private:
    QStringList *m_log;
};

class FakeHost : public RefCountedObject<IPluginHost>
{
public:
    bool QueryInterface(const QUuid &iid, IInterface *&obj) override
    {
        return (iid == IPluginHost::iid() || iid == IInterface::iid()) && answerWith(this, obj);
    }
    // Null until a manager is assigned, which is the case of a host without tours.
    IPtr<IGuideWalkManager> GetGuideWalkManager() override { return manager; }
    IPtr<IGuideWalkManager> manager;
};

// A form or data module that sits in a host.
class FakeOwner : public QObject, public IPluginComponentOwner, public InterfaceAnswerer
{
    QN_COMPONENT_IINTERFACE
public:
    bool answerInterface(const QUuid &iid, IInterface *&obj) override
    {
        // Answers this one interface; any other id gives false.
        return iid == IPluginComponentOwner::iid() && answerWith(static_cast<IPluginComponentOwner *>(this), obj);
    }
    qint32 PluginComponentOwnerReserved1() override { return 0; }
    IPtr<IPluginHost> GetPluginHost() override { return host; }
    qint32 PluginComponentOwnerReserved3() override { return 0; }
    IPtr<IPluginHost> host;
};

// An owner in a host with a manager, a host without one, or no host at all.
struct Setup
{
    enum Kind
    {
        WithManager,
        HostWithoutManager,
        NoHost
    };
    // The manager and the host are created for every kind, and only the links between them differ.
    // With HostWithoutManager the owner has its host but host->manager stays null; with NoHost the
    // owner's host is null. The manager and log can therefore be inspected in the broken cases
    // too.
    explicit Setup(Kind kind = WithManager)
    {
        manager = IPtr<FakeManager>(new FakeManager(&log));
        host = IPtr<FakeHost>(new FakeHost);
        if (kind == WithManager)
            host->manager = IPtr<IGuideWalkManager>(manager.get());
        if (kind != NoHost)
            owner.host = IPtr<IPluginHost>(host.get());
    }
    // Declared first so that it is destroyed last: the manager keeps a bare pointer to it.
    QStringList log;
    IPtr<FakeManager> manager;
    IPtr<FakeHost> host;
    FakeOwner owner;
};

// An action whose functions are whatever idents holds, so a test can change their number and names
// between calls. The using lines make the two control helpers callable from the tests.
class TwoFunctions : public TCustomGuideWalkAction
{
public:
    using TCustomGuideWalkAction::TCustomGuideWalkAction;
    QStringList idents;
    using TCustomGuideWalkAction::GetControlScreenRect;
    using TCustomGuideWalkAction::IsControlAvailable;

protected:
    qint32 GetFunctionCount() override { return qint32(idents.size()); }
    // value() gives an empty string for an index outside the list instead of failing.
    QString GetFunctionIdent(qint32 i) override { return idents.value(i); }
};

// Returns an empty string when nothing is thrown, so comparing with an expected text also fails if
// the call succeeds. Exceptions of other types pass through.
QString thrownMessage(const std::function<void()> &call)
{
    try {
        call();
    } catch (const qn::ServiceError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

class tst_GuideWalkAction : public QObject
{
    Q_OBJECT

private slots:
    void registersOnceAndUnregistersWhenDestroyed();
    void brokenChainRegistersNothing_data();
    void brokenChainRegistersNothing();
    void ownerWithoutPluginInterface();
    void notifications_data();
    void notifications();
    void unregisterFailureNeverLeavesTheDestructor();
    void identifierChangeReRegisters();
    void functionIndexByIdent();
    void baseActionDescribesNoFunctions();
    void controlAvailability();
    void hooksAreCalledOnlyWhenAssigned();
};

// The action is made on the heap so that the moment of its destruction can be chosen and the log
// read afterwards. The identifier is set before registering because the log line is built from it.
void tst_GuideWalkAction::registersOnceAndUnregistersWhenDestroyed()
{
    Setup s;
    auto *action = new TCustomGuideWalkAction(&s.owner);
    action->SetIdentifier(QStringLiteral("A"));
    QVERIFY(!action->IsRegistered());
    action->RegisterAction();
    // The second call must add no line to the log.
    action->RegisterAction();
    QVERIFY(action->IsRegistered());
    QCOMPARE(s.log, QStringList({"register A"}));
    delete action;
    QCOMPARE(s.log, QStringList({"register A", "unregister A"}));
}

void tst_GuideWalkAction::brokenChainRegistersNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("host without manager") << int(Setup::HostWithoutManager);
    QTest::newRow("owner without host") << int(Setup::NoHost);
}

// A missing host or manager is an ordinary state: the calls return quietly, in contrast to an
// owner that lacks the interface, which raises an error.
void tst_GuideWalkAction::brokenChainRegistersNothing()
{
    QFETCH(int, kind);
    Setup s{Setup::Kind(kind)};
    TCustomGuideWalkAction action(&s.owner);
    action.RegisterAction();
    QVERIFY(!action.IsRegistered());
    QVERIFY(!action.IsGuideWalkActive());
    action.FunctionNotification(0, fnExecutet);
    QVERIFY(s.log.isEmpty());
}

void tst_GuideWalkAction::ownerWithoutPluginInterface()
{
    const QString expected = QStringLiteral("Owner doesn't support IPluginComponentOwner!");
    QObject plainOwner;
    auto *action = new TCustomGuideWalkAction(&plainOwner);
    QCOMPARE(thrownMessage([&] { action->RegisterAction(); }), expected);
    QCOMPARE(thrownMessage([&] { action->IsGuideWalkActive(); }), expected);
    // Asking the action for its owner's interface is passed on to the owner, so it ends in the
    // same error instead of a plain false.
    QCOMPARE(thrownMessage([&] {
        IInterface *obj = nullptr;
        action->QueryInterface(IPluginComponentOwner::iid(), obj);
    }),
        expected);
    action->FunctionNotification(0, fnExecutet); // not registered: the owner is not asked
    delete action;                               // nor here

    // No owner at all is reported with the same message as an unsuitable one.
    TCustomGuideWalkAction ownerless(nullptr);
    QCOMPARE(thrownMessage([&] { ownerless.RegisterAction(); }), expected);
}

// An executed function is reported without enabling anything, while a change also needs the
// notification switched on. The rows expect an enable balance of 0 to block changes and 1, 2 and
// -1 to let them through, so a test for "greater than zero" in the action would break the -1 row.
void tst_GuideWalkAction::notifications_data()
{
    QTest::addColumn<bool>("registered");
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("enables"); // EnableChangeNotify: > 0 enables, < 0 disables
    QTest::addColumn<bool>("sent");
    QTest::newRow("executed") << true << true << int(fnExecutet) << 0 << true;
    QTest::newRow("executed, not registered") << false << true << int(fnExecutet) << 0 << false;
    QTest::newRow("executed, no tour") << true << false << int(fnExecutet) << 0 << false;
    QTest::newRow("changed, notification off") << true << true << int(fnChanged) << 0 << false;
    QTest::newRow("changed, notification on") << true << true << int(fnChanged) << 1 << true;
    QTest::newRow("changed, on twice") << true << true << int(fnChanged) << 2 << true;
    QTest::newRow("changed, driven below zero") << true << true << int(fnChanged) << -1 << true;
    QTest::newRow("changed, no tour") << true << false << int(fnChanged) << 1 << false;
}

void tst_GuideWalkAction::notifications()
{
    QFETCH(bool, registered);
    QFETCH(bool, active);
    QFETCH(int, kind);
    QFETCH(int, enables);
    QFETCH(bool, sent);
    Setup s;
    s.manager->active = active;
    TCustomGuideWalkAction action(&s.owner);
    if (registered)
        action.RegisterAction();
    // Makes as many calls as the size of enables, with its sign as the direction: 2 enables twice,
    // -1 disables once. The 7 passed here differs from the 3 notified below, so delivery cannot
    // depend on the two matching.
    for (int i = 0; i < qAbs(enables); ++i)
        action.EnableChangeNotify(7, enables > 0);
    // Drops the "register" line so that just the notification is compared.
    s.log.clear();
    action.FunctionNotification(3, TFunctionNotification(kind));
    QCOMPARE(s.log, sent ? QStringList({QStringLiteral("notify 3 %1").arg(kind == fnExecutet ? "executed" : "changed")})
                         : QStringList());
    if (registered)
        s.log.clear(); // the destructor unregisters
}

// An exception escaping a destructor would normally end the program, so the action has to catch
// the manager's failure and turn it into a warning.
void tst_GuideWalkAction::unregisterFailureNeverLeavesTheDestructor()
{
    Setup s;
    auto *action = new TCustomGuideWalkAction(&s.owner);
    action->RegisterAction();
    s.manager->failUnregister = true;
    // Must come before the delete that causes the warning. QtTest also fails the test if the
    // expected message does not appear.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Unregistering a guided-tour action failed")));
    delete action;
    // The action was given no identifier, hence nothing follows the space.
    QCOMPARE(s.log.last(), QStringLiteral("unregister "));
}

// Follows an identifier through three values: "old" and "mid" while unregistered, which must leave
// the log empty, then "new" while registered, which must move the registration to the new name.
void tst_GuideWalkAction::identifierChangeReRegisters()
{
    Setup s;
    // A control that carries an identifier and passes IPluginComponentOwner on to its owner,
    // as the push button does; its action is owned by it and so hears identifier changes.
    class Control : public QObject, public InterfaceAnswerer
    {
    public:
        explicit Control(QObject *owner) : QObject(owner), helper(new TUniqueComponentHelper(this)) {}
        // The action unregisters while the control can still pass the owner's interface on.
        ~Control() override { qDeleteAll(findChildren<TCustomGuideWalkAction *>(Qt::FindDirectChildrenOnly)); }
        // The control answers for its identifier through the helper and looks up the plug-in owner
        // in its parent on each query, so the action reaches the host of s.owner through two
        // steps.
        bool answerInterface(const QUuid &iid, IInterface *&obj) override
        {
            if (iid == IUniqueComponent::iid())
                return helper->answerInterface(iid, obj);
            if (iid == IPluginComponentOwner::iid())
                return answerWith(QueryObject<IPluginComponentOwner>(parent()).get(), obj);
            return false;
        }
        TUniqueComponentHelper *helper;
    } control(&s.owner);
    control.helper->SetUniqueIdent(QStringLiteral("old"));
    auto *action = new TCustomGuideWalkAction(&control);
    // Reads the helper's current value on each request, so the action holds no copy that could go
    // stale.
    action->OnGetIdentifier = [&control](QObject *, QString &ident) { ident = control.helper->UniqueIdent(); };

    IPtr<IUniqueComponentEventHandler> handler = QueryObject<IUniqueComponentEventHandler>(action);
    QVERIFY(!handler->BeforeUniqueIdentChange(control.helper)); // unregistered: False, no calls
    control.helper->SetUniqueIdent(QStringLiteral("mid"));
    QVERIFY(s.log.isEmpty());

    action->RegisterAction();
    control.helper->SetUniqueIdent(QStringLiteral("new"));
    // Unregistering has to happen while the helper still returns "mid"; done after the change, the
    // line would read "unregister new" and the manager would be told a name it never registered.
    QCOMPARE(s.log, QStringList({"register mid", "unregister mid", "register new"}));
    QVERIFY(action->IsRegistered());
    s.log.clear();
    handler.reset(); // interface references to a component are dropped before it goes
    delete action;
    QCOMPARE(s.log, QStringList({"unregister new"}));
}

void tst_GuideWalkAction::functionIndexByIdent()
{
    TwoFunctions action(nullptr);
    QCOMPARE(action.FunctionIndexByIdent(QString()), -1);
    action.idents = {QStringLiteral("x"), QStringLiteral("Same"), QStringLiteral("Same")};
    // Two entries match, at 1 and 2, and the first one wins. The next check shows that case
    // matters.
    QCOMPARE(action.FunctionIndexByIdent(QStringLiteral("Same")), 1);
    QCOMPARE(action.FunctionIndexByIdent(QStringLiteral("same")), -1);
    QCOMPARE(action.FunctionIndexOf(NewStringData(QStringLiteral("x")).get()), 0);
    action.idents = {QStringLiteral("a"), QString()};
    // Null string data counts as an empty identifier and so finds the second entry.
    QCOMPARE(action.FunctionIndexOf(nullptr), 1);
}

void tst_GuideWalkAction::baseActionDescribesNoFunctions()
{
    TCustomGuideWalkAction action(nullptr);
    action.SetIdentifier(QStringLiteral("stored"));
    action.SetCaption(QStringLiteral("Caption"));
    QCOMPARE(action.FunctionCount(), 0);
    QCOMPARE(StringDataToStr(action.ActionIdentifier(), true), QStringLiteral("stored"));
    // The events receive the stored value and may edit it, so "stored" becomes "stored+event"
    // rather than being replaced.
    action.OnGetIdentifier = [](QObject *, QString &s) { s += QStringLiteral("+event"); };
    action.OnGetCaption = [](QObject *, QString &s) { s = s.toUpper(); };
    action.OnGetFunctionIdent = [](QObject *, qint32 i, QString &s) { s = QString::number(i * 2); };
    QCOMPARE(StringDataToStr(action.ActionIdentifier(), true), QStringLiteral("stored+event"));
    QCOMPARE(StringDataToStr(action.ActionCaption(), true), QStringLiteral("CAPTION"));
    // The index reaches the event unchecked: 4 is accepted although the function count is 0, and 4
    // * 2 gives "8".
    QCOMPARE(StringDataToStr(action.FunctionIdent(4), true), QStringLiteral("8"));
    QCOMPARE(action.FunctionRect(0), QRect());
    QCOMPARE(action.FunctionValue(0), 0);
    QVERIFY(action.FunctionAvailable(0));
    IPtr<IStringData> caption = NewStringData(QStringLiteral("in"));
    IPtr<IStringData> hint;
    // Both texts are outputs: the "in" passed as the caption is overwritten, and the null hint
    // comes back readable as empty.
    action.FunctionCaption(0, caption, hint);
    QCOMPARE(StringDataToStr(caption, true), QString());
    QCOMPARE(StringDataToStr(hint, true), QString());
    bool flag1 = true, flag2 = true;
    QVERIFY(!action.FunctionFlags(0, flag1, flag2));
    // A false result leaves the caller's flags as they were.
    QVERIFY(flag1 && flag2);
    IPtr<IStringData> t1, t2;
    QCOMPARE(action.FunctionTexts(0, t1, t2), 0);
    // Even with a result of 0 the caller gets string objects, not null pointers.
    QVERIFY(t1 && t2);
}

// Availability depends on the ancestors as well: disabling or hiding the panel makes the control
// unavailable though the control itself is not touched.
void tst_GuideWalkAction::controlAvailability()
{
    QVERIFY(!TwoFunctions::IsControlAvailable(nullptr));
    QWidget window;
    auto *panel = new QWidget(&window);
    auto *control = new QWidget(panel);
    QVERIFY(!TwoFunctions::IsControlAvailable(control)); // no window yet
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(TwoFunctions::IsControlAvailable(control));
    panel->setEnabled(false);
    QVERIFY(!TwoFunctions::IsControlAvailable(control));
    panel->setEnabled(true);
    panel->hide();
    QVERIFY(!TwoFunctions::IsControlAvailable(control));
    panel->show();
    // A child added to a parent that is already visible stays hidden until it is shown.
    auto *late = new QWidget(control);
    QVERIFY(!TwoFunctions::IsControlAvailable(late)); // its window does not exist yet
    control->resize(40, 20);
    const QRect r = TwoFunctions::GetControlScreenRect(control);
    QCOMPARE(r.topLeft(), control->mapToGlobal(QPoint(0, 0)));
    QCOMPARE(r.size(), QSize(40, 20));
}

namespace {
// The hooks are plain functions without captures, so they write to a list at file level, which the
// test clears first.
QStringList hookLog;
void initHook(IGuideWalkAction *)
{
    hookLog << QStringLiteral("init");
}
void clickHook(IGuideWalkAction *, qint32 i, TFunctionNotification n)
{
    hookLog << QStringLiteral("click %1 %2").arg(i).arg(int(n));
}
} // namespace

void tst_GuideWalkAction::hooksAreCalledOnlyWhenAssigned()
{
    hookLog.clear();
    TCustomGuideWalkAction action(nullptr);
    GuideWalkPopupInit(&action);
    GuideWalkPopupUninit(&action);
    GuideWalkMenuItemClick(&action, 0, fnExecutet);
    QVERIFY(hookLog.isEmpty());
    GuideWalkPopupInitHook = initHook;
    GuideWalkMenuItemClickHook = clickHook;
    GuideWalkPopupInit(&action);
    // No uninit hook is assigned, so this call must pass silently and the log ends with two lines,
    // not three.
    GuideWalkPopupUninit(&action);
    GuideWalkMenuItemClick(&action, 0, fnExecutet);
    // The hooks are global and would outlast this test. They are reset before the comparison
    // because a failing QCOMPARE returns at once.
    GuideWalkPopupInitHook = nullptr;
    GuideWalkMenuItemClickHook = nullptr;
    QCOMPARE(hookLog, QStringList({"init", "click 0 0"}));
}

QTEST_MAIN(tst_GuideWalkAction)
#include "tst_GuideWalkAction.moc"
