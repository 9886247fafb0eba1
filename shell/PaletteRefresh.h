// Bringing the floating palettes and Cocoa panels up to date after the active object or
// the document changed.
//
// LV_STANDIN("shell") FIXME: the least the object model needs; the application shell completes it with every
// palette and panel.
#pragma once

// Refreshes the floating palettes and Cocoa panels; no result.
void RefreshAllPalettes();

namespace lv {
// Times the palettes were refreshed, for tests.
unsigned palette_refresh_count();
}
