// Band fragments: a first walk over the band's rectangles intersects the columns of every
// row band; a second walk over the result records them.
#include "foundation/geometry/RegionBandFragments.h"

namespace {
// Lies outside the 16-bit coordinate range, so no rectangle's top can equal it.
constexpr SInt32 kNoRowTop = -99999999;

// Working state of one walk (main thread only).
RegionToRectsUPP gFragmentUPP = nullptr;
// CollectBandFragments creates and disposes this one; the callback only changes its contents.
RgnHandle gTargetRgn = nullptr;
// The columns of the row band being read. Like the scratch region, it lives from the init message
// to the terminate message.
RgnHandle gUnionRgn = nullptr;
RgnHandle gScratchRgn = nullptr;
Rect gWalkBounds = { 0, 0, 0, 0 };
SInt32 gRowTop = kNoRowTop;
bool gFirstRect = true;
bool gFirstBand = true;

void set_to_column(RgnHandle rgn, const Rect& column) { RectRgn(rgn, &column); }

void add_column(const Rect& column)
{
    RectRgn(gScratchRgn, &column);
    UnionRgn(gUnionRgn, gScratchRgn, gUnionRgn);
}
}

// Rectangles with the same top are united into one row; a new top closes that row and intersects
// it into the target. Rows spanning 0-100 and then 20-60 with 80-120 leave 20-60 and 80-100.
OSStatus FragmentRowsCallback(UInt16 message, RgnHandle region, const Rect* rect, void* refCon)
{
    auto* f = static_cast<RegionFragments*>(refCon);
    switch (message) {
    case kQDRegionToRectsMsgInit:
        f->fragmentCount = 0;
        gRowTop = kNoRowTop;
        gFirstRect = true;
        gFirstBand = true;
        gUnionRgn = NewRgn();
        gScratchRgn = NewRgn();
        break;
    case kQDRegionToRectsMsgParse: {
        if (gFirstRect) {
            GetRegionBounds(region, &gWalkBounds);
            gFirstRect = false;
        }
        // Each rectangle is stretched to the full height of the walked region. Without this, rows
        // at different heights would never overlap and their intersection would be empty.
        Rect column = { gWalkBounds.top, rect->left, gWalkBounds.bottom, rect->right };
        if (gFirstBand && gRowTop == kNoRowTop) {
            set_to_column(gUnionRgn, column);
            gRowTop = rect->top;
        } else if (rect->top == gRowTop) {
            add_column(column);
        } else {
            // The first finished row seeds the target by copy, because intersecting with the new,
            // empty region would leave nothing.
            if (gFirstBand) {
                CopyRgn(gUnionRgn, gTargetRgn);
                gFirstBand = false;
            }
            SectRgn(gTargetRgn, gUnionRgn, gTargetRgn);
            gRowTop = rect->top;
            set_to_column(gUnionRgn, column);
        }
        if (f->recordPass == 1) {
            if (f->fragmentCount <= 127)
                f->fragments[f->fragmentCount] = column;
            ++f->fragmentCount;
        }
        break;
    }
    case kQDRegionToRectsMsgTerminate:
        // No new top follows the last row, so it is folded in here. If it was also the first row,
        // it becomes the target by copy.
        if (gFirstBand)
            CopyRgn(gUnionRgn, gTargetRgn);
        else
            SectRgn(gTargetRgn, gUnionRgn, gTargetRgn);
        DisposeRgn(gUnionRgn);
        DisposeRgn(gScratchRgn);
        gUnionRgn = gScratchRgn = nullptr;
        break;
    default:
        break;
    }
    return noErr;
}

bool CollectBandFragments(const Rect* band, RegionFragments* f)
{
    if (!gFragmentUPP)
        gFragmentUPP = NewRegionToRectsUPP(FragmentRowsCallback);
    RgnHandle a = NewRgn();
    gTargetRgn = NewRgn();
    RectRgn(a, band);
    SectRgn(a, f->region, a);
    f->recordPass = 0;
    QDRegionToRects(a, kQDParseRegionFromTopLeft, gFragmentUPP, f);
    // The second walk needs its own copy, since the callback rewrites gTargetRgn during that walk
    // too. The copy consists of full-height columns, so each rectangle it reports is one whole
    // fragment, and the init message has reset the count.
    CopyRgn(gTargetRgn, a);
    f->recordPass = 1;
    QDRegionToRects(a, kQDParseRegionFromTopLeft, gFragmentUPP, f);
    bool none = EmptyRgn(a);
    DisposeRgn(a);
    DisposeRgn(gTargetRgn);
    gTargetRgn = nullptr;
    return none;
}

bool FindBandFragments(SInt16 offset, SInt16 height, RegionFragments* f)
{
    Rect band;
    GetRegionBounds(f->region, &band);
    band.bottom = SInt16(band.top + height);
    OffsetRect(&band, 0, offset);
    if (EmptyRect(&band)) {
        f->fragmentCount = 0;
        return true;
    }
    return CollectBandFragments(&band, f);
}
