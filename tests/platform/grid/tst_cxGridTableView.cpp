/*
 * Checks a grid view that reads and writes its records through a data source supplied by the
 * program. A source made of string rows stands behind most tests: the view asks it for counts,
 * handles and values, sends edits and inserts to it, and reloads when it calls DataChanged. The
 * remaining tests cover a source without records, a value that cannot be read, and button presses
 * that come through the accessibility interface.
 */
#include "cxCustomDataSource.h"
#include "cxGridTableView.h"

#include <PlatformExceptions.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMessageBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

// Rows of strings; record handles are 1-based row numbers.
class StringTableSource : public TcxCustomDataSource
{
public:
    QList<QStringList> rows;
    // The column whose values cannot be read; -1 matches none.
    int failOnColumn = -1;
    // The handles that InsertRecord was given, in order of the calls.
    QList<TcxDataRecordHandle> inserts;

    // Adding 1 keeps row 0 from becoming a null pointer, which AppendRecord of the base class
    // returns for "no record". Row 0 is handle 1, and row() takes the 1 off again.
    static TcxDataRecordHandle handle(int row) { return reinterpret_cast<TcxDataRecordHandle>(quintptr(row + 1)); }
    static int row(TcxDataRecordHandle h) { return int(reinterpret_cast<quintptr>(h)) - 1; }

    int GetRecordCount() override { return int(rows.size()); }
    TcxDataRecordHandle GetRecordHandle(int index) override { return handle(index); }
    QVariant GetValue(TcxDataRecordHandle record, TcxDataItemHandle item) override
    {
        if (item == failOnColumn)
            throw EListError(item);
        // value() gives an empty string for a column the row does not have, so short rows are fine
        // for reading. The record itself must exist.
        return rows.at(row(record)).value(item);
    }
    void SetValue(TcxDataRecordHandle record, TcxDataItemHandle item, const QVariant &value) override
    {
        // Unlike reading, writing needs the column to be present in the row.
        rows[row(record)][item] = value.toString();
    }
    TcxDataRecordHandle AppendRecord() override
    {
        // Appends a row of two empty columns. The row has to be in place before DataChanged,
        // because the grid asks for the count and the values again.
        rows.append(QStringList{QString(), QString()});
        DataChanged();
        return handle(int(rows.size()) - 1);
    }
    TcxDataRecordHandle InsertRecord(TcxDataRecordHandle before) override
    {
        inserts << before;
        // Notes the handle, then leaves the work to the base class.
        return TcxCustomDataSource::InsertRecord(before);
    }
    void DeleteRecord(TcxDataRecordHandle record) override
    {
        // Handles are row numbers, so the rows after this one move to new handles; DataChanged
        // makes the grid fetch them again.
        rows.removeAt(row(record));
        DataChanged();
    }
};

class tst_cxGridTableView : public QObject
{
    Q_OBJECT

private slots:
    void baseSourceHasNoRecords();
    void showsAndEditsThroughTheSource();
    void insertGoesThroughInsertRecord();
    void dataChangedReloads();
    void unreadableValueReportedOnce();
    void accessiblePressReturnsBeforeTheCommand_data();
    void accessiblePressReturnsBeforeTheCommand();
};

void tst_cxGridTableView::baseSourceHasNoRecords()
{
    TcxGridTableView view;
    view.CreateColumn(QStringLiteral("a"));
    TcxCustomDataSource source;
    view.DataController()->SetCustomDataSource(&source);
    QCOMPARE(view.RecordCount(), 0);
    // The plain base class cannot append and returns null, so InsertRecord on the view has to cope
    // with getting no record. The count stays 0 and Delete stays disabled.
    QCOMPARE(source.AppendRecord(), nullptr);
    view.InsertRecord();
    QCOMPARE(view.RecordCount(), 0);
    QVERIFY(!view.deleteButton()->isEnabled());
}

void tst_cxGridTableView::showsAndEditsThroughTheSource()
{
    TcxGridTableView view;
    TcxGridColumn *first = view.CreateColumn(QStringLiteral("first"));
    first->SetCaption(QStringLiteral("First"));
    view.CreateColumn(QStringLiteral("second"))->SetCaption(QStringLiteral("Second"));
    StringTableSource source;
    source.rows = {{"a", "b"}, {"c", "d"}};
    view.DataController()->SetCustomDataSource(&source);
    // Setting the source also gives it the way back to the controller.
    QCOMPARE(source.DataController(), view.DataController());
    QAbstractItemModel *model = view.table()->model();
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("First"));
    QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("d"));
    // The edit goes in through the table model and must arrive in the rows of the source, at row 0
    // and column 1.
    QVERIFY(model->setData(model->index(0, 1), QStringLiteral("B"), Qt::EditRole));
    QCOMPARE(source.rows[0][1], QStringLiteral("B"));
    QCOMPARE(first->Index(), 0);
}

void tst_cxGridTableView::insertGoesThroughInsertRecord()
{
    TcxGridTableView view;
    view.CreateColumn(QStringLiteral("a"));
    view.CreateColumn(QStringLiteral("b"));
    StringTableSource source;
    source.rows = {{"1", ""}, {"2", ""}, {"3", ""}};
    view.DataController()->SetCustomDataSource(&source);
    // With record 1 focused, the source must be handed that record's handle as the place to insert
    // before.
    view.SetFocusedRecordIndex(1);
    view.InsertRecord();
    QCOMPARE(source.inserts, QList<TcxDataRecordHandle>{StringTableSource::handle(1)});
    QCOMPARE(view.RecordCount(), 4);
    // The new record still lands at the end, after the three existing ones, and the focus moves to
    // it at index 3.
    QCOMPARE(view.FocusedRecordIndex(), 3);
}

void tst_cxGridTableView::dataChangedReloads()
{
    TcxGridTableView view;
    view.CreateColumn(QStringLiteral("a"));
    StringTableSource source;
    view.DataController()->SetCustomDataSource(&source);
    source.rows = {{"x"}};
    QCOMPARE(view.RecordCount(), 1); // the count is asked afresh
    // Created after the source was set and the rows were filled, so it counts just the reset
    // caused by DataChanged.
    QSignalSpy reset(view.table()->model(), &QAbstractItemModel::modelReset);
    source.DataChanged();
    QCOMPARE(reset.count(), 1);
    // The button follows the reload: there is a record to delete now.
    QVERIFY(view.deleteButton()->isEnabled());
}

void tst_cxGridTableView::unreadableValueReportedOnce()
{
    TcxGridTableView view;
    view.CreateColumn(QStringLiteral("a"));
    view.CreateColumn(QStringLiteral("b"));
    StringTableSource source;
    source.rows = {{"1", "2"}, {"3", "4"}};
    source.failOnColumn = 1;
    view.DataController()->SetCustomDataSource(&source);
    QStringList shown;
    QTimer poll;
    // Closes each error box as it appears and keeps its text. It starts before the values are
    // read, because the box is modal and would otherwise stay open.
    connect(&poll, &QTimer::timeout, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown << box->text();
            box->accept();
        }
    });
    poll.start(5);
    QAbstractItemModel *model = view.table()->model();
    // A value that cannot be read shows as empty, while the other column of the same record still
    // works.
    QCOMPARE(model->index(0, 1).data(), QVariant());
    QCOMPARE(model->index(1, 1).data(), QVariant());
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("3"));
    QTRY_COMPARE(shown.size(), 1);
    // Two reads failed, in records 0 and 1, but one box is expected. The extra wait gives a second
    // box time to appear.
    QTest::qWait(30);
    QCOMPARE(shown, QStringList{QStringLiteral("List index out of bounds (1)")});
}

void tst_cxGridTableView::accessiblePressReturnsBeforeTheCommand_data()
{
    QTest::addColumn<bool>("insert");
    QTest::addColumn<int>("records");
    QTest::addColumn<QStringList>("questions");
    // Starting from two records, Insert leads to 3 without a question, and Delete leads to 1 after
    // its question.
    QTest::newRow("Insert") << true << 3 << QStringList();
    QTest::newRow("Delete") << false << 1 << QStringList{QStringLiteral("Delete record?")};
}

void tst_cxGridTableView::accessiblePressReturnsBeforeTheCommand()
{
    // A screen reader that presses Delete gets its answer at once; the question and the
    // command follow from the event loop.
    QFETCH(bool, insert);
    QFETCH(int, records);
    QFETCH(QStringList, questions);
    TcxGridTableView view;
    view.CreateColumn(QStringLiteral("a"));
    StringTableSource source;
    source.rows = {{"1"}, {"2"}};
    view.DataController()->SetCustomDataSource(&source);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.SetFocusedRecordIndex(0);
    QStringList asked;
    QTimer answer;
    // Answers the question with Yes, found by its role so that the button's text does not matter.
    // The timer has to run before the press, since the question blocks in its own event loop.
    connect(&answer, &QTimer::timeout, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            asked << box->text();
            for (QAbstractButton *b : box->buttons())
                if (box->buttonRole(b) == QMessageBox::YesRole)
                    b->click();
        }
    });
    answer.start(5);

    QToolButton *button = insert ? view.insertButton() : view.deleteButton();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button);
    // Goes through the accessibility interface as a screen reader does: a role, a name and a press
    // action must all be there.
    QVERIFY(iface && iface->actionInterface());
    QCOMPARE(iface->role(), QAccessible::Button);
    QCOMPARE(iface->text(QAccessible::Name), button->text());
    QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Checked before the event loop runs again: the press has returned, but no record has changed
    // and no question has been shown.
    QCOMPARE(view.RecordCount(), 2);
    QVERIFY(asked.isEmpty());
    // Runs the event loop until the command has taken effect.
    QTRY_COMPARE(view.RecordCount(), records);
    QCOMPARE(asked, questions);

    // The mouse still runs the command at once.
    QTest::mouseClick(view.insertButton(), Qt::LeftButton);
    // No waiting here: the count must have risen by the time mouseClick returns, from 3 to 4 in
    // the Insert row and from 1 to 2 in the Delete row.
    QCOMPARE(view.RecordCount(), records + 1);
}

QTEST_MAIN(tst_cxGridTableView)
#include "tst_cxGridTableView.moc"
