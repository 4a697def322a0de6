// Popup menus as a model: a tree of menu items with their values, rendered into a QMenu when
// the menu pops up. Items and menus announce their changes; an application-wide list keeps
// the live popup menus and hears when their QMenus open and close.
#pragma once

#include "ImageList.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>

namespace qn {

class PopupMenu;

using NotifyEvent = std::function<void(QObject *Sender)>;

class MenuItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(bool Checked READ checked WRITE setChecked)
    Q_PROPERTY(bool Enabled READ enabled WRITE setEnabled)
    Q_PROPERTY(bool Visible READ visible WRITE setVisible)
    Q_PROPERTY(int HelpContext READ helpContext WRITE setHelpContext)
    Q_PROPERTY(QString Hint READ hint WRITE setHint)
    Q_PROPERTY(QKeySequence ShortCut READ shortCut WRITE setShortCut)
    Q_PROPERTY(int GroupIndex READ groupIndex WRITE setGroupIndex)
    Q_PROPERTY(bool RadioItem READ radioItem WRITE setRadioItem)
    Q_PROPERTY(int ImageIndex READ imageIndex WRITE setImageIndex)
    Q_PROPERTY(bool AutoCheck READ autoCheck WRITE setAutoCheck)
    Q_PROPERTY(bool Default READ isDefault WRITE setDefault)
    Q_PROPERTY(int Tag READ tag WRITE setTag)

public:
    explicit MenuItem(QObject *owner = nullptr);
    // Frees the sub-items and leaves the parent item.
    ~MenuItem() override;

    // The tree.
    int count() const { return int(m_items.size()); }
    MenuItem *item(int index) const;
    int indexOf(const MenuItem *item) const;
    void add(MenuItem *item);
    void insert(int index, MenuItem *item);
    void remove(MenuItem *item);
    MenuItem *parentItem() const { return m_parentItem; }
    // The popup menu whose root item this item is or lies under.
    PopupMenu *menu() const;

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    bool checked() const { return m_checked; }
    virtual void setChecked(bool checked);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    int helpContext() const { return m_helpContext; }
    void setHelpContext(int helpContext);
    QString hint() const { return m_hint; }
    void setHint(const QString &hint);
    QKeySequence shortCut() const { return m_shortCut; }
    void setShortCut(const QKeySequence &shortCut);
    int groupIndex() const { return m_groupIndex; }
    void setGroupIndex(int groupIndex);
    bool radioItem() const { return m_radioItem; }
    void setRadioItem(bool radioItem);
    int imageIndex() const { return m_imageIndex; }
    void setImageIndex(int imageIndex);
    bool autoCheck() const { return m_autoCheck; }
    void setAutoCheck(bool autoCheck);
    bool isDefault() const { return m_default; }
    void setDefault(bool isDefault);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // The images of the sub-items (else the menu's).
    ImageList *subMenuImages() const { return m_subMenuImages; }
    void setSubMenuImages(ImageList *images);
    // The image list the item draws its image from: its parent's sub-menu images, else the
    // menu's images.
    ImageList *imageList() const;
    // The action the item executes; its values are not copied.
    QAction *action() const { return m_action; }
    void setAction(QAction *action) { m_action = action; }
    bool isLine() const { return m_caption == QLatin1String("-"); }

    NotifyEvent OnClick;

    // Runs the action, else OnClick.
    virtual void Click();
    // Announces a change of the item to its menu.
    virtual void MenuChanged(bool Rebuild);

    // The QMenu the item's sub-items were last rendered into, when one exists.
    QMenu *handle() const { return m_handle; }

protected:
    // Copies the values shared by all menu items (used by copies of items).
    void assignValues(const MenuItem &source);

private:
    friend class PopupMenu;
    QMenu *render(QWidget *parent);
    void turnSiblingsOff();

    QList<MenuItem *> m_items;
    QPointer<MenuItem> m_parentItem;
    QPointer<PopupMenu> m_rootOf; // set on a menu's root item
    QString m_caption;
    bool m_checked = false;
    bool m_enabled = true;
    bool m_visible = true;
    int m_helpContext = 0;
    QString m_hint;
    QKeySequence m_shortCut;
    int m_groupIndex = 0;
    bool m_radioItem = false;
    int m_imageIndex = -1;
    bool m_autoCheck = false;
    bool m_default = false;
    int m_tag = 0;
    QPointer<ImageList> m_subMenuImages;
    QPointer<QAction> m_action;
    QPointer<QMenu> m_handle;
};

class PopupMenu : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int HelpContext READ helpContext WRITE setHelpContext)
    Q_PROPERTY(bool AutoPopup READ autoPopup WRITE setAutoPopup)

public:
    // Enters the menu into the application's popup list.
    explicit PopupMenu(QObject *owner = nullptr);
    ~PopupMenu() override;

    MenuItem *Items() const { return m_items.data(); }
    ImageList *images() const { return m_images; }
    void setImages(ImageList *images);
    int helpContext() const { return m_helpContext; }
    void setHelpContext(int helpContext) { m_helpContext = helpContext; }
    bool autoPopup() const { return m_autoPopup; }
    void setAutoPopup(bool autoPopup) { m_autoPopup = autoPopup; }
    // Where the menu last popped up (screen coordinates).
    QPoint PopupPoint() const { return m_popupPoint; }

    NotifyEvent OnPopup;
    NotifyEvent OnChange;

    // Fires OnPopup, renders the items and shows them at (X, Y) on the screen.
    virtual void Popup(int X, int Y);
    // After a form has been read.
    virtual void Loaded() {}
    // An item was added, removed or changed.
    virtual void MenuChanged(QObject *Sender, MenuItem *Source, bool Rebuild);

    // The QMenu shown last, while it exists.
    QMenu *shownMenu() const { return m_items->handle(); }

protected:
    virtual void DoPopup(QObject *Sender);

private:
    QPointer<MenuItem> m_items; // derived menus may free their items before this destructor
    QPointer<ImageList> m_images;
    int m_helpContext = 0;
    bool m_autoPopup = true;
    QPoint m_popupPoint;
};

// What the popup list hears from the menus it keeps.
struct MenuMessage
{
    enum Kind
    {
        InitMenuPopup,
        UninitMenuPopup
    };
    Kind kind;
    QMenu *handle; // the menu that opens or closes
};

// The application-wide list of live popup menus. It can be replaced by a list of a derived
// class that handles the menu messages; the menus move over to it.
class PopupList
{
public:
    virtual ~PopupList() = default;

    static PopupList *instance();
    // Makes `list` the application's popup list, keeping the menus entered so far.
    static void replace(std::unique_ptr<PopupList> list);

    void add(PopupMenu *menu);
    void remove(PopupMenu *menu);
    bool contains(const PopupMenu *menu) const;
    int count() const { return int(m_menus.size()); }
    PopupMenu *menu(int index) const { return m_menus.value(index); }

    // Every menu message passes here.
    virtual void WndProc(MenuMessage &message);

private:
    QList<QPointer<PopupMenu>> m_menus;
};

// The 16-bit form of a shortcut that outside menu controls take: the key's code with the
// Shift (0x2000), Ctrl (0x4000) and Alt (0x8000) bits; 0 when there is none.
quint16 shortCutCode(const QKeySequence &shortCut);

} // namespace qn
