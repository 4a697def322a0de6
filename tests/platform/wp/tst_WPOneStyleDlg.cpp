/*
 * Drives the one-style dialog through its form and checks what it leaves in the editor's document.
 * A form handler is handed to onForm before the call that opens the dialog, because that call
 * comes back only after the form is closed; the handler fills in the widgets and presses OK or
 * Cancel. The checks that follow look the style up by name in the document's style list.
 */
#include "WPDialogTestSupport.h"
#include "WPOneStyleDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextBlock>

using namespace WPDialogTest;

class tst_WPOneStyleDlg : public QObject
{
    Q_OBJECT
private slots:
    void execute_data();
    void execute();
    void processUpdate_data();
    void processUpdate();
    void openDialogRequests();
};

// Compares names exactly, case included, and gives nullptr when none matches, which is how the
// tests prove that a style is absent. Callers look the style up afresh after each change instead
// of keeping the pointer.
static const wp::WPStyle *named(const wp::WPDocument *doc, const QString &name)
{
    for (const wp::WPStyle &s : doc->styles())
        if (s.name == name)
            return &s;
    return nullptr;
}

void tst_WPOneStyleDlg::execute_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("withEditor");
    QTest::newRow("new style, OK") << "ok" << true;
    QTest::newRow("Cancel") << "cancel" << true;
    QTest::newRow("no editor") << "ok" << false;
}

void tst_WPOneStyleDlg::execute()
{
    QFETCH(QString, action);
    QFETCH(bool, withEditor);
    TWPRichText edit;
    fillSmall(edit);
    TWPOneStyleDlg dlg;
    if (withEditor)
        dlg.SetEditBox(&edit);
    onForm<TWPOneStyleForm>([&](TWPOneStyleForm *f) {
        child<QLineEdit>(f, "StyleName")->setText(QStringLiteral("Quote"));
        child<QDoubleSpinBox>(f, "FontSize")->setValue(14);
        child<QCheckBox>(f, "Italic")->setCheckState(Qt::Checked);
        child<QComboBox>(f, "Alignment")->setCurrentIndex(2);
        screenshot(f, QStringLiteral("WPOneStyleDlg"));
        // Cancel comes after the same input as OK, so a style found in that row could only come
        // from the dialog ignoring the cancel.
        action == QLatin1String("ok") ? clickOk(f) : clickCancel(f);
    });
    QCOMPARE(dlg.Execute(), action == QLatin1String("ok"));
    // Without an editor, OK still makes Execute() return true, but there is no document to receive
    // the style. The "no editor" row thus expects true from Execute() and false here.
    const bool changed = withEditor && action == QLatin1String("ok");
    QCOMPARE(edit.Modified(), changed);
    const wp::WPStyle *s = named(edit.RTFData(), QStringLiteral("Quote"));
    QCOMPARE(s != nullptr, changed);
    if (!changed)
        return;
    QCOMPARE(s->charFormat.fontPointSize(), 14.0);
    QVERIFY(s->charFormat.fontItalic());
    QVERIFY(!s->charFormat.hasProperty(QTextFormat::FontWeight)); // left as is
    QCOMPARE(s->blockFormat.alignment(), Qt::AlignHCenter);
    // One undo has to take the new style away again.
    edit.document()->undo();
    QVERIFY(!named(edit.RTFData(), QStringLiteral("Quote")));
}

void tst_WPOneStyleDlg::processUpdate_data()
{
    QTest::addColumn<bool>("processUpdate");
    QTest::newRow("paragraphs follow") << true;
    QTest::newRow("paragraphs stay") << false;
}

void tst_WPOneStyleDlg::processUpdate()
{
    QFETCH(bool, processUpdate);
    TWPRichText edit;
    fillSmall(edit);
    TWPStyleCollection c;
    c.AddStyle({QStringLiteral("Body"), QString(), {QStringLiteral("Size=10")}});
    c.ApplyToEditor(&edit);
    // Paragraphs refer to a style by its number, which can be read only once ApplyToEditor has put
    // the style into the document.
    const int number = named(edit.RTFData(), QStringLiteral("Body"))->number;
    QTextBlockFormat uses;
    uses.setProperty(wp::ParaStyle, number);
    // Merging sets just this property and keeps the paragraph's other formatting. Only the last
    // paragraph uses the style; the first serves as the control at the end.
    QTextCursor(edit.document()->lastBlock()).mergeBlockFormat(uses);

    TWPOneStyleDlg dlg;
    dlg.SetEditBox(&edit);
    dlg.SetProcessUpdate(processUpdate);
    dlg.StyleName = QStringLiteral("Body");
    onForm<TWPOneStyleForm>([&](TWPOneStyleForm *f) {
        QCOMPARE(child<QLineEdit>(f, "StyleName")->text(), QStringLiteral("Body"));
        QCOMPARE(child<QDoubleSpinBox>(f, "FontSize")->value(), 10.0);
        child<QCheckBox>(f, "Bold")->setCheckState(Qt::Checked);
        child<QComboBox>(f, "Alignment")->setCurrentIndex(3);
        clickOk(f);
    });
    QVERIFY(dlg.Execute());
    // Confirming under an existing name changes that style and adds no second one, whether or not
    // the paragraphs follow.
    QCOMPARE(edit.RTFData()->styles().size(), 1);
    QCOMPARE(named(edit.RTFData(), QStringLiteral("Body"))->charFormat.fontWeight(), int(QFont::Bold));
    const QTextBlock last = edit.document()->lastBlock();
    QCOMPARE(last.blockFormat().alignment() == Qt::AlignRight, processUpdate);
    // Bold counts whether the cursor or the first fragment reports it; with the flag off, neither
    // may.
    QCOMPARE(QTextCursor(last).charFormat().fontWeight() == QFont::Bold ||
                 last.begin().fragment().charFormat().fontWeight() == QFont::Bold,
        processUpdate);
    QVERIFY(edit.document()->firstBlock().blockFormat().alignment() != Qt::AlignRight);
}

void tst_WPOneStyleDlg::openDialogRequests()
{
    TWPRichText edit;
    fillSmall(edit);
    TWPOneStyleDlg dlg;
    edit.OnOpenDialog = [&dlg](QObject *sender, TWPCustomRtfEditDialog type, bool &result) {
        dlg.DoOpenDialog(sender, type, result);
    };
    onForm<TWPOneStyleForm>([](TWPOneStyleForm *f) {
        QVERIFY(child<QLineEdit>(f, "StyleName")->text().isEmpty());
        child<QLineEdit>(f, "StyleName")->setText(QStringLiteral("Mine"));
        clickOk(f);
    });
    QVERIFY(edit.OpenDialog(wpdiaCreateNewStyle));
    // No SetEditBox call was made here: the dialog takes its editor from the request.
    QCOMPARE(dlg.EditBox(), &edit);
    QVERIFY(named(edit.RTFData(), QStringLiteral("Mine")));
    // The current paragraph's style is the one edited.
    QTextBlockFormat uses;
    uses.setProperty(wp::ParaStyle, named(edit.RTFData(), QStringLiteral("Mine"))->number);
    edit.textCursor().mergeBlockFormat(uses);
    // Checks inside a handler that is never run cannot fail, so this flag proves that the form did
    // open.
    bool seen = false;
    onForm<TWPOneStyleForm>(
        [](TWPOneStyleForm *f) {
        QCOMPARE(child<QLineEdit>(f, "StyleName")->text(), QStringLiteral("Mine"));
        clickCancel(f);
        },
        &seen);
    // The result is true although the form is cancelled: it says that the request was handled, not
    // that anything changed.
    QVERIFY(edit.OpenDialog(wpdiaEditCurrentStyle));
    QVERIFY(seen);
    // Other requests stay with the platform.
    QVERIFY(!edit.OpenDialog(wpdiaPrint));
}

QTEST_MAIN(tst_WPOneStyleDlg)
#include "tst_WPOneStyleDlg.moc"
