// Blur, bevel brush and bump shading checked against slow per-sample models written
// from their formulas, on seeded random images of awkward sizes.
#include "styles/MaskTestHelpers.h"

#include "styles/BevelBrush.h"
#include "styles/BlurConvolution.h"
#include "styles/BumpMap.h"

#include <gtest/gtest.h>
#include <random>
#include <tuple>

using namespace lv::test;

namespace {

// Copies the sample out with memcpy, so the row address needs no particular alignment for T. x
// counts samples, not bytes, and T must be as wide as the world's depth: UInt8 for 8, UInt16 for
// 16.
template <typename T>
T sample(GWorldPtr w, int x, int y)
{
    T v;
    std::memcpy(&v, row_of(w, y) + x * long(sizeof(T)), sizeof(T));
    return v;
}

// The writing twin of sample, with the same rule on T.
template <typename T>
void put(GWorldPtr w, int x, int y, T v)
{
    std::memcpy(row_of(w, y) + x * long(sizeof(T)), &v, sizeof(T));
}

// Fills the world and returns the same values row by row without row padding, so sample (x, y) is
// at y * width + x. The references below index their input that way. The fixed seed makes a
// failing image repeatable.
template <typename T>
std::vector<long> fill_random(GWorldPtr w, int width, int height, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<long> values;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Mostly the extremes, as masks are, with grey edges between.
            const long top = sizeof(T) == 1 ? 255 : 65535;
            // One draw picks the class: a quarter of the samples are 0, a quarter are top, and the
            // other half take a second draw from 0 to top inclusive.
            const unsigned r = rng() % 4;
            const long v = r == 0 ? 0 : r == 1 ? top : long(rng() % unsigned(top + 1));
            put<T>(w, x, y, T(v));
            values.push_back(v);
        }
    return values;
}

// Flat rectangles of the extremes and a few greys on an empty plane, as masks are: wide
// uniform stretches with edges between them, across several blocks of a row.
template <typename T>
std::vector<long> fill_blocky(GWorldPtr w, int width, int height, unsigned seed)
{
    std::mt19937 rng(seed);
    const long top = sizeof(T) == 1 ? 255 : 65535;
    // The plane starts at the top value, which the masks here use for empty.
    std::vector<long> values(size_t(width) * size_t(height), top);
    for (int k = 0; k < 6; ++k) {
        // Each rectangle starts inside the image and is 5 to 84 wide and 3 to 32 high before the
        // right and bottom edges cut it. Later rectangles overwrite earlier ones, and their values
        // cycle through 0, a random grey and half of top.
        const int x0 = int(rng() % unsigned(width)), y0 = int(rng() % unsigned(height));
        const int x1 = std::min(width, x0 + 5 + int(rng() % 80)), y1 = std::min(height, y0 + 3 + int(rng() % 30));
        const long v = k % 3 == 0 ? 0 : k % 3 == 1 ? long(rng() % unsigned(top + 1)) : top / 2;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                values[size_t(y * width + x)] = v;
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            put<T>(w, x, y, T(values[size_t(y * width + x)]));
    return values;
}

// The separable blur from its definition: kernel weights from the formula, integer taps
// scaled by S, each pass rounding to nearest, samples outside the image at the top value.
std::vector<long> reference_blur(std::vector<long> img, int w, int h, int n, int kind, long top)
{
    // img comes in by value and is replaced after each pass, so the caller's input stays intact.
    // The 0.1 here is only a filler, since the loop sets every weight.
    std::vector<double> k(size_t(n), 0.1);
    for (int i = 0; i < n; ++i) {
        if (kind == 0) {
            // The distance to the nearer end makes the tent symmetric. For n = 5, j runs 0, 1, 2,
            // 1, 0 and the weights are 0.1, 0.3, 0.5, 0.3, 0.1 before they are normalised.
            const int j = std::min(i, n - 1 - i);
            k[size_t(i)] = double(j) / n + 0.1;
        } else {
            // Centred between the two middle taps when n is even: for n = 8 the centre is 3.5, the
            // divisor 2, and x runs from −1.75 to 1.75.
            const double x = (i - (n - 1) / 2.0) / (n / 4.0);
            k[size_t(i)] = std::exp(-x * x);
        }
    }
    double sum = 0;
    for (double v : k)
        sum += v;
    // S is 8388607 for 8-bit samples and 32767 for 16-bit ones. The taps add up to no more than S,
    // so a full window of top values plus the rounding term S / 2 still fits in a signed 32-bit
    // integer.
    const long S = long(std::floor(2147483647.0 / ((top + 1) * 1.0)));
    std::vector<long> K;
    // Truncating lets the taps fall short of S. At 8 bits the loss vanishes in rounding, but at 16
    // bits one missing unit turns a uniform 65535 into 65533, so the model has to truncate too in
    // order to match exactly.
    for (double v : k)
        K.push_back(long(std::trunc(S * (v / sum))));
    // An even window leans to the left and upward: n = 8 covers x − 4 to x + 3, while n = 5 covers
    // x − 2 to x + 2.
    const int half = n / 2;
    auto pass = [&](bool horizontal) {
        std::vector<long> out(img.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                long r = 0;
                for (int i = 0; i < n; ++i) {
                    const int sx = horizontal ? x - half + i : x, sy = horizontal ? y : y - half + i;
                    const bool inside = sx >= 0 && sx < w && sy >= 0 && sy < h;
                    r += K[size_t(i)] * (inside ? img[size_t(sy * w + sx)] : top);
                }
                // Adding half the divisor before dividing rounds to nearest, as the samples are
                // not negative.
                out[size_t(y * w + x)] = (r + S / 2) / S;
            }
        // Assigned only once the whole pass is done, so no tap reads a sample that this same pass
        // has already blurred.
        img = out;
    };
    // The result is rounded to whole samples between the passes, so exchanging the two could
    // change some values by a step.
    pass(true);
    pass(false);
    return img;
}

template <typename T>
std::vector<long> read_all(GWorldPtr w, int width, int height)
{
    // Same order as the fill functions return, so the vectors can be compared index by index.
    std::vector<long> v;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            v.push_back(sample<T>(w, x, y));
    return v;
}

// Counts instead of comparing the vectors directly, so a failure reports how many samples differ.
// b must be at least as long as a, whose size sets the loop.
int count_differences(const std::vector<long>& a, const std::vector<long>& b)
{
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

} // namespace

TEST(BlurTest, SeparableBlurMatchesTheDefinitionOnAnySize)
{
    struct Case {
        short depth;
        int length;
        int kind;
        int width;
        int height;
    };
    // Widths not a multiple of 4 are blurred whole, like any other.
    const Case cases[] = {
        { 8, 2, kBlurGaussian, 37, 23 }, { 8, 8, kBlurGaussian, 64, 16 }, { 8, 5, kBlurTent, 13, 31 },
        { 8, 16, kBlurGaussian, 41, 9 }, { 8, 4, kBlurTent, 3, 5 }, { 16, 3, kBlurGaussian, 21, 19 },
        { 16, 8, kBlurGaussian, 30, 30 }, { 16, 6, kBlurTent, 7, 40 },
    };
    // Random samples, then flat shapes on wide planes (where whole stretches are uniform).
    for (const bool blocky : { false, true })
    for (Case c : cases) {
        // c is a copy, so the table keeps its sizes. Widths grow from 37 to 188 and from 3 to 18,
        // which gives the rectangles room for long uniform stretches.
        if (blocky) {
            c.width = c.width * 5 + 3;
            c.height += 20;
        }
        World world = new_world(c.depth, c.width, c.height);
        const unsigned seed = unsigned(c.length * 131 + c.width);
        const long top = c.depth == 8 ? 255 : 65535;
        // The values are kept apart from the world because Blur works in place, and the model
        // needs the samples as they were before it.
        std::vector<long> input = blocky ? (c.depth == 8 ? fill_blocky<UInt8>(world.get(), c.width, c.height, seed)
                                                         : fill_blocky<UInt16>(world.get(), c.width, c.height, seed))
            : c.depth == 8 ? fill_random<UInt8>(world.get(), c.width, c.height, seed)
                           : fill_random<UInt16>(world.get(), c.width, c.height, seed);
        // Each depth has its own class with the same Init and Blur calls. The null second argument
        // asks for no edge table.
        if (c.depth == 8) {
            CBlurMask blur;
            ASSERT_EQ(blur.Init(world.get(), nullptr), noErr);
            blur.Blur(c.length, c.kind);
        } else {
            CBlurDeepMask blur;
            ASSERT_EQ(blur.Init(world.get(), nullptr), noErr);
            blur.Blur(c.length, c.kind);
        }
        const std::vector<long> actual = c.depth == 8 ? read_all<UInt8>(world.get(), c.width, c.height)
                                                      : read_all<UInt16>(world.get(), c.width, c.height);
        EXPECT_EQ(count_differences(actual, reference_blur(input, c.width, c.height, c.length, c.kind, top)), 0)
            << (blocky ? "blocky " : "") << "depth " << c.depth << " length " << c.length << " kind " << c.kind << " " << c.width << "×"
            << c.height;
    }
}

// Masks as the renderer makes them: antialiased discs and rings, mostly empty or fully
// covered, whose edges cross chunks of every alignment. The blur skips whatever no
// window of a change reaches, so a sample it leaves wrong would show here.
TEST(BlurTest, MaskShapesBlurAsTheDefinitionSaysAtEveryLength)
{
    const int w = 157, h = 83;
    std::mt19937 rng(7);
    for (const int length : { 2, 3, 7, 8, 15, 16, 33 })
        for (const int kind : { kBlurTent, kBlurGaussian }) {
            World world = new_world(8, w, h);
            std::vector<long> input(size_t(w * h), 255);
            for (int k = 0; k < 4; ++k) {
                // Even k gives a solid disc, odd k a ring whose hole has half the outer radius.
                // Centres lie inside the image, but the shapes may run over its edges.
                const double cx = rng() % w, cy = rng() % h, outer = 5 + rng() % 40, inner = k % 2 ? outer / 2 : 0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                        // Coverage falls from 1 to 0 over one pixel across each rim. With outer =
                        // 10 and no hole, a pixel at d = 10 is half covered and gets lround(127.5)
                        // = 128. Centres are whole numbers and pixels are measured at their
                        // middles, so d is at least 0.7 and a disc without a hole stays full at
                        // its centre.
                        const double cover = std::clamp(outer - d + 0.5, 0.0, 1.0) * std::clamp(d - inner + 0.5, 0.0, 1.0);
                        long& v = input[size_t(y * w + x)];
                        // Covered is 0 and empty is 255, so the minimum joins overlapping shapes
                        // and a later one cannot erase an earlier one.
                        v = std::min(v, long(std::lround(255 * (1 - cover))));
                    }
            }
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    put<UInt8>(world.get(), x, y, UInt8(input[size_t(y * w + x)]));
            CBlurMask blur;
            ASSERT_EQ(blur.Init(world.get(), nullptr), noErr);
            blur.Blur(length, kind);
            EXPECT_EQ(count_differences(read_all<UInt8>(world.get(), w, h), reference_blur(input, w, h, length, kind, 255)), 0)
                << "length " << length << " kind " << kind;
        }
}

TEST(BlurTest, BoxBlurAveragesInnerSamplesAndLengthOneIsOneBoxPass)
{
    const int w = 19, h = 11;
    // For kBlurBox the length is the number of 3 × 3 passes. Length 1 gives a single such pass
    // even though a Gaussian is asked for, so n is the repeat count of the model in both cases.
    for (int n : { 1, 3 }) {
        World world = new_world(8, w, h);
        std::vector<long> img = fill_random<UInt8>(world.get(), w, h, unsigned(n));
        CBlurMask blur;
        ASSERT_EQ(blur.Init(world.get(), nullptr), noErr);
        blur.Blur(n, n == 1 ? kBlurGaussian : kBlurBox);
        for (int r = 0; r < n; ++r) {
            // Starting from a copy does two things: the outermost rows and columns keep their
            // values, and the sums read only the previous pass.
            std::vector<long> next = img;
            for (int y = 1; y < h - 1; ++y)
                for (int x = 1; x < w - 1; ++x) {
                    long sum = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            sum += img[size_t((y + dy) * w + x + dx)];
                    // Integer division drops the remainder; rounding here would no longer match.
                    next[size_t(y * w + x)] = sum / 9;
                }
            img = next;
        }
        EXPECT_EQ(count_differences(read_all<UInt8>(world.get(), w, h), img), 0) << n;
    }
    // The deep blur has no box: length 1 leaves the field as it is.
    World deep = new_world(16, 8, 8);
    std::vector<long> before = fill_random<UInt16>(deep.get(), 8, 8, 7);
    CBlurDeepMask blur;
    blur.Init(deep.get(), nullptr);
    blur.Blur(1, kBlurGaussian);
    EXPECT_EQ(count_differences(read_all<UInt16>(deep.get(), 8, 8), before), 0);
}

TEST(BlurTest, EdgeTableStraightensTheBlurredEdge)
{
    World world = new_world(8, 16, 16);
    UInt8 table[256];
    // Entries left unwritten would keep 0xAA, which the checks on table[0] and on the highest
    // value can tell from a filled table. The world's own samples are not looked at.
    std::memset(table, 0xAA, sizeof table);
    CBlurMask blur;
    blur.Init(world.get(), table);
    blur.Blur(8, kBlurGaussian);
    EXPECT_EQ(table[0], 0);
    // last is the latest nonzero entry, so the order is checked across the gaps: 0 entries between
    // two others neither fail nor reset it.
    int highest = 0, last = 0;
    for (int v = 1; v < 256; ++v) {
        if (table[v] == 0)
            continue; // values no edge position produces
        EXPECT_GE(table[v], last) << v;
        last = table[v];
        highest = std::max<int>(highest, table[v]);
    }
    EXPECT_EQ(highest, 255);
}

namespace {

// The brush's world is reached through the brush, so it has to be disposed of before the struct is
// deleted. This also runs when an ASSERT leaves a test early.
struct BrushDeleter {
    void operator()(BevelBrush* b) const
    {
        DisposeBevelBrushWorld(b);
        delete b;
    }
};
using Brush = std::unique_ptr<BevelBrush, BrushDeleter>;

// The brush writes into the caller's field and does not own it, so the field has to outlive the
// stamping. rowBytes is in bytes, twice the width for a field without padding, and bounds is in
// the order top, left, bottom, right.
Brush make_brush(SInt32 radius, SInt32 ramp, UInt16* field, SInt32 rowBytes, Rect bounds)
{
    Brush b(new BevelBrush);
    InitBevelBrush(b.get(), radius, ramp, nullptr, field, rowBytes, &bounds);
    return b;
}

// The 16 frames lie side by side in one wide image, and brushPitch counts samples, not bytes. With
// frames 16 wide, x = 2 of frame 15 is column 15 × 16 + 2 = 242. Call it only while the brush is
// locked.
UInt16 brush_at(const BevelBrush& b, int frame, int x, int y)
{
    return b.brushPixels[size_t(y) * size_t(b.brushPitch) + size_t(frame * b.frameWidth + x)];
}

} // namespace

TEST(BevelBrushTest, FrameSizesAndTheNormalisedRange)
{
    struct Case {
        SInt32 radius;
        SInt32 frameWidth;
    };
    // Radius 1 has no height step to divide by: it builds, with level frames.
    for (Case c : { Case { 1, 4 }, Case { 3, 8 }, Case { 8, 16 }, Case { 20, 40 } }) {
        std::vector<UInt16> field(16, 0xFFFF);
        Brush b = make_brush(c.radius, 100, field.data(), 8, Rect { 0, 0, 2, 4 });
        ASSERT_TRUE(b->brushWorld) << c.radius;
        EXPECT_EQ(b->frameWidth, c.frameWidth);
        EXPECT_EQ(b->frameHeight, c.frameWidth);
        ASSERT_TRUE(LockBevelBrush(b.get()));
        // The range is taken from frame 0 alone. Frame 15 is compared with it sample by sample
        // with a slack of 2; that sum is done in int, so 0xFFFF + 2 does not wrap.
        UInt16 lo = 0xFFFF, hi = 0;
        for (int y = 0; y < b->frameHeight; ++y)
            for (int x = 0; x < b->frameWidth; ++x) {
                lo = std::min(lo, brush_at(*b, 0, x, y));
                hi = std::max(hi, brush_at(*b, 0, x, y));
                // Every frame is at least as high as frame 0.
                EXPECT_GE(brush_at(*b, 15, x, y) + 2, brush_at(*b, 0, x, y));
            }
        EXPECT_EQ(lo, 0x8000) << c.radius;
        // The integer scale factor truncates, so the top lands one short of 0xFFFF.
        EXPECT_GE(hi, 0xFFFE) << c.radius;
        UnlockBevelBrush(b.get());
    }
}

TEST(BevelBrushTest, OneStampRisesLinearlyWithDistanceUpToTheRadius)
{
    // The cone from its definition: 0x8000 at the centre (half a sample above and left of
    // the stamped pixel), 0xFFFF at the radius and beyond.
    const int size = 64, R = 20;
    // Stamping keeps the minimum, so a field full of 0xFFFF shows the stamp itself.
    std::vector<UInt16> field(size_t(size * size), 0xFFFF);
    Brush b = make_brush(R, 100, field.data(), size * 2, Rect { 0, 0, SInt16(size), SInt16(size) });
    ASSERT_TRUE(LockBevelBrush(b.get()));
    StampBevelBrushMin(b.get(), 32, 32, 0);
    UnlockBevelBrush(b.get());
    // Largest gap between field and cone. Its limit uses an integer division: 32767 / 20 = 1638,
    // times 1.6 is about 2621.
    double worst = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measured from the sample's middle to the corner (32, 32), so the four samples round
            // that corner are all 0.7 away and none sits exactly on the cone's tip.
            const double d = std::hypot(x + 0.5 - 32, y + 0.5 - 32);
            if (d > R - 2 && d < R + 2)
                continue; // the rim, where the blur rounds the corner
            const double expected = d >= R ? 65535 : 0x8000 + 0x7FFF * d / R;
            worst = std::max(worst, std::fabs(field[size_t(y * size + x)] - expected));
        }
    // About one ring of the 20 (the rings are rasterised and lightly blurred).
    EXPECT_LT(worst, 0x7FFF / R * 1.6);
}

TEST(BevelBrushTest, StampingAnEdgeRowOrMaskEqualsStampingItsPixelsOneByOne)
{
    // Random 4-bit edge masks, mostly empty with runs of edge pixels, odd widths included
    // so that the last byte's low nibble lies outside the field; stamps reach over every
    // border, and frames of 4, 12, 20 and 36 samples leave every padding.
    for (const auto& [w, h, R] : { std::tuple { 61, 23, 6 }, std::tuple { 40, 40, 1 }, std::tuple { 33, 17, 9 },
             std::tuple { 97, 51, 18 }, std::tuple { 70, 30, 2 } }) {
        // Two pixels share a byte, rounded up: 61 pixels take 31 bytes, and the last low nibble
        // belongs to no pixel. It may still hold a random level, which must not be stamped.
        const int rowBytes = (w + 1) / 2;
        std::vector<UInt8> edge(size_t(rowBytes * h), 0);
        std::mt19937 rng(unsigned(w * 131 + R));
        for (UInt8& b : edge)
            if (rng() % 5 == 0)
                b = UInt8(rng());
        // Three equal fields, each with its own brush of the same radius and ramp, so the three
        // ways of stamping differ only in the calls made.
        std::vector<UInt16> byPixel(size_t(w * h), 0xFFFF), byRow = byPixel, byMask = byPixel;
        const Rect bounds { 0, 0, SInt16(h), SInt16(w) };
        Brush a = make_brush(R, 70, byPixel.data(), w * 2, bounds);
        Brush b = make_brush(R, 70, byRow.data(), w * 2, bounds);
        Brush c = make_brush(R, 70, byMask.data(), w * 2, bounds);
        ASSERT_TRUE(LockBevelBrush(a.get()));
        ASSERT_TRUE(LockBevelBrush(b.get()));
        ASSERT_TRUE(LockBevelBrush(c.get()));
        // The whole mask goes in at once, while the other two fields are filled row by row. The
        // order is free because the minimum does not depend on it.
        StampBevelBrushEdgeMask(c.get(), edge.data(), rowBytes, h, w);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The even pixel is in the high nibble. Level 0 is no edge and is skipped; level
                // 15 stamps frame 0, the lowest, and level 1 stamps frame 14.
                const UInt8 byte = edge[size_t(y * rowBytes + x / 2)];
                const int level = x % 2 ? byte & 15 : byte >> 4;
                if (level)
                    StampBevelBrushMin(a.get(), x, y, 15 - level);
            }
            StampBevelBrushEdgeRow(b.get(), edge.data() + y * rowBytes, y, w);
        }
        UnlockBevelBrush(a.get());
        UnlockBevelBrush(b.get());
        UnlockBevelBrush(c.get());
        EXPECT_EQ(byPixel, byRow) << w << " x " << h << ", radius " << R;
        EXPECT_EQ(byPixel, byMask) << w << " x " << h << ", radius " << R;
    }
}

TEST(BevelBrushTest, StampsKeepTheMinimumAndClipToTheField)
{
    const int w = 37, h = 29;
    std::vector<UInt16> field(size_t(w * h), 0xFFFF);
    Brush b = make_brush(6, 100, field.data(), w * 2, Rect { 0, 0, SInt16(h), SInt16(w) });
    ASSERT_TRUE(LockBevelBrush(b.get()));
    std::vector<UInt16> expected = field;
    std::mt19937 rng(5);
    for (int i = 0; i < 40; ++i) {
        // Centres from well outside to well inside every edge.
        const int hh = int(rng() % unsigned(w + 20)) - 10, vv = int(rng() % unsigned(h + 20)) - 10;
        const int frame = int(rng() % 16);
        StampBevelBrushMin(b.get(), hh, vv, frame);
        for (int y = 0; y < b->frameHeight; ++y)
            for (int x = 0; x < b->frameWidth; ++x) {
                // The 6 is the brush's radius, so the stamped pixel falls on (6, 6) of the frame.
                // With hh = 2 the frame starts at column −4 and its first four columns are cut
                // off.
                const int fx = hh - 6 + x, fy = vv - 6 + y;
                if (fx >= 0 && fx < w && fy >= 0 && fy < h) {
                    UInt16& e = expected[size_t(fy * w + fx)];
                    e = std::min(e, brush_at(*b, frame, x, y));
                }
            }
    }
    UnlockBevelBrush(b.get());
    int differences = 0;
    for (size_t i = 0; i < field.size(); ++i)
        differences += field[i] != expected[i];
    EXPECT_EQ(differences, 0);
}

TEST(BumpMapTest, FlatAreasTakeTheBackgroundAndSlopesFollowTheLight)
{
    const int w = 10, h = 6;
    const double pi = std::acos(-1.0);
    struct Case {
        const char* name;
        double azimuth, elevation;
        SInt32 width45;
        int slope; // height added per column
    };
    const Case cases[] = {
        { "flat", 0.3, pi / 4, 5, 0 },
        { "from above", 1.0, pi / 2, 3, 500 },
        { "from the left, rising right", pi, pi / 6, 4, 800 },
        { "from the right, rising right", 0, pi / 6, 4, 800 },
    };
    for (const Case& c : cases) {
        std::vector<UInt16> img(size_t(w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img[size_t(y * w + x)] = UInt16(20000 + c.slope * x);
        // Shade replaces the heights with shades in place, so the border check needs this copy.
        const std::vector<UInt16> before = img;
        CBumpMapDeep bump;
        Rect r = { 0, 0, SInt16(h), SInt16(w) };
        ASSERT_EQ(bump.SetImage(img.data(), &r, w), noErr);
        UInt16 background = 0;
        bump.Shade(c.azimuth, c.elevation, c.width45, &background);
        // The .9 lets the truncation below still reach full scale: straight overhead the sine is 1
        // and the background 65535, and at 45 degrees it is 46340.
        const double lz = std::sin(c.elevation) * 65535.9;
        EXPECT_EQ(background, UInt16(SInt32(lz))) << c.name;
        // A slope rising to the right has Nx = −6 × slope, Ny = 0.
        const double nx = -6.0 * c.slope, nz = 393210 / c.width45;
        // nz comes from an integer division, so width45 = 4 gives 98302 and not 98302.5. With
        // slope 800 at 30 degrees, the light at azimuth pi gives a shade of about 35500 and the
        // light at 0 about 29960, on either side of the background 32767.
        const double d = nx * std::cos(c.azimuth) * std::cos(c.elevation) * 65535.9 + nz * lz;
        // Dividing by the normal's length turns the product into a cosine at full scale. Slopes
        // facing away from the light would go negative and are held at 0.
        const double shade = c.slope == 0 ? background : d < 0 ? 0 : d / std::hypot(nx, nz);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The outermost samples lack a neighbour on some side, so they are expected to
                // keep their height and not become a shade.
                const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                const UInt16 got = img[size_t(y * w + x)];
                if (border)
                    EXPECT_EQ(got, before[size_t(y * w + x)]) << c.name;
                else
                    EXPECT_NEAR(got, shade, 1.0) << c.name << " at " << x << "," << y;
            }
    }
    // Lit from the side it rises toward, a slope is brighter than the flat background.
    std::vector<UInt16> ramp(size_t(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ramp[size_t(y * w + x)] = UInt16(1000 * x);
    CBumpMapDeep bump;
    Rect r = { 0, 0, SInt16(h), SInt16(w) };
    bump.SetImage(ramp.data(), &r, w);
    UInt16 background;
    bump.Shade(pi, pi / 4, 4, &background);
    // Row 2, column 4 is an inner sample; a border one would still hold its height and prove
    // nothing.
    EXPECT_GT(ramp[size_t(2 * w + 4)], background);

    // The 8-bit twin: integer light, z component 1530 / width45.
    std::vector<UInt8> bytes(size_t(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bytes[size_t(y * w + x)] = UInt8(10 + 20 * x);
    CBumpMap small;
    ASSERT_EQ(small.SetImage(bytes.data(), &r, w), noErr);
    UInt8 flat = 0;
    small.Shade(0, pi / 6, 5, &flat);
    // lx = 221, lz = 127 and nz = 306. Both light components are truncated before they are used,
    // unlike the floating-point light of the 16-bit model above.
    const SInt32 lx = SInt32(std::cos(pi / 6) * 255.9), lz = SInt32(std::sin(pi / 6) * 255.9), nz = 1530 / 5;
    EXPECT_EQ(flat, UInt8(lz));
    // The step of 20 per column gives Nx = −6 × 20 = −120. So d = −26520 + 38862 = 12342, the
    // normal's length is about 328.7, and the shade 37.5 truncates to 37, darker than the flat
    // 127, as the light comes from the right.
    const SInt32 d = -120 * lx + nz * lz;
    EXPECT_EQ(bytes[size_t(2 * w + 3)], UInt8(std::max(0.0, d / std::hypot(120.0, double(nz)))));
    EXPECT_EQ(bytes[size_t(w)], 10) << "border column";
}
