/*
 * Records the contours of a range of outline points as a QuickDraw region, then offsets and paints
 * that region, so the result is a solid fill and an empty region reports false.
 */
#include "render/OutlineNodePainting.h"

#include "foundation/FixedPoint.h"
#include "render/OutlinePointList.h"

#include <algorithm>

UInt8 gPaintOutlineByScanFill;

Boolean PaintOutlineNodes(Handle outline, SInt32 first, SInt32 last, SInt32, SInt16 dh, SInt16 dv, Boolean)
{
    if (!outline || first > last)
        return false;
    last = std::min(last, OutlineLastIndex(outline));
    RgnHandle region = NewRgn();
    if (!region)
        return false;
    // From here to CloseRgn the line calls only build the region; QuickDraw draws nothing until
    // PaintRgn.
    OpenRgn();
    Point start {};
    bool open = false;
    for (SInt32 i = std::max<SInt32>(first, 0); i <= last; ++i) {
        const OutlinePointRecord* p = OutlineRecord(outline, i);
        if (!p)
            break;
        Point pt;
        FixedPointToPoint(&p->point, &pt);
        if (p->kind() == 1 || !open) {
            // A new start first draws the previous contour back to its own start.
            if (open)
                LineTo(start.h, start.v);
            MoveTo(pt.h, pt.v);
            start = pt;
            open = true;
        } else {
            LineTo(pt.h, pt.v);
        }
    }
    if (open)
        LineTo(start.h, start.v);
    CloseRgn(region);
    const bool painted = !EmptyRgn(region);
    if (painted) {
        OffsetRgn(region, dh, dv);
        PaintRgn(region);
    }
    DisposeRgn(region);
    return painted;
}
