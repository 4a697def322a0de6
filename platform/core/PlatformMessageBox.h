#pragma once

#include "MessageDialogTypes.h"

#include <QString>

class QWidget;

// Which texts a message box shows: its English captions and button texts, or those of the
// language the application speaks now (the dialog text table, English where it has none).
enum TMessageDialogTexts
{
    mdtEnglish,
    mdtTranslated
};

// Shows a modal message box and returns the modal result of the button that closed it.
// The box sits over the active window (or the screen's centre without one); its object name
// is "MessageDialog". Escape answers Cancel, else No, else OK when offered.
int ShowPlatformMessageDialog(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext,
    QWidget *parent = nullptr, TMessageDialogTexts texts = mdtEnglish);
