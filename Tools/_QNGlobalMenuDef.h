// The interfaces through which outside menu, tool-bar and ribbon controls meet the
// framework's menus and buttons. Strings pass as IStringData; a method that hands a string
// out creates a new value.
#pragma once

#include "_InterfaceDataDef.h"

#include <QIcon>
#include <QRect>

// The sizes in which an outside control may show an entry.
enum TQNMenuViewLevel : quint8
{
    mvlLargeIconWithText = 0,
    mvlSmallIconWithText = 1,
    mvlSmallIcon = 2
};
// A set of TQNMenuViewLevel, one bit per level, stored in one byte.
using TQNMenuViewLevelSet = quint8;
constexpr TQNMenuViewLevelSet qnViewLevels(std::initializer_list<TQNMenuViewLevel> levels)
{
    TQNMenuViewLevelSet set = 0;
    for (TQNMenuViewLevel level : levels)
        set |= TQNMenuViewLevelSet(1u << level);
    return set;
}

// How an outside control presents an entry.
enum TQNMenuType : quint8
{
    qnmtNone = 0,
    qnmtButton = 1,
    qnmtButtonGroup = 2,
    qnmtDropDownButton = 3
};

class IQNSubMenus;
class IQNMenuActionControl;

// An outside control mirroring one menu entry.
class IQNMenuControl : public IInterface
{
    QN_INTERFACE_ID("{8E98EE68-25A2-4D85-AED4-53D18BD5B6F8}")
public:
    virtual void SetCaption(IStringData *AValue) = 0;
    virtual void SetEnabled(bool AValue) = 0;
    virtual void SetVisible(bool AValue) = 0;
    virtual void SetChecked(bool AValue) = 0;
    virtual void SetHelpContext(qint32 AValue) = 0;
    virtual void SetHint(IStringData *AValue) = 0;
    virtual void SetGroupIndex(quint8 AValue) = 0;
    // The shortcut in its 16-bit form (qn::shortCutCode).
    virtual void SetShortCut(quint16 AValue) = 0;
    virtual void SetRadioItem(bool AValue) = 0;
    // False: the entry lets go of the control; True: the entry's sub-menus changed.
    virtual void SubMenusChanged(bool AValue) = 0;
    virtual QRect GetScreenRect() = 0;
};

class IQNMenuCustomControl : public IInterface
{
    QN_INTERFACE_ID("{74D06500-8529-4027-BB82-A9C7A5D552D3}")
public:
    virtual void SetMenusVisible(bool AValue) = 0;
};

// A menu-bearing control as an outside control sees it.
class IQNMenuActionControl : public IQNMenuCustomControl
{
    QN_INTERFACE_ID("{A48345AA-EA22-42DA-8EEB-22514AC0CD04}")
public:
    virtual qint32 AddListener(IInterface *AListener) = 0;
    virtual void RemoveListener(IInterface *AListener) = 0;
    virtual void Execute(qint32 AParam) = 0;
    virtual bool GetEnabled() = 0;
    virtual bool GetVisible() = 0;
    virtual IPtr<IStringData> GetCaption() = 0;
    virtual qint32 GetHelpContext() = 0;
    virtual IPtr<IStringData> GetHint() = 0;
    virtual IPtr<IQNSubMenus> GetSubMenus() = 0;
    virtual TQNMenuType GetMenuType() = 0;
};

class IQNMenuActionControlIcon : public IQNMenuActionControl
{
    QN_INTERFACE_ID("{6EFC03F8-D4AE-4E2B-AA04-9ECFCA0C1B44}")
public:
    // A new icon made from the image list, owned by the caller; null when there is none.
    virtual QIcon GetIcon() = 0;
    // The index in the shared image lists when the control uses them, else -1.
    virtual qint32 GetGlobalImageIndex() = 0;
};

// One menu entry as an outside control sees it.
class IQNMenu : public IInterface
{
    QN_INTERFACE_ID("{54EDB0F1-32F0-427E-A24E-D19A3ADD7ED1}")
public:
    virtual IPtr<IQNSubMenus> GetSubMenus() = 0;
    virtual IPtr<IStringData> GetCaption() = 0;
    virtual bool HasDropDown() = 0;
    // Two queries whose meaning belongs to the outside controls; every entry here answers 0.
    virtual qint32 GetMenuQuery4() = 0;
    virtual qint32 GetMenuQuery5() = 0;
    virtual QIcon GetIcon(qint32 AParam) = 0;
    virtual bool GetVisibleOnRibbon() = 0;
    virtual TQNMenuViewLevelSet GetMenuViewLevel() = 0;
    virtual qint32 GetGlobalImageIndex() = 0;
    virtual bool GetBeginGroup() = 0;
    virtual bool GetBeginGroupRibbon() = 0;
    virtual TQNMenuType GetMenuType() = 0;
    // Null detaches the current control.
    virtual void SetMenuControl(IQNMenuControl *AControl) = 0;
    virtual void Execute(qint32 AParam) = 0;
};

class IQNSubMenus : public IInterface
{
    QN_INTERFACE_ID("{6296266F-415B-4559-8BDB-823A73F57EAD}")
public:
    virtual qint32 GetCount() = 0;
    virtual IPtr<IQNMenu> GetItem(qint32 AIndex) = 0;
};

// What an outside control that listens to a menu-bearing control offers. Of its methods
// only ControlChanged is called; the others keep their places for the outside component.
class IQNMenuActionControlListener : public IInterface
{
    QN_INTERFACE_ID("{60AD9CCF-AADC-4B6B-A025-B788990E4CFD}")
public:
    virtual void ListenerMethod01() {}
    virtual void ListenerMethod02() {}
    virtual void ListenerMethod03() {}
    virtual void ListenerMethod04() {}
    virtual void ListenerMethod05() {}
    virtual void ListenerMethod06() {}
    virtual void ListenerMethod07() {}
    virtual void ListenerMethod08() {}
    virtual void ListenerMethod09() {}
    virtual void ListenerMethod10() {}
    virtual void ListenerMethod11() {}
    virtual void ListenerMethod12() {}
    virtual void ListenerMethod13() {}
    virtual void ListenerMethod14() {}
    // AKind: 0 the sender is being destroyed, 1 a shown property changed, 2 the sub-menus
    // were brought up to date and may have changed.
    virtual void ControlChanged(IQNMenuActionControl *AControl, quint8 AKind) = 0;
};

enum : quint8
{
    qnControlDestroyed = 0,
    qnControlPropertyChanged = 1,
    qnControlSubMenusChanged = 2
};
