// Painting the closed contours of a range of outline-list points through QuickDraw.
//
// LV_STANDIN("render") FIXME: the least the fill mask needs: always through a region; the renderer's own
// scan-line fill (large rectangular ranges, empty regions) comes with it.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

// While set, the fill mask asks for the scan-line fill instead of a region.
extern UInt8 gPaintOutlineByScanFill;

// Paints the contours of points first..last (each closed back to its first point) in the
// current port with the current pen mode, offset by (dh, dv). False when the range's
// bounds are empty and nothing was painted.
Boolean PaintOutlineNodes(Handle outline, SInt32 first, SInt32 last, SInt32 mode, SInt16 dh, SInt16 dv,
    Boolean scanFill);
