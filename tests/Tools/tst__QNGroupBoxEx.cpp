#include "_QNGroupBoxEx.h"

#include <QAccessible>
#include <QtTest>

class tst__QNGroupBoxEx : public QObject
{
    Q_OBJECT

private slots:
    void childAreaFollowsHeaderAndBorder_data();
    void childAreaFollowsHeaderAndBorder();
    void captionShownUpperCaseAndNamedAsTyped();
};

void tst__QNGroupBoxEx::childAreaFollowsHeaderAndBorder_data()
{
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("border");
    QTest::addColumn<int>("indent");
    QTest::addColumn<QMargins>("margins");
    QTest::newRow("defaults") << true << true << 0 << QMargins(2, 21, 3, 2);
    QTest::newRow("no border") << true << false << 0 << QMargins(1, 21, 1, 1);
    QTest::newRow("indent 5") << true << false << 5 << QMargins(1, 26, 1, 1);
    QTest::newRow("no header") << false << false << 0 << QMargins(1, 1, 1, 1);
}

void tst__QNGroupBoxEx::childAreaFollowsHeaderAndBorder()
{
    QFETCH(bool, visible);
    QFETCH(bool, border);
    QFETCH(int, indent);
    QFETCH(QMargins, margins);
    TQNGroupBoxEx box;
    box.Header()->SetVisible(visible);
    box.Header()->SetHorizIndent(indent);
    box.SetShowBoarder(border);
    QCOMPARE(box.contentsMargins(), margins);
}

void tst__QNGroupBoxEx::captionShownUpperCaseAndNamedAsTyped()
{
    TQNGroupBoxEx box;
    box.SetCaption(QStringLiteral("Startpage Web-Content"));
    QCOMPARE(box.Header()->Caption(), QStringLiteral("Startpage Web-Content"));
    QCOMPARE(box.DisplayCaption(), QStringLiteral("STARTPAGE WEB-CONTENT"));
    box.Header()->SetShowUpperCaseCaption(false);
    QCOMPARE(box.DisplayCaption(), QStringLiteral("Startpage Web-Content"));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&box);
    QCOMPARE(iface->role(), QAccessible::Grouping);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Startpage Web-Content"));
}

QTEST_MAIN(tst__QNGroupBoxEx)
#include "tst__QNGroupBoxEx.moc"
