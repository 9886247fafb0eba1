#include "cocoa/ColorPanelBridge.h"

#include "cocoa/PlainFunctionBridge.h"

namespace {
unsigned s_updates = 0;
}

void SetColorPanelTarget(UInt32 target) { gColorPanelTarget = target; }

void SetColorPanelFromColorSpec(UInt8) { ++s_updates; }

unsigned lv::color_panel_update_count() { return s_updates; }
