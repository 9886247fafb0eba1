// Coverage masks of styled objects: the 4 × 4 reduction, pen strokes stamped with the
// brush and stroked through Quartz, fills with holes and united subpaths, block-shadow
// sweeps, and golden masks of every mask class on one shape set.
#include "styles/MaskTestHelpers.h"

#include "foundation/QDStateSavers.h"
#include "render/DrawObject.h"
#include "styles/BevelBrush.h"
#include "styles/BlurConvolution.h"
#include "styles/BumpMap.h"
#include "styles/MaskReduction.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

using namespace lv::test;

namespace {

void set_bit(GWorldPtr w, int x, int y) { row_of(w, y)[x >> 3] |= UInt8(0x80u >> (x & 7)); }

// Every bit of the first `rows` rows of a 1-bit world (padding too) set with the chance
// `percent` in 100.
void set_random_bits(GWorldPtr w, int rows, int percent, std::mt19937& rng)
{
    const long rowBytes = GetPixRowBytes(GetGWorldPixMap(w));
    for (int y = 0; y < rows; ++y)
        for (long i = 0; i < rowBytes; ++i) {
            UInt8 b = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (int(rng() % 100) < percent)
                    b |= UInt8(1u << bit);
            row_of(w, y)[i] = b;
        }
}

class MaskTest : public MaskStateTest {
protected:
    void TearDown() override
    {
        ForgetDrawObjectMaskFields(m_drawObject);
        MaskStateTest::TearDown();
    }
    // The fill mask draws only for a draw object.
    CDrawObject m_object;
    CDrawObject* m_drawObject = &m_object;
};

// The pixels PaintOval sets for a pen disc of diameter p: centres inside or on the
// inscribed ellipse.
std::vector<std::pair<int, int>> disc(int p)
{
    std::vector<std::pair<int, int>> pixels;
    const double r = p / 2.0;
    for (int y = 0; y < p; ++y)
        for (int x = 0; x < p; ++x) {
            const double dx = (x + 0.5 - r) / r, dy = (y + 0.5 - r) / r;
            if (dx * dx + dy * dy <= 1.0 + 1e-9)
                pixels.emplace_back(x, y);
        }
    return pixels;
}

// The points the brush visits on a line: one per step along the longer axis (along y
// when both are equal), the other coordinate following the error-term rule, from the end
// with the smaller major coordinate.
std::vector<std::pair<int, int>> line_points(int h0, int v0, int h1, int v1)
{
    const bool alongX = std::abs(v1 - v0) < std::abs(h1 - h0);
    int a0 = alongX ? h0 : v0, b0 = alongX ? v0 : h0, a1 = alongX ? h1 : v1, b1 = alongX ? v1 : h1;
    if (a1 < a0) {
        std::swap(a0, a1);
        std::swap(b0, b1);
    }
    const int major = a1 - a0, minor = std::abs(b1 - b0);
    const bool up = b1 >= b0;
    std::vector<std::pair<int, int>> points;
    for (int a = a0, b = b0, e = 2 * minor - major; a <= a1; ++a) {
        points.emplace_back(alongX ? a : b, alongX ? b : a);
        if (up ? e >= 0 : e > 0) {
            b += up ? 1 : -1;
            e += 2 * (minor - major);
        } else {
            e += 2 * minor;
        }
    }
    return points;
}

} // namespace

TEST(MaskReductionTest, BlockCountsFoldOntoSixteenLevels)
{
    // Block counts 0..16 and the level each gives: 7 and 8 share level 7.
    const int counts[] = { 0, 1, 6, 7, 8, 9, 15, 16 };
    const int levels[] = { 0, 1, 6, 7, 7, 8, 14, 15 };
    const int blocks = int(std::size(counts));
    World src = new_world(1, 4 * blocks, 4 * 1 + 2); // two spare rows below the last block row
    World dst = new_world(4, blocks, 1);
    for (int b = 0; b < blocks; ++b)
        for (int i = 0; i < counts[b]; ++i)
            set_bit(src.get(), 4 * b + i % 4, i / 4);
    for (int x = 0; x < 4 * blocks; ++x)
        set_bit(src.get(), x, 5); // unread: the height is not a multiple of 4
    ReduceSupersampledMask(src.get(), dst.get(), false);
    for (int b = 0; b < blocks; ++b)
        EXPECT_EQ(coverage_at(dst.get(), b, 0), levels[b] * 17) << "count " << counts[b];
    // The leftmost source pixels land in the high nibble of an output byte.
    EXPECT_EQ(row_of(dst.get(), 0)[0], UInt8(levels[0] << 4 | levels[1]));
}

// Wide rows of clear and set stretches with scattered pixels between, as edge masks are:
// every block takes the level its count folds onto, however the reduction passes over it.
TEST(MaskReductionTest, WideMasksReduceEveryBlockToItsFoldedCount)
{
    std::mt19937 rng(17);
    for (const int blocksWide : { 9, 75, 130, 300 }) {
        const int rows = 6;
        World src = new_world(1, 4 * blocksWide, 4 * rows);
        World dst = new_world(4, blocksWide, rows);
        std::vector<int> count(size_t(blocksWide) * rows, 0);
        for (int y = 0; y < 4 * rows; ++y)
            for (int x = 0; x < 4 * blocksWide; ++x) {
                const int stretch = (x / 300 + y / 4) % 3; // clear, set, scattered
                if (stretch == 1 || (stretch == 2 && rng() % 7 == 0)) {
                    set_bit(src.get(), x, y);
                    ++count[size_t((y / 4) * blocksWide + x / 4)];
                }
            }
        ReduceSupersampledMask(src.get(), dst.get(), false);
        for (int r = 0; r < rows; ++r)
            for (int b = 0; b < blocksWide; ++b) {
                const int n = count[size_t(r * blocksWide + b)];
                ASSERT_EQ(coverage_at(dst.get(), b, r), (n - n / 8 + n / 16) * 17)
                    << blocksWide << " blocks wide, block " << b << " of row " << r << ", count " << n;
            }
    }
}

// Random bits of every density, rows of 1 to 17 source words (so both the 32-byte vector
// steps and the bytes after them are taken): every output byte is the one the lookup
// tables give, high nibble from the byte's high four bits, counts 7 and 8 merged.
TEST(MaskReductionTest, RandomMasksReduceAsTheLookupTablesDo)
{
    auto nibble_counts = [](UInt8 b) { return __builtin_popcount(b & 0x0Fu) + 32 * __builtin_popcount(b >> 4u); };
    auto fold = [](int n) { return n - n / 8 + n / 16; };
    std::mt19937 rng(49);
    for (int words = 1; words <= 17; ++words)
        for (const int percent : { 0, 3, 50, 97, 100 }) {
            const int rows = 5;
            World src = new_world(1, 32 * words, 4 * rows);
            World dst = new_world(4, 8 * words, rows);
            set_random_bits(src.get(), 4 * rows, percent, rng);
            ReduceSupersampledMask(src.get(), dst.get(), false);
            for (int r = 0; r < rows; ++r)
                for (int i = 0; i < 4 * words; ++i) {
                    int sum = 0;
                    for (int k = 0; k < 4; ++k)
                        sum += nibble_counts(row_of(src.get(), 4 * r + k)[i]);
                    const UInt8 expected = UInt8(fold(sum >> 5) * 16 + fold(sum & 31));
                    ASSERT_EQ(row_of(dst.get(), r)[i], expected)
                        << words << " words, " << percent << " % set, row " << r << ", byte " << i;
                }
        }
}

// The reducer of marked blocks alone (a thin stroke's), on random bits of every density
// and rows of 1 to 17 source words, marks of 32- and 64-byte blocks at random: a marked
// byte is the one the lookup tables give, every other byte of the reduced rows is clear,
// and with `clearTarget` the marked source bytes are cleared and the rest kept.
TEST(MaskReductionTest, MarkedBlocksReduceAsTheLookupTablesDoAndTheRestIsClear)
{
    auto nibble_counts = [](UInt8 b) { return __builtin_popcount(b & 0x0Fu) + 32 * __builtin_popcount(b >> 4u); };
    auto fold = [](int n) { return n - n / 8 + n / 16; };
    std::mt19937 rng(53);
    for (int words = 1; words <= 17; ++words)
        for (const int percent : { 3, 50, 100 })
            for (const int blockShift : { 5, 6 })
                for (const bool clearTarget : { false, true }) {
                    const int rows = 4;
                    World src = new_world(1, 32 * words, 4 * rows);
                    World dst = new_world(4, 8 * words, rows);
                    const long srcRowBytes = GetPixRowBytes(GetGWorldPixMap(src.get()));
                    set_random_bits(src.get(), 4 * rows, percent, rng);
                    for (int r = 0; r < rows; ++r)
                        std::memset(row_of(dst.get(), r), 0xA5, size_t(4 * words)); // no byte left as it was
                    std::vector<UInt8> before;
                    for (int y = 0; y < 4 * rows; ++y)
                        before.insert(before.end(), row_of(src.get(), y), row_of(src.get(), y) + srcRowBytes);
                    std::vector<UInt64> blocks(static_cast<size_t>(rows));
                    for (UInt64& b : blocks)
                        b = (UInt64(rng()) << 32 | rng()) & (UInt64(rng()) << 32 | rng());
                    lv::reduce_marked_blocks(lv::mask_pixels(src.get()), lv::mask_pixels(dst.get()), 0, 4 * rows,
                        blockShift, blocks.data(), clearTarget);
                    for (int r = 0; r < rows; ++r)
                        for (int i = 0; i < 4 * words; ++i) {
                            const bool marked = blocks[size_t(r)] >> (i >> blockShift) & 1;
                            int sum = 0;
                            for (int k = 0; k < 4; ++k)
                                sum += nibble_counts(before[size_t(4 * r + k) * size_t(srcRowBytes) + size_t(i)]);
                            const UInt8 expected = marked ? UInt8(fold(sum >> 5) * 16 + fold(sum & 31)) : 0;
                            ASSERT_EQ(row_of(dst.get(), r)[i], expected) << words << " words, " << percent
                                << " % set, blocks of " << (1 << blockShift) << ", row " << r << ", byte " << i;
                            for (int k = 0; k < 4; ++k) {
                                const UInt8 was = before[size_t(4 * r + k) * size_t(srcRowBytes) + size_t(i)];
                                ASSERT_EQ(row_of(src.get(), 4 * r + k)[i], clearTarget && marked ? 0 : was)
                                    << words << " words, source row " << 4 * r + k << ", byte " << i;
                            }
                        }
                }
}

TEST_F(MaskTest, BrushStrokeStampsTheDiscAtEveryLinePointAndClipsAtTheEdges)
{
    struct Case {
        int pen;
        std::vector<std::pair<int, int>> nodes; // first node starts the contour
    };
    const Case cases[] = {
        { 1, { { 5, 5 }, { 40, 12 }, { 40, 40 }, { 10, 10 } } }, // shallow, vertical, 45° lines
        { 2, { { 3, 30 }, { 60, 33 } } },                         // shifts that need both words
        { 4, { { 20, 20 } } },                                    // a single node leaves one disc
        { 7, { { -3, 5 }, { 70, 60 }, { 66, -4 } } },             // stamps over every edge
    };
    for (const Case& c : cases) {
        OutlineList list;
        Contour contour;
        for (auto [h, v] : c.nodes)
            contour.emplace_back(h, v);
        // One contour, not closed back to its start.
        list.add_part({ contour });
        SetOutlineLastIndex(list.handle(), SInt32(c.nodes.size()) - 1);
        World target = new_world(1, 64, 48);
        World output = new_world(8, 64, 48);
        CBevelMask mask;
        mask.Make(1, c.pen, nullptr, list.handle(), target.get(), nullptr, nullptr, nullptr, output.get(), 1, 0);

        std::set<std::pair<int, int>> expected;
        std::vector<std::pair<int, int>> stamps { c.nodes[0] };
        for (size_t i = 1; i < c.nodes.size(); ++i) {
            auto pts = line_points(c.nodes[i - 1].first, c.nodes[i - 1].second, c.nodes[i].first, c.nodes[i].second);
            stamps.insert(stamps.end(), pts.begin(), pts.end());
        }
        for (auto [h, v] : stamps)
            for (auto [dx, dy] : disc(c.pen)) {
                const int x = h - c.pen / 2 + dx, y = v - c.pen / 2 + dy;
                if (x >= 0 && x < 64 && y >= 0 && y < 48)
                    expected.insert({ x, y });
            }
        int wrong = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool want = expected.count({ x, y }) > 0;
                wrong += bit_at(target.get(), x, y) != want;
                wrong += (coverage_at(output.get(), x, y) == 255) != want;
            }
        EXPECT_EQ(wrong, 0) << "pen " << c.pen;
    }
}

TEST_F(MaskTest, BrushStrokeWalksTheNodesUpToTheLastIndexThatTheListHolds)
{
    // A last index past the records the handle holds stops at the last record; one before
    // it leaves the later records unstamped.
    const std::vector<std::pair<int, int>> nodes { { 5, 5 }, { 40, 12 }, { 40, 40 }, { 10, 30 } };
    auto stroke = [&](size_t recorded, SInt32 lastIndex) {
        OutlineList list;
        Contour contour;
        for (size_t i = 0; i < recorded; ++i)
            contour.emplace_back(nodes[i].first, nodes[i].second);
        list.add_part({ contour });
        SetOutlineLastIndex(list.handle(), lastIndex);
        World target = new_world(1, 64, 48);
        World output = new_world(8, 64, 48);
        CBevelMask mask;
        mask.Make(1, 3, nullptr, list.handle(), target.get(), nullptr, nullptr, nullptr, output.get(), 1, 0);
        return bytes_of(output.get());
    };
    // Four nodes and the record closing the contour: indices 0 … 4.
    const std::vector<UInt8> all = stroke(4, 4), firstTwo = stroke(2, 1);
    EXPECT_TRUE(stroke(4, 9) == all);
    EXPECT_TRUE(stroke(4, 1) == firstTwo);
    EXPECT_FALSE(all == firstTwo);
}

TEST_F(MaskTest, SupersampleFactorIsClampedAndForcedDitherErasesTheOutput)
{
    struct Case {
        SInt32 factor;
        SInt32 used;
        UInt8 forceDither;
    };
    for (Case c : { Case { 0, 1, 0 }, Case { -2, 1, 0 }, Case { 3, 3, 0 }, Case { 9, 4, 0 }, Case { 4, 4, 1 } }) {
        OutlineList list;
        list.add_part({ polygon({ { 8, 8 }, { 8, 8 } }) });
        World target = new_world(1, 48, 48);
        World output = new_world(4, 48, 48);
        std::memset(row_of(output.get(), 47), 0xFF, 24); // stale coverage in the last row
        CBevelMask mask;
        mask.Make(1, 4, nullptr, list.handle(), target.get(), nullptr, nullptr, nullptr, output.get(), c.factor,
            c.forceDither);
        // The disc covers target pixels 6..9: output pixels 6 / factor .. 9 / factor.
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(coverage_at(output.get(), x, 8 / c.used) > 0, x >= 6 / c.used && x <= 9 / c.used)
                << "factor " << c.factor << " x " << x;
        // Output pixels beyond the reduced size keep their coverage unless the dither erased them.
        EXPECT_EQ(coverage_at(output.get(), 47, 47), c.forceDither || c.used == 1 ? 0 : 255) << c.factor;
    }
}

TEST_F(MaskTest, QuartzStrokeIsRoundJoinedAndLeavesTheStylesJoinAlone)
{
    gCurrentStyleSettings.lineJoinType = 0;
    gCurrentStyleSettings.miterLimit = 100;
    OutlineList list;
    list.add_part({ polygon({ { 64, 64 }, { 192, 64 }, { 192, 192 }, { 64, 192 } }) });
    World target = new_world(1, 256, 256);
    World output = new_world(8, 64, 64);
    CStrokeMask mask;
    mask.Make(1, 32, nullptr, list.handle(), target.get(), nullptr, nullptr, nullptr, output.get(), 4, 0);
    EXPECT_EQ(gCurrentStyleSettings.lineJoinType, 0);
    // The stroke is 8 output pixels wide about the square's edges at 16 and 48.
    EXPECT_EQ(coverage_at(output.get(), 32, 16), 255);
    EXPECT_EQ(coverage_at(output.get(), 13, 32), 255);
    EXPECT_EQ(coverage_at(output.get(), 32, 32), 0);
    // A round join leaves the outer corner of the miter square empty.
    EXPECT_EQ(coverage_at(output.get(), 12, 12), 0);
    EXPECT_EQ(coverage_at(output.get(), 51, 51), 0);
}

TEST_F(MaskTest, FillsCutHolesWithinASubpathAndUniteSubpaths)
{
    for (UInt8 quartz : { UInt8(1), UInt8(0) }) {
        gFillMaskUsesQuartz = quartz;
        OutlineList list;
        add_shape_set(list, 4);
        World target = new_world(1, 768, 256);
        World output = new_world(quartz ? 8 : 4, 192, 64);
        CFillMask mask;
        mask.Make(list.handle(), target.get(), output.get(), m_drawObject, nullptr, 1, PicHandle(), 0, 4, 0, 0, 0, 0);
        EXPECT_EQ(gFillMaskUsesQuartz, quartz);
        EXPECT_EQ(coverage_at(output.get(), 32, 32), 0) << "ring hole, quartz " << int(quartz);
        EXPECT_EQ(coverage_at(output.get(), 32, 14), 255) << "ring body";
        EXPECT_EQ(coverage_at(output.get(), 158, 33), 255) << "overlap of two subpaths";
        EXPECT_EQ(coverage_at(output.get(), 140, 50), 0) << "outside both squares";
        EXPECT_EQ(coverage_at(output.get(), 98, 40), 255) << "triangle";
    }
}

TEST_F(MaskTest, BlockSweepExtrudesTheShapeAcrossTheShadowOffset)
{
    gFillMaskUsesQuartz = 0;
    gCurrentStyleSettings.scaledShadowHorOffset = 7;
    CDrawObject* object = m_drawObject;
    DrawObjectMaskFields* fields = GetDrawObjectMaskFields(object);
    fields->frameRect = Rect { 20, 20, 30, 30 };
    fields->maskRegionRect = Rect { 1, 1, 5, 5 };
    OutlineList list;
    list.add_part({ polygon({ { 20, 20 }, { 30, 20 }, { 30, 30 }, { 20, 30 } }) });
    World target = new_world(1, 64, 64);
    World output = new_world(8, 64, 64);
    CFillMask mask;
    mask.Make(list.handle(), target.get(), output.get(), object, nullptr, 1, PicHandle(), 0, 1, 0, 1, 0, 0);
    // Painted 3 pixels right of the frame and swept back 6: columns 17..32.
    for (int x = 10; x < 40; ++x)
        EXPECT_EQ(coverage_at(output.get(), x, 25), x >= 17 && x < 33 ? 255 : 0) << x;
    EXPECT_TRUE(EmptyRect(&fields->maskRegionRect));
    EXPECT_EQ(gFillMaskUsesQuartz, 0);
}

TEST_F(MaskTest, ShadowFillWidensByTheMainObjectsStroke)
{
    gRenderScalePercent = 200;
    gCurrentStyleSettings.parts[kPartShadowFill].partValue = 1;
    gCurrentStyleSettings.parts[kPartMainOutline].partValue = 1;
    CDrawObject* object = m_drawObject;
    GetDrawObjectMaskFields(object)->outlineWidth = 8;
    OutlineList list;
    list.add_part({ polygon({ { 80, 80 }, { 176, 80 }, { 176, 176 }, { 80, 176 } }) });
    World target = new_world(1, 256, 256);
    World output = new_world(8, 64, 64);
    CFillMask mask;
    mask.Make(list.handle(), target.get(), output.get(), object, nullptr, 1, PicHandle(), 0, 4, 1, 0, 0, 0);
    EXPECT_EQ(GetDrawObjectMaskFields(object)->shadowStrokeWidth, 16);
    // 16 target pixels wide about the edge: 2 output pixels beyond the fill at 20..44.
    EXPECT_EQ(coverage_at(output.get(), 19, 32), 255);
    EXPECT_EQ(coverage_at(output.get(), 16, 32), 0);
}

TEST_F(MaskTest, RegionFromMaskCoversEveryPixelWithCoverage)
{
    for (short depth : { short(4), short(8) }) {
        World grey = new_world(depth, 32, 16);
        lv::erase_mask_world(grey.get());
        const UInt8 faint[1] = { 20 };
        lv::store_coverage(faint, 1, 1, 1, grey.get(), 3, 2);
        const UInt8 full[1] = { 255 };
        lv::store_coverage(full, 1, 1, 1, grey.get(), 20, 9);
        RgnHandle region = nullptr;
        EXPECT_EQ(MakeRegionFromMask(grey.get(), &region, false), noErr);
        Rect b;
        GetRegionBounds(region, &b);
        EXPECT_EQ(b.left, 3);
        EXPECT_EQ(b.top, 2);
        EXPECT_EQ(b.right, 21);
        EXPECT_EQ(b.bottom, 10);
        EXPECT_EQ(MakeRegionFromMask(grey.get(), &region, true), noErr);
        EXPECT_TRUE(PtInRgn(Point { 0, 0 }, region));
        EXPECT_FALSE(PtInRgn(Point { 9, 20 }, region));
        DisposeRgn(region);
    }
}

// A tiled image fill repeats the picture at its own size: the frame stored in the
// picture is big-endian and is read through the picture bounds call, so an 8-pixel-wide
// picture tiles every 8 pixels on any host.
TEST_F(MaskTest, ATiledImageMaskRepeatsThePictureAtItsOwnFrame)
{
    const Rect frame { 0, 0, 8, 8 };
    PicHandle picture;
    {
        World port = new_world(32, 8, 8);
        StSaveGWorld saved(port.get());
        picture = OpenPicture(&frame);
        // The left half black (covered), the right half white (the key colour: uncovered).
        const Rect left { 0, 0, 8, 4 };
        EraseRect(&frame);
        ForeColor(blackColor);
        PaintRect(&left);
        ClosePicture();
    }
    ASSERT_NE(picture, nullptr);
    Rect stored = (**picture).picFrame;
    Rect read;
    QDGetPictureBounds(picture, &read);
    ASSERT_EQ(read.right, 8);
    ASSERT_NE(stored.right, read.right) << "the frame as stored is not in host order here";

    OutlineList list;
    list.add_part({ polygon({ { 1, 1 }, { 49, 1 }, { 49, 9 }, { 1, 9 } }) });
    DrawObjectMaskFields* fields = GetDrawObjectMaskFields(m_drawObject);
    fields->baseOutline = list.handle();
    World target = new_world(1, 64, 16);
    World output = new_world(8, 64, 16);
    CFillMask mask;
    mask.Make(list.handle(), target.get(), output.get(), m_drawObject, nullptr, 1, picture, 1, 1, 0, 0, 0, 1);
    // Tiles start one pixel outside the outline's bounds, at x = 0.
    for (int x = 0; x < 48; ++x)
        EXPECT_EQ(coverage_at(output.get(), x, 5), x % 8 < 4 ? 255 : 0) << "x " << x;
    fields->baseOutline = nullptr;
    KillPicture(picture);
}
