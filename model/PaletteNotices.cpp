#include "model/PaletteNotices.h"

lv::UpwardCall<void(Boolean)> lv::redraw_object_list;
lv::UpwardCall<void()> lv::draw_tool_palette;
lv::UpwardCall<bool()> lv::object_list_is_open;

void SendControlRedrawEvent(Boolean deferred) { lv::redraw_object_list(deferred); }

void DrawToolPalette() { lv::draw_tool_palette(); }
