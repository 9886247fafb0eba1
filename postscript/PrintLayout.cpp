#include "postscript/PrintLayout.h"

#include <algorithm>
#include <cmath>

namespace {

PrintTileLayout letter_layout()
{
    PrintTileLayout layout {};
    layout.adjustedPaperRect = { 0, 0, 792, 612 };
    layout.adjustedPageRect = { 0, 0, 792, 612 };
    layout.contentSetting = 3;
    layout.pageWidth = 612;
    layout.pageHeight = 792;
    layout.printScale = 0x10000;
    layout.tileOverlap = 18;
    layout.scalePercent = 100;
    layout.tilesAcross = layout.tilesDown = layout.tileCount = 1;
    for (auto& column : layout.tileEnabled)
        column.fill(1);
    return layout;
}

}

PrintTileLayout gPrintTileLayout = letter_layout();
SInt16 gBlackGenerationPercent = 100;
SInt16 gUndercolorRemovalPercent = 100;

void lv::reset_print_layout()
{
    gPrintTileLayout = letter_layout();
    gBlackGenerationPercent = 100;
    gUndercolorRemovalPercent = 100;
}

SInt32 ClampPrintScale(SInt32 percent)
{
    if (percent < 10)
        return 10;
    if (percent > 1000)
        return 1000;
    if (percent >= 125)
        return ((percent * 10 + 25) / 50) * 5;
    return percent;
}

namespace {

struct Covering {
    double covered = 0;
    SInt32 count = 0;
};

// Pages of side `side` overlapping by `overlap` until `length` is covered; a count past
// the grid stops the loop (and refuses the layout).
Covering cover(double length, double side, double overlap)
{
    Covering c { side, 1 };
    while (c.covered < length && c.count <= kMaxTileSpan) {
        c.covered += side - overlap;
        ++c.count;
    }
    return c;
}

}

OSErr ComputePrintLayout(double artWidth, double artHeight, Boolean allowLandscape)
{
    PrintTileLayout& t = gPrintTileLayout;
    const PMRect& page = t.adjustedPageRect;
    const double W = page.right - page.left, H = page.bottom - page.top;
    t.pageWidth = W;
    t.pageHeight = H;
    t.tileOverlap = 18;
    if (!(W > t.tileOverlap && H > t.tileOverlap) || !(artWidth >= 0 && artHeight >= 0))
        return paramErr; // a covering step of no length would never end
    const Covering acrossP = cover(artWidth, W, t.tileOverlap), downP = cover(artHeight, H, t.tileOverlap);
    const Covering acrossL = cover(artWidth, H, t.tileOverlap), downL = cover(artHeight, W, t.tileOverlap);
    const bool portraitFits = acrossP.count <= kMaxTileSpan && downP.count <= kMaxTileSpan;
    const bool landscapeFits = allowLandscape && acrossL.count <= kMaxTileSpan && downL.count <= kMaxTileSpan;
    if (!portraitFits && !landscapeFits)
        return paramErr;
    const SInt32 portrait = acrossP.count * downP.count, landscape = acrossL.count * downL.count;
    bool turned;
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
    const SInt32 index = std::clamp<SInt32>(page - 1, 0, std::max<SInt32>(t.tileCount - 1, 0));
    t.tileRow = SInt16(index / across);
    t.tileColumn = index - t.tileRow * across;
    const double stepX = (t.landscape ? t.pageHeight : t.pageWidth) - t.tileOverlap;
    const double stepY = (t.landscape ? t.pageWidth : t.pageHeight) - t.tileOverlap;
    t.tileTranslateX = -t.tileColumn * stepX + (t.centre ? t.centringMarginH : 0);
    t.tileTranslateY = -t.tileRow * stepY + (t.centre ? t.centringMarginV : 0);
}

Boolean IsTileEnabled(SInt32 column, SInt32 row)
{
    const PrintTileLayout& t = gPrintTileLayout;
    if (column < 0 || row < 0 || column >= std::min(t.tilesAcross, kMaxTileSpan)
        || row >= std::min(t.tilesDown, kMaxTileSpan))
        return false;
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
