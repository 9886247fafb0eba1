// What the cast-shadow drawer shares with the views in it and with the style workshop:
// the drawer's dial, trackball and value text, its Hot Updates option, the value text's
// wording and the live overlay that its sliders and trackball bracket their drags with.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"

struct ScalingScrollerData;

extern HIViewRef gCastShadowDial;
extern ControlRef gCastShadowValueText;
// Off at start and not saved; the drawer's check box turns it over.
extern Boolean gCastShadowHotUpdates;

// Redraws the dial; with `live` the active object takes the settings and the page is
// drawn again into the live overlay as well.
void RefreshCastShadowDial(Boolean live);
// Opens the live overlay over the current document (nothing without one).
void BeginCastShadowLiveOverlay(ScalingScrollerData* scroller);
void EndCastShadowLiveOverlay(ScalingScrollerData* scroller);
// Stores the current settings into the active object and, while the overlay is open,
// draws the page into it again.
void UpdateCastShadowLiveOverlay();
// "Offset <distance> at <angle> degrees", both rounded half away from zero.
void UpdateCastShadowValueText();

namespace lv {
void reset_cast_shadow_overlay();
}
