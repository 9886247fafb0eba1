// The browsers made once: the glyph browser with its grid's cell and the style browser
// (the media-library panel's controller is made in panels/medialibrary/).
#include "panels/GlyphBrowser.h"
#include "panels/MediaBrowser.h"
#include "panels/StyleBrowser.h"

#include "foundation/ResetRegistry.h"

UInt32* gSelectedGlyphCell = nullptr;

namespace {

// The style browser, made once on first use with its window.
struct Browsers {
    ZQStyleBrowser* style = nullptr;
    ZQGlyphBrowser* glyph = nullptr;
};
Browsers gBrowsers;

// What the glyph grid's first making does: preset 0 gives the shared glyph-path font and
// the glyph, which the cell then holds; the browser shows preset 0's font.
void initialise_glyph_grid()
{
    static UInt32 cell = 0;
    cell = 0;
    gSelectedGlyphCell = &cell;
    gGlyphToolPresetIndex = 0;
    SelectGlyphPathFont(true, 0);
    *gSelectedGlyphCell = gGlyphToolGlyph;
    if (const SInt16 item = GetGlyphToolTableEntry(0); item > 0)
        gGlyphFontMenuItem = UInt16(item);
    (void)UpdateGlyphFontMaxGlyph();
}
}

ZQGlyphBrowser* ZQGlyphBrowser::sharedGlyphBrowser()
{
    // The grid's cell goes with the glyph tool's state (the Cocoa layer's reset clears it)
    // and is made again with it, whether or not the browser's window outlived it.
    if (!gSelectedGlyphCell) {
        initialise_glyph_grid();
        if (gBrowsers.glyph)
            gBrowsers.glyph->m_selected = *gSelectedGlyphCell;
    }
    if (!gBrowsers.glyph) {
        gBrowsers.glyph = new ZQGlyphBrowser();
        gBrowsers.glyph->m_selected = *gSelectedGlyphCell;
    }
    return gBrowsers.glyph;
}

ZQStyleBrowser* ZQStyleBrowser::sharedStyleBrowser()
{
    if (!gBrowsers.style)
        gBrowsers.style = new ZQStyleBrowser();
    return gBrowsers.style;
}

void lv::reset_browsers()
{
    delete gBrowsers.style;
    delete gBrowsers.glyph;
    gBrowsers = {};
    gStyleBrowserState = {};
}
// Floating windows: gone before the shell closes the document windows.
const lv::RegisterReset g_reset_browsers("browsers", 44, lv::reset_browsers);
