/*
 * Drives the page setup dialog as a user would and checks the page header it leaves in the editor.
 * The steps for the form are handed to onForm() before Execute(), which runs them on the open form
 * and returns once OK or Cancel closes it. Other tests build the form directly and need no dialog
 * or editor. The form works in centimetres and the header in twips, 1440 to 2.54 cm.
 */
#include "WPDialogTestSupport.h"
#include "WPPagePropDlg.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>

using namespace WPDialogTest;

class tst_WPPagePropDlg : public QObject
{
    Q_OBJECT
private slots:
    void execute_data();
    void execute();
    void paperAndOrientation();
    void headerFooterMargins_data();
    void headerFooterMargins();
};

void tst_WPPagePropDlg::execute_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("withEditor");
    QTest::newRow("Letter landscape, OK") << "ok" << true;
    QTest::newRow("Cancel") << "cancel" << true;
    QTest::newRow("no editor") << "ok" << false;
}

void tst_WPPagePropDlg::execute()
{
    QFETCH(QString, action);
    QFETCH(bool, withEditor);
    TWPRichText edit;
    fillSmall(edit);
    const TWPPageHeader before = edit.Header();
    TWPPagePropDlg dlg;
    dlg.SetOptions(TWPPagePropDlgOptions(ppoGetPrinterPaperList) | ppoHeaderFooterMargins);
    if (withEditor)
        dlg.SetEditBox(&edit);
    onForm<TWPPagePropForm>([&](TWPPagePropForm *f) {
        auto *paper = child<QComboBox>(f, "PaperName");
        paper->setCurrentIndex(paper->findText(QPageSize(QPageSize::Letter).name()));
        // setCurrentIndex() doesn't emit activated(), which Qt keeps for a choice by the user, so
        // it is emitted by hand here and for the orientation.
        emit paper->activated(paper->currentIndex());
        auto *orientation = child<QComboBox>(f, "Orientation");
        orientation->setCurrentIndex(1);
        emit orientation->activated(1);
        child<QDoubleSpinBox>(f, "MarginLeft")->setValue(2.54);
        child<QDoubleSpinBox>(f, "MarginTop")->setValue(1.27);
        child<QDoubleSpinBox>(f, "MarginHeader")->setValue(0.5);
        screenshot(f, QStringLiteral("WPPagePropDlg"));
        action == QLatin1String("ok") ? clickOk(f) : clickCancel(f);
    });
    QCOMPARE(dlg.Execute(), action == QLatin1String("ok"));
    // Without an editor OK still makes Execute() return true, but edit was never attached and must
    // stay as it was.
    const bool changed = withEditor && action == QLatin1String("ok");
    QCOMPARE(edit.Modified(), changed);
    if (!changed) {
        QCOMPARE(edit.Header(), before);
        return;
    }
    // Letter is 12240 by 15840 twips upright; landscape swaps the two.
    QCOMPARE(edit.Header().PageWidth, 15840);
    QCOMPARE(edit.Header().PageHeight, 12240);
    QCOMPARE(edit.Header().LeftMargin, 1440);
    QCOMPARE(edit.Header().TopMargin, 720);
    QCOMPARE(edit.Header().RightMargin, before.RightMargin);
    // 0.5 cm / 2.54 * 1440 = 283.46, stored as 283.
    QCOMPARE(edit.Header().MarginHeader, 283);
    // One undo step takes the page setup back.
    edit.document()->undo();
    QCOMPARE(edit.Header(), before);
    edit.document()->redo();
    QCOMPARE(edit.Header().PageWidth, 15840);
}

void tst_WPPagePropDlg::paperAndOrientation()
{
    TWPPagePropForm form({QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter)}, true);
    TWPPageHeader h;
    h.PageWidth = 16838; // A4 landscape
    h.PageHeight = 11906;
    form.setHeader(h);
    QCOMPARE(child<QComboBox>(&form, "PaperName")->currentText(), QPageSize(QPageSize::A4).name());
    QCOMPARE(child<QComboBox>(&form, "Orientation")->currentIndex(), 1);
    // No offered paper is 10 cm wide, so the name falls to Custom; 10 / 2.54 * 1440 = 5669.3 gives
    // the 5669 below.
    child<QDoubleSpinBox>(&form, "PaperWidth")->setValue(10);
    QCOMPARE(child<QComboBox>(&form, "PaperName")->currentText(), QStringLiteral("Custom"));
    QCOMPARE(form.header().PageWidth, 5669);
}

void tst_WPPagePropDlg::headerFooterMargins_data()
{
    QTest::addColumn<bool>("offered");
    QTest::newRow("offered") << true;
    QTest::newRow("not offered") << false;
}

void tst_WPPagePropDlg::headerFooterMargins()
{
    QFETCH(bool, offered);
    TWPPagePropForm form({QPageSize(QPageSize::A4)}, offered);
    // isVisible() is false for children of a form not yet shown, so without this the "offered" row
    // would fail.
    form.show();
    QCOMPARE(child<QDoubleSpinBox>(&form, "MarginHeader")->isVisible(), offered);
    QCOMPARE(child<QDoubleSpinBox>(&form, "MarginFooter")->isVisible(), offered);
}

QTEST_MAIN(tst_WPPagePropDlg)
#include "tst_WPPagePropDlg.moc"
