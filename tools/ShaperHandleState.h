// The shaper tool's handle state that the object model reads while it edits shapes.
//
// LV_STANDIN("tools") FIXME: the least the object model needs; the canvas tools complete the shaper tool.
#pragma once

#include "platform/core/MacTypes.h"

extern SInt16 gShaperHandleCode;  // the handle being dragged (codes of the shape handles)
extern UInt8 gControlPointsOnly;  // on while shift is held during a shaper drag
extern SInt16 gHandleTolerance;   // 300 / zoom percent while the shaper tracks
