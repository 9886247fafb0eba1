/*
 * Tests the mouse against a square around a handle; a miss leaves the last recorded hit unchanged.
 */
#include "shell/HandleHitTest.h"

#include "tools/ShaperHandleState.h"

#include <algorithm>
#include <cstdlib>

Point gHitHandlePoint;
Point gHitHandleOffset;

Boolean PointNearPoint(Point mouse, Point handle)
{
    // The clamped value is written back to the shared global: 12 becomes 8.
    gHandleTolerance = std::clamp<SInt16>(gHandleTolerance, 3, 8);
    if (std::abs(SInt32(mouse.h) - handle.h) > gHandleTolerance
        || std::abs(SInt32(mouse.v) - handle.v) > gHandleTolerance)
        return false;
    gHitHandlePoint = handle;
    gHitHandleOffset = { SInt16(mouse.v - handle.v), SInt16(mouse.h - handle.h) };
    return true;
}
