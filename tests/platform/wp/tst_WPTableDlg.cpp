/*
 * Tests inserting tables, both through the dialog's form and by calling InsertTable directly, and
 * who may stop the dialog from opening. The form is filled in by a lambda given to onForm before
 * Execute, and the resulting table is then read from the document. A RefusingEnvironment takes
 * effect just by being constructed: Execute then returns false without showing a form, and its
 * asked counter goes up. The nesting test relies on the caret standing inside a table that was
 * just inserted.
 */
#include "WPDialogTestSupport.h"
#include "WPTableDlg.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextTable>

using namespace WPDialogTest;

class tst_WPTableDlg : public QObject
{
    Q_OBJECT
private slots:
    void execute_data();
    void execute();
    void nesting_data();
    void nesting();
    void editorEnvironment();
};

// Lists the tables in the order in which their blocks occur, each once although it spans many
// blocks. currentTable gives the innermost table, so an outer one is found through the blocks of
// its own cells.
static QList<QTextTable *> tablesOf(QTextDocument *doc)
{
    QList<QTextTable *> list;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        if (QTextTable *t = QTextCursor(b).currentTable(); t && !list.contains(t))
            list << t;
    return list;
}

void tst_WPTableDlg::execute_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("withEditor");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("tables");
    QTest::newRow("3 x 4, border, OK") << "ok" << true << true << 1;
    QTest::newRow("Cancel") << "cancel" << true << false << 0;
    // OK counts as success even though there is no document to receive a table.
    QTest::newRow("no editor, OK") << "ok" << false << true << 0;
    QTest::newRow("refused by the environment") << "refused" << true << false << 0;
}

void tst_WPTableDlg::execute()
{
    QFETCH(QString, action);
    QFETCH(bool, withEditor);
    QFETCH(bool, result);
    QFETCH(int, tables);
    TWPRichText edit;
    fillSmall(edit);
    TWPTableDlg dlg;
    dlg.SetOptions(wpNestingAsInEditOptions);
    if (withEditor)
        dlg.SetEditBox(&edit);
    // Created only for the row that needs it, because its mere existence blocks the dialog. It has
    // to stay alive until Execute has returned.
    std::unique_ptr<RefusingEnvironment> refusing;
    if (action == QLatin1String("refused"))
        refusing = std::make_unique<RefusingEnvironment>();
    bool seen = false;
    onForm<TWPTableForm>(
        [action](TWPTableForm *f) {
        screenshot(f, QStringLiteral("WPTableDlg"));
        child<QSpinBox>(f, "RowCount")->setValue(3);
        child<QSpinBox>(f, "ColCount")->setValue(4);
        child<QDoubleSpinBox>(f, "ColWidth")->setValue(2.54);
        child<QCheckBox>(f, "Border")->setChecked(true);
        if (action == QLatin1String("ok"))
            clickOk(f);
        else
            clickCancel(f);
        },
        &seen);
    QCOMPARE(dlg.Execute(), result);
    QCoreApplication::processEvents(); // the answer finds no form when none showed
    QCOMPARE(seen, action != QLatin1String("refused"));
    if (refusing)
        QCOMPARE(refusing->asked, 1);
    QCOMPARE(tablesOf(edit.document()).size(), tables);
    QCOMPARE(edit.Modified(), tables > 0);
    if (!tables)
        return;
    QTextTable *t = tablesOf(edit.document()).first();
    QCOMPARE(t->rows(), 3);
    QCOMPARE(t->columns(), 4);
    QCOMPARE(t->format().columnWidthConstraints().first(), QTextLength(QTextLength::FixedLength, 96));
    // The grid holds the running right edge of each column in twips. 2.54 cm is one inch, or 1440
    // twips, so the four columns end at 1440, 2880, 4320 and 5760, while the width constraint
    // above is the same inch as 96 pixels.
    QCOMPARE(t->format().stringProperty(wp::TableGridTwips), QStringLiteral("1440,2880,4320,5760"));
    QCOMPARE(t->format().intProperty(wp::borderProperty(wp::BorderTop, wp::BorderKind)), int(wp::BorderStyle::Single));
    // The caret has moved into the new table.
    QCOMPARE(edit.textCursor().currentTable(), t);
    // The whole insertion is one undo step.
    edit.document()->undo();
    QCOMPARE(tablesOf(edit.document()).size(), 0);
    QCOMPARE(edit.document()->toPlainText(), QStringLiteral("Hello world\nSecond line"));
}

void tst_WPTableDlg::nesting_data()
{
    QTest::addColumn<bool>("asInEditOptions");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("nested");
    QTest::newRow("nesting as the editor allows: allowed") << true << true << true;
    QTest::newRow("nesting as the editor allows: not allowed") << true << false << false;
    // Without the dialog option the editor's setting is ignored, so the table is nested although
    // the editor does not allow it.
    QTest::newRow("always nesting") << false << false << true;
}

void tst_WPTableDlg::nesting()
{
    QFETCH(bool, asInEditOptions);
    QFETCH(bool, allowed);
    QFETCH(bool, nested);
    TWPRichText edit;
    fillSmall(edit);
    // The flag is set or cleared explicitly, so that no row depends on the editor's default.
    edit.SetEditOptions(allowed ? edit.EditOptions() | wpAllowCreateTableInTable
                                : edit.EditOptions() & ~TWPEditOptions(wpAllowCreateTableInTable));
    TWPTableDlg dlg;
    dlg.SetEditBox(&edit);
    dlg.SetOptions(asInEditOptions ? TWPTableDlgOptions(wpNestingAsInEditOptions) : TWPTableDlgOptions());
    dlg.InsertTable(2, 2, 0, false);
    QTextTable *outer = edit.textCursor().currentTable();
    QVERIFY(outer);
    // With 0 as the third argument the columns get percentage widths, not the fixed ones seen in
    // execute.
    QCOMPARE(outer->format().columnWidthConstraints().first().type(), QTextLength::PercentageLength);
    // The first call left the caret inside the outer table, so this one is made from within a
    // cell.
    dlg.InsertTable(1, 1, 0, false);
    QTextTable *inner = edit.textCursor().currentTable();
    QVERIFY(inner && inner != outer);
    // A second table is created in every row. Where nesting is not allowed, it has to stand
    // outside the outer one instead of being dropped.
    QCOMPARE(inner->parentFrame() == outer, nested);
}

// An editor with an environment of its own asks that one instead of the global one.
void tst_WPTableDlg::editorEnvironment()
{
    TWPRichText edit;
    fillSmall(edit);
    TWPToolsEnviroment own;
    RefusingEnvironment global; // made last, so the installed one
    QStringList asked;
    // The handler leaves its bool argument untouched, so the dialog goes on to show its form.
    own.BeforeExecuteDialog =
        [&](QObject *sender, TWPCustomRtfEdit *editor, TWPCustomAttrDlg *, QWidget *form, bool &) {
        QCOMPARE(sender, &own);
        QCOMPARE(editor, &edit);
        asked << form->metaObject()->className();
    };
    edit.SetEnviroment(&own);
    TWPTableDlg dlg;
    dlg.SetEditBox(&edit);
    onForm<TWPTableForm>([](TWPTableForm *f) { clickCancel(f); });
    // False comes from Cancel here, not from a refusal: own was asked once and the refusing
    // environment not at all.
    QVERIFY(!dlg.Execute());
    QCOMPARE(asked, QStringList{"TWPTableForm"});
    QCOMPARE(global.asked, 0);
    // Without it the global one answers (and refuses).
    edit.SetEnviroment(nullptr);
    // No lambda is set up this time, as the refusal comes before there is a form to close.
    QVERIFY(!dlg.Execute());
    QCOMPARE(global.asked, 1);
}

QTEST_MAIN(tst_WPTableDlg)
#include "tst_WPTableDlg.moc"
