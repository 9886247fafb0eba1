/*
 * Converts float rectangles and points to QuickDraw's integer and Fixed forms, and tells the byte
 * order of the machine. The conversions fill the caller's structure and return the same pointer,
 * which must not be null.
 */
#include "cocoa/PlainFunctionBridge.h"

#include "platform/core/FixMath.h"

#include <cmath>
#include <cstring>

Boolean GetVisualizerVisibility() { return false; }

Rect* NSRectToRoundedQDRect(Rect* out, float x, float y, float width, float height)
{
    auto r = [](float v) { return SInt16(std::lround(v)); };
    out->top = r(y);
    out->left = r(x);
    // Origin and size are rounded separately, so the size does not vary with the position: y = 0.5
    // and height = 0.5 give top 1 and bottom 2, though the sum is 1.0.
    out->bottom = SInt16(r(y) + r(height));
    out->right = SInt16(r(x) + r(width));
    return out;
}

MyFixedRect* NSRectToFixedRect(MyFixedRect* out, float x, float y, float width, float height)
{
    out->top = X2Fix(y);
    out->left = X2Fix(x);
    out->bottom = X2Fix(double(y) + height);
    out->right = X2Fix(double(x) + width);
    return out;
}

MyFixedRect* NSRectToFixedValues(MyFixedRect* out, float x, float y, float width, float height)
{
    out->top = X2Fix(y);
    out->left = X2Fix(x);
    out->bottom = X2Fix(height);
    out->right = X2Fix(width);
    return out;
}

MyFixedPoint* NSPointToFixedPoint(MyFixedPoint* out, float x, float y)
{
    out->v = X2Fix(y);
    out->h = X2Fix(x);
    return out;
}

Boolean HostIsLittleEndian()
{
    const UInt32 one = 1;
    UInt8 first;
    std::memcpy(&first, &one, 1);
    return first == 1;
}
