#pragma once

#include <MessageDialogTypes.h>

#include <QString>

#include <functional>

// The one way in which the framework's dialogs show a message box.
using TMessageDialogHook =
    std::function<int(const QString &msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx)>;

// A host that wants to show messages its own way assigns this; every call of
// MessageDialog then goes to it, from any thread. Empty at start.
extern TMessageDialogHook MessageDialogHook;

// Shows a modal message box and returns the modal result of the button that
// closed it. Without a hook it runs on the main thread only.
int MessageDialog(const QString &msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx);

// Raises "Can call MessageDialog only in MainThread!", a line break and the
// message when called off the process's main thread.
void CheckMainThread(const QString &msg);
