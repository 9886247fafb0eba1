// Dragging a guide of the front document window: a new one out of a ruler, or an
// existing one moved from the page. The guide follows the mouse in the overlay's standing
// feedback; released above or left of the page, or past its bottom or right edge, it is
// removed. A drag out of a ruler does not auto-scroll until the mouse has once been
// inside the page area.
#pragma once

#include "platform/toolbox/CarbonEvents.h"

// Dragging the crosshair out of the ruler corner: the tracking lines follow the mouse
// (window-local `start`), and where it is let go becomes the rulers' zero point
// (gActualRulerOriginOffset, in document units). A drag that started in the corner does
// not auto-scroll until the mouse has once been inside the page area.
OSStatus TrackRulerOriginDrag(WindowRef window, Point start);

// `start` is the page point of the click; the slot's guide (a new one with isNew) takes
// the mouse's position in the document and zoomed guide arrays. noErr; paramErr for a
// slot out of range.
OSStatus TrackHorizontalGuideDrag(WindowRef window, EventRef event, Point start, SInt16 slot, Boolean isNew);
OSStatus TrackVerticalGuideDrag(WindowRef window, EventRef event, Point start, SInt16 slot, Boolean isNew);
