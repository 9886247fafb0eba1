/*
 * Interpolates rectangles by their top-left and bottom-right corners, and fits one rectangle
 * centred into another with its proportions kept.
 */
#include "render/RectInterpolation.h"

#include "foundation/geometry/PlaneGeometry.h"
#include "platform/core/SafeMath.h"

void InterpolateRect(const Rect* a, const Rect* b, Rect* result, SInt32 num, SInt32 den)
{
    Point topLeft;
    Point bottomRight;
    InterpolatePoint(Point { a->top, a->left }, Point { b->top, b->left }, &topLeft, num, den);
    InterpolatePoint(Point { a->bottom, a->right }, Point { b->bottom, b->right }, &bottomRight, num, den);
    *result = Rect { topLeft.v, topLeft.h, bottomRight.v, bottomRight.h };
}

void FitRectProportionallyInRect(Rect* r, const Rect* frame)
{
    SInt32 w = SInt32(r->right) - r->left;
    SInt32 h = SInt32(r->bottom) - r->top;
    SInt32 fw = SInt32(frame->right) - frame->left;
    SInt32 fh = SInt32(frame->bottom) - frame->top;
    // An empty rectangle or frame has no usable ratio, so r is left unchanged.
    if (w <= 0 || h <= 0 || fw <= 0 || fh <= 0)
        return;
    // The limiting side is chosen by comparing the width-to-height ratios in whole percent.
    SInt32 ratio = w * 100 / h;
    SInt32 frameRatio = fw * 100 / fh;
    SInt32 newW;
    SInt32 newH;
    if (ratio >= frameRatio) {
        newW = fw;
        // The product is taken in 64 bits because two 16-bit extents can multiply past 32 bits.
        newH = SInt32(SInt64(h) * fw / w);
    } else {
        newH = fh;
        newW = SInt32(SInt64(w) * fh / h);
    }
    // Halving drops the remainder: 300 by 200 in a frame 100 wide and 81 high becomes 100 by 66,
    // with 7 rows above and 8 below.
    SInt16 left = SInt16(frame->left + (fw - newW) / 2);
    SInt16 top = SInt16(frame->top + (fh - newH) / 2);
    *r = Rect { top, left, SInt16(top + newH), SInt16(left + newW) };
}
