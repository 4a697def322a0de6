// The value interfaces that the framework's interfaces pass instead of plain strings.
#pragma once

#include "Interface.h"

#include <QByteArray>
#include <QString>

class IStringData;
class IBinaryData;
class IAnsiStringData;

// A pointer to a byte-array variable (not to its first byte).
using PBinaryData = QByteArray *;

// Data kinds answered by GetDataKind.
enum : quint8
{
    qnDataKindString = 1,
    qnDataKindBinary = 3
};
// Variant type codes answered by GetVarType.
enum : quint16
{
    qnVarUString = 0x0102,
    qnVarByteArray = 0x2011
};

class IVariantData : public IInterface
{
    QN_INTERFACE_ID("{971DE96A-B487-4665-B987-760C232B204C}")
public:
    virtual quint8 GetDataKind() = 0;
    virtual quint16 GetVarType() = 0;
    virtual bool AsBoolean() = 0;
    virtual IPtr<IStringData> AsStringData() = 0;
    virtual IPtr<IAnsiStringData> AsAnsiStringData() = 0;
    virtual IPtr<IBinaryData> AsBinaryData() = 0;
    virtual double AsFloat() = 0;
    virtual qint32 AsInteger() = 0;
    // Days since 30 December 1899, the fraction being the time of day.
    virtual double AsDateTime() = 0;
    virtual qint64 AsInt64() = 0;
    virtual IPtr<IInterface> AsInterface() = 0;
};

// IStringData and IBinaryData share one GUID: a holder that may receive either kind reads
// GetDataKind before it calls anything beyond IVariantData. Supports<IStringData>() checks
// the kind and gives nothing for a binary value.
class IStringData : public IVariantData
{
    QN_INTERFACE_ID("{15220DCE-3380-429E-A07F-82A9FE1FB7AD}")
public:
    // Number of UTF-16 code units.
    virtual qint32 GetLength() = 0;
    // The first character; an empty text gives a pointer to a terminating zero, never null.
    virtual const char16_t *GetData() = 0;
    virtual void SetValue(const QString &AValue) = 0;
    virtual void SetBuffer(const char16_t *ABuffer, qint32 ACount) = 0;
    virtual qint32 CompareWith(IStringData *AValue) = 0;
    virtual qint32 CompareWithStr(const QString &AValue) = 0;
};

class IBinaryData : public IVariantData
{
    QN_INTERFACE_ID("{15220DCE-3380-429E-A07F-82A9FE1FB7AD}")
public:
    virtual qint64 GetSize() = 0;
    virtual PBinaryData GetData() = 0;
    // The value now holds the array that AValue points to (shared, copied on write).
    virtual void SetValue(PBinaryData AValue) = 0;
    // The value now holds ASize bytes copied from the start of *AData.
    virtual void SetBuffer(PBinaryData AData, qint64 ASize) = 0;
};

class IAnsiStringData : public IInterface
{
    QN_INTERFACE_ID("{AD4F8381-CCF1-4D11-92F0-84B32D969E6A}")
public:
    virtual qint32 GetLength() = 0;
    // The first byte; an empty value gives a pointer to a terminating zero, never null.
    virtual const char *GetData() = 0;
    // The bytes up to the terminating zero; null gives an empty value.
    virtual void SetValue(const char *AValue) = 0;
    virtual void SetBuffer(const void *ABuffer, qint32 ACount) = 0;
};
