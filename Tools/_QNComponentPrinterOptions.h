// Whether a printing component prints a control.
#pragma once

#include "Interface.h"

class IQNComponentPrinterOptions : public IInterface
{
    QN_INTERFACE_ID("{32589D24-86BF-4B7E-8DAB-CC747FF8B644}")
public:
    virtual bool GetPrintMe() = 0;
};
