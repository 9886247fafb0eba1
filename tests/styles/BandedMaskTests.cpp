// Large masks are built in bands of rows on worker threads: each pass must give, byte for
// byte, what building the whole mask on the calling thread gives (which the golden and
// reference tests check), whatever the band borders cut through.
#include "styles/MaskTestHelpers.h"

#include "foundation/ParallelBands.h"
#include "render/DrawObject.h"
#include "styles/BevelBrush.h"
#include "styles/BlurConvolution.h"

#include <functional>
#include <optional>
#include <string>
#include <gtest/gtest.h>
#include <random>

using namespace lv::test;

namespace {

// The shape set eight times over: big enough that every pass splits it into bands.
constexpr int kScale = 8, kWidth = 192 * kScale, kHeight = 64 * kScale;

class BandedMaskTest : public MaskStateTest {
protected:
    void SetUp() override
    {
        MaskStateTest::SetUp();
        ASSERT_GT(lv::split_into_bands(kHeight, 16, 1).size(), 1u) << "no worker threads to band with";
    }
    void TearDown() override
    {
        ForgetDrawObjectMaskFields(&m_object);
        MaskStateTest::TearDown();
    }
    // The bytes `build` leaves in the worlds it returns, banded and on one thread.
    void expect_same_banded(const std::string& what, const std::function<std::vector<World>()>& build)
    {
        const std::vector<World> banded = build();
        std::vector<World> whole;
        {
            lv::SerialBands serial;
            whole = build();
        }
        ASSERT_EQ(banded.size(), whole.size());
        for (size_t i = 0; i < banded.size(); ++i) {
            const std::vector<UInt8> a = bytes_of(banded[i].get()), b = bytes_of(whole[i].get());
            size_t differ = 0;
            for (size_t k = 0; k < a.size(); ++k)
                differ += a[k] != b[k];
            EXPECT_EQ(differ, 0u) << what << ", world " << i;
        }
    }
    CDrawObject m_object;
};

} // namespace

TEST_F(BandedMaskTest, QuartzFillAndStrokeMasks)
{
    OutlineList list;
    add_shape_set(list, 4 * kScale);
    for (const bool fill : { true, false })
        expect_same_banded(fill ? "fill" : "stroke", [&] {
            std::vector<World> worlds;
            World target = new_world(1, kWidth * 4, kHeight * 4);
            World output = new_world(8, kWidth, kHeight);
            fill_bytes(output.get(), 0x5A); // stale bytes are all overwritten
            if (fill) {
                CFillMask mask;
                mask.Make(list.handle(), target.get(), output.get(), &m_object, nullptr, 1, PicHandle(), 0, 4, 0, 0, 0, 0);
            } else {
                CStrokeMask mask;
                mask.Make(1, 40, nullptr, list.handle(), target.get(), nullptr, nullptr, nullptr, output.get(), 4, 0);
            }
            worlds.push_back(std::move(output));
            return worlds;
        });
}

TEST_F(BandedMaskTest, BrushEdgeMasksClearStampAndReduceEveryBand)
{
    struct Case {
        SInt32 factor;
        short depth;
        UInt8 forceDither;
        SInt32 pen;
    };
    for (Case c : { Case { 4, 4, 0, 4 }, Case { 4, 8, 1, 4 }, Case { 3, 8, 0, 9 }, Case { 2, 4, 0, 1 } }) {
        OutlineList list;
        add_shape_set(list, c.factor * kScale);
        expect_same_banded("factor " + std::to_string(c.factor) + " pen " + std::to_string(c.pen), [&] {
            std::vector<World> worlds;
            worlds.push_back(new_world(1, kWidth * c.factor, kHeight * c.factor));
            worlds.push_back(new_world(c.depth, kWidth, kHeight));
            fill_bytes(worlds[0].get(), 0xFF); // the target is cleared wherever it is read
            fill_bytes(worlds[1].get(), 0x33);
            CBevelMask mask;
            mask.Make(1, c.pen, nullptr, list.handle(), worlds[0].get(), nullptr, nullptr, nullptr, worlds[1].get(),
                c.factor, c.forceDither);
            return worlds;
        });
    }
}

TEST_F(BandedMaskTest, BlursOfMasksAndHeightFields)
{
    OutlineList list;
    add_shape_set(list, 4 * kScale);
    World filled = new_world(8, kWidth, kHeight);
    {
        World target = new_world(1, kWidth * 4, kHeight * 4);
        CFillMask mask;
        mask.Make(list.handle(), target.get(), filled.get(), &m_object, nullptr, 1, PicHandle(), 0, 4, 0, 0, 0, 0);
    }
    for (const int length : { 2, 3, 8, 16, 33 })
        for (const int kind : { kBlurTent, kBlurGaussian })
            expect_same_banded("blur " + std::to_string(length) + " kind " + std::to_string(kind), [&] {
                std::vector<World> worlds;
                worlds.push_back(new_world(8, kWidth, kHeight));
                std::memcpy(row_of(worlds[0].get(), 0), row_of(filled.get(), 0), bytes_of(filled.get()).size());
                CBlurMask blur;
                EXPECT_EQ(blur.Init(worlds[0].get(), nullptr), noErr);
                blur.Blur(length, kind);
                return worlds;
            });
    // A 16-bit field of random heights, where every chunk is convolved.
    const int w = 701, h = 777;
    std::mt19937 rng(11);
    std::vector<UInt16> heights(size_t(w) * size_t(h));
    for (UInt16& v : heights)
        v = rng() % 3 ? UInt16(0xFFFF) : UInt16(rng());
    expect_same_banded("deep blur", [&] {
        std::vector<World> worlds;
        worlds.push_back(new_world(16, w, h));
        for (int y = 0; y < h; ++y)
            std::memcpy(row_of(worlds[0].get(), y), heights.data() + size_t(y) * size_t(w), size_t(w) * 2);
        CBlurDeepMask blur;
        EXPECT_EQ(blur.Init(worlds[0].get(), nullptr), noErr);
        blur.Blur(8, kBlurGaussian);
        return worlds;
    });
}

TEST_F(BandedMaskTest, BevelHeightFieldIsTheTopStampedWithEveryEdgePixel)
{
    const int w = 1001, h = 613, rowBytes = (w + 1) / 2;
    std::vector<UInt8> edge(size_t(rowBytes) * size_t(h), 0);
    std::mt19937 rng(3);
    for (UInt8& b : edge)
        if (rng() % 23 == 0)
            b = UInt8(rng());
    for (const SInt32 radius : { 1, 6, 18 }) {
        // The field in one: set to the top and stamped band by band.
        World field = new_world(16, w, h);
        fill_bytes(field.get(), 0x12);
        Rect bounds = bounds_of(field.get());
        const SInt32 fieldRowBytes = SInt32(GetPixRowBytes(GetGWorldPixMap(field.get())));
        BevelBrush brush;
        InitBevelBrush(&brush, radius, 80, nullptr, reinterpret_cast<UInt16*>(row_of(field.get(), 0)), fieldRowBytes,
            &bounds);
        ASSERT_TRUE(LockBevelBrush(&brush));
        BuildBevelHeightField(&brush, edge.data(), rowBytes, h, w);
        // The same field stamped pixel by pixel over a field set to the top by hand.
        World expected = new_world(16, w, h);
        for (int y = 0; y < h; ++y)
            std::fill_n(reinterpret_cast<UInt16*>(row_of(expected.get(), y)), w, UInt16(0xFFFF));
        brush.destPixels = reinterpret_cast<UInt16*>(row_of(expected.get(), 0));
        brush.destRowBytes = SInt32(GetPixRowBytes(GetGWorldPixMap(expected.get())));
        brush.destPitch = brush.destRowBytes / 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const UInt8 byte = edge[size_t(y * rowBytes + x / 2)];
                if (const int level = x % 2 ? byte & 15 : byte >> 4)
                    StampBevelBrushMin(&brush, x, y, 15 - level);
            }
        UnlockBevelBrush(&brush);
        DisposeBevelBrushWorld(&brush);
        long differ = 0;
        for (int y = 0; y < h; ++y)
            differ += std::memcmp(row_of(field.get(), y), row_of(expected.get(), y), size_t(w) * 2) != 0;
        EXPECT_EQ(differ, 0) << "rows differ, radius " << radius;
    }
}

TEST_F(BandedMaskTest, BlursOfAFilledMaskAndItsHeightFieldMatchThePlainConvolution)
{
    // The fill mask of the shape set, moved up and left so that the shapes run off the
    // world's top and left edges, in worlds over a megabyte (so the blur sweeps bands)
    // whose bounds do not start at 0 and whose widths are no multiple of a step. The
    // height field made from it is 0 around the shapes, against the top beyond the
    // edges, so every one of its rows is convolved at both ends.
    OutlineList list;
    add_shape_set(list, 4 * kScale);
    World filled = new_world(8, kWidth, kHeight);
    {
        World target = new_world(1, kWidth * 4, kHeight * 4);
        CFillMask mask;
        mask.Make(list.handle(), target.get(), filled.get(), &m_object, nullptr, 1, PicHandle(), 0, 4, 0, 0, 0, 0);
    }
    const int dx = 45, dy = 37;
    auto coverage = [&](int x, int y) -> long {
        const int sx = x + dx, sy = y + dy;
        return sx < kWidth && sy < kHeight ? row_of(filled.get(), sy)[sx] : 255;
    };
    struct Case {
        short depth;
        int w, h;
    };
    const Case cases[] = { { 8, 1493, 701 }, { 16, 1101, 477 } };
    for (const Case& c : cases) {
        const long top = c.depth == 8 ? 255 : 65535;
        std::vector<long> input(size_t(c.w) * size_t(c.h));
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                input[size_t(y) * size_t(c.w) + size_t(x)] = c.depth == 8 ? coverage(x, y) : 257 * (255 - coverage(x, y));
        for (const int length : { 2, 3, 8, 16, 33 }) {
            const int kind = length % 2 ? kBlurTent : kBlurGaussian;
            const std::vector<long> expected
                = reference_blur(input, c.w, c.h, lv::make_blur_kernel(length, kind, SInt32(top)), top);
            for (const bool serial : { false, true }) {
                std::optional<lv::SerialBands> oneThread;
                if (serial)
                    oneThread.emplace();
                World world = new_world(c.depth, c.w, c.h, -13, 9);
                for (int y = 0; y < c.h; ++y)
                    for (int x = 0; x < c.w; ++x) {
                        const long v = input[size_t(y) * size_t(c.w) + size_t(x)];
                        if (c.depth == 8)
                            row_of(world.get(), y)[x] = UInt8(v);
                        else
                            reinterpret_cast<UInt16*>(row_of(world.get(), y))[x] = UInt16(v);
                    }
                if (c.depth == 8) {
                    CBlurMask blur;
                    ASSERT_EQ(blur.Init(world.get(), nullptr), noErr);
                    blur.Blur(length, kind);
                } else {
                    CBlurDeepMask blur;
                    ASSERT_EQ(blur.Init(world.get(), nullptr), noErr);
                    blur.Blur(length, kind);
                }
                long wrong = 0;
                std::string first;
                for (int y = 0; y < c.h; ++y)
                    for (int x = 0; x < c.w; ++x) {
                        const long got = c.depth == 8 ? row_of(world.get(), y)[x]
                                                      : reinterpret_cast<UInt16*>(row_of(world.get(), y))[x];
                        const long e = expected[size_t(y) * size_t(c.w) + size_t(x)];
                        if (got != e && !wrong++)
                            first = std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(got) + " not "
                                + std::to_string(e);
                    }
                EXPECT_EQ(wrong, 0) << "depth " << c.depth << ", length " << length << (serial ? ", serial" : ", banded")
                                    << ", first at " << first;
            }
        }
    }
}
