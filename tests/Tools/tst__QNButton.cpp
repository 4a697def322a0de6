/*
 * Tests TQNButton both as a widget and as the object that menus, plug-ins and a guided tour see
 * through its interfaces. Many tests work on a form with a line edit and a button, built and shown
 * by init and deleted by cleanup; others make buttons of their own. The fakes stand at the far end
 * of the interfaces and write what they are told to one global log, which a test clears before it
 * compares exact texts and their order. Tests that check exact automatic sizes first fix the
 * screen resolution, which cleanup resets.
 */
#include "_QNButton.h"

#include "_dmGlobalRessourcesDataModules.h"
#include "_InterfaceData.h"
#include "_PluginComponentDef.h"
#include "_QNDPIScaling.h"
#include "ComponentState.h"
#include "RecordingPainter.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>
#include <QVBoxLayout>

namespace {

// Shared by all fakes and not cleared by init, so a test that compares it has to empty it first.
QStringList g_log;

class FakeMenuControl : public RefCountedObject<IQNMenuControl>
{
public:
    bool QueryInterface(const QUuid &iid, IInterface *&obj) override
    {
        return iid == IQNMenuControl::iid() ? answerWith(this, obj) : false;
    }
    void SetCaption(IStringData *AValue) override { g_log << "SetCaption " + StringDataToStr(AValue, false); }
    void SetEnabled(bool AValue) override { g_log << QString("SetEnabled %1").arg(AValue); }
    void SetVisible(bool AValue) override { g_log << QString("SetVisible %1").arg(AValue); }
    void SetChecked(bool AValue) override { g_log << QString("SetChecked %1").arg(AValue); }
    void SetHelpContext(qint32 AValue) override { g_log << QString("SetHelpContext %1").arg(AValue); }
    void SetHint(IStringData *AValue) override { g_log << "SetHint " + StringDataToStr(AValue, false); }
    void SetGroupIndex(quint8 AValue) override { g_log << QString("SetGroupIndex %1").arg(AValue); }
    // The expected lists contain neither this entry nor SetRadioItem, so a call to either would
    // show up as a surplus line.
    void SetShortCut(quint16) override { g_log << "SetShortCut"; }
    void SetRadioItem(bool) override { g_log << "SetRadioItem"; }
    void SubMenusChanged(bool AValue) override { g_log << QString("SubMenusChanged %1").arg(AValue); }
    QRect GetScreenRect() override { return {}; }
};

class FakeListener : public RefCountedObject<IQNMenuActionControlListener>
{
public:
    explicit FakeListener(QString name) : m_name(std::move(name)) {}
    bool QueryInterface(const QUuid &iid, IInterface *&obj) override
    {
        return iid == IQNMenuActionControlListener::iid() ? answerWith(this, obj) : false;
    }
    void ControlChanged(IQNMenuActionControl *, quint8 AKind) override
    {
        // Gives lines such as "second 1": the listener's name and the kind of change.
        g_log << QString("%1 %2").arg(m_name).arg(AKind);
    }
    QString m_name;
};

class FakeCallBack : public RefCountedObject<IUserButtonCallBack>
{
public:
    bool QueryInterface(const QUuid &iid, IInterface *&obj) override
    {
        return iid == IUserButtonCallBack::iid() ? answerWith(this, obj) : false;
    }
    void UserButtonNotify(IQNUserButton *, bool AValue) override { g_log << QString("notify %1").arg(AValue); }
};

// An outside tour manager that logs who registers and unregisters.
class FakeTourManager : public RefCountedObject<IGuideWalkManager>
{
public:
    bool QueryInterface(const QUuid &iid, IInterface *&obj) override
    {
        return iid == IGuideWalkManager::iid() ? answerWith(this, obj) : false;
    }
    void RegisterAction(IGuideWalkAction *) override { g_log << "register"; }
    void UnRegisterAction(IGuideWalkAction *) override { g_log << "unregister"; }
    void FunctionNotification(IGuideWalkAction *, qint32, TFunctionNotification) override { g_log << "notify"; }
    bool IsGuideWalkActive() override { return true; }
};

class FakeTourHost : public RefCountedObject<IPluginHost>
{
public:
    bool QueryInterface(const QUuid &iid, IInterface *&obj) override
    {
        return iid == IPluginHost::iid() ? answerWith(this, obj) : false;
    }
    IPtr<IGuideWalkManager> GetGuideWalkManager() override { return manager; }
    // Null until a test sets it, so the host can also stand for one without a tour.
    IPtr<IGuideWalkManager> manager;
};

// A form that sits in a plug-in host, by default one without a tour manager.
class TourOwner : public QWidget, public IPluginComponentOwner, public InterfaceAnswerer
{
public:
    QN_COMPONENT_IINTERFACE
    bool answerInterface(const QUuid &iid, IInterface *&obj) override
    {
        return iid == IPluginComponentOwner::iid() ? answerWith(static_cast<IPluginComponentOwner *>(this), obj)
                                                   : false;
    }
    qint32 PluginComponentOwnerReserved1() override { return 0; }
    IPtr<IPluginHost> GetPluginHost() override { return host; }
    qint32 PluginComponentOwnerReserved3() override { return 0; }
    // Null by default. The form answers IPluginComponentOwner all the same, and that is enough for
    // a button on it to get its tour action.
    IPtr<IPluginHost> host;
};

} // namespace

class tst__QNButton : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before and cleanup after every test function, and again for each data row,
    // so no test sees the form of another.
    void init();
    void cleanup();
    void takesFocusBeforeClickHandlers();
    void keysClick_data();
    void keysClick();
    void acceleratorClicksOnlyFocusableButton();
    void mouseClicksOnlyWhenReleasedInside();
    void autoSizeFollowsCaption();
    void accessibleNameRoleAndPress();
    void defaults();
    void keyDownHandlerPreventsClick();
    void looksFollowMouseAndDrawMouse();
    void clickPopUpCaptionAndOrder();
    void autoSizeRefusesOutsideSizes();
    void imageListFlagsSharedLists();
    void paintsThroughThePainter();
    void menuControlGetsTheStateInOrder();
    void listenersHearLastFirst();
    void executeViews();
    void releaseHandsTheLifetimeOver();
    void menuAnswers();
    void actionLinkFollowsWhileEqual();
    void guidedTourAction();
    void madeInCodeIsLoadedAtOnce();
    void builtByAFormLoadsWithTheForm();
    void switchedImageListKeepsReachingTheButton();
    void toolbarPlaceIsAProperty();
    void doubleClickRaisesOnDblClick();
    void unRegisterGuideWalkAction();

private:
    // Owns the edit and the button; deleting the form in cleanup takes both along.
    QWidget *m_form = nullptr;
    QLineEdit *m_edit = nullptr;
    TQNButton *m_button = nullptr;
};

void tst__QNButton::init()
{
    m_form = new QWidget;
    auto *layout = new QVBoxLayout(m_form);
    m_edit = new QLineEdit(m_form);
    m_button = new TQNButton(m_form);
    m_button->SetCaption(QStringLiteral("&Create"));
    // An automatically sized button refuses sizes from outside, so this has to be off for the
    // layout to set its width.
    m_button->SetAutoSize(false);
    layout->addWidget(m_edit);
    layout->addWidget(m_button);
    m_form->show();
    m_form->activateWindow();
    // A widget only gets the keyboard focus in an active window, so the focus must not be set
    // before this wait is over.
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    m_edit->setFocus();
    QVERIFY(m_edit->hasFocus());
}

void tst__QNButton::cleanup()
{
    delete m_form;
    // Reset here and not in the tests, because a failed check leaves its test function early.
    SetScreenPixelsPerInchSource({});
}

void tst__QNButton::takesFocusBeforeClickHandlers()
{
    // An editor that commits on losing the focus has done so before OnClick runs.
    QString committed;
    connect(m_edit, &QLineEdit::editingFinished, this, [&] { committed = m_edit->text(); });
    QTest::keyClicks(m_edit, QStringLiteral("pending"));
    bool hadFocus = false;
    QString seenByHandler;
    connect(m_button, &TQNButton::clicked, this, [&] {
        hadFocus = m_button->hasFocus();
        seenByHandler = committed;
    });
    // Click moves the focus to the button first, the edit then emits editingFinished, and only
    // after that does clicked run. In any other order the handler would still see an empty text.
    m_button->Click();
    QVERIFY(hadFocus);
    QCOMPARE(seenByHandler, QStringLiteral("pending"));
}

void tst__QNButton::keysClick_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("clicks");
    QTest::newRow("Space") << int(Qt::Key_Space) << 1;
    QTest::newRow("Return") << int(Qt::Key_Return) << 1;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << 1;
    QTest::newRow("A") << int(Qt::Key_A) << 0;
}

void tst__QNButton::keysClick()
{
    QFETCH(int, key);
    QFETCH(int, clicks);
    m_button->setFocus();
    QSignalSpy spy(m_button, &TQNButton::clicked);
    QTest::keyClick(m_button, Qt::Key(key));
    QCOMPARE(spy.count(), clicks);
}

void tst__QNButton::acceleratorClicksOnlyFocusableButton()
{
    QSignalSpy spy(m_button, &TQNButton::clicked);
    // The key goes to the edit, which has the focus; the "&C" in the caption makes Alt+C the
    // button's accelerator.
    QTest::keyClick(m_edit, Qt::Key_C, Qt::AltModifier);
    QCOMPARE(spy.count(), 1);
    QVERIFY(m_button->hasFocus());

    m_edit->setFocus();
    m_button->setEnabled(false);
    QTest::keyClick(m_edit, Qt::Key_C, Qt::AltModifier);
    QCOMPARE(spy.count(), 1);
}

void tst__QNButton::mouseClicksOnlyWhenReleasedInside()
{
    QSignalSpy spy(m_button, &TQNButton::clicked);
    QTest::mouseClick(m_button, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QTest::mouseClick(m_button, Qt::RightButton);
    QCOMPARE(spy.count(), 1);
    QTest::mousePress(m_button, Qt::LeftButton);
    QVERIFY(m_button->IsPressed());
    // Releasing outside the button ends the pressed state but must not count as a click.
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, QPoint(-5, -5));
    QVERIFY(!m_button->IsPressed());
    QCOMPARE(spy.count(), 1);
}

void tst__QNButton::autoSizeFollowsCaption()
{
    TQNButton button;
    button.SetAutoSize(false);
    button.resize(135, 23);
    button.SetCaption(QStringLiteral("A far longer caption than the button is wide"));
    QCOMPARE(button.size(), QSize(135, 23));
    button.SetAutoSize(true);
    button.show();
    QVERIFY(button.width() > 135);
    const int wide = button.width();
    button.SetCaption(QStringLiteral("OK"));
    QVERIFY(button.width() < wide);
}

void tst__QNButton::accessibleNameRoleAndPress()
{
    // A double ampersand stands for a real one and a single ampersand marks the accelerator, so
    // the spoken name is "Save & Close".
    m_button->SetCaption(QStringLiteral("Save && &Close"));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(m_button);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Button);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Save & Close"));
    QSignalSpy spy(m_button, &TQNButton::clicked);
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press action does not click within the call. The click comes through the event loop, so
    // the count is still 0 here and is waited for on the next line.
    QCOMPARE(spy.count(), 0);
    QTRY_COMPARE(spy.count(), 1);
}

void tst__QNButton::defaults()
{
    TQNButton button;
    QVERIFY(button.AutoSize());
    QVERIFY(button.ShowCaption());
    QVERIFY(button.ShowBoarder());
    QVERIFY(button.MouseOverBoarder());
    QVERIFY(button.DrawMouse());
    QVERIFY(!button.IconLeft());
    QCOMPARE(button.ImageIndex(), -1);
    QCOMPARE(button.ImageList(), nullptr);
    QCOMPARE(button.Color(), QColor(0xD5, 0xD0, 0xC8));
    QVERIFY(!button.ParentColor());
    QCOMPARE(button.Anchors(), int(akLeft | akTop));
    QCOMPARE(button.Align(), int(alNone));
    QCOMPARE(button.Layout(), int(blGlyphLeft));
    QVERIFY(!button.PrintMe());
    QVERIFY(button.AutoMenuVisible());
    QVERIFY(!button.MenusVisible());
    QCOMPARE(button.MenuType(), int(qnmtButton));
    QCOMPARE(button.MenuViewLevel(), int(qnViewLevels({mvlSmallIconWithText, mvlSmallIcon})));
    QVERIFY(!button.UseGlobalRessourceIcons());
    QCOMPARE(button.focusPolicy(), Qt::StrongFocus);
    QVERIFY(button.UniqueComponentHelper());
}

void tst__QNButton::keyDownHandlerPreventsClick()
{
    m_button->setFocus();
    QSignalSpy spy(m_button, &TQNButton::clicked);
    // The handler gets the key by reference; setting it to 0 swallows the key before the button
    // can click.
    m_button->OnKeyDown = [](TQNButton *, int &key, Qt::KeyboardModifiers) { key = 0; };
    QTest::keyClick(m_button, Qt::Key_Space);
    QCOMPARE(spy.count(), 0);
    m_button->OnKeyDown = nullptr;
    QTest::keyClick(m_button, Qt::Key_Space, Qt::ShiftModifier); // shift keys are not looked at
    QCOMPARE(spy.count(), 1);
}

void tst__QNButton::looksFollowMouseAndDrawMouse()
{
    qn::ScopedRecordingSkin skin;
    m_form->setFocus();
    // Paints at once and returns the state from the last DrawButton record. section counts from 0,
    // so 2 picks the third field, after the rectangle and the quoted text.
    const auto lastState = [&] {
        skin->calls.clear();
        m_button->repaint();
        const QStringList draws = skin->calls.filter("DrawButton(");
        return draws.isEmpty() ? QString() : draws.last().section(", ", 2, 2);
    };
    QTest::mousePress(m_button, Qt::RightButton);
    QCOMPARE(m_button->IsPressed(), false); // the right button gives no pressed look
    QTest::mouseRelease(m_button, Qt::RightButton);
    QTest::mousePress(m_button, Qt::LeftButton);
    QVERIFY(m_button->IsPressed());
    QCOMPARE(lastState(), QStringLiteral("Pressed"));
    m_button->SetDrawMouse(false);
    QCOMPARE(lastState(), QStringLiteral("Default")); // it has the focus from the press
    m_button->SetDrawMouse(true);
    QTest::mouseRelease(m_button, Qt::LeftButton);
    QCOMPARE(lastState(), QStringLiteral("Default"));
    // Disabled wins over the focus look that the button had just before.
    m_button->setEnabled(false);
    QCOMPARE(lastState(), QStringLiteral("Disabled"));
}

void tst__QNButton::clickPopUpCaptionAndOrder()
{
    auto *popup = new TQNPopupMenu(m_form);
    popup->SetCaption(QStringLiteral("Menu"));
    m_button->SetClickPopUp(popup);
    QCOMPARE(m_button->Caption(), QStringLiteral("Menu"));
    m_button->SetCaption(QStringLiteral("Own"));
    // While a popup is attached its caption covers the button's own. "Own" is stored nevertheless
    // and shows again once the popup has been deleted.
    QCOMPARE(m_button->Caption(), QStringLiteral("Menu"));
    QStringList order;
    connect(m_button, &TQNButton::clicked, this, [&] { order << "OnClick"; });
    popup->OnInvalidate = [&](QObject *) { order << "popup"; };
    m_button->Click();
    // value gives an empty string for a missing entry, so a call that never came fails the
    // comparison instead of reading past the list.
    QCOMPARE(order.value(0), QStringLiteral("OnClick"));
    QCOMPARE(order.value(1), QStringLiteral("popup"));
    delete popup;
    QCOMPARE(m_button->ClickPopUp(), nullptr);
    QCOMPARE(m_button->Caption(), QStringLiteral("Own"));
}

void tst__QNButton::autoSizeRefusesOutsideSizes()
{
    TQNButton button;
    button.SetCaption(QStringLiteral("OK"));
    button.show();
    const QSize automatic = button.size();
    // With AutoSize on the button returns to its measured size at once; the same resize succeeds
    // after switching it off.
    button.resize(200, 60);
    QCOMPARE(button.size(), automatic);
    button.SetAutoSize(false);
    button.resize(200, 60);
    QCOMPARE(button.size(), QSize(200, 60));
    // ShowCaption off: neither painted nor measured, yet Caption still reads it.
    button.SetShowCaption(false);
    button.SetAutoSize(true);
    QCOMPARE(button.GetDisplayCaption(), QString());
    QCOMPARE(button.Caption(), QStringLiteral("OK"));
    QVERIFY(button.width() < automatic.width());
}

void tst__QNButton::imageListFlagsSharedLists()
{
    TQNButton button;
    qn::ImageList own(16, 16);
    // Choosing the shared list sets the flag by itself, and choosing any other list clears it.
    button.SetImageList(dmGlobalRessourcesDataModules()->cxImageList16);
    QVERIFY(button.UseGlobalRessourceIcons());
    button.SetImageList(&own);
    QVERIFY(!button.UseGlobalRessourceIcons());
    button.SetUseGlobalRessourceIcons(true);
    button.SetImageList(nullptr);
    QVERIFY(button.UseGlobalRessourceIcons()); // nil leaves it
    {
        // Dies at the closing brace while still in use; the button must then forget it and not
        // keep a dangling pointer.
        qn::ImageList temporary(16, 16);
        button.SetImageList(&temporary);
    }
    QCOMPARE(button.ImageList(), nullptr);
}

void tst__QNButton::paintsThroughThePainter()
{
    qn::ScopedRecordingSkin skin;
    skin->calls.clear();
    m_button->repaint();
    QVERIFY(skin->calls.filter("DrawButton(").size() == 1);
    // The text field handed to the painter is empty although the button has the caption "&Create".
    QVERIFY(skin->calls.filter("DrawButton(").first().contains(", '', "));
}

void tst__QNButton::menuControlGetsTheStateInOrder()
{
    g_log.clear();
    IPtr<IQNMenu> menu = Supports<IQNMenu>(static_cast<IQNMenu *>(m_button));
    QVERIFY(menu);
    // Set before the control is attached, because a later change of the hint alone is not passed
    // on; the first full report does carry it.
    m_button->SetHint(QStringLiteral("tip"));
    IPtr<IQNMenuControl> control(new FakeMenuControl);
    menu->SetMenuControl(control.get());
    QCOMPARE(g_log, (QStringList{"SetCaption &Create", "SetEnabled 1", "SetVisible 1", "SetChecked 0",
                        "SetHelpContext 0", "SetHint tip", "SetGroupIndex 0"}));
    g_log.clear();
    m_button->SetHint(QStringLiteral("other")); // a hint alone is not pushed
    m_button->SetImageIndex(2);                 // nor an image index
    QCOMPARE(g_log, QStringList());
    m_button->setEnabled(false);
    // Entry 1 is where the full report has the enabled state, straight after the caption.
    QCOMPARE(g_log.value(1), QStringLiteral("SetEnabled 0"));
    g_log.clear();
    menu->SetMenuControl(nullptr);
    // Detaching sends the old control one last message, that there are no submenus any more.
    QCOMPARE(g_log, QStringList{"SubMenusChanged 0"});
    QCOMPARE(m_button->MenuControl(), nullptr);
}

void tst__QNButton::listenersHearLastFirst()
{
    g_log.clear();
    auto *button = new TQNButton(m_form);
    IPtr<IQNMenuActionControl> view = Supports<IQNMenuActionControl>(static_cast<IQNMenu *>(button));
    QVERIFY(view);
    IPtr<IInterface> first(new FakeListener("first"));
    IPtr<IInterface> second(new FakeListener("second"));
    // The return value is the listener's position in the list. Notices run from the highest
    // position down, so the one added last hears first.
    QCOMPARE(view->AddListener(first.get()), 0);
    QCOMPARE(view->AddListener(second.get()), 1);
    button->SetCaption(QStringLiteral("x"));
    QCOMPARE(g_log, (QStringList{"second 1", "first 1"}));
    g_log.clear();
    view->SetMenusVisible(true);
    QCOMPARE(g_log, (QStringList{"second 1", "first 1"}));
    g_log.clear();
    view->SetMenusVisible(true); // unchanged
    button->SetAutoMenuVisible(false);
    view->SetMenusVisible(false); // not while AutoMenuVisible is off
    QVERIFY(button->MenusVisible());
    QCOMPARE(g_log, QStringList());
    view->RemoveListener(second.get());
    // The reference is let go before the delete, so that it does not point to a destroyed button
    // afterwards.
    view = IPtr<IQNMenuActionControl>();
    delete button;
    // The listener still registered hears kind 0 as the button goes; the removed one hears
    // nothing.
    QCOMPARE(g_log, QStringList{"first 0"});
}

void tst__QNButton::executeViews()
{
    g_log.clear();
    QSignalSpy spy(m_button, &TQNButton::clicked);
    IPtr<IQNMenu> menu = Supports<IQNMenu>(static_cast<IQNMenu *>(m_button));
    IPtr<IQNMenuActionControl> view = Supports<IQNMenuActionControl>(static_cast<IQNMenu *>(m_button));
    // With no popup attached, Execute on either view is an ordinary click.
    menu->Execute(0);
    view->Execute(0);
    QCOMPARE(spy.count(), 2);

    auto *popup = new TQNPopupMenu(m_form);
    m_button->SetClickPopUp(popup);
    IPtr<IInterface> listener(new FakeListener("l"));
    view->AddListener(listener.get());
    IPtr<IQNMenuControl> control(new FakeMenuControl);
    menu->SetMenuControl(control.get());
    g_log.clear();
    // Each view remembers the last counter it saw, starting from its own value. With the counter
    // at 0 the action view finds no difference, while the menu view, starting at -1, reports once
    // and is then up to date. A counter of 5 makes the action view report too.
    popup->SetLastChangedCounter(0);
    // The action view compares with 0 first: nobody hears of it.
    view->Execute(0);
    QCOMPARE(g_log.filter("l "), QStringList());
    // The menu view compares with -1 first: the control hears once.
    menu->Execute(0);
    menu->Execute(0);
    QCOMPARE(g_log.filter("SubMenusChanged"), QStringList{"SubMenusChanged 1"});
    // Still the two clicks from before the popup was attached: with a popup, Execute looks for
    // changes and does not click.
    QCOMPARE(spy.count(), 2);
    popup->SetLastChangedCounter(5);
    view->Execute(0);
    QCOMPARE(g_log.filter("l "), QStringList{"l 2"});
    // The button lives on until cleanup, so the fakes are taken off it here.
    menu->SetMenuControl(nullptr);
    view->RemoveListener(listener.get());
}

void tst__QNButton::releaseHandsTheLifetimeOver()
{
    g_log.clear();
    // The QPointer turns null when the button is destroyed, which makes the moment of deletion
    // visible to the checks below.
    QPointer<TQNButton> button = new TQNButton(m_form);
    {
        // Before Release a count that drops to 0 frees nothing.
        IPtr<IQNUserButton> user = Supports<IQNUserButton>(static_cast<IQNMenu *>(button.data()));
        QVERIFY(user);
    }
    QVERIFY(button);
    IPtr<IQNUserButton> user = Supports<IQNUserButton>(static_cast<IQNMenu *>(button.data()));
    IPtr<IUserButtonCallBack> callBack(new FakeCallBack);
    button->SetUserButtonCallBack(callBack.get());
    button->Click();
    QCOMPARE(g_log, QStringList{"notify 1"});
    user->UserRelease();
    // Release reports 0 to the callback but deletes nothing yet, since user still holds a
    // reference.
    QCOMPARE(g_log, (QStringList{"notify 1", "notify 0"}));
    QVERIFY(button->UsesInterfaceRefCounting());
    QVERIFY(button);
    user = IPtr<IQNUserButton>(); // the last reference: the button goes, once
    QVERIFY(!button);
    // The deletion itself sends no further notice.
    QCOMPARE(g_log.size(), 2);
}

void tst__QNButton::menuAnswers()
{
    IPtr<IQNMenu> menu = Supports<IQNMenu>(static_cast<IQNMenu *>(m_button));
    QCOMPARE(StringDataToStr(menu->GetCaption(), false), QStringLiteral("&Create"));
    QVERIFY(!menu->HasDropDown());
    QCOMPARE(menu->GetGlobalImageIndex(), -1);
    QVERIFY(menu->GetIcon(0).isNull());
    QVERIFY(menu->GetVisibleOnRibbon());
    QCOMPARE(menu->GetMenuQuery4(), 0);
    m_button->SetImageIndex(4);
    // An image index alone says nothing about the shared icons; -1 is the answer until the button
    // is told to use them.
    QCOMPARE(menu->GetGlobalImageIndex(), -1);
    m_button->SetUseGlobalRessourceIcons(true);
    QCOMPARE(menu->GetGlobalImageIndex(), 4);
    IPtr<IQNMenuActionControl> view = Supports<IQNMenuActionControl>(static_cast<IQNMenu *>(m_button));
    QVERIFY(!view->GetVisible()); // MenusVisible is off
    QVERIFY(Supports<IUniqueComponent>(static_cast<IQNMenu *>(m_button)));
    QVERIFY(!Supports<IPluginComponentOwner>(static_cast<IQNMenu *>(m_button)));
    IPtr<IQNComponentPrinterOptions> printing = Supports<IQNComponentPrinterOptions>(static_cast<IQNMenu *>(m_button));
    QVERIFY(printing && !printing->GetPrintMe());
}

void tst__QNButton::actionLinkFollowsWhileEqual()
{
    QAction action(QStringLiteral("Save"));
    // QAction has no image index of its own, so it travels as a dynamic property.
    action.setProperty("ImageIndex", 3);
    m_button->SetAction(&action);
    QCOMPARE(m_button->Caption(), QStringLiteral("Save"));
    QCOMPARE(m_button->ImageIndex(), 3);
    // The link holds only as long as both sides are equal. "Save" on both lets "Save all" come
    // through; after "Mine" the action's new text no longer reaches the button.
    QVERIFY(m_button->ActionLink()->IsCaptionLinked());
    action.setText(QStringLiteral("Save all"));
    QCOMPARE(m_button->Caption(), QStringLiteral("Save all"));
    // A caption of the button's own stays.
    m_button->SetCaption(QStringLiteral("Mine"));
    action.setText(QStringLiteral("Store"));
    QCOMPARE(m_button->Caption(), QStringLiteral("Mine"));
    // An image index that differs is not linked.
    m_button->SetImageIndex(-1);
    action.setProperty("ImageIndex", 5);
    // Setting a dynamic property does not emit changed, so it is sent by hand. Without it the
    // check would pass without the link ever having looked.
    emit action.changed();
    QCOMPARE(m_button->ImageIndex(), -1);
    // Without a click handler of its own the button runs the action.
    TQNButton plain(m_form);
    plain.SetAction(&action);
    QSignalSpy triggered(&action, &QAction::triggered);
    plain.Click();
    QCOMPARE(triggered.count(), 1);
    action.setEnabled(false);
    // The enabled state follows the action as well.
    QVERIFY(!plain.isEnabled());
}

void tst__QNButton::guidedTourAction()
{
    QVERIFY(!m_button->GuideWalkAction()); // the test form offers no tour host
    TourOwner owner;
    auto *button = new TQNButton(&owner);
    button->SetCaption(QStringLiteral("&Run"));
    button->SetHint(QStringLiteral("Runs it"));
    TQNButtonGuideWalkAction *tour = button->GuideWalkAction();
    QVERIFY(tour);
    QCOMPARE(tour->FunctionCount(), 1);
    // There is only one function, number 0, yet index 5 gets the same answers: the index is not
    // checked against the count.
    for (int index : {0, 5}) {
        QCOMPARE(StringDataToStr(tour->FunctionIdent(index), false), QStringLiteral("0"));
        IPtr<IStringData> caption, hint;
        tour->FunctionCaption(index, caption, hint);
        QCOMPARE(StringDataToStr(caption, false), QStringLiteral("&Run"));
        QCOMPARE(StringDataToStr(hint, false), QStringLiteral("Runs it"));
        QVERIFY(!tour->FunctionAvailable(index)); // the form's window does not exist yet
    }
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QVERIFY(tour->FunctionAvailable(0));
    QCOMPARE(tour->FunctionRect(3).size(), button->size());
    button->hide();
    // Availability follows the button's visibility, not just that of the form.
    QVERIFY(!tour->FunctionAvailable(0));
}

void tst__QNButton::madeInCodeIsLoadedAtOnce()
{
    // No polish, no window: the button sizes itself as soon as it exists and at every change.
    SetScreenPixelsPerInchSource([] { return 96; });
    TQNButton button;
    QVERIFY(!button.IsLoading());
    // The smallest size, without caption or image. An image adds 6 pixels each way: a list of 32
    // gives 38 by 38.
    QCOMPARE(button.size(), QSize(30, 25));
    qn::ImageList icons(32, 32);
    button.SetImageList(&icons);
    QCOMPARE(button.size(), QSize(38, 38));
    button.SetAutoSize(false);
    button.resize(120, 30);
    QCOMPARE(button.size(), QSize(120, 30));
}

void tst__QNButton::builtByAFormLoadsWithTheForm()
{
    // As a form description sets it up: bounds and caption first, AutoSize off after them.
    SetScreenPixelsPerInchSource([] { return 96; });
    QWidget form;
    qn::setForm(&form);
    // Until endLoading the form counts as being built, and a button made below it, even inside a
    // panel, counts as loading too.
    qn::beginLoading(&form);
    auto *panel = new QWidget(&form);
    auto *button = new TQNButton(panel);
    QVERIFY(button->IsLoading());
    // AutoSize is still on at this point, but a loading button accepts the bounds. Because it is
    // off before endLoading, 135 by 23 survives.
    button->setGeometry(10, 10, 135, 23);
    button->SetCaption(QStringLiteral("&Create OEM Brand-Tile"));
    button->SetAutoSize(false);
    auto *sized = new TQNButton(panel);
    sized->SetCaption(QStringLiteral("OK"));
    QCOMPARE(sized->size(), QSize(75, 25)); // not before the form is complete
    qn::endLoading(&form);
    QVERIFY(!button->IsLoading());
    QCOMPARE(button->geometry(), QRect(10, 10, 135, 23));
    // Loading has ended, so the measuring put off until then now replaces the provisional 75 by
    // 25.
    QCOMPARE(sized->size(), QSize(30, 25));
    // Made in code on the finished form: loaded at once.
    auto *later = new TQNButton(panel);
    QVERIFY(!later->IsLoading());
}

void tst__QNButton::switchedImageListKeepsReachingTheButton()
{
    SetScreenPixelsPerInchSource([] { return 96; });
    TQNButton button;
    auto *first = new qn::ImageList(16, 16);
    qn::ImageList second(16, 16);
    button.SetImageList(first);
    button.SetImageList(&second);
    delete first; // the old list goes: nothing of the new one is touched
    QCOMPARE(button.ImageList(), &second);
    QCOMPARE(button.size(), QSize(22, 22));
    // The button has to listen to the new list after the switch: its size goes from 16 + 6 = 22 to
    // 24 + 6 = 30.
    second.setSize(QSize(24, 24));
    QCOMPARE(button.size(), QSize(30, 30));
    // The list in use going still clears the property.
    {
        qn::ImageList third(32, 32);
        button.SetImageList(&third);
        QCOMPARE(button.size(), QSize(38, 38));
    }
    QCOMPARE(button.ImageList(), nullptr);
    // Without a list the button measures itself again and falls back to the smallest size.
    QCOMPARE(button.size(), QSize(30, 25));
}

void tst__QNButton::toolbarPlaceIsAProperty()
{
    TQNButton button;
    QCOMPARE(button.property("ToolbarAlign").toInt(), int(alNone));
    QCOMPARE(button.property("ToolbarPos").toInt(), 0);
    // setProperty returns true only for a property declared in the class; an undeclared name would
    // be stored as a dynamic property and give false.
    QVERIFY(button.setProperty("ToolbarAlign", int(alRight)));
    QVERIFY(button.setProperty("ToolbarPos", 3));
    QCOMPARE(button.ToolbarAlign(), int(alRight));
    QCOMPARE(button.ToolbarPos(), 3);
    // Without a tool-bar container the button keeps its own place and size.
    QCOMPARE(button.Align(), int(alNone));
    QCOMPARE(button.size(), button.sizeHint());
}

void tst__QNButton::doubleClickRaisesOnDblClick()
{
    // Through the window system, as the user double-clicks: press, release, press, release.
    QWindow *window = m_form->windowHandle();
    // The events go to the form's window, so the position must be in the form's coordinates.
    const QPoint centre = m_button->mapTo(m_form, m_button->rect().center());
    QSignalSpy clicks(m_button, &TQNButton::clicked);
    QSignalSpy doubleClicks(m_button, &TQNButton::OnDblClick);
    QTest::mouseDClick(window, Qt::LeftButton, {}, centre);
    QCOMPARE(doubleClicks.count(), 1);
    QCOMPARE(clicks.count(), 1); // the first press and release click, the second does not
    QVERIFY(!m_button->IsPressed());
    QTest::mouseDClick(window, Qt::RightButton, {}, centre);
    QCOMPARE(doubleClicks.count(), 1);
    // A plain click afterwards clicks again.
    QTest::mouseClick(window, Qt::LeftButton, {}, centre, QTest::mouseDoubleClickInterval);
    QCOMPARE(clicks.count(), 2);
}

void tst__QNButton::unRegisterGuideWalkAction()
{
    g_log.clear();
    IPtr<IGuideWalkManager> manager(new FakeTourManager);
    IPtr<FakeTourHost> host(new FakeTourHost);
    // Filled in before the button exists, because the button reaches the manager through its
    // owner's host.
    host->manager = manager;
    TourOwner owner;
    owner.host = IPtr<IPluginHost>(host.get());
    auto *button = new TQNButton(&owner);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    // Exactly one registration, although the button was made before the form was shown.
    QCOMPARE(g_log, QStringList{"register"});
    QVERIFY(button->GuideWalkAction()->IsRegistered());
    button->UnRegisterGuideWalkAction();
    QCOMPARE(g_log, (QStringList{"register", "unregister"}));
    QVERIFY(!button->GuideWalkAction()->IsRegistered());
    button->UnRegisterGuideWalkAction(); // not registered: nothing
    QCOMPARE(g_log.size(), 2);
    // A button without a tour action has nothing to withdraw.
    m_button->UnRegisterGuideWalkAction();
    delete button;
    // Already withdrawn, so destroying the button must not unregister a second time.
    QCOMPARE(g_log.size(), 2);
}

QTEST_MAIN(tst__QNButton)
#include "tst__QNButton.moc"
