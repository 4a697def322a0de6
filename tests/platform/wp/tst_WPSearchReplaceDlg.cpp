#include "WPDialogTestSupport.h"
#include "WPSearchReplaceDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

using namespace WPDialogTest;

class tst_WPSearchReplaceDlg : public QObject
{
    Q_OBJECT
private slots:
    void findNext_data();
    void findNext();
    void replace();
    void openedByTheEditor();
};

void tst_WPSearchReplaceDlg::findNext_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<QList<int>>("starts");
    QTest::newRow("wraps around") << "l" << false << false << QList<int>{2, 3, 9, 19, 2};
    QTest::newRow("match case") << "S" << true << false << QList<int>{12, 12};
    QTest::newRow("whole words") << "line" << false << true << QList<int>{19};
    QTest::newRow("not found") << "xyz" << false << false << QList<int>{-1};
}

void tst_WPSearchReplaceDlg::findNext()
{
    QFETCH(QString, search);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(QList<int>, starts);
    TWPRichText edit;
    fillSmall(edit); // "Hello world" / "Second line", caret at 2
    edit.SetCPPosition(0);
    TWPSearchReplaceForm form(&edit, false);
    form.setSearchText(search);
    child<QCheckBox>(&form, "MatchCase")->setChecked(matchCase);
    child<QCheckBox>(&form, "WholeWord")->setChecked(wholeWord);
    for (int start : starts) {
        QCOMPARE(form.findNext(), start >= 0);
        if (start >= 0)
            QCOMPARE(edit.textCursor().selectionStart(), start);
    }
    QCOMPARE(child<QLabel>(&form, "SearchStatus")->text().isEmpty(), starts.last() >= 0);
    QVERIFY(!child<QLineEdit>(&form, "ReplaceText")->isVisibleTo(&form));
}

void tst_WPSearchReplaceDlg::replace()
{
    TWPRichText edit;
    fillSmall(edit);
    edit.SetCPPosition(0);
    TWPSearchReplaceForm form(&edit, true);
    form.setSearchText(QStringLiteral("o"));
    form.setReplaceText(QStringLiteral("0"));
    form.show();
    screenshot(&form, QStringLiteral("WPSearchReplaceDlg"));
    QVERIFY(form.findNext());
    QVERIFY(form.replaceOne());
    QCOMPARE(edit.document()->toPlainText(), QStringLiteral("Hell0 world\nSecond line"));
    QCOMPARE(form.replaceAll(), 2);
    QCOMPARE(edit.document()->toPlainText(), QStringLiteral("Hell0 w0rld\nSec0nd line"));
    QVERIFY(edit.Modified());
    // Replace all is one undo step.
    edit.document()->undo();
    QCOMPARE(edit.document()->toPlainText(), QStringLiteral("Hell0 world\nSecond line"));
    edit.SetReadOnly(true);
    QCOMPARE(form.replaceAll(), 0);
}

void tst_WPSearchReplaceDlg::openedByTheEditor()
{
    TWPRichText edit;
    fillSmall(edit);
    QTextCursor c = edit.textCursor();
    c.setPosition(6);
    c.setPosition(11, QTextCursor::KeepAnchor);
    edit.setTextCursor(c);
    edit.FindDialog(true);
    auto *form = edit.window()->findChild<TWPSearchReplaceForm *>();
    QVERIFY(form && form->isVisible());
    QCOMPARE(child<QLineEdit>(form, "FindText")->text(), QStringLiteral("world"));
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(edit.window()->findChildren<TWPSearchReplaceForm *>().size(), 0);
    // A handler of the editor's dialog requests takes the request over.
    edit.OnOpenDialog = [](QObject *, TWPCustomRtfEditDialog type, bool &result) { result = type == wpdiaFind; };
    edit.FindDialog(false);
    QCOMPARE(edit.window()->findChildren<TWPSearchReplaceForm *>().size(), 0);
}

QTEST_MAIN(tst_WPSearchReplaceDlg)
#include "tst_WPSearchReplaceDlg.moc"
