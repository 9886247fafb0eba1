#include "render/ArcBandOutline.h"

#include "foundation/geometry/ArcBands.h"
#include "paths/PathNodeList.h"
#include "paths/PathRecords.h"

namespace {

void append(const CGPoint& p, UInt16 kind) { AppendPathNode(X2Fix(p.x), X2Fix(p.y), kind, false); }

void append_element(void*, const CGPathElement* element)
{
    const CGPoint* p = element->points;
    switch (element->type) {
    case kCGPathElementMoveToPoint:
        append(p[0], kPathMove);
        break;
    case kCGPathElementAddLineToPoint:
        append(p[0], kPathLine);
        break;
    case kCGPathElementAddCurveToPoint:
        if (p[0].x == p[1].x && p[0].y == p[1].y && p[1].x == p[2].x && p[1].y == p[2].y)
            break;
        append(p[0], kPathControl1);
        append(p[1], kPathControl2);
        append(p[2], kPathCurveEnd);
        break;
    case kCGPathElementCloseSubpath:
        append(CGPoint {}, kPathClose);
        break;
    default:
        break;
    }
}

}

void AppendCGPathToPathNodeList(CGPathRef path)
{
    if (path)
        CGPathApply(path, nullptr, append_element);
}

void AppendArcBandOutline(const DistortionRecF* recF, Boolean roundEnds)
{
    if (!recF)
        return;
    CGRect bounds;
    FixedRectToCGRect(&recF->boundsF, &bounds);
    const float outer = float(bounds.size.width / 2);
    const float inner = float(outer - bounds.size.width * recF->arcThickness / 20000.0);
    const double first = recF->arcStartAngle - 90.0;
    const double last = first + recF->arcExtent;
    // The arcs turn with the record's build direction (clockwise on screen when it is 0),
    // so the angles are ordered by the same byte: either way the band covers the sweep
    // from the start angle clockwise by the extent.
    const bool reversed = recF->buildFromTop != 0;
    CGMutablePathRef path = CreateArcBandPath(float(bounds.origin.x + bounds.size.width / 2),
        float(bounds.origin.y + bounds.size.height / 2), inner, outer, reversed ? first : last, reversed ? last : first,
        recF, roundEnds);
    if (!path)
        return;
    AppendCGPathToPathNodeList(path);
    CGPathRelease(path);
}
