// The 16-bit blur passes over uniform stretches without convolving them. Its taps lose
// more than half a level on all but the smallest values (the top among them), so such a
// stretch must come out as the blur of its value, not as it was, and a window reaching
// the rows outside the image (read as the top itself) is no uniform stretch. Height
// fields as the renderer makes them (0 and the top with ramps between, touching every
// border) plus plateaus of the largest value the blur keeps and the smallest it moves are
// compared with the plain two-pass convolution, on planes large enough to be swept in
// bands.
#include "styles/MaskTestHelpers.h"

#include "styles/BlurConvolution.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <string>

using namespace lv::test;

namespace {

constexpr long kTop = 65535;

// The largest value v for which a plane of v blurs to itself, found one value at a time.
long largest_kept(const lv::BlurKernel& k)
{
    long sum = 0;
    for (SInt32 t : k.taps)
        sum += t;
    long v = 0;
    while (v < kTop && (sum * (v + 1) + k.scale / 2) / k.scale == v + 1)
        ++v;
    return v;
}

// A height field: 0 with raised discs of the top whose rims ramp down over 12 samples,
// stretches of the top on the top, left and right borders, plateaus of `keptValue` and `moved` on chunk-aligned and unaligned edges, a strip of
// `moved` along the right border and a band of it across the bottom rows.
std::vector<long> height_field(int w, int h, long keptValue, long moved)
{
    std::vector<long> v(size_t(w) * size_t(h), 0);
    const struct {
        double cx, cy, r;
    } discs[] = { { 200, 150, 110 }, { 640, 260, 180 }, { 950, 90, 60 } };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            long& s = v[size_t(y) * size_t(w) + size_t(x)];
            for (const auto& d : discs) {
                const double inside = d.r - std::hypot(x - d.cx, y - d.cy);
                if (inside > 0)
                    s = std::max(s, long(kTop * std::min(1.0, inside / 12)));
            }
            if ((y < 40 && x >= 500 && x < 700) || (x < 20 && y >= 200 && y < 260) || (y < 9 && x >= w - 40))
                s = kTop;
            if (x >= 32 && x < 96 && y >= 300 && y < 420)
                s = keptValue;
            if ((x >= 401 && x < 437 && y >= 20 && y < 33) || (x >= 160 && x < 320 && y >= 330 && y < 470) || x >= w - 7
                || y >= h - 3)
                s = moved;
        }
    return v;
}

} // namespace

TEST(DeepBlurUniformSkip, UniformStretchesOfValuesTheBlurMovesAreStillConvolved)
{
    // 1105 × 480 samples of 2 bytes: over a megabyte, so the plane is swept in bands; the
    // width leaves a last chunk of one sample.
    const int w = 1105, h = 480;
    for (const int length : { 2, 3, 5, 8, 13, 24, 33 })
        for (const int kind : { kBlurTent, kBlurGaussian }) {
            const lv::BlurKernel kernel = lv::make_blur_kernel(length, kind, SInt32(kTop));
            const long kept = largest_kept(kernel);
            ASSERT_LT(kept, kTop) << "length " << length << " keeps every value";
            std::vector<long> input = height_field(w, h, kept, kept + 1);
            World world = new_world(16, w, h);
            for (int y = 0; y < h; ++y) {
                auto* row = reinterpret_cast<UInt16*>(row_of(world.get(), y));
                for (int x = 0; x < w; ++x)
                    row[x] = UInt16(input[size_t(y) * size_t(w) + size_t(x)]);
            }
            CBlurDeepMask blur;
            ASSERT_EQ(blur.Init(world.get(), nullptr), noErr);
            blur.Blur(length, kind);
            const std::vector<long> expected = reference_blur(input, w, h, kernel, kTop);
            long wrong = 0;
            std::string first;
            for (int y = 0; y < h; ++y) {
                const auto* row = reinterpret_cast<const UInt16*>(row_of(world.get(), y));
                for (int x = 0; x < w; ++x)
                    if (long(row[x]) != expected[size_t(y) * size_t(w) + size_t(x)] && !wrong++)
                        first = std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(row[x]) + " not "
                            + std::to_string(expected[size_t(y) * size_t(w) + size_t(x)]);
            }
            EXPECT_EQ(wrong, 0) << "length " << length << " kind " << kind << ", first at " << first;
        }
}

TEST(DeepBlurUniformSkip, PatchworksOfManyFlatValuesMatchThePlainConvolution)
{
    // Rectangles of random flat values, a few of them repeated so that a row goes back
    // and forth between values, over widths that leave partial chunks; one plane large
    // enough to be swept in bands.
    struct Case {
        int w, h, length;
    };
    const Case cases[] = { { 17, 9, 3 }, { 95, 40, 5 }, { 257, 61, 8 }, { 703, 400, 16 } };
    std::mt19937 random(49);
    for (const Case& c : cases) {
        const lv::BlurKernel kernel = lv::make_blur_kernel(c.length, kBlurGaussian, SInt32(kTop));
        const long values[] = { 0, kTop, largest_kept(kernel), largest_kept(kernel) + 1, 30000, 30001, 65534 };
        std::vector<long> input(size_t(c.w) * size_t(c.h), 0);
        for (int k = 0; k < 3 * c.w / 8 + 4; ++k) {
            const int x0 = int(random() % unsigned(c.w)), y0 = int(random() % unsigned(c.h));
            const int x1 = std::min(c.w, x0 + 1 + int(random() % 80)), y1 = std::min(c.h, y0 + 1 + int(random() % 40));
            const long v = values[random() % std::size(values)];
            for (int y = y0; y < y1; ++y)
                std::fill(input.begin() + y * c.w + x0, input.begin() + y * c.w + x1, v);
        }
        World world = new_world(16, c.w, c.h);
        for (int y = 0; y < c.h; ++y) {
            auto* row = reinterpret_cast<UInt16*>(row_of(world.get(), y));
            for (int x = 0; x < c.w; ++x)
                row[x] = UInt16(input[size_t(y) * size_t(c.w) + size_t(x)]);
        }
        CBlurDeepMask blur;
        ASSERT_EQ(blur.Init(world.get(), nullptr), noErr);
        blur.Blur(c.length, kBlurGaussian);
        const std::vector<long> expected = reference_blur(input, c.w, c.h, kernel, kTop);
        long wrong = 0;
        std::string first;
        for (int y = 0; y < c.h; ++y) {
            const auto* row = reinterpret_cast<const UInt16*>(row_of(world.get(), y));
            for (int x = 0; x < c.w; ++x)
                if (long(row[x]) != expected[size_t(y) * size_t(c.w) + size_t(x)] && !wrong++)
                    first = std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(row[x]) + " not "
                        + std::to_string(expected[size_t(y) * size_t(c.w) + size_t(x)]);
        }
        EXPECT_EQ(wrong, 0) << c.w << " x " << c.h << ", length " << c.length << ", first at " << first;
    }
}
