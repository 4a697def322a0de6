#include "_BorderPanel.h"

#include <QtTest>

class tst__BorderPanel : public QObject
{
    Q_OBJECT

private slots:
    void tint_data();
    void tint();
    void defaults();
};

void tst__BorderPanel::tint_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("painted");
    QTest::newRow("header black") << int(bpsDialogHeader) << QColor(0, 0, 0) << QColor(77, 77, 77);
    QTest::newRow("header white") << int(bpsDialogHeader) << QColor(255, 255, 255) << QColor(255, 255, 255);
    QTest::newRow("footer 7/10/200") << int(bpsDialogFooter) << QColor(7, 10, 200) << QColor(0, 0, 190);
    QTest::newRow("window content") << int(bpsWindowContent) << QColor(1, 2, 3) << QColor(1, 2, 3);
}

void tst__BorderPanel::tint()
{
    QFETCH(int, style);
    QFETCH(QColor, base);
    QFETCH(QColor, painted);
    TCustomBorderPanel panel;
    panel.SetUseDefaultColors(false);
    panel.SetColor(base);
    panel.SetPanelStyle(style);
    QCOMPARE(panel.BackgroundColor(), painted);
    panel.resize(20, 10);
    QCOMPARE(panel.grab().toImage().pixelColor(10, 5), painted);
}

void tst__BorderPanel::defaults()
{
    TCustomBorderPanel plain;
    QCOMPARE(plain.BorderLineWidth(), 1);
    QCOMPARE(plain.contentsMargins(), QMargins(1, 1, 1, 1));
    TDialogHeaderPanel header;
    QCOMPARE(header.height(), 41);
    QCOMPARE(header.PanelStyle(), int(bpsDialogHeader));
    QCOMPARE(header.contentsMargins(), QMargins());
    TDialogFooterPanel footer;
    QCOMPARE(footer.height(), 35);
    QCOMPARE(footer.PanelStyle(), int(bpsDialogFooter));
    QCOMPARE(footer.BorderLineWidth(), 0);
}

QTEST_MAIN(tst__BorderPanel)
#include "tst__BorderPanel.moc"
