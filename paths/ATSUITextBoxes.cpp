/*
 * Draws Unicode text as wrapped lines inside a rectangle, horizontally or turned by -90 degrees.
 * DrawUniTextInBox builds a temporary style and a one-run layout, stores alignment, width and
 * rotation on it as controls, and passes it to DrawLayoutInBox, which reads width and rotation
 * back, breaks the text and draws it. Breaking finishes before drawing starts, because line
 * spacing depends on the largest ascent and descent found.
 */
#include "paths/ATSUITextBoxes.h"

#include "paths/ATSUIAttributes.h"
#include "platform/core/FixMath.h"
#include "platform/core/MacErrors.h"

#include <algorithm>
#include <vector>

OSStatus DrawLayoutInBox(ATSUTextLayout layout, const Rect* box)
{
    if (!box)
        return paramErr;
    const UniChar* text = nullptr;
    UniCharArrayOffset offset = 0;
    UniCharCount length = 0;
    OSStatus err = ATSUGetTextLocation(layout, &text, &offset, &length, nullptr);
    if (err != noErr)
        return err;
    CGContextRef context = nullptr;
    GetLayoutControl(layout, kATSUCGContextTag, sizeof context, &context);
    Fixed rotation = 0;
    GetLayoutControl(layout, kATSULineRotationTag, 4, &rotation);
    const bool vertical = rotation == Long2Fix(-90);
    // Only 0 and -90 degrees are laid out; another angle draws nothing yet still returns noErr.
    if (rotation != 0 && !vertical)
        return noErr;

    Fixed width = 0;
    GetLayoutControl(layout, kATSULineWidthTag, 4, &width);
    // Without a width set on the layout, lines wrap at the box's extent along the text: its height
    // when vertical.
    if (width == 0)
        width = Long2Fix(vertical ? box->bottom - box->top : box->right - box->left);

    // Break into lines, keeping the largest ascent and descent of any line.
    Fixed maxAscent = 0, maxDescent = 0;
    const UniCharArrayOffset end = offset + length;
    std::vector<UniCharArrayOffset> starts;
    for (UniCharArrayOffset start = offset; start < end && starts.size() < length;) {
        UniCharArrayOffset lineEnd = end;
        err = ATSUBreakLine(layout, start, width, true, &lineEnd);
        // A break inside a word only means the word was wider than the line, so it counts as
        // success.
        if (err != noErr && err != kATSULineBreakInWord)
            return err;
        // Each line takes at least one character, so the loop advances even if the break comes
        // back at start.
        lineEnd = std::max(lineEnd, start + 1);
        Fixed ascent = 0, descent = 0;
        if ((err = ATSUMeasureText(layout, start, lineEnd - start, nullptr, nullptr, &ascent, &descent)) != noErr)
            return err;
        maxAscent = std::max(maxAscent, ascent);
        maxDescent = std::max(maxDescent, descent);
        starts.push_back(start);
        start = lineEnd;
    }
    // The closing entry gives the last line its length; for empty text it is the sole entry and
    // nothing is drawn.
    starts.push_back(end);

    Rect port {};
    GrafPtr current = nullptr;
    GetPort(&current);
    if (current)
        GetPortBounds(current, &port);
    // Quartz contexts run upward from the port's bottom.
    Fixed x = Long2Fix(vertical ? box->right : box->left);
    // With port.bottom 400 and box top 100, horizontal text starts from y 300 in a Quartz context
    // and moves down by subtracting.
    Fixed y = context ? Long2Fix(port.bottom - (vertical ? box->bottom : box->top))
                      : Long2Fix(vertical ? box->bottom : box->top);
    const int down = context ? -1 : 1;
    // Lines share one pitch: with maxima 14 and 4, baselines lie 14, 32 and 50 from the starting
    // edge.
    for (std::size_t n = 0; n + 1 < starts.size(); ++n) {
        if (vertical)
            x -= maxAscent;
        else
            y += down * maxAscent;
        if ((err = ATSUDrawText(layout, starts[n], starts[n + 1] - starts[n], x, y)) != noErr)
            return err;
        if (vertical)
            x -= maxDescent;
        else
            y += down * maxDescent;
    }
    return noErr;
}

OSStatus DrawUniTextInBox(const UniChar* text, UniCharCount length, const Rect* box, SInt16 flush,
    Fract justification, SInt16 orientation, Boolean)
{
    if (!text || !box)
        return paramErr;
    ATSUStyle style = nullptr;
    OSStatus err = ATSUCreateStyle(&style);
    if (err != noErr)
        return err;
    ATSUTextLayout layout = nullptr;
    err = SetStyleFromPort(style, nullptr, false);
    if (err == noErr)
        err = SetStyleFixedAttribute(style, Long2Fix(1), kATSUHangingInhibitFactorTag);
    const bool vertical = orientation == 1;
    if (err == noErr && vertical)
        err = SetStyleShortAttribute(style, 1, kATSUVerticalCharacterTag);
    if (err == noErr) {
        UniCharCount run = length;
        err = ATSUCreateTextLayoutWithTextPtr(text, 0, length, length, 1, &run, &style, &layout);
    }
    if (err == noErr) {
        // The share of a line's spare room that goes before it: one half centres, 1 pushes it to
        // the far end.
        Fract factor = 0;
        switch (flush) {
        case -1:
            factor = fract1;
            break;
        case 1:
            factor = fract1 / 2;
            break;
        default: // -2 and 0: the start of left-to-right lines
            break;
        }
        SetLayoutOptions(layout, 1);
        if (factor != 0 || justification != 0) {
            SInt32 extent = vertical ? box->bottom - box->top : box->right - box->left;
            SetLayoutFixedControl(layout, Long2Fix(extent), kATSULineWidthTag);
            SetLayoutFractControl(layout, factor, kATSULineFlushFactorTag);
            SetLayoutFractControl(layout, justification, kATSULineJustificationFactorTag);
            SetLayoutOptions(layout, kATSLineLastNoJustification);
        }
        if (vertical)
            SetLayoutFixedControl(layout, Long2Fix(-90), kATSULineRotationTag);
        err = DrawLayoutInBox(layout, box);
        FrameRect(box);
    }
    // The layout refers to the style, so it is disposed of first.
    if (layout)
        ATSUDisposeTextLayout(layout);
    ATSUDisposeStyle(style);
    return err;
}
