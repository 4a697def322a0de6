#pragma once

// Bar manager, bars and bar items: tool bars of buttons and combos that a form
// describes by object names, with item groups that show or hide several items
// at once, an image source shared by all items, and batched updates.
//
// Items belong to the manager; a bar holds links to items, so one item can
// appear on several bars. The Qt widgets (QToolBar, QAction, QComboBox) are
// built from this model and rebuilt when it changes outside an update.

#include <QIcon>
#include <QList>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStringList>

#include <functional>

class QAction;
class QComboBox;
class QHBoxLayout;
class QMainWindow;
class QMenu;
class QToolBar;
class QVBoxLayout;
class QWidget;

namespace qn {
class ImageChangeLink;
class ImageList;
} // namespace qn

class TBar;
class TBarItem;
class TBarItemGroup;
class TBarManager;

// Hands out the image of an index; an invalid index gives a null icon.
using TBarImageSource = std::function<QIcon(int index)>;

// One command of a bar: caption, hint, image, visibility, enabled state.
class TBarItem : public QObject
{
    Q_OBJECT
public:
    // Visibility of a bar item or an item group.
    enum TVisible
    {
        ivNever,
        ivInCustomizing,
        ivAlways
    };
    Q_ENUM(TVisible)

private:
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(TVisible Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)

public:
    explicit TBarItem(TBarManager *manager, const QString &name = QString());
    ~TBarItem() override;

    TBarManager *BarManager() const { return FManager; }

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &value);
    QString Hint() const { return FHint; }
    void SetHint(const QString &value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    TVisible Visible() const { return FVisible; }
    void SetVisible(TVisible value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);

    // Visible on a bar: the item's own visibility is ivAlways and a bound action is visible.
    bool IsShown() const;

    // The Qt action that stands for this item on bars and menus.
    QAction *Action() const { return FAction; }

    // The command the item runs: caption, image, hint, checked, enabled and visible state
    // follow it, and the item triggers it. Null unbinds; the item's own values stay.
    QAction *BoundAction() const { return FBoundAction; }
    void SetBoundAction(QAction *action);

    // Index into the manager's categories.
    int Category() const { return FCategory; }
    void SetCategory(int value) { FCategory = value; }

signals:
    void Changed();

protected:
    // Pushes the model's state into the action; subclasses add their own.
    virtual void UpdateAction();
    // Takes caption, hint, image and states from the bound action.
    virtual void BoundActionChanged();
    void SetAction(QAction *action);
    void NotifyChanged();

private:
    friend class TBarManager;
    QPointer<TBarManager> FManager;
    QAction *FAction = nullptr;
    QPointer<QAction> FBoundAction;
    QMetaObject::Connection FBoundChanged;
    bool FBoundVisible = true;
    int FCategory = 0;
    QString FCaption;
    QString FHint;
    int FImageIndex = -1;
    TVisible FVisible = ivAlways;
    bool FEnabled = true;
};

using TBarItemVisible = TBarItem::TVisible;
constexpr TBarItemVisible ivNever = TBarItem::ivNever;
constexpr TBarItemVisible ivInCustomizing = TBarItem::ivInCustomizing;
constexpr TBarItemVisible ivAlways = TBarItem::ivAlways;

// True → ivAlways, False → ivNever.
inline TBarItemVisible BoolToItemVisible(bool value)
{
    return value ? ivAlways : ivNever;
}

// A push button (or, with ButtonStyle bsChecked, a two-state button).
class TBarButton : public TBarItem
{
    Q_OBJECT
    Q_PROPERTY(bool Down READ Down WRITE SetDown)

public:
    enum TButtonStyle
    {
        bsDefault,
        bsChecked
    };
    Q_ENUM(TButtonStyle)

    explicit TBarButton(TBarManager *manager, const QString &name = QString());

    TButtonStyle ButtonStyle() const { return FButtonStyle; }
    void SetButtonStyle(TButtonStyle value);
    bool Down() const { return FDown; }
    void SetDown(bool value);

    // Runs the click as if the user had pressed the button (only when shown and enabled).
    void Click();

signals:
    void OnClick(TBarButton *sender);

protected:
    void UpdateAction() override;
    void BoundActionChanged() override;

private:
    TButtonStyle FButtonStyle = bsDefault;
    bool FDown = false;
};

// An editable combo box with a fixed item list; the text may also be typed.
class TBarCombo : public TBarItem
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)

public:
    explicit TBarCombo(TBarManager *manager, const QString &name = QString());

    QStringList Items() const { return FItems; }
    void SetItems(const QStringList &items);
    // Replaces one item's text; the shown text follows when that item is selected.
    void SetItem(int index, const QString &text);
    int ItemIndex() const { return FItemIndex; }
    // Selects an item (-1: none) and shows its text; raises no OnChange.
    void SetItemIndex(int value);
    QString Text() const { return FText; }
    // Shows a text; ItemIndex follows the first item equal to it. Raises no OnChange.
    void SetText(const QString &value);
    int Width() const { return FWidth; }
    void SetWidth(int value);

    // What the user does: selects an item or types a text and confirms it.
    // Both update the model and raise OnChange once.
    void UserSelect(int index);
    void UserEnter(const QString &text);

    // The combo boxes shown for this item (one per bar it is on).
    QList<QComboBox *> Editors() const;

signals:
    void OnChange(TBarCombo *sender);

protected:
    void UpdateAction() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *CreateEditor(QWidget *parent);
    void SyncEditors();

    QStringList FItems;
    int FItemIndex = -1;
    QString FText;
    int FWidth = 100;
    bool FSyncing = false;
    // An arrow key or the wheel is changing the value: the focus stays in the combo.
    bool FStepping = false;
};

// The keys of a bar combo, shared by the text and the colour combos: Return and Escape end the
// choice (Escape shows the item's value again), arrow keys and the wheel step through the list.
// Returns whether the event was taken; `stepping` is set while a step runs.
bool BarComboKey(QComboBox *box, QEvent *event, bool &stepping, const std::function<void()> &enter,
    const std::function<void()> &escape);

// A named set of items whose visibility and enabled state are switched together.
class TBarItemGroup : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TBarItem::TVisible Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)

public:
    explicit TBarItemGroup(TBarManager *manager, const QString &name = QString());

    void Add(TBarItem *item);
    QList<TBarItem *> Items() const;

    TBarItemVisible Visible() const { return FVisible; }
    // Sets the group's visibility and that of each of its items.
    void SetVisible(TBarItemVisible value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);

private:
    QPointer<TBarManager> FManager;
    QList<QPointer<TBarItem>> FItems;
    TBarItemVisible FVisible = ivAlways;
    bool FEnabled = true;
};

// A place of an item on a bar; BeginGroup puts a separator before it.
struct TBarItemLink
{
    QPointer<TBarItem> Item;
    bool BeginGroup = false;
};

// One tool bar of the manager, docked at the top of the form.
class TBar : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)

public:
    explicit TBar(TBarManager *manager, const QString &name = QString());
    ~TBar() override;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    // A main-menu bar takes a whole row and cannot be moved or closed.
    bool IsMainMenu() const { return FIsMainMenu; }
    void SetIsMainMenu(bool value);
    // Shows the items' captions beside their images (the default) or images only.
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool value);
    // Shows the items as a menu bar (sub-items open their menus; Alt and the captions'
    // mnemonics reach them) instead of tool buttons.
    bool MenuBarStyle() const { return FMenuBarStyle; }
    void SetMenuBarStyle(bool value);
    QMenuBar *MenuBar() const { return FMenuBar; }
    // The row of the top dock the bar sits in (0 first); bars of one row stand side by side.
    int DockingRow() const { return FRow; }
    void SetDockingRow(int value);
    // Shown on the dock: visible, and not empty while the manager hides empty bars.
    bool IsShown() const;

    TBarItemLink &AddItem(TBarItem *item, bool beginGroup = false);
    QList<TBarItemLink> ItemLinks() const { return FLinks; }

    QToolBar *ToolBar() const;

    // Rebuilds the tool bar from the links (called by the manager).
    void Rebuild();

private:
    QPointer<TBarManager> FManager;
    QPointer<QToolBar> FToolBar;
    QPointer<QMenuBar> FMenuBar;
    QList<TBarItemLink> FLinks;
    // What the last rebuild put on the bar: each shown item's action, with a separator before
    // it or not. A rebuild that would put the same leaves the bar (and its editors) alone.
    struct BuiltEntry
    {
        QPointer<QAction> Action;
        bool Separator = false;
        bool operator==(const BuiltEntry &other) const
        {
            return Action == other.Action && Separator == other.Separator;
        }
    };
    QList<BuiltEntry> FBuilt;
    QString FCaption;
    bool FVisible = true;
    bool FIsMainMenu = false;
    bool FShowCaptions = true;
    bool FMenuBarStyle = false;
    bool FEmpty = false;
    int FRow = 0;
};

// Owns the items, groups and bars of one form and docks the bars into it.
class TBarManager : public QObject
{
    Q_OBJECT

public:
    // form: the window the bars belong to. A QMainWindow docks them as its tool
    // bars; any other form places DockControl() where the bars should appear.
    explicit TBarManager(QWidget *form, const QString &name = QString());
    ~TBarManager() override;

    QWidget *Form() const { return FForm; }
    QWidget *DockControl();

    // Batched changes: the bars are rebuilt once, when the outermost EndUpdate runs.
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return FLockCount > 0; }

    // Image source of the items, and the image size shown on the bars.
    void SetImages(const TBarImageSource &source, const QSize &size);
    // The items' images from an image list, at its size, each read from the list when first
    // drawn; followed when the list changes.
    void SetImages(qn::ImageList *images);
    qn::ImageList *Images() const;
    QIcon Image(int index) const;
    QSize ImageSize() const { return FImageSize; }

    TBar *AddBar(const QString &name);
    TBarButton *AddButton(const QString &name, const QString &caption, int imageIndex = -1);
    TBarCombo *AddCombo(const QString &name, const QString &caption);
    TBarItemGroup *AddGroup(const QString &name);

    QList<TBar *> Bars() const;
    QList<TBarItem *> Items() const;
    TBarItem *ItemByName(const QString &name) const;
    TBar *BarByName(const QString &name) const;
    QList<TBarItemGroup *> Groups() const;

    // The categories the items are sorted into, by name.
    QStringList Categories() const { return FCategories; }
    void SetCategories(const QStringList &value) { FCategories = value; }
    // Bars without a shown item are hidden while this is set.
    bool HideEmptyBars() const { return FHideEmptyBars; }
    void SetHideEmptyBars(bool value);

    // Called by items, bars and groups when their shown state changed.
    void Changed();

    // The focus after a choice in one of the bars' combos: it goes back to the control that
    // had it before the combo took it (the text of an editor window), from the event loop,
    // and the menus the combo stood in close. The combos call it after a choice by mouse or
    // Return and after Escape; arrow keys and the wheel only change the value.
    void ReturnFocus(QWidget *editor = nullptr);
    QWidget *ReturnFocusControl() const { return FReturnFocus; }
    // Whether `widget` is one of the bars' combos or part of one (its edit, its list).
    bool IsBarEditor(const QWidget *widget) const;
    // Marks a combo made for one of the items as one of the bars' editors.
    void RegisterEditor(QWidget *editor);
    // Items enter themselves when they are made.
    void RegisterItem(TBarItem *item);
    // Places the bars into their rows again (after a row changed).
    void ArrangeBars();

signals:
    // The bars were rebuilt (after a change outside an update, or at EndUpdate).
    void Rebuilt();

private:
    void Rebuild();
    void FocusChanged(QWidget *old, QWidget *now);

    QPointer<QWidget> FForm;
    QPointer<QWidget> FReturnFocus;
    QPointer<QWidget> FDockControl;
    QVBoxLayout *FDockLayout = nullptr;
    QList<QPointer<TBar>> FBars;
    QList<QPointer<TBarItem>> FItems;
    QList<QWidget *> FRows;
    QStringList FCategories;
    bool FHideEmptyBars = false;
    TBarImageSource FImages;
    QSize FImageSize{16, 16};
    qn::ImageChangeLink *FImageLink = nullptr;
    int FLockCount = 0;
    bool FPending = false;
};
