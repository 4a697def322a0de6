/*
 * Keeps a popup menu as a tree of MenuItem objects and builds a fresh QMenu from it at each Popup.
 * OnPopup runs first, so what its handler changes is in the menu that render then builds. Later
 * edits climb to the tree's root and reach PopupMenu::MenuChanged, which calls OnChange but leaves
 * the QMenu already built as it is. A triggered action comes back through MenuItem::Click.
 * PopupList keeps track of the menus and is sent a message when a built menu shows or hides.
 */
#include "MenuModel.h"

#include "ImageList.h"
#include "SlotGuard.h"

#include <QActionGroup>
#include <QMap>

namespace qn {

// ---------------------------------------------------------------------------------------------
// MenuItem

MenuItem::MenuItem(QObject *owner) : QObject(owner) {}

MenuItem::~MenuItem()
{
    // Each child leaves the list before it is deleted, so its own destructor finds nothing to
    // remove from the list being emptied.
    while (!m_items.isEmpty())
        delete m_items.takeLast();
    if (m_parentItem)
        m_parentItem->m_items.removeOne(this);
    delete m_handle;
}

MenuItem *MenuItem::item(int index) const
{
    return m_items.value(index);
}

int MenuItem::indexOf(const MenuItem *item) const
{
    return int(m_items.indexOf(const_cast<MenuItem *>(item)));
}

void MenuItem::add(MenuItem *item)
{
    insert(count(), item);
}

// An item with another parent is moved, which reports a change there and another here. A current
// child is refused like null or an ancestor, so this cannot reorder children. The index is
// clamped: with three items, 9 becomes 3 and -1 becomes 0.
void MenuItem::insert(int index, MenuItem *item)
{
    if (!item || item == this || item->m_parentItem == this)
        return;
    for (const MenuItem *up = this; up; up = up->m_parentItem) {
        if (up == item)
            return; // an item cannot hold one of its own parents
    }
    if (item->m_parentItem)
        item->m_parentItem->remove(item);
    m_items.insert(qBound(0, index, count()), item);
    item->m_parentItem = this;
    MenuChanged(true);
}

void MenuItem::remove(MenuItem *item)
{
    if (!item || !m_items.removeOne(item))
        return;
    item->m_parentItem = nullptr;
    MenuChanged(true);
}

// Climbs to the topmost item; the root that PopupMenu creates carries the pointer back to it.
// Callers allow for null, when the tree belongs to no menu.
PopupMenu *MenuItem::menu() const
{
    const MenuItem *root = this;
    while (root->m_parentItem)
        root = root->m_parentItem;
    return root->m_rootOf;
}

// Setting an equal value returns early and reports nothing. The rebuild flag travels with the
// report, but PopupMenu::MenuChanged below does not use it.
#define QN_MENU_SETTER(setter, member, type, rebuild)                                                                  \
    void MenuItem::setter(type value)                                                                                  \
    {                                                                                                                  \
        if (member == value)                                                                                           \
            return;                                                                                                    \
        member = value;                                                                                                \
        MenuChanged(rebuild);                                                                                          \
    }

QN_MENU_SETTER(setCaption, m_caption, const QString &, true)
QN_MENU_SETTER(setEnabled, m_enabled, bool, false)
QN_MENU_SETTER(setVisible, m_visible, bool, true)
QN_MENU_SETTER(setHelpContext, m_helpContext, int, false)
QN_MENU_SETTER(setHint, m_hint, const QString &, false)
QN_MENU_SETTER(setShortCut, m_shortCut, const QKeySequence &, false)
QN_MENU_SETTER(setGroupIndex, m_groupIndex, int, false)
QN_MENU_SETTER(setImageIndex, m_imageIndex, int, false)
QN_MENU_SETTER(setAutoCheck, m_autoCheck, bool, false)
QN_MENU_SETTER(setDefault, m_default, bool, false)

#undef QN_MENU_SETTER

void MenuItem::setRadioItem(bool radioItem)
{
    if (m_radioItem == radioItem)
        return;
    m_radioItem = radioItem;
    if (m_radioItem && m_checked)
        turnSiblingsOff();
    MenuChanged(false);
}

// Sends no MenuChanged, unlike the property setters; the mark is read at the next render.
void MenuItem::setChecked(bool checked)
{
    if (m_checked == checked)
        return;
    m_checked = checked;
    if (m_checked && m_radioItem)
        turnSiblingsOff();
}

// A group is the radio items under one parent with the same group index. Checking B while A is
// checked calls A's setChecked(false), which goes no further because only checking turns siblings
// off.
void MenuItem::turnSiblingsOff()
{
    if (!m_parentItem)
        return;
    const QList<MenuItem *> siblings = m_parentItem->m_items;
    for (MenuItem *sibling : siblings) {
        if (sibling != this && sibling->m_radioItem && sibling->m_groupIndex == m_groupIndex)
            sibling->setChecked(false);
    }
}

void MenuItem::setSubMenuImages(ImageList *images)
{
    if (m_subMenuImages == images)
        return;
    m_subMenuImages = images;
    MenuChanged(false);
}

// The parent's own list wins over the menu's. An item's m_subMenuImages therefore serves its
// children, not the item itself.
ImageList *MenuItem::imageList() const
{
    if (m_parentItem && m_parentItem->m_subMenuImages)
        return m_parentItem->m_subMenuImages;
    PopupMenu *owner = menu();
    return owner ? owner->images() : nullptr;
}

// The check mark flips first, so the action or handler sees the new state. With an action set,
// OnClick is not called from here.
void MenuItem::Click()
{
    if (m_autoCheck)
        setChecked(!m_checked);
    if (m_action) {
        m_action->trigger();
        return;
    }
    if (OnClick)
        OnClick(this);
}

void MenuItem::MenuChanged(bool Rebuild)
{
    PopupMenu *owner = menu();
    if (owner)
        owner->MenuChanged(this, this, Rebuild);
}

// Copies properties and handler, but not the children or the place in the tree. Fields are written
// directly so that one MenuChanged at the end covers them all.
void MenuItem::assignValues(const MenuItem &source)
{
    m_action = source.m_action;
    m_autoCheck = source.m_autoCheck;
    m_caption = source.m_caption;
    setChecked(source.m_checked);
    m_subMenuImages = source.m_subMenuImages;
    m_default = source.m_default;
    m_enabled = source.m_enabled;
    m_groupIndex = source.m_groupIndex;
    m_helpContext = source.m_helpContext;
    m_hint = source.m_hint;
    m_tag = source.m_tag;
    m_imageIndex = source.m_imageIndex;
    m_radioItem = source.m_radioItem;
    m_shortCut = source.m_shortCut;
    m_visible = source.m_visible;
    OnClick = source.OnClick;
    MenuChanged(true);
}

// Builds the QMenu for this item's children, calling itself for each submenu, so nested menus
// report showing and hiding too.
QMenu *MenuItem::render(QWidget *parent)
{
    auto *qmenu = new QMenu(parent);
    auto tellList = [qmenu](MenuMessage::Kind kind) {
        return [qmenu, kind] {
            MenuMessage message{kind, qmenu};
            PopupList::instance()->WndProc(message);
        };
    };
    QObject::connect(qmenu, &QMenu::aboutToShow, qmenu, qn::guarded(tellList(MenuMessage::InitMenuPopup)));
    QObject::connect(qmenu, &QMenu::aboutToHide, qmenu, qn::guarded(tellList(MenuMessage::UninitMenuPopup)));
    QMap<int, QActionGroup *> radioGroups;
    for (MenuItem *child : std::as_const(m_items)) {
        if (!child->m_visible)
            continue;
        if (child->isLine()) {
            qmenu->addSeparator();
            continue;
        }
        QAction *action = nullptr;
        // An item with children becomes a submenu and gets no triggered connection, so opening it
        // does not run Click.
        if (!child->m_items.isEmpty()) {
            QMenu *sub = child->render(qmenu);
            sub->setTitle(child->m_caption);
            child->m_handle = sub;
            action = qmenu->addMenu(sub);
        } else {
            action = qmenu->addAction(child->m_caption);
            QPointer<MenuItem> guarded(child);
            QObject::connect(action, &QAction::triggered, child, qn::guarded([guarded] {
                if (guarded)
                    guarded->Click();
            }));
        }
        action->setEnabled(child->m_enabled);
        action->setShortcut(child->m_shortCut);
        action->setToolTip(child->m_hint);
        action->setStatusTip(child->m_hint);
        // A checked item has to be checkable for its mark to show, even when it is neither radio
        // nor auto-check.
        action->setCheckable(child->m_checked || child->m_radioItem || child->m_autoCheck);
        action->setChecked(child->m_checked);
        if (child->m_default) {
            QFont font = action->font();
            font.setBold(true);
            action->setFont(font);
        }
        if (child->m_radioItem) {
            // One exclusive group per group index in this menu, made when first met: indexes 1, 1
            // and 2 give two groups.
            QActionGroup *&group = radioGroups[child->m_groupIndex];
            if (!group)
                group = new QActionGroup(qmenu);
            group->addAction(action);
        }
        if (ImageList *images = child->imageList(); images && child->m_imageIndex >= 0)
            action->setIcon(images->icon(child->m_imageIndex));
    }
    return qmenu;
}

// ---------------------------------------------------------------------------------------------
// PopupMenu

PopupMenu::PopupMenu(QObject *owner) : QObject(owner), m_items(new MenuItem(this))
{
    m_items->setObjectName(QStringLiteral("Items"));
    m_items->m_rootOf = this;
    PopupList::instance()->add(this);
}

PopupMenu::~PopupMenu()
{
    if (PopupList *list = PopupList::instance())
        list->remove(this);
    // Deleted here, while the PopupMenu part still exists, rather than later by QObject's clean-up
    // of its children.
    delete m_items;
}

void PopupMenu::setImages(ImageList *images)
{
    if (m_images == images)
        return;
    m_images = images;
    MenuChanged(this, nullptr, false);
}

void PopupMenu::DoPopup(QObject *Sender)
{
    if (OnPopup)
        OnPopup(Sender);
}

void PopupMenu::Popup(int X, int Y)
{
    m_popupPoint = QPoint(X, Y);
    DoPopup(this);
    // The previous menu may still be running one of its signals when Popup is called again, so it
    // is hidden now and deleted from the event loop.
    if (QMenu *old = m_items->m_handle) {
        old->hide();
        old->deleteLater();
    }
    QMenu *qmenu = m_items->render(nullptr);
    m_items->m_handle = qmenu;
    qmenu->popup(m_popupPoint);
}

void PopupMenu::MenuChanged(QObject *, MenuItem *, bool)
{
    if (OnChange)
        OnChange(this);
}

// ---------------------------------------------------------------------------------------------
// PopupList

namespace {
std::unique_ptr<PopupList> &popupListStorage()
{
    static std::unique_ptr<PopupList> list;
    return list;
}
} // namespace

PopupList *PopupList::instance()
{
    std::unique_ptr<PopupList> &list = popupListStorage();
    if (!list)
        list = std::make_unique<PopupList>();
    return list.get();
}

// The new list takes over the registered menus, since they register only in their constructor. The
// old list is destroyed, so pointers from an earlier instance() call are no longer valid.
void PopupList::replace(std::unique_ptr<PopupList> list)
{
    if (!list)
        return;
    std::unique_ptr<PopupList> &current = popupListStorage();
    if (current)
        list->m_menus = current->m_menus;
    current = std::move(list);
}

void PopupList::add(PopupMenu *menu)
{
    if (menu && !contains(menu))
        m_menus.append(menu);
}

// Also sweeps out entries whose menu is already gone.
void PopupList::remove(PopupMenu *menu)
{
    m_menus.removeIf([menu](const QPointer<PopupMenu> &entry) { return entry.isNull() || entry == menu; });
}

bool PopupList::contains(const PopupMenu *menu) const
{
    for (const QPointer<PopupMenu> &entry : m_menus) {
        if (entry == menu)
            return true;
    }
    return false;
}

void PopupList::WndProc(MenuMessage &) {}

// ---------------------------------------------------------------------------------------------

quint16 shortCutCode(const QKeySequence &shortCut)
{
    if (shortCut.isEmpty())
        return 0;
    // Only the first key combination of a sequence counts.
    const QKeyCombination combination = shortCut[0];
    const int key = combination.key();
    int code = 0;
    // Letters and digits keep their Qt key value; F5 becomes 0x70 + 4 = 0x74.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        code = key;
    else if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        code = 0x70 + (key - Qt::Key_F1);
    else {
        static const QMap<int, int> keys{
            {Qt::Key_Backspace, 0x08},
            {Qt::Key_Tab, 0x09},
            {Qt::Key_Return, 0x0D},
            {Qt::Key_Enter, 0x0D},
            {Qt::Key_Escape, 0x1B},
            {Qt::Key_Space, 0x20},
            {Qt::Key_PageUp, 0x21},
            {Qt::Key_PageDown, 0x22},
            {Qt::Key_End, 0x23},
            {Qt::Key_Home, 0x24},
            {Qt::Key_Left, 0x25},
            {Qt::Key_Up, 0x26},
            {Qt::Key_Right, 0x27},
            {Qt::Key_Down, 0x28},
            {Qt::Key_Insert, 0x2D},
            {Qt::Key_Delete, 0x2E},
        };
        code = keys.value(key, 0);
    }
    // A key with no code gives 0 whatever its modifiers are.
    if (code == 0)
        return 0;
    // The codes above stay below 0x100, so the modifier bits cannot collide with them: Ctrl+S is
    // 0x53 with 0x4000, giving 0x4053.
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    if (modifiers & Qt::ShiftModifier)
        code |= 0x2000;
    if (modifiers & Qt::ControlModifier)
        code |= 0x4000;
    if (modifiers & Qt::AltModifier)
        code |= 0x8000;
    return quint16(code);
}

} // namespace qn
