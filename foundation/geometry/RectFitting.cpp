/*
 * Shrinks a copy of the source by width and then by height, and centres the outcome in the bounds.
 */
#include "foundation/geometry/RectFitting.h"

namespace {

void scale_rect(Rect* r, float factor)
{
    // The cast truncates toward zero, and the origin is scaled along with the far corner.
    r->top = SInt16(float(r->top) * factor);
    r->left = SInt16(float(r->left) * factor);
    r->bottom = SInt16(float(r->bottom) * factor);
    r->right = SInt16(float(r->right) * factor);
}

}

void FitRectProportionally(const Rect* source, const Rect* bounds, Rect* result)
{
    Rect r = *source;
    const SInt32 boundsWidth = SInt32(bounds->right) - bounds->left;
    const SInt32 boundsHeight = SInt32(bounds->bottom) - bounds->top;
    SInt32 width = SInt32(r.right) - r.left;
    if (width > boundsWidth && width > 0)
        scale_rect(&r, float(boundsWidth) / float(width));
    // Measured again after the width step, since the rectangle may already be low enough. A 400 by
    // 300 source at the origin in 100 by 50 bounds becomes 100 by 75, then 66 by 50.
    SInt32 height = SInt32(r.bottom) - r.top;
    if (height > boundsHeight && height > 0)
        scale_rect(&r, float(boundsHeight) / float(height));
    width = SInt32(r.right) - r.left;
    height = SInt32(r.bottom) - r.top;
    // Centred from the bounds' corner, whatever the source's own origin.
    result->left = SInt16(bounds->left + ((boundsWidth - width) >> 1));
    result->top = SInt16(bounds->top + ((boundsHeight - height) >> 1));
    result->right = SInt16(result->left + width);
    result->bottom = SInt16(result->top + height);
}
