// Redisplay requests the object model makes outside the page view's own invalidation: the
// front document window as a whole and the cached screen depth. The window layer carries
// them out through the slots below; without it nothing is redrawn and the cached depth
// keeps its value.
#pragma once

#include "foundation/UpwardCall.h"
#include "platform/core/MacTypes.h"

// Marks the front non-floating window's content for redisplay; the argument is not used.
void InvalidateFrontDocumentWindow(SInt32 unused);
// Stores the main screen's pixel depth in the cache used for theme drawing and returns it.
SInt16 RefreshScreenDepthCache(Boolean restoreDisplayOption, SInt32 unused);

extern SInt16 gScreenDepthCache;

namespace lv {
// Times the front document window was invalidated, for tests.
unsigned front_window_invalidation_count();
// The main screen's pixel depth, as the window layer measures it.
extern UpwardCall<SInt16()> main_screen_depth;
}
