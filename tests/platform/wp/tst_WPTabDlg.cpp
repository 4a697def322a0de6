/*
 * Tests a dialog that sets the tab stops of the caret's paragraph. A lambda given to onForm enters
 * the tabs while Execute runs, and the paragraph format is checked afterwards; editList works on
 * the form alone. Positions are entered in centimetres and stored in pixels at 96 to the inch, so
 * 2.54 becomes 96.
 */
#include "WPDialogTestSupport.h"
#include "WPTabDlg.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QTextBlock>

using namespace WPDialogTest;

class tst_WPTabDlg : public QObject
{
    Q_OBJECT
private slots:
    void execute_data();
    void execute();
    void editList();
};

void tst_WPTabDlg::execute_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("withEditor");
    QTest::newRow("OK") << "ok" << true;
    QTest::newRow("Cancel") << "cancel" << true;
    QTest::newRow("no editor") << "ok" << false;
}

void tst_WPTabDlg::execute()
{
    QFETCH(QString, action);
    QFETCH(bool, withEditor);
    TWPRichText edit;
    fillSmall(edit);
    TWPTabDlg dlg;
    if (withEditor)
        dlg.SetEditBox(&edit);
    int shown = 0;
    dlg.OnShowDialog = [&](QObject *sender) {
        QCOMPARE(sender, &dlg);
        ++shown;
    };
    onForm<TWPTabForm>([&](TWPTabForm *f) {
        // The farther tab is entered first, 5.08 cm or 192 px, so the checks below also show that
        // the tabs end up sorted by position.
        child<QDoubleSpinBox>(f, "TabPosition")->setValue(5.08);
        // The enum value serves as the combo index, so the entries must stand in the order of
        // QTextOption::TabType.
        child<QComboBox>(f, "TabKind")->setCurrentIndex(QTextOption::RightTab);
        child<QComboBox>(f, "TabLeader")->setCurrentIndex(int(wp::TabLeader::Dots));
        f->setTab();
        child<QDoubleSpinBox>(f, "TabPosition")->setValue(2.54);
        child<QComboBox>(f, "TabKind")->setCurrentIndex(QTextOption::LeftTab);
        child<QComboBox>(f, "TabLeader")->setCurrentIndex(0);
        f->setTab();
        QCOMPARE(child<QListWidget>(f, "TabList")->count(), 2);
        screenshot(f, QStringLiteral("WPTabDlg"));
        action == QLatin1String("ok") ? clickOk(f) : clickCancel(f);
    });
    // OK returns true without an editor as well; only the document tells whether tabs were
    // applied.
    QCOMPARE(dlg.Execute(), action == QLatin1String("ok"));
    QCOMPARE(shown, 1);
    const bool changed = withEditor && action == QLatin1String("ok");
    QCOMPARE(edit.Modified(), changed);
    const QTextBlockFormat f = edit.document()->firstBlock().blockFormat();
    if (!changed) {
        QVERIFY(f.tabPositions().isEmpty());
        return;
    }
    QCOMPARE(f.tabPositions().size(), 2);
    QCOMPARE(f.tabPositions()[0].position, 96.0);
    QCOMPARE(f.tabPositions()[0].type, QTextOption::LeftTab);
    QCOMPARE(f.tabPositions()[1].position, 192.0);
    QCOMPARE(f.tabPositions()[1].type, QTextOption::RightTab);
    // One digit per tab, in order of position: 0 for the left tab at 96 without a leader, 1 for
    // the dots of the right tab at 192.
    QCOMPARE(f.stringProperty(wp::ParaTabLeaders), QStringLiteral("01"));
    // The second paragraph is outside the caret's and must stay without tabs.
    QVERIFY(edit.document()->lastBlock().blockFormat().tabPositions().isEmpty());
}

void tst_WPTabDlg::editList()
{
    TWPTabForm form;
    // Given in descending order; the form must sort them, which puts 96 first.
    form.setTabs(
        {{192, QTextOption::LeftTab, wp::TabLeader::None}, {96, QTextOption::CenterTab, wp::TabLeader::Hyphens}});
    QCOMPARE(form.tabs().first().PositionPx, 96.0);
    // A tab at a position that has one replaces it.
    child<QDoubleSpinBox>(&form, "TabPosition")->setValue(2.54);
    child<QComboBox>(&form, "TabKind")->setCurrentIndex(QTextOption::RightTab);
    form.setTab();
    QCOMPARE(form.tabs().size(), 2);
    QCOMPARE(form.tabs().first().Kind, QTextOption::RightTab);
    // Row 1 is the tab at 192 px, because the list is sorted.
    child<QListWidget>(&form, "TabList")->setCurrentRow(1);
    form.clearTab();
    QCOMPARE(form.tabs().size(), 1);
    form.clearAll();
    QVERIFY(form.tabs().isEmpty());
    QTextBlockFormat f;
    // For an empty list the leader property must be absent, not merely empty, since a format that
    // has the property differs from one that lacks it.
    TWPTabDlg::setTabs(f, {});
    QVERIFY(!f.hasProperty(wp::ParaTabLeaders));
}

QTEST_MAIN(tst_WPTabDlg)
#include "tst_WPTabDlg.moc"
