#pragma once

#include "MessageDialogTypes.h"

#include <QString>

class QWidget;

// Shows a modal message box with English captions and button texts and returns
// the modal result of the button that closed it. The box sits over the active
// window (or the screen's centre without one); its object name is
// "MessageDialog". Escape answers Cancel, else No, else OK when offered.
int ShowPlatformMessageDialog(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons,
                              int helpContext, QWidget *parent = nullptr);
