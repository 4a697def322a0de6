/*
 * Creates and hands out one shared set of icon lists: the same numbered icons in three sizes, and
 * a separate list for category colours. The module is built at the first call of
 * dmGlobalRessourcesDataModules and owns the lists as child objects.
 * FreeGlobalRessourcesDataModules destroys it together with them, so pointers obtained earlier
 * must not be used afterwards; a later call builds a new module.
 */
#include "_dmGlobalRessourcesDataModules.h"

namespace {

// The icons are named in the list; each is read when it is first drawn or read, so creating
// the module costs no decoding.
qn::ImageList *loadIconList(QObject *owner, const char *name, int size)
{
    auto *list = new qn::ImageList(size, size, owner);
    list->setObjectName(QLatin1String(name));
    const QString folder = QStringLiteral(":/icons/global/%1/").arg(size);
    // Position and file number agree in each size: index 7 at size 16 is
    // ":/icons/global/16/007.png".
    for (int i = 0; i < TdmGlobalRessourcesDataModules::IconCount; ++i)
        list->addFile(folder + QStringLiteral("%1.png").arg(i, 3, 10, QLatin1Char('0')));
    return list;
}

std::unique_ptr<TdmGlobalRessourcesDataModules> &instance()
{
    static std::unique_ptr<TdmGlobalRessourcesDataModules> module;
    return module;
}

} // namespace

TdmGlobalRessourcesDataModules::TdmGlobalRessourcesDataModules(QObject *AOwner) : QObject(AOwner)
{
    setObjectName(QStringLiteral("dmGlobalRessourcesDataModules"));
    cxImageList32 = loadIconList(this, "cxImageList32", 32);
    cxImageList24 = loadIconList(this, "cxImageList24", 24);
    cxImageList16 = loadIconList(this, "cxImageList16", 16);
    CategoryColors16 = new qn::ImageList(16, 16, this);
    CategoryColors16->setObjectName(QStringLiteral("CategoryColors16"));
    FCategoryColorIcons16 = std::make_unique<TCategoryColorIcons>();
    FCategoryColorIcons16->SetImageList(CategoryColors16);
}

TdmGlobalRessourcesDataModules::~TdmGlobalRessourcesDataModules()
{
    // The lists are deleted later, by the QObject destructor, so CategoryColors16 still exists
    // while its user goes.
    FCategoryColorIcons16.reset();
}

bool TdmGlobalRessourcesDataModules::GetIsGlobalImageList(const qn::ImageList *AImages) const
{
    // Compares identity, not content: a copy of a global list does not count, nor does null.
    return AImages && (AImages == cxImageList16 || AImages == cxImageList24 || AImages == cxImageList32 ||
                          AImages == CategoryColors16);
}

qn::ImageList *TdmGlobalRessourcesDataModules::GetImages(TImageFormat AFormat) const
{
    switch (AFormat) {
    case iv16: return cxImageList16;
    case iv24: return cxImageList24;
    case iv32: return cxImageList32;
    }
    return nullptr;
}

TdmGlobalRessourcesDataModules *dmGlobalRessourcesDataModules()
{
    std::unique_ptr<TdmGlobalRessourcesDataModules> &module = instance();
    if (!module)
        module = std::make_unique<TdmGlobalRessourcesDataModules>();
    return module.get();
}

void FreeGlobalRessourcesDataModules()
{
    instance().reset();
}
