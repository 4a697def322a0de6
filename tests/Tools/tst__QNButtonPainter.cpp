/*
 * Checks the button painter in three steps: the automatic size it computes, the state it picks
 * from four flags, and what it paints. The sizing tests replace the global source of the screen
 * resolution, which is reset after each test. The painting tests install a recording skin before
 * they call the painter, then compare the recorded calls as text or look at pixels of the target
 * image. Expected rectangles are worked out by hand from the border sizes and resolutions set in
 * the tests.
 */
#include "_QNButtonPainter.h"

#include "_QNDPIScaling.h"
#include "ImageList.h"
#include "LookAndFeel.h"
#include "RecordingPainter.h"

#include <QPainter>
#include <QtTest>

using namespace qn;

class tst__QNButtonPainter : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void calcualte_data();
    void calcualte();
    void calcualteWithCaptionNeedsTheWindow();
    void stateTable_data();
    void stateTable();
    void paintButtonCallOrder();
    void faceOnlyWithBorderOrHover_data();
    void faceOnlyWithBorderOrHover();
    void glyphCellAndCaption();
};

void tst__QNButtonPainter::cleanup()
{
    // Qt Test runs this after each test function and each data row, so a resolution of 120 set by
    // one row cannot leak into the next.
    SetScreenPixelsPerInchSource({});
}

void tst__QNButtonPainter::calcualte_data()
{
    QTest::addColumn<int>("screenPpi");
    QTest::addColumn<bool>("autoSize");
    QTest::addColumn<int>("images");
    QTest::addColumn<int>("anchors");
    QTest::addColumn<int>("align");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QRect>("bounds");
    // Must equal the rectangle that calcualte() starts from, since the rows are derived from it.
    // Its right edge is at 10 + 100 = 110 and its bottom edge at 20 + 50 = 70.
    const QRect in(10, 20, 100, 50);
    QTest::newRow("auto size off") << 96 << false << 0 << int(DefaultAnchors) << int(alNone) << false << in;
    // The plain size is 30 x 25 at 96. At 120 the factor is 1.25, giving 37.5 and 31.25, which are
    // expected as 38 and 31.
    QTest::newRow("plain 96") << 96 << true << 0 << int(DefaultAnchors) << int(alNone) << true << QRect(10, 20, 30, 25);
    QTest::newRow("plain 120") << 120 << true << 0 << int(DefaultAnchors) << int(alNone) << true
                               << QRect(10, 20, 38, 31);
    // An image adds 6 pixels in each direction: 16 + 6 = 22. At 120 the expected side is 28, from
    // 22 x 1.25 = 27.5.
    QTest::newRow("16px images") << 96 << true << 16 << int(DefaultAnchors) << int(alNone) << true
                                 << QRect(10, 20, 22, 22);
    QTest::newRow("16px images 120") << 120 << true << 16 << int(DefaultAnchors) << int(alNone) << true
                                     << QRect(10, 20, 28, 28);
    // The position moves so that the opposite edge stays: 110 - 30 = 80 for the left side here,
    // and 70 - 25 = 45 for the top in the next row.
    QTest::newRow("akRight keeps the right edge")
        << 96 << true << 0 << int(akTop | akRight) << int(alNone) << true << QRect(80, 20, 30, 25);
    QTest::newRow("akBottom keeps the bottom edge")
        << 96 << true << 0 << int(akLeft | akBottom) << int(alNone) << true << QRect(10, 45, 30, 25);
    // An aligned control keeps the extent along the side it is docked to, so only the height
    // changes for top and bottom, and only the width for left and right.
    QTest::newRow("alTop keeps the width")
        << 96 << true << 0 << int(DefaultAnchors) << int(alTop) << true << QRect(10, 20, 100, 25);
    QTest::newRow("alBottom keeps the width")
        << 96 << true << 0 << int(DefaultAnchors) << int(alBottom) << true << QRect(10, 20, 100, 25);
    QTest::newRow("alLeft keeps the height")
        << 96 << true << 0 << int(DefaultAnchors) << int(alLeft) << true << QRect(10, 20, 30, 50);
    QTest::newRow("alRight keeps the height")
        << 96 << true << 0 << int(DefaultAnchors) << int(alRight) << true << QRect(10, 20, 30, 50);
    QTest::newRow("alClient computes both")
        << 96 << true << 0 << int(DefaultAnchors) << int(alClient) << true << QRect(10, 20, 30, 25);
}

void tst__QNButtonPainter::calcualte()
{
    QFETCH(int, screenPpi);
    QFETCH(bool, autoSize);
    QFETCH(int, images);
    QFETCH(int, anchors);
    QFETCH(int, align);
    QFETCH(bool, result);
    QFETCH(QRect, bounds);
    SetScreenPixelsPerInchSource([screenPpi] { return screenPpi; });
    QWidget form;
    // Held at 96 in every row, so size differences between rows do not come from the form.
    form.setProperty("PixelsPerInch", 96);
    QWidget control(&form);
    ImageList list(images, images);
    TQNCustomButtonPainter painter;
    // Passed in as the current bounds and overwritten with the computed ones. With auto size off
    // it has to come back unchanged along with a false result.
    QRect r(10, 20, 100, 50);
    QCOMPARE(
        painter.Calcualte(&control, autoSize, nullptr, QString(), images ? &list : nullptr, anchors, r, TAlign(align)),
        result);
    QCOMPARE(r, bounds);
}

void tst__QNButtonPainter::calcualteWithCaptionNeedsTheWindow()
{
    SetScreenPixelsPerInchSource([] { return 96; });
    QWidget form;
    QWidget control(&form);
    ImageList list(16, 16);
    TQNCustomButtonPainter painter;
    const QFont font;
    QRect r(0, 0, 10, 10);
    // The control has no window yet, so the caption adds nothing and only the image counts: 16 + 6
    // = 22 both ways.
    painter.Calcualte(&control, true, &font, QStringLiteral("Edit"), &list, DefaultAnchors, r, alNone);
    QCOMPARE(r.size(), QSize(22, 22));
    // Showing the parent also creates the child. The check below confirms that precondition,
    // because otherwise the second call would measure the same case as the first.
    form.show();
    QVERIFY(control.testAttribute(Qt::WA_WState_Created));
    painter.Calcualte(&control, true, &font, QStringLiteral("Edit"), &list, DefaultAnchors, r, alNone);
    // The caption adds its text width plus 10. The width is measured with the same font here, so
    // the result does not depend on the fonts installed.
    QCOMPARE(r.size(), QSize(22 + 10 + QFontMetrics(font).horizontalAdvance(QStringLiteral("Edit")), 22));
}

void tst__QNButtonPainter::stateTable_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("over");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<QString>("state");
    // The rows fix the priority: disabled, then pressed, hot, focused and normal. Each of the
    // first three sets lower-ranking flags too, so a changed order of tests in StateFor shows up.
    QTest::newRow("disabled wins") << false << true << true << true << "Disabled";
    QTest::newRow("down and hot") << true << true << true << false << "Pressed";
    QTest::newRow("hot and focused") << true << false << true << true << "Hot";
    QTest::newRow("focused idle") << true << false << false << true << "Default";
    QTest::newRow("idle") << true << false << false << false << "Normal";
}

void tst__QNButtonPainter::stateTable()
{
    QFETCH(bool, enabled);
    QFETCH(bool, down);
    QFETCH(bool, over);
    QFETCH(bool, focused);
    QFETCH(QString, state);
    QCOMPARE(RecordingPainter::stateText(TQNCustomButtonPainter::StateFor(enabled, down, over, focused)), state);
}

void tst__QNButtonPainter::paintButtonCallOrder()
{
    ScopedRecordingSkin skin;
    // Two different sizes are given, since the painter asks for the border of the hot state and,
    // separately, for that of the default state.
    skin->borderSizes[ButtonState::Hot] = 3;
    skin->borderSizes[ButtonState::Default] = 2;
    QWidget control;
    control.resize(80, 23);
    QImage image(80, 23, QImage::Format_ARGB32);
    QPainter qp(&image);
    TQNCustomButtonPainter painter;
    painter.PaintButton(&control, &qp, nullptr, QStringLiteral("&Close"), true, false, true, true, true, true,
        QRect(0, 0, 80, 23), nullptr, -1, false, false);
    // The order matters as well as the content. The symbol colour comes first because it is handed
    // on as the text colour of the face. The face is recorded with an empty text although "&Close"
    // was passed, so the caption is not drawn through DrawButton. The focus rectangle comes last,
    // on top of the rest.
    const QStringList expected{
        "ButtonSymbolColor(Hot, #000000)",
        "DrawButton([0,0,80,23], '', Hot, border=1, color=default, text=#000000, wrap=0, tool=0, part=Button)",
        "ButtonBorderSize(Hot)",
        "ButtonBorderSize(Default)",
        "ButtonFocusRect([0,0,80,23])",
    };
    QCOMPARE(skin->calls, expected);
    // The clip is back as it was: the focus rectangle is not cut by the border clip.
    QVERIFY(!qp.hasClipping());
}

void tst__QNButtonPainter::faceOnlyWithBorderOrHover_data()
{
    QTest::addColumn<bool>("showBorder");
    QTest::addColumn<bool>("overBorder");
    QTest::addColumn<bool>("over");
    QTest::addColumn<bool>("face");
    // The face is wanted when showBorder is set, or when overBorder and over are both set.
    // Hovering alone, as in the last row, is not enough.
    QTest::newRow("border") << true << false << false << true;
    QTest::newRow("hover border, hovered") << false << true << true << true;
    QTest::newRow("hover border, not hovered") << false << true << false << false;
    QTest::newRow("neither") << false << false << true << false;
}

void tst__QNButtonPainter::faceOnlyWithBorderOrHover()
{
    QFETCH(bool, showBorder);
    QFETCH(bool, overBorder);
    QFETCH(bool, over);
    QFETCH(bool, face);
    ScopedRecordingSkin skin;
    QWidget control;
    QImage image(40, 20, QImage::Format_ARGB32);
    QPainter qp(&image);
    TQNCustomButtonPainter painter;
    painter.PaintButton(&control, &qp, nullptr, QStringLiteral("x"), showBorder, false, over, overBorder, false, true,
        QRect(0, 0, 40, 20), nullptr, -1, false, false);
    // Turned into a bool, so the test asks only whether a face was drawn. The opening parenthesis
    // in the filter keeps out calls whose names merely begin with DrawButton.
    QCOMPARE(bool(skin->calls.filter("DrawButton(").size()), face);
}

void tst__QNButtonPainter::glyphCellAndCaption()
{
    // A red 16 x 16 image at the left of a 23-pixel-high button: the cell is as wide as the
    // content is high; an index beyond the list draws nothing but keeps the cell.
    ScopedRecordingSkin skin;
    skin->borderSizes[ButtonState::Normal] = 2;
    skin->borderSizes[ButtonState::Default] = 2;
    ImageList list(16, 16);
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    list.add(red);
    QWidget control;
    // Index 0 is the only image in the list and 5 is out of range. The same pixels are checked for
    // both, and red is expected only for index 0.
    for (int index : {0, 5}) {
        QImage image(100, 23, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter qp(&image);
        TQNCustomButtonPainter painter;
        // Both border flags are off, so no face is painted and the pixels around the glyph keep
        // the white fill.
        painter.PaintButton(&control, &qp, nullptr, QString(), false, false, false, false, false, true,
            QRect(0, 0, 100, 23), &list, index, false, false);
        // Painting has to be finished before the pixels are read.
        qp.end();
        // C = (2, 2, 98, 21): m = 19/2 - 16/2 = 1; the glyph at (3, 3).
        QCOMPARE(image.pixelColor(3, 3) == QColor(Qt::red), index == 0);
        // The glyph starts at 3 and is 16 wide, so its last pixel is 3 + 16 - 1 = 18. The white
        // pixels at 19 and at 2 show that it is neither stretched nor shifted.
        QCOMPARE(image.pixelColor(18, 18) == QColor(Qt::red), index == 0);
        QCOMPARE(image.pixelColor(19, 19), QColor(Qt::white));
        QCOMPARE(image.pixelColor(2, 2), QColor(Qt::white));
    }
}

QTEST_MAIN(tst__QNButtonPainter)
#include "tst__QNButtonPainter.moc"
