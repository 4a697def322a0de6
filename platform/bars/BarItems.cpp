/*
 * Implements bar items beyond plain buttons and combos, together with the link list that sub-items
 * and popup menus render into a QMenu. An item keeps its state in itself and pushes it through
 * UpdateAction into one QAction; for labels and colour combos that action makes a widget per bar,
 * and later changes are written into the widgets already made. When the manager has rebuilt its
 * bars, sub-items decide again whether they have something to show. User input in a colour combo
 * comes in through activated or the event filter, updates the item and then raises OnChange.
 */
#include "BarItems.h"

#include "BarEditorAction.h"
#include "SlotGuard.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QWidgetAction>

// ---------------------------------------------------------------------------
// TBarItemLinks

TBarItemLink &TBarItemLinks::AddItem(TBarItem *item, bool beginGroup)
{
    // The reference returned points into FLinks, so it holds until the next item is added; set
    // BeginGroup through it at once, not later.
    FLinks.append({item, beginGroup});
    return FLinks.last();
}

bool TBarItemLinks::HasShownItems() const
{
    for (const TBarItemLink &link : FLinks) {
        if (!link.Item || !link.Item->IsShown())
            continue;
        // IsShown of a sub-item covers its own visibility alone, so its links are asked too, level
        // by level. Sub-items must not contain each other in a circle, or this recursion has no
        // end.
        if (auto *sub = qobject_cast<TBarSubItem *>(link.Item.data()); sub && !sub->HasShownItems())
            continue;
        return true;
    }
    return false;
}

void TBarItemLinks::RenderInto(QMenu *menu) const
{
    // Clearing deletes the separators, which the menu owns; the items' actions belong to the items
    // and are merely taken out, ready to be added again.
    menu->clear();
    bool anyShown = false;
    for (const TBarItemLink &link : FLinks) {
        if (!link.Item || !link.Item->IsShown())
            continue;
        if (auto *sub = qobject_cast<TBarSubItem *>(link.Item.data())) {
            sub->Rebuild();
            if (!sub->HasShownItems())
                continue;
        }
        // With a hidden A, then B and C both opening a group, the menu gets B, a separator and C:
        // B finds anyShown still false.
        if (link.BeginGroup && anyShown)
            menu->addSeparator();
        menu->addAction(link.Item->Action());
        anyShown = true;
    }
}

// ---------------------------------------------------------------------------
// TBarSubItem

TBarSubItem::TBarSubItem(TBarManager *manager, const QString &name) : TBarItem(manager, name)
{
    auto *action = new QAction(this);
    // The menu has no parent widget, so the destructor deletes it.
    FMenu = new QMenu();
    FMenu->setObjectName(name);
    action->setMenu(FMenu);
    SetAction(action);
    // The menu is filled right before it opens, so that it shows the items' current
    // visibility; a rebuild of the bars only decides whether the sub-item shows.
    connect(FMenu, &QMenu::aboutToShow, this, qn::guarded(this, &TBarSubItem::Rebuild));
    // Rebuilt arrives after the bars are filled. UpdateAction changes the action directly and does
    // not call the manager's Changed, so this does not start another rebuild.
    if (manager)
        connect(manager, &TBarManager::Rebuilt, this, qn::guarded(this, &TBarSubItem::UpdateAction));
    UpdateAction();
}

TBarSubItem::~TBarSubItem()
{
    delete FMenu;
}

TBarItemLink &TBarSubItem::AddItem(TBarItem *item, bool beginGroup)
{
    TBarItemLink &link = TBarItemLinks::AddItem(item, beginGroup);
    if (BarManager())
        BarManager()->Changed();
    return link;
}

void TBarSubItem::Rebuild()
{
    RenderInto(FMenu);
    FMenu->setTitle(Caption());
    UpdateAction();
}

void TBarSubItem::UpdateAction()
{
    // The base sets the action visible by IsShown alone; the lines below narrow that to sub-items
    // with a shown item, so the base has to run first.
    TBarItem::UpdateAction();
    if (QAction *action = Action())
        action->setVisible(IsShown() && HasShownItems());
}

// ---------------------------------------------------------------------------
// TBarStatic

class TBarStatic::LabelAction : public QWidgetAction
{
public:
    explicit LabelAction(TBarStatic *item) : QWidgetAction(item) {}
    void Sync()
    {
        // QWidgetAction does not carry a new text into widgets it has made, so the labels are
        // updated here; labels made later take text() in createWidget.
        const auto widgets = createdWidgets();
        for (QWidget *widget : widgets)
            if (auto *label = qobject_cast<QLabel *>(widget))
                label->setText(text());
    }

protected:
    QWidget *createWidget(QWidget *parent) override
    {
        auto *label = new QLabel(text(), parent);
        label->setObjectName(objectName());
        label->setContentsMargins(4, 0, 4, 0);
        return label;
    }
};

TBarStatic::TBarStatic(TBarManager *manager, const QString &name) : TBarItem(manager, name)
{
    SetAction(new LabelAction(this));
    UpdateAction();
}

void TBarStatic::UpdateAction()
{
    TBarItem::UpdateAction();
    if (auto *action = static_cast<LabelAction *>(Action()))
        action->Sync();
}

// ---------------------------------------------------------------------------
// TBarColorCombo

namespace {

QIcon ColorSwatch(const QColor &color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    painter.setBrush(color.isValid() ? QBrush(color) : QBrush(Qt::white));
    painter.drawRect(1, 1, 13, 13);
    // The frame covers pixels 1 to 14 of the 16, and the stroke from (2,13) to (13,2) inside it
    // marks automatic, which would otherwise look like plain white.
    if (!color.isValid())
        painter.drawLine(2, 13, 13, 2);
    return QIcon(pixmap);
}

} // namespace

TBarColorCombo::TBarColorCombo(TBarManager *manager, const QString &name) : TBarItem(manager, name)
{
    SetAction(new TBarEditorAction(this, [this](QWidget *parent) { return CreateEditor(parent); }));
    UpdateAction();
}

QList<QColor> TBarColorCombo::StandardColors()
{
    return {QColor(), QColor(0, 0, 0), QColor(128, 0, 0), QColor(0, 128, 0), QColor(128, 128, 0), QColor(0, 0, 128),
        QColor(128, 0, 128), QColor(0, 128, 128), QColor(128, 128, 128), QColor(192, 192, 192), QColor(255, 0, 0),
        QColor(0, 255, 0), QColor(255, 255, 0), QColor(0, 0, 255), QColor(255, 0, 255), QColor(0, 255, 255),
        QColor(255, 255, 255)};
}

QWidget *TBarColorCombo::CreateEditor(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(objectName());
    box->setAccessibleName(Caption());
    const auto colors = StandardColors();
    // Rows follow StandardColors, so a colour's index there is its row here; SyncEditors relies on
    // this.
    for (const QColor &color : colors)
        box->addItem(ColorSwatch(color), color.isValid() ? color.name() : QString(), color);
    box->setFixedWidth(56);
    // A choice by mouse or from the open list ends in the text again, with the menus that hold
    // the combo closed; a step by arrow key or wheel only applies the colour.
    connect(box, &QComboBox::activated, this, qn::guarded([this, box](int index) {
        if (FSyncing)
            return;
        const bool stepping = FStepping;
        UserSelect(box->itemData(index).value<QColor>());
        if (!stepping && BarManager())
            BarManager()->ReturnFocus(box);
    }));
    box->installEventFilter(this);
    if (BarManager())
        BarManager()->RegisterEditor(box);
    // The box joins createdWidgets after this function returns, so SyncEditors cannot reach it yet
    // and the selection is set here.
    FSyncing = true;
    box->setCurrentIndex(qMax(0, colors.indexOf(FColor)));
    FSyncing = false;
    return box;
}

bool TBarColorCombo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::Wheel)
        return TBarItem::eventFilter(watched, event);
    auto *box = qobject_cast<QComboBox *>(watched);
    if (box && Editors().contains(box)) {
        QPointer<QComboBox> guard(box);
        auto done = [this, guard] {
            if (BarManager())
                BarManager()->ReturnFocus(guard);
        };
        // Return keeps the colour shown (a step applied it already); Escape shows the item's
        // colour again.
        const auto escape = qn::guarded([this, done] {
            SyncEditors();
            done();
        });
        if (BarComboKey(box, event, FStepping, qn::guarded(done), escape))
            return true;
    }
    return TBarItem::eventFilter(watched, event);
}

QList<QComboBox *> TBarColorCombo::Editors() const
{
    return static_cast<TBarEditorAction *>(Action())->Combos();
}

void TBarColorCombo::SyncEditors()
{
    FSyncing = true;
    const auto colors = StandardColors();
    const auto editors = Editors();
    for (QComboBox *box : editors) {
        // StandardColors has 17 entries, rows 0 to 16. The first other colour, say #123456, goes
        // to row 17, and findData finds it there the next time instead of adding it twice.
        int index = colors.indexOf(FColor);
        if (index < 0) {
            // A colour outside the standard ones is shown as an extra entry.
            index = box->findData(FColor);
            if (index < 0) {
                box->addItem(ColorSwatch(FColor), FColor.name(), FColor);
                index = box->count() - 1;
            }
        }
        box->setCurrentIndex(index);
        box->setEnabled(Enabled());
        box->setToolTip(Hint().isEmpty() ? Caption() : Hint());
        box->setAccessibleName(Caption());
    }
    FSyncing = false;
}

void TBarColorCombo::UpdateAction()
{
    TBarItem::UpdateAction();
    SyncEditors();
}

void TBarColorCombo::SetColor(const QColor &value)
{
    FColor = value;
    SyncEditors();
}

QString TBarColorCombo::Text() const
{
    return FColor.isValid() ? FColor.name() : QStringLiteral("Auto");
}

void TBarColorCombo::SetText(const QString &value)
{
    SetColor(QColor::fromString(value.trimmed()));
}

void TBarColorCombo::UserSelect(const QColor &color)
{
    // The colour is stored and shown before the signal, so a handler reads the new one from
    // Color().
    SetColor(color);
    emit OnChange(this);
}

// ---------------------------------------------------------------------------
// TBarControlContainerItem

TBarControlContainerItem::TBarControlContainerItem(TBarManager *manager, const QString &name) : TBarItem(manager, name)
{
    SetAction(new QWidgetAction(this));
    UpdateAction();
}

void TBarControlContainerItem::SetControl(QWidget *control)
{
    FControl = control;
    // The action takes ownership of the control and hands out this one widget, where the combos
    // make an editor per bar.
    static_cast<QWidgetAction *>(Action())->setDefaultWidget(control);
    NotifyChanged();
}

// ---------------------------------------------------------------------------
// TBarPopupMenu

TBarPopupMenu::TBarPopupMenu(TBarManager *manager, const QString &name) : QObject(manager), FManager(manager)
{
    setObjectName(name);
    FMenu = new QMenu();
    FMenu->setObjectName(name);
}

TBarPopupMenu::~TBarPopupMenu()
{
    delete FMenu.data();
}

void TBarPopupMenu::Popup(int X, int Y)
{
    // The point is stored before OnPopup so that a handler can read PopupPoint, and the links are
    // rendered after it so that items it adds, shows or hides count in this opening.
    FPopupPoint = QPoint(X, Y);
    emit OnPopup(this);
    if (!FMenu)
        return;
    RenderInto(FMenu);
    if (FMenu->isEmpty())
        return;
    FMenu->popup(FPopupPoint);
    // The menu is one of the application's children on the accessibility bus while it shows.
    if (QAccessible::isActive() && FMenu->isVisible()) {
        QAccessibleEvent shown(FMenu.data(), QAccessible::ObjectCreated);
        QAccessible::updateAccessibility(&shown);
    }
}
