// The product's push button: a caption and optionally one picture from an image list, painted
// through the look and feel; a hover, a pressed and a focus look; a click on the left mouse
// button, on Space and Enter and on its accelerator. It takes the focus before its click
// handlers run, so the control that had the focus (an editor with a pending edit) finishes
// first, and it can drop a popup menu down below itself after every click.
#pragma once

#include "_GuideWalkAction.h"
#include "_QNButtonPainter.h"
#include "_QNComponentPrinterOptions.h"
#include "_QNGlobalMenuDef.h"
#include "_QNPopupMenu.h"
#include "_QNUserButtonsDef.h"
#include "ControlAlign.h"
#include "ImageList.h"

#include <QAction>
#include <QColor>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class TUniqueComponentHelper;
class TQNButton;

// Carries an action's caption and image index (its "ImageIndex" property) over to a button,
// but only while the button still shows the action's values.
class TQNButtonActionLink : public QObject
{
    Q_OBJECT

public:
    TQNButtonActionLink(TQNButton *client, QAction *action);
    QAction *Action() const { return m_action; }
    bool IsCaptionLinked() const;
    bool IsImageIndexLinked() const;
    void SetCaption(const QString &Value);
    void SetImageIndex(int Value);

private:
    void actionChanged();
    static int imageIndexOf(const QAction *action);

    TQNButton *m_client;
    QPointer<QAction> m_action;
    // The action's values as last seen: a change is compared with what it was before.
    QString m_caption;
    int m_imageIndex = -1;
};

// The button as one function of an outside guided tour.
class TQNButtonGuideWalkAction : public TCustomGuideWalkAction
{
    Q_OBJECT

public:
    explicit TQNButtonGuideWalkAction(TQNButton *AOwner);
    using TCustomGuideWalkAction::UnRegisterAction;

protected:
    QString GetIdentifier() override;
    QString GetCaption() override;
    qint32 GetFunctionCount() override { return 1; }
    QRect GetFunctionRect(qint32 AIndex) override;
    void GetFunctionCaption(qint32 AIndex, QString &ACaption, QString &AHint) override;
    QString GetFunctionIdent(qint32 AIndex) override;
    bool IsFunctionAvailable(qint32 AIndex) override;

private:
    TQNButton *button() const;
};

enum TButtonLayout
{
    blGlyphLeft,
    blGlyphRight,
    blGlyphTop,
    blGlyphBottom
};

// IQNMenu and the action-control view both have an Execute, and the action-control view and
// the user-button view both ask for visibility: each view gets its own body.
class TQNButtonMenuView : public IQNMenu
{
public:
    void Execute(qint32 AParam) override { MenuExecute(AParam); }

protected:
    virtual void MenuExecute(qint32 AParam) = 0;
};

class TQNButtonActionView : public IQNMenuActionControlIcon
{
public:
    void Execute(qint32 AParam) override { ActionExecute(AParam); }
    bool GetVisible() override { return ActionGetVisible(); }

protected:
    virtual void ActionExecute(qint32 AParam) = 0;
    virtual bool ActionGetVisible() = 0;
};

class TQNButton : public QWidget,
                  public TQNButtonMenuView,
                  public IQNUserButton,
                  public IQNComponentPrinterOptions,
                  public TQNButtonActionView,
                  public InterfaceAnswerer
{
    Q_OBJECT
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(int Align READ Align WRITE SetAlign)
    Q_PROPERTY(int Anchors READ Anchors WRITE SetAnchors)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(bool ShowCaption READ ShowCaption WRITE SetShowCaption)
    Q_PROPERTY(bool IconLeft READ IconLeft WRITE SetIconLeft)
    Q_PROPERTY(int Layout READ Layout WRITE SetLayout)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(bool ShowBoarder READ ShowBoarder WRITE SetShowBoarder)
    Q_PROPERTY(bool MouseOverBoarder READ MouseOverBoarder WRITE SetMouseOverBoarder)
    Q_PROPERTY(bool DrawMouse READ DrawMouse WRITE SetDrawMouse)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool PrintMe READ PrintMe WRITE SetPrintMe)
    Q_PROPERTY(QString UniqueIdent READ UniqueIdent WRITE SetUniqueIdent)
    Q_PROPERTY(bool BeginGroup READ BeginGroup WRITE SetBeginGroup)
    Q_PROPERTY(bool BeginGroupRibbon READ BeginGroupRibbon WRITE SetBeginGroupRibbon)
    Q_PROPERTY(int MenuViewLevel READ MenuViewLevel WRITE SetMenuViewLevel)
    Q_PROPERTY(bool MenusVisible READ MenusVisible WRITE WriteMenusVisible)
    Q_PROPERTY(bool AutoMenuVisible READ AutoMenuVisible WRITE SetAutoMenuVisible)
    Q_PROPERTY(int MenuType READ MenuType WRITE SetMenuType)
    Q_PROPERTY(bool UseGlobalRessourceIcons READ UseGlobalRessourceIcons WRITE SetUseGlobalRessourceIcons)
    Q_PROPERTY(bool IsToolButton READ IsToolButton WRITE SetIsToolButton)
    Q_PROPERTY(bool PaintBackground READ PaintBackground WRITE SetPaintBackground)
    Q_PROPERTY(int ToolbarAlign READ ToolbarAlign WRITE SetToolbarAlign)
    Q_PROPERTY(int ToolbarPos READ ToolbarPos WRITE SetToolbarPos)

public:
    explicit TQNButton(QWidget *parent = nullptr);
    ~TQNButton() override;

    QColor Color() const { return m_color; }
    void SetColor(const QColor &color);
    bool ParentColor() const { return m_parentColor; }
    void SetParentColor(bool value) { m_parentColor = value; }
    int Align() const { return m_align; }
    void SetAlign(int value);
    TAnchors Anchors() const { return m_anchors; }
    void SetAnchors(TAnchors value) { m_anchors = value; }
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool value);
    QString Hint() const { return toolTip(); }
    void SetHint(const QString &value) { setToolTip(value); }
    bool ShowCaption() const { return m_showCaption; }
    // A plain field: shows at the next resize or repaint.
    void SetShowCaption(bool value) { m_showCaption = value; }
    bool IconLeft() const { return m_iconLeft; }
    void SetIconLeft(bool value);
    int Layout() const { return m_layout; }
    void SetLayout(int value) { m_layout = value; }
    qn::ImageList *ImageList() const { return GetImageList(); }
    void SetImageList(qn::ImageList *value);
    int ImageIndex() const { return GetImageIndex(); }
    void SetImageIndex(int value);
    bool ShowBoarder() const { return m_showBoarder; }
    void SetShowBoarder(bool value);
    bool MouseOverBoarder() const { return m_mouseOverBoarder; }
    void SetMouseOverBoarder(bool value) { m_mouseOverBoarder = value; }
    bool DrawMouse() const { return m_drawMouse; }
    void SetDrawMouse(bool value) { m_drawMouse = value; }
    // The click popup's caption while one is set, else the button's own.
    QString Caption() const;
    // Always writes the button's own caption, also while a click popup hides it.
    void SetCaption(const QString &caption);
    TQNPopupMenu *ClickPopUp() const { return GetClickPopUp(); }
    void SetClickPopUp(TQNPopupMenu *value);
    bool PrintMe() const { return m_printMe; }
    void SetPrintMe(bool value) { m_printMe = value; }
    QString UniqueIdent() const;
    void SetUniqueIdent(const QString &value);
    bool BeginGroup() const { return m_beginGroup; }
    void SetBeginGroup(bool value) { m_beginGroup = value; }
    bool BeginGroupRibbon() const { return m_beginGroupRibbon; }
    void SetBeginGroupRibbon(bool value) { m_beginGroupRibbon = value; }
    int MenuViewLevel() const { return m_menuViewLevel; }
    void SetMenuViewLevel(int value) { m_menuViewLevel = TQNMenuViewLevelSet(value); }
    bool MenusVisible() const { return m_menusVisible; }
    // Stores a changed value and tells the listeners.
    void WriteMenusVisible(bool value);
    bool AutoMenuVisible() const { return m_autoMenuVisible; }
    void SetAutoMenuVisible(bool value) { m_autoMenuVisible = value; }
    int MenuType() const { return m_menuType; }
    void SetMenuType(int value) { m_menuType = TQNMenuType(value); }
    bool UseGlobalRessourceIcons() const { return m_useGlobalRessourceIcons; }
    void SetUseGlobalRessourceIcons(bool value) { m_useGlobalRessourceIcons = value; }
    bool IsToolButton() const { return m_isToolButton; }
    void SetIsToolButton(bool value) { m_isToolButton = value; }
    bool PaintBackground() const { return m_paintBackground; }
    void SetPaintBackground(bool value) { m_paintBackground = value; }
    // The place in a tool-bar container; no such container lays buttons out here, so the
    // values are stored and the button sizes itself again.
    int ToolbarAlign() const { return m_toolbarAlign; }
    void SetToolbarAlign(int value);
    int ToolbarPos() const { return m_toolbarPos; }
    // Only a changed value is stored.
    void SetToolbarPos(int value);

    TUniqueComponentHelper *UniqueComponentHelper() const { return m_uniqueComponentHelper; }
    // The linked action: takes over enabled state, visibility, hint, caption and image index,
    // and runs when the button is clicked without a click handler of its own.
    QAction *Action() const { return m_actionLink ? m_actionLink->Action() : nullptr; }
    void SetAction(QAction *value);
    TQNButtonActionLink *ActionLink() const { return m_actionLink; }
    TQNButtonGuideWalkAction *GuideWalkAction() const { return m_guideWalkAction; }
    // Withdraws the guided-tour action from the tour manager while it is registered there.
    void UnRegisterGuideWalkAction();
    // Raised by the guided-tour action for the button's function identifier.
    TGetFunctionIdentEvent OnGetFunctionIdent;
    TQNCustomButtonPainter *ButtonPainter() const { return m_buttonPainter.get(); }

    // The caption as painted and measured: empty when ShowCaption is off.
    virtual QString GetDisplayCaption() const;
    virtual TQNPopupMenu *GetClickPopUp() const { return m_clickPopUp; }
    virtual int GetImageIndex() const { return m_imageIndex; }
    virtual qn::ImageList *GetImageList() const { return m_imageList; }

    // Visible and enabled up to its window, and able to take the focus.
    bool CanFocus() const;
    bool IsMouseOver() const;
    bool IsPressed() const { return m_mouseDown; }
    // The accelerator letter of the caption, upper-cased; none when the caption has none.
    QChar Accelerator() const;

    // The click sequence: the focus first, then the click handlers, then the click popup.
    Q_INVOKABLE virtual void Click();
    // Recomputes and applies the automatic size.
    void AdjustBounds();
    // Discards the glyph images, resizes and repaints.
    void ButtonChanged();
    // The end of setting up the button's properties from its form; runs by itself when the
    // form is complete, or at the end of the constructor for a button made in code.
    void Loaded();
    // From construction until its form is complete; a button made in code is loaded at once.
    bool IsLoading() const { return m_loading; }
    // Drops the popup down at the button's bottom-left corner.
    void PopupClickPopUp(TQNPopupMenu *APopup);

    // Runs before Space and Enter are looked at; setting Key to 0 prevents the click.
    std::function<void(TQNButton *sender, int &Key, Qt::KeyboardModifiers shift)> OnKeyDown;

    QSize sizeHint() const override;

    // The menu control an outside menu attached, else null.
    IQNMenuControl *MenuControl() const { return m_menuControl.get(); }
    IUserButtonCallBack *UserButtonCallBack() const { return m_userButtonCallBack.get(); }
    void SetUserButtonCallBack(IUserButtonCallBack *value) { m_userButtonCallBack = IPtr<IUserButtonCallBack>(value); }
    // Pushes caption, enabled state, visibility and hint into the attached menu control.
    void UpdateMenuControl();
    // Tells every listener: 0 destroyed, 1 changed, 2 sub-menus changed.
    void NotifyMenuListeners(quint8 Kind);
    bool UsesInterfaceRefCounting() const { return m_useInterfaceRefConting; }
    int RefCount() const { return m_refCount.load(); }

    // IInterface: queries answer from the interface table; counting ends the button's life
    // only after an outside manager has released it.
    bool QueryInterface(const QUuid &iid, IInterface *&obj) override;
    int AddRef() override;
    int Release() override;
    bool answerInterface(const QUuid &iid, IInterface *&obj) override;

    // IQNMenu (Execute: MenuExecute)
    IPtr<IQNSubMenus> GetSubMenus() override;
    IPtr<IStringData> GetCaption() override;
    bool HasDropDown() override;
    qint32 GetMenuQuery4() override { return 0; }
    qint32 GetMenuQuery5() override { return 0; }
    QIcon GetIcon(qint32 AParam) override;
    bool GetVisibleOnRibbon() override { return true; }
    TQNMenuViewLevelSet GetMenuViewLevel() override { return m_menuViewLevel; }
    qint32 GetGlobalImageIndex() override;
    bool GetBeginGroup() override { return m_beginGroup; }
    bool GetBeginGroupRibbon() override { return m_beginGroupRibbon; }
    TQNMenuType GetMenuType() override { return m_menuType; }
    void SetMenuControl(IQNMenuControl *AControl) override;

    // IQNMenuCustomControl, IQNMenuActionControl, IQNMenuActionControlIcon (Execute:
    // ActionExecute, GetVisible: ActionGetVisible)
    void SetMenusVisible(bool AValue) override;
    qint32 AddListener(IInterface *AListener) override;
    void RemoveListener(IInterface *AListener) override;
    bool GetEnabled() override { return isEnabled(); }
    qint32 GetHelpContext() override { return m_helpContext; }
    IPtr<IStringData> GetHint() override;
    QIcon GetIcon() override { return GetIcon(0); }

    // IQNUserButton
    IPtr<IStringData> UserGetCaption() override { return GetCaption(); }
    TQNPopupMenu *UserGetClickPopUp() override { return GetClickPopUp(); }
    bool UserGetEnabled() override { return isEnabled(); }
    bool UserGetVisible() override { return isVisibleTo(parentWidget()) || (!parentWidget() && isVisible()); }
    IPtr<IStringData> UserGetHint() override { return GetHint(); }
    void UserSetCaption(const QString &AValue) override { SetCaption(AValue); }
    void UserSetClickPopUp(TQNPopupMenu *AValue) override { SetClickPopUp(AValue); }
    void UserSetEnabled(bool AValue) override { setEnabled(AValue); }
    void UserSetVisible(bool AValue) override { setVisible(AValue); }
    void UserSetHint(const QString &AValue) override;
    void UserSetUseGlobalRessourceIcons(bool AValue) override { m_useGlobalRessourceIcons = AValue; }
    qint32 UserGetImageIndex() override { return GetImageIndex(); }
    qint32 UserGetSecondImageIndex() override { return GetImageIndex(); }
    qn::ImageList *UserGetImageList() override { return GetImageList(); }
    qn::ImageList *UserGetSecondImageList() override { return GetImageList(); }
    void UserSetImageIndex(qint32 AValue) override { SetImageIndex(AValue); }
    void UserSetSecondImageIndex(qint32) override {}
    void UserSetImageList(qn::ImageList *AValue) override { SetImageList(AValue); }
    void UserSetSecondImageList(qn::ImageList *) override {}
    bool UserGetUseGlobalRessourceIcons() override { return m_useGlobalRessourceIcons; }
    TQNMenuViewLevelSet UserGetMenuViewLevel() override { return m_menuViewLevel; }
    void UserSetMenuViewLevel(TQNMenuViewLevelSet AValue) override { m_menuViewLevel = AValue; }
    bool UserGetBeginGroupRibbon() override { return m_beginGroupRibbon; }
    void UserSetBeginGroupRibbon(bool AValue) override { m_beginGroupRibbon = AValue; }
    void UserRelease() override;
    void UserRefresh() override {}

    // IQNComponentPrinterOptions
    bool GetPrintMe() override { return m_printMe; }

    int HelpContext() const { return m_helpContext; }
    void SetHelpContext(int value) { m_helpContext = value; }

signals:
    // The button was clicked (its OnClick).
    void clicked();
    // The left mouse button was double-clicked on the button; the first press and release
    // have clicked it, the second press raises this instead of a second click.
    void OnDblClick();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    // The automatic size refuses a size set from outside.
    bool CanResize(int &NewWidth, int &NewHeight) const;

    void MenuExecute(qint32 AParam) override;
    void ActionExecute(qint32 AParam) override;
    bool ActionGetVisible() override;

private:
    void updateAccelerator();
    void beforeDestruction();
    void ActionChange(QAction *Sender, bool CheckDefaults);
    void clickByAccelerator();

    QPointer<qn::ImageList> m_imageList;
    QMetaObject::Connection m_imageListRemoval;
    qn::ImageChangeLink *m_imageChangeLink = nullptr;
    int m_imageIndex = -1;
    std::unique_ptr<TQNCustomButtonPainter> m_buttonPainter;
    bool m_mouseDown = false;
    bool m_showBoarder = true;
    QString m_caption;
    bool m_mouseOverBoarder = true;
    bool m_autoSize = true;
    bool m_inSize = false;
    bool m_iconLeft = false;
    QRect m_calculatedBoundsRect;
    bool m_mouseInControl = false;
    bool m_drawMouse = true;
    bool m_paintBackground = true;
    int m_toolbarAlign = alNone;
    QPointer<TQNPopupMenu> m_clickPopUp;
    bool m_showCaption = true;
    bool m_printMe = false;
    int m_toolbarPos = 0;
    bool m_beginGroup = false;
    bool m_beginGroupRibbon = false;
    TQNMenuViewLevelSet m_menuViewLevel = TQNMenuViewLevelSet((1 << mvlSmallIconWithText) | (1 << mvlSmallIcon));
    int m_lastChangedCounter = -1;
    bool m_useGlobalRessourceIcons = false;
    bool m_autoMenuVisible = true;
    bool m_menusVisible = false;
    TQNMenuType m_menuType = qnmtButton;
    TUniqueComponentHelper *m_uniqueComponentHelper = nullptr;
    QColor m_color;
    bool m_parentColor = false;
    int m_align = alNone;
    TAnchors m_anchors = DefaultAnchors;
    int m_layout = blGlyphLeft;
    bool m_isToolButton = false;
    bool m_loading = true;
    // The left button's second press of a double click is down.
    bool m_doubleClickPress = false;
    bool m_windowSized = false;
    int m_acceleratorId = 0;
    quint64 m_creationSerial = 0;
    int m_helpContext = 0;
    IPtr<IQNMenuControl> m_menuControl;
    std::unique_ptr<QList<IPtr<IInterface>>> m_menuList;
    int m_lastClickPopUpChangeCounter = 0;
    IPtr<IUserButtonCallBack> m_userButtonCallBack;
    bool m_useInterfaceRefConting = false;
    std::atomic<int> m_refCount{0};
    bool m_destroying = false;
    TQNButtonActionLink *m_actionLink = nullptr;
    TQNButtonGuideWalkAction *m_guideWalkAction = nullptr;
};
