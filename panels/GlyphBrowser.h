// The glyph browser and the glyph tool's state as the Cocoa layer's start-up reaches them.
//
// LV_STANDIN("panels") FIXME: the least the Cocoa layer's start-up needs; the glyph browser completes its window, grid, popup and info box.
#pragma once

#include "panels/GlyphToolState.h"
#include "platform/toolbox/MacWindows.h"

class ZQGlyphBrowser {
public:
    // The one browser, made on first use.
    static ZQGlyphBrowser* sharedGlyphBrowser();
    // The browser's floating window; none until the browser has its window.
    WindowRef window() const { return nullptr; }
};
