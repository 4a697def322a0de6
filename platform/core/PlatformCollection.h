#pragma once

#include <QList>
#include <QObject>

class TCollection;

// One item of a TCollection. Its data are its published properties; the item
// belongs to its collection, which frees it.
class TCollectionItem : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE TCollectionItem();
    ~TCollectionItem() override;

    TCollection *Collection() const { return m_collection; }
    // The item's position in its collection; -1 outside one.
    int Index() const;

    // Copies another item's data. The base class copies nothing and raises
    // "Cannot assign a %s to a %s".
    virtual void Assign(const QObject *source);

    // The item's text in lists and editors; the class name by default.
    virtual QString GetDisplayName() const;

private:
    friend class TCollection;
    TCollection *m_collection = nullptr;
};

// An ordered list of items of one item class, created and freed by the list.
class TCollection : public QObject
{
    Q_OBJECT

public:
    // itemClass: the meta object of a TCollectionItem subclass with an
    // invokable default constructor.
    explicit TCollection(const QMetaObject *itemClass, QObject *parent = nullptr);
    ~TCollection() override;

    const QMetaObject *ItemClass() const { return m_itemClass; }
    int Count() const { return int(m_items.size()); }
    // Raises "List index out of bounds (%d)" outside 0 .. Count() - 1.
    TCollectionItem *Items(int index) const;
    int IndexOf(const TCollectionItem *item) const;

    // Creates a new item of the item class at the end and returns it.
    TCollectionItem *Add();
    // Frees the item at the index.
    void Delete(int index);
    void Clear();

    // Makes this collection a copy of another: cleared, then one new item per
    // source item, in order, each assigned from its source.
    virtual void Assign(const TCollection *source);

signals:
    // Items were added, removed or reordered.
    void changed();

private:
    friend class TCollectionItem;
    void detach(TCollectionItem *item);

    const QMetaObject *m_itemClass;
    QList<TCollectionItem *> m_items;
};

// A collection whose items are of class T.
template <class T> class TTypedCollection : public TCollection
{
public:
    explicit TTypedCollection(QObject *parent = nullptr) : TCollection(&T::staticMetaObject, parent) {}

    T *Items(int index) const { return static_cast<T *>(TCollection::Items(index)); }
    T *Add() { return static_cast<T *>(TCollection::Add()); }
};
