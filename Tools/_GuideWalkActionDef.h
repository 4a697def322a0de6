// What a control tells an outside guided-tour manager about its functions.
#pragma once

#include "_InterfaceDataDef.h"

#include <QRect>

// What happened to a function.
enum TFunctionNotification : quint8
{
    fnExecutet = 0, // the function was executed
    fnChanged = 1,  // the function's description changed
};

class IGuideWalkAction : public IInterface
{
    QN_INTERFACE_ID("{5EE5451C-2960-476B-B924-5A7EE00D7A79}")
public:
    virtual IPtr<IStringData> ActionIdentifier() = 0;
    virtual IPtr<IStringData> ActionCaption() = 0;
    virtual qint32 FunctionCount() = 0;
    // Screen coordinates.
    virtual QRect FunctionRect(qint32 AIndex) = 0;
    virtual void FunctionCaption(qint32 AIndex, IPtr<IStringData> &ACaption, IPtr<IStringData> &AHint) = 0;
    virtual IPtr<IStringData> FunctionIdent(qint32 AIndex) = 0;
    virtual qint32 FunctionIndexOf(IStringData *AIdent) = 0;
    virtual qint32 FunctionValue(qint32 AIndex) = 0;
    virtual bool FunctionAvailable(qint32 AIndex) = 0;
    virtual void EnableChangeNotify(qint32 AIndex, bool AEnable) = 0;
    virtual bool FunctionFlags(qint32 AIndex, bool &AFlag1, bool &AFlag2) = 0;
    virtual qint32 FunctionTexts(qint32 AIndex, IPtr<IStringData> &AText1, IPtr<IStringData> &AText2) = 0;
};
