#include "_QNButton.h"

#include "_dmGlobalRessourcesDataModules.h"
#include "RecordingPainter.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

class tst__QNButton : public QObject
{
    Q_OBJECT

private slots:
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

private:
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
    m_button->SetAutoSize(false);
    layout->addWidget(m_edit);
    layout->addWidget(m_button);
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    m_edit->setFocus();
    QVERIFY(m_edit->hasFocus());
}

void tst__QNButton::cleanup()
{
    delete m_form;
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
    m_button->SetCaption(QStringLiteral("Save && &Close"));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(m_button);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Button);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Save & Close"));
    QSignalSpy spy(m_button, &TQNButton::clicked);
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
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
    QCOMPARE(m_button->Caption(), QStringLiteral("Menu"));
    QStringList order;
    connect(m_button, &TQNButton::clicked, this, [&] { order << "OnClick"; });
    popup->OnInvalidate = [&](QObject *) { order << "popup"; };
    m_button->Click();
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
    button.SetImageList(dmGlobalRessourcesDataModules()->cxImageList16);
    QVERIFY(button.UseGlobalRessourceIcons());
    button.SetImageList(&own);
    QVERIFY(!button.UseGlobalRessourceIcons());
    button.SetUseGlobalRessourceIcons(true);
    button.SetImageList(nullptr);
    QVERIFY(button.UseGlobalRessourceIcons()); // nil leaves it
    {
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
    QVERIFY(skin->calls.filter("DrawButton(").first().contains(", '', "));
}

QTEST_MAIN(tst__QNButton)
#include "tst__QNButton.moc"
