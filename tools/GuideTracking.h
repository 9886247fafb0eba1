// Dragging a guide of the front document window: the guide follows the mouse until the
// button is released, snapping nowhere; released outside the page view it is removed.
//
// LV_STANDIN("tools") FIXME: the least the rulers need; the canvas tools complete it with
// overlay feedback, the ruler marks and auto-scrolling near the edges.
#pragma once

#include "platform/toolbox/CarbonEvents.h"

// The slot's guide (a new one with isNew) follows the mouse; its position is stored in
// the document and zoomed guide arrays. noErr.
OSStatus TrackHorizGuideDrag(WindowRef window, EventRef event, Point start, SInt16 slot, Boolean isNew);
OSStatus TrackVertGuideDrag(WindowRef window, EventRef event, Point start, SInt16 slot, Boolean isNew);
