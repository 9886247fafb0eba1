// Glyph outlines of short texts in two fonts, placed with HarfBuzz's kerned advances,
// against the font's own outlines of the same text.
#include "OutlineRaster.h"

#include "paths/GlyphOutlines.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "paths/NeighbourServices.h"
#include "paths/StoredPaths.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/quartz/CGPath.h"

#include <gtest/gtest.h>

using namespace lv::test;

namespace {

constexpr double kScale = 0.1; // 1000-unit glyphs drawn at 100 pixels an em
constexpr int kWidth = 360;
constexpr int kHeight = 150;
constexpr double kBaseline = 110;

PolyPoint place(double x, double y) { return { 10 + x * kScale, kBaseline + y * kScale }; }

// Our text: every glyph's outline from the working path, moved to its kerned position.
std::vector<Polygon> our_text(const lv::Font& font, std::u16string_view text)
{
    std::vector<Polygon> all;
    double pen = 0;
    for (const lv::ShapedGlyph& g : font.shape(text, 1000.0, true)) {
        GetGlyphOutlineOfGlyph(g.glyph, false);
        for (Polygon p : flatten_working_path()) {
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
    CGPathApply(path, &st, [](void* info, const CGPathElement* e) {
        auto& s = *static_cast<State*>(info);
        auto pt = [](CGPoint p) { return PolyPoint { p.x, -p.y }; };
        switch (e->type) {
        case kCGPathElementMoveToPoint:
            s.current = s.start = pt(e->points[0]);
            s.polys.push_back({ place(s.current.x, s.current.y) });
            break;
        case kCGPathElementAddLineToPoint:
            s.current = pt(e->points[0]);
            s.polys.back().push_back(place(s.current.x, s.current.y));
            break;
        case kCGPathElementAddCurveToPoint: {
            PolyPoint p0 = s.current, c1 = pt(e->points[0]), c2 = pt(e->points[1]), p3 = pt(e->points[2]);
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
            s.current = s.start;
            break;
        default:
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
        AllocatePathNodeArrays();
        gSubdivideStraightSegments = false;
        SInt16 number = lv::font_number(GetParam());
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
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        const PathNode* n = GetPathNode(i);
        if (n->kind == kPathMove) {
            ++moves;
            start = { n->v, n->h };
        } else if (n->kind == kPathClose) {
            ++closes;
            EXPECT_EQ(n->v, start.v);
            EXPECT_EQ(n->h, start.h);
        }
    }
    EXPECT_EQ(moves, 3);
    EXPECT_EQ(closes, 3);
    // Ascenders point up: v is negative above the baseline.
    ComputePathBounds();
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
    EXPECT_EQ(lines, 0);
    EXPECT_GT(CountPathNodes(), plain);
    gSubdivideStraightSegments = false;
}

INSTANTIATE_TEST_SUITE_P(TwoFonts, GlyphOutlineTest, ::testing::Values("DejaVu Sans", "Liberation Serif"),
    [](const auto& info) {
        std::string s = info.param;
        for (char& c : s)
            if (c == ' ')
                c = '_';
        return s;
    });
