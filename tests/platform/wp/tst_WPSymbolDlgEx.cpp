#include "WPSymbolDlgEx.h"
#include "WPDialogTestSupport.h"

#include <QFontComboBox>
#include <QTableWidget>

using namespace WPDialogTest;

class tst_WPSymbolDlgEx : public QObject
{
    Q_OBJECT
private slots:
    void execute_data();
    void execute();
};

void tst_WPSymbolDlgEx::execute_data()
{
    QTest::addColumn<bool>("withEditor");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("inserts");
    QTest::newRow("two symbols") << true << false << 2;
    QTest::newRow("closed without one") << true << false << 0;
    QTest::newRow("no editor") << false << false << 2;
}

void tst_WPSymbolDlgEx::execute()
{
    QFETCH(bool, withEditor);
    QFETCH(bool, readOnly);
    QFETCH(int, inserts);
    TWPRichText edit;
    fillSmall(edit);
    edit.SetReadOnly(readOnly);
    TWPSymbolDlgEx dlg;
    if (withEditor)
        dlg.SetEditBox(&edit);
    onForm<TWPSymbolForm>([&](TWPSymbolForm *f) {
        QVERIFY(child<QTableWidget>(f, "SymbolTable")->rowCount() > 10);
        const QString family = f->fontFamily();
        f->setCurrentSymbol(QChar(0x20AC));
        QCOMPARE(f->currentSymbol(), QChar(0x20AC));
        screenshot(f, QStringLiteral("WPSymbolDlgEx"));
        for (int i = 0; i < inserts; ++i)
            child<QPushButton>(f, "InsertButton")->click();
        f->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close)->click();
        Q_UNUSED(family);
    });
    const bool changed = withEditor && inserts > 0;
    QCOMPARE(dlg.Execute(), changed);
    QCOMPARE(edit.Modified(), changed);
    QCOMPARE(edit.document()->toPlainText(),
             changed ? QStringLiteral("He\u20AC\u20ACllo world\nSecond line") : QStringLiteral("Hello world\nSecond line"));
    if (changed) {
        // Each symbol is one undo step.
        edit.document()->undo();
        QCOMPARE(edit.document()->toPlainText(), QStringLiteral("He\u20ACllo world\nSecond line"));
    }
}

QTEST_MAIN(tst_WPSymbolDlgEx)
#include "tst_WPSymbolDlgEx.moc"
