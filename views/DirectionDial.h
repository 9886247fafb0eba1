// A small round dial, 66 by 66, with a crosshair and a red arrow that points from its
// centre towards the mouse while the user presses and drags in it, settling on the
// eight principal directions. Its state is shared by every dial: the last point seen
// by the hit test, the two tracking flags and the background tint.
#pragma once

#include "platform/quartz/CGGeometry.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

extern HIObjectClassRef gDirectionDialControlClass;
extern WindowRef gDirectionDialControlWindow;
extern Point gDirectionDialLastPoint;
extern Boolean gDirectionDialClickPending;
extern Boolean gDirectionDialTracking;
extern float gDirectionDialTint;

OSStatus RegisterDirectionDialControlClass();
// The dial at origin in the parent; the two strings are handed to it as data of parts
// 20 and 21, which it accepts and ignores.
OSStatus CreateDirectionDialControl(WindowRef window, HIViewRef parent, const CGPoint* origin, CFStringRef first,
    CFStringRef second, HIViewRef* outView);
OSStatus DirectionDialControlFactoryHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus DirectionDialControlEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
// The direction the arrow shows: whole degrees, 0 up, 90 right, snapped.
short DirectionDialAngle(HIViewRef view);

namespace lv {
void reset_direction_dial_globals();
}
