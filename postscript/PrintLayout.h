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
    // The current tile's edges in artwork points, the limits of its boundary lines
    // (-32000 and 32000 where no inner tile edge applies), and whether another row lies
    // below it and another column right of it.
    double tileLeft, tileRight, tileTop, tileBottom;
    double clipLeft, clipRight, clipTop, clipBottom;
    UInt8 moreRowsBelow;
    UInt8 moreColumnsRight;
    // The print style (the options dialog's style popup): 1 to 9 fixed scales of 100 to
    // 500 percent, 11 tile, 12 crop to page, 14 fit to page, 15 half size, 16 and 17 800
    // percent. singlePage: the artwork goes on one sheet, never tiled.
    UInt16 printStyle;
    UInt8 singlePage;
};

enum : UInt16 {
    kPrintStyleTile = 11,
    kPrintStyleCrop = 12,
    kPrintStyleFit = 14,
};

// The settings of the print options dialog, kept between its openings.
struct PrintOptionsRec {
    SInt32 copies;
    // Tenths of a millimetre (the template alignment dialog sets them).
    SInt32 offsetV;
    SInt32 offsetH;
    SInt32 scalePercent;
    UInt16 resolutionChoice;
    UInt16 contentSetting;
    // The checked items of the two choice groups of the Print Marks menu.
    UInt16 marksChoiceB;
    UInt16 marksChoiceA;
    UInt8 centreV;
    UInt8 centreH;
    UInt8 option15;
    UInt8 option6;
    UInt16 paperItem;
    UInt16 printerItem;
    UInt8 mirror;
    // The Expert Options menu's Colour Separations switch: the job prints one sheet per
    // ink.
    UInt8 separations;
};

extern PrintOptionsRec gPrintOptions;
// The output resolution factor: raster output is made at factor x 100 percent.
extern UInt16 gOutputResolutionFactor;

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
// The translation the page writes for the current tile: on landscape sheets it follows
// a quarter turn, after which the sheet's width lies across the artwork's y axis.
void PrintTileTranslation(double* x, double* y);
Boolean IsTileEnabled(SInt32 column, SInt32 row);
void SetTileEnabled(SInt32 column, SInt32 row, Boolean on);

// The scale of the print style into gPrintOptions.scalePercent (clamped); fit to page
// takes the largest scale at which the document page fits the imageable page.
void ApplyPrintStyleScale();
// 1 fit, 2 crop, 3 tile, 4 800 percent: the style, its single-page switch and scale, and
// every tile enabled. False for any other choice, which changes nothing.
Boolean SetPrintStyle(SInt16 choice);
Boolean IsTiledPrintStyle(UInt16 style);
// The scale slider runs from 10 to 300: positions up to 125 are percents, each step past
// 125 is 5 percent more (to 1000).
SInt32 ScaleSliderToPercent(SInt32 position);
SInt32 PercentToScaleSlider(SInt32 percent);
// The preview sheet is the artwork's covering drawn upright, cut into tilesAcross x
// tilesDown equal cells. Sets the enable flag of every tile whose cell meets the hit
// rectangle (top-down coordinates).
void SetTilesInRect(const Rect& sheet, UInt8 value, const Rect& hit);
// The column and row (from the top) of the tile whose preview cell holds the point;
// false outside the sheet.
Boolean FindTileInPreview(const Rect& sheet, Point p, SInt32* column, SInt32* row);
void EnableAllTiles();

namespace lv {
// A US Letter page at 100 percent, vector objects, no tiles.
void reset_print_layout();
// The print options as the program starts.
void reset_print_options();
}
