/*
 * Checks clipping, text, bitmap tints, rounding and parent backgrounds by drawing into small
 * QImages and reading pixels or returned values back. The tests share no state: each builds its
 * own image, painter and canvas, and the data-driven ones get their inputs from the matching _data
 * slot. Where a test reads pixels through a painter, it ends the painter first, so that the
 * drawing is complete. Widgets are needed only for the parent background, and they are never
 * shown.
 */
#include "Canvas.h"

#include <QPainter>
#include <QtTest>

using qn::AlphaBitmap;

class tst_Canvas : public QObject
{
    Q_OBJECT

private slots:
    void mulDivRounding_data();
    void mulDivRounding();
    void tints_data();
    void tints();
    void clipRegionsNest();
    void textAndFonts();
    void parentBackgroundShowsSiblingsButNotTheControl();
};

// The rows fix the rounding to half away from zero in both directions: 255 * 3 / 10 = 76.5 gives
// 77, and -5 * 1 / 2 = -2.5 gives -3, not -2. A zero denominator has to return -1 instead of
// dividing.
void tst_Canvas::mulDivRounding_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<int>("expected");
    QTest::newRow("half rounds up") << 255 << 3 << 10 << 77;   // 76.5
    QTest::newRow("below half") << 254 << 3 << 10 << 76;       // 76.2
    QTest::newRow("negative half away") << -5 << 1 << 2 << -3; // -2.5
    QTest::newRow("zero") << 0 << 3 << 10 << 0;
    QTest::newRow("no denominator") << 1 << 1 << 0 << -1;
}

void tst_Canvas::mulDivRounding()
{
    QFETCH(int, value);
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(int, expected);
    QCOMPARE(qn::mulDiv(value, numerator, denominator), expected);
}

// The dingy rows fit 70 percent of a channel plus 77: 100 gives 70 + 77 = 147, 200 gives 140 + 77
// = 217 and 10 gives 7 + 77 = 84. Darkening subtracts and stops at 0, so with 10 the channels 7,
// 10, 200 become 0, 0, 190. The opaque and darken rows start with an alpha below 255 and expect
// 255.
void tst_Canvas::tints_data()
{
    QTest::addColumn<QString>("tint");
    QTest::addColumn<QRgb>("pixel");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("dingy black") << "dingy" << qRgba(0, 0, 0, 255) << qRgba(77, 77, 77, 255);
    QTest::newRow("dingy white") << "dingy" << qRgba(255, 255, 255, 255) << qRgba(255, 255, 255, 255);
    QTest::newRow("dingy mixed") << "dingy" << qRgba(100, 200, 10, 255) << qRgba(147, 217, 84, 255);
    QTest::newRow("opaque") << "opaque" << qRgba(10, 20, 30, 0) << qRgba(10, 20, 30, 255);
    QTest::newRow("darken 7 10 200") << "darken" << qRgba(7, 10, 200, 40) << qRgba(0, 0, 190, 255);
}

void tst_Canvas::tints()
{
    QFETCH(QString, tint);
    QFETCH(QRgb, pixel);
    QFETCH(QRgb, expected);
    AlphaBitmap bitmap;
    QVERIFY(bitmap.isEmpty());
    bitmap.setSize(QSize(3, 2));
    QVERIFY(!bitmap.isEmpty());
    bitmap.image().fill(pixel);
    // Any tint name other than these two runs darken(10), so a new row with a new name needs its
    // own branch here.
    if (tint == QLatin1String("dingy"))
        bitmap.transformDingy();
    else if (tint == QLatin1String("opaque"))
        bitmap.makeOpaque();
    else
        bitmap.darken(10);
    // (2, 1) is the last pixel of the 3 x 2 bitmap, so a transform that stops before the end of
    // the data fails here.
    QCOMPARE(bitmap.image().pixel(2, 1), expected);
    bitmap.clear();
    QVERIFY(bitmap.isEmpty());
}

void tst_Canvas::clipRegionsNest()
{
    QImage image(50, 50, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    qn::Canvas canvas(&painter);
    // With no clipping set, the region reads as empty, which here means unrestricted and not that
    // nothing can be drawn.
    QVERIFY(canvas.clipRegion().isEmpty());
    // Saves the unclipped state. Restoring it at the end must switch clipping off altogether,
    // because an empty clip region left in force would block all drawing.
    canvas.saveClipRegion();
    canvas.setClipRegion(QRegion(0, 0, 20, 20));
    canvas.saveClipRegion();
    // The new rectangle narrows the clip in force: 0..19 and 10..39 on both axes leave 10..19.
    canvas.intersectClipRect(QRect(10, 10, 30, 30));
    QCOMPARE(canvas.clipRegion(), QRegion(10, 10, 10, 10));
    // Fills the whole image, so only the clip decides what turns red. Of the pixels read below, 15
    // lies in both regions, 5 only in the outer one and 25 only in the intersecting rectangle.
    canvas.fillRect(QRect(0, 0, 50, 50), Qt::red);
    canvas.restoreClipRegion();
    QCOMPARE(canvas.clipRegion(), QRegion(0, 0, 20, 20));
    canvas.restoreClipRegion();
    QVERIFY(!painter.hasClipping());
    canvas.restoreClipRegion(); // nothing saved: no effect
    painter.end();
    QCOMPARE(image.pixel(15, 15), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(5, 5), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(25, 25), qRgb(255, 255, 255));
}

void tst_Canvas::textAndFonts()
{
    QImage image(200, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    qn::Canvas canvas(&painter);
    QFont font = canvas.font();
    font.setPixelSize(14);
    canvas.setFont(font);
    canvas.setFontColor(Qt::blue);
    // Widths are compared with each other because their pixel values depend on the fonts of the
    // machine.
    QVERIFY(canvas.textWidth(QStringLiteral("Wide text")) > canvas.textWidth(QStringLiteral("W")));
    const QRect extent = canvas.textExtent(QStringLiteral("Caption"), QRect(10, 5, 180, 30), Qt::TextSingleLine);
    QCOMPARE(extent.topLeft(), QPoint(10, 5));
    QCOMPARE(extent.width(), canvas.textWidth(QStringLiteral("Caption")));
    canvas.drawText(QStringLiteral("MMMM"), QRect(0, 0, 200, 40), Qt::AlignCenter | Qt::TextSingleLine);
    painter.end();
    // Row 20 is the middle of the 40 pixel high image, where the centred text stands. The loose
    // limits also accept glyph pixels blended with the white ground.
    bool blue = false;
    for (int x = 0; x < 200 && !blue; ++x)
        blue = qBlue(image.pixel(x, 20)) > 200 && qRed(image.pixel(x, 20)) < 100;
    QVERIFY(blue);
}

// The control overlaps the sibling at x 20..29 and lies above it, being created later. If it were
// drawn along with the parent, its red would cover both pixels that are checked.
void tst_Canvas::parentBackgroundShowsSiblingsButNotTheControl()
{
    class Filled : public QWidget
    {
    public:
        Filled(QWidget *parent, QColor color) : QWidget(parent), m_color(color) {}
        void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_color); }
        QColor m_color;
    };
    Filled parent(nullptr, Qt::green);
    parent.resize(100, 100);
    auto *sibling = new Filled(&parent, Qt::blue);
    sibling->setGeometry(0, 0, 30, 100);
    auto *control = new Filled(&parent, Qt::red);
    control->setGeometry(20, 20, 40, 40);
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // Image coordinates are the control's own, which sits at (20, 20): pixel (5, 5) is (25, 25) in
    // the parent, inside the sibling, and (30, 30) is (50, 50), where only the parent draws. The
    // black fill above shows up wherever nothing is painted.
    qn::drawParentBackground(painter, control, QRect(0, 0, 40, 40));
    painter.end();
    QCOMPARE(image.pixel(5, 5), qRgb(0, 0, 255));   // the sibling, x 20..30 in the parent
    QCOMPARE(image.pixel(30, 30), qRgb(0, 255, 0)); // the parent; never the control's red
}

// QTEST_MAIN supplies the application object that widgets and fonts need. The moc file is included
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_Canvas)
#include "tst_Canvas.moc"
