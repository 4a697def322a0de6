// The user-button interfaces: an outside user-button manager edits a button through
// IQNUserButton, is told of its clicks through IUserButtonCallBack, and may take over the
// button's lifetime. The order of the methods binds: outside managers call by position.
#pragma once

#include "_QNGlobalMenuDef.h"

class TQNPopupMenu;
class IQNUserButton;
namespace qn {
class ImageList;
}

class IUserButtonCallBack : public IInterface
{
    QN_INTERFACE_ID("{414AFCC9-8BF7-47D9-9F57-35199D411523}")
public:
    // True at the start of every click; False when the button lets go of the callback.
    virtual void UserButtonNotify(IQNUserButton *AButton, bool AValue) = 0;
};

class IQNUserButton : public IInterface
{
    QN_INTERFACE_ID("{F6A7FFFD-C8D0-4913-B8E2-549422E505A1}")
public:
    virtual IPtr<IStringData> UserGetCaption() = 0;
    virtual TQNPopupMenu *UserGetClickPopUp() = 0;
    virtual bool UserGetEnabled() = 0;
    virtual bool UserGetVisible() = 0;
    virtual IPtr<IStringData> UserGetHint() = 0;
    virtual void UserSetCaption(const QString &AValue) = 0;
    virtual void UserSetClickPopUp(TQNPopupMenu *AValue) = 0;
    virtual void UserSetEnabled(bool AValue) = 0;
    virtual void UserSetVisible(bool AValue) = 0;
    virtual void UserSetHint(const QString &AValue) = 0;
    virtual void UserSetUseGlobalRessourceIcons(bool AValue) = 0;
    virtual qint32 UserGetImageIndex() = 0;
    virtual qint32 UserGetSecondImageIndex() = 0;
    virtual qn::ImageList *UserGetImageList() = 0;
    virtual qn::ImageList *UserGetSecondImageList() = 0;
    virtual void UserSetImageIndex(qint32 AValue) = 0;
    virtual void UserSetSecondImageIndex(qint32 AValue) = 0;
    virtual void UserSetImageList(qn::ImageList *AValue) = 0;
    virtual void UserSetSecondImageList(qn::ImageList *AValue) = 0;
    virtual bool UserGetUseGlobalRessourceIcons() = 0;
    virtual TQNMenuViewLevelSet UserGetMenuViewLevel() = 0;
    virtual void UserSetMenuViewLevel(TQNMenuViewLevelSet AValue) = 0;
    virtual bool UserGetBeginGroupRibbon() = 0;
    virtual void UserSetBeginGroupRibbon(bool AValue) = 0;
    // The manager takes over the button: from now on the last reference given back frees it.
    virtual void UserRelease() = 0;
    virtual void UserRefresh() = 0;
};
