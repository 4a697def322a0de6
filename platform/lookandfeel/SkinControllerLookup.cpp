/*
 * Builds a controller for a widget by asking the current lookup function for a meta-object and
 * creating an instance through it. The controller then filters the widget's events and offers them
 * to handleEvent.
 */
#include "SkinControllerLookup.h"

#include "LookAndFeel.h"

#include <QWidget>

namespace qn {

namespace {
GetControllerClassFunc &lookupVariable()
{
    // A local static is set up on first call, so other units may use the lookup even during their
    // own static initialisation.
    static GetControllerClassFunc lookup = &defaultSkinControllerClass;
    return lookup;
}
} // namespace

SkinCustomControlController::SkinCustomControlController(QWidget *control) : QObject(control), m_control(control)
{
    if (control)
        control->installEventFilter(this);
}

bool SkinCustomControlController::isActive() const
{
    return m_control && LookAndFeel::root()->skinPainter() != nullptr;
}

bool SkinCustomControlController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_control && handleEvent(event))
        return true;
    return QObject::eventFilter(watched, event);
}

bool SkinCustomControlController::handleEvent(QEvent *)
{
    return false;
}

GetControllerClassFunc skinControllerClassLookup()
{
    return lookupVariable();
}

void setSkinControllerClassLookup(GetControllerClassFunc lookup)
{
    lookupVariable() = lookup;
}

SkinControllerClass defaultSkinControllerClass(QWidget *)
{
    return nullptr;
}

SkinCustomControlController *createSkinController(QWidget *control)
{
    const GetControllerClassFunc lookup = lookupVariable();
    const SkinControllerClass cls = lookup ? lookup(control) : nullptr;
    if (!cls)
        return nullptr;
    // Needs a Q_INVOKABLE constructor taking QWidget *; without one newInstance gives null, which
    // the cast passes on.
    QObject *object = cls->newInstance(Q_ARG(QWidget *, control));
    return qobject_cast<SkinCustomControlController *>(object);
}

} // namespace qn
