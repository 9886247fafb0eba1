// The geometry of a print job: the paper and its imageable page, the print scale and
// the tile being printed, and the ink settings of separations.
#pragma once

#include "platform/core/MacErrors.h"
#include "platform/core/MacTypes.h"

#include <array>

// A rectangle in points as the printing system reports it (doubles).
struct PMRect {
    double top, left, bottom, right;
};

struct PrintTileLayout {
    // The paper relative to the imageable page (negative top and left margins), and the
    // imageable page with its origin at its top-left corner.
    PMRect adjustedPaperRect;
    PMRect adjustedPageRect;
    // 1 raster template plus vector objects, 2 raster only, 3 vector objects.
    SInt16 contentSetting;
    UInt8 mirror;
    UInt8 landscape;
    UInt8 multiPage;
    double tileTranslateX;
    double tileTranslateY;
    SInt16 tileRow;
    double pageWidth;
    Fixed printScale;
    // Tiling: the artwork (the page at the print scale) cut into sheets that overlap by
    // tileOverlap points; the tile being printed; a print switch per tile, indexed
    // [column][row counted from the bottom].
    double pageHeight;
    double tileOverlap;
    SInt32 scalePercent;
    SInt32 tilesAcross;
    SInt32 tilesDown;
    SInt32 tileCount;
    SInt32 tileColumn;
    // The artwork centred on the sheets it covers (half their spare width and height).
    UInt8 centre;
    double centringMarginH;
    double centringMarginV;
    std::array<std::array<UInt8, 40>, 40> tileEnabled;
};

// The grid has room for this many columns and rows; a layout that needs more is refused.
constexpr SInt32 kMaxTileSpan = 40;

extern PrintTileLayout gPrintTileLayout;
// Black generation and undercolour removal of process separations, in percent.
extern SInt16 gBlackGenerationPercent;
extern SInt16 gUndercolorRemovalPercent;

// The scale a user may print at: 10 to 1000 percent, from 125 up in steps of 5.
SInt32 ClampPrintScale(SInt32 percent);
// Counts the tiles that cover an artwork of the given size (points, already scaled) on
// the layout's page, portrait or landscape, whichever needs fewer sheets (on a tie the
// one whose spare width and height are nearer equal; portrait when they are equal).
// noErr, or paramErr when more than kMaxTileSpan tiles would be needed either way or
// the page is too small to tile (a side of 18 points or less).
// Without allowLandscape the sheets are portrait whatever the counts.
OSErr ComputePrintLayout(double artWidth, double artHeight, Boolean allowLandscape = true);
// The translation of page p (1-based; left to right, then top to bottom) of the tiles.
void PlaceTileForPage(SInt32 page);
Boolean IsTileEnabled(SInt32 column, SInt32 row);
void SetTileEnabled(SInt32 column, SInt32 row, Boolean on);

namespace lv {
// A US Letter page at 100 percent, vector objects, no tiles.
void reset_print_layout();
}
