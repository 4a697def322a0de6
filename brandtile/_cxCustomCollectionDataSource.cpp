/*
 * Feeds a grid from a collection, with the item's own address as record handle and a position in
 * the column mapping as item handle. Cell reads and writes turn the item handle into a property
 * name and then access that property on the item. Without a collection, record access falls back
 * to the base class and the record count is 0.
 */
#include "_cxCustomCollectionDataSource.h"

#include <cxGridTableView.h>
#include <PlatformCollection.h>
#include <PlatformExceptions.h>
#include <PublishedProperties.h>

TcxCustomCollectionDataSource::TcxCustomCollectionDataSource(QObject *parent) : TcxCustomDataSource(parent) {}

TcxCustomCollectionDataSource::~TcxCustomCollectionDataSource() = default;

void TcxCustomCollectionDataSource::SetCollection(TCollection *value)
{
    // The pointer clears itself when the collection is destroyed, so later calls take the paths
    // without a collection.
    FCollection = value;
    DataChanged();
}

void TcxCustomCollectionDataSource::AddColumn(const QString &AProbName, QObject *AGridColumn)
{
    FMappedColumns.append({AProbName, AGridColumn});
}

TcxDataRecordHandle TcxCustomCollectionDataSource::AppendRecord()
{
    if (!FCollection)
        return TcxCustomDataSource::AppendRecord();
    TCollectionItem *item = FCollection->Add();
    DataChanged();
    return item;
}

void TcxCustomCollectionDataSource::DeleteRecord(TcxDataRecordHandle ARecordHandle)
{
    if (!FCollection) {
        TcxCustomDataSource::DeleteRecord(ARecordHandle);
        return;
    }
    const auto *item = static_cast<TCollectionItem *>(ARecordHandle);
    FCollection->Delete(FCollection->IndexOf(item));
    DataChanged();
}

TcxDataItemHandle TcxCustomCollectionDataSource::GetItemHandle(int AItemIndex)
{
    // Handles follow the order of AddColumn calls, not the grid's: if B was mapped before A and
    // the grid's item 0 is A, the result is 1. An unmapped column gives -1, which PropertyName
    // rejects.
    const QObject *column = DataController() ? DataController()->GetItem(AItemIndex) : nullptr;
    for (int i = 0; i < FMappedColumns.size(); ++i)
        if (column && FMappedColumns.at(i).column == column)
            return i;
    return -1;
}

int TcxCustomCollectionDataSource::GetRecordCount()
{
    return FCollection ? FCollection->Count() : 0;
}

TcxDataRecordHandle TcxCustomCollectionDataSource::GetRecordHandle(int ARecordIndex)
{
    if (!FCollection)
        return TcxCustomDataSource::GetRecordHandle(ARecordIndex);
    return FCollection->Items(ARecordIndex);
}

const QString &TcxCustomCollectionDataSource::PropertyName(TcxDataItemHandle AItemHandle) const
{
    if (AItemHandle < 0 || AItemHandle >= FMappedColumns.size())
        throw EListError(AItemHandle);
    return FMappedColumns.at(AItemHandle).name;
}

QVariant TcxCustomCollectionDataSource::GetValue(TcxDataRecordHandle ARecordHandle, TcxDataItemHandle AItemHandle)
{
    if (!FCollection)
        return TcxCustomDataSource::GetValue(ARecordHandle, AItemHandle);
    const QString &name = PropertyName(AItemHandle);
    return GetPropValue(static_cast<TCollectionItem *>(ARecordHandle), name);
}

void TcxCustomCollectionDataSource::SetValue(
    TcxDataRecordHandle ARecordHandle, TcxDataItemHandle AItemHandle, const QVariant &AValue)
{
    TcxCustomDataSource::SetValue(ARecordHandle, AItemHandle, AValue);
    if (!FCollection)
        return;
    // A copy, unlike in GetValue: a property setter or the handler may call AddColumn, which can
    // move the list's entries.
    const QString name = PropertyName(AItemHandle);
    auto *item = static_cast<TCollectionItem *>(ARecordHandle);
    SetPropValue(item, name, AValue);
    // Runs after the write, so the handler already sees the item changed.
    if (OnValueChanged)
        OnValueChanged(this, item, name, AValue);
}
