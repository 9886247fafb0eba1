/*
 * Draws and measures UTF-16 text in one style, wrapped at a width, and draws text at the QuickDraw
 * pen. Drawing and measuring share the same layout and line-breaking helpers, so the measured
 * lines are the drawn ones. Each call makes a layout over the caller's characters, which it does
 * not copy, and drops it before returning. The Core Foundation versions copy the string into a
 * buffer and pass that on.
 */
#include "text/ATSUIWrappedText.h"

#include "text/ATSUIAttributes.h"
#include "platform/core/FixMath.h"
#include "platform/core/MacErrors.h"

#include <algorithm>
#include <vector>

namespace {

// A layout of the whole text in one style, disposed of with the object.
struct OwnedLayout {
    // Filled by make_layout. The destructor covers the early error returns of the methods below.
    ATSUTextLayout layout = nullptr;
    ~OwnedLayout()
    {
        if (layout)
            ATSUDisposeTextLayout(layout);
    }
};

OSStatus make_layout(const UniChar* text, UniCharArrayOffset offset, UniCharCount length, UniCharCount total,
    ATSUStyle style, OwnedLayout& out)
{
    UniCharCount run = length;
    return ATSUCreateTextLayoutWithTextPtr(text, offset, length, total, 1, &run, &style, &out.layout);
}

// The end is exclusive and is also the next line's start.
struct TextLine {
    UniCharArrayOffset start;
    UniCharArrayOffset end;
};

// The line breaks at the width: at most as many lines as characters.
OSStatus break_lines(ATSUTextLayout layout, UniCharCount length, Fixed lineWidth, std::vector<TextLine>& lines)
{
    // Counts from 0, so the layout must begin at the start of its buffer, as both callers make it.
    UniCharArrayOffset start = 0;
    while (start < length && lines.size() < length) {
        UniCharArrayOffset end = length;
        OSStatus err = ATSUBreakLine(layout, start, lineWidth, true, &end);
        if (err != noErr && err != kATSULineBreakInWord)
            return err;
        // Keeps at least one character on each line: at a width below any letter, three characters
        // give 0..1, 1..2 and 2..3.
        if (end <= start)
            end = start + 1;
        lines.push_back({ start, end });
        start = end;
    }
    return noErr;
}

SInt16 whole(Fixed f) { return SInt16(FixRound(f)); }

}

OSStatus DrawUniTextWrapped(const UniChar* text, UniCharCount length, ATSUStyle style, Fixed x, Fixed y,
    Fixed lineWidth)
{
    if (!text || !style)
        return paramErr;
    if (length == 0)
        return noErr;
    OwnedLayout owned;
    OSStatus err = make_layout(text, 0, length, length, style, owned);
    if (err != noErr)
        return err;
    if (lineWidth == 0)
        return ATSUDrawText(owned.layout, 0, length, x, y);
    // Measured over the whole text before it is broken, so one tall character spreads all lines
    // alike.
    Fixed ascent = 0, descent = 0;
    if ((err = ATSUMeasureText(owned.layout, 0, length, nullptr, nullptr, &ascent, &descent)) != noErr)
        return err;
    std::vector<TextLine> lines;
    if ((err = break_lines(owned.layout, length, lineWidth, lines)) != noErr)
        return err;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        // The first baseline is y itself. With y 100, ascent 12 and descent 4 the lines sit at
        // 100, 116 and 132. The line number is a plain integer, so the product stays Fixed.
        Fixed lineY = y + Fixed(SInt32(n) * (ascent + descent));
        if ((err = ATSUDrawText(owned.layout, lines[n].start, lines[n].end - lines[n].start, x, lineY)) != noErr)
            return err;
    }
    return noErr;
}

OSStatus MeasureUniTextWrapped(const UniChar* text, UniCharCount length, ATSUStyle style, Fixed lineWidth,
    Rect* bounds)
{
    if (!text || !style || !bounds)
        return paramErr;
    *bounds = Rect {};
    // The bounds are already cleared, so empty text answers an empty rectangle with noErr.
    if (length == 0)
        return noErr;
    OwnedLayout owned;
    OSStatus err = make_layout(text, 0, length, length, style, owned);
    if (err != noErr)
        return err;
    Fixed before = 0, after = 0, ascent = 0, descent = 0;
    if (lineWidth == 0) {
        // The rectangle is relative to a baseline at 0, so its top is negative: ascent 12, descent
        // 4 and a width of 80 after the origin give top -12, left 0, bottom 5 and right 80.
        if ((err = ATSUMeasureText(owned.layout, 0, length, &before, &after, &ascent, &descent)) != noErr)
            return err;
        *bounds = Rect { SInt16(-whole(ascent)), SInt16(-whole(before)), SInt16(whole(descent) + 1), whole(after) };
        return noErr;
    }
    std::vector<TextLine> lines;
    if ((err = break_lines(owned.layout, length, lineWidth, lines)) != noErr)
        return err;
    // The text is not empty here, so there is at least one line and the count less one cannot
    // wrap. Three lines of ascent 12 and descent 4 give top -12 and bottom 2 * 16 + 4 = 36.
    Fixed widest = 0;
    for (const TextLine& line : lines) {
        if ((err = ATSUMeasureText(owned.layout, line.start, line.end - line.start, &before, &after, &ascent,
                 &descent))
            != noErr)
            return err;
        widest = std::max(widest, after);
    }
    // The last line's values, as the lines are drawn one (ascent + descent) apart.
    Fixed height = Fixed(SInt32(lines.size() - 1) * (ascent + descent)) + descent;
    *bounds = Rect { SInt16(-whole(ascent)), SInt16(-whole(before)), whole(height), whole(widest) };
    return noErr;
}

OSStatus DrawUniTextAtPen(const UniChar* text, UniCharArrayOffset offset, UniCharCount length)
{
    if (!text)
        return paramErr;
    ATSUStyle style = nullptr;
    OSStatus err = ATSUCreateStyle(&style);
    if (err != noErr)
        return err;
    err = SetStyleFromPort(style, nullptr, false);
    if (err == noErr)
        err = SetStyleBooleanAttribute(style, true, kATSUNoCaretAngleTag);
    if (err == noErr) {
        // The inner block disposes of the layout before the style it uses is disposed of below.
        OwnedLayout owned;
        // The total stops at the range's end, so characters after it are not part of the layout's
        // buffer.
        err = make_layout(text, offset, length, offset + length, style, owned);
        if (err == noErr) {
            ATSUSetTransientFontMatching(owned.layout, true);
            // Left-to-right lines advance to the caret at the run's end, others to the
            // caret at its start.
            Boolean rightToLeft = false;
            GetLayoutControl(owned.layout, kATSULineDirectionTag, 1, &rightToLeft);
            Fixed advance = 0;
            err = ATSUOffsetToPosition(owned.layout, rightToLeft ? offset : offset + length, &advance);
            Point pen;
            // The pen is read before drawing, and its new place is worked out from this saved
            // point: from h 40 an advance of 25.6 leads to 66. If an error occurs the pen is not
            // moved here.
            GetPen(&pen);
            if (err == noErr)
                err = ATSUDrawText(owned.layout, offset, length, kATSUUseGrafPortPenLoc, kATSUUseGrafPortPenLoc);
            if (err == noErr)
                MoveTo(SInt16(pen.h + FixRound(advance)), pen.v);
        }
    }
    ATSUDisposeStyle(style);
    return err;
}

namespace {

std::vector<UniChar> characters_of(CFStringRef string)
{
    std::vector<UniChar> chars;
    if (!string)
        return chars;
    CFIndex length = CFStringGetLength(string);
    // A negative length would become an enormous size, so it is raised to 0 first.
    chars.resize(std::size_t(std::max<CFIndex>(length, 0)));
    if (length > 0)
        CFStringGetCharacters(string, CFRange { 0, length }, chars.data());
    return chars;
}

}

OSStatus DrawCFStringWrapped(CFStringRef string, ATSUStyle style, Fixed x, Fixed y, Fixed lineWidth)
{
    if (!string)
        return paramErr;
    std::vector<UniChar> chars = characters_of(string);
    // An empty vector may give a null pointer, which DrawUniTextWrapped answers with paramErr.
    // Pointing at this character lets an empty string succeed and draw nothing.
    static const UniChar none = 0;
    return DrawUniTextWrapped(chars.empty() ? &none : chars.data(), UniCharCount(chars.size()), style, x, y, lineWidth);
}

OSStatus MeasureCFStringWrapped(CFStringRef string, ATSUStyle style, Fixed lineWidth, Rect* bounds)
{
    if (!string)
        return paramErr;
    std::vector<UniChar> chars = characters_of(string);
    // Serves the same end when measuring: an empty string gets empty bounds and not paramErr.
    static const UniChar none = 0;
    return MeasureUniTextWrapped(chars.empty() ? &none : chars.data(), UniCharCount(chars.size()), style, lineWidth,
        bounds);
}
