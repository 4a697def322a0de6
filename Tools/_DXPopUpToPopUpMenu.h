// A popup menu for controls that take only a plain popup menu, which shows a bar popup menu
// in its place: it has no items of its own; when asked to pop up it runs its popup event and
// opens the bar menu it names at the same place.
#pragma once

#include "BarItems.h"
#include "MenuModel.h"

#include <QPointer>

class TDXPopUpToPopUpMenu : public qn::PopupMenu
{
    Q_OBJECT
    Q_PROPERTY(TBarPopupMenu *BarPopupMenu READ BarPopupMenu WRITE SetBarPopupMenu)

public:
    explicit TDXPopUpToPopUpMenu(QObject *AOwner = nullptr);

    // The bar menu shown in this menu's place; not owned, cleared when it is destroyed.
    TBarPopupMenu *BarPopupMenu() const { return FBarPopupMenu; }
    void SetBarPopupMenu(TBarPopupMenu *value) { FBarPopupMenu = value; }

    // Fires OnPopup, then opens the bar menu at (X, Y); without one nothing shows. The plain
    // menu itself never shows and its PopupPoint stays.
    void Popup(int X, int Y) override;

private:
    QPointer<TBarPopupMenu> FBarPopupMenu;
};
