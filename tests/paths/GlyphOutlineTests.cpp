// Glyph outlines of short texts in two fonts, placed with HarfBuzz's kerned advances,
// against the font's own outlines of the same text.
#include "OutlineRaster.h"

#include "paths/GlyphOutlines.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "paths/StoredPaths.h"
#include "platform/core/PascalStrings.h"
#include "platform/fonts/ATSFonts.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/quartz/CGPath.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

using namespace lv::test;

namespace {

// Compares the glyph outlines loaded into the working path with those the font layer gives, for
// two fonts. One route loads glyph after glyph and moves each to its shaped position, the other
// takes the outline of the whole text; both pass through place(), so the two images share scale
// and baseline. The other tests read the path node by node. Each load replaces the working path,
// so nodes needed later are copied first, and the fixture sets the current font beforehand because
// the loading calls don't take one.
constexpr double kScale = 0.1; // 1000-unit glyphs drawn at 100 pixels an em
constexpr int kWidth = 360;
constexpr int kHeight = 150;
constexpr double kBaseline = 110;

// Expects y growing downward, so points above the baseline are negative: (500, -700) lands on
// pixel (60, 40).
PolyPoint place(double x, double y) { return { 10 + x * kScale, kBaseline + y * kScale }; }

// Our text: every glyph's outline from the working path, moved to its kerned position.
std::vector<Polygon> our_text(const lv::Font& font, std::u16string_view text)
{
    std::vector<Polygon> all;
    double pen = 0;
    // Shaping at size 1000 gives advances in the same units as the loaded outlines, so they add
    // without conversion.
    for (const lv::ShapedGlyph& g : font.shape(text, 1000.0, true)) {
        GetGlyphOutlineOfGlyph(g.glyph, false);
        for (Polygon p : flatten_working_path()) {
            // Shaping offsets count y upward and the path counts it downward, hence the minus: an
            // offset of 50 takes a point at -700 to -750. The offsets move this glyph alone and
            // don't enter the pen.
            for (PolyPoint& q : p)
                q = place(pen + g.xOffset + q.x, -g.yOffset + q.y);
            all.push_back(p);
        }
        pen += g.xAdvance;
    }
    return all;
}

// The reference: the font layer's own outline of the text (y up), flattened alike.
std::vector<Polygon> reference_text(const lv::Font& font, std::u16string_view text)
{
    CGMutablePathRef path = CGPathCreateMutable();
    lv::append_text_outline(font, text, 1000.0, 0, 0, path, true);
    struct State {
        std::vector<Polygon> polys;
        PolyPoint current {}, start {};
    } st;
    // CGPathApply takes a plain function pointer, so the lambda can't capture anything and reaches
    // its state through the info pointer.
    CGPathApply(path, &st, [](void* info, const CGPathElement* e) {
        auto& s = *static_cast<State*>(info);
        auto pt = [](CGPoint p) { return PolyPoint { p.x, -p.y }; };
        switch (e->type) {
        case kCGPathElementMoveToPoint:
            // The current and start points stay in unscaled glyph units because the curve case
            // computes with them; only points stored in a polygon go through place().
            s.current = s.start = pt(e->points[0]);
            s.polys.push_back({ place(s.current.x, s.current.y) });
            break;
        case kCGPathElementAddLineToPoint:
            s.current = pt(e->points[0]);
            s.polys.back().push_back(place(s.current.x, s.current.y));
            break;
        case kCGPathElementAddCurveToPoint: {
            PolyPoint p0 = s.current, c1 = pt(e->points[0]), c2 = pt(e->points[1]), p3 = pt(e->points[2]);
            // Starts at 1 because the point for t = 0 is already in the polygon. At k = 24, t is
            // 0.5 and the four points weigh 1/8, 3/8, 3/8 and 1/8.
            for (int k = 1; k <= 48; ++k) {
                double t = k / 48.0, u = 1 - t;
                double x = u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p3.x;
                double y = u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p3.y;
                s.polys.back().push_back(place(x, y));
            }
            s.current = p3;
            break;
        }
        case kCGPathElementCloseSubpath:
            s.polys.back().push_back(place(s.start.x, s.start.y));
            // After a close, Quartz continues from the subpath's start, so a following segment
            // must begin there.
            s.current = s.start;
            break;
        default:
            // A quadratic element would arrive here too and fail the test instead of silently
            // dropping out of the reference.
            ADD_FAILURE() << "unexpected element " << int(e->type);
        }
    });
    CGPathRelease(path);
    return st.polys;
}

class GlyphOutlineTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        AllocatePathNodeArrays();
        // Keeps straight edges as line nodes unless a test turns the flag on.
        gSubdivideStraightSegments = false;
        SInt16 number = lv::font_number(GetParam());
        // A missing font stops the setup here, and GoogleTest then skips the test body.
        ASSERT_NE(number, kInvalidFontFamily) << GetParam() << " is not installed";
        gCurTextFont = number;
        gCurTextFace = 0;
        font = lv::font_for_number(number);
        ASSERT_TRUE(font);
    }
    std::shared_ptr<const lv::Font> font;
};

}

TEST_P(GlyphOutlineTest, KernedTextMatchesTheFontsOwnOutline)
{
    std::u16string text = u"AVATAR Wo";
    Image ours = rasterize(our_text(*font, text), kWidth, kHeight, 4, true);
    Image reference = rasterize(reference_text(*font, text), kWidth, kHeight, 4, true);
    std::string name = std::string("glyphs_") + GetParam();
    for (char& c : name)
        if (c == ' ')
            c = '_';
    EXPECT_TRUE(ImagesMatch(name, ours.view(), reference.view(), 1, true));
    // Two blank images would match as well, so the text must also leave a fair amount of ink.
    int dark = 0;
    for (std::uint32_t p : ours.pixels)
        dark += (p & 0xFF) < 128;
    EXPECT_GT(dark, 2000);
    // Kerning moved the V toward the A.
    EXPECT_LT(font->pair_kerning(U'A', U'V'), 0);
}

TEST_P(GlyphOutlineTest, EachContourHasOneMoveAndOneCloseAtItsStart)
{
    GetGlyphOutlinesOfText('B', false); // B: three contours
    int moves = 0, closes = 0;
    MyFixedPoint start {};
    // The walk ends on the list head, whose index is negative.
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        const PathNode* n = GetPathNode(i);
        if (n->kind == kPathMove) {
            ++moves;
            start = { n->v, n->h };
        } else if (n->kind == kPathClose) {
            ++closes;
            // A close node carries a point of its own, which has to repeat the latest move's point
            // exactly.
            EXPECT_EQ(n->v, start.v);
            EXPECT_EQ(n->h, start.h);
        }
    }
    EXPECT_EQ(moves, 3);
    EXPECT_EQ(closes, 3);
    // Ascenders point up: v is negative above the baseline.
    ComputePathBounds();
    // Coordinates are 16.16 fixed-point numbers in a 1000-unit em, so the top of the B must lie
    // more than 600 units above the baseline.
    EXPECT_LT(PathBounds.minV, -Long2Fix(600));
    GetGlyphOutlinesOfText(' ', false);
    EXPECT_FALSE(PathHasSegments());
}

TEST_P(GlyphOutlineTest, SubdividedOutlinesAddOnlyNonZeroClosingSegments)
{
    GetGlyphOutlinesOfText('I', false);
    SInt32 plain = CountPathNodes();
    gSubdivideStraightSegments = true;
    GetGlyphOutlinesOfText('I', false);
    SInt32 lines = 0;
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i))
        lines += GetPathNode(i)->kind == kPathLine;
    // With the flag on, no line node may remain, and the path must hold more nodes than the count
    // taken with it off.
    EXPECT_EQ(lines, 0);
    EXPECT_GT(CountPathNodes(), plain);
    gSubdivideStraightSegments = false;
}

namespace {

// Kinds and points of the working path.
std::vector<PathNode> nodes()
{
    // Copies the nodes by value, since the next load replaces the path behind the pointers.
    std::vector<PathNode> out;
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i))
        out.push_back(*GetPathNode(i));
    return out;
}

// True when moving every node of `a` by (dh, dv) gives `b` exactly, kinds and order included. The
// length check comes first because the loop indexes both lists by the same counter.
bool same_nodes(const std::vector<PathNode>& a, const std::vector<PathNode>& b, Fixed dh = 0, Fixed dv = 0)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].h + dh != b[i].h || a[i].v + dv != b[i].v)
            return false;
    }
    return true;
}

}

TEST_P(GlyphOutlineTest, GlyphInformationFindsTheSameGlyph)
{
    // The shared style and the current text font name the same family.
    Str255 name;
    CopyCStringToPascal(GetParam(), name);
    ASSERT_TRUE(SetUpGlyphOutlineFont(name, 0));
    for (UInt32 code : { UInt32('g'), UInt32('Q'), UInt32(0xE9) /* Mac Roman e-acute */ }) {
        GetGlyphOutlinesOfText(code, false);
        auto expected = nodes();
        gSubdivideGlyphCurves = true;
        GetGlyphOutlineFromGlyphInfo(code);
        // The flag is left alone, so the outline is the unsubdivided one only when the
        // flag says so; compare with the flag's own outline.
        EXPECT_TRUE(gSubdivideGlyphCurves);
        gSubdivideGlyphCurves = false;
        GetGlyphOutlineFromGlyphInfo(code);
        EXPECT_TRUE(same_nodes(expected, nodes())) << code;
    }
    GetGlyphOutlineFromGlyphInfo(' ');
    EXPECT_FALSE(PathHasSegments());
}

TEST_P(GlyphOutlineTest, SetUpFontMakesTheSharedStyleAndGlyphStyleFontSelectsIt)
{
    Str255 name;
    CopyCStringToPascal(GetParam(), name);
    gGlyphSampleChar = 'x';
    ASSERT_TRUE(SetUpGlyphOutlineFont(name, 0));
    EXPECT_EQ(gGlyphOutlineSource, kGlyphSourceATSUI);
    ASSERT_NE(gGlyphStyle, nullptr);
    Fixed size = 0;
    ATSUGetAttribute(gGlyphStyle, kATSUSizeTag, 4, &size, nullptr);
    // ATSUI holds sizes in 16.16 fixed point, so this is 1000 points, or one point to each unit of
    // the em.
    EXPECT_EQ(size, 1000 << 16);

    ATSUStyle style;
    ATSUCreateStyle(&style);
    // A marker value: the unknown family must leave it alone, and the known one must replace it.
    gGlyphOutlineSource = 1;
    Str255 unknown;
    CopyCStringToPascal("No Such Family 123", unknown);
    EXPECT_FALSE(SetGlyphStyleFont(style, unknown));
    EXPECT_EQ(gGlyphOutlineSource, 1);
    EXPECT_TRUE(SetGlyphStyleFont(style, name));
    EXPECT_EQ(gGlyphOutlineSource, kGlyphSourceATSUI);
    ATSUDisposeStyle(style);
}

TEST_P(GlyphOutlineTest, DrawGlyphOutlinePlacesTheGlyph)
{
    ATSUStyle style;
    ATSUCreateStyle(&style);
    ATSUFontID id;
    ATSUFONDtoFontID(gCurTextFont, 0, &id);
    ATSUAttributeTag tags[] = { kATSUFontTag, kATSUSizeTag };
    ByteCount sizes[] = { 4, 4 };
    Fixed thousand = 1000 << 16;
    // ATSUI reads tags, sizes and value pointers as parallel arrays, so entry 0 describes the font
    // in all three and entry 1 the size.
    ATSUAttributeValuePtr values[] = { &id, &thousand };
    ASSERT_EQ(ATSUSetAttributes(style, 2, tags, sizes, values), noErr);
    GlyphID glyph = GlyphID(font->glyph_for(U'L'));
    GetGlyphOutlineOfGlyph(glyph, false);
    auto plain = nodes();

    // Without an angle the glyph origin lands on (h, v).
    DrawGlyphOutline(glyph, style, Long2Fix(30), Long2Fix(-7), nullptr, nullptr);
    // The shift is in whole units, which fixed point adds without rounding, so the nodes can be
    // compared exactly.
    EXPECT_TRUE(same_nodes(plain, nodes(), Long2Fix(30), Long2Fix(-7)));

    // With an angle the turned outline's top-left corner lands on (h, v).
    Fixed quarter = Long2Fix(90);
    DrawGlyphOutline(glyph, style, Long2Fix(100), Long2Fix(200), &quarter, nullptr);
    ComputePathBounds();
    EXPECT_EQ(PathBounds.minH, Long2Fix(100));
    EXPECT_EQ(PathBounds.minV, Long2Fix(200));
    // A quarter turn swaps the extents (within rounding of the turned points).
    GetGlyphOutlineOfGlyph(glyph, false);
    ComputePathBounds();
    // The L is taller than wide in both fonts, so a glyph left unturned would fail the swapped
    // comparison below.
    double width = Fix2X(PathBounds.maxH - PathBounds.minH), height = Fix2X(PathBounds.maxV - PathBounds.minV);
    DrawGlyphOutline(glyph, style, 0, 0, &quarter, nullptr);
    ComputePathBounds();
    EXPECT_NEAR(Fix2X(PathBounds.maxH - PathBounds.minH), height, 1.0);
    EXPECT_NEAR(Fix2X(PathBounds.maxV - PathBounds.minV), width, 1.0);
    ATSUDisposeStyle(style);
}

// GoogleTest accepts only letters, digits and underscores in parameter names, so "DejaVu Sans"
// becomes "DejaVu_Sans".
INSTANTIATE_TEST_SUITE_P(TwoFonts, GlyphOutlineTest, ::testing::Values("DejaVu Sans", "Liberation Serif"),
    [](const auto& info) {
        std::string s = info.param;
        for (char& c : s)
            if (c == ' ')
                c = '_';
        return s;
    });
