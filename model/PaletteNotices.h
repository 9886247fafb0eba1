// What the object model asks of the palettes after it changed the document's objects or
// the tool: the object palette's list brought up to date, the tool palette redrawn and
// every palette reloaded from the active object, also after an undo or redo.
// The palettes install the work in the slots below; while none is installed (an engine
// without windows) nothing is shown and nothing needs to be.
#pragma once

#include "foundation/UpwardCall.h"
#include "platform/core/MacTypes.h"

// Deferred: marks the list stale, to be rebuilt before its next drawing. Otherwise the
// list takes the document's object count now, its scroll offset is kept within the
// rows, its scroll view is told and it is redrawn. A redraw never counts as a change of
// the document: whoever changed it bumps its change count.
void SendControlRedrawEvent(Boolean deferred);
// Draws the whole tool palette, the current tool highlighted, into its window.
void DrawToolPalette();
// Reloads every palette from the active object, or from the library style chosen for
// new objects when there is none.
void RefreshAllPalettes();
// The same reload after an undo or redo gave the objects back another state: the style
// workshop keeps the page, element and colour the user was editing, so that what it shows
// there goes back with the page.
void RefreshPalettesAfterUndo();

namespace lv {
extern UpwardCall<void(Boolean deferred)> redraw_object_list;
extern UpwardCall<void()> draw_tool_palette;
// Whether the object palette's list is open (false while no palette is installed).
extern UpwardCall<bool()> object_list_is_open;
extern UpwardCall<void()> refresh_all_palettes;
extern UpwardCall<void()> refresh_palettes_after_undo;
}
