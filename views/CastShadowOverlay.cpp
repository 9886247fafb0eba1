/*
 * Passes the current style settings to the active object and redraws the page in the live overlay,
 * and keeps the drawer's dial and offset text current. Dial and text are null until the drawer
 * makes them, so each use tests for that.
 */
#include "views/CastShadowOverlay.h"

#include "palettes/PaletteServices.h"
#include "styles/CurrentStyleSettings.h"
#include "views/LiveOverlay.h"

#include <cmath>

HIViewRef gCastShadowDial = nullptr;
ControlRef gCastShadowValueText = nullptr;
Boolean gCastShadowHotUpdates = false;

void RefreshCastShadowDial(Boolean live)
{
    if (gCastShadowDial)
        HIViewSetNeedsDisplay(gCastShadowDial, true);
    if (live)
        UpdateCastShadowLiveOverlay();
}

void BeginCastShadowLiveOverlay(ScalingScrollerData*)
{
    (void)BeginLiveOverlay();
}

void EndCastShadowLiveOverlay(ScalingScrollerData*)
{
    EndLiveOverlay();
}

void UpdateCastShadowLiveOverlay()
{
    // Storing the settings into the active object needs no overlay; drawing the page does.
    ApplyTileSettingsToActiveObject(1, true);
    RedrawLiveOverlay();
}

void UpdateCastShadowValueText()
{
    if (!gCastShadowValueText)
        return;
    CFStringRef text = CFStringCreateWithFormat(nullptr, nullptr, CFSTR("Offset %d at %d degrees"),
        int(std::lroundf(gCurrentStyleSettings.shadowOffsetDistance)), int(std::lroundf(gCurrentStyleSettings.shadowOffsetAngle)));
    SetControlData(gCastShadowValueText, 0, kControlStaticTextCFStringTag, sizeof text, &text);
    // Balances the create above; the control keeps its own hold on the string.
    CFRelease(text);
}

namespace lv {

// Only forgets the two controls; they are disposed of with the window that holds them.
void reset_cast_shadow_overlay()
{
    gCastShadowDial = nullptr;
    gCastShadowValueText = nullptr;
    gCastShadowHotUpdates = false;
}

}
