// Hooks through which a host can follow the framework's popup menus. Unassigned at start;
// nothing in this program assigns them.
#pragma once

#include "_GuideWalkActionDef.h"

using TGuideWalkPopupHook = void (*)(IGuideWalkAction *AAction);
using TGuideWalkMenuItemClickHook = void (*)(
    IGuideWalkAction *AAction, qint32 AIndex, TFunctionNotification ANotification);

extern TGuideWalkPopupHook GuideWalkPopupInitHook;
extern TGuideWalkPopupHook GuideWalkPopupUninitHook;
extern TGuideWalkMenuItemClickHook GuideWalkMenuItemClickHook;

// Each calls its hook with the same arguments when it is assigned, else does nothing.
void GuideWalkPopupInit(IGuideWalkAction *AAction);
void GuideWalkPopupUninit(IGuideWalkAction *AAction);
void GuideWalkMenuItemClick(IGuideWalkAction *AAction, qint32 AIndex, TFunctionNotification ANotification);
