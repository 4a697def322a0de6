#include "ActionList.h"

#include "ImageList.h"
#include "SlotGuard.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QTimer>
#include <QToolBar>

namespace {

QList<TActionList *> &allLists()
{
    static QList<TActionList *> lists;
    return lists;
}

// Watches the application's input: once the input queue runs empty after a key, mouse or
// focus event, every list updates its actions (one zero-timer for a burst of input). A menu
// or tool bar about to show updates them at once.
class IdleActionUpdater : public QObject
{
public:
    IdleActionUpdater()
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, qn::guarded([] { TActionList::UpdateAllLists(); }));
        qApp->installEventFilter(this);
    }

    static void ensure()
    {
        static IdleActionUpdater *updater = nullptr;
        if (!updater && qApp) {
            updater = new IdleActionUpdater;
            updater->setParent(qApp);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::FocusIn:
        case QEvent::WindowActivate:
            if (!m_timer.isActive())
                m_timer.start();
            break;
        case QEvent::Show:
            if (qobject_cast<QMenu *>(watched) || qobject_cast<QToolBar *>(watched))
                TActionList::UpdateAllLists();
            break;
        default: break;
        }
        return false;
    }

private:
    QTimer m_timer;
};

} // namespace

TAction::TAction(TActionList *list) : QAction(list)
{
    connect(this, &QAction::triggered, this, qn::guarded([this](bool checked) {
        // Actions check themselves only through their handlers: undo Qt's automatic
        // toggle.
        if (isCheckable())
            QAction::setChecked(!checked);
        Execute();
    }));
    if (list)
        list->addAction(this);
}

TAction::~TAction()
{
    if (m_list)
        m_list->removeAction(this);
}

void TAction::SetHint(const QString &hint)
{
    m_hint = hint;
    setToolTip(hint);
    setStatusTip(hint);
}

void TAction::SetImageIndex(int index)
{
    m_imageIndex = index;
    refreshImage();
}

void TAction::SetChecked(bool checked)
{
    if (checked && !isCheckable())
        setCheckable(true);
    QAction::setChecked(checked);
}

void TAction::SetActionList(TActionList *list)
{
    if (m_list == list)
        return;
    if (m_list)
        m_list->removeAction(this);
    m_list = nullptr;
    if (list)
        list->addAction(this);
}

void TAction::refreshImage()
{
    qn::ImageList *images = m_list ? m_list->Images() : nullptr;
    if (images && m_imageIndex >= 0 && m_imageIndex < images->count())
        setIcon(images->lazyIcon(m_imageIndex));
    else if (!icon().isNull()) // bound items hear of a change only when there is one
        setIcon(QIcon());
}

bool TAction::Execute()
{
    if (m_list && m_list->OnExecute) {
        bool handled = false;
        m_list->OnExecute(this, handled);
        if (handled)
            return true;
    }
    if (OnExecute) {
        OnExecute(this);
        return true;
    }
    return false;
}

bool TAction::Update()
{
    if (m_list && m_list->OnUpdate) {
        bool handled = false;
        m_list->OnUpdate(this, handled);
        if (handled)
            return true;
    }
    if (OnUpdate) {
        OnUpdate(this);
        return true;
    }
    return false;
}

TActionList::TActionList(QObject *owner) : QObject(owner)
{
    allLists().append(this);
    IdleActionUpdater::ensure();
}

TActionList::~TActionList()
{
    allLists().removeAll(this);
    for (TAction *action : std::as_const(m_actions))
        action->m_list = nullptr;
}

void TActionList::SetImages(qn::ImageList *images)
{
    if (m_images == images)
        return;
    disconnect(m_imagesConnection);
    m_images = images;
    if (images)
        m_imagesConnection = connect(images, &qn::ImageList::changed, this, qn::guarded([this] { imagesChanged(); }));
    imagesChanged();
}

TAction *TActionList::FindAction(const QString &name) const
{
    for (TAction *action : m_actions)
        if (action->objectName() == name)
            return action;
    return nullptr;
}

void TActionList::UpdateActions()
{
    // Handlers may free actions: walk a guarded copy.
    QList<QPointer<TAction>> actions;
    actions.reserve(m_actions.size());
    for (TAction *action : std::as_const(m_actions))
        actions.append(action);
    for (const QPointer<TAction> &action : std::as_const(actions))
        if (action)
            action->Update();
}

void TActionList::UpdateAllLists()
{
    const QList<TActionList *> lists = allLists();
    for (TActionList *list : lists)
        if (allLists().contains(list))
            list->UpdateActions();
}

void TActionList::addAction(TAction *action)
{
    // An action is in at most one list, and in it once: the one its m_list names.
    if (action->m_list != this)
        m_actions.append(action);
    action->m_list = this;
    action->refreshImage();
}

void TActionList::removeAction(TAction *action)
{
    // Lists are freed from either end: look from the end first, where the newest actions are.
    if (const qsizetype at = m_actions.lastIndexOf(action); at >= 0)
        m_actions.removeAt(at);
}

void TActionList::imagesChanged()
{
    for (TAction *action : std::as_const(m_actions))
        action->refreshImage();
}
