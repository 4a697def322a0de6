// The product family's shared icon lists (272 icons at 32, 24 and 16 pixels) and the list of
// generated category colour icons, held by one application-wide data module.
#pragma once

#include "_CategoryColorIcons.h"
#include "ImageList.h"

#include <QObject>

// The sizes of the icon lists.
enum TImageFormat
{
    iv16,
    iv24,
    iv32
};

class TdmGlobalRessourcesDataModules : public QObject
{
    Q_OBJECT

public:
    // The number of icons in each icon list.
    static constexpr int IconCount = 272;

    explicit TdmGlobalRessourcesDataModules(QObject *AOwner = nullptr);
    ~TdmGlobalRessourcesDataModules() override;

    qn::ImageList *cxImageList32;
    qn::ImageList *cxImageList24;
    qn::ImageList *cxImageList16;
    qn::ImageList *CategoryColors16;

    TCategoryColorIcons *CategoryColorIcons16() const { return FCategoryColorIcons16.get(); }
    // True when AImages is one of this module's four lists (the same object, not the same
    // pictures); false for anything else, null included.
    bool GetIsGlobalImageList(const qn::ImageList *AImages) const;
    // The icon list of one size.
    qn::ImageList *GetImages(TImageFormat AFormat) const;

private:
    std::unique_ptr<TCategoryColorIcons> FCategoryColorIcons16;
};

// The one instance: created on first use, freed at program end or by
// FreeGlobalRessourcesDataModules. Each shared icon is decoded when it is first drawn or read.
TdmGlobalRessourcesDataModules *dmGlobalRessourcesDataModules();
void FreeGlobalRessourcesDataModules();
