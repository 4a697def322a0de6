/*
 * Checks how the border panel and its header and footer variants measure, cache and paint
 * themselves. Several tests install a recording skin that fills with a known colour or notes its
 * calls, then grab the panel, which makes it paint, and compare pixels, call texts or the count of
 * bitmap builds. A changed property therefore shows its effect on the cache only after the next
 * grab. The native style test works without that skin and reads the outline from the picture.
 */
#include "_BorderPanel.h"

#include "LookAndFeel.h"
#include "RecordingPainter.h"

#include <QtTest>

using namespace qn;

class tst__BorderPanel : public QObject
{
    Q_OBJECT

private slots:
    void tint_data();
    void tint();
    void clientRectangles_data();
    void clientRectangles();
    void cacheRebuilds();
    void paintsThroughTheSkin_data();
    void paintsThroughTheSkin();
    void nativeStyleDrawsTheOutline();
    void formValuesWin();
};

void tst__BorderPanel::tint_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QColor>("drawn");
    QTest::addColumn<QColor>("painted");
    // The expected values fit a blend of 7/10 of the drawn colour with 3/10 white: 10 gives 7 + 77
    // = 84, 200 gives 140 + 77 = 217, and white stays white.
    QTest::newRow("header black") << int(bpsDialogHeader) << QColor(0, 0, 0) << QColor(77, 77, 77);
    QTest::newRow("header white") << int(bpsDialogHeader) << QColor(255, 255, 255) << QColor(255, 255, 255);
    QTest::newRow("default like header") << int(bpsDefault) << QColor(10, 100, 200) << QColor(84, 147, 217);
    // The footer takes 10 off each channel and stops at 0: 7 and 10 both give 0, 200 gives 190.
    QTest::newRow("footer 7/10/200") << int(bpsDialogFooter) << QColor(7, 10, 200) << QColor(0, 0, 190);
    QTest::newRow("window content untinted") << int(bpsWindowContent) << QColor(1, 2, 3) << QColor(1, 2, 3);
}

void tst__BorderPanel::tint()
{
    QFETCH(int, style);
    QFETCH(QColor, drawn);
    QFETCH(QColor, painted);
    // The painter fills with the colour; the panel tints what it drew.
    ScopedRecordingSkin skin;
    skin->fillColor = drawn;
    TCustomBorderPanel panel;
    // Without a border line the grabbed pixel shows nothing but the tinted fill.
    panel.SetBorderLineWidth(0);
    panel.SetPanelStyle(style);
    panel.resize(20, 10);
    const QImage image = panel.grab().toImage();
    QCOMPARE(image.pixelColor(10, 5), painted);
    // Tinting may change the colours only; the cached bitmap has to stay opaque.
    QCOMPARE(panel.CachedBitmap().image().pixelColor(3, 3).alpha(), 255);
}

void tst__BorderPanel::clientRectangles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<QRect>("client");
    // A line width of -1 leaves the panel's default. The line is taken off on both sides: width 1
    // gives 100 - 2 = 98 by 40 - 2 = 38, width 3 gives 94 by 34.
    QTest::newRow("plain panel") << 0 << -1 << QRect(1, 1, 98, 38);
    QTest::newRow("plain, line 3") << 0 << 3 << QRect(3, 3, 94, 34);
    QTest::newRow("plain, no line") << 0 << 0 << QRect(0, 0, 100, 40);
    QTest::newRow("header") << 1 << -1 << QRect(0, 0, 100, 40);
    QTest::newRow("footer") << 2 << -1 << QRect(0, 0, 100, 40);
}

void tst__BorderPanel::clientRectangles()
{
    QFETCH(int, kind);
    QFETCH(int, lineWidth);
    QFETCH(QRect, client);
    std::unique_ptr<TCustomBorderPanel> panel;
    switch (kind) {
    case 0: panel = std::make_unique<TCustomBorderPanel>(); break;
    case 1: panel = std::make_unique<TDialogHeaderPanel>(); break;
    default: panel = std::make_unique<TDialogFooterPanel>(); break;
    }
    if (lineWidth >= 0)
        panel->SetBorderLineWidth(lineWidth);
    panel->resize(100, 40);
    QCOMPARE(panel->ClientRect(), client);
    // Qt layouts place children inside contentsRect, so it must leave out the line just as
    // ClientRect does.
    QCOMPARE(panel->contentsRect(), client);
}

void tst__BorderPanel::cacheRebuilds()
{
    ScopedRecordingSkin skin;
    skin->fillColor = QColor(100, 100, 100);
    TDialogFooterPanel panel;
    panel.resize(50, 20);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // How many builds showing the window takes is left open, so the later counts are relative to
    // this one.
    const int shown = panel.BitmapBuilds();
    QVERIFY(shown >= 1);
    panel.grab();
    QCOMPARE(panel.BitmapBuilds(), shown);
    panel.grab();
    QCOMPARE(panel.BitmapBuilds(), shown); // painted from the cache

    // A border colour alone neither rebuilds nor changes the look.
    const QImage before = panel.grab().toImage();
    panel.SetBorderColor(Qt::red);
    QCOMPARE(panel.grab().toImage(), before);
    QCOMPARE(panel.BitmapBuilds(), shown);

    panel.resize(60, 20);
    panel.grab();
    // From here on each change costs one build, made when the panel next paints.
    QCOMPARE(panel.BitmapBuilds(), shown + 1);
    // The bitmap is measured in device pixels: at a ratio of 2 it would be 120 by 40.
    QCOMPARE(panel.CachedBitmap().size(), QSize(60, 20) * panel.devicePixelRatioF());

    panel.SetPanelStyle(bpsDialogHeader);
    panel.grab();
    QCOMPARE(panel.BitmapBuilds(), shown + 2);
    panel.SetBorderLineWidth(2);
    panel.grab();
    QCOMPARE(panel.BitmapBuilds(), shown + 3);
    panel.LookAndFeel()->setKind(LookAndFeelKind::Flat);
    panel.grab();
    QCOMPARE(panel.BitmapBuilds(), shown + 4);
}

void tst__BorderPanel::paintsThroughTheSkin_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<QString>("call");
    QTest::newRow("header") << int(bpsDialogHeader) << 0 << "DrawPanelContent([0,0,30,10], border=0)";
    QTest::newRow("default with line") << int(bpsDefault) << 1 << "DrawPanelContent([0,0,30,10], border=1)";
    QTest::newRow("window content") << int(bpsWindowContent) << 0 << "DrawWindowContent([0,0,30,10])";
}

void tst__BorderPanel::paintsThroughTheSkin()
{
    QFETCH(int, style);
    QFETCH(int, lineWidth);
    QFETCH(QString, call);
    ScopedRecordingSkin skin;
    TCustomBorderPanel panel;
    panel.SetPanelStyle(style);
    panel.SetBorderLineWidth(lineWidth);
    panel.resize(30, 10);
    // Drops calls made while the panel was set up, so the list must hold exactly the one call made
    // by the grab.
    skin->calls.clear();
    panel.grab();
    QCOMPARE(skin->calls, QStringList{call});
}

void tst__BorderPanel::nativeStyleDrawsTheOutline()
{
    TCustomBorderPanel panel;
    panel.LookAndFeel()->setNativeStyle(true);
    panel.resize(30, 10);
    panel.SetUseDefaultColors(false);
    panel.SetColor(QColor(200, 210, 220));
    panel.SetBorderColor(QColor(255, 0, 0));
    QImage image = panel.grab().toImage();
    // The corner pixel lies on the outline, (15, 5) in the middle of the filled area.
    QCOMPARE(image.pixelColor(0, 0), QColor(255, 0, 0));
    QCOMPARE(image.pixelColor(15, 5), QColor(200, 210, 220));

    // With the default colours the panel takes the band colour and the default line.
    panel.SetUseDefaultColors(true);
    image = panel.grab().toImage();
    // The default colours also replace what Color() returns, not just what is painted.
    QCOMPARE(panel.Color(), TCustomBorderPanel::DefaultColor());
    QCOMPARE(image.pixelColor(0, 0), TCustomBorderPanel::DefaultBorderColor());
}

void tst__BorderPanel::formValuesWin()
{
    TDialogHeaderPanel header;
    QCOMPARE(header.height(), 41);
    QCOMPARE(header.BorderLineWidth(), 0);
    // The constructor's height is only a starting value and must not hold against a later resize.
    header.resize(616, 38); // the form's value after construction
    QCOMPARE(header.height(), 38);
    TDialogFooterPanel footer;
    QCOMPARE(footer.height(), 35);
    QCOMPARE(footer.PanelStyle(), int(bpsDialogFooter));
    TCustomBorderPanel plain;
    QCOMPARE(plain.BorderLineWidth(), 1);
    QCOMPARE(plain.PanelStyle(), int(bpsDefault));
    QCOMPARE(plain.Color(), QColor(0xD2, 0xE0, 0xEC));
    QCOMPARE(plain.BorderColor(), QColor(0x12, 0x62, 0xAA));
    QVERIFY(plain.UseDefaultColors());
    QVERIFY(!plain.ParentBackground());
    QVERIFY(!plain.ShowCaption());
    QCOMPARE(plain.BevelOuter(), int(bvNone));
}

QTEST_MAIN(tst__BorderPanel)
#include "tst__BorderPanel.moc"
