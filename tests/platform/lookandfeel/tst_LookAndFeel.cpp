/*
 * Checks how a LookAndFeel works out its settings and its painter, and how it reports changes. An
 * object answers from its own assigned values and takes the others from the shared root; skin
 * names are looked up in the shared PaintersManager. Both are global, so cleanup() puts the root
 * back after each test, while the painters a test registers have to be removed by that test or by
 * a ScopedRecordingSkin. A recording painter stands in for a real skin where calls matter more
 * than pixels.
 */
#include "Canvas.h"
#include "LookAndFeel.h"
#include "PaintersManager.h"
#include "RecordingPainter.h"
#include "SkinController.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

using namespace qn;

class tst_LookAndFeel : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void followsTheRootUntilSet();
    void painterSelection_data();
    void painterSelection();
    void changeNotices();
    void assignCopiesOwnSettings();
    void skinControllerSetsTheRoot();
    void managerRegistersByName();
    void recordingPainterWritesCallsInOrder();
    void standardPaintersDraw();
};

// QtTest calls this after each test function and each data row, also after a failed one. Without
// it, a kind or skin name left in the root would show through in the next test's objects that
// follow the root.
void tst_LookAndFeel::cleanup()
{
    LookAndFeel::root()->reset();
    LookAndFeel::root()->setSkinName(QString());
    LookAndFeel::root()->setNativeStyle(false);
    LookAndFeel::root()->setKind(LookAndFeelKind::Standard);
}

// A setting counts as the object's own once it is set, whatever its value: with the root at true,
// the object's false wins and only the NativeStyleValue flag appears. Resetting that one flag lets
// the root's true through again.
void tst_LookAndFeel::followsTheRootUntilSet()
{
    LookAndFeel lf;
    QCOMPARE(lf.assignedValues(), LookAndFeel::AssignedValues());
    LookAndFeel::root()->setKind(LookAndFeelKind::UltraFlat);
    LookAndFeel::root()->setNativeStyle(true);
    QCOMPARE(lf.kind(), LookAndFeelKind::UltraFlat);
    QVERIFY(lf.nativeStyle());
    lf.setNativeStyle(false);
    QVERIFY(!lf.nativeStyle());
    QCOMPARE(lf.assignedValues(), LookAndFeel::AssignedValues(LookAndFeel::NativeStyleValue));
    lf.reset(LookAndFeel::NativeStyleValue);
    QVERIFY(lf.nativeStyle());
}

// The rows fix the order of choice: a registered skin first, then the native style, then the kind.
// A skin name is matched without regard to case, and the painter reports the name it was
// registered under. A name that nobody registered counts as no skin, so the last row falls through
// to Office11.
void tst_LookAndFeel::painterSelection_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<bool>("native");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("painter");
    QTest::addColumn<bool>("skinActive");
    QTest::newRow("standard") << "" << false << int(LookAndFeelKind::Standard) << "Standard" << false;
    QTest::newRow("flat") << "" << false << int(LookAndFeelKind::Flat) << "Flat" << false;
    QTest::newRow("native") << "" << true << int(LookAndFeelKind::Flat) << "Native" << false;
    QTest::newRow("skin wins over native")
        << "RecordingSkin" << true << int(LookAndFeelKind::Flat) << "RecordingSkin" << true;
    QTest::newRow("skin name in other case")
        << "recordingskin" << false << int(LookAndFeelKind::Standard) << "RecordingSkin" << true;
    QTest::newRow("unknown skin") << "NoSuchSkin" << false << int(LookAndFeelKind::Office11) << "Office11" << false;
}

void tst_LookAndFeel::painterSelection()
{
    QFETCH(QString, skin);
    QFETCH(bool, native);
    QFETCH(int, kind);
    QFETCH(QString, painter);
    QFETCH(bool, skinActive);
    // Has to exist before the painter is asked for, since the skin rows find it by name. It is
    // declared before lf and so outlives it.
    ScopedRecordingSkin recording;
    LookAndFeel lf;
    lf.setSkinName(skin);
    lf.setNativeStyle(native);
    // With this third call lf has a value of its own for each setting, so the root has no
    // influence on the result. The kind travels through the table as an int and is cast back here.
    lf.setKind(LookAndFeelKind(kind));
    QVERIFY(lf.painter());
    QCOMPARE(lf.painter()->LookAndFeelName(), painter);
    QCOMPARE(lf.skinPainter() != nullptr, skinActive);
    QCOMPARE(lf.painter()->IsNativePainter(), painter == QLatin1String("Native"));
}

void tst_LookAndFeel::changeNotices()
{
    LookAndFeel follower;
    LookAndFeel own;
    own.setSkinName(QStringLiteral("Mine"));
    own.setNativeStyle(false);
    own.setKind(LookAndFeelKind::Flat);
    // The spies start only after the settings above, so the notices from those calls are not
    // counted.
    QSignalSpy followerSpy(&follower, &LookAndFeel::changed);
    QSignalSpy ownSpy(&own, &LookAndFeel::changed);

    LookAndFeel::root()->setKind(LookAndFeelKind::Flat);
    QCOMPARE(followerSpy.count(), 1);
    QCOMPARE(ownSpy.count(), 0); // sets everything itself: the root does not concern it

    // A skin registered under the root's skin name changes what the followers draw with.
    LookAndFeel::root()->setSkinName(QStringLiteral("LateSkin"));
    // Drops the notice caused by setting the skin name, so the counts below cover registration and
    // removal only.
    followerSpy.clear();
    // Ownership of the painter passes to the manager. The follower is notified although no setting
    // changed, because the skin name it takes from the root now leads to a painter.
    PaintersManager::instance()->Register(std::make_unique<RecordingPainter>(QStringLiteral("LateSkin")));
    QCOMPARE(followerSpy.count(), 1);
    QCOMPARE(follower.painter()->LookAndFeelName(), QStringLiteral("LateSkin"));
    PaintersManager::instance()->Unregister(QStringLiteral("LateSkin"));
    QCOMPARE(followerSpy.count(), 2);
    // The root still holds the name LateSkin, but with that painter gone the choice falls back to
    // the root's kind, set to Flat above.
    QCOMPARE(follower.painter()->LookAndFeelName(), QStringLiteral("Flat"));
    // The signal carries the object whose look changed, here the follower, and not the root where
    // the change began.
    QCOMPARE(followerSpy.first().first().value<LookAndFeel *>(), &follower);
}

// Only what the source has set itself is taken over. The target ends up with the SkinNameValue
// flag alone, so a later change of the root's native style still reaches it. The whole assignment
// gives one notice.
void tst_LookAndFeel::assignCopiesOwnSettings()
{
    LookAndFeel source;
    source.setSkinName(QStringLiteral("Other"));
    LookAndFeel target;
    QSignalSpy spy(&target, &LookAndFeel::changed);
    target.assign(source);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(target.skinName(), QStringLiteral("Other"));
    QCOMPARE(target.assignedValues(), LookAndFeel::AssignedValues(LookAndFeel::SkinNameValue));
    LookAndFeel::root()->setNativeStyle(true);
    QVERIFY(target.nativeStyle()); // still follows the root in what it did not take over
}

void tst_LookAndFeel::skinControllerSetsTheRoot()
{
    ScopedRecordingSkin recording(QStringLiteral("ProductSkin"));
    // Takes the skin name out of the root again, so that the control below can find the recorder
    // only through what the controller sets.
    LookAndFeel::root()->setSkinName(QString());
    LookAndFeel control;
    SkinController controller;
    // setProperty() returns true only for a declared property whose value could be converted. The
    // calls therefore also check that these names exist and, for UseImageSet, that the enum
    // accepts its key as text.
    QVERIFY(controller.setProperty("SkinName", QStringLiteral("ProductSkin")));
    QVERIFY(controller.setProperty("NativeStyle", false));
    QVERIFY(controller.setProperty("UseImageSet", QStringLiteral("imsAlternate")));
    QCOMPARE(SkinController::applicationImageSet(), SkinController::imsAlternate);
    // The control has set nothing itself, so getting the very same painter object shows that the
    // controller wrote to the root.
    QCOMPARE(control.skinPainter(), recording.painter());
    QCOMPARE(controller.property("SkinName").toString(), QStringLiteral("ProductSkin"));
    // The image set belongs to the whole application and cleanup() does not touch it, so it is put
    // back here.
    controller.SetUseImageSet(SkinController::imsDefault);
}

// Names are compared without regard to case. The three notices come from the first registration,
// the replacement and the removal; removing an unknown name gives none. The spy is created before
// the first call so that it sees them all.
void tst_LookAndFeel::managerRegistersByName()
{
    PaintersManager *manager = PaintersManager::instance();
    QVERIFY(PaintersManager::exists());
    QSignalSpy spy(manager, &PaintersManager::paintersChanged);
    manager->Register(std::make_unique<RecordingPainter>(QStringLiteral("One")));
    manager->Register(std::make_unique<RecordingPainter>(QStringLiteral("ONE"))); // replaces
    // The later painter takes over the entry along with its own spelling, so the list holds one
    // name and not two.
    QCOMPARE(manager->painterNames(), QStringList({"ONE"}));
    QVERIFY(manager->GetPainter(QStringLiteral("one")));
    manager->Unregister(QStringLiteral("nothing"));
    manager->Unregister(QStringLiteral("One"));
    QVERIFY(!manager->GetPainter(QStringLiteral("One")));
    QCOMPARE(spy.count(), 3);
    QCOMPARE(manager->standardPainter(LookAndFeelKind::UltraFlat)->LookAndFeelName(), QStringLiteral("UltraFlat"));
}

void tst_LookAndFeel::recordingPainterWritesCallsInOrder()
{
    ScopedRecordingSkin skin;
    skin->borderSizes[ButtonState::Pressed] = 3;
    // Nothing is set on this object, so it reaches the recorder only if the scoped skin is in
    // force at the root.
    LookAndFeel lf;
    LookAndFeelPainter *p = lf.painter();
    // A canvas without a painter is enough here, as the recorder is checked by its log and its
    // return values.
    Canvas canvas;
    p->DrawGroupBoxBackground(canvas, QRect(0, 0, 100, 50), QRect(0, 0, 100, 50));
    QCOMPARE(p->ButtonBorderSize(ButtonState::Pressed), 3);
    // Only Pressed was given a size of its own above; Default gets the recorder's ordinary size of
    // 2.
    QCOMPARE(p->ButtonBorderSize(ButtonState::Default), 2);
    QCOMPARE(p->ButtonSymbolColor(ButtonState::Hot, Qt::red), QColor(Qt::red));
    p->DrawButton(canvas, QRect(1, 2, 80, 25), QString(), ButtonState::Hot, true, QColor(), Qt::red, false, false,
        ButtonPart::Button);
    // The focus rectangle lies 3 pixels inside on each side: 80 - 6 = 74 wide and 25 - 6 = 19
    // high.
    QCOMPARE(p->ButtonFocusRect(canvas, QRect(0, 0, 80, 25)), QRect(3, 3, 74, 19));
    // The colour argument is worked out before the call it belongs to, so
    // DefaultSizeGripAreaColor() stands ahead of DrawSizeGrip in the log.
    p->DrawSizeGrip(canvas, QRect(94, 44, 6, 6), p->DefaultSizeGripAreaColor(), Corner::BottomRight);
    QVERIFY(!p->GroupBoxTextColor(true, GroupBoxCaptionPosition::Top).isValid());
    // Rectangles are logged as left, top, right, bottom, with right = left + width: QRect(1, 2,
    // 80, 25) becomes [1,2,81,27]. An invalid QColor is written as "default". The comparison is
    // exact, so an extra call, a missing one or another order fails the test.
    QCOMPARE(skin->calls,
        QStringList({
            "DrawGroupBoxBackground([0,0,100,50], [0,0,100,50])",
            "ButtonBorderSize(Pressed)",
            "ButtonBorderSize(Default)",
            "ButtonSymbolColor(Hot, #ff0000)",
            "DrawButton([1,2,81,27], '', Hot, border=1, color=default, text=#ff0000, wrap=0, tool=0, part=Button)",
            "ButtonFocusRect([0,0,80,25])",
            "DefaultSizeGripAreaColor()",
            "DrawSizeGrip([94,44,100,50], #808080, BottomRight)",
            "GroupBoxTextColor(enabled=1, Top)",
        }));
}

void tst_LookAndFeel::standardPaintersDraw()
{
    // Each standard painter draws every operation without a skin; a smoke test over pixels.
    for (LookAndFeelPainter *p : {PaintersManager::instance()->standardPainter(LookAndFeelKind::Standard),
             PaintersManager::instance()->nativePainter()}) {
        QImage image(60, 30, QImage::Format_ARGB32);
        // Starting transparent makes the alpha check below meaningful: (1, 1) can be opaque only
        // if something was painted there. The button starts at (5, 5) and cannot be the cause.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        Canvas canvas(&painter);
        p->DrawPanelContent(canvas, image.rect(), true);
        p->DrawButton(canvas, QRect(5, 5, 50, 20), QStringLiteral("OK"), ButtonState::Default, true, QColor(), QColor(),
            false, false, ButtonPart::Button);
        p->DrawGroupBoxCaption(canvas, QRect(0, 0, 60, 10), QRect(5, 0, 20, 10), GroupBoxCaptionPosition::Top);
        p->DrawSplitter(canvas, QRect(0, 24, 60, 6), true, false, true);
        p->DrawSizeGrip(canvas, QRect(54, 24, 6, 6), p->DefaultSizeGripAreaColor(), Corner::BottomRight);
        painter.end();
        QCOMPARE(qAlpha(image.pixel(1, 1)), 255);
        QVERIFY(p->ButtonBorderSize(ButtonState::Normal) >= 0);
        QVERIFY(p->ButtonFocusRect(canvas, QRect(0, 0, 60, 30)).width() < 60);
    }
}

QTEST_MAIN(tst_LookAndFeel)
#include "tst_LookAndFeel.moc"
