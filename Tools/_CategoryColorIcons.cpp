#include "_CategoryColorIcons.h"

TCategoryColorIcon *TCategoryColorIcons::Add(int AIndex)
{
    FItems.push_back(std::make_unique<TCategoryColorIcon>(TCategoryColorIcon{AIndex}));
    return FItems.back().get();
}

void TCategoryColorIcons::Clear()
{
    if (FImageList && !FItems.empty()) {
        const int count = FImageList->count();
        int lowest = count - 1;
        for (const auto &item : FItems)
            lowest = qMin(lowest, item->Index);
        // A negative index counts from the start of the list: no more images than there are.
        const int toDelete = qMin(count, count - qMax(lowest, 0));
        for (int i = 0; i < toDelete; ++i)
            FImageList->deleteImage(FImageList->count() - 1);
    }
    FItems.clear();
}
