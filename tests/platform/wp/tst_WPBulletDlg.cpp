/*
 * Drives the bullet and numbering dialog through its form, as a user would, and checks the list
 * that ends up in the document. A test puts a small text into an editor, hands the dialog that
 * editor, prepares the clicks with onForm and then calls Execute. What counts is read from the
 * document's QTextList and its format, not from the form.
 */
#include "WPBulletDlg.h"
#include "WPDialogTestSupport.h"

#include <QComboBox>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextList>

using namespace WPDialogTest;

class tst_WPBulletDlg : public QObject
{
    Q_OBJECT
private slots:
    void execute_data();
    void execute();
    void removeAgain();
};

void tst_WPBulletDlg::execute_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("withEditor");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("style");
    QTest::newRow("bullets") << "ok" << true << int(TWPBulletDlg::Bullet) << int(QTextListFormat::ListDisc);
    QTest::newRow("numbers") << "ok" << true << int(TWPBulletDlg::Decimal) << int(QTextListFormat::ListDecimal);
    QTest::newRow("roman") << "ok" << true << int(TWPBulletDlg::UpperRoman) << int(QTextListFormat::ListUpperRoman);
    // Style 0 stands for "no list expected". It can't clash with a real style, since Qt numbers
    // those below zero (ListDisc is -1).
    QTest::newRow("Cancel") << "cancel" << true << int(TWPBulletDlg::Decimal) << 0;
    QTest::newRow("no editor") << "ok" << false << int(TWPBulletDlg::Decimal) << 0;
}

void tst_WPBulletDlg::execute()
{
    QFETCH(QString, action);
    QFETCH(bool, withEditor);
    QFETCH(int, kind);
    QFETCH(int, style);
    TWPRichText edit;
    fillSmall(edit);
    edit.SetCPPosition(0);
    QTextCursor all(edit.document());
    all.select(QTextCursor::Document);
    // The selection covers the whole text, so the first and the last paragraph must end up in one
    // and the same list.
    edit.setTextCursor(all);
    TWPBulletDlg dlg;
    if (withEditor)
        dlg.SetEditBox(&edit);
    // The callback is handed over before Execute, the call during which the form is up.
    onForm<TWPBulletForm>([&](TWPBulletForm *f) {
        child<QComboBox>(f, "NumberKind")->setCurrentIndex(kind);
        child<QSpinBox>(f, "StartAt")->setValue(3);
        child<QSpinBox>(f, "Level")->setValue(2);
        screenshot(f, QStringLiteral("WPBulletDlg"));
        action == QLatin1String("ok") ? clickOk(f) : clickCancel(f);
    });
    // The result follows the button alone: the "no editor" row expects true although nothing is
    // changed.
    QCOMPARE(dlg.Execute(), action == QLatin1String("ok"));
    const bool changed = style != 0;
    QCOMPARE(edit.Modified(), changed);
    QTextList *first = edit.document()->firstBlock().textList();
    QCOMPARE(first != nullptr, changed);
    if (!changed)
        return;
    QCOMPARE(edit.document()->lastBlock().textList(), first);
    QCOMPARE(int(first->format().style()), style);
    QCOMPARE(first->format().indent(), 2);
    QCOMPARE(first->format().intProperty(wp::ListStartAt), 3);
    // The level is stored from zero: 2 in the form gives an indent of 2 but a ListLevel of 1.
    QCOMPARE(first->format().intProperty(wp::ListLevel), 1);
    edit.document()->undo();
    // A single undo must take the list off again.
    QVERIFY(!edit.document()->firstBlock().textList());
}

void tst_WPBulletDlg::removeAgain()
{
    TWPRichText edit;
    fillSmall(edit);
    TWPBulletDlg dlg;
    dlg.SetEditBox(&edit);
    dlg.Apply(TWPBulletDlg::Bullet);
    QVERIFY(edit.document()->firstBlock().textList());
    // The form shows the list the caret is in.
    onForm<TWPBulletForm>([](TWPBulletForm *f) {
        QCOMPARE(child<QComboBox>(f, "NumberKind")->currentIndex(), int(TWPBulletDlg::Bullet));
        child<QComboBox>(f, "NumberKind")->setCurrentIndex(TWPBulletDlg::None);
        clickOk(f);
    });
    QVERIFY(dlg.Execute());
    QVERIFY(!edit.document()->firstBlock().textList());
    // Taking the list away must leave no indent behind on the paragraph.
    QCOMPARE(edit.document()->firstBlock().blockFormat().indent(), 0);
}

QTEST_MAIN(tst_WPBulletDlg)
#include "tst_WPBulletDlg.moc"
