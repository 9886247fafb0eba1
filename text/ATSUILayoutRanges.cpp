/*
 * Copies part of an ATSUI layout into a new layout, and finds the corners of a range's image when
 * its lines are rotated. The copy is built over the same text buffer, so a character offset means
 * the same place in both layouts and soft breaks and line controls move across untranslated. Runs
 * come first, then the layout, then its breaks and controls. Measuring at a slanted angle changes
 * the caller's layout for a moment and puts its rotation back.
 */
#include "text/ATSUILayoutRanges.h"

#include "text/ATSUIAttributes.h"
#include "platform/core/FixMath.h"
#include "platform/core/MacErrors.h"

#include <algorithm>
#include <vector>

namespace {

// The controls a layout or line can carry.
constexpr ATSUAttributeTag kControlTags[] = { kATSULineWidthTag, kATSULineRotationTag, kATSULineDirectionTag,
    kATSULineJustificationFactorTag, kATSULineFlushFactorTag, kATSULineBaselineValuesTag, kATSULineLayoutOptionsTag,
    kATSULineAscentTag, kATSULineDescentTag, kATSUCGContextTag };

// The first call, with no buffer, asks only for the count and the second fills the vector. If the
// count cannot be had, n stays 0 and the layout is treated as having no soft breaks.
std::vector<UniCharArrayOffset> soft_breaks(ATSUTextLayout layout)
{
    ItemCount n = 0;
    ATSUGetSoftLineBreaks(layout, kATSUFromTextBeginning, kATSUToTextEnd, 0, nullptr, &n);
    std::vector<UniCharArrayOffset> breaks(n);
    if (n)
        ATSUGetSoftLineBreaks(layout, kATSUFromTextBeginning, kATSUToTextEnd, n, breaks.data(), &n);
    breaks.resize(n);
    return breaks;
}

OSStatus copy_controls(ATSUTextLayout from, ATSUTextLayout to, const std::vector<UniCharArrayOffset>& lineStarts)
{
    // A control whose read does not answer noErr is skipped, so the new layout keeps its own
    // default for it. Each read sets size, which the matching set call passes on, so one buffer
    // serves values of different lengths.
    for (ATSUAttributeTag tag : kControlTags) {
        UInt8 value[128];
        ByteCount size = 0;
        if (ATSUGetLayoutControl(from, tag, sizeof value, value, &size) == noErr) {
            ATSUAttributeValuePtr v = value;
            if (OSStatus err = ATSUSetLayoutControls(to, 1, &tag, &size, &v); err != noErr)
                return err;
        }
        for (UniCharArrayOffset line : lineStarts) {
            if (ATSUGetLineControl(from, line, tag, sizeof value, value, &size) == noErr) {
                ATSUAttributeValuePtr v = value;
                if (OSStatus err = ATSUSetLineControls(to, line, 1, &tag, &size, &v); err != noErr)
                    return err;
            }
        }
    }
    return noErr;
}

}

OSStatus CopyLayoutRange(ATSUTextLayout layout, UniCharArrayOffset start, UniCharCount length, Boolean wholeLines,
    ATSUTextLayout* result)
{
    if (!result)
        return paramErr;
    *result = nullptr;
    const UniChar* text = nullptr;
    UniCharArrayOffset offset = 0;
    UniCharCount textLength = 0, total = 0;
    OSStatus err = ATSUGetTextLocation(layout, &text, &offset, &textLength, &total);
    if (err != noErr)
        return err;
    const UniCharArrayOffset textEnd = offset + textLength;
    // kATSUFromTextBeginning is a huge unsigned value, so it has to be replaced before the clamp
    // below, which would otherwise turn it into the text's end.
    if (start == kATSUFromTextBeginning || start < offset)
        start = offset;
    start = std::min(start, textEnd);
    // The length is compared with what is left, because start + length could wrap. With text
    // 10..50, start 30 and length 100, 100 exceeds 20 and end becomes 50.
    UniCharArrayOffset end = length == kATSUToTextEnd || length > textEnd - start ? textEnd : start + length;
    std::vector<UniCharArrayOffset> breaks = soft_breaks(layout);
    if (wholeLines) {
        UniCharArrayOffset lineStart = offset, lineEnd = textEnd;
        // With breaks at 20, 40 and 60 in text 0..80, the range 25..45 widens to 20..60. The last
        // break at or before start wins, which relies on the breaks coming in ascending order.
        for (UniCharArrayOffset b : breaks) {
            if (b <= start)
                lineStart = b;
            if (b >= end && b < lineEnd)
                lineEnd = b;
        }
        start = lineStart;
        end = std::max(end, std::min(lineEnd, textEnd));
    }
    if (start == offset && end == textEnd)
        return ATSUCreateAndCopyTextLayout(layout, result);

    // Style runs clipped to the range.
    std::vector<UniCharCount> runLengths;
    std::vector<ATSUStyle> styles;
    // The first run may begin before the range, so lengths count from `at` and not from runStart:
    // runs 0..10 and 10..30 cut to 5..20 give lengths 5 and 10. The style handles are shared with
    // the source layout, not copied, and must outlive the new one.
    for (UniCharArrayOffset at = start; at < end;) {
        ATSUStyle style = nullptr;
        UniCharArrayOffset runStart = 0;
        UniCharCount runLength = 0;
        if ((err = ATSUGetRunStyle(layout, at, &style, &runStart, &runLength)) != noErr)
            return err;
        UniCharArrayOffset runEnd = std::min<UniCharArrayOffset>(runStart + runLength, end);
        runLengths.push_back(runEnd - at);
        styles.push_back(style);
        at = runEnd;
    }
    ATSUTextLayout made = nullptr;
    err = ATSUCreateTextLayoutWithTextPtr(text, start, end - start, total, ItemCount(styles.size()),
        runLengths.data(), styles.data(), &made);
    if (err != noErr)
        return err;
    std::vector<UniCharArrayOffset> lineStarts { start };
    for (UniCharArrayOffset b : breaks) {
        // A break at start is already the first entry of lineStarts, and one at end would open a
        // line outside the copy.
        if (b > start && b < end) {
            ATSUSetSoftLineBreak(made, b);
            lineStarts.push_back(b);
        }
    }
    if ((err = copy_controls(layout, made, lineStarts)) != noErr) {
        ATSUDisposeTextLayout(made);
        return err;
    }
    *result = made;
    return noErr;
}

OSStatus MeasureRotatedTextImage(ATSUTextLayout layout, UniCharArrayOffset start, UniCharCount length, Fixed x,
    Fixed y, MyFixedPoint* topLeft, MyFixedPoint* topRight, MyFixedPoint* bottomRight, MyFixedPoint* bottomLeft)
{
    Fixed rotation = 0;
    OSStatus err = GetLayoutControl(layout, kATSULineRotationTag, 4, &rotation);
    if (err != noErr)
        return err;
    auto set = [](MyFixedPoint* p, Fixed h, Fixed v) {
        if (p)
            *p = { v, h };
    };
    Fixed magnitude = rotation < 0 ? -rotation : rotation;
    // At these angles the image's sides stay level and upright, so the measured rectangle is
    // exact. Its corners are named as they lie on the page, while at other angles the names follow
    // the text as it turns.
    if (rotation == 0 || magnitude == Long2Fix(90) || magnitude == Long2Fix(180)) {
        Rect r;
        if ((err = ATSUMeasureTextImage(layout, start, length, x, y, &r)) != noErr)
            return err;
        set(topLeft, Long2Fix(r.left), Long2Fix(r.top));
        set(topRight, Long2Fix(r.right), Long2Fix(r.top));
        set(bottomRight, Long2Fix(r.right), Long2Fix(r.bottom));
        set(bottomLeft, Long2Fix(r.left), Long2Fix(r.bottom));
        return noErr;
    }
    // Other angles: measured unrotated at the origin, each corner turned by the angle.
    SetLayoutFixedControl(layout, 0, kATSULineRotationTag);
    Rect r;
    err = ATSUMeasureTextImage(layout, start, length, 0, 0, &r);
    // The rotation is restored before the error is looked at, so a failed measurement does not
    // leave the layout unrotated.
    SetLayoutFixedControl(layout, rotation, kATSULineRotationTag);
    if (err != noErr)
        return err;
    // Degrees become radians: 1144/65536 is about pi/180. At 45 degrees the result is 51480, or
    // 0.7855 in Fixed; the product before the division passes the 32-bit range, hence SInt64.
    Fixed radians = Fixed((SInt64(rotation) * 1144) / 65536);
    Fract c = FracCos(radians), s = FracSin(radians);
    // With y growing downward a positive angle turns anticlockwise: at 45 degrees the corner (100,
    // 0) lands about 70.7 right of x and 70.7 above y.
    auto turn = [&](MyFixedPoint* p, SInt16 h, SInt16 v) {
        Fixed fh = Long2Fix(h), fv = Long2Fix(v);
        set(p, x + FracMul(fh, c) + FracMul(fv, s), y + FracMul(fv, c) - FracMul(fh, s));
    };
    turn(topLeft, r.left, r.top);
    turn(topRight, r.right, r.top);
    turn(bottomRight, r.right, r.bottom);
    turn(bottomLeft, r.left, r.bottom);
    return noErr;
}
