// Pixel loops between 32-bit pixel maps and 8-bit masks: compositing through a mask, mask
// multiplication, colour fills, alpha conversions, RGB to CMYK and grey noise. Unlike the
// mask operations these take pixel maps and rectangles and clip to the maps themselves.
//
// A 32-bit pixel is one native word 0xAARRGGBB; masks apply their source where 0 and keep
// the destination where 255.
#pragma once

#include "platform/quickdraw/QDOffscreen.h"

#include <vector>

// Two-map operations: sr in the source's coordinates, dr in the destination's; rectangles
// of different sizes do nothing, and both are clipped to their maps together.
void CompositeThroughMask32(PixMapHandle src, PixMapHandle mask, PixMapHandle dst, const Rect* sr, const Rect* dr);
void MultiplyMaskPixMaps(PixMapHandle src, PixMapHandle dst, const Rect* sr, const Rect* dr);
void CopyPixels32(PixMapHandle src, PixMapHandle dst, const Rect* sr, const Rect* dr, Boolean useAlpha,
    Boolean updateDestAlpha, Boolean alphaMeansTransparent);
void ConvertRGBToCMYK32(PixMapHandle src, PixMapHandle dst, const Rect* sr, const Rect* dr, Boolean useBlack,
    double undercolourRemoval, double blackGeneration);
void CompositeOver32(PixMapHandle src, PixMapHandle dst, const Rect* sr, const Rect* dr);

// One-map operations over r (clipped to the map); a mask beside the map shares its
// geometry.
void UnmatteFromMask32(PixMapHandle p, PixMapHandle mask, const Rect* r, Boolean inverted);
void Unpremultiply32(PixMapHandle p, const Rect* r);
void MaskToAlpha32(PixMapHandle p, PixMapHandle mask, const Rect* r, Boolean inverted);
void AlphaFromWhite32(PixMapHandle p, const Rect* r, Boolean inverted);
// colour is the whole pixel word.
void FillColorThroughMask32(UInt32 colour, PixMapHandle mask, PixMapHandle p, const Rect* r);
// Grey noise of the strength; the rectangle is clipped to the map.
void AddNoise32(PixMapHandle p, const Rect* r, SInt32 percent);

// mask[i] = 255 - alpha over r of both worlds, from their first pixels; 0.
OSErr ExtractInvertedAlpha(GWorldPtr world, const Rect* r, GWorldPtr mask);
// lo + (hi - lo) x r / 65536 with r the next 16 random bits: lo up to, not including, hi.
SInt16 RandomInRange(SInt16 lo, SInt16 hi);
namespace lv {
// The noise bytes of a plane: 2 x max(width, height) of them, at least 512, each
// (random x 255) >> 16; empty when memory is short. Row r starts reading at index
// buffer[r] and wraps round the end.
std::vector<UInt8> noise_buffer(SInt32 width, SInt32 height);
}

// Fills the scratch world's bounds except rect with the pattern.
void FillWorldExceptRect(const Pattern* pattern, const Rect* rect);
extern GWorldPtr gFillExceptScratchWorld;
