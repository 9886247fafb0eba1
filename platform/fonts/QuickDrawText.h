// Text in QuickDraw ports: the drawing and measuring calls over the port's text state
// (TextFont, TextSize, TextFace, TextMode, SpaceExtra, CharExtra live with QuickDraw).
//
// Glyphs come from the font registry, unhinted, anti-aliased into a coverage mask and
// blended through the port's clip and visible regions at any depth. Widths are whole
// pixels per character, as QuickDraw gives them with fractional widths off: the rounded
// advance of each glyph, plus 1 for a synthesised bold, 1 for outline, 2 for shadow,
// -1 for condense and +1 for extend, plus the port's character extra (and space extra
// for spaces). No pair kerning. DrawString moves the pen by exactly StringWidth.
// Text size 0 means 12 points.
#pragma once

#include "platform/core/Memory.h"
#include "platform/fonts/Fonts.h"

struct FontInfo {
    SInt16 ascent;
    SInt16 descent;
    SInt16 widMax;
    SInt16 leading;
};

// The same metrics as Fixed values (no width table: wTabHandle is null).
struct FMetricRec {
    Fixed ascent;
    Fixed descent;
    Fixed leading;
    Fixed widMax;
    Handle wTabHandle;
};

void DrawString(ConstStr255Param s);
void DrawChar(short ch);
void DrawText(const void* textBuf, short firstByte, short byteCount);
short StringWidth(ConstStr255Param s);
short CharWidth(short ch);
short TextWidth(const void* textBuf, short firstByte, short byteCount);
// The current port's font metrics in whole pixels (ascent and descent rounded up).
void GetFontInfo(FontInfo* info);
void FontMetrics(FMetricRec* theMetrics);

namespace lv {
// Makes StdText draw through the font layer (done on first use of any call above;
// pictures played back before that call it themselves).
void install_quickdraw_text();
}
