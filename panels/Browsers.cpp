#include "panels/GlyphBrowser.h"
#include "panels/MediaBrowser.h"
#include "panels/StyleBrowser.h"

UInt32* gSelectedGlyphCell = nullptr;

namespace {
// What the glyph grid's class set-up does: preset 0 gives the shared glyph-path font and
// the glyph, which the cell then holds.
void initialise_glyph_grid()
{
    static UInt32 cell = 0;
    cell = 0;
    gSelectedGlyphCell = &cell;
    gGlyphToolPresetIndex = 0;
    SelectGlyphPathFont(true, 0);
    *gSelectedGlyphCell = gGlyphToolGlyph;
}
}

ZQGlyphBrowser* ZQGlyphBrowser::sharedGlyphBrowser()
{
    static ZQGlyphBrowser browser;
    if (!gSelectedGlyphCell)
        initialise_glyph_grid();
    return &browser;
}

ZQStyleBrowser* ZQStyleBrowser::sharedStyleBrowser()
{
    static ZQStyleBrowser browser;
    return &browser;
}

ZQMediaBrowserController* ZQMediaBrowserController::sharedBrowserWithDelegate(void* delegate)
{
    static ZQMediaBrowserController controller;
    if (!controller.m_delegate)
        controller.m_delegate = delegate;
    return &controller;
}
