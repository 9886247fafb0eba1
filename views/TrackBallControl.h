// The trackball view through which the user turns the light: the shaded sphere of the
// shared trackball display under a dark ring. A drag turns the workshop's light angles;
// the release stores them into the current effect's light (or brings the cast shadow up
// to date for the cast-shadow window's trackball).
#pragma once

#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

class CShadingTrackballDisplay;

struct TrackBallControlData {
    HIViewRef view;
};

extern HIObjectClassRef gTrackBallControlClass;
extern WindowRef gTrackBallControlWindow;
// The one display of the run, shared by every trackball; made by the first control that
// is given its strings.
extern CShadingTrackballDisplay* gTrackBallDisplay;
// The cast-shadow window's trackball (null until that window is built).
extern HIViewRef gCastShadowTrackBallView;

// The strings (parts 20 and 21) make sure the shared display exists; the view is stored
// through outView as soon as it exists.
OSStatus CreateTrackBallControl(WindowRef window, HIViewRef parent, const HIRect* frame, CFStringRef first,
    CFStringRef second, Boolean threeState, HIViewRef* outView);
CFStringRef RegisterTrackBallControlClass();
OSStatus TrackBallControlFactoryHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus TrackBallControlEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus TrackTrackBallControl(EventRef event, TrackBallControlData* record);

namespace lv {
void reset_trackball_globals();
}
