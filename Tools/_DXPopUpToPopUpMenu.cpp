/*
 * Passes a plain menu's popup request on to the linked bar menu.
 */
#include "_DXPopUpToPopUpMenu.h"

TDXPopUpToPopUpMenu::TDXPopUpToPopUpMenu(QObject *AOwner) : qn::PopupMenu(AOwner) {}

void TDXPopUpToPopUpMenu::Popup(int X, int Y)
{
    DoPopup(this);
    if (FBarPopupMenu)
        FBarPopupMenu->Popup(X, Y);
}
