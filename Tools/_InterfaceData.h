// The three value classes behind the interfaces of _InterfaceDataDef and the routines that
// read a received string value.
#pragma once

#include "_InterfaceDataDef.h"

class TStringData : public RefCountedObject<IStringData>
{
public:
    explicit TStringData(const QString &AData = QString());

    bool QueryInterface(const QUuid &iid, IInterface *&obj) override;

    quint8 GetDataKind() override;
    quint16 GetVarType() override;
    bool AsBoolean() override;
    IPtr<IStringData> AsStringData() override;
    IPtr<IAnsiStringData> AsAnsiStringData() override;
    IPtr<IBinaryData> AsBinaryData() override;
    double AsFloat() override;
    qint32 AsInteger() override;
    double AsDateTime() override;
    qint64 AsInt64() override;
    IPtr<IInterface> AsInterface() override;

    qint32 GetLength() override;
    const char16_t *GetData() override;
    void SetValue(const QString &AValue) override;
    void SetBuffer(const char16_t *ABuffer, qint32 ACount) override;
    qint32 CompareWith(IStringData *AValue) override;
    qint32 CompareWithStr(const QString &AValue) override;

private:
    QString FData;
};

class TBinaryData : public RefCountedObject<IBinaryData>
{
public:
    explicit TBinaryData(const QByteArray &AData = QByteArray());

    bool QueryInterface(const QUuid &iid, IInterface *&obj) override;

    quint8 GetDataKind() override;
    quint16 GetVarType() override;
    bool AsBoolean() override;
    IPtr<IStringData> AsStringData() override;
    IPtr<IAnsiStringData> AsAnsiStringData() override;
    IPtr<IBinaryData> AsBinaryData() override;
    double AsFloat() override;
    qint32 AsInteger() override;
    double AsDateTime() override;
    qint64 AsInt64() override;
    IPtr<IInterface> AsInterface() override;

    qint64 GetSize() override;
    PBinaryData GetData() override;
    void SetValue(PBinaryData AValue) override;
    void SetBuffer(PBinaryData AData, qint64 ASize) override;

private:
    [[noreturn]] void unsupported(const char *conversion) const;
    QByteArray FData;
};

class TAnsiStringData : public RefCountedObject<IAnsiStringData>
{
public:
    explicit TAnsiStringData(const QByteArray &AData = QByteArray());

    bool QueryInterface(const QUuid &iid, IInterface *&obj) override;

    qint32 GetLength() override;
    const char *GetData() override;
    void SetValue(const char *AValue) override;
    void SetBuffer(const void *ABuffer, qint32 ACount) override;

private:
    QByteArray FData;
};

// Adds a reference to AValue and drops it again: a value nobody holds is destroyed.
void ReleaseUnused(IInterface *AValue);
// The text of a string value; nil and values of another kind give an empty string.
QString StringDataToStr(IStringData *AValue, bool AReleaseUnused);
inline QString StringDataToStr(const IPtr<IStringData> &AValue, bool AReleaseUnused)
{
    return StringDataToStr(AValue.get(), AReleaseUnused);
}
// The text read as a 32-bit integer, widened; ADefault (taken as 32 bits) when it is none.
qint64 StringDataToIntDef(IStringData *AValue, bool AReleaseUnused, qint64 ADefault);
inline qint64 StringDataToIntDef(const IPtr<IStringData> &AValue, bool AReleaseUnused, qint64 ADefault)
{
    return StringDataToIntDef(AValue.get(), AReleaseUnused, ADefault);
}

// A new string value holding AText, as the framework's interfaces hand strings out.
IPtr<IStringData> NewStringData(const QString &AText);

// The text conversions behind the string value, with the platform's messages.
bool TextToBool(const QString &AText, bool *AOk = nullptr);
bool TryTextToInt(const QString &AText, qint32 &AValue);
bool TryTextToInt64(const QString &AText, qint64 &AValue);
