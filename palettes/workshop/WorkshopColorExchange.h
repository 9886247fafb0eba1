// What the colour popup reads of the current workshop part before it opens (its colour
// as a number, with kind and tint, and as RGB for its well), and two rules the element
// pages apply to part settings.
#pragma once

#include "platform/core/MacTypes.h"

// The colour shown in the colour popup's well.
extern RGBColor gColorPopupRGB;
// The colour list's selected entry, set when a part's colour is a colour-list colour.
extern SInt16 gColorListSelectedEntry;

// The current part's fore (back) colour as a number, with gColorPopupRGB and the colour
// kind and tint globals filled in. On the effects page the lighting record's highlight
// (shadow) colour, matched to the nearest palette entry.
SInt16 ReadCurrentForeColor();
SInt16 ReadCurrentBackColor();
// The same with the private offscreen port current on colour output, so that colour
// matching uses the offscreen device's colour table.
SInt16 ReadCurrentForeColorInOffscreenPort();
SInt16 ReadCurrentBackColorInOffscreenPort();
// On the effects page only: the fore (back) colour of the main page's part that the
// element selector names, read as on the main page. -1 on other pages.
SInt16 ReadMainPartForeColorForEffects();
SInt16 ReadMainPartBackColorForEffects();
// A main fill setting of 2 becomes 1 where blends or some shadow kinds cannot keep it.
void NormalizeMainFillSetting();
// Whether the element shows a picture fill: its shader is off and its setting above 257.
Boolean CurrentElementUsesPictureFill(SInt32 element);

namespace lv {
void reset_color_exchange_globals();
}
