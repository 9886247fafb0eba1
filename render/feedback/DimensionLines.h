// Engineering dimension lines of a page's width and height, as the new-document chooser and
// the print set-up show them: arrows to bars at the measured span and the value in the
// display unit, drawn on the current port (the values through its Quartz context).
#pragma once

#include "platform/quickdraw/Quickdraw.h"

// An arrow with a bar at (h, v), pointing 'N', 'S', 'E' or 'W' (other characters draw
// nothing); nothing while the Shift key is held.
void DrawCompassArrow(SInt16 h, SInt16 v, char direction);
// The text turned a quarter to read upwards, Geneva 10 in black, from the point (h, v).
void DrawRotatedLabel(SInt16 h, SInt16 v, ConstStr255Param text);
// A measured value (hundredths) as the dimension lines show it, in place: at least three
// digits, a point before the last two and the unit character: 5 gives "0.05", 1250
// "12.50".
void FormatDimensionValue(Str255 text);
// The dimension of the span x1..x2 (or y1..y2) on the line y (or x); the outer bounds say
// where there is room beside a span too short for its value. With `erase` the band of the
// line is erased first.
void DrawHorizontalDimension(SInt16 x1, SInt16 x2, SInt16 outerLeft, SInt16 outerRight, SInt16 y, SInt32 value,
    Boolean erase);
void DrawVerticalDimension(SInt16 y1, SInt16 y2, SInt16 outerTop, SInt16 outerBottom, SInt16 x, SInt32 value,
    Boolean erase);
// Erases the bands above and left of `frame` and, when `inner` lies inside `frame`, draws
// inner's height to its left and its width above it.
void DrawPageDimensions(const Rect* inner, const Rect* frame, SInt32 widthValue, SInt32 heightValue, const Rect* area);

namespace lv {
// Where a horizontal dimension puts its parts for a span and a value w pixels wide: wide
// spans have their arrows inside pointing out to the bars and gap lines beside the text;
// narrow ones have the arrows outside pointing in, the text centred or, when it does not
// fit, beside the span on the side with more room.
struct DimensionLayout {
    bool wide;
    SInt16 textAt;  // the text's left edge (horizontal) or baseline (vertical)
    SInt16 arrowA;  // the 'E' (or 'S') arrow's place along the line
    SInt16 arrowB;  // the 'W' (or 'N') arrow's place
    SInt16 gapFromB; // wide spans: where the line from arrow B stops short of the text
    SInt16 gapFromA; // and where the line back to arrow A starts beyond it
};
DimensionLayout horizontal_dimension_layout(SInt16 x1, SInt16 x2, SInt16 outerLeft, SInt16 outerRight, SInt16 w);
DimensionLayout vertical_dimension_layout(SInt16 y1, SInt16 y2, SInt16 outerTop, SInt16 outerBottom, SInt16 w);
}
