/*
 * Draws text inside a QuickDraw rectangle, broken into lines. DrawUniTextInBox builds a temporary
 * style and layout, stores width, flushness, rotation and Quartz context as layout controls, and
 * passes the layout to DrawLayoutInBox, which reads its settings back from those controls. Fonts
 * are matched before the lines are broken, so the breaks are measured in the fonts that will draw.
 * The layout has to go before the styles its runs use, and the Quartz context has to end before
 * QuickDraw frames the box.
 */
#include "text/ATSUITextBoxes.h"

#include "text/ATSUIAttributes.h"
#include "platform/core/FixMath.h"
#include "platform/core/MacErrors.h"
#include "platform/quartz/QuartzPorts.h"

#include <algorithm>
#include <vector>

// Works in two passes: the first breaks and measures every line, the second draws them. The
// spacing depends on the tallest line, which is not known until the first pass ends, and an error
// while breaking leaves nothing drawn.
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
    if (rotation != 0 && !vertical)
        return noErr;

    // A width of 0 stands for no width set. Vertical lines run along the box's height, so a box
    // 200 wide and 300 high breaks them at 300.
    Fixed width = 0;
    GetLayoutControl(layout, kATSULineWidthTag, 4, &width);
    if (width == 0)
        width = Long2Fix(vertical ? box->bottom - box->top : box->right - box->left);

    // Break into lines, keeping the largest ascent and descent of any line.
    Fixed maxAscent = 0, maxDescent = 0;
    const UniCharArrayOffset end = offset + length;
    // Holds the start of each line and, last, the text's end, so line n is starts[n] to starts[n +
    // 1] and three lines make four entries. Empty text leaves one entry and draws nothing.
    std::vector<UniCharArrayOffset> starts;
    for (UniCharArrayOffset start = offset; start < end && starts.size() < length;) {
        UniCharArrayOffset lineEnd = end;
        // Passing true also records the break in the layout. kATSULineBreakInWord only tells that
        // a word had to be split, so the line is still good.
        err = ATSUBreakLine(layout, start, width, true, &lineEnd);
        if (err != noErr && err != kATSULineBreakInWord)
            return err;
        // Each line takes at least one character; without this a width too narrow for a letter
        // would not move start on.
        lineEnd = std::max(lineEnd, start + 1);
        Fixed ascent = 0, descent = 0;
        if ((err = ATSUMeasureText(layout, start, lineEnd - start, nullptr, nullptr, &ascent, &descent)) != noErr)
            return err;
        maxAscent = std::max(maxAscent, ascent);
        maxDescent = std::max(maxDescent, descent);
        starts.push_back(start);
        start = lineEnd;
    }
    starts.push_back(end);

    Rect port {};
    GrafPtr current = nullptr;
    GetPort(&current);
    if (current)
        GetPortBounds(current, &port);
    // Quartz contexts run upward from the port's bottom.
    // Vertical lines run downward from the box's top, stepping left from its right edge.
    // A Quartz context's x runs from the port's left edge.
    Fixed x = Long2Fix((vertical ? box->right : box->left) - (context ? port.left : 0));
    // With the port's bottom at 400 and the box's top at 100, drawing starts at 300 in Quartz and
    // at 100 in QuickDraw.
    Fixed y = context ? Long2Fix(port.bottom - box->top) : Long2Fix(box->top);
    const int down = context ? -1 : 1;
    // The ascent is added before a line and the descent after it. From a top of 100 with ascent 12
    // and descent 4, QuickDraw baselines fall at 112 and 128; from 300 in Quartz, at 288 and 272.
    // Vertical lines step left the same way, from a right edge of 200 to 188 and 172.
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

namespace {

// Copies of the box's style, one per fallback font, kept for the layout's lifetime: room
// for 10 at first, grown by 10 when full.
class FallbackStyles {
public:
    ~FallbackStyles()
    {
        for (const Entry& e : m_entries)
            ATSUDisposeStyle(e.style);
    }
    // The copy of `base` in `font`, made on first use.
    OSStatus style_for(ATSUStyle base, ATSUFontID font, ATSUStyle* out)
    {
        // Only the font is compared, so one object must serve a single base style. The style
        // handed out still belongs to this object, and callers must not dispose of it.
        for (const Entry& e : m_entries)
            if (e.font == font) {
                *out = e.style;
                return noErr;
            }
        // Growing moves the entries but not the styles they refer to, so handles already given to
        // runs stay good.
        if (m_entries.size() == m_entries.capacity())
            m_entries.reserve(m_entries.capacity() + kGrowth);
        ATSUStyle copy = nullptr;
        OSStatus err = ATSUCreateAndCopyStyle(base, &copy);
        if (err == noErr)
            err = SetStyleFontAttribute(copy, font, kATSUFontTag);
        // A copy that could not take the font is not yet in m_entries, so the destructor would
        // miss it; it is disposed of here.
        if (err != noErr) {
            if (copy)
                ATSUDisposeStyle(copy);
            return err;
        }
        m_entries.push_back({ font, copy });
        *out = copy;
        return noErr;
    }

private:
    static constexpr std::size_t kGrowth = 10;
    struct Entry {
        ATSUFontID font;
        ATSUStyle style;
    };
    std::vector<Entry> m_entries = [] {
        std::vector<Entry> v;
        v.reserve(kGrowth);
        return v;
    }();
};

// Gives the runs the base style's fonts cannot draw a copy of the style in a font that
// can; where no installed font can, drawing is left to transient matching.
OSStatus match_fonts(ATSUTextLayout layout, ATSUStyle base, UniCharCount length, FallbackStyles& copies)
{
    bool unmatched = false;
    // Offsets count from 0, so the layout's text has to begin at the start of its buffer, as
    // DrawUniTextInBox makes it.
    for (UniCharArrayOffset at = 0; at < length;) {
        ATSUFontID font = kATSUInvalidFontID;
        UniCharArrayOffset changed = 0;
        UniCharCount changedLength = 0;
        // Reports the next stretch from `at` that needs another font. If characters 5 to 7 of 20
        // do, changed is 5 and changedLength 3; that run gets the copy and the scan goes on at 8.
        OSStatus status = ATSUMatchFontsToText(layout, at, kATSUToTextEnd, &font, &changed, &changedLength);
        if (status == kATSUFontsMatched) {
            ATSUStyle copy = nullptr;
            if (OSStatus err = copies.style_for(base, font, &copy); err != noErr)
                return err;
            if (OSStatus err = ATSUSetRunStyle(layout, copy, changed, changedLength); err != noErr)
                return err;
        } else if (status == kATSUFontsNotMatched) {
            unmatched = true;
        } else {
            break;
        }
        // An empty stretch would leave `at` in place and the loop would not end.
        if (changedLength == 0)
            break;
        at = changed + changedLength;
    }
    return unmatched ? ATSUSetTransientFontMatching(layout, true) : noErr;
}

// A Quartz context over the current port for the duration, synchronised with its origin
// and clipped to its clip region; none when the port cannot have one.
class PortContext {
public:
    PortContext()
    {
        GetPort(&m_port);
        // Without a context, context() answers null, the layout gets no context control, and
        // DrawLayoutInBox uses QuickDraw coordinates.
        if (!m_port || QDBeginCGContext(m_port, &m_context) != noErr) {
            m_context = nullptr;
            return;
        }
        SyncCGContextOriginWithPort(m_context, m_port);
        Rect bounds;
        GetPortBounds(m_port, &bounds);
        if (RgnHandle clip = NewRgn()) {
            GetPortClipRegion(m_port, clip);
            ClipCGContextToRegion(m_context, &bounds, clip);
            DisposeRgn(clip);
        }
    }
    ~PortContext()
    {
        // Ends the context on the port it was begun on, even if another port has become current
        // since.
        if (m_context)
            QDEndCGContext(m_port, &m_context);
    }
    CGContextRef context() const { return m_context; }

private:
    CGrafPtr m_port = nullptr;
    CGContextRef m_context = nullptr;
};

}

OSStatus DrawUniTextInBox(const UniChar* text, UniCharCount length, const Rect* box, SInt16 flush,
    Fract justification, SInt16 orientation, Boolean fontFallback)
{
    if (!text || !box)
        return paramErr;
    ATSUStyle style = nullptr;
    OSStatus err = ATSUCreateStyle(&style);
    if (err != noErr)
        return err;
    ATSUTextLayout layout = nullptr;
    // Destroyed on return, after the layout below has been disposed of, so the runs do not outlive
    // their styles.
    FallbackStyles copies;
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
        // Fract counts fract1 as 1.0: 0 sets lines at their start, one half centres them and 1
        // moves them to the end.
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
        // Flushness and justification need a line width to work against. When neither is asked
        // for, DrawLayoutInBox takes the same extent from the box.
        if (factor != 0 || justification != 0) {
            SInt32 extent = vertical ? box->bottom - box->top : box->right - box->left;
            SetLayoutFixedControl(layout, Long2Fix(extent), kATSULineWidthTag);
            SetLayoutFractControl(layout, factor, kATSULineFlushFactorTag);
            SetLayoutFractControl(layout, justification, kATSULineJustificationFactorTag);
            SetLayoutOptions(layout, kATSLineLastNoJustification);
        }
        if (vertical)
            SetLayoutFixedControl(layout, Long2Fix(-90), kATSULineRotationTag);
        if (fontFallback)
            err = match_fonts(layout, style, length, copies);
    }
    if (err == noErr) {
        {
            // The box is drawn through a Quartz context of the current port, ended before
            // the frame is drawn.
            PortContext quartz;
            if (CGContextRef context = quartz.context()) {
                ATSUAttributeTag tag = kATSUCGContextTag;
                ByteCount size = sizeof context;
                ATSUAttributeValuePtr value = &context;
                ATSUSetLayoutControls(layout, 1, &tag, &size, &value);
            }
            err = DrawLayoutInBox(layout, box);
        }
        // The frame is drawn even when drawing the lines failed, but not when the style or layout
        // could not be set up.
        FrameRect(box);
    }
    if (layout)
        ATSUDisposeTextLayout(layout);
    ATSUDisposeStyle(style);
    return err;
}
