// The back buffer of the front document window: a world the size of the window's content
// into which objects are rendered, copied to the window object by object or whole.
#pragma once

#include "platform/quickdraw/QDOffscreen.h"

#include <vector>

extern GWorldPtr gWindowBackWorld;
extern UInt8 gWindowBackWorldValid;
extern Rect gWindowBackWorldRect;

// Makes the buffer the size of the front document's content rectangle (at once when the
// size is unchanged); false when it cannot be made (the slot is then invalid).
Boolean EnsureWindowBackWorld();
// Ensures and, when asked, locks the buffer.
Boolean PrepareWindowBackWorld(Boolean lock);
// Unlocks, or with `dispose` disposes the buffer. Always true.
Boolean ReleaseWindowBackWorld(Boolean dispose);
void DisposeWindowBackWorld();
// The buffer into the front document window (ditherCopy) over r (the window's port bounds
// when null), inside the mask region when one is given; nothing for an empty rectangle or
// an invalid buffer. The caller's world is current again afterwards.
void CopyBackWorldToWindow(const Rect* r, RgnHandle mask);
// The front document window into the buffer.
void SaveWindowToBackWorld(const Rect* r);
// Ensures and locks the buffer, then copies it to the window unmasked.
void ShowWindowBackWorld(const Rect* r);

// Copies the area (an object's totalImageRect) from the back buffer to the front document
// window inside the clip region (none: no clip). Nothing while the buffer is not valid or
// there is no window.
void CopyObjectAreaToWindow(const Rect* area, RgnHandle clip);

namespace lv {
// The areas asked for, valid buffer or not, for tests.
const std::vector<Rect>& copied_object_areas();
void reset_copied_object_areas();
}
