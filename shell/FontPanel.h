// The font panel as the toolbar's fonts item and the font selection events reach it.
//
// LV_STANDIN("shell") FIXME: the least the toolbar window needs; the shell shows the desktop's font chooser and applies its choice.
#pragma once

#include "platform/toolbox/CarbonEvents.h"

// Brings the font panel to the front.
void ShowFontPanel();
// The application's handler of font selection events ('font' 2); eventNotHandledErr when
// it takes nothing.
OSStatus HandleFontPanelSelection(EventRef event);

namespace lv {
// How many times the font panel was asked for in this run (tests compare counts).
int font_panel_requests();
}
