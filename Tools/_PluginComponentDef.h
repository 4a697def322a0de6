// The interfaces through which a component reaches the host application around it and that
// host's guided-tour manager. Hosts implement them; this program calls them only.
#pragma once

#include "_GuideWalkActionDef.h"

class IGuideWalkManager : public IInterface
{
    QN_INTERFACE_ID("{7B0C2C4E-5B7C-4D0B-9F59-0E4D21C3A6B1}")
public:
    virtual void RegisterAction(IGuideWalkAction *AAction) = 0;
    // The manager drops its reference to AAction here: the action is about to go.
    virtual void UnRegisterAction(IGuideWalkAction *AAction) = 0;
    virtual void FunctionNotification(
        IGuideWalkAction *AAction, qint32 AIndex, TFunctionNotification ANotification) = 0;
    virtual bool IsGuideWalkActive() = 0;
};

class IPluginHost : public IInterface
{
    QN_INTERFACE_ID("{2F8E8D55-8C5E-4C71-A3D9-6A1E0F4B7C22}")
public:
    // Null when the host runs no guided-tour manager.
    virtual IPtr<IGuideWalkManager> GetGuideWalkManager() = 0;
};

class IPluginComponentOwner : public IInterface
{
    QN_INTERFACE_ID("{E36481CB-EBEC-4867-B834-77388DED2DA1}")
public:
    // The first and third methods belong to the host's own protocol; they keep their places.
    virtual qint32 PluginComponentOwnerReserved1() = 0;
    // Null when the owner sits in no host.
    virtual IPtr<IPluginHost> GetPluginHost() = 0;
    virtual qint32 PluginComponentOwnerReserved3() = 0;
};
