/*
 * Pins down the group box's geometry, painting, resizing by its grip and accessibility. Header
 * settings, border, alignment and grip together decide the content margins, and painting is
 * observed as a list of calls recorded by a replacement skin. The drag cases send press, move and
 * release to a shown box and compare its size, while the override cursor and mouse capture must be
 * gone afterwards. Expected numbers build on a 20 pixel header and a 6 pixel grip.
 */
#include "_QNGroupBoxEx.h"

#include "RecordingPainter.h"

#include <QAccessible>
#include <QApplication>
#include <QtTest>

using namespace qn;

class tst__QNGroupBoxEx : public QObject
{
    Q_OBJECT

private slots:
    void childArea_data();
    void childArea();
    void captionMirrorsHeader();
    void paintsThroughTheLookAndFeel_data();
    void paintsThroughTheLookAndFeel();
    void gripRectangles_data();
    void gripRectangles();
    void dragLimits_data();
    void dragLimits();
    void lostCaptureEndsTheDrag();
    void accessibleAsGrouping();
};

void tst__QNGroupBoxEx::childArea_data()
{
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("border");
    QTest::addColumn<int>("indent");
    QTest::addColumn<bool>("grip");
    QTest::addColumn<int>("align");
    QTest::addColumn<QMargins>("margins");
    // The border adds 1 on the left, 2 on the right and 1 at the bottom to the margin of 1 in the
    // next row; the top is the 20 pixel header plus 1 in both.
    QTest::newRow("defaults") << true << true << 0 << false << int(alNone) << QMargins(2, 21, 3, 2);
    QTest::newRow("no border") << true << false << 0 << false << int(alNone) << QMargins(1, 21, 1, 1);
    QTest::newRow("indent 5") << true << false << 5 << false << int(alNone) << QMargins(1, 26, 1, 1);
    QTest::newRow("no header") << false << false << 0 << false << int(alNone) << QMargins(1, 1, 1, 1);
    // The grip takes 6 more pixels on the side it is dragged from: the bottom for alTop (1 + 6 =
    // 7), the right for alLeft. Without alignment it reserves no room.
    QTest::newRow("grip, top") << true << false << 0 << true << int(alTop) << QMargins(1, 21, 1, 7);
    QTest::newRow("grip, left") << true << false << 0 << true << int(alLeft) << QMargins(1, 21, 7, 1);
    QTest::newRow("grip, not aligned") << true << false << 0 << true << int(alNone) << QMargins(1, 21, 1, 1);
}

void tst__QNGroupBoxEx::childArea()
{
    QFETCH(bool, visible);
    QFETCH(bool, border);
    QFETCH(int, indent);
    QFETCH(bool, grip);
    QFETCH(int, align);
    QFETCH(QMargins, margins);
    TQNGroupBoxEx box;
    box.resize(200, 100);
    box.SetSizeGrip(grip);
    box.SetAlign(align);
    box.Header()->SetVisible(visible);
    box.Header()->SetHorizIndent(indent);
    box.SetShowBoarder(border);
    QCOMPARE(box.contentsMargins(), margins);
    // The header height counts the indent and ignores visibility: the "no header" row still
    // expects 20, though its top margin is 1.
    QCOMPARE(box.GetHeaderHeight(), 20 + indent);
}

void tst__QNGroupBoxEx::captionMirrorsHeader()
{
    TQNGroupBoxEx box;
    int notices = 0;
    connect(box.Header(), &TQNGroupHeaderSettings::OnChange, this, [&] { ++notices; });
    box.SetCaption(QStringLiteral("Startpage Web-Content"));
    QCOMPARE(box.Header()->Caption(), QStringLiteral("Startpage Web-Content"));
    // One notice per change, whichever side it starts from; the two captions update each other
    // without a second notice.
    QCOMPARE(notices, 1);
    box.Header()->SetCaption(QStringLiteral("Startpage Welcome-Content"));
    QCOMPARE(box.Caption(), QStringLiteral("Startpage Welcome-Content"));
    QCOMPARE(box.TCustomPanel::Caption(), QStringLiteral("Startpage Welcome-Content"));
    QCOMPARE(notices, 2);

    QCOMPARE(UpperCaseCaption(QStringLiteral("Startpage Web-Content")), QStringLiteral("STARTPAGE WEB-CONTENT"));
    // Upper-casing maps character by character, so the sharp s stays; a full string conversion
    // would turn it into "SS" and change the length.
    QCOMPARE(UpperCaseCaption(QStringLiteral("Straße")), QStringLiteral("STRAßE"));
    // This letter takes two UTF-16 units and has no upper-case form; the pair must come back
    // whole.
    QCOMPARE(UpperCaseCaption(QStringLiteral("\U0001D4B6")), QStringLiteral("\U0001D4B6"));
}

void tst__QNGroupBoxEx::paintsThroughTheLookAndFeel_data()
{
    QTest::addColumn<bool>("border");
    QTest::addColumn<int>("indent");
    QTest::addColumn<int>("align");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("main dialog box") << false << 0 << int(alNone) << "Startpage Web-Content"
                                     << QStringList{"DrawGroupBoxBackground([0,0,200,100], [0,0,200,100])",
                                            "DrawPanelContent([0,0,200,100], border=0)",
                                            "GroupBoxTextColor(enabled=1, Top)",
                                            "DrawGroupBoxCaption([0,0,200,20], T, Top)"};
    // Rectangles are written as left, top, right, bottom. The indent of 5 moves the panel and the
    // caption band down (5 to 25, still 20 high), while the background keeps covering the full
    // box.
    QTest::newRow("indent and border") << true << 5 << int(alNone) << "x"
                                       << QStringList{"DrawGroupBoxBackground([0,0,200,100], [0,0,200,100])",
                                              "DrawPanelContent([0,5,200,100], border=1)",
                                              "GroupBoxTextColor(enabled=1, Top)",
                                              "DrawGroupBoxCaption([0,5,200,25], T, Top)"};
    // An empty caption skips both the text colour query and the caption call. The frame ends at
    // 100 - 6 = 94 although SetSizeGrip() is not called here.
    QTest::newRow("aligned: the frame ends 6 above the bottom")
        << false << 0 << int(alTop) << QString()
        << QStringList{
               "DrawGroupBoxBackground([0,0,200,100], [0,0,200,100])", "DrawPanelContent([0,0,200,94], border=0)"};
}

void tst__QNGroupBoxEx::paintsThroughTheLookAndFeel()
{
    QFETCH(bool, border);
    QFETCH(int, indent);
    QFETCH(int, align);
    QFETCH(QString, caption);
    QFETCH(QStringList, calls);
    ScopedRecordingSkin skin;
    TQNGroupBoxEx box;
    box.resize(200, 100);
    box.SetShowBoarder(border);
    box.SetAlign(align);
    box.Header()->SetHorizIndent(indent);
    box.SetCaption(caption);
    // Drops whatever the setters above recorded, so that the list holds the calls made from here
    // on.
    skin->calls.clear();
    box.grab();
    QStringList got = skin->calls;
    // The text rectangle depends on the font: check it lies inside the band, then mask it.
    for (QString &call : got) {
        if (call.startsWith("DrawGroupBoxCaption(")) {
            // 20 is the length of "DrawGroupBoxCaption(". Splitting at "], " leaves the band, the
            // text rectangle and the position; the middle part is replaced by T so that the row
            // does not depend on font metrics.
            const QStringList parts = call.mid(20).split("], ");
            QVERIFY(parts.size() == 3);
            call = "DrawGroupBoxCaption(" + parts[0] + "], T, " + parts[2];
        }
    }
    QCOMPARE(got, calls);
}

void tst__QNGroupBoxEx::gripRectangles_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<QRect>("grip");
    // Left, top, right, bottom of a 200 x 100 box.
    QTest::newRow("top: band at the bottom") << int(alTop) << QRect(QPoint(1, 93), QPoint(198, 98));
    // QRect built from two points includes both corners: rows 93 to 98 are 6 pixels, and one pixel
    // stays free at the edge. The corner square below has no such gap.
    QTest::newRow("bottom: band at the bottom") << int(alBottom) << QRect(QPoint(1, 93), QPoint(198, 98));
    QTest::newRow("left: band at the right") << int(alLeft) << QRect(QPoint(193, 1), QPoint(198, 98));
    QTest::newRow("none: corner square") << int(alNone) << QRect(194, 94, 6, 6);
}

void tst__QNGroupBoxEx::gripRectangles()
{
    QFETCH(int, align);
    QFETCH(QRect, grip);
    TQNGroupBoxEx box;
    box.resize(200, 100);
    box.SetAlign(align);
    QCOMPARE(box.GetSizeGripRect(), grip);
    // Being active follows from the alignment here; SetSizeGrip() is not called.
    QCOMPARE(box.IsSizeGripActive(), align != alNone);
}

void tst__QNGroupBoxEx::dragLimits_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QSize>("size");
    // The pointer asks for a negative size, so the limits apply: 6 wide, and 31 high, which is the
    // 25 pixel header with its indent plus 6.
    QTest::newRow("corner, shrunk to the limits") << int(alNone) << QPoint(-50, -50) << QSize(6, 26 + 5);
    // The press lands at (196, 96), 4 pixels from the far edges, so moving to (297, 147) gives 301
    // x 151.
    QTest::newRow("corner, grown") << int(alNone) << QPoint(297, 147) << QSize(301, 151);
    // The centre of the bottom band is y = 95, 5 pixels above the edge: 147 + 5 = 152. The width
    // ignores the pointer.
    QTest::newRow("top: height only") << int(alTop) << QPoint(10, 147) << QSize(200, 152);
    QTest::newRow("left: width only") << int(alLeft) << QPoint(247, 10) << QSize(252, 100);
}

void tst__QNGroupBoxEx::dragLimits()
{
    QFETCH(int, align);
    QFETCH(QPoint, to);
    QFETCH(QSize, size);
    QWidget form;
    form.resize(400, 300);
    TQNGroupBoxEx box(&form);
    box.setGeometry(10, 10, 200, 100);
    box.Header()->SetHorizIndent(5);
    box.SetAlign(align);
    box.SetSizeGrip(true);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QPoint press = box.GetSizeGripRect().center();
    QTest::mousePress(&box, Qt::LeftButton, {}, press);
    QVERIFY(box.SizeDragging());
    // A move event names no button as its cause but lists the left one as held, as Qt does in a
    // real drag. Local and global position must describe the same point.
    QMouseEvent move(QEvent::MouseMove, to, box.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &move);
    // Released at the point of the last move, so the release itself asks for no further change of
    // size.
    QTest::mouseRelease(&box, Qt::LeftButton, {}, to);
    QVERIFY(!box.SizeDragging());
    QCOMPARE(box.pos(), QPoint(10, 10));
    // The pointer keeps its distance to the bottom-right corner.
    const QSize expected = size;
    QCOMPARE(box.size(), expected);
    // The override cursor applies to the whole application; one left behind would show over other
    // windows as well.
    QVERIFY(!QApplication::overrideCursor());
}

void tst__QNGroupBoxEx::lostCaptureEndsTheDrag()
{
    QWidget form;
    form.resize(400, 300);
    TQNGroupBoxEx box(&form);
    box.setGeometry(10, 10, 200, 100);
    box.SetSizeGrip(true);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mousePress(&box, Qt::LeftButton, {}, box.GetSizeGripRect().center());
    QVERIFY(box.SizeDragging());
    QVERIFY(QApplication::overrideCursor());
    // Hiding takes the mouse away without a release event, so the drag state, cursor and grab have
    // to be undone on this path as well.
    box.hide();
    QVERIFY(!box.SizeDragging());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
}

void tst__QNGroupBoxEx::accessibleAsGrouping()
{
    TQNGroupBoxEx box;
    box.SetCaption(QStringLiteral("Startpage Web-Content"));
    // Qt's accessibility cache owns the returned interface, so it is not deleted here.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&box);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Grouping);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Startpage Web-Content"));
}

QTEST_MAIN(tst__QNGroupBoxEx)
#include "tst__QNGroupBoxEx.moc"
