// Lighting a styled object: emboss, bevel, texture and gloss, each a shadow and a
// highlight mask built from a lit height map (or, for the gloss, from a shifted blur of
// the fill mask) and composited in the effect's low and high light colours into the
// object's image, in the order of the effects' draw priorities. Also the blur of a part
// mask into an 8-bit plane that the composite uses for every fuzzy part.
#pragma once

#include "platform/quickdraw/QDOffscreen.h"
#include "styles/StyleRecord.h"

class CDrawObject;

// The source mask (4 or 8 bits) copied into the 8-bit destination over the world
// rectangle and blurred by radius; with stretchLevels the blurred levels are stretched
// to the full range (on the later pieces of an object drawn in pieces, by the range the
// first piece found), with useLevelTable mapped through the object's level table.
void BlurMaskIntoWorld(CDrawObject* drawObject, GWorldPtr source, GWorldPtr destination, SInt32 radius,
    Boolean stretchLevels, Boolean useLevelTable);

// Builds, once per render, the shadow and highlight masks of every effect whose draw
// priority is `priority` and whose switch is on, and with composite lights destWorld at
// destRect through them. The gloss wins over an emboss of the same priority.
void ApplyLightingEffectsOfPriority(CDrawObject* drawObject, GWorldPtr destWorld, GWorldPtr unionMaskWorld,
    Rect destRect, SInt16 priority, Boolean composite);
// When the four priorities of the current settings are not exactly 1 to 4, the defaults
// (texture 1, gloss 2, bevel 3, emboss 4) replace them in the current settings; the
// object's style record keeps what the user set.
void EnsureLightingDrawPriorities(CDrawObject* drawObject);
// Emboss (mode 1, no bevel shape), bevel (mode 1, bevel shape) and texture (mode 0) masks
// from the lit height map; the gloss masks from a shifted blur of the fill mask.
OSErr BuildLightingMasks(CDrawObject* drawObject, Boolean useBevelShape, const LightingRec& light, SInt32 mode,
    int shadowSlot, int highlightSlot);
OSErr BuildGlossMasks(CDrawObject* drawObject, const LightingRec& light, int shadowSlot, int highlightSlot);
void CompositeLightingHighlights(CDrawObject* drawObject, GWorldPtr destWorld, GWorldPtr unionMaskWorld, Rect destRect,
    const LightingRec& light, int shadowSlot, int highlightSlot);
// The shaded plane split at `level` into the first (below) and second (above) mask.
void PrepareLightingMaskPair(CDrawObject* drawObject, const UInt8* shaded, SInt32 level, UInt8* first, UInt8* second,
    Boolean invertSecond, Boolean invertFirst, Boolean frameBoth);
