// Picture Utilities stand-in: the colours of pictures and pixel maps.
//
// A colour-information record collects the colours of every picture and pixel map recorded
// into it (pictures are drawn into a 32-bit world of their frame, at most 2048 pixels a
// side) and returns the most frequent colours as a colour table (popular method; colours
// are counted at 5 bits a channel and averaged within a bucket). Shape counts are not
// collected (FIXME: the opcode counters of the record stay 0).
#pragma once

#include "platform/quickdraw/Palettes.h"
#include "platform/quickdraw/Quickdraw.h"

using PictInfoID = long;

struct PictInfo {
    SInt16 version;
    SInt32 uniqueColors;
    PaletteHandle thePalette;
    CTabHandle theColorTable;
    Fixed hRes;
    Fixed vRes;
    SInt16 depth;
    Rect sourceRect;
    SInt32 textCount, lineCount, rectCount, rRectCount, ovalCount, arcCount, polyCount, regionCount;
    SInt32 bitMapCount, pixMapCount, commentCount, uniqueComments;
    Handle commentHandle;
    SInt32 uniqueFonts;
    Handle fontHandle;
    Handle fontNamesHandle;
    SInt32 reserved1, reserved2;
};

enum : SInt16 {
    returnColorTable = 0x0001,
    returnPalette = 0x0002,
    recordComments = 0x0004,
    recordFontInfo = 0x0008,
    suppressBlackAndWhite = 0x0010,
};

enum : SInt16 { systemMethod = 0, popularMethod = 1, medianMethod = 2 };

// colorsRequested must be 1…256 when a table or palette is asked for (colorsRequestedErr);
// an unknown record is pictInfoIDErr; a version other than 0 is pictInfoVersionErr.
OSErr NewPictInfo(PictInfoID* thePictInfoID, SInt16 verb, SInt16 colorsRequested, SInt16 colorPickMethod, SInt16 version);
OSErr RecordPictInfo(PictInfoID thePictInfoID, PicHandle thePictHandle);
OSErr RecordPixMapInfo(PictInfoID thePictInfoID, PixMapHandle thePixMapHandle);
OSErr RetrievePictInfo(PictInfoID thePictInfoID, PictInfo* thePictInfo, SInt16 colorsRequested);
OSErr DisposePictInfo(PictInfoID thePictInfoID);
OSErr GetPictInfo(PicHandle thePictHandle, PictInfo* thePictInfo, SInt16 verb, SInt16 colorsRequested,
    SInt16 colorPickMethod, SInt16 version);
OSErr GetPixMapInfo(PixMapHandle thePixMapHandle, PictInfo* thePictInfo, SInt16 verb, SInt16 colorsRequested,
    SInt16 colorPickMethod, SInt16 version);
