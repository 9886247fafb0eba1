/*
 * Counts and forwards redraw requests for the front document window, and caches the main screen's
 * depth.
 */
#include "shell/window/WindowRefresh.h"

#include "shell/ShellUtilities.h"
#include "shell/window/WindowTable.h"

SInt16 gScreenDepthCache = 32;

namespace {
unsigned s_invalidations = 0;
}

void InvalidateFrontDocumentWindow(SInt32)
{
    // Counted before the test, so a request without a front document counts too.
    ++s_invalidations;
    if (gFrontDocumentWindow)
        InvalidateWindowContent(gFrontDocumentWindow);
}

SInt16 RefreshScreenDepthCache(Boolean, SInt32)
{
    gScreenDepthCache = GetMainScreenDepth();
    return gScreenDepthCache;
}

unsigned lv::front_window_invalidation_count() { return s_invalidations; }
