// The preferences window: whether objects follow the palettes' controls while the mouse
// drags them, the colour of the guides, whether the update check runs at start-up, and
// a button that checks now. New versions are only reported, never downloaded.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/quickdraw/Quickdraw.h"

// The guide colour (red, green, blue, alpha), kept in the default "GuidesColor".
extern float gGuideColor[4];

// Shows the window (the Preferences command); it stays until the user closes it.
void TogglePreferencesFloater();
void ClosePreferencesFloaterIfOpen();

// Bit 10 of the flags word at byte 18 of the preferences record.
Boolean HotUpdatesWhileMouseTracking();
void SetHotUpdatesWhileMouseTracking(Boolean on);
// Stores the colour in gGuideColor and in the defaults, and redraws the guides.
void SetGuideColor(const RGBColor& color);
// Reads the default "GuidesColor" (start-up).
void LoadGuideColor();

namespace lv {
void reset_preferences_window();
}
