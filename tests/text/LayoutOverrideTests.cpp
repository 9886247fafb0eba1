// Layout operation overrides: what each writes into a laid-out line's arrays (read back
// by a spy wrapped round it), how the line is then drawn, and the demonstration state.
#include "text/LayoutOverrides.h"
#include "text/ATSUIAttributes.h"
#include "platform/core/FixMath.h"
#include "platform/core/MacErrors.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// What a spy saw of the line after the override under test returned.
struct LineSeen {
    // `before` holds the records as gPrepare left them, just ahead of the override's own changes.
    std::vector<ATSLayoutRecord> before, after;
    std::vector<Fixed> advances, baselines;
    std::vector<UInt16> styleIndices;
    std::vector<ATSUStyleSettingRef> styleSettings;
    // 99 and 1 are start values that differ from a handled status and from noErr, so a callback
    // that did not run cannot pass for a success.
    ATSULayoutOperationCallbackStatus status = 99;
    OSStatus result = 1;
    int calls = 0;
};

// Copies one of the line's arrays into a vector. An array that the line does not have gives an
// empty vector, which the one-glyph test allows for.
template <typename T> std::vector<T> line_array(ATSULineRef line, ATSUDirectDataSelector selector)
{
    void* array = nullptr;
    ItemCount count = 0;
    // The false asks for an existing array without creating one, so looking at the line does not
    // change it.
    EXPECT_EQ(ATSUDirectGetLayoutDataArrayPtrFromLineRef(line, selector, false, &array, &count), noErr);
    std::vector<T> out;
    if (array)
        out.assign(static_cast<T*>(array), static_cast<T*>(array) + count);
    // Released after the copy is made, since the pointer may not be used any more from here on.
    EXPECT_EQ(ATSUDirectReleaseLayoutDataArrayPtr(line, selector, &array), noErr);
    return out;
}

// The override the spy wraps, what it may do to the records first, and what it saw.
ATSUDirectLayoutOperationOverrideUPP gWrapped = nullptr;
std::function<void(std::vector<ATSLayoutRecord>&)> gPrepare;
// The spy is a plain callback without a fixture pointer, so it shares data with the tests through
// these globals; SetUp clears them.
LineSeen gSeen;

// Stands in for the installed override: it prepares the records, saves them, calls the real
// override and then reads the arrays back. The reading happens inside the callback because the
// line reference is valid only during it.
OSStatus spy(ATSULayoutOperationSelector operation, ATSULineRef line, URefCon refCon, void* param,
    ATSULayoutOperationCallbackStatus* status)
{
    ++gSeen.calls;
    void* array = nullptr;
    ItemCount count = 0;
    EXPECT_EQ(ATSUDirectGetLayoutDataArrayPtrFromLineRef(line, kATSUDirectDataLayoutRecordDataArray, false, &array,
                  &count),
        noErr);
    auto* records = static_cast<ATSLayoutRecord*>(array);
    std::vector<ATSLayoutRecord> copy(records, records + count);
    if (gPrepare) {
        gPrepare(copy);
        // Written back through the line's own pointer, so that the override sees the prepared
        // records.
        std::copy(copy.begin(), copy.end(), records);
    }
    gSeen.before = copy;
    gSeen.result = gWrapped(operation, line, refCon, param, status);
    gSeen.status = status ? *status : 99;
    gSeen.after = line_array<ATSLayoutRecord>(line, kATSUDirectDataLayoutRecordDataArray);
    gSeen.advances = line_array<Fixed>(line, kATSUDirectDataAdvanceDeltaFixedArray);
    gSeen.baselines = line_array<Fixed>(line, kATSUDirectDataBaselineDeltaFixedArray);
    gSeen.styleIndices = line_array<UInt16>(line, kATSUDirectDataStyleIndexUInt16Array);
    gSeen.styleSettings = line_array<ATSUStyleSettingRef>(line, kATSUDirectDataStyleSettingATSUStyleSettingRefArray);
    // Passes on the wrapped result, so layout continues as it would without the spy.
    return gSeen.result;
}

constexpr int kWidth = 560, kHeight = 90;

class LayoutOverrideTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        gWrapped = nullptr;
        gPrepare = nullptr;
        gSeen = LineSeen {};
        Str255 name;
        CopyCStringToPascal("DejaVu Sans", name);
        ASSERT_EQ(NewStyleFromFontName(name, 24, 0, nullptr, &style), noErr);
        // A colour of its own lets the whitespace test tell replacement glyphs from black text by
        // their pixels.
        const RGBColor blue { 0, 0, 0xFFFF };
        ASSERT_EQ(NewStyleFromFontName(name, 24, 0, &blue, &markStyle), noErr);
        pixels.assign(std::size_t(kWidth * kHeight), 0xFFFFFFFF);
        CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
        // In this format a pixel read as a 32-bit number is 0xAARRGGBB; the blue count in the
        // whitespace test depends on that order.
        context = CGBitmapContextCreate(pixels.data(), kWidth, kHeight, 8, kWidth * 4, rgb,
            kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
        // The context holds its own reference to the colour space, so this one can go.
        CGColorSpaceRelease(rgb);
        ASSERT_TRUE(context);
    }
    void TearDown() override
    {
        // The layout refers to the style, so it is disposed before the styles are.
        if (layout)
            ATSUDisposeTextLayout(layout);
        CGContextRelease(context);
        ATSUDisposeStyle(style);
        ATSUDisposeStyle(markStyle);
        gPrepare = nullptr;
        lv::test::reset_program_state();
    }
    // A layout of the text, `width` points wide and fully justified when `justified`.
    void lay_out(const std::u16string& s, bool justified)
    {
        // The layout keeps a pointer to the characters and not a copy, so they are stored in a
        // member that lives as long as the layout.
        text = s;
        UniCharCount n = UniCharCount(text.size());
        ASSERT_EQ(ATSUCreateTextLayoutWithTextPtr(reinterpret_cast<const UniChar*>(text.data()), 0, n, n, 1, &n, &style,
                      &layout),
            noErr);
        // 540 points, which with the drawing origin at x = 10 leaves 10 points free on either side
        // of the bitmap.
        Fixed width = X2Fix(kWidth - 20);
        Fract factor = justified ? fract1 : 0;
        CGContextRef c = context;
        const ATSUAttributeTag tags[] = { kATSULineWidthTag, kATSULineJustificationFactorTag, kATSUCGContextTag };
        const ByteCount sizes[] = { 4, 4, sizeof c };
        ATSUAttributeValuePtr values[] = { &width, &factor, &c };
        ASSERT_EQ(ATSUSetLayoutControls(layout, 3, tags, sizes, values), noErr);
    }
    // Puts the spy in the place of the installed override, which must be `wrapped`.
    void spy_on(ATSUDirectLayoutOperationOverrideUPP wrapped)
    {
        ATSULayoutOperationOverrideSpecifier specifier {};
        // Call this after the install function: it reads the installed specifier and swaps just
        // the callback, which keeps the operation selector as it was set.
        ASSERT_EQ(ATSUGetLayoutControl(layout, kATSULayoutOperationOverrideTag, sizeof specifier, &specifier, nullptr),
            noErr);
        ASSERT_EQ(specifier.overrideUPP, wrapped);
        specifier.overrideUPP = spy;
        gWrapped = wrapped;
        ATSUAttributeTag tag = kATSULayoutOperationOverrideTag;
        ByteCount size = sizeof specifier;
        ATSUAttributeValuePtr value = &specifier;
        ASSERT_EQ(ATSUSetLayoutControls(layout, 1, &tag, &size, &value), noErr);
    }
    Rect image_bounds()
    {
        Rect r {};
        EXPECT_EQ(ATSUMeasureTextImage(layout, 0, kATSUToTextEnd, X2Fix(10), X2Fix(50), &r), noErr);
        return r;
    }
    void draw(const std::string& png)
    {
        // Clears what an earlier draw left, so that pixel counts belong to this one.
        std::fill(pixels.begin(), pixels.end(), 0xFFFFFFFF);
        ASSERT_EQ(ATSUDrawText(layout, 0, kATSUToTextEnd, X2Fix(10), X2Fix(40)), noErr);
        lv::test::write_png(lv::test::test_output_dir() + "/" + png, { pixels.data(), kWidth, kHeight, kWidth });
    }

    ATSUStyle style = nullptr, markStyle = nullptr;
    ATSUTextLayout layout = nullptr;
    std::u16string text;
    std::vector<std::uint32_t> pixels;
    CGContextRef context = nullptr;
};

// Fixed has 16 fraction bits: points(12) is 12 * 65536 = 786432.
Fixed points(int n) { return Fixed(n) << 16; }

TEST_F(LayoutOverrideTest, SpacingGrowsAlongAJustifiedLineAndShrinksByAWholeStep)
{
    // Justified, because the spacing overrides act on the justification step, which an unjustified
    // line skips.
    lay_out(u"ABCDE", true);
    const Rect plain = image_bounds();
    ASSERT_EQ(InstallSpacingGrowOverride(layout), noErr);
    spy_on(SpacingGrowOverride);
    const Rect grown = image_bounds();
    ASSERT_EQ(gSeen.calls, 1);
    EXPECT_EQ(gSeen.status, kATSULayoutOperationCallbackStatusHandled);
    ASSERT_EQ(gSeen.advances.size(), 6u); // five glyphs and the line's end
    // The deltas are 0, 12, 24, 36, 48 and 60 points. The last glyph is moved by the four before
    // it: 0 + 12 + 24 + 36 = 72.
    for (std::size_t i = 0; i < gSeen.advances.size(); ++i)
        EXPECT_EQ(gSeen.advances[i], Fixed(i) * points(12)) << i;
    // Each advance widens by 12 points more than the one before, moving the glyphs after
    // it (the third by 12 points, the fourth by 36, the last by 72), in place of the
    // default justification that spread them over the line.
    EXPECT_EQ(grown.left, plain.left);
    // The same line with justification off, as the common base for the grown and the shrunk width.
    const Rect natural = [&] {
        Fract none = 0;
        ATSUAttributeTag tag = kATSULineJustificationFactorTag;
        ByteCount size = 4;
        ATSUAttributeValuePtr value = &none;
        EXPECT_EQ(ATSUSetLayoutControls(layout, 1, &tag, &size, &value), noErr);
        return image_bounds();
    }();
    EXPECT_NEAR(grown.right - natural.right, 12 + 24 + 36, 1);
    EXPECT_EQ(gSeen.calls, 1); // an unjustified line calls no justification override

    // Cleared so that arrays from the first run cannot be taken for the second's.
    gSeen = LineSeen {};
    gDirectAccessSpacing = 30; // a whole step of 30 / 12 = 2 points
    Fract full = fract1;
    ATSUAttributeTag tag = kATSULineJustificationFactorTag;
    ByteCount size = 4;
    ATSUAttributeValuePtr value = &full;
    ASSERT_EQ(ATSUSetLayoutControls(layout, 1, &tag, &size, &value), noErr);
    // Installing replaces the specifier that held the spy, so the spy has to be put in again.
    ASSERT_EQ(InstallSpacingShrinkOverride(layout), noErr);
    spy_on(SpacingShrinkOverride);
    const Rect shrunk = image_bounds();
    ASSERT_EQ(gSeen.advances.size(), 6u);
    EXPECT_EQ(gSeen.advances[0], 0);
    for (std::size_t i = 1; i < gSeen.advances.size(); ++i)
        EXPECT_EQ(gSeen.advances[i], -points(2)) << i;
    // The last glyph E is moved by deltas of 0, -2, -2 and -2 points, together -6.
    EXPECT_NEAR(shrunk.right - natural.right, -6, 1);
}

TEST_F(LayoutOverrideTest, WaveSpacesGlyphsEvenlyAndLiftsThemBySine)
{
    lay_out(u"WAVELINE", false);
    ASSERT_EQ(InstallWaveOverride(layout), noErr);
    spy_on(WaveLayoutOverride);
    // Every glyph at one position: the advance becomes the spacing unit.
    gPrepare = [](std::vector<ATSLayoutRecord>& r) {
        for (ATSLayoutRecord& record : r)
            record.realPos = points(100);
    };
    draw("wave-stacked.png");
    ASSERT_EQ(gSeen.after.size(), 9u);
    // Eight glyphs and the line's end make nine records; the loop leaves out the end, whose
    // baseline stays 0.
    for (std::size_t i = 1; i + 1 < gSeen.after.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gSeen.after[i].realPos - gSeen.after[i - 1].realPos, points(12));
        // Glyph 1 is shifted by about 10.1 points, glyph 2 by 10.9 and glyph 5 by -11.5. The
        // tolerance covers rounding to Fixed.
        EXPECT_NEAR(Fix2X(gSeen.baselines[i]), 12 * std::sin(float(i)), 1e-3);
    }
    EXPECT_EQ(gSeen.baselines[0], 0);
    EXPECT_EQ(gSeen.baselines.back(), 0);

    // From the natural positions: the widest gap becomes every gap; the line waves.
    gPrepare = nullptr;
    draw("wave.png");
    Fixed widest = 0;
    // Runs up to the end record, so the last glyph's own advance counts as a gap too.
    for (std::size_t i = 1; i < gSeen.before.size(); ++i)
        widest = std::max(widest, gSeen.before[i].realPos - gSeen.before[i - 1].realPos);
    for (std::size_t i = 1; i + 1 < gSeen.after.size(); ++i)
        EXPECT_EQ(gSeen.after[i].realPos - gSeen.after[i - 1].realPos, widest) << i;
    // The lifted glyphs reach above and below the plain line's ink.
    const Rect waved = image_bounds();
    // A zeroed specifier carries no callback, which gives the plain line for comparison.
    ATSULayoutOperationOverrideSpecifier none {};
    ATSUAttributeTag tag = kATSULayoutOperationOverrideTag;
    ByteCount size = sizeof none;
    ATSUAttributeValuePtr value = &none;
    ASSERT_EQ(ATSUSetLayoutControls(layout, 1, &tag, &size, &value), noErr);
    const Rect flat = image_bounds();
    // Vertical coordinates grow downwards, so a smaller top lies higher.
    EXPECT_LT(waved.top, flat.top - 5);
    EXPECT_GT(waved.bottom, flat.bottom + 5);
}

TEST_F(LayoutOverrideTest, WhiteSpaceIsDrawnWithTheReplacementGlyph)
{
    lay_out(u"one two  three four", false);
    auto dejavu = lv::font_for_name("DejaVu Sans");
    ASSERT_TRUE(dejavu);
    const GlyphID dot = GlyphID(dejavu->glyph_for(U'\u00B7'));
    ASSERT_NE(dot, 0);
    // Font units become points at size 24: with 2048 units per em, an advance of 512 would be 6
    // points.
    const WhitespaceGlyphReplacement replacement { dot, X2Fix(dejavu->advance(dot) * 24.0 / dejavu->metrics().unitsPerEm),
        markStyle };
    ASSERT_EQ(InstallWhitespaceOverride(layout, &replacement), noErr);
    spy_on(WhitespaceGlyphOverride);
    // The second space of the pair is a deleted glyph: it is never replaced.
    gPrepare = [](std::vector<ATSLayoutRecord>& r) { r[8].glyphID = kATSDeletedGlyphcode; };
    draw("whitespace.png");
    ASSERT_EQ(gSeen.status, kATSULayoutOperationCallbackStatusHandled);
    ASSERT_EQ(gSeen.after.size(), text.size() + 1);
    // If markStyle is not in the list, find returns the end and the index equals the size, which
    // the ASSERT below catches before the index is used.
    const UInt16 markIndex = UInt16(
        std::find(gSeen.styleSettings.begin(), gSeen.styleSettings.end(), markStyle) - gSeen.styleSettings.begin());
    ASSERT_LT(markIndex, gSeen.styleSettings.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        SCOPED_TRACE(i);
        const bool replaced = text[i] == u' ' && i != 8;
        // Comparing two truth values checks both directions: the replaced spaces have the dot, and
        // the other characters must not have it.
        EXPECT_EQ(gSeen.after[i].glyphID == dot, replaced);
        EXPECT_EQ(gSeen.styleIndices[i] == markIndex, replaced);
        // A replacement must end before the next visible glyph starts. For the space at 7 that is
        // record 9, since 8 is deleted. The extra 1 is a single Fixed unit of rounding.
        if (!replaced)
            EXPECT_EQ(gSeen.after[i].realPos, gSeen.before[i].realPos);
        else
            EXPECT_LE(gSeen.after[i].realPos + replacement.advance, gSeen.before[i + 1 + (i == 7)].realPos + 1);
    }
    // The dots are drawn in the replacement's blue.
    int blue = 0;
    // White has a high red part and black a low blue part, so neither is counted.
    for (std::uint32_t p : pixels)
        blue += (p & 0xFF) > 0xC0 && ((p >> 16) & 0xFF) < 0x40;
    EXPECT_GT(blue, 4);

    // Any other operation is refused and left to the default.
    ATSULayoutOperationCallbackStatus status = 7;
    // The line is null, so the operation has to be checked before the line is used. Status starts
    // at 7 to show that it is written.
    EXPECT_EQ(WhitespaceGlyphOverride(kATSULayoutOperationJustification, nullptr, 0, nullptr, &status), paramErr);
    EXPECT_EQ(status, kATSULayoutOperationCallbackStatusContinue);
}

// A line of one glyph keeps its glyph, position and baseline under every override.
TEST_F(LayoutOverrideTest, OneGlyphLineIsLeftAsItIs)
{
    // "Q" contains no space, so these values must not appear in the line.
    const WhitespaceGlyphReplacement replacement { 3, points(5), markStyle };
    struct Case {
        const char* name;
        std::function<OSStatus(ATSUTextLayout)> install;
        ATSUDirectLayoutOperationOverrideUPP callback;
    };
    // The whitespace installer takes a second argument, so a lambda gives it the same form as the
    // others.
    const Case cases[] = {
        { "grow", InstallSpacingGrowOverride, SpacingGrowOverride },
        { "shrink", InstallSpacingShrinkOverride, SpacingShrinkOverride },
        { "wave", InstallWaveOverride, WaveLayoutOverride },
        { "space", [&](ATSUTextLayout l) { return InstallWhitespaceOverride(l, &replacement); },
            WhitespaceGlyphOverride },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (layout)
            ATSUDisposeTextLayout(layout);
        // Set to null so that TearDown does not dispose the old layout again if lay_out fails.
        layout = nullptr;
        // Justified, or the grow and shrink overrides would not be called at all.
        lay_out(u"Q", true);
        ASSERT_EQ(c.install(layout), noErr);
        spy_on(c.callback);
        gSeen = LineSeen {};
        draw(std::string("one-glyph-") + c.name + ".png");
        ASSERT_EQ(gSeen.calls, 1);
        ASSERT_EQ(gSeen.after.size(), 2u);
        EXPECT_EQ(gSeen.after[0].glyphID, gSeen.before[0].glyphID);
        EXPECT_EQ(gSeen.after[0].realPos, gSeen.before[0].realPos);
        // An empty vector means that the line has no such array, which leaves the glyph unmoved
        // just as a zero does.
        EXPECT_TRUE(gSeen.advances.empty() || gSeen.advances[0] == 0);
        EXPECT_TRUE(gSeen.baselines.empty() || gSeen.baselines[0] == 0);
    }
}

TEST_F(LayoutOverrideTest, DemonstrationStateIsReleasedOnce)
{
    EXPECT_EQ(DisposeDirectAccessState(), noErr); // not in use: nothing to do
    lay_out(u"state", false);
    DirectAccessState& state = gDirectAccessState;
    // The state gets copies of its own, so releasing it leaves the fixture's style and layout for
    // TearDown.
    ASSERT_EQ(ATSUCreateAndCopyStyle(style, &state.style), noErr);
    ASSERT_EQ(ATSUCreateAndCopyTextLayout(layout, &state.layout), noErr);
    void* settings = nullptr;
    ItemCount count = 0;
    ASSERT_EQ(ATSUDirectGetLayoutDataArrayPtrFromTextLayout(state.layout, 0,
                  kATSUDirectDataStyleSettingATSUStyleSettingRefArray, &settings, &count),
        noErr);
    ASSERT_EQ(count, 1u);
    // The pointer is handed to the state and not released here.
    state.styleSettings = static_cast<ATSUStyleSettingRef*>(settings);
    // A copied layout still refers to the original style, not to the copy in state.style.
    EXPECT_EQ(state.styleSettings[0], style);
    // Without this flag the call below would take the not-in-use path and leave the fields as they
    // are.
    state.inUse = true;
    EXPECT_EQ(DisposeDirectAccessState(), noErr);
    EXPECT_FALSE(state.inUse);
    EXPECT_EQ(state.style, nullptr);
    EXPECT_EQ(state.layout, nullptr);
    EXPECT_EQ(DisposeDirectAccessState(), noErr);
}

}
