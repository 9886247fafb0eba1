// The colour, dithering and transparency choices of the GIF writers and the web export.
// They start with fixed values and are not stored with documents or preferences.
#pragma once

#include "export/ExportServices.h"  // what other folders call here is declared there
#include "platform/core/MacTypes.h"

extern SInt16 gGifColorTableChoice; // 1 built palette, 2 system 8-bit table, 3 'clut' 1217, 4 'clut' 1216
extern SInt16 gGifPaletteSource; // method handed to the palette builder
extern UInt8 gGifReduceToThousands;
extern UInt8 gGifDither;
extern UInt8 gSliceAnimationMode;
extern UInt8 gWholePageAnimation;
extern UInt8 gAnimationPictureChoice;
extern SInt32 gGifLastFileSize;
