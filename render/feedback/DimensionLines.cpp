/*
 * Draws measured spans as QuickDraw arrows and lines, with the formatted value shown through
 * Quartz. The horizontal and vertical entry points both end in draw_dimension, which sets the
 * port's font, formats and measures the value, asks the axis's layout function where the parts go,
 * then erases, draws the arrows, joins them to the text and places the label. The layout functions
 * touch no port and work only from the coordinates and text width handed to them.
 * DrawPageDimensions clears its two bands itself and calls both entry points without erasing.
 */
#include "render/feedback/DimensionLines.h"

#include "foundation/MeasurementUnits.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "platform/fonts/QuartzText.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/toolbox/Events.h"
#include "render/PortCGContext.h"
#include "foundation/Keyboard.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The QuickDraw font number used for measuring; show_label picks the face by name, and the layout
// fits only while both mean Geneva at 10 points.
constexpr short kGenevaFont = 3;

void line(SInt32 h1, SInt32 v1, SInt32 h2, SInt32 v2)
{
    MoveTo(SInt16(h1), SInt16(v1));
    LineTo(SInt16(h2), SInt16(v2));
}

// Builds a Pascal string, length in byte 0 and characters from byte 1. An SInt32 needs at most 11
// characters, so the cap of 250 is not reached and the formatting has room to lengthen the text.
void value_text(SInt32 value, Str255 text)
{
    const std::string digits = std::to_string(value);
    const std::size_t n = std::min<std::size_t>(digits.size(), 250);
    text[0] = UInt8(n);
    std::copy_n(digits.begin(), n, text + 1);
    FormatDimensionValue(text);
}

// The value's text through the port's Quartz context, Geneva 10 in black, its baseline
// starting at (h, v), turned a quarter upwards when asked.
void show_label(double h, double v, ConstStr255Param text, bool turned)
{
    // Without a context only the label is left out; the arrows and lines come from QuickDraw and
    // do not depend on it.
    if (!BeginPortCGContext())
        return;
    CGContextRef c = gPortCGContext;
    CGContextSetRGBFillColor(c, 0, 0, 0, 1);
    CGContextSelectFont(c, "Geneva", 10, kCGEncodingMacRoman);
    CGContextSetTextDrawingMode(c, kCGTextFill);
    if (turned) {
        // After the quarter turn a text point (x, y) lands at (y, -x), so the label starts at (h +
        // 9, v + 9): 100, 200 becomes 109, 209. The vertical layout and draw_dimension count on
        // these nine pixels.
        CGContextRotateCTM(c, -M_PI / 2);
        CGContextShowTextAtPoint(c, -v - 9, h + 9, reinterpret_cast<const char*>(text + 1), text[0]);
    } else {
        CGContextShowTextAtPoint(c, h, v, reinterpret_cast<const char*>(text + 1), text[0]);
    }
    CGContextFlush(c);
    EndPortCGContext();
}

void dimension_pen()
{
    TextFont(kGenevaFont);
    TextSize(10);
    TextMode(srcXor);
    TextFace(0);
    PenNormal();
}

void erase_rect(SInt32 left, SInt32 top, SInt32 right, SInt32 bottom)
{
    Rect r { SInt16(top), SInt16(left), SInt16(bottom), SInt16(right) };
    EraseRect(&r);
}

// Sets the pen and text of a dimension line and formats the value; its width.
SInt16 begin_dimension(SInt32 value, Str255 text)
{
    dimension_pen();
    value_text(value, text);
    return StringWidth(text);
}

} // namespace

// The tip sits one pixel inside the bar and the shaft is 15 pixels long. 'E' is set 3 pixels to
// the left: for h = 100 its bar is at 97 and its shaft begins at 82, while 'W' has its bar at 100
// and its shaft reaches 115. Shift hides the arrows only; draw_dimension still draws its gap lines
// and the value.
void DrawCompassArrow(SInt16 h, SInt16 v, char direction)
{
    if (IsKeyDown(kVK_Shift))
        return;
    switch (direction) {
    case 'N':
        line(h - 7, v, h + 7, v);
        line(h, v + 15, h, v);
        line(h, v + 1, h - 4, v + 5);
        line(h, v + 1, h + 4, v + 5);
        break;
    case 'S':
        line(h - 7, v, h + 7, v);
        line(h, v - 15, h, v);
        line(h, v - 1, h - 4, v - 5);
        line(h, v - 1, h + 4, v - 5);
        break;
    case 'E':
        line(h - 3, v - 7, h - 3, v + 7);
        line(h - 18, v, h - 3, v);
        line(h - 4, v, h - 8, v - 4);
        line(h - 4, v, h - 8, v + 4);
        break;
    case 'W':
        line(h, v - 7, h, v + 7);
        line(h + 15, v, h, v);
        line(h + 1, v, h + 5, v - 4);
        line(h + 1, v, h + 5, v + 4);
        break;
    default:
        break;
    }
}

void DrawRotatedLabel(SInt16 h, SInt16 v, ConstStr255Param text) { show_label(h, v, text, true); }

void FormatDimensionValue(Str255 text)
{
    FormatHundredths(text);
    // The length byte holds 255 at most; without this test the increment would wrap it to 0.
    if (text[0] < 255)
        text[++text[0]] = gUnitSuffixChar;
}

// For x1 = 100, x2 = 200 and w = 30 the span is wide (100 >= 64): the text covers 141 to 171 and
// the lines stop at 133 and 175. A narrow layout leaves both gap fields at zero, so they mean
// something only when `wide` is set.
lv::DimensionLayout lv::horizontal_dimension_layout(SInt16 x1, SInt16 x2, SInt16 outerLeft, SInt16 outerRight, SInt16 w)
{
    const SInt32 span = SInt32(x2) - x1;
    DimensionLayout d {};
    d.wide = span >= w + 34;
    if (d.wide) {
        d.arrowA = x2;
        d.arrowB = x1;
        d.textAt = SInt16(x1 + ((span - w) >> 1) + 6);
        d.gapFromB = SInt16(d.textAt - 8);
        d.gapFromA = SInt16(d.textAt + w + 4);
    } else {
        d.arrowA = x1;
        d.arrowB = x2;
        if (span >= w + 2)
            d.textAt = SInt16(x1 + ((span - w) >> 1) + 2);
        else if (SInt32(x1) - outerLeft > SInt32(outerRight) - x2)
            d.textAt = SInt16(x1 - w - 14);
        else
            d.textAt = SInt16(x2 + 16);
    }
    return d;
}

// The label really starts at textAt + 9 and runs upwards. For y1 = 100, y2 = 200 and w = 30,
// textAt is 156, the text covers 165 up to 135, and the lines stop at 127 and 174.
lv::DimensionLayout lv::vertical_dimension_layout(SInt16 y1, SInt16 y2, SInt16 outerTop, SInt16 outerBottom, SInt16 w)
{
    const SInt32 span = SInt32(y2) - y1;
    DimensionLayout d {};
    d.wide = span >= w + 38;
    d.arrowA = d.wide ? y2 : y1;
    d.arrowB = d.wide ? y1 : y2;
    // Below the span the text's width is added because it grows back up towards y2; above, it
    // grows away from y1 and needs no width. Equal room goes below.
    if (d.wide || span >= w + 12)
        d.textAt = SInt16(y2 - ((span - w) >> 1) - 9);
    else if (SInt32(y1) - outerTop <= SInt32(outerBottom) - y2)
        d.textAt = SInt16(y2 + w + 12);
    else
        d.textAt = SInt16(y1 - 30);
    if (d.wide) {
        d.gapFromB = SInt16(d.textAt - w + 1);
        d.gapFromA = SInt16(d.textAt + 18);
    }
    return d;
}

namespace {

enum class Axis { Horizontal, Vertical };

// A point `along` the axis on the line that lies `across` it.
Point on_line(Axis axis, SInt32 along, SInt32 across)
{
    // Point lists v before h, so the horizontal axis puts `across` first.
    return axis == Axis::Horizontal ? Point { SInt16(across), SInt16(along) } : Point { SInt16(along), SInt16(across) };
}

void segment(Axis axis, SInt32 from, SInt32 to, SInt32 across)
{
    const Point a = on_line(axis, from, across), b = on_line(axis, to, across);
    line(a.h, a.v, b.h, b.v);
}

// The band a dimension line erases: the room beside the span along the axis, a little
// more below (or right of) the line than above it when horizontal.
void erase_band(Axis axis, SInt32 outer1, SInt32 outer2, SInt32 across)
{
    if (axis == Axis::Horizontal)
        erase_rect(outer1 - 16, across - 8, outer2 + 16, across + 10);
    else
        erase_rect(across - 8, outer1 - 16, across + 8, outer2 + 16);
}

// One dimension line of the span a1..a2 along the axis, on the line `across` it; the
// outer bounds say where a span too short for its value has room beside it.
void draw_dimension(Axis axis, SInt16 a1, SInt16 a2, SInt16 outer1, SInt16 outer2, SInt16 across, SInt32 value,
    Boolean erase)
{
    // An empty or reversed span draws nothing but still clears its band, so an earlier dimension
    // does not linger.
    if (a2 - a1 <= 0) {
        if (erase)
            erase_band(axis, outer1, outer2, across);
        return;
    }
    const bool horizontal = axis == Axis::Horizontal;
    Str255 text;
    // Has to precede the layout: the width is measured in the font this call sets on the port.
    const SInt16 w = begin_dimension(value, text);
    const lv::DimensionLayout d = horizontal ? lv::horizontal_dimension_layout(a1, a2, outer1, outer2, w)
                                             : lv::vertical_dimension_layout(a1, a2, outer1, outer2, w);
    if (erase)
        erase_band(axis, outer1, outer2, across);
    const Point b = on_line(axis, d.arrowB, across), a = on_line(axis, d.arrowA, across);
    DrawCompassArrow(b.h, b.v, horizontal ? 'W' : 'N');
    DrawCompassArrow(a.h, a.v, horizontal ? 'E' : 'S');
    if (d.wide) {
        segment(axis, d.arrowB, d.gapFromB, across);
        // Starts on arrow A's shaft, 8 pixels back from its place, and runs towards the text.
        segment(axis, d.arrowA - 8, d.gapFromA, across);
    }
    if (horizontal)
        show_label(d.textAt, across - 11 + 15, text, false);
    else
        DrawRotatedLabel(SInt16(across - 4), d.textAt, text);
    // The port is left with a normal pen, bold face and the axis's font, not with the settings it
    // came with.
    PenNormal();
    TextFont(horizontal ? kGenevaFont : 0);
    TextFace(bold);
}

} // namespace

void DrawHorizontalDimension(SInt16 x1, SInt16 x2, SInt16 outerLeft, SInt16 outerRight, SInt16 y, SInt32 value,
    Boolean erase)
{
    draw_dimension(Axis::Horizontal, x1, x2, outerLeft, outerRight, y, value, erase);
}

void DrawVerticalDimension(SInt16 y1, SInt16 y2, SInt16 outerTop, SInt16 outerBottom, SInt16 x, SInt32 value,
    Boolean erase)
{
    draw_dimension(Axis::Vertical, y1, y2, outerTop, outerBottom, x, value, erase);
}

void DrawPageDimensions(const Rect* inner, const Rect* frame, SInt32 widthValue, SInt32 heightValue, const Rect* area)
{
    if (!inner || !frame || !area)
        return;
    // Both bands are cleared before either dimension is drawn, because they can meet at the
    // frame's top left corner and a later erase would cut into the other line. When `inner` is not
    // inside `frame` they stay blank.
    erase_rect(area->left - 22, frame->top - 22, area->right + 18, frame->top - 5);
    erase_rect(frame->left - 22, area->top - 22, frame->left - 5, area->bottom + 22);
    if (!IsRectInsideRect(inner, frame))
        return;
    DrawVerticalDimension(inner->top, inner->bottom, frame->top, frame->bottom, SInt16(frame->left - 14), heightValue,
        false);
    DrawHorizontalDimension(inner->left, inner->right, frame->left, frame->right, SInt16(frame->top - 14), widthValue,
        false);
}
