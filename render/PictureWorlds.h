// Pictures turned into offscreen worlds, and small drawing utilities beside the document
// renderers.
#pragma once

#include "platform/quickdraw/QDOffscreen.h"

// A world of the picture's frame (depth 0 is gScreenDepth) erased with the background
// colour with the picture drawn in it, and optionally an 8-bit mask world as the document
// renderers make it. False for a null picture, on a cancel (nothing is handed out) or when
// no world could be made.
Boolean RenderPictureToWorld(GWorldPtr* world, GWorldPtr* mask, PicHandle picture, const RGBColor* background,
    SInt16 depth);
// Replaces the picture by one holding its rendering as pixels, over its whole frame.
void RasterizePictureInPlace(PicHandle* picture);
// A 32-bit world of the application's 'PICT' id, its frame moved to (0, 0), with the
// picture drawn in it; null when the picture or the world cannot be had.
GWorldPtr LoadPictureIntoWorld(SInt16 pictureID);
// value / 125, truncating.
SInt32 DivideBy125(SInt32 value);
