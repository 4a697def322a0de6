// An owning list of generated colour icons; clearing it removes their images from the image
// list that holds them.
#pragma once

#include "ImageList.h"

#include <QPointer>

#include <memory>
#include <vector>

// One generated icon: its index in the image list.
struct TCategoryColorIcon
{
    int Index = -1;
};

class TCategoryColorIcons
{
public:
    TCategoryColorIcons() = default;
    virtual ~TCategoryColorIcons() = default;

    qn::ImageList *ImageList() const { return FImageList; }
    void SetImageList(qn::ImageList *AImageList) { FImageList = AImageList; }

    int Count() const { return int(FItems.size()); }
    TCategoryColorIcon *Add(int AIndex);
    TCategoryColorIcon *Item(int AIndex) const { return FItems.at(size_t(AIndex)).get(); }

    // Removes the images from the lowest index any item holds up to the end of the image
    // list, last first (never more images than the list has), then frees the items.
    virtual void Clear();

private:
    std::vector<std::unique_ptr<TCategoryColorIcon>> FItems;
    QPointer<qn::ImageList> FImageList;
};
