// The per-object PostScript writer: the current object, as the current style settings
// describe it, written as layered strokes and fills of its outline (main fill, outline,
// pinstripe, and the shadow's three parts) so that paper shows what the region painter
// draws on screen: a wide outline stroke under the fill shows only its outer half,
// pinstripes lie on the outline, stroke-type parts are centred strokes on top.
#pragma once

#include "foundation/OutputState.h"
#include "foundation/PostScriptCalls.h"
#include "platform/core/MacTypes.h"

#include <string>

// While gPSOutputActive (foundation/OutputState.h) is set, painting code of earlier
// subsystems writes objects through WriteObjectAsPostScript instead of drawing them.

// WriteObjectAsPostScript is declared in foundation/PostScriptCalls.h.
// Objects whose outline is open: only strokes.
void WriteOpenPathStrokes(Boolean drawMain, Boolean drawShadow);
void WriteShadowFillPaint();
void WriteSoftShadowFill();
void FormatSoftShadowFillCall(std::string& text, SInt32 width);
// "S", "F" or "B" for an open path, "s", "f" or "b" for a closed one, by paint kind
// (1 stroke, 3 fill and stroke, others fill).
void WriteIllustratorPaintOperator(SInt32 paintKind, Boolean shadowFlag, Boolean closed);
// The offsets that put page coordinates into Illustrator's (y up against the page
// height); all 0 in the program's own form.
void GetIllustratorPageOrigin(SInt32* h, SInt32* v, SInt32* pageHeight, Boolean forShadow);
void WriteGlowMiterLimit(SInt32 width);
void BeginObjectDictBlock();

// Set while an object's outlines are written over the page's raster, which carries its
// fill, lighting and shadow: the outline and the pinstripe are painted as for an object
// without a fill (the outline's outer half only), nothing else.
extern UInt8 gPSOutlinesOverRaster;

namespace lv {
// The PostScript collected since the stream was last emptied, for tests.
std::string object_postscript();
void reset_object_postscript();
}
