// The shape popups of the panel tool: one for panel shapes 1 and 11-13, one for shape 3,
// one for shape 5 and one for circle panels. A popup is visible while it runs.
//
// LV_STANDIN("palettes") FIXME: the least the object model needs; the palettes complete the popup windows.
#pragma once

#include "platform/core/MacTypes.h"

enum ShapePopup : SInt16 {
    kShapePopupPolygonal = 0, // panel shapes 1, 11, 12, 13
    kShapePopupShape3 = 1,
    kShapePopupShape5 = 2,
    kShapePopupCircle = 3,
    kShapePopupCount = 4,
};

Boolean IsShapePopupVisible(SInt16 popup);
// Shown and hidden by the popup's run; tests set it directly.
void SetShapePopupVisible(SInt16 popup, Boolean visible);
