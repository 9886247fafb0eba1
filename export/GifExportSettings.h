// The colour, dithering and transparency choices of the GIF writers and the web export.
// They start with fixed values and are not stored with documents or preferences.
#pragma once

#include "platform/core/MacTypes.h"

extern SInt16 gGifColorTableChoice; // 1 built palette, 2 system 8-bit table, 3 'clut' 1217, 4 'clut' 1216
extern SInt16 gGifColorCountItem; // 1 to 17
extern SInt16 gGifColorCount; // colours of a built palette
extern SInt16 gGifPaletteSource; // method handed to the palette builder
extern UInt8 gGifReduceToThousands;
extern UInt8 gGifDither;
extern UInt8 gGifShapeTransparency;
extern UInt8 gSliceAnimationMode;
extern UInt8 gWholePageAnimation;
extern UInt8 gAnimationPictureChoice;
extern SInt32 gGifLastFileSize;

// The colours of a built palette for a colour-count choice (1 and unknown choices: 256).
SInt16 GifColorCountForItem(SInt16 item);
// Back to the values the program starts with.
void ResetGifExportSettings();
