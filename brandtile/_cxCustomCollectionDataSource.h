#pragma once

#include <cxCustomDataSource.h>
#include <PlatformCollection.h>

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

// Called after the grid wrote a value: the item, the property name as it was
// given to AddColumn, and the value.
using TValueChangedEvent =
    std::function<void(QObject *Sender, TCollectionItem *AItem, const QString &AProbName, const QVariant &AValue)>;

// Shows the items of a collection in a grid table view: one record per item,
// one column per published property, bound by the property's name. The grid
// shows and edits the items themselves; nothing is copied.
class TcxCustomCollectionDataSource : public TcxCustomDataSource
{
    Q_OBJECT

public:
    explicit TcxCustomCollectionDataSource(QObject *parent = nullptr);
    ~TcxCustomCollectionDataSource() override;

    TCollection *Collection() const { return FCollection; }
    // Stores the collection (not owned) and tells the grid to read it again.
    void SetCollection(TCollection *value);

    TValueChangedEvent OnValueChanged;

    // Maps a grid column to the property of that name. Neither the name nor
    // the column is checked; a column mapped twice answers with its first entry.
    void AddColumn(const QString &AProbName, QObject *AGridColumn);

    TcxDataRecordHandle AppendRecord() override;
    void DeleteRecord(TcxDataRecordHandle ARecordHandle) override;
    TcxDataItemHandle GetItemHandle(int AItemIndex) override;
    int GetRecordCount() override;
    TcxDataRecordHandle GetRecordHandle(int ARecordIndex) override;
    QVariant GetValue(TcxDataRecordHandle ARecordHandle, TcxDataItemHandle AItemHandle) override;
    void SetValue(TcxDataRecordHandle ARecordHandle, TcxDataItemHandle AItemHandle, const QVariant &AValue) override;

private:
    struct MappedColumn
    {
        QString name;
        QObject *column;
    };
    // Raises "List index out of bounds (%d)" for a handle that maps nothing.
    const QString &PropertyName(TcxDataItemHandle AItemHandle) const;

    QList<MappedColumn> FMappedColumns;
    QPointer<TCollection> FCollection;
};
