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
