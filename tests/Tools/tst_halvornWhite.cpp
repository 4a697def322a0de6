/*
 * Draws with the skin painter into small images and compares single pixels with the colours of
 * halvornWhiteColors(), and checks that the painter can be registered, found and selected by name.
 * The paint() helper supplies image, painter and canvas and hands back the finished picture.
 * Registration, the drawing support check and the root look and feel are shared by the whole
 * process, so cleanup() puts them back after each test. Drawing and colour queries build their
 * painter directly and need no registration.
 */
#include "halvornWhite.h"

#include "Canvas.h"
#include "LookAndFeel.h"
#include "PaintersManager.h"

#include <QPainter>
#include <QtTest>

using namespace qn;

class tst_halvornWhite : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void registersByNameOnlyWithDrawingSupport();
    void selectedByTheRootAsSkin();
    void drawingOperationsPaintTheirColours_data();
    void drawingOperationsPaintTheirColours();
    void buttonFacesDifferPerState();
    void queries();
};

namespace {

// Paints one operation of the painter into a 60 x 30 image that starts magenta, so an
// untouched pixel shows.
QImage paint(const std::function<void(TdxSkinhalvornWhitePainter &, Canvas &)> &operation)
{
    QImage image(60, 30, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    Canvas canvas(&painter);
    TdxSkinhalvornWhitePainter skin;
    operation(skin, canvas);
    // Ended before the image is handed back, because the painter's own destructor would run only
    // after the return value has been made.
    painter.end();
    return image;
}

} // namespace

void tst_halvornWhite::cleanup()
{
    // Done here and not at the end of the tests, because a failed QCOMPARE or QVERIFY leaves the
    // test function at once. Unregistering is allowed even when a test registered nothing.
    UnregisterSkinPainters();
    SetSkinDrawingSupportCheck({});
    LookAndFeel::root()->setSkinName(QString());
    LookAndFeel::root()->reset(LookAndFeel::SkinNameValue);
}

void tst_halvornWhite::registersByNameOnlyWithDrawingSupport()
{
    SetSkinDrawingSupportCheck([] { return false; });
    RegisterSkinPainters();
    QVERIFY(!PaintersManager::instance()->GetPainter("halvornWhite"));

    // An empty function removes the check, and registration then goes ahead.
    SetSkinDrawingSupportCheck({});
    RegisterSkinPainters();
    LookAndFeelPainter *painter = PaintersManager::instance()->GetPainter("halvornWhite");
    QVERIFY(painter);
    QCOMPARE(painter->LookAndFeelName(), QStringLiteral("halvornWhite"));
    QVERIFY(painter->IsSkinPainter());
    QVERIFY(!painter->IsNativePainter());

    UnregisterSkinPainters();
    QVERIFY(!PaintersManager::instance()->GetPainter("halvornWhite"));
    UnregisterSkinPainters(); // a second time does nothing
}

void tst_halvornWhite::selectedByTheRootAsSkin()
{
    RegisterSkinPainters();
    LookAndFeel::root()->setSkinName("halvornWhite");
    // Nothing is set on this object, so the skin it reports comes from the root.
    LookAndFeel control;
    QVERIFY(control.skinPainter());
    QCOMPARE(control.painter()->LookAndFeelName(), QStringLiteral("halvornWhite"));
}

void tst_halvornWhite::drawingOperationsPaintTheirColours_data()
{
    // The number selects the case in the switch of the test function, so rows and cases must be
    // changed together.
    QTest::addColumn<int>("operation");
    QTest::addColumn<QPoint>("probe");
    QTest::addColumn<QColor>("expected");
    const HalvornWhiteColors &c = halvornWhiteColors();
    QTest::newRow("panel content") << 0 << QPoint(30, 15) << c.panel;
    QTest::newRow("panel content border") << 1 << QPoint(0, 15) << c.panelBorder;
    QTest::newRow("window content") << 2 << QPoint(30, 15) << c.window;
    QTest::newRow("group box background") << 3 << QPoint(30, 15) << c.groupBackground;
    QTest::newRow("group box caption band") << 4 << QPoint(30, 5) << c.groupCaption;
    // The caption is 20 pixels high, rows 0 to 19, so this probe hits its bottom row.
    QTest::newRow("group box caption line") << 4 << QPoint(30, 19) << c.groupCaptionLine;
    QTest::newRow("splitter") << 5 << QPoint(2, 2) << c.splitter;
    QTest::newRow("splitter hot") << 6 << QPoint(2, 2) << c.splitterHot;
    QTest::newRow("size grip area") << 7 << QPoint(1, 1) << c.sizeGripArea;
    // With a border of 2, row 2 is the first inside the frame, where the gradient is still close
    // to its top colour.
    QTest::newRow("button face") << 8 << QPoint(30, 2) << c.buttonTop;
}

void tst_halvornWhite::drawingOperationsPaintTheirColours()
{
    QFETCH(int, operation);
    QFETCH(QPoint, probe);
    QFETCH(QColor, expected);
    const QRect all(0, 0, 60, 30);
    const QImage image = paint([&](TdxSkinhalvornWhitePainter &skin, Canvas &canvas) {
        // A number without a case would draw nothing and leave the probe magenta.
        switch (operation) {
        case 0: skin.DrawPanelContent(canvas, all, false); break;
        case 1: skin.DrawPanelContent(canvas, all, true); break;
        case 2: skin.DrawWindowContent(canvas, all); break;
        case 3: skin.DrawGroupBoxBackground(canvas, all, all); break;
        case 4:
            skin.DrawGroupBoxCaption(canvas, QRect(0, 0, 60, 20), QRect(10, 3, 40, 14), GroupBoxCaptionPosition::Top);
            break;
        case 5: skin.DrawSplitter(canvas, all, false, false, true); break;
        case 6: skin.DrawSplitter(canvas, all, true, false, true); break;
        case 7: skin.DrawSizeGrip(canvas, all, QColor(), Corner::BottomRight); break;
        case 8:
            skin.DrawButton(canvas, all, QString(), ButtonState::Normal, true, QColor(), QColor(), false, false,
                ButtonPart::Button);
            break;
        }
    });
    // Within a step of rounding: faces are drawn with gradients.
    const QColor got = image.pixelColor(probe);
    QVERIFY2(qAbs(got.red() - expected.red()) <= 3 && qAbs(got.green() - expected.green()) <= 3 &&
                 qAbs(got.blue() - expected.blue()) <= 3,
        qPrintable(got.name() + " != " + expected.name()));
}

void tst_halvornWhite::buttonFacesDifferPerState()
{
    QSet<QRgb> centres;
    for (ButtonState state : {ButtonState::Normal, ButtonState::Hot, ButtonState::Pressed, ButtonState::Disabled}) {
        const QImage image = paint([&](TdxSkinhalvornWhitePainter &skin, Canvas &canvas) {
            skin.DrawButton(canvas, QRect(0, 0, 60, 30), QString(), state, true, QColor(), QColor(), false, false,
                ButtonPart::Button);
        });
        // Four different centres give a set of 4; two states with the same face would give 3.
        centres.insert(image.pixel(30, 15));
        // An unpainted face would also count as a different colour in the set, so magenta is ruled
        // out separately.
        QVERIFY(image.pixelColor(30, 15) != QColor(Qt::magenta));
    }
    QCOMPARE(centres.size(), 4);

    // The default (focused) state differs from normal by its border, not its face.
    const auto border = [&](ButtonState state) {
        return paint([&](TdxSkinhalvornWhitePainter &skin, Canvas &canvas) {
            skin.DrawButton(canvas, QRect(0, 0, 60, 30), QString(), state, true, QColor(), QColor(), false, false,
                ButtonPart::Button);
        }).pixel(30, 0);
    };
    QVERIFY(border(ButtonState::Default) != border(ButtonState::Normal));

    // Without the border flag the frame is not drawn: the top edge keeps the face colour.
    const QImage noBorder = paint([&](TdxSkinhalvornWhitePainter &skin, Canvas &canvas) {
        skin.DrawButton(canvas, QRect(0, 0, 60, 30), QString(), ButtonState::Normal, false, QColor(), QColor(), false,
            false, ButtonPart::Button);
    });
    QVERIFY(noBorder.pixel(30, 0) != border(ButtonState::Normal));
}

void tst_halvornWhite::queries()
{
    TdxSkinhalvornWhitePainter skin;
    const HalvornWhiteColors &c = halvornWhiteColors();
    // Red is passed in but must not come back; the skin answers with its own colours.
    QCOMPARE(skin.ButtonSymbolColor(ButtonState::Normal, Qt::red), c.buttonText);
    QCOMPARE(skin.ButtonSymbolColor(ButtonState::Disabled, Qt::red), c.buttonTextDisabled);
    for (ButtonState state :
        {ButtonState::Default, ButtonState::Normal, ButtonState::Hot, ButtonState::Pressed, ButtonState::Disabled})
        QCOMPARE(skin.ButtonBorderSize(state), 2);
    Canvas canvas;
    // The rectangle shrinks by the border of 2 on each side: 80 - 4 = 76 wide and 23 - 4 = 19
    // high.
    QCOMPARE(skin.ButtonFocusRect(canvas, QRect(0, 0, 80, 23)), QRect(2, 2, 76, 19));
    QCOMPARE(skin.GroupBoxTextColor(true, GroupBoxCaptionPosition::Top), c.groupText);
    QCOMPARE(skin.GroupBoxTextColor(false, GroupBoxCaptionPosition::Top), c.groupTextDisabled);
    QCOMPARE(skin.DefaultSizeGripAreaColor(), c.sizeGripArea);
    QCOMPARE(skin.DefaultHeaderBackgroundColor(), c.headerBackground);
}

QTEST_MAIN(tst_halvornWhite)
#include "tst_halvornWhite.moc"
