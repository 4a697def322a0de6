#pragma once

#include <QObject>
#include <QVariant>

class TcxGridDataController;

// A record as the data source knows it (for a collection: the item object).
using TcxDataRecordHandle = void *;
// A column as the data source knows it; -1 for none.
using TcxDataItemHandle = int;

// Provider-mode data source: the grid owns no data. It asks the source for the
// record count, each record's handle, each column's item handle and each value,
// and hands it the edited values, new records and deletions. The base class has
// no records and ignores writes.
class TcxCustomDataSource : public QObject
{
    Q_OBJECT

public:
    explicit TcxCustomDataSource(QObject *parent = nullptr);
    ~TcxCustomDataSource() override;

    // The data controller this source serves; set when a controller takes it.
    TcxGridDataController *DataController() const { return m_controller; }

    // Tells the grid to read the record count and the values again.
    void DataChanged();

    virtual TcxDataRecordHandle AppendRecord();
    virtual void DeleteRecord(TcxDataRecordHandle ARecordHandle);
    virtual TcxDataItemHandle GetItemHandle(int AItemIndex);
    virtual int GetRecordCount();
    virtual TcxDataRecordHandle GetRecordHandle(int ARecordIndex);
    virtual QVariant GetValue(TcxDataRecordHandle ARecordHandle, TcxDataItemHandle AItemHandle);
    virtual void SetValue(TcxDataRecordHandle ARecordHandle, TcxDataItemHandle AItemHandle, const QVariant &AValue);
    // A new record before the given one; the base appends it at the end.
    virtual TcxDataRecordHandle InsertRecord(TcxDataRecordHandle ABeforeRecordHandle);

signals:
    void dataChanged();

private:
    friend class TcxGridDataController;
    TcxGridDataController *m_controller = nullptr;
};
