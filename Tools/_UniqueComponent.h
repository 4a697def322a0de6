// The persistent identifier of a component and the interface of those who want to hear when
// it changes.
#pragma once

#include "_InterfaceDataDef.h"

class IUniqueComponent : public IInterface
{
    QN_INTERFACE_ID("{45ED0402-2EA6-4F16-B267-065C843E9F66}")
public:
    // Each call hands out a new string value.
    virtual IPtr<IStringData> GetUniqueIdent() = 0;
    virtual IPtr<IStringData> GetUniqueIdentPath() = 0;
    // True: building the identifier path stops at this component.
    virtual bool GetIsRoot() = 0;
};

class IUniqueComponentEventHandler : public IInterface
{
    QN_INTERFACE_ID("{0F639DCD-DAC9-4CA1-9556-34225779C9C1}")
public:
    // Asked while the old identifier is in place; True asks to be told after the change.
    virtual bool BeforeUniqueIdentChange(IUniqueComponent *AComponent) = 0;
    // Told once the new identifier is in place.
    virtual void AfterUniqueIdentChange(IUniqueComponent *AComponent) = 0;
};
