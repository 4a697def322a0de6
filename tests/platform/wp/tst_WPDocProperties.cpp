/*
 * Checks the document properties form: it fills its fields from the editor's document information,
 * writes them back on OK and shows text statistics. The tests type into the form as a user would
 * and then read the information from the editor's RTF data. They also cover a form made without an
 * editor.
 */
#include "WPDialogTestSupport.h"
#include "WPDocProperties.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace WPDialogTest;

class tst_WPDocProperties : public QObject
{
    Q_OBJECT
private slots:
    void execute_data();
    void execute();
    void statistics();
};

void tst_WPDocProperties::execute_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("withEditor");
    QTest::newRow("OK") << "ok" << true;
    QTest::newRow("Cancel") << "cancel" << true;
    // OK is clicked here too, but there is no editor to write to.
    QTest::newRow("no editor") << "ok" << false;
}

void tst_WPDocProperties::execute()
{
    QFETCH(QString, action);
    QFETCH(bool, withEditor);
    TWPRichText edit;
    fillSmall(edit);
    // Written straight into the information, which must not mark the text as modified: the Cancel
    // row expects Modified to be false at the end.
    edit.RTFData()->info().title = QStringLiteral("Old title");
    // The QPointer turns null if the form is destroyed during exec, and the delete below would
    // then do nothing.
    QPointer<TWPDocProperties> form = new TWPDocProperties(withEditor ? &edit : nullptr);
    QCOMPARE(form->Editor(), withEditor ? &edit : nullptr);
    QCOMPARE(child<QLineEdit>(form, "Title")->text(), withEditor ? QStringLiteral("Old title") : QString());
    // Prepared before exec, which doesn't return until the form is closed.
    onForm<TWPDocProperties>([&](TWPDocProperties *f) {
        child<QLineEdit>(f, "Title")->setText(QStringLiteral("A title"));
        child<QLineEdit>(f, "Author")->setText(QStringLiteral("An author"));
        child<QPlainTextEdit>(f, "Comments")->setPlainText(QStringLiteral("Two\nlines"));
        if (withEditor)
            screenshot(f, QStringLiteral("WPDocProperties"));
        action == QLatin1String("ok") ? clickOk(f) : clickCancel(f);
    });
    form->exec();
    delete form;
    const bool changed = withEditor && action == QLatin1String("ok");
    QCOMPARE(edit.Modified(), changed);
    const wp::WPDocumentInfo &info = edit.RTFData()->info();
    QCOMPARE(info.title, changed ? QStringLiteral("A title") : QStringLiteral("Old title"));
    QCOMPARE(info.author, changed ? QStringLiteral("An author") : QString());
    QCOMPARE(info.comments, changed ? QStringLiteral("Two\nlines") : QString());
    if (changed) {
        // One undo brings the old title back, so the change of information is part of the editor's
        // undo steps.
        edit.document()->undo();
        QCOMPARE(edit.RTFData()->info().title, QStringLiteral("Old title"));
    }
    // A cleared document has no information left.
    edit.Clear();
    QCOMPARE(edit.RTFData()->info(), wp::WPDocumentInfo());
}

void tst_WPDocProperties::statistics()
{
    TWPRichText edit;
    fillSmall(edit);
    TWPDocProperties form(&edit);
    // The text comes from fillSmall, so a change to that helper changes these figures.
    QCOMPARE(form.statisticsText(), QStringLiteral("Pages: 1\nParagraphs: 2\nWords: 4\nCharacters: 22"));
    // The label must show the very string the method builds.
    QCOMPARE(child<QLabel>(&form, "Statistics")->text(), form.statisticsText());
    // With the editor gone the form stays and shows nothing of it.
    TWPDocProperties orphan(nullptr);
    QCOMPARE(orphan.statisticsText(), QString());
}

QTEST_MAIN(tst_WPDocProperties)
#include "tst_WPDocProperties.moc"
