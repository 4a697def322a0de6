#include "BarAccessible.h"

#include "BarItems.h"
#include "Bars.h"
#include "SlotGuard.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolButton>
#include <QWidgetAction>

namespace {

QString withoutMnemonic(QString text)
{
    // "&&" stands for one "&"; a single "&" marks the mnemonic.
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(1), QLatin1Char('&'));
    return text;
}

// A tool button of a bar: the item's hint or caption as its name; its press and toggle run the
// item's click from the event loop.
class TBarToolButtonAccessible : public QAccessibleWidget
{
public:
    explicit TBarToolButtonAccessible(QToolButton *button) : QAccessibleWidget(button, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QToolButton *button() const { return static_cast<QToolButton *>(widget()); }
    TBarItem *item() const { return BarItemOfWidget(widget()); }

    bool opensMenu() const
    {
        const QAction *action = button()->defaultAction();
        return button()->menu() || (action && action->menu());
    }

    QAccessible::Role role() const override
    {
        if (opensMenu())
            return QAccessible::ButtonMenu;
        return button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = button()->isCheckable();
        s.checked = button()->isChecked();
        s.pressed = button()->isDown();
        s.hasPopup = opensMenu();
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            QString name = widget()->accessibleName();
            if (name.isEmpty())
                if (const TBarItem *barItem = item())
                    name = barItem->Hint().isEmpty() ? barItem->Caption() : barItem->Hint();
            if (name.isEmpty())
                name = button()->text();
            return withoutMnemonic(name);
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled()) {
            if (opensMenu())
                names << showMenuAction();
            else if (button()->isCheckable())
                names << toggleAction();
            names << pressAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        if (actionName != pressAction() && actionName != toggleAction() && actionName != showMenuAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        if (!widget()->isEnabled())
            return;
        // From the event loop: the command may open a modal dialog or a menu, which would keep
        // the reader's call waiting until it closes.
        QPointer<QToolButton> target = button();
        const bool menu = opensMenu();
        qn::invokeGuarded(target, [target, menu] {
            if (!target || !target->isEnabled())
                return;
            if (menu) {
                target->showMenu();
            } else if (auto *barButton = qobject_cast<TBarButton *>(BarItemOfWidget(target))) {
                // As a click does: the command runs and the button shows its state after.
                barButton->Click();
            } else {
                target->click();
            }
        });
    }
};

// A menu item of a bar item (in the main menu, a sub-menu or a context menu): as Qt's own menu
// item, but its press runs the item from the event loop, as the tool buttons' do.
class TBarMenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    explicit TBarMenuItemAccessible(QAction *action) : m_action(action) {}

    // The menu or menu bar the item shows in: a shown one first.
    QWidget *owner() const
    {
        if (!m_action)
            return nullptr;
        QWidget *any = nullptr;
        const auto objects = m_action->associatedObjects();
        for (QObject *object : objects) {
            auto *widget = qobject_cast<QWidget *>(object);
            if (!qobject_cast<QMenu *>(widget) && !qobject_cast<QMenuBar *>(widget))
                continue;
            if (widget->isVisible())
                return widget;
            if (!any)
                any = widget;
        }
        return any;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    bool isValid() const override { return m_action && owner(); }
    QObject *object() const override { return m_action; }
    QWindow *window() const override
    {
        QWidget *widget = owner();
        return widget && widget->window() ? widget->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(owner()); }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 && m_action && m_action->menu() ? QAccessible::queryAccessibleInterface(m_action->menu())
                                                          : nullptr;
    }
    int childCount() const override { return m_action && m_action->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && m_action && m_action->menu() && child->object() == m_action->menu() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!m_action)
            return QString();
        switch (t) {
        case QAccessible::Name: return withoutMnemonic(m_action->text());
        case QAccessible::Description: return m_action->statusTip();
        case QAccessible::Accelerator: return m_action->shortcut().toString(QKeySequence::NativeText);
        default: return QString();
        }
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        QWidget *widget = owner();
        QRect r;
        if (auto *menu = qobject_cast<QMenu *>(widget))
            r = menu->actionGeometry(m_action);
        else if (auto *bar = qobject_cast<QMenuBar *>(widget))
            r = bar->actionGeometry(m_action);
        return widget && !r.isEmpty() ? QRect(widget->mapToGlobal(r.topLeft()), r.size()) : QRect();
    }

    QAccessible::Role role() const override
    {
        return m_action && m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        QWidget *widget = owner();
        if (!m_action || !widget) {
            s.invalid = true;
            return s;
        }
        s.disabled = !m_action->isEnabled();
        s.invisible = !m_action->isVisible() || !widget->isVisible();
        s.offscreen = s.invisible;
        s.focusable = true;
        s.checkable = m_action->isCheckable();
        s.checked = m_action->isChecked();
        s.hasPopup = m_action->menu() != nullptr;
        QAction *active = nullptr;
        if (auto *menu = qobject_cast<QMenu *>(widget))
            active = menu->activeAction();
        else if (auto *bar = qobject_cast<QMenuBar *>(widget))
            active = bar->activeAction();
        if (active == m_action) {
            s.active = true;
            s.focused = true;
        }
        return s;
    }

    QStringList actionNames() const override
    {
        if (!m_action || !m_action->isEnabled() || m_action->isSeparator())
            return {};
        return m_action->menu() ? QStringList{showMenuAction(), pressAction()} : QStringList{pressAction()};
    }

    void doAction(const QString &actionName) override
    {
        if (!actionNames().contains(actionName))
            return;
        // From the event loop, as a click does: the menus close, then the command runs (it may
        // open a modal dialog, which would keep the reader's call waiting until it closes).
        QPointer<QAction> action = m_action;
        QPointer<QWidget> menuOwner = owner();
        qn::invokeGuarded(action, [action, menuOwner] {
            if (!action || !action->isEnabled())
                return;
            if (action->menu()) {
                if (auto *bar = qobject_cast<QMenuBar *>(menuOwner.data()))
                    bar->setActiveAction(action);
                else if (auto *menu = qobject_cast<QMenu *>(menuOwner.data()))
                    menu->setActiveAction(action);
                else
                    action->menu()->popup(QCursor::pos());
                return;
            }
            for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i)
                QApplication::activePopupWidget()->close();
            action->trigger();
        });
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<QAction> m_action;
};

// The application: its windows, and the popup menus that show on their own (a context menu of
// the bars) as Qt's own interface leaves them out, although they name the application as their
// parent.
class TBarApplicationAccessible : public QAccessibleApplication
{
public:
    QList<QMenu *> shownMenus() const
    {
        QList<QMenu *> menus;
        const auto widgets = QApplication::topLevelWidgets();
        for (QWidget *widget : widgets) {
            auto *menu = qobject_cast<QMenu *>(widget);
            if (!menu || !menu->isVisible())
                continue;
            // A sub-menu has the menu or menu bar it opened from as its parent.
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(menu);
            if (iface && iface->parent() == this)
                menus.append(menu);
        }
        return menus;
    }

    int childCount() const override { return QAccessibleApplication::childCount() + int(shownMenus().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const int own = QAccessibleApplication::childCount();
        if (index < own)
            return QAccessibleApplication::child(index);
        const QList<QMenu *> menus = shownMenus();
        return index - own < menus.size() ? QAccessible::queryAccessibleInterface(menus.at(index - own)) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (auto *menu = child ? qobject_cast<QMenu *>(child->object()) : nullptr) {
            const int at = int(shownMenus().indexOf(menu));
            return at >= 0 ? QAccessibleApplication::childCount() + at : -1;
        }
        return QAccessibleApplication::indexOfChild(child);
    }
};

QAccessibleInterface *barAccessibleFactory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String("QToolButton") && BarItemOfWidget(widget))
        return new TBarToolButtonAccessible(static_cast<QToolButton *>(widget));
    return nullptr;
}

// The menu items of bar items; a widget in a menu (a colour combo) keeps Qt's own item.
QAccessibleInterface *menuItemAccessibleFactory(const QString &, QObject *object)
{
    auto *action = qobject_cast<QAction *>(object);
    if (!action || qobject_cast<QWidgetAction *>(action) || !qobject_cast<TBarItem *>(action->parent()))
        return nullptr;
    return new TBarMenuItemAccessible(action);
}

QAccessibleInterface *applicationAccessibleFactory(const QString &, QObject *object)
{
    if (object && object == QCoreApplication::instance() && qobject_cast<QApplication *>(object))
        return new TBarApplicationAccessible;
    return nullptr;
}

} // namespace

TBarItem *BarItemOfWidget(const QWidget *widget)
{
    const auto *button = qobject_cast<const QToolButton *>(widget);
    const QAction *action = button ? button->defaultAction() : nullptr;
    return action ? qobject_cast<TBarItem *>(action->parent()) : nullptr;
}

void InstallBarAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(barAccessibleFactory);
        QAccessible::installFactory(applicationAccessibleFactory);
        QAccessible::installFactory(menuItemAccessibleFactory);
        // An interface of the application made before is dropped; the next one asked for
        // lists the context menus.
        if (QCoreApplication::instance()) {
            QAccessibleInterface *app = QAccessible::queryAccessibleInterface(QCoreApplication::instance());
            if (app && !dynamic_cast<TBarApplicationAccessible *>(app))
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(app));
        }
        return true;
    }();
    Q_UNUSED(installed);
}
