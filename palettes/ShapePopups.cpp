/*
 * Keeps one visible flag per shape popup; a number out of range reads as hidden and is ignored
 * when set.
 */
#include "palettes/ShapePopups.h"

namespace {
Boolean g_visible[kShapePopupCount];
}

Boolean IsShapePopupVisible(SInt16 popup)
{
    return popup >= 0 && popup < kShapePopupCount && g_visible[popup];
}

void SetShapePopupVisible(SInt16 popup, Boolean visible)
{
    if (popup >= 0 && popup < kShapePopupCount)
        g_visible[popup] = visible;
}
