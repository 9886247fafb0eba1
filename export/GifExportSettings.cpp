/*
 * Holds the GIF export choices as global variables and turns an item number into a count of
 * colours.
 */
#include "export/GifExportSettings.h"

SInt16 gGifColorTableChoice = 1;
SInt16 gGifColorCountItem = 1;
SInt16 gGifColorCount = 256;
SInt16 gGifPaletteSource = 2;
UInt8 gGifReduceToThousands = 0;
UInt8 gGifDither = 1;
UInt8 gGifShapeTransparency = 1;
UInt8 gSliceAnimationMode = 0;
UInt8 gWholePageAnimation = 0;
UInt8 gAnimationPictureChoice = 1;
SInt32 gGifLastFileSize = 0;

// Items count from 1, so item 3 reads kCounts[2] and gives 128.
SInt16 GifColorCountForItem(SInt16 item)
{
    static constexpr SInt16 kCounts[17] = { 256, 216, 128, 64, 48, 32, 24, 16, 12, 11, 10, 9, 8, 7, 6, 5, 4 };
    return item >= 1 && item <= 17 ? kCounts[item - 1] : 256;
}

// Repeats the initial values above, so a new default must be set in both places.
void ResetGifExportSettings()
{
    gGifColorTableChoice = 1;
    gGifColorCountItem = 1;
    gGifColorCount = 256;
    gGifPaletteSource = 2;
    gGifReduceToThousands = 0;
    gGifDither = 1;
    gGifShapeTransparency = 1;
    gSliceAnimationMode = 0;
    gWholePageAnimation = 0;
    gAnimationPictureChoice = 1;
    gGifLastFileSize = 0;
}
