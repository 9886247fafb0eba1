// The back buffer of the front document window: a world the size of the window's content
// into which objects are rendered, copied to the window object by object when asked.
//
// LV_STANDIN("render") FIXME: the least the object model needs; the rendering subsystem completes the buffer
// slots (ensuring, locking, saving from the window, disposal at shut-down).
#pragma once

#include "platform/quickdraw/QDOffscreen.h"

#include <vector>

extern GWorldPtr gWindowBackWorld;
extern UInt8 gWindowBackWorldValid;

// Copies the area (an object's totalImageRect) from the back buffer to the front document
// window inside the clip region (none: no clip). Nothing while the buffer is not valid or
// there is no window.
void CopyObjectAreaToWindow(const Rect* area, RgnHandle clip);

namespace lv {
// The areas asked for, valid buffer or not, for tests.
const std::vector<Rect>& copied_object_areas();
void reset_copied_object_areas();
}
