/*
 * Checks the paragraph dialog in both directions: values set in the form reach the block formats
 * of the selected paragraphs, and the format of a paragraph shows in the form. With auto update
 * the text changes while the form is still open, and Cancel has to take that back. The form shows
 * indents in centimetres and spacing in points, while Qt's block formats hold pixels, 96 to the
 * inch.
 */
#include "WPDialogTestSupport.h"
#include "WPParagraphPropDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QTextBlock>

using namespace WPDialogTest;

class tst_WPParagraphPropDlg : public QObject
{
    Q_OBJECT
private slots:
    void execute_data();
    void execute();
    void formShowsTheParagraph();
    void autoUpdate_data();
    void autoUpdate();
};

// The expected numbers in execute() are these values converted, so change both together.
static void setValues(TWPParagraphPropForm *f)
{
    child<QDoubleSpinBox>(f, "IndentLeft")->setValue(2.54);
    // Negative: the first line hangs out to the left of the others.
    child<QDoubleSpinBox>(f, "IndentFirst")->setValue(-1.27);
    child<QDoubleSpinBox>(f, "SpaceBefore")->setValue(12);
    child<QDoubleSpinBox>(f, "SpaceAfter")->setValue(6);
    child<QComboBox>(f, "LineSpacing")->setCurrentIndex(2);
    child<QComboBox>(f, "Alignment")->setCurrentIndex(1);
    child<QCheckBox>(f, "KeepWithNext")->setChecked(true);
    child<QCheckBox>(f, "KeepTogether")->setChecked(true);
    child<QCheckBox>(f, "PageBreakBefore")->setChecked(true);
}

void tst_WPParagraphPropDlg::execute_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("withEditor");
    QTest::addColumn<bool>("selectBoth");
    QTest::addColumn<bool>("result");
    QTest::newRow("OK on the caret's paragraph") << "ok" << true << false << true;
    QTest::newRow("OK on a selection of two") << "ok" << true << true << true;
    QTest::newRow("Cancel") << "cancel" << true << true << false;
    QTest::newRow("no editor") << "ok" << false << false << true;
}

void tst_WPParagraphPropDlg::execute()
{
    QFETCH(QString, action);
    QFETCH(bool, withEditor);
    QFETCH(bool, selectBoth);
    QFETCH(bool, result);
    TWPRichText edit;
    fillSmall(edit);
    if (selectBoth) {
        QTextCursor c(edit.document());
        // The range has to start in the first paragraph and end in the second, because with
        // selectBoth the loop below expects the change in every block.
        c.setPosition(3);
        c.setPosition(15, QTextCursor::KeepAnchor);
        edit.setTextCursor(c);
    }
    TWPParagraphPropDlg dlg;
    if (withEditor)
        dlg.SetEditBox(&edit);
    onForm<TWPParagraphPropForm>([action](TWPParagraphPropForm *f) {
        setValues(f);
        screenshot(f, QStringLiteral("WPParagraphPropDlg"));
        action == QLatin1String("ok") ? clickOk(f) : clickCancel(f);
    });
    QCOMPARE(dlg.Execute(), result);
    const bool changed = withEditor && action == QLatin1String("ok");
    QCOMPARE(edit.Modified(), changed);
    int n = 0;
    for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next(), ++n) {
        const QTextBlockFormat f = b.blockFormat();
        // Without a selection the caret stands in the first paragraph, so block 0 alone changes.
        const bool expect = changed && (n == 0 || selectBoth);
        // 2.54 cm is 96 pixels and -1.27 cm is -48; 12 points are 12 * 96 / 72 = 16 pixels and 6
        // points are 8. Rounding absorbs what the conversion leaves over.
        QCOMPARE(qRound(f.leftMargin()), expect ? 96 : 0);
        QCOMPARE(qRound(f.textIndent()), expect ? -48 : 0);
        QCOMPARE(qRound(f.topMargin()), expect ? 16 : 0);
        QCOMPARE(qRound(f.bottomMargin()), expect ? 8 : 0);
        // Line spacing index 2 is double, kept as 200 percent; an untouched block has 0.
        QCOMPARE(f.lineHeight(), expect ? 200.0 : 0.0);
        QCOMPARE(f.alignment() == Qt::AlignHCenter, expect);
        QCOMPARE(f.boolProperty(wp::ParaKeepNext), expect);
        QCOMPARE(f.nonBreakableLines(), expect);
        QCOMPARE(bool(f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore), expect);
    }
    if (changed) {
        // A single undo has to restore both paragraphs, however many properties and blocks the
        // dialog changed.
        edit.document()->undo();
        QCOMPARE(edit.document()->firstBlock().blockFormat().leftMargin(), 0.0);
        QCOMPARE(edit.document()->lastBlock().blockFormat().leftMargin(), 0.0);
    }
}

void tst_WPParagraphPropDlg::formShowsTheParagraph()
{
    TWPRichText edit;
    fillSmall(edit);
    QTextBlockFormat f;
    // 48 pixels are half an inch, shown as 1.27 cm; 150 percent is line spacing index 1, and
    // justified is alignment index 3.
    f.setRightMargin(48);
    f.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    f.setAlignment(Qt::AlignJustify);
    edit.textCursor().mergeBlockFormat(f);
    TWPParagraphPropDlg dlg;
    dlg.SetEditBox(&edit);
    onForm<TWPParagraphPropForm>([](TWPParagraphPropForm *form) {
        QCOMPARE(child<QDoubleSpinBox>(form, "IndentRight")->value(), 1.27);
        QCOMPARE(child<QComboBox>(form, "LineSpacing")->currentIndex(), 1);
        QCOMPARE(child<QComboBox>(form, "Alignment")->currentIndex(), 3);
        clickCancel(form);
    });
    QVERIFY(!dlg.Execute());
}

void tst_WPParagraphPropDlg::autoUpdate_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK keeps the change") << true;
    QTest::newRow("Cancel takes it back") << false;
}

void tst_WPParagraphPropDlg::autoUpdate()
{
    QFETCH(bool, ok);
    TWPRichText edit;
    fillSmall(edit);
    TWPParagraphPropDlg dlg;
    dlg.SetAutoUpdate(true);
    dlg.SetEditBox(&edit);
    onForm<TWPParagraphPropForm>([&](TWPParagraphPropForm *f) {
        // Two changes in a row, 48 and then 96 pixels, so that the undo below can show they make
        // one step.
        child<QDoubleSpinBox>(f, "IndentLeft")->setValue(1.27);
        child<QDoubleSpinBox>(f, "IndentLeft")->setValue(2.54);
        // The text follows the form at once.
        QCOMPARE(qRound(edit.document()->firstBlock().blockFormat().leftMargin()), 96);
        ok ? clickOk(f) : clickCancel(f);
    });
    QCOMPARE(dlg.Execute(), ok);
    QCOMPARE(qRound(edit.document()->firstBlock().blockFormat().leftMargin()), ok ? 96 : 0);
    // After Cancel the document must also count as unmodified, although its text was changed while
    // the form was open.
    QCOMPARE(edit.Modified(), ok);
    if (ok) {
        // One undo leads to 0, not to the 48 pixels in between.
        edit.document()->undo();
        QCOMPARE(edit.document()->firstBlock().blockFormat().leftMargin(), 0.0);
    }
}

QTEST_MAIN(tst_WPParagraphPropDlg)
#include "tst_WPParagraphPropDlg.moc"
