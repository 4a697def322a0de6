/*
 * Checks the paragraph border dialog from two sides: which border types its form offers, and what
 * OK writes into the paragraph's block format. The first test hooks the environment's
 * BeforeExecuteDialog event, which can change the form before the onForm() steps see it. The
 * second fills in the form, closes it and reads the border and shading properties back from the
 * document.
 */
#include "WPColorComboBox.h"
#include "WPDialogTestSupport.h"
#include "WPParagraphBorderDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTextBlock>

using namespace WPDialogTest;

class tst_WPParagraphBorderDlg : public QObject
{
    Q_OBJECT
private slots:
    void borderTypes_data();
    void borderTypes();
    void execute_data();
    void execute();
};

void tst_WPParagraphBorderDlg::borderTypes_data()
{
    QTest::addColumn<bool>("wantTabs");
    QTest::addColumn<QStringList>("items");
    // Each item is "value=name", and the value is not the position: NONE comes first but has value
    // 1.
    QTest::newRow("WantTabs: all seven") << true
                                         << QStringList{"1=NONE", "0=SINGLE", "2=DOUBLEW", "3=SHADOW", "4=DOUBLE",
                                                "5=DOTTED", "6=DASHED"};
    QTest::newRow("no WantTabs: single only") << false << QStringList{"0=SINGLE"};
}

// The environment's event sees the form before it shows and may restrict the border types,
// as the editor's HTML mode does for editors without tabs.
void tst_WPParagraphBorderDlg::borderTypes()
{
    QFETCH(bool, wantTabs);
    QFETCH(QStringList, items);
    TWPRichText edit;
    fillSmall(edit);
    edit.SetWantTabs(wantTabs);
    // The dialog is never given env; it finds it by itself, so env has to live until Execute() has
    // returned.
    TWPToolsEnviroment env;
    int asked = 0;
    env.BeforeExecuteDialog =
        [&](QObject *sender, TWPCustomRtfEdit *editor, TWPCustomAttrDlg *dialog, QWidget *form, bool &) {
        ++asked;
        QCOMPARE(sender, &env);
        auto *bord = qobject_cast<TWPParagraphBord2 *>(form);
        QVERIFY(bord);
        if (!dialog->EditBox()->WantTabs())
            bord->SetBorderTypeItems({QStringLiteral("0=SINGLE")});
        QCOMPARE(editor, &edit);
    };
    TWPParagraphBorderDlg dlg;
    dlg.SetEditBox(&edit);
    onForm<TWPParagraphBord2>([&](TWPParagraphBord2 *f) {
        // Runs after the event above, so the list and the combo box already show the restriction.
        QCOMPARE(f->BorderTypeItems(), items);
        QCOMPARE(child<QComboBox>(f, "BorderType")->count(), items.size());
        screenshot(
            f, wantTabs ? QStringLiteral("WPParagraphBorderDlg") : QStringLiteral("WPParagraphBorderDlg-single"));
        clickCancel(f);
    });
    QVERIFY(!dlg.Execute());
    QCOMPARE(asked, 1);
    QVERIFY(!edit.Modified());
}

void tst_WPParagraphBorderDlg::execute_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("withEditor");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("kind");
    QTest::newRow("double, OK") << "ok" << true << 4 << int(wp::BorderStyle::Double);
    QTest::newRow("dashed, OK") << "ok" << true << 6 << int(wp::BorderStyle::Dashed);
    // This row tells value from position: 1 is NONE by value but SINGLE by position, while 4 and 6
    // mean the same either way.
    QTest::newRow("none, OK") << "ok" << true << 1 << int(wp::BorderStyle::None);
    QTest::newRow("Cancel") << "cancel" << true << 4 << int(wp::BorderStyle::None);
    QTest::newRow("no editor") << "ok" << false << 4 << int(wp::BorderStyle::None);
}

void tst_WPParagraphBorderDlg::execute()
{
    QFETCH(QString, action);
    QFETCH(bool, withEditor);
    QFETCH(int, type);
    QFETCH(int, kind);
    TWPRichText edit;
    fillSmall(edit);
    TWPParagraphBorderDlg dlg;
    if (withEditor)
        dlg.SetEditBox(&edit);
    onForm<TWPParagraphBord2>([&](TWPParagraphBord2 *f) {
        f->SetBorderTypeValue(type);
        child<QCheckBox>(f, "BorderLeft")->setChecked(true);
        child<QCheckBox>(f, "BorderBottom")->setChecked(true);
        child<QDoubleSpinBox>(f, "BorderWidth")->setValue(1.5);
        child<TcxColorComboBox>(f, "BorderColor")->SetColorValue(Qt::red);
        child<QSpinBox>(f, "Shading")->setValue(20);
        action == QLatin1String("ok") ? clickOk(f) : clickCancel(f);
    });
    QCOMPARE(dlg.Execute(), action == QLatin1String("ok"));
    const bool changed = withEditor && action == QLatin1String("ok");
    QCOMPARE(edit.Modified(), changed);
    const QTextBlockFormat f = edit.document()->firstBlock().blockFormat();
    // intProperty() gives 0 for a property that isn't set, so the Cancel and no editor rows pass
    // here without any border property in the format.
    QCOMPARE(f.intProperty(wp::borderProperty(wp::BorderLeft, wp::BorderKind)), kind);
    QCOMPARE(f.intProperty(wp::borderProperty(wp::BorderBottom, wp::BorderKind)), kind);
    // BorderTop was never ticked, so the top edge has no border in any row.
    QCOMPARE(f.intProperty(wp::borderProperty(wp::BorderTop, wp::BorderKind)), int(wp::BorderStyle::None));
    if (kind != int(wp::BorderStyle::None)) {
        // 1.5 points at 20 twips each are 30 twips.
        QCOMPARE(f.intProperty(wp::borderProperty(wp::BorderLeft, wp::BorderWidthTwips)), 30);
        QCOMPARE(f.colorProperty(wp::borderProperty(wp::BorderLeft, wp::BorderColor)), QColor(Qt::red));
    }
    // The percentage is kept in hundredths: 20 becomes 2000. It doesn't depend on the border, so
    // the "none, OK" row expects it too.
    QCOMPARE(f.intProperty(wp::ParaShadingPercent), changed ? 2000 : 0);
    QCOMPARE(f.background().style() != Qt::NoBrush, changed);
    // The second paragraph is not in the selection.
    QVERIFY(!edit.document()->lastBlock().blockFormat().hasProperty(wp::ParaShadingPercent));
}

QTEST_MAIN(tst_WPParagraphBorderDlg)
#include "tst_WPParagraphBorderDlg.moc"
