/*
 * Passes the object model's requests on to the palette slots defined here, so that the model need
 * not know the palettes; object_list_is_open has no wrapper function.
 */
#include "model/PaletteNotices.h"

lv::UpwardCall<void(Boolean)> lv::redraw_object_list;
lv::UpwardCall<void()> lv::draw_tool_palette;
lv::UpwardCall<bool()> lv::object_list_is_open;
lv::UpwardCall<void()> lv::refresh_all_palettes;
lv::UpwardCall<void()> lv::refresh_palettes_after_undo;

void SendControlRedrawEvent(Boolean deferred) { lv::redraw_object_list(deferred); }

void DrawToolPalette() { lv::draw_tool_palette(); }

void RefreshAllPalettes() { lv::refresh_all_palettes(); }

void RefreshPalettesAfterUndo() { lv::refresh_palettes_after_undo(); }
