// The largest allowed object: percent × 160 units wide and high.
#pragma once

#include "model/ObjectKinds.h"

// 1 when the rectangle is within the limit; otherwise warns (asking: alert 410, whose
// item is the result; else alert 412 later and 1) and clamps the rectangle to the limit.
SInt16 CheckRectMaximumSize(Rect* r, SInt16 percent, Boolean askUser);
// 1 to go on (toRect may be shrunk so that no selected styled object exceeds the limit),
// else the alert's item.
SInt16 CheckScaledSelectionMaximumSize(const Rect* fromRect, Rect* toRect);
