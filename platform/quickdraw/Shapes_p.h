// Shape scan conversion as the drawing calls do it, limited to a box, beside the slow
// obvious versions it must agree with (every pixel of the oval tested for a wedge, the pen
// stamped at every point of a line). Results go into region handles (for the tests).
#pragma once

#include "platform/quickdraw/Quickdraw.h"

namespace lv {

// A null limit is no limit.
void wedge_pixels(const Rect& r, short startAngle, short arcAngle, const Rect* limit, RgnHandle out);
void wedge_pixels_reference(const Rect& r, short startAngle, short arcAngle, RgnHandle out);
void line_pixels(Point from, Point to, Point penSize, const Rect* limit, RgnHandle out);
void line_pixels_reference(Point from, Point to, Point penSize, RgnHandle out);

}
