#include "BarAccessible.h"

#include "BarItems.h"
#include "Bars.h"
#include "SlotGuard.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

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
