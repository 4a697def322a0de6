/*
 * Covers the header's settings object, the height derived from it, the delay while a form is
 * loading, and the painting. A change to the settings raises OnChange, after which the header
 * updates its height and visibility at once, or at the end of loading if its form is still being
 * built. Heights depend on the screen resolution, so several cases install a fake one, which
 * cleanup() removes.
 */
#include "_QNGroupHeader.h"

#include "_QNDPIScaling.h"
#include "ComponentState.h"
#include "ImageList.h"
#include "RecordingPainter.h"

#include <QtTest>

using namespace qn;

class tst__QNGroupHeader : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void settingsDefaultsAndNotices();
    void height_data();
    void height();
    void madeInCodeFollowsItsSettingsAtOnce();
    void builtByAFormWaitsForTheForm();
    void paintsBandThenText();
};

void tst__QNGroupHeader::cleanup()
{
    SetScreenPixelsPerInchSource({});
}

void tst__QNGroupHeader::settingsDefaultsAndNotices()
{
    TQNGroupHeaderSettings plain;
    TQNGroupHeaderSettingsEx ex;
    // The two settings classes differ in this default: the plain one starts hidden, the extended
    // one visible.
    QVERIFY(!plain.Visible());
    QVERIFY(ex.Visible());
    QVERIFY(plain.ShowUpperCaseCaption());
    QVERIFY(plain.ParentFont());
    QCOMPARE(plain.ImageIndex(), -1);
    int notices = 0;
    connect(&plain, &TQNGroupHeaderSettings::OnChange, this, [&] { ++notices; });
    plain.SetCaption("a");
    plain.SetCaption("a"); // unchanged still notifies
    plain.SetVisible(true);
    plain.SetHorizIndent(2);
    plain.SetImageIndex(1);
    // Five calls, five notices, including the repeated caption. The three setters that follow
    // change their values silently.
    QCOMPARE(notices, 5);
    plain.SetShowUpperCaseCaption(false);
    plain.SetFont(QFont("Serif"));
    plain.SetParentFont(false);
    QCOMPARE(notices, 5);
}

void tst__QNGroupHeader::height_data()
{
    QTest::addColumn<int>("ppi");
    QTest::addColumn<int>("images");
    QTest::addColumn<int>("indent");
    QTest::addColumn<int>("handlerHeight");
    QTest::addColumn<int>("height");
    QTest::newRow("plain") << 96 << 0 << 0 << -1 << 20;
    QTest::newRow("indent 4") << 96 << 0 << 4 << -1 << 24;
    // The band and the indent are both scaled: 20 * 120 / 96 = 25 and 4 * 120 / 96 = 5.
    QTest::newRow("120 ppi, indent 4") << 120 << 0 << 4 << -1 << 25 + 5;
    // The handler replaces the 20 and the indent is still added: 30 + 3 = 33.
    QTest::newRow("handler") << 96 << 0 << 3 << 30 << 33;
    QTest::newRow("16px images") << 96 << 16 << 0 << -1 << 20;
    // With images the height is the image height plus 4, plus the indent: 24 + 4 + 2 = 30. The
    // handler's 99 is ignored, as it applies to headers without images.
    QTest::newRow("24px images") << 96 << 24 << 2 << 99 << 30;
}

void tst__QNGroupHeader::height()
{
    QFETCH(int, ppi);
    QFETCH(int, images);
    QFETCH(int, indent);
    QFETCH(int, handlerHeight);
    QFETCH(int, height);
    SetScreenPixelsPerInchSource([ppi] { return ppi; });
    // Declared before the header, so the list outlives the header that is given its address.
    ImageList list(images, images);
    TQNCustomGroupHeader header;
    if (handlerHeight >= 0)
        header.OnGetNoIconHeaderHeight = [handlerHeight](TQNCustomGroupHeader *, int &h) { h = handlerHeight; };
    if (images)
        header.Header()->SetImages(&list);
    header.Header()->SetHorizIndent(indent);
    QCOMPARE(header.height(), height);
}

void tst__QNGroupHeader::madeInCodeFollowsItsSettingsAtOnce()
{
    SetScreenPixelsPerInchSource([] { return 120; });
    QWidget form;
    auto *header = new TQNCustomGroupHeader(&form);
    // isVisible() needs a shown parent; without this call the checks after SetVisible(true) could
    // not succeed.
    form.show();
    // Default settings: invisible, and as high as a band without images.
    QVERIFY(!header->IsLoading());
    QVERIFY(!header->isVisible());
    QCOMPARE(header->height(), 25);
    header->Header()->SetVisible(true);
    QVERIFY(header->isVisible());
    header->Header()->SetHorizIndent(4);
    QCOMPARE(header->height(), 25 + 5);
    header->Header()->SetVisible(false);
    QVERIFY(!header->isVisible());
}

void tst__QNGroupHeader::builtByAFormWaitsForTheForm()
{
    QWidget form;
    qn::beginLoading(&form);
    auto *panel = new QWidget(&form);
    // The header sits one level below the form, so its loading state has to be found through the
    // ancestors and not just the direct parent.
    auto *header = new TQNCustomGroupHeader(panel);
    header->resize(100, 7);
    header->Header()->SetHorizIndent(3); // loading: nothing happens yet
    QVERIFY(header->IsLoading());
    QCOMPARE(header->height(), 7);
    form.show();
    QVERIFY(header->isVisible()); // the platform's visibility until the form is complete
    // The settings held back so far take effect here: the header hides, as Visible is off by
    // default, and the height of 7 gives way to the computed one.
    qn::endLoading(&form);
    QVERIFY(!header->IsLoading());
    QVERIFY(!header->isVisible());
    // Computed with ScaleToScreenDPI() because no fake resolution is installed here; at 96 it
    // comes to 23.
    QCOMPARE(header->height(), ScaleToScreenDPI(header, 20) + ScaleToScreenDPI(header, 3));
}

void tst__QNGroupHeader::paintsBandThenText()
{
    ScopedRecordingSkin skin;
    // An unusual text colour that differs from the fill, so a matching pixel can only come from
    // the caption.
    skin->groupBoxTextColor = QColor(1, 2, 3);
    skin->fillColor = QColor(200, 200, 200);
    TQNCustomGroupHeader header;
    header.Header()->SetVisible(true);
    header.Header()->SetCaption("Straße");
    header.Header()->SetHorizIndent(4);
    header.resize(200, header.height());
    skin->calls.clear();
    const QImage image = header.grab().toImage();
    QCOMPARE(skin->calls.size(), 3);
    QCOMPARE(skin->calls[0], QStringLiteral("DrawGroupBoxBackground([0,0,200,24], [0,0,200,24])"));
    QCOMPARE(skin->calls[1], QStringLiteral("GroupBoxTextColor(enabled=1, Top)"));
    QVERIFY(skin->calls[2].startsWith("DrawGroupBoxCaption([0,4,200,24], [10,"));
    // The caption is drawn in the skin's text colour, after the band.
    bool textDrawn = false;
    // One exact pixel is enough, since smoothed glyph edges blend with the background. The search
    // starts below the 4 pixel indent.
    for (int y = 4; y < 24 && !textDrawn; ++y)
        for (int x = 10; x < 120 && !textDrawn; ++x)
            textDrawn = image.pixelColor(x, y) == QColor(1, 2, 3);
    QVERIFY(textDrawn);
}

QTEST_MAIN(tst__QNGroupHeader)
#include "tst__QNGroupHeader.moc"
