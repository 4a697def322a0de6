/*
 * Checks which addresses may be opened, how the link label looks and reacts to a click, and how it
 * answers assistive technology. The address cases redirect the URL schemes to a catcher object, so
 * nothing reaches the desktop and the number of openings can be counted.
 */
#include "_halvornLinkLabel.h"
#include "UrlCatcher.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDesktopServices>
#include <QSignalSpy>
#include <QtTest>

class tst__halvornLinkLabel : public QObject
{
    Q_OBJECT

private slots:
    void opensOnlyWebAddresses_data();
    void opensOnlyWebAddresses();
    void clickAndLook();
    void accessiblePressReturnsBeforeTheClick();
};

void tst__halvornLinkLabel::opensOnlyWebAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << "https://www.example.com/" << true;
    QTest::newRow("http") << "http://www.example.com/a?b=c" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    // The scheme is accepted, but the host is empty, so the address is refused.
    QTest::newRow("no host") << "https:///path" << false;
    // Without a scheme QUrl reads this as a relative path, not as a host.
    QTest::newRow("relative") << "www.example.com" << false;
}

void tst__halvornLinkLabel::opensOnlyWebAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, opened);
    UrlCatcher catcher;
    // The refused schemes are caught too, so a wrong opening would be counted instead of starting
    // a program.
    for (const char *scheme : {"http", "https", "file", "javascript"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &catcher, "open");
    QCOMPARE(OpenWebAddress(QUrl(address)), opened);
    // Handlers are registered for the whole application and point to the local catcher, so they
    // are removed before it goes out of scope.
    for (const char *scheme : {"http", "https", "file", "javascript"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    // Compares the real openings with the return value, so neither can be right by itself.
    QCOMPARE(catcher.opened.size(), opened ? 1 : 0);
}

void tst__halvornLinkLabel::clickAndLook()
{
    ThalvornLinkLabel label;
    label.setText(QStringLiteral("www.example.com"));
    QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(label.font().underline());
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0x00, 0x6F, 0x99));
    QSignalSpy spy(&label, &ThalvornLinkLabel::clicked);
    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
}

void tst__halvornLinkLabel::accessiblePressReturnsBeforeTheClick()
{
    // What the click opens may take long (a browser, a question): the screen reader that
    // pressed the link gets its answer first.
    ThalvornLinkLabel label;
    label.setText(QStringLiteral("www.example.com"));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&label);
    QVERIFY(iface && iface->actionInterface());
    QCOMPARE(iface->role(), QAccessible::Link);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("www.example.com"));
    QSignalSpy spy(&label, &ThalvornLinkLabel::clicked);
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // No event loop has run since the press, so a count of 0 shows that the click was queued and
    // not emitted inside doAction().
    QCOMPARE(spy.count(), 0);
    // Processes events until the queued click arrives or the timeout ends the wait.
    QTRY_COMPARE(spy.count(), 1);
}

QTEST_MAIN(tst__halvornLinkLabel)
#include "tst__halvornLinkLabel.moc"
