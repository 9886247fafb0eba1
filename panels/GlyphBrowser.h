// The glyph browser and the glyph tool's state as the Cocoa layer's start-up reaches them.
//
// LV_STANDIN("panels") FIXME: the least the Cocoa layer's start-up needs; the glyph browser completes its window, grid (whose class set-up makes gSelectedGlyphCell), popup and info box.
#pragma once

#include "panels/GlyphToolState.h"
#include "platform/toolbox/MacWindows.h"

// The glyph chosen in the browser, in one cell that the browser's glyph grid makes when
// it is first made (choosing preset 0's font and glyph); null until then.
extern UInt32* gSelectedGlyphCell;

class ZQGlyphBrowser {
public:
    // The one browser, made on first use, with its glyph grid's cell.
    static ZQGlyphBrowser* sharedGlyphBrowser();
    // The browser's floating window; none until the browser has its window.
    WindowRef window() const { return nullptr; }
};
