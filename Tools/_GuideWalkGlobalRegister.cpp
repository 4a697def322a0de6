/*
 * Forwards popup and menu click events to process-wide function pointers, testing each first so
 * that callers need not.
 */
#include "_GuideWalkGlobalRegister.h"

// Null pointers are set before any static constructor runs, so even an early call finds them valid
// to test.
TGuideWalkPopupHook GuideWalkPopupInitHook = nullptr;
TGuideWalkPopupHook GuideWalkPopupUninitHook = nullptr;
TGuideWalkMenuItemClickHook GuideWalkMenuItemClickHook = nullptr;

void GuideWalkPopupInit(IGuideWalkAction *AAction)
{
    if (GuideWalkPopupInitHook)
        GuideWalkPopupInitHook(AAction);
}

void GuideWalkPopupUninit(IGuideWalkAction *AAction)
{
    if (GuideWalkPopupUninitHook)
        GuideWalkPopupUninitHook(AAction);
}

void GuideWalkMenuItemClick(IGuideWalkAction *AAction, qint32 AIndex, TFunctionNotification ANotification)
{
    if (GuideWalkMenuItemClickHook)
        GuideWalkMenuItemClickHook(AAction, AIndex, ANotification);
}
