#include "tools/OverlayWindow.h"

namespace {
unsigned s_refreshes = 0;
}

void RefreshFrontOverlayWindow() { ++s_refreshes; }

unsigned lv::overlay_refresh_count() { return s_refreshes; }
