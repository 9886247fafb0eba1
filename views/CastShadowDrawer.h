// The cast-shadow drawer of the style workshop: a drawer on the workshop window's right
// edge with the shadow dial, the light-direction trackball, the shadow distance, light
// distance and tilt sliders, the "Use Cast Shadow", "Flip Contour" and "Hot Updates"
// boxes and the offset text. Its controls edit the current style settings; slider drags
// show the page live when Hot Updates is on.
#pragma once

#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

extern WindowRef gCastShadowWindow;
extern ControlRef gCastShadowPane;
extern ControlRef gShadowDistanceSlider;
extern ControlRef gLightDistanceSlider;
extern ControlRef gTiltSlider;
extern ControlRef gUseCastShadowCheckBox;
extern ControlRef gFlipContourCheckBox;
extern ControlRef gHotUpdatesCheckBox;

// What the drawer needs of the style workshop, which sets it when it builds its window:
// the drawer's layout (the 13 rectangles of item list 616 in the drawer's coordinates,
// item 1 its content), the workshop window the drawer hangs on, the shadow type switch
// (1 drop, 2 cast), the well drawn behind the controls, and the "Shadow Position..."
// button whose highlight follows the drawer. Unset parts do nothing; without a layout
// there is no drawer.
struct CastShadowDrawerClient {
    const Rect* layout = nullptr;
    WindowRef (*workshopWindow)() = nullptr;
    void (*selectShadowType)(SInt32 type) = nullptr;
    ControlUserPaneDrawUPP drawWellPane = nullptr;
    ControlRef (*shadowPositionButton)() = nullptr;
};
void SetCastShadowDrawerClient(const CastShadowDrawerClient& client);

// The workshop's 'SHPS' command: builds the drawer the first time, then resynchronises
// it and opens it when closed, closes it when open. The trackball's creation status on
// the building call, else noErr; paramErr while the workshop has given no layout.
OSStatus BuildCastShadowWindow();
void ToggleUseCastShadow();
void ToggleFlipContour();
void ToggleCastShadowHotUpdates();
void SyncCastShadowControls();
// Marks the drawer's dial, whose sample shows the edited shadow, for drawing; with update
// it is drawn at once.
void MarkCastShadowPreview(Boolean update);
void CastShadowSliderAction(ControlRef control, ControlPartCode part);
OSStatus CastShadowWindowEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData);

namespace lv {
// Disposes of the drawer and forgets its controls and the workshop's client.
void reset_cast_shadow_drawer();
}
