/*
 * Lays out UTF-16 text in styled runs and answers measuring, breaking, caret, drawing and glyph
 * queries about it. shape_line is the centre: it clips each run to the asked range, picks faces,
 * shapes and places the glyphs along one pen. Drawing and image measuring go on through
 * lay_out_line, which justifies, flushes and runs the client's override, while the other queries
 * use the natural line. A layout borrows its text and its styles, so both must outlive it. Offsets
 * are absolute in the text buffer, and internal positions are doubles in points with y down,
 * converted to Fixed at the interface.
 */
#include "platform/fonts/ATSUnicode.h"

#include "platform/core/FixMath.h"
#include "platform/core/MacErrors.h"
#include "platform/core/MacRoman.h"
#include "platform/fonts/ATSUGlyphPaths.h"
#include "platform/fonts/ATSUStyle_p.h"
#include "platform/fonts/FontOutlines_p.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/fonts/Fonts.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/quickdraw/Quickdraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

using Bytes = std::vector<UInt8>;
using AttributeMap = std::map<ATSUAttributeTag, Bytes>;


// Runs follow one another from the layout's offset and store lengths only, so code that needs a
// run's start adds up the lengths before it.
struct StyleRun {
    UniCharCount length;
    ATSUStyle style;
};

// The state behind a layout handle. No shaped line is kept here: each query shapes again from the
// text, runs and controls, so a changed style or control takes effect without anything to
// invalidate.
struct OpaqueATSUTextLayout {
    // The caller's buffer, not a copy. It must stay valid, and its contents are read anew by each
    // call that shapes.
    const UniChar* text = nullptr;
    UniCharArrayOffset offset = 0;
    UniCharCount length = 0;
    UniCharCount totalLength = 0;
    // Empty when the layout was made without runs; shaping then yields no glyphs. Otherwise the
    // lengths add up to the layout's length.
    std::vector<StyleRun> runs;
    AttributeMap controls;
    std::map<UniCharArrayOffset, AttributeMap> lineControls;
    // Kept sorted and free of duplicates. Searches for a line's end take the first break past its
    // start and depend on that order.
    std::vector<UniCharArrayOffset> softBreaks;
    Boolean transientMatching = false;
    // Set while the layout's override runs, so that it is not called from within itself.
    bool inOverride = false;
};

namespace {

// The value size of each known tag; 0 for a tag of caller-defined size.
ByteCount value_size(ATSUAttributeTag tag)
{
    switch (tag) {
    case kATSUQDBoldfaceTag:
    case kATSUQDItalicTag:
    case kATSUQDUnderlineTag:
    case kATSUQDCondensedTag:
    case kATSUQDExtendedTag:
    case kATSUNoCaretAngleTag:
    case kATSULineDirectionTag:
        return 1;
    case kATSUVerticalCharacterTag:
        return 2;
    case kATSUColorTag:
        return sizeof(RGBColor);
    case kATSUPriorityJustOverrideTag:
        return 80;
    case kATSULineBaselineValuesTag:
        return 128;
    case kATSUCGContextTag:
        return sizeof(CGContextRef);
    case kATSULayoutOperationOverrideTag:
        return sizeof(ATSULayoutOperationOverrideSpecifier);
    case kATSULayoutRefConTag:
        return sizeof(URefCon);
    case kATSUFontTag:
    case kATSUSizeTag:
    case kATSUHangingInhibitFactorTag:
    case kATSUBaselineClassTag:
    case kATSULineWidthTag:
    case kATSULineRotationTag:
    case kATSULineJustificationFactorTag:
    case kATSULineFlushFactorTag:
    case kATSULineLayoutOptionsTag:
    case kATSULineAscentTag:
    case kATSULineDescentTag:
        return 4;
    default:
        return 0;
    }
}

// The style-setting arrays handed out from text layouts, told apart from record arrays
// when they are released.
std::set<void*>& style_setting_arrays()
{
    static std::set<void*> arrays;
    return arrays;
}

// The plain face of the system font. The ID is preset to the invalid value, so a failed lookup
// yields that instead of an undefined number.
ATSUFontID default_font()
{
    ATSUFontID id = kATSUInvalidFontID;
    ATSUFONDtoFontID(systemFont, 0, &id);
    return id;
}

// The default value of a tag that was never set.
Bytes default_value(ATSUAttributeTag tag)
{
    // At least four bytes are allocated so that put32 always has room, even for a one-byte tag;
    // the buffer is cut to the tag's real size at the end.
    Bytes out(std::max<ByteCount>(value_size(tag), 4), 0);
    auto put32 = [&out](UInt32 v) { std::memcpy(out.data(), &v, 4); };
    switch (tag) {
    case kATSUFontTag:
        put32(default_font());
        break;
    case kATSUSizeTag:
        // 12 points as Fixed: the whole part sits in the upper 16 bits.
        put32(UInt32(12 << 16));
        break;
    case kATSULineFlushFactorTag:
    case kATSULineJustificationFactorTag:
        break;
    case kATSUBaselineClassTag:
        put32(FOUR_CHAR_CODE("roma"));
        break;
    default:
        break;
    }
    // A tag of caller-defined size has no known length, so its default is a single zero byte.
    out.resize(std::max<ByteCount>(value_size(tag), 1));
    return out;
}

OSStatus set_values(AttributeMap& map, ItemCount count, const ATSUAttributeTag tags[], const ByteCount sizes[],
    const ATSUAttributeValuePtr values[])
{
    if (count && (!tags || !sizes || !values))
        return paramErr;
    // The first pass only checks and the second only stores, so a wrong size or a null value
    // anywhere in the list leaves the map as it was.
    for (ItemCount i = 0; i < count; ++i) {
        ByteCount expected = value_size(tags[i]);
        if ((expected && sizes[i] != expected) || !values[i])
            return kATSUInvalidAttributeSizeErr;
    }
    for (ItemCount i = 0; i < count; ++i) {
        const UInt8* v = static_cast<const UInt8*>(values[i]);
        // The bytes are copied, so the caller's value can go away after the call. For a tag that
        // holds a pointer or a context, only the pointer itself is kept.
        map[tags[i]] = Bytes(v, v + sizes[i]);
    }
    return noErr;
}

// An unset tag still delivers its default value, but with kATSUNotSetErr. Callers that only want a
// usable value can ignore the status; callers that must know whether the tag was set, as drawing
// does for the colour, test it.
OSStatus get_value(const AttributeMap* map, ATSUAttributeTag tag, ByteCount expectedSize,
    ATSUAttributeValuePtr value, ByteCount* actualSize)
{
    const Bytes* found = nullptr;
    if (map) {
        auto it = map->find(tag);
        if (it != map->end())
            found = &it->second;
    }
    Bytes fallback;
    if (!found) {
        fallback = default_value(tag);
    }
    const Bytes& v = found ? *found : fallback;
    if (actualSize)
        *actualSize = ByteCount(v.size());
    // Copies the smaller of the room and the value, so a short buffer gets the leading bytes;
    // *actualSize tells the full length.
    if (value && expectedSize)
        std::memcpy(value, v.data(), std::min<std::size_t>(expectedSize, v.size()));
    return found ? OSStatus(noErr) : OSStatus(kATSUNotSetErr);
}

// Accepts a null style and then reads the default, so text whose run has no style is still drawn
// in the default font and size.
template <typename T> T style_value(ATSUStyle style, ATSUAttributeTag tag)
{
    T v {};
    get_value(style ? &style->attributes : nullptr, tag, sizeof(T), &v, nullptr);
    return v;
}

// Unlike get_value, this gives the caller's fallback and not the tag's default when the control is
// unset. The size test guards the memcpy against a value stored with another length.
template <typename T> T layout_value(ATSUTextLayout layout, ATSUAttributeTag tag, T fallback = {})
{
    auto it = layout->controls.find(tag);
    if (it == layout->controls.end() || it->second.size() != sizeof(T))
        return fallback;
    T v;
    std::memcpy(&v, it->second.data(), sizeof(T));
    return v;
}

// The face of a style: its font's family with the bold and italic of the font ID and of
// the style's Boolean attributes.
struct StyleFace {
    std::shared_ptr<const lv::Font> font;
    double size;
    Style face;
    ATSUStyle style;
};

// Combines two sources of style bits: those the font ID stands for and the style's own bold and
// italic attributes, which can add bits but not remove them. The variations are applied last. The
// font in the result can be null, and callers have to test it.
StyleFace face_of(ATSUStyle style)
{
    short family = systemFont;
    Style face = 0;
    ATSUFontIDtoFOND(style_value<ATSUFontID>(style, kATSUFontTag), &family, &face);
    if (style_value<Boolean>(style, kATSUQDBoldfaceTag))
        face |= bold;
    if (style_value<Boolean>(style, kATSUQDItalicTag))
        face |= italic;
    double size = Fix2X(style_value<Fixed>(style, kATSUSizeTag));
    // Written as a negated comparison, so zero and negative sizes both fall back to 12 points.
    if (!(size > 0))
        size = 12;
    return { lv::style_varied_font(style, lv::font_for_number(family, face)), size, face, style };
}

// One glyph placed along a line. The face is the run style's, or the covering font
// transient matching chose for it (faces live for the whole run).
struct Placed {
    UInt32 glyph;
    UniCharArrayOffset charIndex; // absolute offset in the text buffer
    double x;                     // glyph position from the line origin
    double advance;
    // Positive is downwards here, so it is negated again where outlines are added to a y-up path.
    double yOffset;
    ATSUStyle style;
    const lv::Font* font;
    double size;
    double pen; // pen position before the glyph
};

struct LineShape {
    std::vector<Placed> glyphs;
    double width = 0;
    double ascent = 0;
    double descent = 0;
    double imageLeft = 0;
};

bool valid(ATSUTextLayout layout) { return layout != nullptr; }

// Clamps start/length (with the "from the beginning" and "to the end" values) to the
// layout's text.
bool clamp_range(ATSUTextLayout layout, UniCharArrayOffset* start, UniCharCount* length)
{
    // The start may equal the end of the text, which gives an empty range and not an error;
    // anything outside the layout's own part of the buffer is refused.
    UniCharArrayOffset begin = layout->offset, end = layout->offset + layout->length;
    if (*start == kATSUFromTextBeginning)
        *start = begin;
    if (*start < begin || *start > end)
        return false;
    // Compares with the room left instead of adding start and length, which could overflow. In a
    // layout covering 10 to 30, start 25 with length 100 becomes length 5.
    if (*length == kATSUToTextEnd || *length > end - *start)
        *length = end - *start;
    return true;
}

// Joins a surrogate pair only when both halves lie before the end: D83D DE00 gives 0x10000 + (0x3D
// << 10) + 0x200 = 0x1F600 and two units. A lone half comes back as itself with one unit, so loops
// over the text keep moving.
char32_t code_point_at(const UniChar* text, UniCharArrayOffset i, UniCharArrayOffset end, unsigned* units)
{
    UniChar c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < end && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
        *units = 2;
        return 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
    }
    *units = 1;
    return c;
}

// Characters that draw no glyph of their own (breaks, controls, joiners, variation
// selectors) never call for another font.
bool needs_no_glyph(char32_t ch)
{
    return ch < 0x20 || ch == 0x7F || (ch >= 0x200B && ch <= 0x200F) || ch == 0x2028 || ch == 0x2029
        || ch == 0xFEFF || (ch >= 0xFE00 && ch <= 0xFE0F);
}

// Glyph 0 is the font's missing glyph, so it counts as not covered.
bool font_covers(const lv::Font& font, char32_t ch) { return needs_no_glyph(ch) || font.glyph_for(ch) != 0; }

// A stretch of a run drawn in one face.
struct FontStretch {
    UniCharArrayOffset start;
    UniCharArrayOffset end;
    std::shared_ptr<const lv::Font> font;
};

// The run's characters a..b in the run's face; with transient matching, characters the
// face has no glyph for go to a font that covers them (when one is installed).
std::vector<FontStretch> stretches_of(ATSUTextLayout layout, UniCharArrayOffset a, UniCharArrayOffset b, const StyleFace& face)
{
    // Without matching the run stays in one piece, and characters the font lacks are shaped in it
    // all the same.
    if (!layout->transientMatching)
        return { FontStretch { a, b, face.font } };
    std::vector<FontStretch> stretches;
    for (UniCharArrayOffset i = a; i < b;) {
        unsigned units = 1;
        char32_t ch = code_point_at(layout->text, i, b, &units);
        std::shared_ptr<const lv::Font> font = face.font;
        if (!font_covers(*face.font, ch)) {
            // The substitute is asked for with the same style bits and given the style's
            // variations, so it matches the text around it. When no font covers the character, it
            // stays in the run's own face.
            if (auto other = lv::font_covering(ch, face.face))
                font = lv::style_varied_font(face.style, other);
        }
        // Neighbours in the same face are joined by comparing pointers. Without this each
        // character would be shaped alone, and ligatures and kerning inside the run would be lost.
        if (!stretches.empty() && stretches.back().font == font)
            stretches.back().end = i + units;
        else
            stretches.push_back({ i, i + units, std::move(font) });
        i += units;
    }
    return stretches;
}

// Yields the natural line, before justification and flush. The start and length must already be
// clamped to the layout's text. One pen runs on through runs and stretches, so a glyph's x is
// measured from the start of the line.
LineShape shape_line(ATSUTextLayout layout, UniCharArrayOffset start, UniCharCount length)
{
    LineShape line;
    UniCharArrayOffset runStart = layout->offset;
    double pen = 0;
    auto take_metrics = [&line](const lv::Font& font, double size) {
        const lv::FontMetrics& m = font.metrics();
        // Scales font units to points: at 12 points and 1000 units per em, an ascent of 800
        // becomes 9.6. The font's descent is negative below the baseline and is negated, so that
        // both line values are positive distances.
        double k = size / m.unitsPerEm;
        line.ascent = std::max(line.ascent, m.ascent * k);
        line.descent = std::max(line.descent, -m.descent * k);
    };
    for (const StyleRun& run : layout->runs) {
        // The run's share of the line is the overlap of the two ranges; a is not below b when they
        // do not meet.
        UniCharArrayOffset a = std::max(runStart, start);
        UniCharArrayOffset b = std::min(runStart + run.length, start + length);
        runStart += run.length;
        StyleFace face = face_of(run.style);
        // Taken before the overlap is tested, so the fonts of runs outside the range count as
        // well, and an empty range still gets a height.
        if (face.font)
            take_metrics(*face.font, face.size);
        if (a >= b || !face.font)
            continue;
        const std::vector<lv::FeatureSetting> features = lv::style_feature_settings(run.style);
        for (const FontStretch& stretch : stretches_of(layout, a, b, face)) {
            // A substitute font may be taller than the run's own, so it too can raise the line's
            // ascent and descent.
            if (stretch.font != face.font)
                take_metrics(*stretch.font, face.size);
            auto shaped = stretch.font->shape(
                std::u16string_view(reinterpret_cast<const char16_t*>(layout->text) + stretch.start, stretch.end - stretch.start),
                face.size, true, features);
            for (const lv::ShapedGlyph& g : shaped) {
                // The cluster counts from the start of the stretch, so that start is added to get
                // an offset in the text. The shaper's y offset points up and is negated to fit the
                // y-down line.
                line.glyphs.push_back({ g.glyph, stretch.start + g.cluster, pen + g.xOffset, g.xAdvance, -g.yOffset,
                    run.style, stretch.font.get(), face.size, pen });
                pen += g.xAdvance;
            }
        }
    }
    line.width = pen;
    if (!line.glyphs.empty()) {
        const Placed& g = line.glyphs.front();
        // Only overhang to the left of the origin is recorded, and only that of the first glyph: a
        // left edge at -1.5 gives -1.5, one at 2 gives 0.
        line.imageLeft = std::min(0.0, g.font->glyph_bounds(g.glyph, g.size).origin.x);
    }
    return line;
}

bool is_space(UniChar c) { return c == ' ' || c == '\t' || c == 0x3000 || c == '\n' || c == '\r' || c == 0x2028; }
bool is_hard_break(UniChar c) { return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029; }

}

// A line handed to a layout operation override: its records and the arrays the override
// asks for, built from the placed glyphs and written back when it returns.
struct OpaqueATSULineRef {
    // One record per glyph in the line's order, then a closing record that carries the line's end.
    // The other arrays run parallel to this one, except the style settings.
    std::vector<ATSLayoutRecord> records;
    // Both delta arrays stay empty until the override asks for them to be created; empty means no
    // change.
    std::vector<Fixed> advanceDeltas;
    std::vector<Fixed> baselineDeltas;
    std::vector<UInt16> styleIndices;
    // Each style once; styleIndices holds positions in this list. The override may append to it,
    // so an index is checked before use.
    std::vector<ATSUStyleSettingRef> styleSettings;
};

namespace {

// The client's offsets are in bytes from the start of the line, hence the factor of two: the
// fourth character has offset 6.
ATSLayoutRecord record_of(const Placed& g, const UniChar* text, UniCharArrayOffset start)
{
    return { GlyphID(g.glyph), is_space(text[g.charIndex]) ? kATSGlyphInfoIsWhiteSpace : 0u,
        ByteCount((g.charIndex - start) * 2), X2Fix(g.x) };
}

// Runs the layout's override when it was installed for `operation`. True when the
// override handled the operation; the line then is as the override left its arrays.
bool run_override(ATSUTextLayout layout, ATSULayoutOperationSelector operation, UniCharArrayOffset start,
    UniCharCount length, LineShape& line)
{
    const auto specifier = layout_value<ATSULayoutOperationOverrideSpecifier>(layout, kATSULayoutOperationOverrideTag);
    if (!specifier.overrideUPP || specifier.operationSelector != operation || layout->inOverride)
        return false;
    OpaqueATSULineRef ref;
    for (const Placed& g : line.glyphs) {
        ref.records.push_back(record_of(g, layout->text, start));
        auto known = std::find(ref.styleSettings.begin(), ref.styleSettings.end(), g.style);
        // When the style is new, the iterator is at the end and its distance is exactly the index
        // the push below gives it.
        ref.styleIndices.push_back(UInt16(known - ref.styleSettings.begin()));
        if (known == ref.styleSettings.end())
            ref.styleSettings.push_back(g.style);
    }
    ref.records.push_back({ kATSDeletedGlyphcode, 0, ByteCount(length * 2), X2Fix(line.width) });
    ref.styleIndices.push_back(0);
    // Copies to compare with afterwards: only glyphs whose ID or style index really changed are
    // looked up again, and the others keep their face, including one chosen by transient matching.
    const std::vector<ATSLayoutRecord> before = ref.records;
    const std::vector<UInt16> stylesBefore = ref.styleIndices;

    ATSULayoutOperationCallbackStatus status = kATSULayoutOperationCallbackStatusContinue;
    // The override may call back into the layout, for instance to measure, and would otherwise be
    // entered again from there. The flag has to be cleared before any return that follows.
    layout->inOverride = true;
    const OSStatus err = specifier.overrideUPP(operation, &ref, layout_value<URefCon>(layout, kATSULayoutRefConTag, 0),
        nullptr, &status);
    layout->inOverride = false;
    if (err != noErr || status != kATSULayoutOperationCallbackStatusHandled)
        return false;

    // Justification moves what follows a widened advance; after layout, positions stand.
    const bool cumulative = operation == kATSULayoutOperationJustification;
    double carried = 0;
    std::vector<Placed> kept;
    for (std::size_t i = 0; i < line.glyphs.size(); ++i) {
        Placed g = line.glyphs[i];
        const ATSLayoutRecord& r = ref.records[i];
        const double delta = ref.advanceDeltas.empty() ? 0 : Fix2X(ref.advanceDeltas[i]);
        // In justification, widening the second glyph by 5 moves the third and later ones by 5, on
        // top of the position in their own record. In the post-layout operation carried is left
        // out, so a widened advance moves nothing by itself.
        const double x = Fix2X(r.realPos) + (cumulative ? carried : 0);
        // The pen moves by the same distance as the glyph, which keeps the shaper's offset between
        // the two.
        g.pen += x - g.x;
        g.x = x;
        g.advance += delta;
        carried += delta;
        // A positive baseline delta raises the glyph, and up is the negative direction here.
        if (!ref.baselineDeltas.empty())
            g.yOffset -= Fix2X(ref.baselineDeltas[i]);
        // Tested after the deltas are added up, so a deleted glyph's own delta still moves what
        // comes after it.
        if (r.glyphID == kATSDeletedGlyphcode)
            continue;
        if (r.glyphID != before[i].glyphID || ref.styleIndices[i] != stylesBefore[i]) {
            const UInt16 index = ref.styleIndices[i];
            // An index outside the list, or a style without a usable font, leaves the glyph in the
            // face it had.
            if (index < ref.styleSettings.size() && ref.styleSettings[index]) {
                StyleFace face = face_of(ref.styleSettings[index]);
                if (face.font) {
                    g.style = ref.styleSettings[index];
                    g.font = face.font.get();
                    g.size = face.size;
                }
            }
            // A glyph ID is only meaningful in one font. An ID that the chosen face does not have
            // becomes 0, its missing glyph.
            g.glyph = r.glyphID < g.font->glyph_count() ? r.glyphID : 0;
        }
        kept.push_back(g);
    }
    // The last record holds the line's end. In justification the collected deltas are added to it;
    // otherwise only the delta of the closing entry counts.
    line.width = Fix2X(ref.records.back().realPos) + (cumulative ? carried : 0);
    if (!cumulative && !ref.advanceDeltas.empty())
        line.width += Fix2X(ref.advanceDeltas.back());
    line.glyphs = std::move(kept);
    return true;
}

// Lays the line out in the layout's line width: justification spreads the room left over
// the line's inner spaces (between its glyphs when it has none), then the flush factor
// moves the line by its share of what room remains. Trailing white space hangs past
// the width. The last line of the text (or of a paragraph) is fully justified too
// unless kATSLineLastNoJustification is set. Moves the glyphs and answers the flush
// shift.
double arrange_line(ATSUTextLayout layout, UniCharArrayOffset start, UniCharCount length, LineShape& line)
{
    const Fixed lineWidth = layout_value<Fixed>(layout, kATSULineWidthTag, 0);
    // Without a line width there is nothing to fill or align against, so the line stays where it
    // was shaped and no justification override is called.
    if (lineWidth <= 0 || line.glyphs.empty())
        return 0;
    const double width = Fix2X(lineWidth);
    std::vector<Placed>& glyphs = line.glyphs;
    std::size_t visibleEnd = glyphs.size();
    while (visibleEnd > 0 && is_space(layout->text[glyphs[visibleEnd - 1].charIndex]))
        --visibleEnd;
    // The right edge of the last visible glyph, by pen and advance, so trailing white space counts
    // neither as room used nor as something to stretch.
    double visible = visibleEnd ? glyphs[visibleEnd - 1].pen + glyphs[visibleEnd - 1].advance : 0;

    const Fract justification = layout_value<Fract>(layout, kATSULineJustificationFactorTag, 0);
    const UInt32 options = layout_value<UInt32>(layout, kATSULineLayoutOptionsTag, 0);
    const UniCharArrayOffset end = start + length;
    const bool last = end >= layout->offset + layout->length || (length && is_hard_break(layout->text[end - 1]));
    // Text as wide as the line or wider is not squeezed. A line that is nothing but white space
    // has no visible end and is left alone too.
    const bool justify = justification > 0 && visibleEnd > 0 && visible < width
        && !(last && (options & kATSLineLastNoJustification));
    if (justify && run_override(layout, kATSULayoutOperationJustification, start, length, line)) {
        // The override may have moved, widened or deleted glyphs, so the visible end and its
        // position are found again before the flush is worked out.
        visibleEnd = glyphs.size();
        while (visibleEnd > 0 && is_space(layout->text[glyphs[visibleEnd - 1].charIndex]))
            --visibleEnd;
        visible = visibleEnd ? glyphs[visibleEnd - 1].pen + glyphs[visibleEnd - 1].advance : 0;
    } else if (justify) {
        // The factor scales the free room and is held to 1 at most. With a width of 100, 80
        // visible and a factor of one half, 10 points are handed out.
        const double extra = (width - visible) * std::min(1.0, double(justification) / double(fract1));
        std::size_t spaces = 0, gaps = 0;
        for (std::size_t i = 0; i < visibleEnd; ++i) {
            spaces += is_space(layout->text[glyphs[i].charIndex]);
            // Glyphs of the same character, such as a base and its mark, count as one unit, so no
            // gap is opened inside it.
            gaps += i > 0 && glyphs[i].charIndex != glyphs[i - 1].charIndex;
        }
        if (spaces || gaps) {
            // Spaces take the whole amount when there is at least one: 20 extra points over two
            // inner spaces is 10 each. Gaps between characters are used only for a line without
            // inner spaces.
            const double step = extra / double(spaces ? spaces : gaps);
            double added = 0;
            for (std::size_t i = 0; i < glyphs.size(); ++i) {
                // Gaps open before a glyph of a new character; spaces widen after themselves.
                if (!spaces && i > 0 && i < visibleEnd && glyphs[i].charIndex != glyphs[i - 1].charIndex)
                    added += step;
                // Glyphs after the visible end are shifted as well, so hanging spaces keep
                // following the last word.
                glyphs[i].x += added;
                glyphs[i].pen += added;
                if (spaces && i < visibleEnd && is_space(layout->text[glyphs[i].charIndex])) {
                    added += step;
                    glyphs[i].advance += step;
                }
            }
            visible += extra;
        }
    }
    const Fract flush = layout_value<Fract>(layout, kATSULineFlushFactorTag, 0);
    // With a width of 100 and 80 visible, a factor of one half shifts by 10 and centres the line,
    // and a factor of 1 shifts by 20 and sets it flush right. Text wider than the line gives no
    // negative shift.
    const double shift = std::max(0.0, width - visible) * (double(flush) / double(fract1));
    if (shift != 0)
        for (Placed& g : glyphs) {
            g.x += shift;
            g.pen += shift;
        }
    return shift;
}

// The line as drawn: shaped, justified and flushed, then adjusted by the layout's
// post-layout override. Answers the flush shift.
double lay_out_line(ATSUTextLayout layout, UniCharArrayOffset start, UniCharCount length, LineShape& line)
{
    // The order matters: the post-layout override sees positions that already include
    // justification and flush, and whatever it changes is final.
    const double shift = arrange_line(layout, start, length, line);
    run_override(layout, kATSULayoutOperationPostLayoutAdjustment, start, length, line);
    return shift;
}

// The layout's line rotation in radians (counterclockwise, y up).
double rotation_of(ATSUTextLayout layout)
{
    return Fix2X(layout_value<Fixed>(layout, kATSULineRotationTag, 0)) * M_PI / 180.0;
}

void walk_path(void* info, const CGPathElement* e);

// Carries the client's procedures through CGPathApply, which passes only one untyped pointer.
// current is the end of the last segment in path coordinates, y up, and is needed to raise
// quadratic pieces to cubic ones.
struct CubicWalk {
    ATSCubicMoveToProcPtr moveTo;
    ATSCubicLineToProcPtr lineTo;
    ATSCubicCurveToProcPtr curveTo;
    ATSCubicClosePathProcPtr closePath;
    void* data;
    OSStatus status = noErr;
    CGPoint current {};
};

// The path has y up and the client expects y down; flipping happens here, on the way out, so the
// arithmetic before it stays in path coordinates.
Float32Point down(CGPoint p) { return { Float32(p.x), Float32(-p.y) }; }

void walk_path(void* info, const CGPathElement* e)
{
    auto* w = static_cast<CubicWalk*>(info);
    // CGPathApply cannot be stopped from inside, so after a failed procedure the remaining
    // elements are visited but ignored, and the first failing status is kept.
    if (w->status != noErr)
        return;
    switch (e->type) {
    case kCGPathElementMoveToPoint: {
        Float32Point p = down(e->points[0]);
        // A null procedure means the client does not want that kind of element; the walk goes on
        // as if it had succeeded.
        w->status = w->moveTo ? w->moveTo(&p, w->data) : noErr;
        w->current = e->points[0];
        break;
    }
    case kCGPathElementAddLineToPoint: {
        Float32Point p = down(e->points[0]);
        w->status = w->lineTo ? w->lineTo(&p, w->data) : noErr;
        w->current = e->points[0];
        break;
    }
    case kCGPathElementAddQuadCurveToPoint: {
        CGPoint q = e->points[0], end = e->points[1], from = w->current;
        // The exact cubic form of a quadratic has its control points two thirds of the way from
        // each end to the quadratic's control point. For 0, 3, 6 along one axis they are 2 and 4.
        CGPoint c1 { from.x + 2.0 / 3.0 * (q.x - from.x), from.y + 2.0 / 3.0 * (q.y - from.y) };
        CGPoint c2 { end.x + 2.0 / 3.0 * (q.x - end.x), end.y + 2.0 / 3.0 * (q.y - end.y) };
        Float32Point a = down(c1), b = down(c2), c = down(end);
        w->status = w->curveTo ? w->curveTo(&a, &b, &c, w->data) : noErr;
        w->current = end;
        break;
    }
    case kCGPathElementAddCurveToPoint: {
        Float32Point a = down(e->points[0]), b = down(e->points[1]), c = down(e->points[2]);
        w->status = w->curveTo ? w->curveTo(&a, &b, &c, w->data) : noErr;
        w->current = e->points[2];
        break;
    }
    case kCGPathElementCloseSubpath:
        w->status = w->closePath ? w->closePath(w->data) : noErr;
        break;
    }
}

}

// ---- Styles --------------------------------------------------------------------------

OSStatus ATSUCreateStyle(ATSUStyle* style)
{
    if (!style)
        return paramErr;
    *style = new OpaqueATSUStyle;
    return noErr;
}

OSStatus ATSUCreateAndCopyStyle(ATSUStyle source, ATSUStyle* style)
{
    if (!style)
        return paramErr;
    *style = nullptr;
    if (!source)
        return kATSUInvalidStyleErr;
    *style = new OpaqueATSUStyle(*source);
    return noErr;
}

OSStatus ATSUDisposeStyle(ATSUStyle style)
{
    if (!style)
        return kATSUInvalidStyleErr;
    // Layouts hold this pointer in their runs without owning it, so the style must not be disposed
    // while a layout that still uses it will be asked to do anything.
    delete style;
    return noErr;
}

OSStatus ATSUClearStyle(ATSUStyle style)
{
    if (!style)
        return kATSUInvalidStyleErr;
    *style = OpaqueATSUStyle {};
    return noErr;
}

OSStatus ATSUSetAttributes(ATSUStyle style, ItemCount count, const ATSUAttributeTag tags[], const ByteCount sizes[],
    const ATSUAttributeValuePtr values[])
{
    if (!style)
        return kATSUInvalidStyleErr;
    // Looks only for well-formed font values; wrong sizes and null arrays are left for set_values
    // to report. It runs before anything is stored, so a refused font leaves all of the attributes
    // unchanged.
    if (count && tags) {
        // A font that names no installed family is refused, as ATSUI refuses unknown IDs.
        for (ItemCount i = 0; i < count; ++i) {
            if (tags[i] == kATSUFontTag && sizes && sizes[i] == 4 && values && values[i]) {
                ATSUFontID id;
                std::memcpy(&id, values[i], 4);
                if (ATSUFontIDtoFOND(id, nullptr, nullptr) != noErr)
                    return kATSUInvalidFontErr;
            }
        }
    }
    return set_values(style->attributes, count, tags, sizes, values);
}

OSStatus ATSUGetAttribute(ATSUStyle style, ATSUAttributeTag tag, ByteCount expectedSize, ATSUAttributeValuePtr value,
    ByteCount* actualSize)
{
    if (!style)
        return kATSUInvalidStyleErr;
    return get_value(&style->attributes, tag, expectedSize, value, actualSize);
}

// ---- Layouts -------------------------------------------------------------------------

OSStatus ATSUCreateTextLayoutWithTextPtr(UniCharArrayPtr text, UniCharArrayOffset offset, UniCharCount length,
    UniCharCount totalLength, ItemCount runCount, const UniCharCount runLengths[], const ATSUStyle styles[],
    ATSUTextLayout* layout)
{
    if (!layout)
        return paramErr;
    *layout = nullptr;
    // Written as a subtraction, so a large length cannot overflow the sum with the offset and pass
    // the test.
    if (!text || offset > totalLength || length > totalLength - offset)
        return kATSUInvalidTextRangeErr;
    if (runCount && (!runLengths || !styles))
        return paramErr;
    // Held by a smart pointer until everything is checked, so a null style found in the loop frees
    // the half-built layout.
    auto out = std::make_unique<OpaqueATSUTextLayout>();
    out->text = text;
    out->offset = offset;
    out->length = length;
    out->totalLength = totalLength;
    UniCharCount covered = 0;
    for (ItemCount i = 0; i < runCount && covered < length; ++i) {
        if (!styles[i])
            return kATSUInvalidStyleErr;
        // A run is cut to what is left of the text, and the to-the-end value takes all of it. Runs
        // after the text is covered are not looked at, nor are their styles.
        UniCharCount n = runLengths[i] == kATSUToTextEnd ? length - covered : std::min(runLengths[i], length - covered);
        out->runs.push_back({ n, styles[i] });
        covered += n;
    }
    // Text past the last run is given to that run: lengths 4 and 3 over 10 characters become 4 and
    // 6. With no runs there is nothing to extend, and the layout has none until ATSUSetRunStyle
    // makes some.
    if (covered < length && !out->runs.empty())
        out->runs.back().length += length - covered;
    *layout = out.release();
    return noErr;
}

OSStatus ATSUCreateAndCopyTextLayout(ATSUTextLayout source, ATSUTextLayout* layout)
{
    if (!layout)
        return paramErr;
    *layout = nullptr;
    if (!valid(source))
        return kATSUInvalidTextLayoutErr;
    *layout = new OpaqueATSUTextLayout(*source);
    return noErr;
}

OSStatus ATSUDisposeTextLayout(ATSUTextLayout layout)
{
    if (!valid(layout))
        return kATSUInvalidTextLayoutErr;
    delete layout;
    return noErr;
}

OSStatus ATSUGetTextLocation(ATSUTextLayout layout, const UniChar** text, UniCharArrayOffset* offset,
    UniCharCount* length, UniCharCount* totalLength)
{
    if (!valid(layout))
        return kATSUInvalidTextLayoutErr;
    if (text)
        *text = layout->text;
    if (offset)
        *offset = layout->offset;
    if (length)
        *length = layout->length;
    if (totalLength)
        *totalLength = layout->totalLength;
    return noErr;
}

OSStatus ATSUSetTransientFontMatching(ATSUTextLayout layout, Boolean on)
{
    if (!valid(layout))
        return kATSUInvalidTextLayoutErr;
    layout->transientMatching = on;
    return noErr;
}

// Finds the first stretch in the range that its style's font cannot show, and returns. To go
// through a whole text, a caller repeats the call from the end of the stretch reported. noErr with
// an invalid font ID means nothing needed matching. The layout itself is not changed.
OSStatus ATSUMatchFontsToText(ATSUTextLayout layout, UniCharArrayOffset start, UniCharCount length,
    ATSUFontID* font, UniCharArrayOffset* changedOffset, UniCharCount* changedLength)
{
    if (!valid(layout))
        return kATSUInvalidTextLayoutErr;
    if (!clamp_range(layout, &start, &length))
        return kATSUInvalidTextRangeErr;
    const UniCharArrayOffset end = start + length;
    UniCharArrayOffset runStart = layout->offset;
    for (const StyleRun& run : layout->runs) {
        const UniCharArrayOffset a = std::max(runStart, start), b = std::min(runStart + run.length, end);
        runStart += run.length;
        if (a >= b)
            continue;
        StyleFace face = face_of(run.style);
        if (!face.font)
            continue;
        for (UniCharArrayOffset i = a; i < b;) {
            unsigned units = 1;
            char32_t ch = code_point_at(layout->text, i, b, &units);
            if (font_covers(*face.font, ch)) {
                i += units;
                continue;
            }
            // The stretch goes on while the style's font lacks the characters and the
            // same covering font (or, unmatched, none) has them.
            auto other = lv::font_covering(ch, face.face);
            UniCharArrayOffset stop = i + units;
            while (stop < b) {
                unsigned n = 1;
                char32_t next = code_point_at(layout->text, stop, b, &n);
                if (font_covers(*face.font, next))
                    break;
                // With a substitute found, the stretch ends at the first character that font lacks
                // too. With none found, it ends at the first character that some font does cover.
                // Either way one answer holds for the whole stretch.
                if (other ? !font_covers(*other, next) : lv::font_covering(next, face.face) != nullptr)
                    break;
                stop += n;
            }
            if (changedOffset)
                *changedOffset = i;
            if (changedLength)
                *changedLength = stop - i;
            ATSUFontID id = kATSUInvalidFontID;
            if (other) {
                Str255 name;
                // Builds a Pascal string, a length byte and then the characters, so a family name
                // longer than 255 bytes is cut.
                name[0] = UInt8(std::min<std::size_t>(other->family().size(), 255));
                std::memcpy(name + 1, other->family().data(), name[0]);
                FMFontFamily family = FMGetFontFamilyFromName(name);
                // The substitute is reported as the plain face of its family. When the name leads
                // to no font ID, the stretch is reported as not matched although a covering font
                // was found.
                if (family == kInvalidFontFamily || ATSUFONDtoFontID(family, 0, &id) != noErr)
                    id = kATSUInvalidFontID;
            }
            if (font)
                *font = id;
            return id != kATSUInvalidFontID ? kATSUFontsMatched : kATSUFontsNotMatched;
        }
    }
    if (font)
        *font = kATSUInvalidFontID;
    return noErr;
}

OSStatus ATSUGetRunStyle(ATSUTextLayout layout, UniCharArrayOffset offset, ATSUStyle* style,
    UniCharArrayOffset* runStart, UniCharCount* runLength)
{
    if (!valid(layout))
        return kATSUInvalidTextLayoutErr;
    UniCharArrayOffset start = layout->offset;
    for (const StyleRun& run : layout->runs) {
        // The ranges are half open, so an offset at a boundary belongs to the run that starts
        // there, and the offset at the very end of the text is in no run and gives the range
        // error.
        if (offset >= start && offset < start + run.length) {
            if (style)
                *style = run.style;
            if (runStart)
                *runStart = start;
            if (runLength)
                *runLength = run.length;
            return noErr;
        }
        start += run.length;
    }
    return kATSUInvalidTextRangeErr;
}

OSStatus ATSUSetRunStyle(ATSUTextLayout layout, ATSUStyle style, UniCharArrayOffset start, UniCharCount length)
{
    if (!valid(layout))
        return kATSUInvalidTextLayoutErr;
    if (!style)
        return kATSUInvalidStyleErr;
    if (!clamp_range(layout, &start, &length))
        return kATSUInvalidTextRangeErr;
    if (length == 0)
        return noErr;
    // Rebuild the runs as one style per character, then merge neighbours.
    std::vector<ATSUStyle> per(layout->length, nullptr);
    std::size_t k = 0;
    for (const StyleRun& run : layout->runs)
        for (UniCharCount i = 0; i < run.length && k < per.size(); ++i)
            per[k++] = run.style;
    // Run positions count from the layout's offset, while start is absolute in the buffer, hence
    // the subtraction.
    for (UniCharCount i = 0; i < length; ++i)
        per[start - layout->offset + i] = style;
    layout->runs.clear();
    for (ATSUStyle s : per) {
        // Neighbours are joined by comparing handles, so two styles with equal contents stay
        // separate runs.
        if (!layout->runs.empty() && layout->runs.back().style == s)
            ++layout->runs.back().length;
        else
            layout->runs.push_back({ 1, s });
    }
    return noErr;
}

OSStatus ATSUSetLayoutControls(ATSUTextLayout layout, ItemCount count, const ATSUAttributeTag tags[],
    const ByteCount sizes[], const ATSUAttributeValuePtr values[])
{
    if (!valid(layout))
        return kATSUInvalidTextLayoutErr;
    // Controls are read when a line is arranged or drawn, so a new value takes effect at the next
    // call.
    return set_values(layout->controls, count, tags, sizes, values);
}

OSStatus ATSUGetLayoutControl(ATSUTextLayout layout, ATSUAttributeTag tag, ByteCount expectedSize,
    ATSUAttributeValuePtr value, ByteCount* actualSize)
{
    if (!valid(layout))
        return kATSUInvalidTextLayoutErr;
    return get_value(&layout->controls, tag, expectedSize, value, actualSize);
}

OSStatus ATSUSetLineControls(ATSUTextLayout layout, UniCharArrayOffset lineStart, ItemCount count,
    const ATSUAttributeTag tags[], const ByteCount sizes[], const ATSUAttributeValuePtr values[])
{
    if (!valid(layout))
        return kATSUInvalidTextLayoutErr;
    if (lineStart < layout->offset || lineStart > layout->offset + layout->length)
        return kATSUInvalidTextRangeErr;
    return set_values(layout->lineControls[lineStart], count, tags, sizes, values);
}

OSStatus ATSUGetLineControl(ATSUTextLayout layout, UniCharArrayOffset lineStart, ATSUAttributeTag tag,
    ByteCount expectedSize, ATSUAttributeValuePtr value, ByteCount* actualSize)
{
    if (!valid(layout))
        return kATSUInvalidTextLayoutErr;
    auto it = layout->lineControls.find(lineStart);
    // A null map makes get_value answer with the tag's default and the not-set status, so a line
    // without controls needs no case of its own.
    return get_value(it == layout->lineControls.end() ? nullptr : &it->second, tag, expectedSize, value, actualSize);
}

// ---- Measuring and breaking ----------------------------------------------------------

OSStatus ATSUMeasureText(ATSUTextLayout layout, UniCharArrayOffset start, UniCharCount length,
    ATSUTextMeasurement* before, ATSUTextMeasurement* after, ATSUTextMeasurement* ascent,
    ATSUTextMeasurement* descent)
{
    if (!valid(layout))
        return kATSUInvalidTextLayoutErr;
    if (!clamp_range(layout, &start, &length))
        return kATSUInvalidTextRangeErr;
    // Measures the natural line: justification, flush and overrides do not enter, even when the
    // layout has a line width.
    LineShape line = shape_line(layout, start, length);
    // imageLeft is zero or negative, so *before is the distance by which the first glyph reaches
    // out to the left of the origin.
    if (before)
        *before = X2Fix(-line.imageLeft);
    if (after)
        *after = X2Fix(line.width);
    if (ascent)
        *ascent = X2Fix(line.ascent);
    if (descent)
        *descent = X2Fix(line.descent);
    return noErr;
}

OSStatus ATSUMeasureTextImage(ATSUTextLayout layout, UniCharArrayOffset start, UniCharCount length,
    ATSUTextMeasurement x, ATSUTextMeasurement y, Rect* bounds)
{
    if (!valid(layout))
        return kATSUInvalidTextLayoutErr;
    if (!bounds)
        return paramErr;
    if (!clamp_range(layout, &start, &length))
        return kATSUInvalidTextRangeErr;
    *bounds = Rect {};
    LineShape line = shape_line(layout, start, length);
    // Unlike ATSUMeasureText this includes justification, flush and the overrides, so the box
    // matches what ATSUDrawText puts on the page.
    lay_out_line(layout, start, length, line);
    double left = 1e30, top = 1e30, right = -1e30, bottom = -1e30;
    for (const Placed& g : line.glyphs) {
        CGRect box = g.font->glyph_bounds(g.glyph, g.size);
        // Glyphs without ink, such as spaces, must not widen the box.
        if (box.size.width <= 0 || box.size.height <= 0)
            continue;
        left = std::min(left, g.x + box.origin.x);
        right = std::max(right, g.x + box.origin.x + box.size.width);
        // Glyph bounds have y up from the baseline, while the box has y down, so the top of the
        // glyph, origin plus height, becomes the smaller value.
        top = std::min(top, g.yOffset - (box.origin.y + box.size.height));
        bottom = std::max(bottom, g.yOffset - box.origin.y);
    }
    // No glyph had ink, so the limits were never set; the rectangle stays empty, as it was cleared
    // above.
    if (left > right)
        return noErr;
    // A rotated line turns its image about the origin: a point (h, v) below and right of
    // the origin lands at (h cos + v sin, v cos - h sin).
    if (double angle = rotation_of(layout); angle != 0) {
        const double c = std::cos(angle), sn = std::sin(angle);
        double l = 1e30, t = 1e30, r = -1e30, b = -1e30;
        // All four corners have to be turned, since at a general angle any of them can become an
        // extreme of the new box.
        for (double h : { left, right })
            for (double v : { top, bottom }) {
                double th = h * c + v * sn, tv = v * c - h * sn;
                l = std::min(l, th);
                r = std::max(r, th);
                t = std::min(t, tv);
                b = std::max(b, tv);
            }
        // Whole-degree turns by quarters must not pick up rounding noise.
        auto tidy = [](double v) { return std::abs(v - std::round(v)) < 1e-9 ? std::round(v) : v; };
        left = tidy(l);
        right = tidy(r);
        top = tidy(t);
        bottom = tidy(b);
    }
    // The origin is added after the rotation, which turns about the line's own start. The edges
    // are rounded outwards, so the whole-number rectangle contains all of the ink.
    double ox = Fix2X(x), oy = Fix2X(y);
    *bounds = Rect { SInt16(std::floor(oy + top)), SInt16(std::floor(ox + left)), SInt16(std::ceil(oy + bottom)),
        SInt16(std::ceil(ox + right)) };
    return noErr;
}

// Looks for a hard break first, then checks whether the text up to it fits. When it does not, the
// line ends after the last space that helps, or inside the word. Breaking uses the natural widths,
// before justification.
OSStatus ATSUBreakLine(ATSUTextLayout layout, UniCharArrayOffset start, ATSUTextMeasurement lineWidth,
    Boolean useAsSoftBreak, UniCharArrayOffset* breakOffset)
{
    if (!valid(layout))
        return kATSUInvalidTextLayoutErr;
    UniCharCount length = kATSUToTextEnd;
    if (!clamp_range(layout, &start, &length))
        return kATSUInvalidTextRangeErr;
    // Zero stands for the layout's own line width. If that is unset too, the width stays zero and
    // only a hard break or the end of the text ends the line.
    if (lineWidth == 0)
        lineWidth = layout_value<Fixed>(layout, kATSULineWidthTag, 0);
    const UniCharArrayOffset end = start + length;
    UniCharArrayOffset result = end;
    OSStatus status = noErr;
    // A hard break ends the line after itself.
    for (UniCharArrayOffset i = start; i < end; ++i) {
        UniChar c = layout->text[i];
        if (c == '\n' || c == '\r' || c == 0x2028) {
            result = i + 1;
            break;
        }
    }
    if (lineWidth > 0 && result > start) {
        double width = Fix2X(lineWidth);
        LineShape line = shape_line(layout, start, result - start);
        // The first character whose glyph ends past the width.
        UniCharArrayOffset overflow = result;
        for (const Placed& g : line.glyphs) {
            // The small tolerance keeps a line that fits exactly from being broken by rounding in
            // the sum.
            if (g.x + g.advance > width + 1e-9) {
                overflow = g.charIndex;
                break;
            }
        }
        if (overflow < result) {
            UniCharArrayOffset lastSpace = 0;
            // The overflowing character itself is included: when it is a space it may hang past
            // the width, and the line breaks after it. In "one two" with the overflow at the 'w',
            // the break lands at 4, before "two".
            for (UniCharArrayOffset i = start; i <= overflow && i < end; ++i) {
                if (is_space(layout->text[i]))
                    lastSpace = i + 1;
            }
            if (lastSpace > start) {
                result = lastSpace;
            } else {
                // At least one character is taken even when the first is too wide already, so a
                // caller breaking line after line always moves on. The status tells that a word
                // was split; the offset is valid all the same.
                result = std::max<UniCharArrayOffset>(overflow, start + 1);
                status = kATSULineBreakInWord;
            }
        }
    }
    if (breakOffset)
        *breakOffset = result;
    // A break at the end of the text would separate nothing, so none is recorded there.
    if (useAsSoftBreak && result < layout->offset + layout->length)
        ATSUSetSoftLineBreak(layout, result);
    return status;
}

OSStatus ATSUSetSoftLineBreak(ATSUTextLayout layout, UniCharArrayOffset offset)
{
    if (!valid(layout))
        return kATSUInvalidTextLayoutErr;
    // A break names the first character of the next line, so one at the layout's own start is
    // refused. The end of the text is accepted.
    if (offset <= layout->offset || offset > layout->offset + layout->length)
        return kATSUInvalidTextRangeErr;
    auto& breaks = layout->softBreaks;
    auto it = std::lower_bound(breaks.begin(), breaks.end(), offset);
    // Inserts at the sorted place and skips an offset that is there already, so setting the same
    // break twice is harmless.
    if (it == breaks.end() || *it != offset)
        breaks.insert(it, offset);
    return noErr;
}

OSStatus ATSUGetSoftLineBreaks(ATSUTextLayout layout, UniCharArrayOffset start, UniCharCount length,
    ItemCount maxCount, UniCharArrayOffset breaks[], ItemCount* count)
{
    if (!valid(layout))
        return kATSUInvalidTextLayoutErr;
    if (!clamp_range(layout, &start, &length))
        return kATSUInvalidTextRangeErr;
    ItemCount n = 0;
    for (UniCharArrayOffset b : layout->softBreaks) {
        // The range is open at its start and closed at its end: the break that begins the asked
        // range is not reported, but the one that ends it is.
        if (b <= start || b > start + length)
            continue;
        if (breaks && n < maxCount)
            breaks[n] = b;
        ++n;
    }
    // Without an array the answer is the full number, for a caller to size its buffer with. With
    // an array it is the number written, so a full array does not reveal that more breaks exist.
    if (count)
        *count = breaks ? std::min(n, maxCount) : n;
    return noErr;
}

OSStatus ATSUClearSoftLineBreaks(ATSUTextLayout layout)
{
    if (!valid(layout))
        return kATSUInvalidTextLayoutErr;
    layout->softBreaks.clear();
    return noErr;
}

OSStatus ATSUOffsetToPosition(ATSUTextLayout layout, UniCharArrayOffset offset, ATSUTextMeasurement* position)
{
    if (!valid(layout) || !position)
        return valid(layout) ? OSStatus(paramErr) : OSStatus(kATSUInvalidTextLayoutErr);
    if (offset < layout->offset || offset > layout->offset + layout->length)
        return kATSUInvalidTextRangeErr;
    // The line holding the offset starts at the soft break before it.
    UniCharArrayOffset lineStart = layout->offset;
    for (UniCharArrayOffset b : layout->softBreaks)
        if (b <= offset && b < layout->offset + layout->length)
            lineStart = b;
    UniCharArrayOffset lineEnd = layout->offset + layout->length;
    for (UniCharArrayOffset b : layout->softBreaks)
        if (b > lineStart) {
            lineEnd = b;
            break;
        }
    // Shaped as the whole line, so kerning with the following character counts.
    LineShape line = shape_line(layout, lineStart, lineEnd - lineStart);
    // The caret stands after the furthest edge of the glyphs whose character comes before the
    // offset. Inside a ligature that is the ligature's far edge, since its glyph is recorded at
    // its first character. Taking the maximum copes with glyphs that are not in text order.
    double pen = 0;
    for (const Placed& g : line.glyphs)
        if (g.charIndex < offset)
            pen = std::max(pen, g.x + g.advance);
    *position = X2Fix(pen);
    return noErr;
}

namespace {

// The offsets a caret may stand at: each cluster's first character and the text's end.
OSStatus cursor_stops(ATSUTextLayout layout, UniCharArrayOffset offset, std::vector<UniCharArrayOffset>* stops)
{
    if (!valid(layout))
        return kATSUInvalidTextLayoutErr;
    if (offset < layout->offset || offset > layout->offset + layout->length)
        return kATSUInvalidTextRangeErr;
    // Clusters come from shaping the whole layout as one line, with soft breaks not considered, so
    // a ligature or a base with its marks gives one stop.
    const LineShape line = shape_line(layout, layout->offset, layout->length);
    stops->clear();
    for (const Placed& g : line.glyphs)
        stops->push_back(g.charIndex);
    // Line and paragraph breaks draw no glyph but are characters of their own.
    const UniCharArrayOffset end = layout->offset + layout->length;
    for (UniCharArrayOffset i = layout->offset; layout->text && i < end; ++i)
        if (const UniChar c = layout->text[i]; c < 0x20 || c == 0x2028 || c == 0x2029) {
            stops->push_back(i);
            stops->push_back(i + 1);
        }
    // Both ends are added by hand, so a layout without glyphs still has stops. The sort and the
    // removal of duplicates afterwards are what the binary searches in step_cursor need.
    stops->push_back(layout->offset);
    stops->push_back(end);
    std::sort(stops->begin(), stops->end());
    stops->erase(std::unique(stops->begin(), stops->end()), stops->end());
    return noErr;
}

// The stop after (or before) the old offset; the old offset itself at either end.
OSStatus step_cursor(ATSUTextLayout layout, UniCharArrayOffset oldOffset, bool forward, UniCharArrayOffset* newOffset)
{
    if (!newOffset)
        return paramErr;
    std::vector<UniCharArrayOffset> stops;
    if (OSStatus err = cursor_stops(layout, oldOffset, &stops))
        return err;
    if (forward) {
        // The old offset need not be a stop itself. With stops 0, 1 and 3, moving forward from 1
        // or from 2 gives 3, and moving back from 3 or from 2 gives 1.
        auto it = std::upper_bound(stops.begin(), stops.end(), oldOffset);
        *newOffset = it == stops.end() ? oldOffset : *it;
    } else {
        auto it = std::lower_bound(stops.begin(), stops.end(), oldOffset);
        *newOffset = it == stops.begin() ? oldOffset : *std::prev(it);
    }
    return noErr;
}

}

OSStatus ATSUNextCursorPosition(ATSUTextLayout layout, UniCharArrayOffset oldOffset, ATSUCursorMovementType,
    UniCharArrayOffset* newOffset)
{
    return step_cursor(layout, oldOffset, true, newOffset);
}

OSStatus ATSUPreviousCursorPosition(ATSUTextLayout layout, UniCharArrayOffset oldOffset, ATSUCursorMovementType,
    UniCharArrayOffset* newOffset)
{
    return step_cursor(layout, oldOffset, false, newOffset);
}

// ---- Drawing -------------------------------------------------------------------------

OSStatus ATSUDrawText(ATSUTextLayout layout, UniCharArrayOffset start, UniCharCount length, ATSUTextMeasurement x,
    ATSUTextMeasurement y)
{
    if (!valid(layout))
        return kATSUInvalidTextLayoutErr;
    if (!clamp_range(layout, &start, &length))
        return kATSUInvalidTextRangeErr;
    LineShape line = shape_line(layout, start, length);
    const double flushShift = lay_out_line(layout, start, length, line);
    // A graphics context among the layout's controls selects outline drawing. Without one the text
    // goes to the current QuickDraw port, further down.
    CGContextRef context = layout_value<CGContextRef>(layout, kATSUCGContextTag, nullptr);
    if (context) {
        CGContextSaveGState(context);
        // Moving the origin to the drawing point first makes the rotation turn the line about its
        // own start, in line with ATSUMeasureTextImage.
        CGContextTranslateCTM(context, Fix2X(x), Fix2X(y));
        if (double angle = rotation_of(layout); angle != 0)
            CGContextRotateCTM(context, angle);
        // One fill per stretch of glyphs in one style, in the style's colour when it has one.
        for (std::size_t i = 0; i < line.glyphs.size();) {
            ATSUStyle style = line.glyphs[i].style;
            CGMutablePathRef path = CGPathCreateMutable();
            // The inner loop advances i, and its first glyph always matches its own style, so each
            // round of the outer loop makes progress.
            for (; i < line.glyphs.size() && line.glyphs[i].style == style; ++i) {
                const Placed& g = line.glyphs[i];
                g.font->append_outline(g.glyph, g.size, g.x, -g.yOffset, path);
            }
            RGBColor color {};
            // The status matters here, not only the value: an unset colour would come back as
            // default bytes, whereas the text should then keep the fill colour the context already
            // has.
            const bool colored = style
                && get_value(&style->attributes, kATSUColorTag, sizeof color, &color, nullptr) == noErr;
            if (colored) {
                // The state is saved only around a coloured stretch, so that its colour does not
                // carry over to a following stretch that has none.
                CGContextSaveGState(context);
                CGContextSetRGBFillColor(context, color.red / 65535.0, color.green / 65535.0, color.blue / 65535.0, 1);
            }
            CGContextBeginPath(context);
            CGContextAddPath(context, path);
            CGContextFillPath(context);
            if (colored)
                CGContextRestoreGState(context);
            CGPathRelease(path);
        }
        CGContextRestoreGState(context);
        return noErr;
    }
    // Into the current port: the text in the first run's font, as QuickDraw text.
    if (x != kATSUUseGrafPortPenLoc || y != kATSUUseGrafPortPenLoc)
        MoveTo(short(FixRound(x + X2Fix(flushShift))), short(FixRound(y)));
    ATSUStyle style = layout->runs.empty() ? nullptr : layout->runs.front().style;
    short family = systemFont;
    Style face = 0;
    ATSUFontIDtoFOND(style_value<ATSUFontID>(style, kATSUFontTag), &family, &face);
    TextFont(family);
    TextSize(short(std::lround(face_of(style).size)));
    TextFace(face);
    std::string bytes = lv::utf16_to_mac_roman(
        std::u16string_view(reinterpret_cast<const char16_t*>(layout->text) + start, length));
    // The byte count is passed as a short, so longer text is cut at 32767 bytes instead of
    // wrapping to a negative number.
    DrawText(bytes.data(), 0, short(std::min<std::size_t>(bytes.size(), 32767)));
    return noErr;
}

// ---- Glyphs --------------------------------------------------------------------------

OSStatus ATSUGetGlyphInfo(ATSUTextLayout layout, UniCharArrayOffset start, UniCharCount length,
    ByteCount* bufferSize, ATSUGlyphInfoArray* info)
{
    if (!valid(layout))
        return kATSUInvalidTextLayoutErr;
    if (!bufferSize)
        return paramErr;
    if (!clamp_range(layout, &start, &length))
        return kATSUInvalidTextRangeErr;
    LineShape line = shape_line(layout, start, length);
    // Buffer sizes are in bytes and include the fixed part before the glyph array, so room is
    // counted only in what lies past that header.
    const ByteCount header = offsetof(ATSUGlyphInfoArray, glyphs);
    ByteCount needed = header + ByteCount(line.glyphs.size() * sizeof(ATSUGlyphInfo));
    // The first call of the usual pair: with no array, the size needed is answered and nothing is
    // copied. Glyphs that do not fit on the second call are dropped, and numGlyphs says how many
    // were written.
    if (!info) {
        *bufferSize = needed;
        return noErr;
    }
    ItemCount room = *bufferSize > header ? ItemCount((*bufferSize - header) / sizeof(ATSUGlyphInfo)) : 0;
    ItemCount n = std::min<ItemCount>(room, ItemCount(line.glyphs.size()));
    info->layout = layout;
    info->numGlyphs = n;
    for (ItemCount i = 0; i < n; ++i) {
        const Placed& g = line.glyphs[i];
        // Positions are those of the natural line. The two rounded values are the same x as whole
        // numbers.
        info->glyphs[i] = { GlyphID(g.glyph), 0, 0, g.charIndex, g.style, Float32(g.yOffset), Float32(g.x),
            SInt16(std::lround(g.x)), SInt16(std::lround(g.x)) };
    }
    *bufferSize = std::min(needed, *bufferSize);
    return noErr;
}

// Hands out a newly allocated array that the caller must give back through the release call below.
// Until the work succeeds *array is null and *count is 0.
OSStatus ATSUDirectGetLayoutDataArrayPtrFromTextLayout(ATSUTextLayout layout, UniCharArrayOffset lineOffset,
    UInt32 selector, void** array, ItemCount* count)
{
    if (!array || !count)
        return paramErr;
    *array = nullptr;
    *count = 0;
    if (!valid(layout))
        return kATSUInvalidTextLayoutErr;
    if (selector == kATSUDirectDataStyleSettingATSUStyleSettingRefArray) {
        std::vector<ATSUStyleSettingRef> settings;
        for (const StyleRun& run : layout->runs)
            if (std::find(settings.begin(), settings.end(), run.style) == settings.end())
                settings.push_back(run.style);
        auto* out = new ATSUStyleSettingRef[settings.size() + 1];
        std::copy(settings.begin(), settings.end(), out);
        // Registered so that the release call knows this pointer's real type; an unregistered
        // pointer is released as a record array.
        style_setting_arrays().insert(out);
        *array = out;
        *count = ItemCount(settings.size());
        return noErr;
    }
    if (selector != kATSUDirectDataLayoutRecordDataArray)
        return paramErr;
    UniCharArrayOffset start = lineOffset == kATSUFromTextBeginning ? layout->offset : lineOffset;
    UniCharArrayOffset end = layout->offset + layout->length;
    // The line runs to the first soft break past its start, which relies on the breaks being
    // sorted, or else to the end of the text.
    for (UniCharArrayOffset b : layout->softBreaks)
        if (b > start) {
            end = b;
            break;
        }
    // Keeps the subtraction from wrapping when the start lies past the end; clamp_range then
    // refuses that start.
    UniCharCount length = end - std::min(start, end);
    if (!clamp_range(layout, &start, &length))
        return kATSUInvalidTextRangeErr;
    LineShape line = shape_line(layout, start, length);
    auto* records = new ATSLayoutRecord[line.glyphs.size() + 1];
    for (std::size_t i = 0; i < line.glyphs.size(); ++i) {
        const Placed& g = line.glyphs[i];
        records[i] = { GlyphID(g.glyph), 0, ByteCount((g.charIndex - start) * 2), X2Fix(g.x) };
    }
    // The closing record carries the line's end.
    records[line.glyphs.size()] = { 0xFFFF, 0, ByteCount(length * 2), X2Fix(line.width) };
    *array = records;
    *count = ItemCount(line.glyphs.size() + 1);
    return noErr;
}

OSStatus ATSUDirectReleaseLayoutDataArrayPtr(void* array)
{
    // erase answers whether the pointer was registered and takes it out in the same step, so an
    // address reused later for a record array is not mistaken for a style array. A null pointer
    // falls to the second branch, where delete[] does nothing.
    if (style_setting_arrays().erase(array))
        delete[] static_cast<ATSUStyleSettingRef*>(array);
    else
        delete[] static_cast<ATSLayoutRecord*>(array);
    return noErr;
}

// Gives pointers straight into the line reference, so writing through them is how an override
// changes the line. The reference lives only while the override runs, and the pointers must not be
// kept beyond that.
OSStatus ATSUDirectGetLayoutDataArrayPtrFromLineRef(ATSULineRef line, ATSUDirectDataSelector selector,
    Boolean create, void** array, ItemCount* count)
{
    if (!line || !array || !count)
        return paramErr;
    *array = nullptr;
    *count = 0;
    const std::size_t records = line->records.size();
    auto deltas = [&](std::vector<Fixed>& v) {
        // Created on request with one zero per record, the closing one included, so an override
        // needs to fill in only the entries it changes. Without the create flag an array never
        // asked for is reported as null with count 0.
        if (v.empty() && create)
            v.assign(records, 0);
        *array = v.empty() ? nullptr : v.data();
        *count = ItemCount(v.size());
        return noErr;
    };
    switch (selector) {
    case kATSUDirectDataLayoutRecordDataArray:
        *array = line->records.data();
        *count = ItemCount(records);
        return noErr;
    case kATSUDirectDataAdvanceDeltaFixedArray:
        return deltas(line->advanceDeltas);
    case kATSUDirectDataBaselineDeltaFixedArray:
        return deltas(line->baselineDeltas);
    case kATSUDirectDataStyleIndexUInt16Array:
        *array = line->styleIndices.data();
        *count = ItemCount(line->styleIndices.size());
        return noErr;
    case kATSUDirectDataStyleSettingATSUStyleSettingRefArray:
        *array = line->styleSettings.data();
        *count = ItemCount(line->styleSettings.size());
        return noErr;
    default:
        return paramErr;
    }
}

OSStatus ATSUDirectReleaseLayoutDataArrayPtr(ATSULineRef line, ATSUDirectDataSelector, void** array)
{
    if (!line)
        return paramErr;
    // The arrays belong to the line reference, so nothing is freed; clearing the caller's pointer
    // only keeps it from being used again.
    if (array)
        *array = nullptr;
    return noErr;
}

// Gives the index an override writes into the style index array to put a glyph in this style. A
// style already listed keeps its index. The reference is stored without being copied, so the style
// must stay alive.
OSStatus ATSUDirectAddStyleSettingRef(ATSULineRef line, ATSUStyleSettingRef styleSetting, UInt16* index)
{
    if (!line || !styleSetting || !index)
        return paramErr;
    auto& settings = line->styleSettings;
    auto found = std::find(settings.begin(), settings.end(), styleSetting);
    if (found == settings.end()) {
        // Indices are 16 bits wide, so the list is stopped before the cast below could wrap.
        if (settings.size() >= 0xFFFF)
            return memFullErr;
        settings.push_back(styleSetting);
        found = settings.end() - 1;
    }
    *index = UInt16(found - settings.begin());
    return noErr;
}

// Builds the outline as a path at the origin and replays it to the client. A procedure that stops
// the walk does not make the call fail: its status is found in *callbackStatus while the result is
// still noErr.
OSStatus ATSUGlyphGetCubicPaths(ATSUStyle style, GlyphID glyph, ATSCubicMoveToProcPtr moveTo,
    ATSCubicLineToProcPtr lineTo, ATSCubicCurveToProcPtr curveTo, ATSCubicClosePathProcPtr closePath, void* data,
    OSStatus* callbackStatus)
{
    if (callbackStatus)
        *callbackStatus = noErr;
    if (!style)
        return kATSUInvalidStyleErr;
    StyleFace face = face_of(style);
    if (!face.font)
        return kATSUInvalidFontErr;
    if (glyph >= face.font->glyph_count())
        return paramErr;
    CGMutablePathRef path = CGPathCreateMutable();
    face.font->append_outline(glyph, face.size, 0, 0, path);
    CubicWalk walk { moveTo, lineTo, curveTo, closePath, data };
    CGPathApply(path, &walk, walk_path);
    CGPathRelease(path);
    if (callbackStatus)
        *callbackStatus = walk.status;
    return noErr;
}

namespace {

// The counterpart of CubicWalk, fed with the font's own outline elements so that quadratic pieces
// pass through unchanged. Each piece is given with its start point, so current has to follow along
// even when a procedure is null.
struct QuadraticWalk {
    ATSQuadraticNewPathProcPtr newPath;
    ATSQuadraticLineProcPtr lineTo;
    ATSQuadraticCurveProcPtr curveTo;
    ATSQuadraticClosePathProcPtr closePath;
    void* data;
    OSStatus status = noErr;
    CGPoint current{};

    void line(CGPoint to)
    {
        Float32Point a = down(current), b = down(to);
        status = lineTo ? lineTo(&a, &b, data) : noErr;
        current = to;
    }
    void curve(CGPoint control, CGPoint to)
    {
        Float32Point a = down(current), q = down(control), b = down(to);
        status = curveTo ? curveTo(&a, &q, &b, data) : noErr;
        current = to;
    }
    // A cubic as two quadratics: each half's control point is where its tangents meet
    // on average ((3 (c1 + c2) - (p0 + p3)) / 4 of the half).
    void cubic(CGPoint c1, CGPoint c2, CGPoint to)
    {
        // Kept apart because the first half's call to curve moves current to the middle point.
        const CGPoint p0 = current;
        auto mid = [](CGPoint a, CGPoint b) { return CGPoint{ (a.x + b.x) / 2, (a.y + b.y) / 2 }; };
        // Halves the cubic by repeated midpoints, with m the point where the halves meet. For 0,
        // 4, 8, 12 along one axis, a, b, c are 2, 6, 10, then ab and bc are 4 and 8, and m is 6;
        // the two control points come out as 3 and 9.
        const CGPoint a = mid(p0, c1), b = mid(c1, c2), c = mid(c2, to);
        const CGPoint ab = mid(a, b), bc = mid(b, c), m = mid(ab, bc);
        auto control = [](CGPoint s, CGPoint k1, CGPoint k2, CGPoint e) {
            return CGPoint{ (3 * (k1.x + k2.x) - (s.x + e.x)) / 4, (3 * (k1.y + k2.y) - (s.y + e.y)) / 4 };
        };
        curve(control(p0, a, ab, m), m);
        // The second half is left out when the client stopped at the first, which also keeps the
        // status from being overwritten.
        if (status == noErr)
            curve(control(m, bc, c, to), to);
    }
    void element(const lv::OutlineElement& e)
    {
        switch (e.kind) {
        case lv::OutlineElement::Move:
            status = newPath ? newPath(data) : noErr;
            current = e.p[0];
            break;
        case lv::OutlineElement::Line:
            line(e.p[0]);
            break;
        case lv::OutlineElement::Quadratic:
            curve(e.p[0], e.p[1]);
            break;
        case lv::OutlineElement::Cubic:
            cubic(e.p[0], e.p[1], e.p[2]);
            break;
        case lv::OutlineElement::Close:
            status = closePath ? closePath(data) : noErr;
            break;
        }
    }
};

}

OSStatus ATSUGlyphGetQuadraticPaths(ATSUStyle style, GlyphID glyph, ATSQuadraticNewPathProcPtr newPath,
                                    ATSQuadraticLineProcPtr lineTo, ATSQuadraticCurveProcPtr curveTo,
                                    ATSQuadraticClosePathProcPtr closePath, void* data, OSStatus* callbackStatus)
{
    if (callbackStatus)
        *callbackStatus = noErr;
    if (!style)
        return kATSUInvalidStyleErr;
    StyleFace face = face_of(style);
    if (!face.font)
        return kATSUInvalidFontErr;
    if (glyph >= face.font->glyph_count())
        return paramErr;
    QuadraticWalk walk{ newPath, lineTo, curveTo, closePath, data };
    // This walk runs in a plain loop and can stop at once on a failed procedure, so no later
    // element is visited.
    for (const lv::OutlineElement& e : lv::native_outline(*face.font, glyph, face.size)) {
        walk.element(e);
        if (walk.status != noErr)
            break;
    }
    if (callbackStatus)
        *callbackStatus = walk.status;
    return noErr;
}

OSStatus ATSUGetNativeCurveType(ATSUStyle style, ATSCurveType* curveType)
{
    if (!curveType)
        return paramErr;
    if (!style)
        return kATSUInvalidStyleErr;
    StyleFace face = face_of(style);
    if (!face.font)
        return kATSUInvalidFontErr;
    *curveType = lv::quadratic_outlines(*face.font) ? kATSQuadCurveType : kATSCubicCurveType;
    return noErr;
}
