/*
 * Passes redraw requests and depth queries to the window layer, with a cached depth of 32 until
 * one is measured.
 */
#include "model/WindowRefresh.h"

#include "model/WindowTable.h"

SInt16 gScreenDepthCache = 32;
lv::UpwardCall<SInt16()> lv::main_screen_depth;

namespace {
unsigned s_invalidations = 0;
}

void InvalidateFrontDocumentWindow(SInt32)
{
    // Counted even when there is no front window.
    ++s_invalidations;
    if (gFrontDocumentWindow)
        InvalidateWindowContent(gFrontDocumentWindow);
}

SInt16 RefreshScreenDepthCache(Boolean, SInt32)
{
    if (lv::main_screen_depth.routine())
        gScreenDepthCache = lv::main_screen_depth();
    return gScreenDepthCache;
}

unsigned lv::front_window_invalidation_count() { return s_invalidations; }
