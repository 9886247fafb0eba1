/*
 * Draws dimension lines, each with two arrows and a formatted value between or beside them, singly
 * or as a pair along a page frame. A draw sets the port's font, formats and measures the value,
 * lets a layout function place arrows and text from that width, erases the band if asked, then
 * draws arrows, connecting lines and label. Arrows and lines are QuickDraw strokes, while the
 * label goes through the port's Quartz context. The layout functions work on numbers alone and
 * touch no port.
 */
#include "render/DimensionLines.h"

#include "foundation/MeasurementUnits.h"
#include "foundation/PlaneGeometry.h"
#include "platform/fonts/QuartzText.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/toolbox/Events.h"
#include "render/PortCGContext.h"
#include "shell/Keyboard.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr short kGenevaFont = 3;

void line(SInt32 h1, SInt32 v1, SInt32 h2, SInt32 v2)
{
    MoveTo(SInt16(h1), SInt16(v1));
    LineTo(SInt16(h2), SInt16(v2));
}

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
    if (!BeginPortCGContext())
        return;
    CGContextRef c = gPortCGContext;
    CGContextSetRGBFillColor(c, 0, 0, 0, 1);
    CGContextSelectFont(c, "Geneva", 10, kCGEncodingMacRoman);
    CGContextSetTextDrawingMode(c, kCGTextFill);
    if (turned) {
        CGContextRotateCTM(c, -M_PI / 2);
        // This rotation takes a point (x, y) to (y, -x), so the text starts at (h + 9, v + 9) and
        // runs towards smaller v.
        CGContextShowTextAtPoint(c, -v - 9, h + 9, reinterpret_cast<const char*>(text + 1), text[0]);
    } else {
        CGContextShowTextAtPoint(c, h, v, reinterpret_cast<const char*>(text + 1), text[0]);
    }
    CGContextFlush(c);
    EndPortCGContext();
}

// These settings serve StringWidth, while show_label picks its own font for Quartz; both must stay
// Geneva 10 or the gaps left for the text no longer fit it.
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

// The direction is where the head points, so the 15-pixel shaft trails the opposite way from the
// crossbar. Holding Shift suppresses the arrows alone; the callers still draw their lines and
// label.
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
    // A full string goes without the suffix, since the length byte cannot count past 255.
    if (text[0] < 255)
        text[++text[0]] = gUnitSuffixChar;
}

// Wide spans keep the arrows inside, pointing outwards. Narrower ones put them outside, pointing
// in, with the text still between them if the span is at least w + 2, else on the side with more
// room, the right on a tie. With x1 = 100, x2 = 200 and w = 40, the span of 100 passes 74 and
// textAt is 100 + 30 + 6 = 136.
lv::DimensionLayout lv::horizontal_dimension_layout(SInt16 x1, SInt16 x2, SInt16 outerLeft, SInt16 outerRight, SInt16 w)
{
    const SInt32 span = SInt32(x2) - x1;
    DimensionLayout d {};
    d.wide = span >= w + 34;
    if (d.wide) {
        d.arrowA = x2;
        d.arrowB = x1;
        d.textAt = SInt16(x1 + ((span - w) >> 1) + 6);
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

// textAt lies 9 above the turned text's lower end, matching the shift in show_label. With y1 =
// 100, y2 = 200 and w = 40 it is 200 - 30 - 9 = 161, so the text runs from 170 up to 130, centred
// in the span.
lv::DimensionLayout lv::vertical_dimension_layout(SInt16 y1, SInt16 y2, SInt16 outerTop, SInt16 outerBottom, SInt16 w)
{
    const SInt32 span = SInt32(y2) - y1;
    DimensionLayout d {};
    d.wide = span >= w + 38;
    d.arrowA = d.wide ? y2 : y1;
    d.arrowB = d.wide ? y1 : y2;
    if (d.wide || span >= w + 12)
        d.textAt = SInt16(y2 - ((span - w) >> 1) - 9);
    else if (SInt32(y1) - outerTop <= SInt32(outerBottom) - y2)
        d.textAt = SInt16(y2 + w + 12);
    else
        d.textAt = SInt16(y1 - 30);
    return d;
}

void DrawHorizontalDimension(SInt16 x1, SInt16 x2, SInt16 outerLeft, SInt16 outerRight, SInt16 y, SInt32 value,
    Boolean erase)
{
    // An empty or reversed span draws no dimension, but the old band is still erased on request.
    if (x2 - x1 <= 0) {
        if (erase)
            erase_rect(outerLeft - 16, y - 8, outerRight + 16, y + 10);
        return;
    }
    Str255 text;
    const SInt16 w = begin_dimension(value, text);
    const lv::DimensionLayout d = lv::horizontal_dimension_layout(x1, x2, outerLeft, outerRight, w);
    if (erase)
        erase_rect(outerLeft - 16, y - 8, outerRight + 16, y + 10);
    DrawCompassArrow(d.arrowB, y, 'W');
    DrawCompassArrow(d.arrowA, y, 'E');
    if (d.wide) {
        line(d.arrowB, y, d.textAt - 8, y);
        line(d.arrowA - 8, y, d.textAt + w + 4, y);
    }
    show_label(d.textAt, y - 11 + 15, text, false);
    PenNormal();
    TextFont(kGenevaFont);
    TextFace(bold);
}

void DrawVerticalDimension(SInt16 y1, SInt16 y2, SInt16 outerTop, SInt16 outerBottom, SInt16 x, SInt32 value,
    Boolean erase)
{
    if (y2 - y1 <= 0) {
        if (erase)
            erase_rect(x - 8, outerTop - 16, x + 8, outerBottom + 16);
        return;
    }
    Str255 text;
    const SInt16 w = begin_dimension(value, text);
    const lv::DimensionLayout d = lv::vertical_dimension_layout(y1, y2, outerTop, outerBottom, w);
    if (erase)
        erase_rect(x - 8, outerTop - 16, x + 8, outerBottom + 16);
    DrawCompassArrow(x, d.arrowB, 'N');
    DrawCompassArrow(x, d.arrowA, 'S');
    if (d.wide) {
        line(x, d.arrowB, x, d.textAt - w + 1);
        line(x, d.arrowA - 8, x, d.textAt + 18);
    }
    DrawRotatedLabel(SInt16(x - 4), d.textAt, text);
    PenNormal();
    TextFont(0);
    TextFace(bold);
}

void DrawPageDimensions(const Rect* inner, const Rect* frame, SInt32 widthValue, SInt32 heightValue, const Rect* area)
{
    if (!inner || !frame || !area)
        return;
    // Both bands are cleared before the containment test, so old dimensions vanish even when inner
    // lies outside the frame; the two draws then need no erase of their own.
    erase_rect(area->left - 22, frame->top - 22, area->right + 18, frame->top - 5);
    erase_rect(frame->left - 22, area->top - 22, frame->left - 5, area->bottom + 22);
    if (!IsRectInsideRect(inner, frame))
        return;
    DrawVerticalDimension(inner->top, inner->bottom, frame->top, frame->bottom, SInt16(frame->left - 14), heightValue,
        false);
    DrawHorizontalDimension(inner->left, inner->right, frame->left, frame->right, SInt16(frame->top - 14), widthValue,
        false);
}
