/*
 * Checks that a grid view reads, edits, inserts and deletes collection items through the data
 * source between them. A column index is first turned into an item handle, which is the position
 * of that column's entry in the order of the AddColumn calls; the handle then selects the property
 * that is read or written on the item behind the record handle. Fixture wires collection, source
 * and view together, and the tests work either from the view's side or on the source directly. The
 * view keeps no copy of the values, so changes to an item appear in its cells.
 */
#include "_cxCustomCollectionDataSource.h"
#include "_QNBrandTile.h"

#include <cxGridTableView.h>
#include <PlatformExceptions.h>

#include <QAbstractItemModel>
#include <QTableView>
#include <QtTest>

#include <memory>

// A table view bound to a collection of web-content items through the data
// source, columns mapped as the main dialog maps them.
struct Fixture
{
    // Members are destroyed in reverse order, so both collections outlive the view and the source
    // that refer to them.
    TWebContentCollection collection;
    TWebContentCollection other;
    TcxGridTableView view;
    TcxCustomCollectionDataSource source;
    TcxGridColumn *caption;
    TcxGridColumn *url;
    TcxGridColumn *ident;

    explicit Fixture(int items, bool bindCollection = true)
    {
        // The numbered captions let a test tell later which items survived and in what order.
        for (int i = 0; i < items; ++i)
            collection.Add()->setCaption(QStringLiteral("item %1").arg(i));
        // The order of creation sets the column indexes: Caption is 0, URL is 1 and Ident is 2.
        // The tests use these numbers directly.
        caption = view.CreateColumn(QStringLiteral("colCaption"));
        url = view.CreateColumn(QStringLiteral("colURL"));
        ident = view.CreateColumn(QStringLiteral("colIdent"));
        if (bindCollection)
            source.SetCollection(&collection);
        // The mapping order differs from the column order on purpose of the handle test: Ident
        // gets handle 0, Caption 1 and URL 2.
        source.AddColumn(QStringLiteral("Ident"), ident);
        source.AddColumn(QStringLiteral("Caption"), caption);
        source.AddColumn(QStringLiteral("URL"), url);
        view.DataController()->SetCustomDataSource(&source);
        // With confirmation on, a delete would wait for an answer that no one gives in a test.
        view.SetDeletingConfirmation(false);
    }
    QAbstractItemModel *model() const { return view.table()->model(); }
    QString cell(int row, int column) const { return model()->index(row, column).data().toString(); }
};

class tst__cxCustomCollectionDataSource : public QObject
{
    Q_OBJECT

private slots:
    void edgeCases_data();
    void edgeCases();
    void cellEditWritesPropertyAndReportsName();
    void valuesComeFromMappedProperties();
    void unknownPropertyRaises();
    void unmappedColumnRaisesListIndex();
    void unconvertibleValueKeepsOldValue();
    void itemHandlesFollowMappingOrder();
};

void tst__cxCustomCollectionDataSource::edgeCases_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<bool>("bound");
    QTest::addColumn<int>("focused");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("expectedItems");
    QTest::addColumn<int>("expectedRows");
    QTest::addColumn<int>("newItemAt"); // -1: no new item to look for

    QTest::newRow("no collection shows no rows") << 0 << false << -1 << "" << 0 << 0 << -1;
    // Without a collection there is nowhere to put an item, so the insert has to pass without
    // effect and without an exception.
    QTest::newRow("no collection: insert adds nothing") << 0 << false << -1 << "insert" << 0 << 0 << -1;
    // The focused index 2 is the third row. The new item still goes to the end, at index 5, and
    // not next to the focused row.
    QTest::newRow("insert on row 3 of 5 appends a sixth") << 5 << true << 2 << "insert" << 6 << 6 << 5;
    QTest::newRow("insert into empty collection") << 0 << true << -1 << "insert" << 1 << 1 << 0;
    QTest::newRow("delete the last remaining item") << 1 << true << 0 << "delete" << 0 << 0 << -1;
    QTest::newRow("delete the focused item") << 3 << true << 1 << "delete" << 2 << 2 << -1;
    // The two counts differ because they look at different collections: the first one keeps its 2
    // items, while the grid shows the 3 of the new one.
    QTest::newRow("re-setting Collection re-reads") << 2 << true << 0 << "other" << 2 << 3 << -1;
}

void tst__cxCustomCollectionDataSource::edgeCases()
{
    QFETCH(int, items);
    QFETCH(bool, bound);
    QFETCH(int, focused);
    QFETCH(QString, action);
    QFETCH(int, expectedItems);
    QFETCH(int, expectedRows);
    QFETCH(int, newItemAt);

    Fixture f(items, bound);
    QCOMPARE(f.model()->rowCount(), bound ? items : 0);
    // A value of -1 leaves the focus as the view set it up.
    if (focused >= 0)
        f.view.SetFocusedRecordIndex(focused);

    if (action == QLatin1String("insert")) {
        f.view.InsertRecord();
    } else if (action == QLatin1String("delete")) {
        f.view.DeleteFocusedRecord();
        QCOMPARE(f.collection.IndexOf(nullptr), -1);
    } else if (action == QLatin1String("other")) {
        for (int i = 0; i < 3; ++i)
            f.other.Add()->setCaption(QStringLiteral("other %1").arg(i));
        f.source.SetCollection(&f.other);
        // Row 2 does not exist in the first collection, which has only two items, so this text can
        // come only from the new one.
        QCOMPARE(f.cell(2, 0), QStringLiteral("other 2"));
    }

    QCOMPARE(f.collection.Count(), expectedItems);
    QCOMPARE(f.model()->rowCount(), expectedRows);
    // The table's model and the view count separately, and both must have noticed the change.
    QCOMPARE(f.view.RecordCount(), expectedRows);
    if (newItemAt >= 0) {
        // The new record takes the focus and starts with an empty caption; the items before it
        // keep their captions and order.
        QCOMPARE(f.view.FocusedRecordIndex(), newItemAt);
        QCOMPARE(f.collection.Items(newItemAt)->Caption(), QString());
        for (int i = 0; i < newItemAt; ++i)
            QCOMPARE(f.collection.Items(i)->Caption(), QStringLiteral("item %1").arg(i));
    }
    // Of the delete rows, only the one that starts with three items ends with two. Focused index 1
    // was deleted, so "item 1" is the one missing.
    if (action == QLatin1String("delete") && expectedItems == 2) {
        QCOMPARE(f.collection.Items(0)->Caption(), QStringLiteral("item 0"));
        QCOMPARE(f.collection.Items(1)->Caption(), QStringLiteral("item 2"));
    }
}

void tst__cxCustomCollectionDataSource::cellEditWritesPropertyAndReportsName()
{
    Fixture f(2);
    QList<std::tuple<QObject *, TCollectionItem *, QString, QString>> calls;
    f.source.OnValueChanged = [&](QObject *sender, TCollectionItem *item, const QString &name, const QVariant &value) {
        calls.append({sender, item, name, value.toString()});
    };
    // Row 1, column 1 is the URL of the second item. The edit goes in through the model, as an
    // edit in a cell would.
    QVERIFY(f.model()->setData(f.model()->index(1, 1), QStringLiteral("https://a.example/"), Qt::EditRole));
    QCOMPARE(f.collection.Items(1)->URL(), QStringLiteral("https://a.example/"));
    // One edit must report once, with the source as sender, the item that changed and the property
    // name, not the column name "colURL".
    QCOMPARE(calls.size(), 1);
    QCOMPARE(std::get<0>(calls[0]), &f.source);
    QCOMPARE(std::get<1>(calls[0]), f.collection.Items(1));
    QCOMPARE(std::get<2>(calls[0]), QStringLiteral("URL"));
    QCOMPARE(std::get<3>(calls[0]), QStringLiteral("https://a.example/"));
}

void tst__cxCustomCollectionDataSource::valuesComeFromMappedProperties()
{
    Fixture f(1);
    TWebContentItem *item = f.collection.Items(0);
    item->setIdent(QStringLiteral("id"));
    item->setURL(QStringLiteral("u"));
    QCOMPARE(f.cell(0, 0), QStringLiteral("item 0"));
    QCOMPARE(f.cell(0, 1), QStringLiteral("u"));
    // Ident was mapped first but is shown last, so this fails if column index and handle are mixed
    // up.
    QCOMPARE(f.cell(0, 2), QStringLiteral("id"));
    // The grid shows the item itself: a change is seen without copying.
    item->setCaption(QStringLiteral("changed"));
    QCOMPARE(f.cell(0, 0), QStringLiteral("changed"));
}

void tst__cxCustomCollectionDataSource::unknownPropertyRaises()
{
    TWebContentCollection collection;
    collection.Add();
    TcxGridTableView view;
    TcxGridColumn *column = view.CreateColumn(QStringLiteral("col"));
    TcxCustomCollectionDataSource source;
    source.SetCollection(&collection);
    // Mapping a property that does not exist is accepted. The error appears only when a value is
    // read or written, so the handle below is still a normal 0.
    source.AddColumn(QStringLiteral("Title"), column);
    view.DataController()->SetCustomDataSource(&source);
    const TcxDataItemHandle handle = source.GetItemHandle(0);
    QCOMPARE(handle, 0);
    try {
        source.GetValue(source.GetRecordHandle(0), handle);
        QFAIL("no exception");
    } catch (const EPropertyError &error) {
        QCOMPARE(error.message(), QStringLiteral("Property Title does not exist"));
    }
    QVERIFY_THROWS_EXCEPTION(EPropertyError, source.SetValue(source.GetRecordHandle(0), handle, QStringLiteral("x")));
}

void tst__cxCustomCollectionDataSource::unmappedColumnRaisesListIndex()
{
    Fixture f(1);
    TcxGridColumn *extra = f.view.CreateColumn(QStringLiteral("colExtra"));
    // The extra column was never passed to AddColumn, and -1 marks it as unmapped.
    QCOMPARE(f.source.GetItemHandle(extra->Index()), -1);
    try {
        // The -1 is not caught as a special case: it is used as a list index and raises the list's
        // own error.
        f.source.GetValue(f.source.GetRecordHandle(0), -1);
        QFAIL("no exception");
    } catch (const EListError &error) {
        QCOMPARE(error.message(), QStringLiteral("List index out of bounds (-1)"));
    }
}

void tst__cxCustomCollectionDataSource::unconvertibleValueKeepsOldValue()
{
    Fixture f(1);
    bool called = false;
    f.source.OnValueChanged = [&](QObject *, TCollectionItem *, const QString &, const QVariant &) { called = true; };
    const TcxDataItemHandle captionHandle = f.source.GetItemHandle(f.caption->Index());
    // A map has no conversion to a string, so the assignment fails before the property is touched.
    // The old caption stays and OnValueChanged is not called.
    QVERIFY_THROWS_EXCEPTION(EConvertError,
        f.source.SetValue(f.source.GetRecordHandle(0), captionHandle, QVariant::fromValue(QVariantMap{{"a", 1}})));
    QCOMPARE(f.collection.Items(0)->Caption(), QStringLiteral("item 0"));
    QVERIFY(!called);
}

void tst__cxCustomCollectionDataSource::itemHandlesFollowMappingOrder()
{
    Fixture f(0);
    // Mapped in the order Ident, Caption, URL; shown as Caption, URL, Ident.
    QCOMPARE(f.source.GetItemHandle(0), 1);
    QCOMPARE(f.source.GetItemHandle(1), 2);
    QCOMPARE(f.source.GetItemHandle(2), 0);
    // A column mapped twice answers with its first entry.
    f.source.AddColumn(QStringLiteral("URL"), f.caption);
    // The entry just added has position 3, so the answer 1 shows that the search stops at the
    // earliest match.
    QCOMPARE(f.source.GetItemHandle(0), 1);
}

// The fixture creates a real table view, so this test needs a full QApplication.
QTEST_MAIN(tst__cxCustomCollectionDataSource)
#include "tst__cxCustomCollectionDataSource.moc"
