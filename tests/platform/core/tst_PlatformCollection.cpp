/*
 * Checks an owning collection of typed items and the access to item properties by name. Items are
 * added, deleted, assigned and freed directly, and the index, the count and the change signal must
 * follow. Bad indexes, unknown properties and values that cannot be converted must raise their
 * exceptions and leave the data as it was.
 */
#include "PlatformCollection.h"
#include "PlatformExceptions.h"
#include "PublishedProperties.h"

#include <QSignalSpy>
#include <QtTest>

// Item with two properties that read and write its fields directly through MEMBER, so access by
// name and direct access see the same value.
class TNamedItem : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString Name MEMBER name)
    Q_PROPERTY(int Size MEMBER size)

public:
    Q_INVOKABLE TNamedItem() = default;
    void Assign(const QObject *source) override
    {
        // A source of another type, or null, fails the cast and goes to the base class, which
        // raises EConvertError for null.
        if (auto *other = qobject_cast<const TNamedItem *>(source)) {
            name = other->name;
            size = other->size;
            return;
        }
        TCollectionItem::Assign(source);
    }
    QString name;
    int size = 0;
};

class tst_PlatformCollection : public QObject
{
    Q_OBJECT

private slots:
    void addDeleteAndIndex();
    void outOfBounds_data();
    void outOfBounds();
    void assignCopiesInOrder();
    void freeingAnItemTakesItOut();
    void publishedProperties();
};

void tst_PlatformCollection::addDeleteAndIndex()
{
    TTypedCollection<TNamedItem> collection;
    QSignalSpy changed(&collection, &TCollection::changed);
    TNamedItem *a = collection.Add();
    TNamedItem *b = collection.Add();
    QCOMPARE(collection.Count(), 2);
    QCOMPARE(b->Index(), 1);
    QCOMPARE(a->Collection(), &collection);
    collection.Delete(0);
    QCOMPARE(collection.Count(), 1);
    QCOMPARE(collection.Items(0), b);
    QCOMPARE(b->Index(), 0);
    // Two adds and one delete; each sends the signal once.
    QCOMPARE(changed.count(), 3);
    collection.Clear();
    QCOMPARE(collection.Count(), 0);
}

void tst_PlatformCollection::outOfBounds_data()
{
    QTest::addColumn<int>("index");
    // With two items the valid indexes are 0 and 1, so -1 and 2 are the nearest wrong ones on
    // either side.
    QTest::newRow("-1") << -1;
    QTest::newRow("count") << 2;
}

void tst_PlatformCollection::outOfBounds()
{
    QFETCH(int, index);
    TTypedCollection<TNamedItem> collection;
    collection.Add();
    collection.Add();
    // Written out with try and catch because the message is compared too.
    try {
        collection.Items(index);
        QFAIL("no exception");
    } catch (const EListError &error) {
        QCOMPARE(error.message(), QStringLiteral("List index out of bounds (%1)").arg(index));
    }
    QVERIFY_THROWS_EXCEPTION(EListError, collection.Delete(index));
    QCOMPARE(collection.Count(), 2);
}

void tst_PlatformCollection::assignCopiesInOrder()
{
    TTypedCollection<TNamedItem> source, target;
    for (const char *name : {"a", "b", "c"})
        source.Add()->name = QLatin1String(name);
    target.Add()->name = QStringLiteral("old");
    // The old item is replaced, not kept: the count is 3, not 4. The items are new objects, so
    // neither collection shares an item with the other.
    target.Assign(&source);
    QCOMPARE(target.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(target.Items(i)->name, source.Items(i)->name);
        QVERIFY(target.Items(i) != source.Items(i));
    }
    // Assigning a collection to itself must keep its items; clearing the target first would empty
    // the source as well.
    target.Assign(&target);
    QCOMPARE(target.Count(), 3);
    // The qualified name skips the override and calls the base Assign directly.
    QVERIFY_THROWS_EXCEPTION(EConvertError, target.Items(0)->TCollectionItem::Assign(nullptr));
}

void tst_PlatformCollection::freeingAnItemTakesItOut()
{
    TTypedCollection<TNamedItem> collection;
    collection.Add();
    // The item is deleted without asking the collection, so it must take itself out; otherwise the
    // collection would keep a dangling pointer.
    delete collection.Add();
    QCOMPARE(collection.Count(), 1);
}

void tst_PlatformCollection::publishedProperties()
{
    TTypedCollection<TNamedItem> collection;
    TNamedItem *item = collection.Add();
    SetPropValue(item, QStringLiteral("Name"), QStringLiteral("x"));
    // The text "42" is converted to the int type of the property.
    SetPropValue(item, QStringLiteral("Size"), QStringLiteral("42"));
    QCOMPARE(GetPropValue(item, QStringLiteral("Name")), QVariant(QStringLiteral("x")));
    QCOMPARE(item->size, 42);
    // An invalid QVariant resets the text to empty.
    SetPropValue(item, QStringLiteral("Name"), QVariant());
    QCOMPARE(item->name, QString());
    try {
        GetPropValue(item, QStringLiteral("Colour"));
        QFAIL("no exception");
    } catch (const EPropertyError &error) {
        QCOMPARE(error.message(), QStringLiteral("Property Colour does not exist"));
    }
    // A map has no conversion to int, so the call throws and the size stays 42.
    QVERIFY_THROWS_EXCEPTION(
        EConvertError, SetPropValue(item, QStringLiteral("Size"), QVariant::fromValue(QVariantMap())));
    QCOMPARE(item->size, 42);
}

QTEST_GUILESS_MAIN(tst_PlatformCollection)
#include "tst_PlatformCollection.moc"
