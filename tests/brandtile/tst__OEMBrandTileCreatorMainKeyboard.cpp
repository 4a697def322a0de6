// The main dialog driven from the keyboard: tab order, Space and Enter, accelerators, and the
// focus that a button takes before its click handler runs.
#include "_OEMBrandTileCreatorMain.h"

#include <_FrameworkStartup.h>
#include <_halvornLinkLabel.h>
#include <_QNButton.h>
#include <_QNGroupBoxEx.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

// Each test function and each data row runs on its own TForm1: init() shows a new one and
// cleanup() deletes it. The tests can therefore disconnect handlers, disable buttons and move the
// focus without affecting one another. The framework itself is started once for the whole run.
class tst__OEMBrandTileCreatorMainKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void tabOrder();
    void spaceAndEnterClick_data();
    void spaceAndEnterClick();
    void altCPressesCreate();
    void focusTakenBeforeTheClick();
    void disabledButtonLetsTheAcceleratorGo();
    void accessibleControls();
    void paintedBySkin();

private:
    template <class T> T *child(const char *name) const
    {
        // The lookup is by object name and type through the whole widget tree, so a renamed
        // control or a wrong T gives null. The assertion stops on that in builds where Q_ASSERT is
        // active. The form keeps ownership of the result, which is valid until cleanup().
        T *w = m_form->findChild<T *>(QLatin1String(name));
        Q_ASSERT(w);
        return w;
    }
    // The dialog's own handlers open dialogs; the tests watch the clicks instead.
    QSignalSpy *watch(const char *name)
    {
        TQNButton *button = child<TQNButton>(name);
        // With m_form as receiver and a null method, this drops every connection from this signal
        // to the form and leaves other receivers connected. It has to come before the first
        // simulated key.
        QObject::disconnect(button, &TQNButton::clicked, m_form, nullptr);
        // The caller owns the spy. The tests hold it in a unique_ptr, so it is gone before
        // cleanup() deletes the button it listens to.
        return new QSignalSpy(button, &TQNButton::clicked);
    }

    TForm1 *m_form = nullptr;
};

void tst__OEMBrandTileCreatorMainKeyboard::initTestCase()
{
    FrameworkInitialize();
}

void tst__OEMBrandTileCreatorMainKeyboard::cleanupTestCase()
{
    FrameworkFinalize();
}

void tst__OEMBrandTileCreatorMainKeyboard::init()
{
    m_form = new TForm1;
    m_form->show();
    m_form->activateWindow();
    // Keyboard focus belongs to the active window, so a test that ran before activation would find
    // no focus widget or the wrong one.
    QVERIFY(QTest::qWaitForWindowActive(m_form));
}

void tst__OEMBrandTileCreatorMainKeyboard::cleanup()
{
    delete m_form;
    m_form = nullptr;
}

void tst__OEMBrandTileCreatorMainKeyboard::tabOrder()
{
    // "&Close", "&Create OEM Brand-Tile", the table (with its navigator), the title, the RTF
    // path, "...", "Edit".
    QCOMPARE(QApplication::focusWidget(), child<QWidget>("QNButton1"));
    // Each call sends Tab to whatever holds the focus now and returns the widget that took it, so
    // consecutive calls walk the order one step at a time.
    const auto tab = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget();
    };
    QCOMPARE(tab(), child<QWidget>("QNButton2"));
    QWidget *table = tab();
    // This proves only that the focus went somewhere inside the group box, whichever inner widget
    // took it.
    QVERIFY(child<QWidget>("QNGroupBoxEx1")->isAncestorOf(table));
    QWidget *w = table;
    // The table and its navigator may hold several tab stops, so up to five more tabs are allowed.
    // If the title is still not reached, the loop ends and the comparison below fails instead of
    // running round for good.
    for (int i = 0; i < 5 && w != child<QWidget>("edtWelcomeTitle"); ++i)
        w = tab();
    QCOMPARE(w, child<QWidget>("edtWelcomeTitle"));
    QCOMPARE(tab(), child<QWidget>("edtWelcomeRTF"));
    QCOMPARE(tab(), child<QWidget>("QNButton4"));
    QCOMPARE(tab(), child<QWidget>("QNButton3"));
    // The order runs round: from "Edit" back to "&Close", and Shift+Tab the other way.
    QCOMPARE(tab(), child<QWidget>("QNButton1"));
    // Shift+Tab arrives in Qt as Key_Backtab with the Shift modifier, not as Key_Tab.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>("QNButton3"));
}

void tst__OEMBrandTileCreatorMainKeyboard::spaceAndEnterClick_data()
{
    QTest::addColumn<QString>("button");
    // The key travels as int because QFETCH must name exactly the type of the column; the test
    // casts it back to Qt::Key.
    QTest::addColumn<int>("key");
    QTest::newRow("Close, Space") << "QNButton1" << int(Qt::Key_Space);
    QTest::newRow("Create, Enter") << "QNButton2" << int(Qt::Key_Return);
    QTest::newRow("Edit, keypad Enter") << "QNButton3" << int(Qt::Key_Enter);
}

void tst__OEMBrandTileCreatorMainKeyboard::spaceAndEnterClick()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    // The temporary from toLatin1() lives until the end of the full expression, which covers the
    // name lookup inside watch().
    std::unique_ptr<QSignalSpy> spy(watch(button.toLatin1().constData()));
    TQNButton *b = child<TQNButton>(button.toLatin1().constData());
    b->setFocus();
    QTest::keyClick(b, Qt::Key(key));
    // Press and release together make one click, so the release must not add a second.
    QCOMPARE(spy->count(), 1);
    // Held down: one click per key-down message.
    QTest::keyPress(b, Qt::Key(key), Qt::NoModifier);
    // The last argument marks the event as an auto-repeat, which QTest::keyPress has no parameter
    // for. The total is 1 from the keyClick, 1 from the first press and 1 from this repeat, which
    // makes 3; the final release adds nothing.
    QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(b, &repeat);
    QTest::keyRelease(b, Qt::Key(key), Qt::NoModifier);
    QCOMPARE(spy->count(), 3);
}

void tst__OEMBrandTileCreatorMainKeyboard::altCPressesCreate()
{
    // "&Create OEM Brand-Tile" and "&Close" share the letter; the one created first wins.
    std::unique_ptr<QSignalSpy> create(watch("QNButton2"));
    std::unique_ptr<QSignalSpy> close(watch("QNButton1"));
    // Pressing three times shows that the choice does not alternate between the two buttons: all 3
    // clicks go to Create and 0 to Close. The key goes to the title edit each time, although the
    // focus has moved to the button after the first press.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(child<QLineEdit>("edtWelcomeTitle"), Qt::Key_C, Qt::AltModifier);
    QCOMPARE(create->count(), 3);
    QCOMPARE(close->count(), 0);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>("QNButton2"));
}

void tst__OEMBrandTileCreatorMainKeyboard::focusTakenBeforeTheClick()
{
    QLineEdit *title = child<QLineEdit>("edtWelcomeTitle");
    title->setFocus();
    // QLineEdit emits editingFinished when it loses the focus. Typing first gives it an edit to
    // finish.
    QTest::keyClicks(title, QStringLiteral("Welcome"));
    bool finishedBefore = false;
    connect(title, &QLineEdit::editingFinished, this, [&] { finishedBefore = true; });
    TQNButton *create = child<TQNButton>("QNButton2");
    QObject::disconnect(create, &TQNButton::clicked, m_form, nullptr);
    bool focusedInHandler = false;
    bool finishedInHandler = false;
    // Both facts are recorded inside the handler, because checks made after the key press could
    // not tell whether the focus moved before or after the click.
    connect(create, &TQNButton::clicked, this, [&] {
        focusedInHandler = create->hasFocus();
        finishedInHandler = finishedBefore;
    });
    QTest::keyClick(title, Qt::Key_C, Qt::AltModifier);
    QVERIFY(focusedInHandler);
    QVERIFY(finishedInHandler);
}

void tst__OEMBrandTileCreatorMainKeyboard::disabledButtonLetsTheAcceleratorGo()
{
    std::unique_ptr<QSignalSpy> create(watch("QNButton2"));
    std::unique_ptr<QSignalSpy> close(watch("QNButton1"));
    // Create normally wins Alt+C. Once it is disabled, the same key has to reach Close, hence the
    // counts 0 and 1.
    child<TQNButton>("QNButton2")->setEnabled(false);
    QTest::keyClick(child<QLineEdit>("edtWelcomeTitle"), Qt::Key_C, Qt::AltModifier);
    QCOMPARE(create->count(), 0);
    QCOMPARE(close->count(), 1);
}

void tst__OEMBrandTileCreatorMainKeyboard::accessibleControls()
{
    struct Row
    {
        const char *name;
        QAccessible::Role role;
        QString text;
    };
    // The expected names carry no ampersand: the mnemonic marker belongs to the caption, not to
    // the accessible name.
    const Row rows[] = {
        {"QNButton2", QAccessible::Button, "Create OEM Brand-Tile"},
        {"QNButton1", QAccessible::Button, "Close"},
        {"QNButton3", QAccessible::Button, "Edit"},
        {"QNGroupBoxEx2", QAccessible::Grouping, "Startpage Welcome-Content"},
        {"QNGroupBoxEx1", QAccessible::Grouping, "Startpage Web-Content"},
    };
    for (const Row &row : rows) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(child<QWidget>(row.name));
        QVERIFY2(iface, row.name);
        QCOMPARE(iface->role(), row.role);
        QCOMPARE(iface->text(QAccessible::Name), row.text);
    }
    QAccessibleInterface *close = QAccessible::queryAccessibleInterface(child<QWidget>("QNButton1"));
    // This relies on the dialog's initial focus being on "QNButton1", so nothing earlier in this
    // test may move it.
    QVERIFY(close->state().focused);
    // Close still reports Alt+C, although Create takes that key while both are enabled.
    QCOMPARE(close->text(QAccessible::Accelerator), QStringLiteral("Alt+C"));
    QVERIFY(close->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    child<QWidget>("QNButton3")->setEnabled(false);
    QVERIFY(QAccessible::queryAccessibleInterface(child<QWidget>("QNButton3"))->state().disabled);
    QAccessibleInterface *link = QAccessible::queryAccessibleInterface(child<QWidget>("halvornLinkLabel1"));
    QCOMPARE(link->role(), QAccessible::Link);
}

void tst__OEMBrandTileCreatorMainKeyboard::paintedBySkin()
{
    // The footer is darker than the header, and the buttons are painted, not left blank.
    const QImage image = m_form->grab().toImage();
    const QColor header = image.pixelColor(300, 3);
    // The sample lies three pixels above the bottom edge, in the same pixel column as the header
    // sample.
    const QColor footer = image.pixelColor(300, m_form->height() - 3);
    QVERIFY(footer.lightness() < header.lightness());
    TQNButton *create = child<TQNButton>("QNButton2");
    // This is the middle of the button's left edge in form coordinates. A colour different from
    // the footer there shows that the button drew something of its own.
    const QPoint corner = create->mapTo(m_form, QPoint(0, create->height() / 2));
    QVERIFY(image.pixelColor(corner) != footer);
}

QTEST_MAIN(tst__OEMBrandTileCreatorMainKeyboard)
#include "tst__OEMBrandTileCreatorMainKeyboard.moc"
