#include "_QNButton.h"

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

QTEST_MAIN(tst__QNButton)
#include "tst__QNButton.moc"
