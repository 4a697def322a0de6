/*
 * Sends a message box request either to a host's hook or to the platform's dialog, which is
 * reached only after the main-thread check.
 */
#include "QNDialogs.h"

#include <PlatformExceptions.h>
#include <PlatformMessageBox.h>

#include <thread>

TMessageDialogHook MessageDialogHook;

namespace {
// Static initialisation runs on the thread that starts the process.
const std::thread::id mainThreadId = std::this_thread::get_id();
} // namespace

void CheckMainThread(const QString &msg)
{
    if (std::this_thread::get_id() != mainThreadId)
        throw QnException(QStringLiteral("Can call MessageDialog only in MainThread!\r\n") + msg);
}

int MessageDialog(const QString &msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx)
{
    // The hook comes before the thread check, so a hooked call from a worker thread does not
    // raise.
    if (MessageDialogHook)
        return MessageDialogHook(msg, dlgType, buttons, helpCtx);
    CheckMainThread(msg);
    return ShowPlatformMessageDialog(msg, dlgType, buttons, helpCtx);
}
