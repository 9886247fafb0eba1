// The fill mask and the bevel's edge mask, byte for byte, against slow references written
// here: the fill is the outline's antialiased coverage drawn whole into one buffer and
// turned into the output's sense and depth; the edge mask is the mean of each 4 × 4 block
// of the stroked 1-bit target, folded onto sixteen levels. The passes draw in bands, on
// worker threads, over word-wide loops: none of that may change a pixel.
#include "styles/MaskTestHelpers.h"

#include "platform/quartz/CGContext.h"
#include "render/DrawObject.h"
#include "render/OutlinePathsCG.h"

#include <gtest/gtest.h>
#include <string>

using namespace lv::test;

namespace {

constexpr int kFactor = 4;

class MaskPassReferenceTest : public MaskStateTest {
protected:
    void TearDown() override
    {
        ForgetDrawObjectMaskFields(&m_object);
        MaskStateTest::TearDown();
    }
    CDrawObject m_object;
};

// The shape set at `scale` times its size, plus a thin sliver and a shape reaching past
// the right and bottom edges, so that edges cross word and band borders at every phase.
void add_shapes(OutlineList& list, int scale)
{
    add_shape_set(list, kFactor * scale);
    const double s = kFactor * scale;
    list.add_part({ polygon({ { 3 * s, 60.3 * s }, { 188.7 * s, 61.1 * s }, { 188.7 * s, 61.6 * s }, { 3 * s, 60.9 * s } }) });
    list.add_part({ circle(190 * s, 62 * s, 5 * s) });
}

// Coverage 0…255 of the outline drawn whole, unbanded, into one buffer of w × h.
std::vector<UInt8> whole_coverage(Handle outline, int left, int top, int w, int h)
{
    const size_t rowBytes = size_t(w + 15) & ~size_t(15);
    std::vector<UInt8> buffer(rowBytes * size_t(h), 0);
    CGContextRef context = CGBitmapContextCreate(
        buffer.data(), size_t(w), size_t(h), 8, rowBytes, nullptr, CGBitmapInfo(kCGImageAlphaOnly));
    EXPECT_NE(context, nullptr);
    if (!context)
        return {};
    const SInt16 savedJoin = gCurrentStyleSettings.lineJoinType;
    gCurrentStyleSettings.lineJoinType = 1;
    RenderOutlineIntoMaskCG(context, outline, Point { SInt16(top), SInt16(left) }, 0, kFactor, 0, true, false, true);
    gCurrentStyleSettings.lineJoinType = savedJoin;
    CGContextRelease(context);
    std::vector<UInt8> packed(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(packed.data() + size_t(y) * size_t(w), buffer.data() + size_t(y) * rowBytes, size_t(w));
    return packed;
}

// Pixels of `world` that differ from `expected` (0…255 coverage, or the 4-bit level each
// coverage rounds to), with the first one described in `first`.
int count_mismatches(GWorldPtr world, const std::vector<UInt8>& coverage, int w, int h, bool levels, std::string& first)
{
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int c = coverage[size_t(y) * size_t(w) + size_t(x)];
            const int expected = levels ? (c * 15 + 127) / 255 * 17 : c;
            const int actual = coverage_at(world, x, y);
            if (actual != expected && n++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(actual)
                    + " for " + std::to_string(expected);
        }
    return n;
}

} // namespace

TEST_F(MaskPassReferenceTest, FillMaskIsTheWholeCoverageInTheOutputsDepth)
{
    struct Case {
        int scale;
        short depth;
        int left, top; // of the target and output worlds, at the output scale
        int trimRight; // output pixels short of the shape set's width
    };
    // One band and many; 8- and 4-bit outputs; widths odd and even (a 4-bit row ending in
    // half a byte); worlds away from the origin.
    const Case cases[] = {
        { 1, 8, 0, 0, 0 }, { 1, 4, 0, 0, 1 }, { 6, 8, 0, 0, 3 }, { 6, 4, 0, 0, 5 },
        { 6, 4, -37, 21, 0 }, { 6, 8, 40, -9, 2 },
    };
    for (const Case& c : cases) {
        OutlineList outline;
        add_shapes(outline, c.scale);
        const int w = 192 * c.scale - c.trimRight, h = 64 * c.scale;
        // The outline lives at the origin; worlds elsewhere see it shifted.
        World target = new_world(1, w * kFactor, h * kFactor, c.left * kFactor, c.top * kFactor);
        World output = new_world(c.depth, w, h, c.left * kFactor, c.top * kFactor);
        CFillMask mask;
        mask.Make(outline.handle(), target.get(), output.get(), &m_object, nullptr, 1, PicHandle(), 0, kFactor, 0, 0, 0,
            0);
        // d is the target's top left with the size divided by the factor.
        const std::vector<UInt8> expected = whole_coverage(outline.handle(), c.left * kFactor, c.top * kFactor, w, h);
        ASSERT_FALSE(expected.empty());
        std::string first;
        EXPECT_EQ(count_mismatches(output.get(), expected, w, h, c.depth == 4, first), 0)
            << "scale " << c.scale << ", depth " << c.depth << ", at " << c.left << ", " << c.top << ": first " << first;
    }
}

TEST_F(MaskPassReferenceTest, BevelEdgeMaskIsTheFoldedMeanOfEachBlockOfTheStroke)
{
    // One band and many, even and odd output widths.
    for (const auto& [scale, trimRight, pen] : { std::tuple { 1, 0, 4 }, std::tuple { 1, 3, 9 }, std::tuple { 6, 0, 4 },
             std::tuple { 6, 1, 13 } }) {
        OutlineList outline;
        add_shapes(outline, scale);
        const int w = 192 * scale - trimRight, h = 64 * scale;
        World target = new_world(1, w * kFactor, h * kFactor);
        World edge = new_world(4, w, h);
        CBevelMask mask;
        mask.Make(1, pen, nullptr, outline.handle(), target.get(), nullptr, nullptr, nullptr, edge.get(), kFactor, 0);
        // The bevel stamps in scratch bands and leaves its target undrawn: the stroke mask's
        // brush build stamps the same discs and leaves them in its target.
        {
            World strokeOutput = new_world(8, w, h);
            gStrokeMaskUsesQuartz = 0;
            CStrokeMask stroke;
            stroke.Make(1, pen, nullptr, outline.handle(), target.get(), nullptr, nullptr, nullptr, strokeOutput.get(),
                kFactor, 0);
            gStrokeMaskUsesQuartz = 1;
        }
        int stamped = 0, mismatches = 0;
        std::string first;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int n = 0;
                for (int j = 0; j < kFactor; ++j)
                    for (int i = 0; i < kFactor; ++i)
                        n += bit_at(target.get(), kFactor * x + i, kFactor * y + j);
                stamped += n;
                const int expected = (n - n / 8 + n / 16) * 17;
                const int actual = coverage_at(edge.get(), x, y);
                if (actual != expected && mismatches++ == 0)
                    first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(actual / 17)
                        + " for " + std::to_string(expected / 17);
            }
        EXPECT_GT(stamped, 0);
        EXPECT_EQ(mismatches, 0) << "scale " << scale << ", pen " << pen << ": first " << first;
    }
}
