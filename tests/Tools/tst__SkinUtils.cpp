/*
 * Exercises the rules that make controls opaque or transparent under themes and a skin, the hook
 * that applies them when a form is shown, and the lookup that picks a skin controller for a tool
 * bar. Background filling stands for opacity, so the effects can be read from
 * autoFillBackground(). SkinUtilsInitialize() installs the hook and puts its lookup in front of
 * the one set before it; SkinUtilsFinalize() puts the earlier one back. As this state is global,
 * cleanup() resets it after each test function and data row.
 */
#include "_SkinUtils.h"

#include "ComponentState.h"
#include "CustomPanel.h"
#include "RecordingPainter.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QRadioButton>
#include <QToolBar>
#include <QtTest>

// Stands in for a tool bar class with its own meta-object, which the lookup must accept just like
// QToolBar.
class TToolBar : public QToolBar
{
    Q_OBJECT
public:
    using QToolBar::QToolBar;
};

// A further descendant, for which the lookup must give no controller: being derived from an
// accepted class is not enough.
class TMyToolBar : public TToolBar
{
    Q_OBJECT
public:
    using TToolBar::TToolBar;
};

class tst__SkinUtils : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void rulesOverThemesAndSkin_data();
    void rulesOverThemesAndSkin();
    void showHookActsOnShowingOnly();
    void lookupChain();
    void shutDownRestoresTheLookup();
    void toolBarFrameShowsTheParent();

private:
    struct Form
    {
        // The dialog is held by value and owns the controls through Qt's parent links, so the raw
        // pointers below need no delete.
        QDialog dialog;
        TCustomPanel *panel;
        QLabel *label;
        QLabel *nestedLabel;
        QCheckBox *check;
        QRadioButton *radio;
        QToolBar *toolBar;
    };
    static void build(Form &form);
};

namespace {
qn::SkinControllerClass s_answer = nullptr;
// Lookups are installed and compared as plain function pointers, which can't carry state; the
// tests steer the answer through s_answer instead.
qn::SkinControllerClass fixedLookup(QWidget *)
{
    return s_answer;
}
} // namespace

void tst__SkinUtils::cleanup()
{
    // Runs before the default lookup is set, because finalizing puts back the lookup that was
    // there earlier, which may be fixedLookup. It also runs after tests that never initialized or
    // have already finalized.
    SkinUtilsFinalize();
    SetThemesOnCheck({});
    qn::setSkinControllerClassLookup(&qn::defaultSkinControllerClass);
    s_answer = nullptr;
}

void tst__SkinUtils::build(Form &form)
{
    // Every control starts filling its background, so "transparent" shows as a change.
    form.panel = new TCustomPanel(&form.dialog);
    form.label = new QLabel("Title:", &form.dialog);
    form.nestedLabel = new QLabel("inside", form.panel);
    form.check = new QCheckBox(form.panel);
    form.radio = new QRadioButton(form.panel);
    form.toolBar = new QToolBar(form.panel);
    // The list needs one common pointer type, hence the casts.
    for (QWidget *w : {static_cast<QWidget *>(form.label), static_cast<QWidget *>(form.nestedLabel),
             static_cast<QWidget *>(form.check), static_cast<QWidget *>(form.radio),
             static_cast<QWidget *>(form.toolBar)})
        w->setAutoFillBackground(true);
    // The panel starts the other way round, since the rule for panels turns filling on.
    form.panel->setAutoFillBackground(false);
}

void tst__SkinUtils::rulesOverThemesAndSkin_data()
{
    QTest::addColumn<bool>("themesOn");
    QTest::addColumn<bool>("skinOn");
    QTest::addColumn<bool>("panelOpaque");
    QTest::addColumn<bool>("labelsTransparent");
    QTest::addColumn<bool>("toolBarTransparent");
    QTest::addColumn<bool>("checksTransparent");
    // The rows form a truth table: panels turn opaque and check boxes and radio buttons
    // transparent with themes or a skin, tool bars turn transparent with a skin, and labels with a
    // skin while themes are off.
    QTest::newRow("skin, themes off") << false << true << true << true << true << true;
    QTest::newRow("skin, themes on") << true << true << true << false << true << true;
    QTest::newRow("themes, no skin") << true << false << true << false << false << true;
    QTest::newRow("neither") << false << false << false << false << false << false;
}

void tst__SkinUtils::rulesOverThemesAndSkin()
{
    QFETCH(bool, themesOn);
    QFETCH(bool, skinOn);
    QFETCH(bool, panelOpaque);
    QFETCH(bool, labelsTransparent);
    QFETCH(bool, toolBarTransparent);
    QFETCH(bool, checksTransparent);
    SetThemesOnCheck([themesOn] { return themesOn; });
    // Optional, so that the rows without a skin never install one; where present, it outlives the
    // form declared after it.
    std::optional<qn::ScopedRecordingSkin> skin;
    if (skinOn)
        skin.emplace();
    Form form;
    build(form);
    AdjustSkinnedForm(&form.dialog);
    QCOMPARE(form.panel->autoFillBackground(), panelOpaque);
    QCOMPARE(!form.label->autoFillBackground(), labelsTransparent);
    // This label lies inside the panel, so the rules must reach nested controls, not just the
    // dialog's direct children.
    QCOMPARE(!form.nestedLabel->autoFillBackground(), labelsTransparent);
    QCOMPARE(!form.toolBar->autoFillBackground(), toolBarTransparent);
    QCOMPARE(!form.check->autoFillBackground(), checksTransparent);
    QCOMPARE(!form.radio->autoFillBackground(), checksTransparent);

    // Applying the rules twice changes nothing more.
    AdjustSkinnedForm(&form.dialog);
    QCOMPARE(form.panel->autoFillBackground(), panelOpaque);
    QCOMPARE(!form.label->autoFillBackground(), labelsTransparent);
}

void tst__SkinUtils::showHookActsOnShowingOnly()
{
    SetThemesOnCheck([] { return false; });
    qn::ScopedRecordingSkin skin;
    SkinUtilsInitialize();
    Form form;
    build(form);
    // Hiding the dialog before it was ever shown must not trigger the rules.
    form.dialog.hide();
    QVERIFY(form.label->autoFillBackground());
    form.dialog.show();
    QVERIFY(!form.label->autoFillBackground());
    QVERIFY(form.panel->autoFillBackground());

    // Hiding leaves a control that was changed since alone.
    form.label->setAutoFillBackground(true);
    form.dialog.hide();
    QVERIFY(form.label->autoFillBackground());

    // A widget that is not a form is left alone when shown on its own.
    QWidget plain;
    auto *label = new QLabel("x", &plain);
    label->setAutoFillBackground(true);
    plain.show();
    QVERIFY(label->autoFillBackground());
    qn::setForm(&plain);
    // Calling show() on a visible widget does nothing, so it is hidden first to get a new show
    // event, now as a form.
    plain.hide();
    plain.show();
    QVERIFY(!label->autoFillBackground());
}

void tst__SkinUtils::lookupChain()
{
    // Set before initializing, which remembers the current lookup as the previous one.
    qn::setSkinControllerClassLookup(&fixedLookup);
    SkinUtilsInitialize();
    QVERIFY(PrevGetControllerClass() == &fixedLookup);

    QWidget owner;
    // These children live on the stack after their owner, so they are destroyed first and leave
    // its child list before it would delete them.
    QToolBar qtBar(&owner);
    TToolBar bar(&owner);
    TMyToolBar descendant(&owner);
    QWidget other(&owner);
    // An object name that looks like a class name has no influence: the widget still gets no
    // controller.
    other.setObjectName("TfrxDockSite");
    QCOMPARE(GetSkinControllerClass(&bar), &TdxSkinToolBarController::staticMetaObject);
    QCOMPARE(GetSkinControllerClass(&qtBar), &TdxSkinToolBarController::staticMetaObject);
    QCOMPARE(GetSkinControllerClass(&descendant), nullptr);
    QCOMPARE(GetSkinControllerClass(&other), nullptr);
    QCOMPARE(GetSkinControllerClass(nullptr), nullptr);

    // The previous lookup's answer always wins.
    s_answer = &qn::SkinPanelController::staticMetaObject;
    QCOMPARE(GetSkinControllerClass(&bar), &qn::SkinPanelController::staticMetaObject);

    // The installed lookup creates the controller for a tool bar.
    s_answer = nullptr;
    // Goes through the installed lookup, so it also shows that initializing really put
    // GetSkinControllerClass() in place.
    QVERIFY(qobject_cast<TdxSkinToolBarController *>(qn::createSkinController(&bar)));
    QCOMPARE(qn::createSkinController(&other), nullptr);
}

void tst__SkinUtils::shutDownRestoresTheLookup()
{
    qn::setSkinControllerClassLookup(&fixedLookup);
    SkinUtilsInitialize();
    QVERIFY(qn::skinControllerClassLookup() == &GetSkinControllerClass);
    SkinUtilsFinalize();
    QVERIFY(qn::skinControllerClassLookup() == &fixedLookup);
    QVERIFY(!SkinUtilsInstalled());
}

void tst__SkinUtils::toolBarFrameShowsTheParent()
{
    qn::ScopedRecordingSkin skin;
    QWidget parent;
    parent.resize(100, 40);
    parent.setAutoFillBackground(true);
    QPalette p = parent.palette();
    p.setColor(QPalette::Window, Qt::red);
    parent.setPalette(p);
    auto *bar = new QToolBar(&parent);
    bar->setGeometry(10, 5, 80, 30);
    // The margins leave a 4 pixel frame around the client area. The first pixel checked, 1 in from
    // the bar's corner, lies in that frame; the second, at 40 and 15, lies in the middle.
    bar->setContentsMargins(4, 4, 4, 4);
    bar->setAutoFillBackground(true); // the tool bar fills its own area
    SkinUtilsInitialize();
    QVERIFY(qobject_cast<TdxSkinToolBarController *>(qn::createSkinController(bar)));
    // Grabs the parent, not the bar, so that the picture holds the parent's red background
    // together with the bar on top of it.
    const QImage image = parent.grab().toImage();
    QCOMPARE(image.pixelColor(10 + 1, 5 + 1), QColor(Qt::red));    // the frame: the parent behind
    QVERIFY(image.pixelColor(10 + 40, 5 + 15) != QColor(Qt::red)); // the client area: its own
}

QTEST_MAIN(tst__SkinUtils)
#include "tst__SkinUtils.moc"
