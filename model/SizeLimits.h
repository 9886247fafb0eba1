// Panel objects made by code rather than by a tool (the path object, the page-size
// object, the document-template object), the smallest object a tool makes and the largest
// allowed object: percent × 160 units wide and high.
#pragma once

#include "model/ObjectKinds.h"

// 1 when the rectangle is within the limit; otherwise warns (asking: alert 410, whose
// item is the result; else alert 412 later and 1) and clamps the rectangle to the limit.
SInt16 CheckRectMaximumSize(Rect* r, SInt16 percent, Boolean askUser);
// The smallest object, in zoomed units for the zoom percentage: one point of the document
// (at least one pixel).
SInt16 MinimumObjectSize(SInt32 zoomPercent);
// False when the rectangle is narrower or lower than the minimum; with `alert` the user is
// told (alert 411 after the current event). The rectangle is not changed.
Boolean CheckRectMinimumSize(const Rect* r, SInt16 minimum, Boolean alert);
// 1 to go on (toRect may be shrunk so that no selected styled object exceeds the limit),
// else the alert's item.
SInt16 CheckScaledSelectionMaximumSize(const Rect* fromRect, Rect* toRect);

// Set by the path-making tools to keep the current style's stroke settings.
extern UInt8 gKeepStyleStrokeSettings;

// Makes the path engine's node list into a selected path object (panel shape 10); false,
// with nothing made, when the list is empty or cannot be stored. The node list is emptied
// on success.
Boolean NewPathObject();
// The page-size object and the document-template object: stroke-rendered panels over the
// page, made front-most, or back-most when putAtBack is set. 1 on success.
SInt16 NewPageSizeDummyObject(Boolean putAtBack);
SInt16 NewDocTemplateObject(Boolean putAtBack);

// A locked relocatable block moved high; *isTemporary is set to 0. Null on failure.
Ptr NewLockedHandleHi(Size size, UInt8* isTemporary);
// Frees a block from NewLockedHandleHi or the temporary allocator; an address that is no
// block's is left alone.
void DisposeRecoveredHandle(Ptr address, Boolean isTemporary);
