/*
 * Works out how many sheets scaled artwork needs and which part of it each sheet shows. The
 * results live in gPrintTileLayout, shared by nearly all the functions here, while gPrintOptions
 * holds the scale and the alignment offsets. The calls build on each other: ComputePrintLayout
 * turns the page rectangle and artwork size into counts and margins, PlaceTileForPage needs those
 * to place one tile, and PrintTileTranslation answers the shift of the tile placed last. The
 * preview functions use the same counts to map points and rectangles to the switches that turn
 * single tiles on or off.
 */
#include "postscript/PrintLayout.h"

#include "render/page/PageGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

PrintTileLayout letter_layout()
{
    // The empty braces zero every field not set below, so the layout starts portrait, unmirrored,
    // uncentred and free to tile.
    PrintTileLayout layout {};
    layout.adjustedPaperRect = { 0, 0, 792, 612 };
    layout.adjustedPageRect = { 0, 0, 792, 612 };
    // The page's raster under its vector objects, as the print options start.
    layout.contentSetting = 1;
    layout.pageWidth = 612;
    layout.pageHeight = 792;
    layout.printScale = 0x10000;
    layout.tileOverlap = 18;
    layout.scalePercent = 100;
    layout.tilesAcross = layout.tilesDown = layout.tileCount = 1;
    for (auto& column : layout.tileEnabled)
        column.fill(1);
    layout.printStyle = 1;
    return layout;
}

// The values follow the field order of PrintOptionsRec, so a field inserted or moved there shifts
// their meaning. The last field, separations, has no value here and starts as 0.
constexpr PrintOptionsRec kInitialPrintOptions = { 1, 0, 0, 100, 1, 1, 18, 9, 1, 1, 1, 1, 1, 1, 0 };

}

PrintTileLayout gPrintTileLayout = letter_layout();
SInt16 gBlackGenerationPercent = 100;
SInt16 gUndercolorRemovalPercent = 100;
PrintOptionsRec gPrintOptions = kInitialPrintOptions;
UInt16 gOutputResolutionFactor = 2;

void lv::reset_print_options()
{
    gPrintOptions = kInitialPrintOptions;
    gOutputResolutionFactor = 2;
}

void lv::reset_print_layout()
{
    gPrintTileLayout = letter_layout();
    gBlackGenerationPercent = 100;
    gUndercolorRemovalPercent = 100;
}

SInt32 ClampPrintScale(SInt32 percent)
{
    // The range is checked before the rounding, which also keeps percent * 10 from overflowing.
    if (percent < 10)
        return 10;
    if (percent > 1000)
        return 1000;
    // Adding 25 before dividing by 50 rounds to the nearest multiple of 5: 127 gives 1295 / 50 =
    // 25, so 125, and 128 gives 1305 / 50 = 26, so 130.
    if (percent >= 125)
        return ((percent * 10 + 25) / 50) * 5;
    return percent;
}

namespace {

// The length a row of sheets reaches, with each overlap counted once, and the number of sheets in
// it.
struct Covering {
    double covered = 0;
    SInt32 count = 0;
};

// Pages of side `side` overlapping by `overlap` until `length` is covered; a count past
// the grid stops the loop (and refuses the layout).
Covering cover(double length, double side, double overlap)
{
    // The first sheet counts with its whole side, each further one with the side less the overlap:
    // a length of 1000 on sides of 612 overlapping by 18 goes from 612 to 1206, so two sheets. The
    // side must exceed the overlap or the sum would not grow.
    Covering c { side, 1 };
    while (c.covered < length && c.count <= kMaxTileSpan) {
        c.covered += side - overlap;
        ++c.count;
    }
    return c;
}

}

// On paramErr the page size and overlap have already been rewritten, while the counts, margins and
// orientation keep their former values.
OSErr ComputePrintLayout(double artWidth, double artHeight, Boolean allowLandscape)
{
    PrintTileLayout& t = gPrintTileLayout;
    const PMRect& page = t.adjustedPageRect;
    const double W = page.right - page.left, H = page.bottom - page.top;
    t.pageWidth = W;
    t.pageHeight = H;
    t.tileOverlap = 18;
    // The comparisons are negated as a whole so that a NaN size is refused as well.
    if (!(W > t.tileOverlap && H > t.tileOverlap) || !(artWidth >= 0 && artHeight >= 0))
        return paramErr; // a covering step of no length would never end
    // One sheet whatever the artwork's size. The margins turn negative when it is larger than the
    // page: a width of 800 on 612 gives -94, so centred artwork hangs over equally on both sides.
    if (t.singlePage) {
        t.landscape = 0;
        t.tilesAcross = t.tilesDown = t.tileCount = 1;
        t.centringMarginH = (W - artWidth) * 0.5;
        t.centringMarginV = (H - artHeight) * 0.5;
        t.multiPage = 0;
        return noErr;
    }
    const Covering acrossP = cover(artWidth, W, t.tileOverlap), downP = cover(artHeight, H, t.tileOverlap);
    // A turned sheet lies with its height across the artwork and its width down it, so H and W
    // change places.
    const Covering acrossL = cover(artWidth, H, t.tileOverlap), downL = cover(artHeight, W, t.tileOverlap);
    const bool portraitFits = acrossP.count <= kMaxTileSpan && downP.count <= kMaxTileSpan;
    const bool landscapeFits = allowLandscape && acrossL.count <= kMaxTileSpan && downL.count <= kMaxTileSpan;
    if (!portraitFits && !landscapeFits)
        return paramErr;
    const SInt32 portrait = acrossP.count * downP.count, landscape = acrossL.count * downL.count;
    bool turned;
    // An orientation that does not fit loses outright, then the sheet count decides. Artwork of
    // 600 by 500 on a page of 612 by 792 takes one sheet either way: upright it leaves 12 and 292
    // spare (280 apart), turned 192 and 112 (80 apart), so it is turned.
    if (!portraitFits || !landscapeFits)
        turned = !portraitFits;
    else if (portrait != landscape)
        turned = portrait > landscape;
    else
        turned = std::fabs((acrossL.covered - artWidth) - (downL.covered - artHeight))
            < std::fabs((acrossP.covered - artWidth) - (downP.covered - artHeight));
    t.landscape = turned ? 1 : 0;
    t.tilesAcross = turned ? acrossL.count : acrossP.count;
    t.tilesDown = turned ? downL.count : downP.count;
    t.tileCount = t.tilesAcross * t.tilesDown;
    const double coveredW = turned ? acrossL.covered : acrossP.covered;
    const double coveredH = turned ? downL.covered : downP.covered;
    t.centringMarginH = (coveredW - artWidth) * 0.5;
    t.centringMarginV = (coveredH - artHeight) * 0.5;
    t.multiPage = t.tileCount > 1 ? 1 : 0;
    return noErr;
}

void PlaceTileForPage(SInt32 page)
{
    PrintTileLayout& t = gPrintTileLayout;
    const SInt32 across = std::max<SInt32>(t.tilesAcross, 1);
    // Pages outside 1 to tileCount fall on the nearest tile. With three tiles across, page 5
    // becomes index 4, which is row 1, column 1.
    const SInt32 index = std::clamp<SInt32>(page - 1, 0, std::max<SInt32>(t.tileCount - 1, 0));
    t.tileRow = SInt16(index / across);
    t.tileColumn = index - t.tileRow * across;
    // Neighbouring tiles start one sheet less the overlap apart. On an upright page 612 wide the
    // step is 594, so column 1, uncentred, is shifted by -594 and its edges are 594 and 1188; the
    // overlap strip beyond runs on to 1206.
    const double stepX = (t.landscape ? t.pageHeight : t.pageWidth) - t.tileOverlap;
    const double stepY = (t.landscape ? t.pageWidth : t.pageHeight) - t.tileOverlap;
    // Centred artwork is moved by the template alignment offsets too (tenths of a millimetre).
    constexpr double kPointsPerTenthMillimetre = 72.0 / 254.0;
    t.tileTranslateX = -t.tileColumn * stepX
        + (t.centre ? t.centringMarginH + gPrintOptions.offsetH * kPointsPerTenthMillimetre : 0);
    t.tileTranslateY = -t.tileRow * stepY
        + (t.centre ? t.centringMarginV + gPrintOptions.offsetV * kPointsPerTenthMillimetre : 0);
    t.tileLeft = -t.tileTranslateX;
    t.tileRight = stepX - t.tileTranslateX;
    t.tileTop = -t.tileTranslateY;
    t.tileBottom = stepY - t.tileTranslateY;
    // These values mean no boundary line. Below, only an edge shared with a neighbouring tile
    // replaces them, so the outer edges of the tiling get no line.
    t.clipLeft = t.clipTop = -32000;
    t.clipRight = t.clipBottom = 32000;
    if (!t.multiPage)
        return;
    if (t.tilesAcross > 1) {
        if (t.tileColumn > 0)
            t.clipLeft = t.tileLeft;
        if (t.tileColumn < t.tilesAcross - 1)
            t.clipRight = t.tileRight;
    }
    if (t.tilesDown > 1) {
        if (t.tileRow > 0)
            t.clipTop = t.tileTop;
        if (t.tileRow < t.tilesDown - 1)
            t.clipBottom = t.tileBottom;
    }
    t.moreRowsBelow = t.tilesDown > 1 && t.tileRow < t.tilesDown - 1;
    t.moreColumnsRight = t.tilesAcross > 1 && t.tileColumn < t.tilesAcross - 1;
}

void PrintTileTranslation(double* x, double* y)
{
    const PrintTileLayout& t = gPrintTileLayout;
    *x = t.tileTranslateX;
    // "90 rotate" on the y-down page turns the artwork's y axis towards the left edge:
    // moving it back by the sheet's width brings the tile onto the sheet.
    *y = t.landscape ? t.tileTranslateY - t.pageWidth : t.tileTranslateY;
}

Boolean IsTileEnabled(SInt32 column, SInt32 row)
{
    const PrintTileLayout& t = gPrintTileLayout;
    if (column < 0 || row < 0 || column >= std::min(t.tilesAcross, kMaxTileSpan)
        || row >= std::min(t.tilesDown, kMaxTileSpan))
        return false;
    // Rows are stored from the bottom up: with three rows, the top row 0 sits at index 2. The
    // index depends on tilesDown, so when that count changes a stored switch belongs to a
    // different row.
    return t.tileEnabled[std::size_t(column)][std::size_t(t.tilesDown - 1 - row)] != 0;
}

void SetTileEnabled(SInt32 column, SInt32 row, Boolean on)
{
    PrintTileLayout& t = gPrintTileLayout;
    if (column < 0 || row < 0 || column >= std::min(t.tilesAcross, kMaxTileSpan)
        || row >= std::min(t.tilesDown, kMaxTileSpan))
        return;
    t.tileEnabled[std::size_t(column)][std::size_t(t.tilesDown - 1 - row)] = on ? 1 : 0;
}

void EnableAllTiles()
{
    // The whole grid is filled, not just the tiles in use, so a later layout with more tiles finds
    // them switched on.
    for (auto& column : gPrintTileLayout.tileEnabled)
        column.fill(1);
}

Boolean IsTiledPrintStyle(UInt16 style)
{
    return (style >= 1 && style <= 9) || style == kPrintStyleTile || (style >= 14 && style <= 17);
}

void ApplyPrintStyleScale()
{
    const PrintTileLayout& t = gPrintTileLayout;
    SInt32 percent = 100;
    switch (t.printStyle) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9:
        percent = 100 + 50 * (t.printStyle - 1);
        break;
    case kPrintStyleTile:
    case kPrintStyleCrop:
        percent = gPrintOptions.scalePercent;
        break;
    case kPrintStyleFit: {
        // The tighter side decides and the cast drops the fraction: a document of 1000 by 1000 on
        // a page of 612 by 792 gives 0.612, so 61 percent.
        const double docW = gPageRect.right - gPageRect.left, docH = gPageRect.bottom - gPageRect.top;
        const double pageW = t.adjustedPageRect.right - t.adjustedPageRect.left;
        const double pageH = t.adjustedPageRect.bottom - t.adjustedPageRect.top;
        // An empty page or document keeps the scale rather than divide by nothing.
        if (docW > 0 && docH > 0 && pageW > 0 && pageH > 0)
            percent = SInt32(float(std::min(pageW / docW, pageH / docH)) * 100.0f);
        else
            percent = gPrintOptions.scalePercent;
        break;
    }
    case 15:
        percent = 50;
        break;
    case 16:
    case 17:
        percent = 800;
        break;
    default:
        break;
    }
    gPrintOptions.scalePercent = ClampPrintScale(percent);
}

Boolean SetPrintStyle(SInt16 choice)
{
    PrintTileLayout& t = gPrintTileLayout;
    switch (choice) {
    case 1: t.printStyle = kPrintStyleFit; t.singlePage = 0; break;
    case 2: t.printStyle = kPrintStyleCrop; t.singlePage = 1; break;
    case 3: t.printStyle = kPrintStyleTile; t.singlePage = 0; break;
    case 4: t.printStyle = 16; break;
    default: return false;
    }
    // Tiles switched off under the former style would otherwise stay missing from the new tiling.
    EnableAllTiles();
    ApplyPrintStyleScale();
    return true;
}

SInt32 ScaleSliderToPercent(SInt32 position)
{
    if (position < 11)
        return 10;
    if (position <= 125)
        return position;
    // Position 126 gives 1325 / 50 = 26, so 130 percent; position 300 gives 10025 / 50 = 200, so
    // 1000, where higher positions stay.
    return std::min<SInt32>(((50 * position - 4975) / 50) * 5, 1000);
}

SInt32 PercentToScaleSlider(SInt32 percent)
{
    // After the clamp a percent above 125 is a multiple of 5, so the division is exact: 130 gives
    // position 126, which ScaleSliderToPercent turns back into 130.
    percent = ClampPrintScale(percent);
    return percent < 125 ? percent : 125 + (percent - 125) / 5;
}

void SetTilesInRect(const Rect& sheet, UInt8 value, const Rect& hit)
{
    const SInt32 across = std::clamp<SInt32>(gPrintTileLayout.tilesAcross, 1, kMaxTileSpan);
    const SInt32 down = std::clamp<SInt32>(gPrintTileLayout.tilesDown, 1, kMaxTileSpan);
    const double w = double(sheet.right - sheet.left) / across, h = double(sheet.bottom - sheet.top) / down;
    if (!(w > 0 && h > 0))
        return;
    // The corners may arrive in either order, so they are sorted before the comparisons.
    const Rect h2 { std::min(hit.top, hit.bottom), std::min(hit.left, hit.right), std::max(hit.top, hit.bottom),
        std::max(hit.left, hit.right) };
    for (SInt32 i = 0; i < across; ++i)
        for (SInt32 j = 0; j < down; ++j) {
            // A cell owns its left and top edges but not its right and bottom ones: on a sheet
            // from 0 to 100 with two columns, a point hit at 50 changes column 1 and not column 0.
            const double l = sheet.left + i * w, tp = sheet.top + j * h;
            // Cells and the hit rectangle meet when they overlap or the hit is a point in
            // the cell.
            if (h2.right < l || h2.left >= l + w || h2.bottom < tp || h2.top >= tp + h)
                continue;
            SetTileEnabled(i, j, value != 0);
        }
}

Boolean FindTileInPreview(const Rect& sheet, Point p, SInt32* column, SInt32* row)
{
    if (p.h < sheet.left || p.h >= sheet.right || p.v < sheet.top || p.v >= sheet.bottom)
        return false;
    const SInt32 across = std::clamp<SInt32>(gPrintTileLayout.tilesAcross, 1, kMaxTileSpan);
    const SInt32 down = std::clamp<SInt32>(gPrintTileLayout.tilesDown, 1, kMaxTileSpan);
    // The offset is multiplied before it is divided, to keep whole-number precision: 45 on a sheet
    // 90 wide with four columns gives 180 / 90, column 2.
    const SInt32 i = std::min<SInt32>((p.h - sheet.left) * across / std::max(1, sheet.right - sheet.left), across - 1);
    const SInt32 j = std::min<SInt32>((p.v - sheet.top) * down / std::max(1, sheet.bottom - sheet.top), down - 1);
    *column = i;
    *row = j;
    return true;
}
