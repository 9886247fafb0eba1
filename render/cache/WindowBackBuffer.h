// The back buffer of the front document window as the renderer sees it: the world the
// size of the window's content into which objects are rendered, and the copy of an
// object's area from it to the window. Sizing the buffer to the window and the copy
// itself belong to the window layer (render/feedback/WindowBackWorld.h), which installs
// the copy in `lv::copy_object_area_to_window`.
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there
#include "foundation/UpwardCall.h"
#include "platform/quickdraw/QDOffscreen.h"

extern GWorldPtr gWindowBackWorld;
extern UInt8 gWindowBackWorldValid;
extern Rect gWindowBackWorldRect;

void DisposeWindowBackWorld();

namespace lv {
extern UpwardCall<void(const Rect* area, RgnHandle clip)> copy_object_area_to_window;
}
