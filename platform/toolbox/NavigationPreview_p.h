// The preview procedure of an open dialog, called with the current port set to an
// offscreen world (apart from Navigation.cpp, whose Qt headers cannot meet QuickDraw's).
#pragma once

#include "platform/toolbox/Navigation.h"

#include <string>
#include <vector>

namespace lv::nav {

// Calls `proc` for the file with `rec.previewRect` the bounds of a white 32-bit world of
// side × side pixels made the current port, and `rec`'s event data the file as an
// AEDescList of one item; the port is put back after. True with the world's pixels
// (0xAARRGGBB rows, top first) when the procedure answered true; false when it answered
// false or no world could be made.
bool draw_preview_with_procedure(NavPreviewUPP proc, NavCBRec& rec, void* client, const std::string& path, SInt16 side,
    std::vector<UInt32>& pixels);

}
