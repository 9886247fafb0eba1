// The separable blur against the plain two-pass convolution of its own kernel, over a table
// of planes: widths on either side of the 16- and 64-byte steps the row scan and the sweeps
// take, heights on either side of the rows a band sweeps at a time, kernels from length 2
// to longer than the plane, and contents that change at the plane's first and last samples,
// along its borders, on step and chunk edges, in flat stretches of different values side by
// side, and everywhere (random samples). A plane over a megabyte is swept in bands on the
// worker threads and must come out as the serial sweep does.
#include "styles/MaskTestHelpers.h"

#include "foundation/ParallelBands.h"
#include "styles/BlurConvolution.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>

using namespace lv::test;

namespace {

enum class Content { Random, Shapes, Plateaus };

// Shapes: the top value (empty) with antialiased discs, some centred on borders and
// corners, a covered band along the left and right borders, lone samples at the first and
// last sample and on either side of 16- and 64-byte edges. Plateaus: flat rectangles of a
// few values, neighbours of different values meeting on chunk edges and off them.
std::vector<long> content(Content kind, int w, int h, long top, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<long> v(size_t(w) * size_t(h), top);
    auto at = [&](int x, int y) -> long& { return v[size_t(y) * size_t(w) + size_t(x)]; };
    if (kind == Content::Random) {
        for (long& s : v)
            s = long(random() % unsigned(top + 1));
        return v;
    }
    if (kind == Content::Plateaus) {
        const long values[] = { 0, top, top / 2, top / 2 + 1, 1, top - 1 };
        for (int k = 0; k < 8 + w / 16; ++k) {
            const int x0 = k % 3 == 0 ? 16 * int(random() % unsigned(w / 16 + 1)) : int(random() % unsigned(w));
            const int y0 = int(random() % unsigned(h));
            const int x1 = std::min(w, x0 + 1 + int(random() % 48)), y1 = std::min(h, y0 + 1 + int(random() % 24));
            const long value = values[random() % std::size(values)];
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    at(x, y) = value;
        }
        return v;
    }
    const struct {
        double cx, cy, r;
    } discs[] = { { 0, 0, 9 },
                  { double(w), double(h) / 2, 12 },
                  { double(w) / 3, double(h) / 2, double(std::min(w, h)) / 4 },
                  { double(w) - 3, double(h) - 2, 5 },
                  { double(w) / 2, 0, 7 } };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (const auto& d : discs) {
                const double cover = std::clamp(d.r - std::hypot(x + 0.5 - d.cx, y + 0.5 - d.cy) + 0.5, 0.0, 1.0);
                at(x, y) = std::min(at(x, y), long(std::lround(double(top) * (1 - cover))));
            }
    for (int y = h / 3; y < h / 3 + std::max(1, h / 5); ++y) {
        at(0, y) = 0;
        at(w - 1, y) = 0;
    }
    at(0, 0) = top / 3;
    at(w - 1, h - 1) = top / 4;
    for (const int x : { 15, 16, 31, 32, 63, 64, 127, 128 })
        if (x < w)
            at(x, h / 2) = long(random() % unsigned(top));
    return v;
}

template <typename T>
void store(GWorldPtr world, const std::vector<long>& v, int w, int h)
{
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<T*>(row_of(world, y));
        for (int x = 0; x < w; ++x)
            row[x] = T(v[size_t(y) * size_t(w) + size_t(x)]);
    }
}

// The number of samples of the world that differ from `expected`, and where the first is.
template <typename T>
long differences(GWorldPtr world, const std::vector<long>& expected, int w, int h, std::string& first)
{
    long wrong = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const T*>(row_of(world, y));
        for (int x = 0; x < w; ++x) {
            const long e = expected[size_t(y) * size_t(w) + size_t(x)];
            if (long(row[x]) != e && !wrong++)
                first = std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(row[x]) + " not "
                    + std::to_string(e);
        }
    }
    return wrong;
}

// Blurs `input` in a world of that depth (its bounds at `origin`) and counts the samples
// that differ from `expected`.
long blur_differences(short depth, int w, int h, int length, int kind, const std::vector<long>& input,
                      const std::vector<long>& expected, std::string& first, int origin = 0)
{
    World world = new_world(depth, w, h, origin, origin);
    if (depth == 8) {
        store<UInt8>(world.get(), input, w, h);
        CBlurMask blur;
        EXPECT_EQ(blur.Init(world.get(), nullptr), noErr);
        blur.Blur(length, kind);
    } else {
        store<UInt16>(world.get(), input, w, h);
        CBlurDeepMask blur;
        EXPECT_EQ(blur.Init(world.get(), nullptr), noErr);
        blur.Blur(length, kind);
    }
    return depth == 8 ? differences<UInt8>(world.get(), expected, w, h, first)
                      : differences<UInt16>(world.get(), expected, w, h, first);
}

std::vector<long> plain_blur(short depth, int w, int h, int length, int kind, const std::vector<long>& input)
{
    const long top = depth == 8 ? 255 : 65535;
    return reference_blur(input, w, h, lv::make_blur_kernel(length, kind, SInt32(top)), top);
}

} // namespace

TEST(BlurCaseTable, EveryPlaneSizeKernelAndContentMatchesThePlainConvolution)
{
    struct Size {
        int w, h;
    };
    // 8-bit rows step 64 samples at a time and 16-bit rows 32; sweeps take 16 samples; a
    // band is swept 32 rows at a time.
    const Size sizes[] = { { 1, 1 },   { 5, 3 },   { 15, 40 }, { 31, 33 },  { 33, 31 },
                           { 63, 32 }, { 64, 65 }, { 65, 64 }, { 129, 70 }, { 200, 9 } };
    const int lengths[] = { 2, 3, 8, 17, 64 };
    for (const short depth : { 8, 16 })
        for (const Content kind : { Content::Random, Content::Shapes, Content::Plateaus })
            for (const Size& s : sizes)
                for (const int length : lengths) {
                    const int blur = length % 2 ? kBlurTent : kBlurGaussian;
                    const unsigned seed = unsigned(s.w * 977 + s.h * 31 + length);
                    const std::vector<long> input = content(kind, s.w, s.h, depth == 8 ? 255 : 65535, seed);
                    const std::vector<long> expected = plain_blur(depth, s.w, s.h, length, blur, input);
                    std::string first;
                    EXPECT_EQ(
                        blur_differences(depth, s.w, s.h, length, blur, input, expected, first, length == 8 ? -7 : 0),
                        0)
                        << "depth " << depth << ", content " << int(kind) << ", " << s.w << " x " << s.h << ", length "
                        << length << ", first at " << first;
                }
}

TEST(BlurCaseTable, LoneSamplesAboutTheWordsOfChunksMatchThePlainConvolution)
{
    // Rows over 64 chunks of 16 samples, so that the blur's bits of chunks take two words
    // a row and a change's reach across spills from one word into the next; lone samples on
    // either side of the 1024th sample, at the row's ends and on the first and last rows,
    // a short flat run across the word's edge, and kernels long enough to reach three
    // chunks either way.
    struct Spot {
        int x, y;
        long value;
    };
    for (const short depth : { 8, 16 })
        for (const int w : { 1030, 1088 }) {
            const int h = 37;
            const long top = depth == 8 ? 255 : 65535;
            std::vector<long> input(size_t(w) * size_t(h), top);
            const Spot spots[] = { { 1007, 3, 0 }, { 1008, 9, top / 2 }, { 1023, 14, 0 }, { 1024, 14, 1 },
                                   { 1025, 20, top - 1 }, { 0, 0, 0 }, { w - 1, h - 1, 0 }, { w - 1, 0, top / 3 },
                                   { 0, h - 1, top / 5 }, { 1016, 27, 0 }, { 1040, 33, 0 } };
            for (const Spot& s : spots)
                input[size_t(s.y) * size_t(w) + size_t(s.x)] = s.value;
            for (int x = 1010; x < 1030; ++x)
                input[size_t(24) * size_t(w) + size_t(x)] = 0;
            for (const int length : { 2, 3, 5, 8, 9, 16, 17, 23, 32, 33, 40 }) {
                const int blur = length % 3 ? kBlurGaussian : kBlurTent;
                const std::vector<long> expected = plain_blur(depth, w, h, length, blur, input);
                std::string first;
                EXPECT_EQ(blur_differences(depth, w, h, length, blur, input, expected, first), 0)
                    << "depth " << depth << ", width " << w << ", length " << length << ", first at " << first;
            }
        }
}

TEST(BlurCaseTable, ChangesPastTheFirst4096SamplesOfARowMatchThePlainConvolution)
{
    // The blur finds a row's changes through one bit for each 64 samples, 4,096 samples to a
    // word: lone samples and a short run about the 4,096th sample and the 64-sample edges
    // after it, and at the row's last sample, on rows wider than one such word reaches.
    for (const short depth : { 8, 16 })
        for (const int w : { 4097, 4230 }) {
            const int h = 19;
            const long top = depth == 8 ? 255 : 65535;
            std::vector<long> input(size_t(w) * size_t(h), top);
            auto at = [&](int x, int y) -> long& { return input[size_t(y) * size_t(w) + size_t(x)]; };
            at(4095, 2) = 0;
            at(4096, 5) = top / 2;
            at(w - 1, 8) = 0;
            at(4, 11) = 1;
            if (w > 4160) {
                at(4159, 11) = 0;
                at(4160, 14) = top - 1;
            }
            for (int x = 4090; x < 4100; ++x)
                at(x, 16) = 0;
            for (const int length : { 2, 8, 16, 33, 40 }) {
                const std::vector<long> expected = plain_blur(depth, w, h, length, kBlurGaussian, input);
                std::string first;
                EXPECT_EQ(blur_differences(depth, w, h, length, kBlurGaussian, input, expected, first), 0)
                    << "depth " << depth << ", width " << w << ", length " << length << ", first at " << first;
            }
        }
}

TEST(BlurCaseTable, APlaneSweptInBandsOnTheWorkersMatchesTheSerialSweepAndTheConvolution)
{
    // Over a megabyte each, so the blur splits the rows into bands; widths that leave a
    // part of a step at each row's end.
    struct Case {
        short depth;
        int w, h, length;
        Content kind;
    };
    const Case cases[] = { { 8, 1201, 900, 8, Content::Shapes },
                           { 8, 1100, 960, 12, Content::Plateaus },
                           { 16, 1001, 530, 16, Content::Shapes },
                           { 16, 730, 720, 3, Content::Random } };
    for (const Case& c : cases) {
        const std::vector<long> input = content(c.kind, c.w, c.h, c.depth == 8 ? 255 : 65535, unsigned(c.length));
        const std::vector<long> expected = plain_blur(c.depth, c.w, c.h, c.length, kBlurGaussian, input);
        std::string first;
        EXPECT_EQ(blur_differences(c.depth, c.w, c.h, c.length, kBlurGaussian, input, expected, first), 0)
            << "depth " << c.depth << ", " << c.w << " x " << c.h << ", length " << c.length << ", banded, first at "
            << first;
        lv::SerialBands serial;
        EXPECT_EQ(blur_differences(c.depth, c.w, c.h, c.length, kBlurGaussian, input, expected, first), 0)
            << "depth " << c.depth << ", " << c.w << " x " << c.h << ", length " << c.length << ", serial, first at "
            << first;
    }
}

TEST(BlurCaseTable, EveryKernelLengthOfBothKindsMatchesThePlainConvolution)
{
    // Every length from 1 to 40 (one sweep of up to eight terms, or several with partial
    // sums kept between them), tent and Gaussian, on a plane whose width is no multiple of
    // 16, 32 or 64 and whose bounds do not start at 0; random samples put the sums on every
    // side of the rounding's boundaries, shapes reach the plane's edges. A 16-bit blur of
    // length 1 leaves the plane as it is (an 8-bit one is the 3 × 3 box pass, not a kernel).
    const int w = 77, h = 45;
    for (const short depth : { 8, 16 })
        for (const Content kind : { Content::Random, Content::Shapes })
            for (int length = depth == 8 ? 2 : 1; length <= 40; ++length)
                for (const int blur : { kBlurTent, kBlurGaussian }) {
                    const long top = depth == 8 ? 255 : 65535;
                    const std::vector<long> input = content(kind, w, h, top, unsigned(length * 7 + blur));
                    const std::vector<long> expected = length == 1 ? input : plain_blur(depth, w, h, length, blur, input);
                    std::string first;
                    EXPECT_EQ(blur_differences(depth, w, h, length, blur, input, expected, first, 5), 0)
                        << "depth " << depth << ", content " << int(kind) << ", length " << length << ", kind " << blur
                        << ", first at " << first;
                }
}

TEST(BlurCaseTable, LongKernelsSweptInBandsMatchTheConvolution)
{
    // Kernels of several sweeps each, over a megabyte so that the rows are split into bands.
    struct Case {
        short depth;
        int w, h, length;
    };
    const Case cases[] = { { 8, 1203, 880, 31 }, { 16, 757, 700, 40 } };
    for (const Case& c : cases) {
        const std::vector<long> input = content(Content::Shapes, c.w, c.h, c.depth == 8 ? 255 : 65535, 3);
        const std::vector<long> expected = plain_blur(c.depth, c.w, c.h, c.length, kBlurGaussian, input);
        std::string first;
        EXPECT_EQ(blur_differences(c.depth, c.w, c.h, c.length, kBlurGaussian, input, expected, first), 0)
            << "depth " << c.depth << ", length " << c.length << ", first at " << first;
    }
}

namespace {

// Rows that end in a flat floor other than the top value (a height field's floor is 0),
// the floor's value changing every few rows and some rows the top throughout, a covered
// middle, and on some rows one sample off the floor at a distance from the row's first or
// last sample that lies on either side of where the windows of the end chunks stop.
std::vector<long> floors(int w, int h, long top)
{
    std::vector<long> v(size_t(w) * size_t(h));
    const long values[] = { 0, top / 3, 0, top - 1, top, 0 };
    const int distances[] = { 1, 7, 8, 15, 16, 22, 23, 24, 31, 32, 35, 36, 40, 48, 57 };
    for (int y = 0; y < h; ++y) {
        const long floor = values[(y / 7) % std::size(values)];
        long* row = v.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x)
            row[x] = x >= w / 3 && x < 2 * w / 3 && y % 23 > 3 ? top / 2 : floor;
        const int d = distances[(y / 3) % std::size(distances)];
        if (y % 3 == 1 && d < w)
            row[d] = floor == 0 ? top / 5 : 0;
        if (y % 3 == 2 && d < w)
            row[w - 1 - d] = floor == 0 ? top / 7 : 0;
    }
    return v;
}

} // namespace

TEST(BlurCaseTable, RowsEndingInAFlatFloorMatchThePlainConvolution)
{
    // Widths on either side of the least at which the ends of a row are kept apart for a
    // kernel (twice a chunk and twice its length), none or some a multiple of 16, kernels
    // whose reach stays within a chunk and longer ones; and a plane swept in bands.
    struct Case {
        int w, h;
        std::vector<int> lengths;
    };
    const Case cases[] = { { 63, 90, { 2, 3, 8, 15, 16 } }, { 64, 90, { 8, 16 } }, { 65, 90, { 16, 17 } },
                           { 131, 90, { 2, 8, 16, 17, 33, 40, 49 } }, { 200, 61, { 9, 16, 40 } },
                           { 1001, 600, { 16 } } };
    for (const short depth : { 8, 16 })
        for (const Case& c : cases)
            for (const int length : c.lengths) {
                const long top = depth == 8 ? 255 : 65535;
                const std::vector<long> input = floors(c.w, c.h, top);
                const int blur = length % 2 ? kBlurTent : kBlurGaussian;
                const std::vector<long> expected = plain_blur(depth, c.w, c.h, length, blur, input);
                std::string first;
                EXPECT_EQ(blur_differences(depth, c.w, c.h, length, blur, input, expected, first), 0)
                    << "depth " << depth << ", " << c.w << " x " << c.h << ", length " << length << ", first at "
                    << first;
            }
}
