// The colour layer of one style part painted into a 32-bit world: the part's pattern in
// its two colours (magnified with the output scale), for the fills a linear, radial or
// mirrored band blend per object or per letter, a fill series, an image fill, and any of
// them tiled, scaled, turned or mirrored by the part's tile settings.
#pragma once

#include "foundation/UpwardCall.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "styles/StyleRecord.h"

class CDrawObject;

namespace lv {
// An image fill whose tiles follow the envelope, drawn through the active object's
// envelope into the world (picture, repeat, world, drawing rectangle, object rectangle,
// the part's tile settings): false when it could not be drawn, and the layer then shows
// the picture unwarped.
extern UpwardCall<Boolean(PicHandle, Boolean, GWorldPtr, Rect, Rect, const TileInfo*)> draw_picture_through_envelope;
}

constexpr int kBlendBands = 64;

// Paints the whole world; blends span `blendBounds` (the object's bounds) when no draw
// object is given, else the object's outline (each glyph's box for a text that is not
// fused). Leaves the current world as it found it, colours black on white.
void PaintPartColourLayer(int part, GWorldPtr world, const Rect& blendBounds, CDrawObject* drawObject = nullptr);

// The main fill's layer: one region for a panel or fused text, else glyph by glyph, each
// glyph box with the whole blend or its fill series colour.
void PaintMainFillLayer(CDrawObject* drawObject, GWorldPtr world, Boolean useWorldRect);

// Fills with an 8-byte pattern in the port's colours, the pattern cells magnified by the
// output scale when it exceeds 100 %.
void FillRectAtRenderScale(const Rect* r, const Pattern* pattern);
void FillRgnAtRenderScale(RgnHandle region, const Pattern* pattern);

// One glyph's fill series colour (item of the text's series, or the preset series) in
// its region; nothing for a picture series whose picture is missing.
void PaintFillSeriesGlyph(CDrawObject* drawObject, RgnHandle glyph, SInt16 n);
// The series item of glyph n for `count` items (start, offset and repeat of the style).
SInt32 FillSeriesItemIndex(SInt32 n, SInt32 count, SInt32 start, SInt32 offset, Boolean repeat);
// The unit of the fill series last laid out: 0 per character, 1 per word, 2 per line. The
// text storage sets it when it colours a text by its series.
extern SInt16 gFillSeriesUnit;
// The unit a series type counts in: types 1 and 4 by character (0), 2 and 5 by word (1), 3
// and 6 by line (2); `current` for a type that names no unit.
SInt16 FillSeriesUnitOfType(UInt16 type, SInt16 current);

// True when the part's tile settings move, scale, turn, repeat or mirror its content.
Boolean PartTileSettingsNeedTexturing(int part);
// The software texture path: `source` (a 32-bit world of `sourceRect`) drawn into the
// current 32-bit world over `destRect`, tiled (counts, scale, bias), turned about the
// rectangle's centre and mirrored by the tile settings.
void DrawWorldTextured(GWorldPtr source, const Rect& sourceRect, const TileInfo& tile, const Rect& destRect);

// Linear (kind 2), radial (3) or mirrored linear (4) blend of the two colours over the
// world in flat bands across `bounds`. Linear: the direction in degrees, 0 pointing up and
// clockwise, is the way the bands advance from the first colour to the second; mirrored:
// the first colour at both ends and the second in the middle; radial: the first colour
// outside and the second at the centre. The band count follows the blend's length and the
// render scale (`bands` is not used).
void PaintBandBlend(GWorldPtr world, const Rect& bounds, SInt16 kind, SInt32 direction, SInt32 bands,
    const RGBColor& first, const RGBColor& second);
