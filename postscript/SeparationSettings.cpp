/*
 * Holds the separation settings as globals and moves one halftone screen at a time between where
 * it is kept and gScreenEdit. Rows 0 to 4 are kept whole in gInkScreens, later rows in the coarser
 * fields of a colour list entry. A caller loads a row, changes gScreenEdit and stores it under the
 * same row and colour index, because the loaded row is not remembered here.
 */
#include "postscript/SeparationSettings.h"

#include "styles/ColorListRecord.h"
#include "styles/DocumentColorList.h"

#include <algorithm>
#include <iterator>

namespace {
// Round dots; the process inks at their usual angles.
constexpr HalftoneScreen kDefaultInkScreens[6] = { { 4500, 8500, 0 }, { 1500, 6000, 0 }, { 7500, 6000, 0 },
    { 0, 6000, 0 }, { 4500, 6000, 0 }, { 4500, 8500, 0 } };
}

HalftoneScreen gInkScreens[6] = { kDefaultInkScreens[0], kDefaultInkScreens[1], kDefaultInkScreens[2],
    kDefaultInkScreens[3], kDefaultInkScreens[4], kDefaultInkScreens[5] };
HalftoneScreen gScreenEdit;
double gBlackGeneration = 0.75;
double gUndercolorAdjust = 0;
double gUndercolorFactor = 0.6;
UInt8 gShowPlatesTinted = 1;
UInt8 gConvertSpotToProcess = 1;
UInt8 gPrintCompositePlate;
UInt8 gPrintCyanPlate;
UInt8 gPrintMagentaPlate;
UInt8 gPrintYellowPlate;
UInt8 gPrintBlackPlate;
UInt8 gSeparationsOption10;
UInt8 gSeparationsOption11;

namespace {

ColorListRecord* color_entry(SInt16 index)
{
    if (!gColorList || !*gColorList || index < 0 || index >= ColorListCount(gColorList))
        return nullptr;
    return &(*gColorList)->entries[index];
}

}

HalftoneScreen lv::ink_row_screen(SInt16 row, SInt16 colorIndex)
{
    if (row < 0)
        return {};
    if (row < kSixthScreen)
        return gInkScreens[row];
    HalftoneScreen screen {};
    if (const ColorListRecord* e = color_entry(colorIndex)) {
        screen.angle = UInt16(e->screenAngle() * 10);
        // The product can pass 16 bits: a stored frequency of 16383 gives 163830 and is held at
        // 65535 instead of wrapping.
        screen.frequency = UInt16(std::min<UInt32>(e->screenFrequency() * 10u, 0xFFFF));
        screen.dotShape = UInt8(e->screenShape());
    }
    return screen;
}

void LoadInkScreenEdit(SInt16 row, SInt16 colorIndex)
{
    if (row >= 0 && row < kSixthScreen)
        gScreenEdit = gInkScreens[row];
    else
        gScreenEdit = lv::ink_row_screen(row, colorIndex);
}

void StoreInkScreenEdit(SInt16 row, SInt16 colorIndex)
{
    if (row >= 0 && row < kSixthScreen) {
        gInkScreens[row] = gScreenEdit;
        return;
    }
    if (ColorListRecord* e = color_entry(colorIndex)) {
        // The division drops the last hundredth digit, so 4507 is stored as 450 and loads back as
        // 4500. The limits match the masks 0xFFF and 0x3FFF, and a missing entry stores nothing.
        e->set_screenAngle(UInt16(std::min(gScreenEdit.angle / 10, 0xFFF)));
        e->set_screenFrequency(UInt16(std::min(gScreenEdit.frequency / 10, 0x3FFF)));
        e->set_screenShape(UInt16(gScreenEdit.dotShape & 7));
    }
}

void lv::reset_separation_settings()
{
    // These values repeat the initializers above, so a changed default has to be changed in both
    // places.
    std::copy(std::begin(kDefaultInkScreens), std::end(kDefaultInkScreens), gInkScreens);
    gScreenEdit = {};
    gBlackGeneration = 0.75;
    gUndercolorAdjust = 0;
    gUndercolorFactor = 0.6;
    gShowPlatesTinted = 1;
    gConvertSpotToProcess = 1;
    gPrintCompositePlate = gPrintCyanPlate = gPrintMagentaPlate = gPrintYellowPlate = gPrintBlackPlate = 0;
    gSeparationsOption10 = gSeparationsOption11 = 0;
}
