// The current document's artwork as an OpenGL texture, for the visualizer to wrap round
// its model: the page drawn into memory at most kArtworkTextureMaxSide pixels on its long
// side, un-premultiplied and uploaded.
#pragma once

#include "platform/core/MacTypes.h"

#include <cstdint>
#include <vector>

// The artwork texture's longest side. The GL may allow far larger textures (16384 under
// llvmpipe), but a page that large would cost hundreds of megabytes on every edit; larger
// pages are drawn reduced by a whole factor.
constexpr SInt32 kArtworkTextureMaxSide = 4096;

// The whole reduction factor (1 or more) that brings a page of `width` by `height` within
// `maxSide` on both sides.
SInt32 ArtworkReductionFactor(SInt32 width, SInt32 height, SInt32 maxSide);

// The page drawn for the texture: `width` (a multiple of 4) by `height` straight-alpha
// 0xAARRGGBB words, top row first. Empty when the page is empty or memory ran out.
struct ArtworkImage {
    SInt32 width = 0, height = 0;
    SInt32 factor = 1;
    std::vector<std::uint32_t> words;
};
// Draws the current document (the die-cut objects only, or every other object).
ArtworkImage DrawCurrentDocumentArtwork(bool dieCutPass);

// Turns premultiplied 0xAARRGGBB words into straight ones, in place.
void UnpremultiplyWords(std::uint32_t* words, std::size_t count);

// Builds the texture `textureName` from the current document (the view's context
// current). Nothing changes on an empty page, while an overlay drag runs, or when the
// memory cannot be had: the old texture stays.
void LoadZQTextureFromCurDocCGImage(std::uint32_t textureName, bool flip, bool dieCutPass);
