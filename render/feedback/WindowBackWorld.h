// The back buffer of the front document window: a world the size of the window's content
// into which objects are rendered, copied to the window object by object or whole. The
// buffer's record is in render/cache/WindowBackBuffer.h.
#pragma once

#include "platform/quickdraw/QDOffscreen.h"
#include "render/cache/WindowBackBuffer.h"

#include <vector>

// Makes the buffer the size of the front document's content rectangle (at once when the
// size is unchanged); false when it cannot be made (the slot is then invalid).
Boolean EnsureWindowBackWorld();
// Ensures and, when asked, locks the buffer.
Boolean PrepareWindowBackWorld(Boolean lock);
// Unlocks, or with `dispose` disposes the buffer. Always true.
Boolean ReleaseWindowBackWorld(Boolean dispose);
// The buffer into the front document window (ditherCopy) over r (the window's port bounds
// when null), inside the mask region when one is given; nothing for an empty rectangle or
// an invalid buffer. The caller's world is current again afterwards.
void CopyBackWorldToWindow(const Rect* r, RgnHandle mask);
// The front document window into the buffer.
void SaveWindowToBackWorld(const Rect* r);
// Ensures and locks the buffer, then copies it to the window unmasked.
void ShowWindowBackWorld(const Rect* r);

namespace lv {
// The areas asked for, valid buffer or not, for tests.
const std::vector<Rect>& copied_object_areas();
void reset_copied_object_areas();
}
