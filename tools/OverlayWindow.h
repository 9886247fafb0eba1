// The document's overlay window, in which the canvas tools draw live feedback.
//
// LV_STANDIN("tools") FIXME: the least the object model needs; the canvas tools complete it.
#pragma once

// Hides and shows the front document's overlay window with screen updates disabled.
void RefreshFrontOverlayWindow();

namespace lv {
// Times the overlay was refreshed, for tests.
unsigned overlay_refresh_count();
}
