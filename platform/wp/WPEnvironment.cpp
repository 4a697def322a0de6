/*
 * Keeps the current environment of the process and passes dialog events to its handlers. Each new
 * environment remembers the one before it, forming a chain that the destructor steps back along.
 */
#include "WPEnvironment.h"

namespace {
QPointer<TWPToolsEnviroment> &Current()
{
    static QPointer<TWPToolsEnviroment> current;
    return current;
}
} // namespace

TWPToolsEnviroment::TWPToolsEnviroment(QObject *parent) : QObject(parent), FPrevious(Current())
{
    Current() = this;
}

TWPToolsEnviroment::~TWPToolsEnviroment()
{
    // Destroying an older environment leaves the current one in place. If the previous one is
    // already gone, its guarded pointer gives null.
    if (Current() == this)
        Current() = FPrevious;
}

TWPToolsEnviroment *TWPToolsEnviroment::Instance()
{
    return Current();
}

bool TWPToolsEnviroment::MayOpenDialog(QObject *editor, QObject *dialog, QWidget *form)
{
    bool allow = true;
    if (TWPToolsEnviroment *environment = Instance();
        environment && environment->BeforeExecuteDialog)
        environment->BeforeExecuteDialog(editor, dialog, form, allow);
    return allow;
}

void TWPToolsEnviroment::NotifyShowDialog(QObject *dialog, QWidget *form)
{
    if (TWPToolsEnviroment *environment = Instance();
        environment && environment->BeforeShowDialog)
        environment->BeforeShowDialog(dialog, form);
}
