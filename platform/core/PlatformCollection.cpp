/*
 * Keeps an ordered list of items that the collection creates through Qt's meta-object system and
 * owns. Each item points back to its collection, so deleting an item directly also takes it out of
 * the list, through detach. Clear and the collection's destructor cut that pointer first and free
 * the items without passing through detach.
 */
#include "PlatformCollection.h"

#include "PlatformExceptions.h"

TCollectionItem::TCollectionItem() = default;

TCollectionItem::~TCollectionItem()
{
    if (m_collection)
        m_collection->detach(this);
}

int TCollectionItem::Index() const
{
    return m_collection ? m_collection->IndexOf(this) : -1;
}

void TCollectionItem::Assign(const QObject *source)
{
    throw EConvertError::assignError(source ? source->metaObject()->className() : nullptr, metaObject()->className());
}

QString TCollectionItem::GetDisplayName() const
{
    return QString::fromLatin1(metaObject()->className());
}

TCollection::TCollection(const QMetaObject *itemClass, QObject *parent) : QObject(parent), m_itemClass(itemClass)
{
    Q_ASSERT(itemClass && itemClass->inherits(&TCollectionItem::staticMetaObject));
}

TCollection::~TCollection()
{
    // With the list emptied and the back pointer cleared, an item's destructor no longer calls
    // detach, which would search the list and emit changed for each item.
    const QList<TCollectionItem *> items = std::exchange(m_items, {});
    for (TCollectionItem *item : items) {
        item->m_collection = nullptr;
        delete item;
    }
}

TCollectionItem *TCollection::Items(int index) const
{
    if (index < 0 || index >= m_items.size())
        throw EListError(index);
    return m_items.at(index);
}

int TCollection::IndexOf(const TCollectionItem *item) const
{
    return int(m_items.indexOf(const_cast<TCollectionItem *>(item)));
}

TCollectionItem *TCollection::Add()
{
    // newInstance gives null when the class has no invokable default constructor; that case and a
    // wrong class both end in the exception below.
    QObject *created = m_itemClass->newInstance();
    auto *item = qobject_cast<TCollectionItem *>(created);
    if (!item) {
        delete created;
        throw QnException(
            QStringLiteral("Cannot create an item of class %1").arg(QLatin1String(m_itemClass->className())));
    }
    item->setParent(this);
    item->m_collection = this;
    m_items.append(item);
    emit changed();
    return item;
}

void TCollection::Delete(int index)
{
    delete Items(index); // the item's destructor takes it out of the list
}

void TCollection::Clear()
{
    if (m_items.isEmpty())
        return;
    const QList<TCollectionItem *> items = std::exchange(m_items, {});
    for (TCollectionItem *item : items) {
        item->m_collection = nullptr;
        delete item;
    }
    emit changed();
}

void TCollection::Assign(const TCollection *source)
{
    // Without this return, Clear would empty the source before it is copied.
    if (source == this)
        return;
    if (!source)
        throw EConvertError::assignError(nullptr, metaObject()->className());
    // Holds back the signals of Clear and each Add: replacing two items by three emits changed
    // once instead of four times.
    QSignalBlocker blocker(this);
    Clear();
    for (int i = 0; i < source->Count(); ++i)
        Add()->Assign(source->Items(i));
    blocker.unblock();
    emit changed();
}

void TCollection::detach(TCollectionItem *item)
{
    if (m_items.removeOne(item))
        emit changed();
}
