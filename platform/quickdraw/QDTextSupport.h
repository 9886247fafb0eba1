// What the font layer needs from QuickDraw to draw glyphs into a port of any depth.
//
// The port's text state (TextFont, TextSize, TextFace, TextMode, SpaceExtra, CharExtra and
// the GetPortText* getters) lives here; DrawString, DrawText, DrawChar and the measuring
// calls live in the font layer. They go through the port's text bottleneck so pictures
// record the text: call `lv::call_text_bottleneck`, which dispatches to the port's
// textProc or to StdText. StdText records into an open picture and then calls the text
// renderer the font layer installs with `lv::set_text_renderer`.
//
// Port state the renderer reads with the ordinary accessors: GetPortPixMap (pixels, depth,
// bounds: local coordinates of the top-left pixel), GetPortBounds, GetPortClipRegion,
// GetPortVisibleRegion, GetPortForeColor, GetPortBackColor, GetPortPenLocation,
// GetPortTextMode; the pen is advanced with `lv::advance_pen`.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

namespace lv {

using TextRenderer = void (*)(short byteCount, const void* text, Point numer, Point denom);
// Installs the routine StdText calls to draw text at the pen (null: text is not drawn).
void set_text_renderer(TextRenderer renderer);
TextRenderer text_renderer();

// Calls the current port's text bottleneck (textProc, else StdText).
void call_text_bottleneck(short byteCount, const void* text, Point numer, Point denom);

// Moves the current port's pen by dh whole pixels plus fracH/65536 (the fraction is kept
// in the port's fractional pen position).
void advance_pen(short dh, short dv, UInt16 fracH = 0);

// Blends an 8-bit coverage mask (255 = fully covered) into the current port with its
// fore colour, through the clip and visible regions. `topLeft` is the local position of the
// mask's first pixel. Modes: srcOr and srcCopy paint the fore colour by coverage (srcCopy
// also paints the back colour where coverage is 0 inside the mask's rectangle), srcBic
// paints the back colour, srcXor inverts where coverage is at least half, grayishTextOr
// paints at half coverage. Works at every depth (indexed depths use the nearest colour).
void draw_coverage_mask(const UInt8* mask, long maskRowBytes, int width, int height, Point topLeft, short mode);

}
