// The framework's popup menu family: the popup menu that outside menu controls can show and
// the guided tour can follow, its menu item, and the application-wide popup list that passes
// the menus' opening and closing to the guided-tour hooks.
#pragma once

#include "_GuideWalkActionDef.h"
#include "_QNGlobalMenuDef.h"
#include "_UniqueComponent.h"
#include "MenuModel.h"

class TUniqueComponentHelper;
class TQNMenuItem;

using TQNMenuItemFactory = std::function<TQNMenuItem *(QObject *AOwner)>;

class TQNPopupMenu : public qn::PopupMenu,
                     public IGuideWalkAction,
                     public IQNMenuActionControlIcon,
                     public IQNSubMenus,
                     public InterfaceAnswerer
{
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int MenuImageIndex READ MenuImageIndex WRITE SetMenuImageIndex)
    Q_PROPERTY(QString UniqueIdent READ UniqueIdent WRITE SetUniqueIdent)
    Q_PROPERTY(bool GuideWalkEnabled READ GuideWalkEnabled WRITE SetGuideWalkEnabled)
    Q_PROPERTY(bool UseGlobalRessourceIcons READ UseGlobalRessourceIcons WRITE SetUseGlobalRessourceIcons)
    QN_COMPONENT_IINTERFACE

public:
    explicit TQNPopupMenu(QObject *AOwner = nullptr);
    // Tells the listeners that the menu goes (kind 0) before anything is taken down.
    ~TQNPopupMenu() override;

    bool answerInterface(const QUuid &iid, IInterface *&obj) override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool AValue);
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &AValue);
    QString Hint() const { return FHint; }
    void SetHint(const QString &AValue);
    int MenuImageIndex() const { return FMenuImageIndex; }
    void SetMenuImageIndex(int AValue) { FMenuImageIndex = AValue; }
    QString UniqueIdent() const;
    void SetUniqueIdent(const QString &AValue);
    bool GuideWalkEnabled() const { return FGuideWalkEnabled; }
    void SetGuideWalkEnabled(bool AValue) { FGuideWalkEnabled = AValue; }
    bool UseGlobalRessourceIcons() const { return FUseGlobalRessourceIcons; }
    void SetUseGlobalRessourceIcons(bool AValue) { FUseGlobalRessourceIcons = AValue; }
    int LastChangedCounter() const { return FLastChangedCounter; }
    void SetLastChangedCounter(int AValue) { FLastChangedCounter = AValue; }
    bool InvalidateChanged() const { return FInvalidateChanged; }
    // Makes the items that CreateItem creates (TQNMenuItem by default).
    TQNMenuItemFactory MenuItemClass;
    qn::NotifyEvent OnInvalidate;
    TUniqueComponentHelper *UniqueComponentHelper() const { return FUniqueComponentHelper; }

    // A new item owned by the menu; appended to Items when AddToRoot.
    virtual TQNMenuItem *CreateItem(bool AddToRoot);
    // Brings the menu up to date through OnInvalidate and tells the listeners (kind 2) when
    // the handler changed it, or always until an outside control has executed the menu.
    void InvalidateMenu();
    // Counts a change of the menu or one of its items.
    void MarkChanged();

    void Loaded() override;
    void MenuChanged(QObject *Sender, qn::MenuItem *Source, bool Rebuild) override;
    void Popup(int X, int Y) override;

    // IGuideWalkAction
    IPtr<IStringData> ActionIdentifier() override;
    IPtr<IStringData> ActionCaption() override;
    qint32 FunctionCount() override;
    QRect FunctionRect(qint32 AIndex) override;
    void FunctionCaption(qint32 AIndex, IPtr<IStringData> &ACaption, IPtr<IStringData> &AHint) override;
    IPtr<IStringData> FunctionIdent(qint32 AIndex) override;
    qint32 FunctionIndexOf(IStringData *AIdent) override;
    qint32 FunctionValue(qint32 AIndex) override;
    bool FunctionAvailable(qint32 AIndex) override;
    void EnableChangeNotify(qint32 AIndex, bool AEnable) override;
    bool FunctionFlags(qint32 AIndex, bool &AFlag1, bool &AFlag2) override;
    qint32 FunctionTexts(qint32 AIndex, IPtr<IStringData> &AText1, IPtr<IStringData> &AText2) override;

    // IQNMenuCustomControl, IQNMenuActionControl, IQNMenuActionControlIcon
    void SetMenusVisible(bool AValue) override;
    qint32 AddListener(IInterface *AListener) override;
    void RemoveListener(IInterface *AListener) override;
    void Execute(qint32 AParam) override;
    bool GetEnabled() override;
    bool GetVisible() override;
    IPtr<IStringData> GetCaption() override;
    qint32 GetHelpContext() override;
    IPtr<IStringData> GetHint() override;
    IPtr<IQNSubMenus> GetSubMenus() override;
    TQNMenuType GetMenuType() override;
    QIcon GetIcon() override;
    qint32 GetGlobalImageIndex() override;

    // IQNSubMenus
    qint32 GetCount() override;
    IPtr<IQNMenu> GetItem(qint32 AIndex) override;

protected:
    virtual void DoInvalidate();

private:
    void NotifyListeners(quint8 AKind);

    QList<IPtr<IInterface>> FQNMenuList;
    QString FCaption;
    QString FHint;
    bool FVisible = true;
    bool FEnabled = true;
    bool FInvalidateChanged = false;
    int FLastChangedCounter = 0;
    int FMenuImageIndex = -1;
    bool FIntClickInvalidated = false;
    TUniqueComponentHelper *FUniqueComponentHelper;
    bool FGuideWalkEnabled = true;
    bool FUseGlobalRessourceIcons = false;
};

class TQNMenuItem : public qn::MenuItem, public IQNSubMenus, public IQNMenu, public InterfaceAnswerer
{
    Q_OBJECT
    Q_PROPERTY(bool VisibleOnRibbon READ VisibleOnRibbon WRITE SetVisibleOnRibbon)
    Q_PROPERTY(int MenuViewLevel READ MenuViewLevel WRITE SetMenuViewLevel)
    Q_PROPERTY(bool BeginGroupRibbon READ BeginGroupRibbon WRITE SetBeginGroupRibbon)
    Q_PROPERTY(int MenuType READ MenuType WRITE SetMenuType)
    QN_COMPONENT_IINTERFACE

public:
    explicit TQNMenuItem(QObject *AOwner = nullptr);
    // Lets go of an attached menu control (telling it False), then fires OnDestroy.
    ~TQNMenuItem() override;

    bool answerInterface(const QUuid &iid, IInterface *&obj) override;

    bool VisibleOnRibbon() const { return FVisibleOnRibbon; }
    void SetVisibleOnRibbon(bool AValue) { FVisibleOnRibbon = AValue; }
    TQNMenuViewLevelSet MenuViewLevel() const { return FMenuViewLevel; }
    void SetMenuViewLevel(int AValue) { FMenuViewLevel = TQNMenuViewLevelSet(AValue); }
    bool BeginGroupRibbon() const { return FBeginGroupRibbon; }
    void SetBeginGroupRibbon(bool AValue) { FBeginGroupRibbon = AValue; }
    TQNMenuType MenuType() const { return FMenuType; }
    void SetMenuType(int AValue) { FMenuType = TQNMenuType(AValue); }
    qn::NotifyEvent OnDestroy;
    // The menu holding the item when it is a TQNPopupMenu.
    TQNPopupMenu *QNPopUp() const;
    IQNMenuControl *MenuControl() const { return FMenuControl.get(); }

    // Copies an item's values; from a TQNMenuItem also VisibleOnRibbon and MenuViewLevel.
    void Assign(const qn::MenuItem &Source);
    void setChecked(bool checked) override;
    void MenuChanged(bool Rebuild) override;
    void Click() override;

    // IQNSubMenus
    qint32 GetCount() override;
    IPtr<IQNMenu> GetItem(qint32 AIndex) override;
    // IQNMenu
    IPtr<IQNSubMenus> GetSubMenus() override;
    IPtr<IStringData> GetCaption() override;
    bool HasDropDown() override;
    qint32 GetMenuQuery4() override;
    qint32 GetMenuQuery5() override;
    QIcon GetIcon(qint32 AParam) override;
    bool GetVisibleOnRibbon() override;
    TQNMenuViewLevelSet GetMenuViewLevel() override;
    qint32 GetGlobalImageIndex() override;
    bool GetBeginGroup() override;
    bool GetBeginGroupRibbon() override;
    TQNMenuType GetMenuType() override;
    void SetMenuControl(IQNMenuControl *AControl) override;
    void Execute(qint32 AParam) override;

private:
    void PushState();

    IPtr<IQNMenuControl> FMenuControl;
    bool FVisibleOnRibbon = true;
    TQNMenuViewLevelSet FMenuViewLevel = qnViewLevels({mvlSmallIconWithText, mvlSmallIcon});
    bool FBeginGroupRibbon = false;
    TQNMenuType FMenuType = qnmtDropDownButton;
};

// Item AIndex of `parent`, as an outside control asks for it: the item must be a
// TQNMenuItem and the index in range, else the cast or list error is raised.
IPtr<IQNMenu> QNMenuItemAt(const qn::MenuItem *parent, qint32 AIndex);

class TQNPopupList : public qn::PopupList
{
public:
    // Passes the opening and closing of a TQNPopupMenu that follows the guided tour to the
    // guided-tour hooks, then handles the message as every popup list does.
    void WndProc(qn::MenuMessage &Message) override;
};
