/*
 * Makes a popup menu and its items available through interfaces, so that other controls can show
 * and trigger them. News travels outward in two ways: the menu calls ControlChanged on its
 * registered listeners, and an item pushes its state into the one menu control attached to it.
 * Item changes also mark the owning popup as changed. While guide walking is enabled, item clicks
 * and popup messages are passed to the guide before the base class handles them.
 */
#include "_QNPopupMenu.h"

#include "_GuideWalkGlobalRegister.h"
#include "_InterfaceData.h"
#include "_UniqueComponentHelper.h"
#include "ImageList.h"
#include "ServiceErrors.h"

// ---------------------------------------------------------------------------------------------
// TQNPopupMenu

TQNPopupMenu::TQNPopupMenu(QObject *AOwner)
    : qn::PopupMenu(AOwner), FUniqueComponentHelper(new TUniqueComponentHelper(this))
{
    // Items created here are TQNMenuItem objects, which QNMenuItemAt requires; CreateItem falls
    // back to the same class when the factory is empty.
    MenuItemClass = [](QObject *owner) { return new TQNMenuItem(owner); };
}

TQNPopupMenu::~TQNPopupMenu()
{
    // Listeners are told first, while the menu and its items still exist. The call is wrapped
    // because an exception that left a destructor would end the program.
    qn::reportFailure("Telling the menu's listeners", [this] { NotifyListeners(qnControlDestroyed); });
    FQNMenuList.clear();
    delete Items(); // the items go while the menu is still a TQNPopupMenu
}

bool TQNPopupMenu::answerInterface(const QUuid &iid, IInterface *&obj)
{
    obj = nullptr;
    if (iid == IUniqueComponent::iid())
        return FUniqueComponentHelper->answerInterface(iid, obj);
    if (iid == IGuideWalkAction::iid())
        return answerWith(static_cast<IGuideWalkAction *>(this), obj);
    if (iid == IQNMenuActionControlIcon::iid() || iid == IQNMenuActionControl::iid() ||
        iid == IQNMenuCustomControl::iid())
        return answerWith(static_cast<IQNMenuActionControlIcon *>(this), obj);
    if (iid == IQNSubMenus::iid())
        return answerWith(static_cast<IQNSubMenus *>(this), obj);
    // A request for IInterface goes through one fixed base, so it gives the same pointer each time
    // and callers can compare identities.
    if (iid == IInterface::iid())
        return answerWith(static_cast<IQNMenuActionControlIcon *>(this), obj);
    return false;
}

// Like the visibility, caption and hint setters below, this tells the listeners on every write,
// even if the value stays the same.
void TQNPopupMenu::SetEnabled(bool AValue)
{
    FEnabled = AValue;
    NotifyListeners(qnControlPropertyChanged);
}

void TQNPopupMenu::SetVisible(bool AValue)
{
    FVisible = AValue;
    NotifyListeners(qnControlPropertyChanged);
}

void TQNPopupMenu::SetCaption(const QString &AValue)
{
    FCaption = AValue;
    NotifyListeners(qnControlPropertyChanged);
}

void TQNPopupMenu::SetHint(const QString &AValue)
{
    FHint = AValue;
    NotifyListeners(qnControlPropertyChanged);
}

QString TQNPopupMenu::UniqueIdent() const
{
    return FUniqueComponentHelper->UniqueIdent();
}
void TQNPopupMenu::SetUniqueIdent(const QString &AValue)
{
    FUniqueComponentHelper->SetUniqueIdent(AValue);
}

// The menu owns the item either way. With AddToRoot false the item is not yet in the menu, and the
// caller has to place it.
TQNMenuItem *TQNPopupMenu::CreateItem(bool AddToRoot)
{
    TQNMenuItem *item = MenuItemClass ? MenuItemClass(this) : new TQNMenuItem(this);
    if (AddToRoot)
        Items()->add(item);
    return item;
}

// DoInvalidate clears the flag but leaves the counter, so two readings of the counter differ if a
// change came between them.
void TQNPopupMenu::MarkChanged()
{
    FInvalidateChanged = true;
    ++FLastChangedCounter;
}

void TQNPopupMenu::DoInvalidate()
{
    // Cleared before the handler runs, so that changes made by the handler set it again and
    // InvalidateMenu can see them.
    FInvalidateChanged = false;
    if (OnInvalidate)
        OnInvalidate(this);
}

void TQNPopupMenu::InvalidateMenu()
{
    DoInvalidate();
    // At this point the flag tells whether the OnInvalidate handler changed the menu. The other
    // condition holds until Execute has completed once: the first Execute tells the listeners in
    // any case, a second one only if the handler changed something.
    if (FInvalidateChanged || !FIntClickInvalidated)
        NotifyListeners(qnControlSubMenusChanged);
}

void TQNPopupMenu::Loaded()
{
    qn::PopupMenu::Loaded();
    FUniqueComponentHelper->ApplyDesignTimeRule();
}

void TQNPopupMenu::MenuChanged(QObject *Sender, qn::MenuItem *Source, bool Rebuild)
{
    qn::PopupMenu::MenuChanged(Sender, Source, Rebuild);
    MarkChanged();
}

void TQNPopupMenu::Popup(int X, int Y)
{
    // Gives the OnInvalidate handler its chance to refresh the items before they are shown; the
    // listeners are not told here.
    DoInvalidate();
    qn::PopupMenu::Popup(X, Y);
}

void TQNPopupMenu::NotifyListeners(quint8 AKind)
{
    // A snapshot: a listener may add or remove listeners while it is told.
    const QList<IPtr<IInterface>> listeners = FQNMenuList;
    // Runs backwards, so the listener added last hears first. The snapshot also keeps its entries
    // alive, and one removed during the round is still told. Objects without the listener
    // interface are skipped.
    for (qsizetype i = listeners.size() - 1; i >= 0; --i) {
        if (const IPtr<IQNMenuActionControlListener> listener = Supports<IQNMenuActionControlListener>(listeners.at(i)))
            listener->ControlChanged(this, AKind);
    }
}

IPtr<IStringData> TQNPopupMenu::ActionIdentifier()
{
    return NewStringData(FUniqueComponentHelper->UniqueIdentPath());
}
IPtr<IStringData> TQNPopupMenu::ActionCaption()
{
    return NewStringData(FCaption);
}
qint32 TQNPopupMenu::FunctionCount()
{
    return 1;
}

// Any index gives the same 10 by 10 square at the point where the menu popped up.
QRect TQNPopupMenu::FunctionRect(qint32)
{
    return QRect(PopupPoint(), QSize(10, 10));
}

void TQNPopupMenu::FunctionCaption(qint32, IPtr<IStringData> &ACaption, IPtr<IStringData> &AHint)
{
    ACaption = NewStringData(QStringLiteral("PopUpMenu"));
    AHint = NewStringData(QString());
}

// The identifier is the index as decimal text, which FunctionIndexOf turns back: 3 becomes "3" and
// then 3 again. Text that is not a number gives -1 there.
IPtr<IStringData> TQNPopupMenu::FunctionIdent(qint32 AIndex)
{
    return NewStringData(QString::number(AIndex));
}
qint32 TQNPopupMenu::FunctionIndexOf(IStringData *AIdent)
{
    return qint32(StringDataToIntDef(AIdent, true, -1));
}
qint32 TQNPopupMenu::FunctionValue(qint32)
{
    return 0;
}
// Available only while the menu is registered in the popup list.
bool TQNPopupMenu::FunctionAvailable(qint32)
{
    return qn::PopupList::instance()->contains(this);
}
void TQNPopupMenu::EnableChangeNotify(qint32, bool) {}

bool TQNPopupMenu::FunctionFlags(qint32, bool &AFlag1, bool &AFlag2)
{
    AFlag1 = true;
    AFlag2 = false;
    return true;
}

qint32 TQNPopupMenu::FunctionTexts(qint32, IPtr<IStringData> &AText1, IPtr<IStringData> &AText2)
{
    AText1 = nullptr;
    AText2 = nullptr;
    return 0;
}

void TQNPopupMenu::SetMenusVisible(bool) {}

// Duplicates are kept, and each entry is told separately. The returned position can shift when an
// earlier listener is removed, which is why RemoveListener takes the pointer instead.
qint32 TQNPopupMenu::AddListener(IInterface *AListener)
{
    FQNMenuList.append(IPtr<IInterface>(AListener));
    return qint32(FQNMenuList.size() - 1);
}

// Compares raw pointers, so the caller must pass the same IInterface pointer it added. One call
// removes one entry, the earliest, and an unknown listener is ignored.
void TQNPopupMenu::RemoveListener(IInterface *AListener)
{
    for (qsizetype i = 0; i < FQNMenuList.size(); ++i) {
        if (FQNMenuList.at(i).get() == AListener) {
            FQNMenuList.removeAt(i);
            return;
        }
    }
}

void TQNPopupMenu::Execute(qint32)
{
    InvalidateMenu();
    // Set after the call, so that the first InvalidateMenu from here still tells the listeners.
    FIntClickInvalidated = true;
}

bool TQNPopupMenu::GetEnabled()
{
    return FEnabled;
}
bool TQNPopupMenu::GetVisible()
{
    return FVisible;
}
IPtr<IStringData> TQNPopupMenu::GetCaption()
{
    return NewStringData(FCaption);
}
qint32 TQNPopupMenu::GetHelpContext()
{
    return helpContext();
}
IPtr<IStringData> TQNPopupMenu::GetHint()
{
    return NewStringData(FHint);
}
IPtr<IQNSubMenus> TQNPopupMenu::GetSubMenus()
{
    return IPtr<IQNSubMenus>(this);
}
TQNMenuType TQNPopupMenu::GetMenuType()
{
    return qnmtButtonGroup;
}

QIcon TQNPopupMenu::GetIcon()
{
    if (!images() || FMenuImageIndex < 0)
        return QIcon();
    return images()->icon(FMenuImageIndex);
}

// Here and in TQNMenuItem, -1 means that the image index does not refer to the global icons.
qint32 TQNPopupMenu::GetGlobalImageIndex()
{
    return FUseGlobalRessourceIcons ? FMenuImageIndex : -1;
}
qint32 TQNPopupMenu::GetCount()
{
    return Items()->count();
}
IPtr<IQNMenu> TQNPopupMenu::GetItem(qint32 AIndex)
{
    return QNMenuItemAt(Items(), AIndex);
}

// Serves both the menu's root and nested items. With 3 items the indexes 0 to 2 are valid and 3
// throws ListIndexError; an item of another class throws InvalidCast, so callers never receive
// null.
IPtr<IQNMenu> QNMenuItemAt(const qn::MenuItem *parent, qint32 AIndex)
{
    if (AIndex < 0 || AIndex >= parent->count())
        throw qn::ListIndexError(AIndex);
    auto *item = qobject_cast<TQNMenuItem *>(parent->item(AIndex));
    if (!item)
        throw qn::InvalidCast();
    return IPtr<IQNMenu>(item);
}

// ---------------------------------------------------------------------------------------------
// TQNMenuItem

TQNMenuItem::TQNMenuItem(QObject *AOwner) : qn::MenuItem(AOwner) {}

TQNMenuItem::~TQNMenuItem()
{
    // The exchange empties the member before the control is told, so a call back into this item
    // finds no control to push to. OnDestroy has its own wrapper below, so that a failure here
    // need not keep it from running.
    qn::reportFailure("Releasing the menu control", [this] {
        if (const IPtr<IQNMenuControl> control = std::exchange(FMenuControl, nullptr))
            control->SubMenusChanged(false);
    });
    qn::reportFailure("OnDestroy", [this] {
        if (OnDestroy)
            OnDestroy(this);
    });
}

bool TQNMenuItem::answerInterface(const QUuid &iid, IInterface *&obj)
{
    obj = nullptr;
    if (iid == IQNSubMenus::iid())
        return answerWith(static_cast<IQNSubMenus *>(this), obj);
    if (iid == IQNMenu::iid() || iid == IInterface::iid())
        return answerWith(static_cast<IQNMenu *>(this), obj);
    return false;
}

// Null when the item is in no menu or in one of another class, so callers have to check.
TQNPopupMenu *TQNMenuItem::QNPopUp() const
{
    return qobject_cast<TQNPopupMenu *>(menu());
}

void TQNMenuItem::Assign(const qn::MenuItem &Source)
{
    // The common values are copied from any menu item; the ribbon values exist only in a
    // TQNMenuItem source.
    assignValues(Source);
    if (const auto *qnSource = qobject_cast<const TQNMenuItem *>(&Source)) {
        FVisibleOnRibbon = qnSource->FVisibleOnRibbon;
        FMenuViewLevel = qnSource->FMenuViewLevel;
    }
}

void TQNMenuItem::setChecked(bool checked)
{
    // The base class stores the value first, because PushState reads it back through checked().
    qn::MenuItem::setChecked(checked);
    if (TQNPopupMenu *popup = QNPopUp())
        popup->MarkChanged();
    PushState();
}

void TQNMenuItem::MenuChanged(bool Rebuild)
{
    qn::MenuItem::MenuChanged(Rebuild);
    if (TQNPopupMenu *popup = QNPopUp())
        popup->MarkChanged();
    PushState();
}

void TQNMenuItem::Click()
{
    // A click on a disabled item is not reported to the guide, but it still reaches the base
    // class.
    if (enabled()) {
        if (TQNPopupMenu *popup = QNPopUp(); popup && popup->GuideWalkEnabled())
            GuideWalkMenuItemClick(popup, 0, fnExecutet);
    }
    qn::MenuItem::Click();
}

// Sends the whole state rather than the one changed value, so callers need not say what changed
// and SetMenuControl can use it to fill a new control.
void TQNMenuItem::PushState()
{
    const IPtr<IQNMenuControl> control = FMenuControl; // held while it is told
    if (!control)
        return;
    // The temporary string object lives only until this statement ends, so a control that wants to
    // keep it must take its own reference.
    control->SetCaption(NewStringData(caption()).get());
    control->SetEnabled(enabled());
    control->SetVisible(visible());
    control->SetHelpContext(helpContext());
    control->SetHint(NewStringData(hint()).get());
    control->SetShortCut(qn::shortCutCode(shortCut()));
    control->SetGroupIndex(quint8(groupIndex()));
    control->SetRadioItem(radioItem());
    control->SetChecked(checked());
}

qint32 TQNMenuItem::GetCount()
{
    return count();
}
IPtr<IQNMenu> TQNMenuItem::GetItem(qint32 AIndex)
{
    return QNMenuItemAt(this, AIndex);
}
IPtr<IQNSubMenus> TQNMenuItem::GetSubMenus()
{
    return IPtr<IQNSubMenus>(this);
}
IPtr<IStringData> TQNMenuItem::GetCaption()
{
    return NewStringData(caption());
}
bool TQNMenuItem::HasDropDown()
{
    return false;
}
qint32 TQNMenuItem::GetMenuQuery4()
{
    return 0;
}
qint32 TQNMenuItem::GetMenuQuery5()
{
    return 0;
}

QIcon TQNMenuItem::GetIcon(qint32)
{
    qn::ImageList *images = imageList();
    if (imageIndex() < 0 || !images)
        return QIcon();
    return images->icon(imageIndex());
}

bool TQNMenuItem::GetVisibleOnRibbon()
{
    return FVisibleOnRibbon;
}
TQNMenuViewLevelSet TQNMenuItem::GetMenuViewLevel()
{
    return FMenuViewLevel;
}

qint32 TQNMenuItem::GetGlobalImageIndex()
{
    TQNPopupMenu *popup = QNPopUp();
    return popup && popup->UseGlobalRessourceIcons() ? imageIndex() : -1;
}

bool TQNMenuItem::GetBeginGroup()
{
    return false;
}
bool TQNMenuItem::GetBeginGroupRibbon()
{
    return FBeginGroupRibbon;
}
TQNMenuType TQNMenuItem::GetMenuType()
{
    return FMenuType;
}

void TQNMenuItem::SetMenuControl(IQNMenuControl *AControl)
{
    // The previous control is released and told before the new one is stored. Passing null just
    // detaches, as PushState then has nothing to update.
    if (const IPtr<IQNMenuControl> previous = std::exchange(FMenuControl, nullptr))
        previous->SubMenusChanged(false);
    FMenuControl = IPtr<IQNMenuControl>(AControl);
    PushState();
}

// Takes the same path as an ordinary click, including the report to the guide.
void TQNMenuItem::Execute(qint32)
{
    Click();
}

// ---------------------------------------------------------------------------------------------
// TQNPopupList

void TQNPopupList::WndProc(qn::MenuMessage &Message)
{
    for (int i = 0; i < count(); ++i) {
        auto *popup = qobject_cast<TQNPopupMenu *>(menu(i));
        // Skips menus without a handle, so that a message with a null handle matches none. Only
        // the root handle is compared; a message for a submenu finds no match here.
        if (!popup || !popup->Items()->handle() || popup->Items()->handle() != Message.handle)
            continue;
        if (popup->GuideWalkEnabled()) {
            // Every kind other than UninitMenuPopup counts as the popup opening.
            if (Message.kind == qn::MenuMessage::UninitMenuPopup)
                GuideWalkPopupUninit(popup);
            else
                GuideWalkPopupInit(popup);
        }
        break;
    }
    // Runs for every message, matched or not, and after the guide has been told.
    qn::PopupList::WndProc(Message);
}
