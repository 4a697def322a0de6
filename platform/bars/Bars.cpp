/*
 * Holds the core of the bars: items, bars, item groups and the manager that ties them together. An
 * item keeps its own state and copies it into a QAction; a bar keeps links to items and places the
 * actions of those shown on its tool bar or menu bar. Changes to an item's look or visibility go
 * through NotifyChanged to TBarManager::Changed, which rebuilds the bars, or notes one pending
 * rebuild while BeginUpdate holds the lock. Combos make an editor per bar and copy the item's
 * values into it. The manager also remembers where the focus came from when an editor took it.
 */
#include "Bars.h"

#include "BarAccessible.h"
#include "BarEditorAction.h"
#include "ImageList.h"
#include "SlotGuard.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// The property that marks a combo as an editor of a manager's bars (the manager as value).
constexpr char BarEditorProperty[] = "qnBarManager";

} // namespace

// Returns true when the event is used up and the caller's filter must swallow it, false when the
// combo should handle it as usual. Return and Escape count as used even without a callback.
// stepping refers to the caller's own flag, so that its activated handler sees the step while it
// runs.
bool BarComboKey(QComboBox *box, QEvent *event, bool &stepping, const std::function<void()> &enter,
    const std::function<void()> &escape)
{
    if (!box || (event->type() != QEvent::KeyPress && event->type() != QEvent::Wheel))
        return false;
    // While the list is open, its own keys choose (and Escape closes it).
    if (box->view() && box->view()->isVisible())
        return false;
    // A step runs as the combo's own key or wheel handling, marked as a step.
    auto step = [&] {
        // Calling event() directly bypasses the event filters, so the step does not come back
        // here. activated is emitted inside this call, while the flag is set.
        stepping = true;
        static_cast<QObject *>(box)->event(event);
        stepping = false;
        return true;
    };
    if (event->type() == QEvent::Wheel)
        return step();
    const auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (enter)
            enter();
        return true;
    case Qt::Key_Escape:
        if (escape)
            escape();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Alt+Down opens the list.
        if (key->modifiers() & Qt::AltModifier)
            return false;
        return step();
    default: return false;
    }
}

// ---------------------------------------------------------------------------
// TBarItem

TBarItem::TBarItem(TBarManager *manager, const QString &name) : QObject(manager), FManager(manager)
{
    setObjectName(name);
    if (manager)
        manager->RegisterItem(this);
}

bool TBarItem::IsShown() const
{
    return FVisible == ivAlways && (!FBoundAction || FBoundVisible);
}

void TBarItem::SetBoundAction(QAction *action)
{
    if (FBoundAction == action)
        return;
    // The connection to the old action goes first, or its later changes would still be copied in.
    // Unbinding keeps the caption, hint, image index and enabled state copied last and lifts the
    // old action's say over visibility.
    disconnect(FBoundChanged);
    FBoundAction = action;
    FBoundVisible = true;
    if (action) {
        FBoundChanged = connect(action, &QAction::changed, this, qn::guarded(this, &TBarItem::BoundActionChanged));
        BoundActionChanged();
    } else {
        NotifyChanged();
    }
}

void TBarItem::BoundActionChanged()
{
    QAction *action = FBoundAction;
    if (!action)
        return;
    // A bound action without an ImageIndex property gives -1, for which the manager has no image,
    // and UpdateAction then falls back to the action's own icon.
    const QVariant index = action->property("ImageIndex");
    const bool wasShown = IsShown();
    FCaption = action->text();
    FHint = action->statusTip().isEmpty() ? action->toolTip() : action->statusTip();
    FImageIndex = index.isValid() ? index.toInt() : -1;
    FEnabled = action->isEnabled();
    FBoundVisible = action->isVisible();
    UpdateAction();
    emit Changed();
    // Only a change of what is shown needs the bars rebuilt.
    if (FManager && wasShown != IsShown())
        FManager->Changed();
}

TBarItem::~TBarItem() = default;

void TBarItem::SetAction(QAction *action)
{
    FAction = action;
    FAction->setObjectName(objectName());
}

void TBarItem::NotifyChanged()
{
    // The action is brought up to date before listeners and the manager hear of the change, so
    // that bars rebuilt by the call below place a current action.
    UpdateAction();
    emit Changed();
    if (FManager)
        FManager->Changed();
}

void TBarItem::UpdateAction()
{
    if (!FAction)
        return;
    FAction->setText(FCaption);
    FAction->setToolTip(FHint.isEmpty() ? FCaption : FHint);
    FAction->setStatusTip(FHint);
    QIcon icon = FManager ? FManager->Image(FImageIndex) : QIcon();
    if (icon.isNull() && FBoundAction)
        icon = FBoundAction->icon();
    FAction->setIcon(icon);
    FAction->setEnabled(FEnabled);
    FAction->setVisible(IsShown());
}

void TBarItem::SetCaption(const QString &value)
{
    if (FCaption == value)
        return;
    FCaption = value;
    NotifyChanged();
}

void TBarItem::SetHint(const QString &value)
{
    if (FHint == value)
        return;
    FHint = value;
    NotifyChanged();
}

void TBarItem::SetImageIndex(int value)
{
    if (FImageIndex == value)
        return;
    FImageIndex = value;
    NotifyChanged();
}

void TBarItem::SetVisible(TVisible value)
{
    if (FVisible == value)
        return;
    FVisible = value;
    NotifyChanged();
}

void TBarItem::SetEnabled(bool value)
{
    if (FEnabled == value)
        return;
    FEnabled = value;
    NotifyChanged();
}

// ---------------------------------------------------------------------------
// TBarButton

TBarButton::TBarButton(TBarManager *manager, const QString &name) : TBarItem(manager, name)
{
    auto *action = new QAction(this);
    SetAction(action);
    connect(action, &QAction::triggered, this, qn::guarded([this](bool checked) {
        if (QAction *bound = BoundAction()) {
            // The command decides; the button follows its checked state.
            bound->trigger();
            // Qt has already toggled a checkable button by now. Copying the bound action's state
            // back after the trigger undoes that when the command left its checked state as it
            // was. OnClick is not raised for a bound button.
            BoundActionChanged();
            return;
        }
        if (FButtonStyle == bsChecked)
            FDown = checked;
        emit OnClick(this);
    }));
    UpdateAction();
}

void TBarButton::BoundActionChanged()
{
    if (QAction *bound = BoundAction()) {
        // Set before the base call, which runs UpdateAction and pushes FDown into the QAction.
        FDown = bound->isChecked();
        if (bound->isCheckable())
            FButtonStyle = bsChecked;
    }
    TBarItem::BoundActionChanged();
}

void TBarButton::UpdateAction()
{
    TBarItem::UpdateAction();
    if (QAction *action = Action()) {
        // QAction ignores setChecked(true) while it is not checkable, so a plain button that is
        // down is made checkable first.
        action->setCheckable(FButtonStyle == bsChecked || FDown);
        action->setChecked(FDown);
    }
}

void TBarButton::SetButtonStyle(TButtonStyle value)
{
    if (FButtonStyle == value)
        return;
    FButtonStyle = value;
    NotifyChanged();
}

void TBarButton::SetDown(bool value)
{
    if (FDown == value)
        return;
    FDown = value;
    UpdateAction();
}

void TBarButton::Click()
{
    if (IsShown() && Enabled())
        Action()->trigger();
}

// ---------------------------------------------------------------------------
// TBarCombo

// Creates one combo box per place the item is shown in.
TBarCombo::TBarCombo(TBarManager *manager, const QString &name) : TBarItem(manager, name)
{
    SetAction(new TBarEditorAction(this, [this](QWidget *parent) { return CreateEditor(parent); }));
    UpdateAction();
}

QWidget *TBarCombo::CreateEditor(QWidget *parent)
{
    // QWidgetAction lists the box among its created widgets after this returns, so SyncEditors
    // does not reach it yet and the values are set here.
    auto *box = new QComboBox(parent);
    box->setObjectName(objectName());
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setFixedWidth(FWidth);
    box->setToolTip(Hint().isEmpty() ? Caption() : Hint());
    box->setEnabled(Enabled());
    box->addItems(FItems);
    // In an editable combo setCurrentIndex replaces the edit text, so setEditText follows it:
    // index -1 with FText "abc" ends up showing abc.
    box->setCurrentIndex(FItemIndex);
    box->setEditText(FText);
    box->setAccessibleName(Hint().isEmpty() ? Caption() : Hint());
    // A choice from the list arrives as activated; Return in the edit is taken
    // by the filter below, so that a typed text is reported exactly once. After a
    // choice the focus goes back where it came from; a step by arrow key or wheel
    // leaves it in the combo.
    connect(box, &QComboBox::activated, this, qn::guarded([this, box](int index) {
        if (FSyncing)
            return;
        const bool stepping = FStepping;
        UserSelect(index);
        if (!stepping && BarManager())
            BarManager()->ReturnFocus(box);
    }));
    box->installEventFilter(this);
    box->lineEdit()->installEventFilter(this);
    if (BarManager())
        BarManager()->RegisterEditor(box);
    return box;
}

bool TBarCombo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::Wheel)
        return TBarItem::eventFilter(watched, event);
    auto *box = qobject_cast<QComboBox *>(watched);
    // In an editable combo the keys arrive at the line edit, whose parent is the combo.
    if (!box)
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            box = qobject_cast<QComboBox *>(edit->parentWidget());
    if (box && Editors().contains(box)) {
        // The OnChange handlers behind UserEnter may destroy the editor, so the callbacks hold a
        // guarded pointer to it.
        QPointer<QComboBox> guard(box);
        auto done = [this, guard] {
            if (BarManager())
                BarManager()->ReturnFocus(guard);
        };
        const auto enter = qn::guarded([this, guard, done] {
            if (guard && !FSyncing)
                UserEnter(guard->lineEdit() ? guard->lineEdit()->text() : guard->currentText());
            done();
        });
        const auto escape = qn::guarded([this, done] {
            // The item's value shows again; nothing is applied.
            SyncEditors();
            done();
        });
        if (BarComboKey(box, event, FStepping, enter, escape))
            return true;
    }
    return TBarItem::eventFilter(watched, event);
}

QList<QComboBox *> TBarCombo::Editors() const
{
    return static_cast<TBarEditorAction *>(Action())->Combos();
}

void TBarCombo::SyncEditors()
{
    // While FSyncing is set, the activated and Return handlers report nothing, so that values
    // written by the program do not come back as user choices.
    FSyncing = true;
    const auto editors = Editors();
    for (QComboBox *box : editors) {
        // The list is refilled when its length or one of its texts differs, and left alone
        // otherwise, so an update of caption or state does not disturb it.
        if (box->count() != FItems.size() || [&] {
                for (int i = 0; i < FItems.size(); ++i)
                    if (box->itemText(i) != FItems.at(i))
                        return true;
                return false;
            }()) {
            box->clear();
            box->addItems(FItems);
        }
        box->setCurrentIndex(FItemIndex);
        box->setEditText(FText);
        box->setFixedWidth(FWidth);
        box->setEnabled(Enabled());
        box->setToolTip(Hint().isEmpty() ? Caption() : Hint());
        box->setAccessibleName(Hint().isEmpty() ? Caption() : Hint());
    }
    FSyncing = false;
}

void TBarCombo::UpdateAction()
{
    TBarItem::UpdateAction();
    SyncEditors();
}

void TBarCombo::SetItems(const QStringList &items)
{
    // The selection is kept by position: index 3 becomes -1 with a new list of 3 items and stays 3
    // with one of 5. FText is left as it is.
    FItems = items;
    if (FItemIndex >= FItems.size())
        FItemIndex = -1;
    SyncEditors();
}

void TBarCombo::SetItem(int index, const QString &text)
{
    if (index < 0 || index >= FItems.size())
        return;
    FItems[index] = text;
    if (FItemIndex == index)
        FText = text;
    SyncEditors();
}

void TBarCombo::SetItemIndex(int value)
{
    // An index out of range, below or above, means no selection; FText then keeps its value, so
    // the edit can show a text that is not in the list.
    if (value < -1 || value >= FItems.size())
        value = -1;
    FItemIndex = value;
    if (value >= 0)
        FText = FItems.at(value);
    SyncEditors();
}

void TBarCombo::SetText(const QString &value)
{
    FText = value;
    // The first exact match is selected; a text not in the list gives -1 and still shows in the
    // edit.
    FItemIndex = FItems.indexOf(value);
    SyncEditors();
}

void TBarCombo::SetWidth(int value)
{
    FWidth = value;
    SyncEditors();
}

void TBarCombo::UserSelect(int index)
{
    // The item is updated before OnChange, so handlers read the new text and index.
    SetItemIndex(index);
    emit OnChange(this);
}

void TBarCombo::UserEnter(const QString &text)
{
    SetText(text);
    emit OnChange(this);
}

// ---------------------------------------------------------------------------
// TBarItemGroup

TBarItemGroup::TBarItemGroup(TBarManager *manager, const QString &name) : QObject(manager), FManager(manager)
{
    setObjectName(name);
}

void TBarItemGroup::Add(TBarItem *item)
{
    if (!item || Items().contains(item))
        return;
    FItems.append(item);
}

QList<TBarItem *> TBarItemGroup::Items() const
{
    QList<TBarItem *> result;
    for (const auto &item : FItems)
        if (item)
            result.append(item);
    return result;
}

void TBarItemGroup::SetVisible(TBarItemVisible value)
{
    FVisible = value;
    // Each item whose visibility changes asks for a rebuild; inside the lock these merge into one
    // at EndUpdate.
    if (FManager)
        FManager->BeginUpdate();
    for (TBarItem *item : Items())
        item->SetVisible(value);
    if (FManager)
        FManager->EndUpdate();
}

void TBarItemGroup::SetEnabled(bool value)
{
    FEnabled = value;
    for (TBarItem *item : Items())
        item->SetEnabled(value);
}

// ---------------------------------------------------------------------------
// TBar

TBar::TBar(TBarManager *manager, const QString &name) : QObject(manager), FManager(manager)
{
    setObjectName(name);
    // The tool bar starts without a parent; TBarManager::AddBar puts it into the main window or a
    // dock row. manager must not be null, as its image size is read here.
    FToolBar = new QToolBar();
    FToolBar->setObjectName(name);
    FToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FToolBar->setIconSize(manager->ImageSize());
}

TBar::~TBar()
{
    delete FToolBar.data();
}

QToolBar *TBar::ToolBar() const
{
    return FToolBar;
}

void TBar::SetCaption(const QString &value)
{
    FCaption = value;
    FToolBar->setWindowTitle(value);
    FToolBar->setAccessibleName(value);
    if (FMenuBar)
        FMenuBar->setAccessibleName(value);
}

void TBar::SetVisible(bool value)
{
    if (FVisible == value)
        return;
    FVisible = value;
    FToolBar->setVisible(IsShown());
}

void TBar::SetIsMainMenu(bool value)
{
    FIsMainMenu = value;
    FToolBar->setMovable(!value);
    FToolBar->setFloatable(!value);
}

void TBar::SetShowCaptions(bool value)
{
    FShowCaptions = value;
    FToolBar->setToolButtonStyle(value ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
}

void TBar::SetMenuBarStyle(bool value)
{
    if (FMenuBarStyle == value)
        return;
    FMenuBarStyle = value;
    // Clearing takes the items' actions off the tool bar without deleting them, since the items
    // own them. With FBuilt emptied as well, the rebuild that follows from Changed fills the new
    // host from nothing.
    FToolBar->clear();
    FBuilt.clear();
    if (value) {
        FMenuBar = new QMenuBar(FToolBar);
        FMenuBar->setObjectName(objectName());
        FMenuBar->setAccessibleName(FCaption);
        FToolBar->addWidget(FMenuBar);
    } else {
        delete FMenuBar.data();
    }
    if (FManager)
        FManager->Changed();
}

void TBar::SetDockingRow(int value)
{
    if (FRow == value)
        return;
    FRow = value;
    // ArrangeBars does nothing until DockControl has made the dock; the row is kept and applied
    // then.
    if (FManager)
        FManager->ArrangeBars();
}

bool TBar::IsShown() const
{
    return FVisible && !(FEmpty && FManager && FManager->HideEmptyBars());
}

TBarItemLink &TBar::AddItem(TBarItem *item, bool beginGroup)
{
    // The rebuild below already uses the beginGroup passed in; a change made through the returned
    // reference shows at the next rebuild. The reference holds until another item is added.
    FLinks.append({item, beginGroup});
    if (FManager)
        FManager->Changed();
    return FLinks.last();
}

void TBar::Rebuild()
{
    if (!FToolBar)
        return;
    // The separator belongs to its link: with Save, a hidden Print that opens a group, and Copy,
    // the plan is Save and Copy without a separator.
    QList<BuiltEntry> plan;
    for (const TBarItemLink &link : std::as_const(FLinks)) {
        if (!link.Item || !link.Item->IsShown())
            continue;
        // A group's separator only follows a shown item.
        plan.append({link.Item->Action(), link.BeginGroup && !plan.isEmpty()});
    }
    FEmpty = plan.isEmpty();
    QWidget *host = FMenuBar ? static_cast<QWidget *>(FMenuBar.data()) : FToolBar.data();
    // Clearing would destroy the combo editors on the bar, with their focus and half-typed text,
    // so an unchanged bar is left alone. The count catches actions that left the host since: 5
    // items with 2 separators must give 7.
    qsizetype separators = 0;
    for (const BuiltEntry &entry : std::as_const(plan))
        separators += entry.Separator ? 1 : 0;
    // A menu-style bar's tool bar holds the menu bar's widget action besides.
    const bool unchanged = plan == FBuilt && host->actions().size() == plan.size() + separators;
    if (!unchanged) {
        if (FMenuBar) {
            FMenuBar->clear();
        } else {
            // QToolBar::clear removes actions but does not delete them. addSeparator makes the
            // tool bar their parent, which tells them from the items' actions; they are collected
            // first, as they are gone from actions() after the clear.
            QList<QAction *> ownSeparators;
            const auto actions = FToolBar->actions();
            for (QAction *action : actions)
                if (action->isSeparator() && action->parent() == FToolBar)
                    ownSeparators.append(action);
            FToolBar->clear();
            qDeleteAll(ownSeparators);
        }
        for (const BuiltEntry &entry : std::as_const(plan)) {
            if (entry.Separator) {
                if (FMenuBar)
                    FMenuBar->addSeparator();
                else
                    FToolBar->addSeparator();
            }
            host->addAction(entry.Action);
        }
        FBuilt = plan;
    }
    if (!FMenuBar && FManager)
        FToolBar->setIconSize(FManager->ImageSize());
    FToolBar->setVisible(IsShown());
}

// ---------------------------------------------------------------------------
// TBarManager

TBarManager::TBarManager(QWidget *form, const QString &name) : QObject(form), FForm(form)
{
    setObjectName(name);
    InstallBarAccessibility();
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        connect(app, &QApplication::focusChanged, this, qn::guarded(this, &TBarManager::FocusChanged));
}

void TBarManager::RegisterEditor(QWidget *editor)
{
    // The manager itself is the value, so that the editors of another manager's bars are not taken
    // for this one's.
    if (editor)
        editor->setProperty(BarEditorProperty, QVariant::fromValue<QObject *>(this));
}

bool TBarManager::IsBarEditor(const QWidget *widget) const
{
    // The combo's edit and its list lie within it, the list in a window of its own.
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w->property(BarEditorProperty).value<QObject *>() == this)
            return true;
    return false;
}

void TBarManager::FocusChanged(QWidget *old, QWidget *now)
{
    // The origin is recorded when the focus enters the editors from outside; moving from one combo
    // to the next keeps the first origin.
    if (!now || !IsBarEditor(now) || !old || IsBarEditor(old))
        return;
    // Only a control of the form's own window takes the focus back, not a menu.
    if (!FForm || old->window() != FForm->window())
        return;
    FReturnFocus = old;
}

void TBarManager::ReturnFocus(QWidget *editor)
{
    // The editor can be destroyed before the lambda uses it, so a guarded pointer goes in. Inside,
    // at most 8 popups are closed, which ends the loop even if one refuses to close.
    QPointer<QWidget> from(editor);
    qn::invokeGuarded(this, [this, from] {
        // A combo in a menu (the colour combos): the menus close with the choice.
        if (from && qobject_cast<QMenu *>(from->window()))
            for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i)
                QApplication::activePopupWidget()->close();
        QWidget *target = FReturnFocus;
        if (!target || !target->isVisible() || !target->isEnabled())
            return;
        // The user may have moved on meanwhile: only a focus still in the bars goes back.
        const QWidget *now = QApplication::focusWidget();
        if (now && now != target && !IsBarEditor(now))
            return;
        target->setFocus(Qt::OtherFocusReason);
    });
}

TBarManager::~TBarManager()
{
    // The tool bars are widgets of the form; remove them with the manager.
    for (const auto &bar : std::as_const(FBars))
        delete bar.data();
}

QWidget *TBarManager::DockControl()
{
    if (!FDockControl) {
        FDockControl = new QWidget(FForm);
        FDockControl->setObjectName(objectName() + QStringLiteral("Dock"));
        FDockLayout = new QVBoxLayout(FDockControl);
        FDockLayout->setContentsMargins(0, 0, 0, 0);
        FDockLayout->setSpacing(0);
        // Bars added before the dock existed are placed now; FDockLayout must be set by then, as
        // ArrangeBars returns without it.
        ArrangeBars();
    }
    return FDockControl;
}

void TBarManager::ArrangeBars()
{
    if (!FDockLayout)
        return;
    // One row widget per docking row, its bars side by side from the left.
    int rowCount = 0;
    for (TBar *bar : Bars())
        rowCount = qMax(rowCount, bar->DockingRow() + 1);
    // Rows are added as needed and not removed: bars in rows 0 and 2 give three row widgets, the
    // middle one empty.
    while (FRows.size() < rowCount) {
        auto *row = new QWidget(FDockControl);
        row->setObjectName(objectName() + QStringLiteral("Row%1").arg(FRows.size()));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addStretch(1);
        FDockLayout->addWidget(row);
        FRows.append(row);
    }
    for (TBar *bar : Bars()) {
        QWidget *row = FRows.at(qMax(0, bar->DockingRow()));
        auto *layout = static_cast<QHBoxLayout *>(row->layout());
        // Taking the bar out and putting it back before the stretch keeps the order of FBars: a
        // row of A, B becomes B, A after A's turn and A, B again after B's.
        layout->removeWidget(bar->ToolBar());
        bar->ToolBar()->setParent(row);
        // Before the row's closing stretch.
        layout->insertWidget(layout->count() - 1, bar->ToolBar());
        // A menu bar takes its whole row.
        if (bar->MenuBarStyle())
            layout->setStretchFactor(bar->ToolBar(), 1);
        // A widget moved to another parent is hidden by Qt, so the visibility is set again.
        bar->ToolBar()->setVisible(bar->IsShown());
    }
}

void TBarManager::SetHideEmptyBars(bool value)
{
    FHideEmptyBars = value;
    Changed();
}

void TBarManager::RegisterItem(TBarItem *item)
{
    if (!FItems.contains(item))
        FItems.append(item);
}

TBar *TBarManager::BarByName(const QString &name) const
{
    for (TBar *bar : Bars())
        if (bar->objectName() == name)
            return bar;
    return nullptr;
}

QList<TBarItemGroup *> TBarManager::Groups() const
{
    return findChildren<TBarItemGroup *>(QString(), Qt::FindDirectChildrenOnly);
}

void TBarManager::BeginUpdate()
{
    ++FLockCount;
}

void TBarManager::EndUpdate()
{
    // An EndUpdate too many is ignored. Nested locks rebuild at the outermost end, and just when a
    // change was asked for meanwhile.
    if (FLockCount == 0)
        return;
    if (--FLockCount == 0 && FPending)
        Rebuild();
}

void TBarManager::SetImages(const TBarImageSource &source, const QSize &size)
{
    FImages = source;
    FImageSize = size;
    BeginUpdate();
    for (const auto &item : std::as_const(FItems))
        if (item)
            item->UpdateAction();
    Changed();
    EndUpdate();
}

void TBarManager::SetImages(qn::ImageList *images)
{
    if (!FImageLink) {
        FImageLink = new qn::ImageChangeLink(this);
        // When the list changes, the source is set again so that items fetch new icons and bars
        // take over the list's current size.
        FImageLink->onChange = [this](qn::ImageChangeLink *link) {
            if (qn::ImageList *list = link->images())
                SetImages([list](int index) { return list->lazyIcon(index); }, list->size());
        };
    }
    FImageLink->setImages(images);
    // Without a list the source is empty, Image() returns null icons and bound items use their
    // action's icon; the size stays.
    if (images)
        SetImages([images](int index) { return images->lazyIcon(index); }, images->size());
    else
        SetImages(TBarImageSource(), FImageSize);
}

qn::ImageList *TBarManager::Images() const
{
    return FImageLink ? FImageLink->images() : nullptr;
}

QIcon TBarManager::Image(int index) const
{
    if (index < 0 || !FImages)
        return {};
    return FImages(index);
}

TBar *TBarManager::AddBar(const QString &name)
{
    auto *bar = new TBar(this, name);
    FBars.append(bar);
    // A form that is not a QMainWindow shows its bars through DockControl; until that is called
    // the new tool bar stays without a parent.
    if (auto *window = qobject_cast<QMainWindow *>(FForm.data()))
        window->addToolBar(Qt::TopToolBarArea, bar->ToolBar());
    else
        ArrangeBars();
    Changed();
    return bar;
}

TBarButton *TBarManager::AddButton(const QString &name, const QString &caption, int imageIndex)
{
    auto *button = new TBarButton(this, name);
    // The lock merges the rebuilds of both setters into one.
    BeginUpdate();
    button->SetCaption(caption);
    button->SetImageIndex(imageIndex);
    EndUpdate();
    return button;
}

TBarCombo *TBarManager::AddCombo(const QString &name, const QString &caption)
{
    auto *combo = new TBarCombo(this, name);
    combo->SetCaption(caption);
    return combo;
}

TBarItemGroup *TBarManager::AddGroup(const QString &name)
{
    return new TBarItemGroup(this, name);
}

QList<TBar *> TBarManager::Bars() const
{
    QList<TBar *> result;
    for (const auto &bar : FBars)
        if (bar)
            result.append(bar);
    return result;
}

QList<TBarItem *> TBarManager::Items() const
{
    QList<TBarItem *> result;
    for (const auto &item : FItems)
        if (item)
            result.append(item);
    return result;
}

TBarItem *TBarManager::ItemByName(const QString &name) const
{
    for (TBarItem *item : Items())
        if (item->objectName() == name)
            return item;
    return nullptr;
}

void TBarManager::Changed()
{
    if (FLockCount > 0) {
        FPending = true;
        return;
    }
    Rebuild();
}

void TBarManager::Rebuild()
{
    // Cleared first, so that a change asked for under a lock during this rebuild is kept for the
    // next EndUpdate. Rebuilt comes last, when sub-items update their visibility.
    FPending = false;
    for (TBar *bar : Bars())
        bar->Rebuild();
    emit Rebuilt();
}
