// The shared colour panel and what it edits: a colour of the current style settings (the
// workshop's page and element), the text editor's text or the visualizer. The target
// says which; the panel is loaded from the current workshop colour and a colour the user
// picks in it is routed by the target.
#pragma once

#include "cocoa/CocoaServices.h"  // what other folders call here is declared there
#include "platform/core/MacTypes.h"

// What the panel edits.
enum : UInt32 {
    kColorPanelTargetStyle = 0,      // a colour of the current style settings
    kColorPanelTargetTextEditor = 1, // the text editor's selection
    kColorPanelTargetVisualizer = 2, // the visualizer (which keeps its own target)
    kColorPanelTargetNothing = 4,    // no suitable object
};

UInt32 GetColorPanelTarget();
// A colour from the panel into the target. Target nothing answers false; targets other
// than the style store nothing and answer true. For the style: on the main and shadow
// pages the element's back (gColorPopupEditsFore clear) or fore colour becomes the RGB
// colour (a colour-list colour only with `convert`); on the effects page the highlight
// or shadow colour of the effect's lighting.
Boolean ApplyColorPanelColorToTarget(const RGBColor* color, SInt32 unused, Boolean convert);
// Mode 1: the record's colour. Mode 2: the record read as cyan, magenta, yellow and black
// amount: each channel min(c + amount, 65535) inverted. Any other mode: the default fill
// colour (black).
struct ColorModeRecord {
    UInt16 red, green, blue, amount;
};
void ResolveColorByMode(RGBColor* out, SInt32 mode, const ColorModeRecord& record);

// A colour the user picked in the panel, routed by the target: for the style, into the
// active selected styled object, whose workshop preview and object redraw.
void ChangeColorViaNotification(const RGBColor& color);

namespace lv {
// How often the panel was loaded from a workshop colour (also while it is hidden).
unsigned color_panel_update_count();
void reset_color_panel_bridge();
}
