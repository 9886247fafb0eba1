/*
 * Tests the mouse against square zones around a rectangle's corners, its edge middles or a single
 * point. Results travel partly in globals: the corner test sets gHitHandle and the single-point
 * tests record the point and the grab offset, while the edge test answers through its parameters
 * alone.
 */
#include "model/HandleHitTests.h"

#include "foundation/ToolSelection.h"

#include <algorithm>
#include <cstdlib>

SInt16 gHitHandle = 0;
Point gHitHandlePoint;
Point gHitHandleOffset;

namespace {

// How far from a handle's centre the mouse may be, in pixels.
int tolerance() { return std::clamp<int>(gHandleTolerance, 3, 8); }

bool near(const Point* pt, int v, int h)
{
    return std::abs(pt->v - v) <= tolerance() && std::abs(pt->h - h) <= tolerance();
}

}

Boolean HitTestRectHandles(const Point* pt, Rect r, Point* opposite)
{
    struct Corner {
        SInt16 handle, v, h, ov, oh;
    } const corners[] = {
        { 2, r.top, r.left, r.bottom, r.right },
        { 3, r.top, r.right, r.bottom, r.left },
        { 4, r.bottom, r.left, r.top, r.right },
        { 5, r.bottom, r.right, r.top, r.left },
    };
    // Cleared before the search, so a miss leaves 0; opposite is then left as it was.
    gHitHandle = 0;
    // The first match wins, so in a rectangle smaller than the tolerance the top-left corner comes
    // first.
    for (const Corner& c : corners) {
        if (near(pt, c.v, c.h)) {
            gHitHandle = c.handle;
            if (opposite)
                *opposite = Point { c.ov, c.oh };
            return true;
        }
    }
    return false;
}

Boolean HitTestRectEdges(const Point* pt, Rect r, Point* opposite, SInt16* handle)
{
    const SInt16 midV = SInt16((r.top + r.bottom) / 2);
    const SInt16 midH = SInt16((r.left + r.right) / 2);
    struct Edge {
        SInt16 handle, v, h, ov, oh;
    } const edges[] = {
        { 6, midV, r.left, midV, r.right },
        { 7, midV, r.right, midV, r.left },
        { 8, r.top, midH, r.bottom, midH },
        { 9, r.bottom, midH, r.top, midH },
    };
    for (const Edge& e : edges) {
        if (near(pt, e.v, e.h)) {
            if (handle)
                *handle = e.handle;
            if (opposite)
                *opposite = Point { e.ov, e.oh };
            return true;
        }
    }
    return false;
}

Boolean PointNearPointWithin(Point mouse, Point handle, SInt16 within)
{
    if (std::abs(SInt32(mouse.h) - handle.h) > within || std::abs(SInt32(mouse.v) - handle.v) > within)
        return false;
    // A mouse at v 103, h 48 near a handle at v 100, h 50 gives the offset 3, -2. A hit limits
    // both differences to within, so they fit SInt16.
    gHitHandlePoint = handle;
    gHitHandleOffset = { SInt16(mouse.v - handle.v), SInt16(mouse.h - handle.h) };
    return true;
}

Boolean PointNearPoint(Point mouse, Point handle)
{
    // The limited value is stored back, so a tolerance of 12 becomes 8 for later readers too;
    // tolerance() limits only its own result.
    gHandleTolerance = std::clamp<SInt16>(gHandleTolerance, 3, 8);
    return PointNearPointWithin(mouse, handle, gHandleTolerance);
}
