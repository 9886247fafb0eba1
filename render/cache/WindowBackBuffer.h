// The back buffer of the front document window as the renderer sees it: the world the
// size of the window's content into which objects are rendered, and the copy of an
// object's area from it to the window. Sizing the buffer to the window and the copy
// itself belong to the window layer (render/feedback/WindowBackWorld.h), which installs
// the copy in `lv::copy_object_area_to_window`.
#pragma once

#include "foundation/UpwardCall.h"
#include "platform/quickdraw/QDOffscreen.h"

extern GWorldPtr gWindowBackWorld;
extern UInt8 gWindowBackWorldValid;
extern Rect gWindowBackWorldRect;

void DisposeWindowBackWorld();

// Copies the area (an object's totalImageRect) from the back buffer to the front document
// window inside the clip region (none: no clip). Nothing while the buffer is not valid or
// there is no window, or while no window layer is installed.
void CopyObjectAreaToWindow(const Rect* area, RgnHandle clip);

namespace lv {
extern UpwardCall<void(const Rect* area, RgnHandle clip)> copy_object_area_to_window;
}
