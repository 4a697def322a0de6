/*
 * Renders button glyphs into small offscreen images and reads single pixels back to find out which
 * part of a bitmap strip, or which image of a list, was used for a button state. One helper builds
 * the strips and another paints one state and samples the middle of the result. Painting also
 * builds the cached image for that state, so the cache checks paint first and then ask for the
 * built index. The image lists live in a cache shared by the glyph objects, so the expected counts
 * depend on which objects are alive and what they have painted.
 */
#include "_QNButtonGlyph.h"

#include "ImageList.h"

#include <QPainter>
#include <QtTest>

using qn::ButtonState;

class tst__QNButtonGlyph : public QObject
{
    Q_OBJECT

private slots:
    void cellsPerState_data();
    void cellsPerState();
    void numGlyphsFromTheBitmap_data();
    void numGlyphsFromTheBitmap();
    void numGlyphsIsClamped();
    void imageListIndexBeyondCount();
    void changesDiscard();
    void listsAreSharedAndFreed();
};

namespace {
// Indexed by cell number, so a sampled colour tells which cell was painted. Cell 0 is pure red,
// which makes a greyed result easy to tell apart because its red and green would be equal.
const QColor kCell[4] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 0)};

// A strip of `cells` 16 x 16 cells, each in its own colour, with a magenta corner pixel at the
// bottom left of the strip (its transparent colour).
QImage strip(int cells, int width = -1)
{
    // An explicit width can leave a remainder: strip(2, 40) paints columns 0 to 31 and leaves the
    // last 8 unfilled. Such strips suit checks of counts and sizes, not of pixels.
    QImage image(width < 0 ? 16 * cells : width, 16, QImage::Format_RGB32);
    for (int i = 0; i < cells; ++i) {
        QPainter p(&image);
        p.fillRect(QRect(16 * i, 0, 16, 16), kCell[i % 4]);
    }
    // This lies in cell 0 but far from (8, 8), the point that drawn() samples, so it does not
    // disturb the colour checks.
    image.setPixelColor(0, 15, Qt::magenta);
    return image;
}

// Returns white when nothing was painted at the centre, because the target is filled with white
// first. Callers also use it only for its side effect of building the image for the state.
QColor drawn(TQNButtonGlyph &glyph, ButtonState state)
{
    QImage target(16, 16, QImage::Format_ARGB32);
    target.fill(Qt::white);
    QPainter p(&target);
    glyph.DrawButtonGlyph(p, QPoint(0, 0), state);
    p.end();
    return target.pixelColor(8, 8);
}
} // namespace

void tst__QNButtonGlyph::cellsPerState_data()
{
    QTest::addColumn<int>("cells");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("cell");
    const int normal = int(ButtonState::Normal), hot = int(ButtonState::Hot), def = int(ButtonState::Default);
    const int pressed = int(ButtonState::Pressed), disabled = int(ButtonState::Disabled);
    // In a strip of four, hot and focused share cell 0 with normal, disabled takes cell 1 and
    // pressed cell 2. With fewer cells, pressed falls back to cell 0. A cell of -1 means that no
    // cell colour is expected and the greyed branch is checked instead.
    QTest::newRow("4: normal") << 4 << normal << 0;
    QTest::newRow("4: hot") << 4 << hot << 0;
    QTest::newRow("4: focused") << 4 << def << 0;
    QTest::newRow("4: disabled") << 4 << disabled << 1;
    QTest::newRow("4: pressed") << 4 << pressed << 2;
    QTest::newRow("2: pressed") << 2 << pressed << 0;
    QTest::newRow("2: disabled") << 2 << disabled << 1;
    QTest::newRow("1: pressed") << 1 << pressed << 0;
    QTest::newRow("1: disabled greyed") << 1 << disabled << -1;
}

void tst__QNButtonGlyph::cellsPerState()
{
    QFETCH(int, cells);
    QFETCH(int, state);
    QFETCH(int, cell);
    TQNButtonGlyph glyph;
    glyph.SetGlyph(strip(cells));
    // The count is never set here: SetGlyph takes it from the proportions, for example 64 x 16
    // gives 4.
    QCOMPARE(glyph.NumGlyphs(), cells);
    QCOMPARE(glyph.ImageSize(), QSize(16, 16));
    const QColor color = drawn(glyph, ButtonState(state));
    if (cell >= 0) {
        QCOMPARE(color, kCell[cell]);
    } else {
        // The disabled style: grey and lighter, never the cell's own colour.
        QVERIFY(color != kCell[0]);
        QCOMPARE(color.red(), color.green());
    }
    // The transparent colour is left out.
    QImage target(16, 16, QImage::Format_ARGB32);
    target.fill(Qt::white);
    QPainter p(&target);
    glyph.DrawButtonGlyph(p, QPoint(0, 0), ButtonState::Normal);
    p.end();
    // Position (0, 15) holds the magenta corner pixel in the strip, so white here means the
    // background shows through.
    QCOMPARE(target.pixelColor(0, 15), QColor(Qt::white));
}

void tst__QNButtonGlyph::numGlyphsFromTheBitmap_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("numGlyphs");
    QTest::addColumn<QSize>("size");
    // 80 / 16 is 5, above the limit of 4, and 40 / 16 leaves a remainder. Both fall back to one
    // glyph as wide as the whole bitmap, while 48 / 16 = 3 is split into 16 x 16 cells.
    QTest::newRow("five cells count as one") << 80 << 1 << QSize(80, 16);
    QTest::newRow("not a whole multiple") << 40 << 1 << QSize(40, 16);
    QTest::newRow("three cells") << 48 << 3 << QSize(16, 16);
}

void tst__QNButtonGlyph::numGlyphsFromTheBitmap()
{
    QFETCH(int, width);
    QFETCH(int, numGlyphs);
    QFETCH(QSize, size);
    TQNButtonGlyph glyph;
    glyph.SetGlyph(strip(width / 16, width));
    QCOMPARE(glyph.NumGlyphs(), numGlyphs);
    QCOMPARE(glyph.ImageSize(), size);
}

void tst__QNButtonGlyph::numGlyphsIsClamped()
{
    TQNButtonGlyph glyph;
    int changes = 0;
    glyph.OnChange = [&](TQNButtonGlyph *) { ++changes; };
    // 0 is raised to 1, which is already the value, so the clamped number decides whether OnChange
    // fires. Below, 7 is lowered to 4, a real change with one notice.
    glyph.SetNumGlyphs(0);
    QCOMPARE(glyph.NumGlyphs(), 1);
    QCOMPARE(changes, 0); // unchanged: no notice
    glyph.SetNumGlyphs(7);
    QCOMPARE(glyph.NumGlyphs(), 4);
    QCOMPARE(changes, 1);
}

void tst__QNButtonGlyph::imageListIndexBeyondCount()
{
    // Declared before the glyph, so it is destroyed after it; the glyph is only given its address.
    qn::ImageList list(16, 16);
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    list.add(image);
    TQNButtonGlyph glyph;
    glyph.SetImages(&list);
    // The list holds one image, so index 1 is the first one out of range. The glyph then reports
    // no image and a zero size, and leaves the target white.
    glyph.SetImageIndex(1);
    QVERIFY(!glyph.IsImageAssigned());
    QCOMPARE(glyph.ImageSize(), QSize(0, 0));
    QCOMPARE(drawn(glyph, ButtonState::Normal), QColor(Qt::white));
    glyph.SetImageIndex(0);
    QVERIFY(glyph.IsImageAssigned());
    QCOMPARE(drawn(glyph, ButtonState::Normal), QColor(Qt::red));
    QVERIFY(drawn(glyph, ButtonState::Disabled) != QColor(Qt::red));
}

void tst__QNButtonGlyph::changesDiscard()
{
    qn::ImageList list(16, 16);
    TQNButtonGlyph glyph;
    glyph.SetGlyph(strip(1));
    // The returned colour is ignored: this paint fills the entry for bsUp, which reads -1 while
    // nothing is built.
    drawn(glyph, ButtonState::Normal);
    QVERIFY(glyph.BuiltIndex(bsUp) >= 0);
    // With a bitmap, a new image index discards nothing.
    glyph.SetImageIndex(3);
    QVERIFY(glyph.BuiltIndex(bsUp) >= 0);
    // Setting the image list always discards, also the same list again.
    glyph.SetImages(&list);
    QCOMPARE(glyph.BuiltIndex(bsUp), -1);
    // Without this repaint the index would still be -1 and the last check would prove nothing.
    drawn(glyph, ButtonState::Normal);
    glyph.SetImages(&list);
    QCOMPARE(glyph.BuiltIndex(bsUp), -1);
}

void tst__QNButtonGlyph::listsAreSharedAndFreed()
{
    {
        // The inner scope destroys all three glyphs before the cache is checked for being gone.
        TQNButtonGlyph a;
        TQNButtonGlyph b;
        TQNButtonGlyph c;
        QVERIFY(TcxGlyphCache::Instance());
        a.SetGlyph(strip(1));
        b.SetGlyph(strip(2));
        QImage big(24, 24, QImage::Format_RGB32);
        big.fill(Qt::red);
        c.SetGlyph(big);
        drawn(a, ButtonState::Normal);
        drawn(b, ButtonState::Normal);
        drawn(b, ButtonState::Disabled);
        drawn(c, ButtonState::Normal);
        QVERIFY(a.GlyphList());
        QCOMPARE(a.GlyphList(), b.GlyphList());
        QVERIFY(c.GlyphList() != a.GlyphList());
        // One image from a and two from b, normal and disabled. They share a list because their
        // cells are both 16 x 16; the 24 x 24 glyph gets its own, which makes two lists.
        QCOMPARE(a.GlyphList()->Count(), 3);
        QCOMPARE(TcxGlyphCache::Instance()->ListCount(), 2);

        // Released positions are reused.
        const int aPosition = a.BuiltIndex(bsUp);
        // Even an identical bitmap releases the built image, so the count drops from 3 to 2. It is
        // read through b, which still holds images in that list.
        a.SetGlyph(strip(1));
        QCOMPARE(b.GlyphList()->Count(), 2);
        drawn(a, ButtonState::Normal);
        QCOMPARE(a.BuiltIndex(bsUp), aPosition);

        // The last image of a list goes: the list is freed.
        c.SetGlyph(QImage());
        QCOMPARE(TcxGlyphCache::Instance()->ListCount(), 1);
    }
    // The last glyph object went with no list left: the cache is gone, and comes back.
    QCOMPARE(TcxGlyphCache::Instance(), nullptr);
    TQNButtonGlyph again;
    QVERIFY(TcxGlyphCache::Instance());
}

QTEST_MAIN(tst__QNButtonGlyph)
#include "tst__QNButtonGlyph.moc"
