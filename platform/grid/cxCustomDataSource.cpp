/*
 * Supplies the neutral defaults of a data source: no records, empty values and ignored writes, for
 * derived sources to override.
 */
#include "cxCustomDataSource.h"

#include "cxGridTableView.h"

TcxCustomDataSource::TcxCustomDataSource(QObject *parent) : QObject(parent) {}

TcxCustomDataSource::~TcxCustomDataSource()
{
    // Makes the controller let go of this source before it is gone. The derived part is already
    // destroyed, so virtual calls made back from here reach the base versions.
    if (m_controller)
        m_controller->SetCustomDataSource(nullptr);
}

void TcxCustomDataSource::DataChanged()
{
    emit dataChanged();
}

TcxDataRecordHandle TcxCustomDataSource::AppendRecord()
{
    return nullptr;
}

void TcxCustomDataSource::DeleteRecord(TcxDataRecordHandle) {}

TcxDataItemHandle TcxCustomDataSource::GetItemHandle(int AItemIndex)
{
    // Column 3 has handle 3 unless a derived source maps it otherwise.
    return AItemIndex;
}

int TcxCustomDataSource::GetRecordCount()
{
    return 0;
}

TcxDataRecordHandle TcxCustomDataSource::GetRecordHandle(int)
{
    return nullptr;
}

QVariant TcxCustomDataSource::GetValue(TcxDataRecordHandle, TcxDataItemHandle)
{
    return {};
}

void TcxCustomDataSource::SetValue(TcxDataRecordHandle, TcxDataItemHandle, const QVariant &) {}

TcxDataRecordHandle TcxCustomDataSource::InsertRecord(TcxDataRecordHandle)
{
    return AppendRecord();
}
