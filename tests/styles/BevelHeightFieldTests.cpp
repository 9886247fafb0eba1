// The bevel height field, built in one sweep down each band's edge rows, against every
// edge pixel's brush stamped on its own: every sample and every byte of row padding the
// same, over edge masks of the kinds a bevel meets (the benchmark's ring and star, the
// program's letters, hairlines, lone pixels, edges on and past the field's sides, solid
// blocks), brush radii from 1 to wide, every ramp from a flat bottom to a whole slope, on
// one thread and in bands on the worker threads.
#include "styles/BevelBrush.h"
#include "styles/LetterOutlines.h"
#include "styles/MaskTestHelpers.h"

#include "foundation/ParallelBands.h"
#include "paths/PathNodeList.h"
#include "paths/PathServices.h"
#include "render/DrawObject.h"
#include "render/OutlinePointList.h"

#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>

using namespace lv::test;

namespace {

// Marks what lies past the last pixel of each row (the spare nibble of an odd width, the
// padding bytes): a field is built from the pixels alone.
void mark_past_the_width(EdgeMask& edge)
{
    for (int y = 0; y < edge.h; ++y) {
        UInt8* row = edge.bytes.data() + size_t(y * edge.rowBytes);
        if (edge.w % 2)
            row[edge.w / 2] |= 0x0F;
        std::fill(row + (edge.w + 1) / 2, row + edge.rowBytes, UInt8(0xFF));
    }
}

// The benchmark's object: a ring and a ten-pointed star, 2000 pixels square.
EdgeMask ring_and_star()
{
    OutlineList list;
    add_ring_and_star(list, 1);
    return bevel_edge_of(list.handle(), 2000, 2000, 7);
}

// Letters of two shipped fonts, large and small.
EdgeMask letters(int w, int h)
{
    AllocatePathNodeArrays();
    OutlineList list;
    gOutlinePointList = list.handle();
    const char* fonts[] = { "DejaVu Sans", "Liberation Serif" };
    double left = 3;
    for (const char* word : { "Og8@", "QaS%R" }) {
        for (const char* letter = word; *letter; ++letter) {
            add_glyph(list.handle(), fonts[left > w / 2], UInt8(*letter), h * 0.4, left, h * 0.1);
            add_glyph(list.handle(), fonts[left > w / 2], UInt8(*letter), h * 0.12, left, h * 0.7);
            left += h * 0.33;
        }
    }
    gOutlinePointList = nullptr;
    ReleasePathNodeArrays();
    return bevel_edge_of(list.handle(), w, h, 7);
}

enum Edges { kRingAndStar, kLetters, kShapes, kHairlines, kSinglePixels, kAtTheSides, kSolidBlocks, kRandom };

EdgeMask edges_of(Edges kind, int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    EdgeMask edge(w, h, 7);
    switch (kind) {
    case kRingAndStar:
        return ring_and_star();
    case kLetters:
        return letters(w, h);
    case kShapes: {
        OutlineList list;
        add_shape_set(list, 4.0 * w / 192.0);
        return bevel_edge_of(list.handle(), w, h, 7);
    }
    case kHairlines:
        // One-pixel lines at every level, long runs of one level, a staircase, a straight
        // column, one that steps two ways, and a sawtooth of full coverage.
        for (int x = 0; x < w; ++x) {
            edge.set(x, 9, 1 + x % 15);
            edge.set(x, 30 + (x / 50) % 4, 15);
            edge.set(x, 60 + x / 3, 1 + (x / 7) % 15);
        }
        for (int y = 0; y < h; ++y) {
            edge.set(40 + y / 9, y, 1 + y % 15);
            edge.set(w / 2 + y % 2, y, 8);
            edge.set(w - 20 - y % 17, y, 15);
        }
        break;
    case kSinglePixels:
        for (int i = 0; i < 80; ++i)
            edge.set(int(rng() % unsigned(w)), int(rng() % unsigned(h)), 1 + int(rng() % 15));
        break;
    case kAtTheSides:
        // Pixels on every side and corner of the mask, at every column parity.
        for (int x = 0; x < w; ++x) {
            edge.set(x, 0, 1 + x % 15);
            edge.set(x, h - 1, 15 - x % 15);
        }
        for (int y = 0; y < h; ++y) {
            edge.set(0, y, 15);
            edge.set(1, y, 2 + y % 13);
            edge.set(w - 1, y, 1 + y % 15);
            edge.set(w - 2, y, 7);
        }
        break;
    case kSolidBlocks:
        // Thick edges: blocks of full coverage, with a rim of lower levels on one.
        for (int y = h / 5; y < h / 2; ++y)
            for (int x = w / 6; x < w / 2; ++x)
                edge.set(x, y, 15);
        for (int y = h / 2; y < h - 3; ++y)
            for (int x = w / 2; x < w - 5; ++x)
                edge.set(x, y, y == h / 2 || x == w / 2 ? 4 : 15);
        break;
    case kRandom:
        for (int y = 0; y < h; ++y)
            for (int i = 0; i < (w + 1) / 2; ++i)
                if (rng() % 11 == 0)
                    edge.bytes[size_t(y * edge.rowBytes + i)] = UInt8(rng());
        break;
    }
    mark_past_the_width(edge);
    return edge;
}

struct Field {
    int w, h, pitch;
    std::vector<UInt16> samples;
    // Rows padded past the width, every sample 0x1234 before the field is built.
    Field(int width, int height)
        : w(width), h(height), pitch(width + 9), samples(size_t(pitch) * size_t(height), 0x1234)
    {
    }
};

// The field of an edge mask built by `build` with a brush of `radius` and `ramp`.
template <typename Build>
Field build_field(const EdgeMask& edge, int fieldW, int fieldH, SInt32 radius, SInt32 ramp, Build build)
{
    Field field(fieldW, fieldH);
    const Rect bounds { 0, 0, SInt16(fieldH), SInt16(fieldW) };
    BevelBrush brush;
    InitBevelBrush(&brush, radius, ramp, nullptr, field.samples.data(), field.pitch * 2, &bounds);
    EXPECT_TRUE(LockBevelBrush(&brush));
    build(&brush, edge.bytes.data(), edge.rowBytes, edge.h, edge.w);
    UnlockBevelBrush(&brush);
    DisposeBevelBrushWorld(&brush);
    return field;
}

// Where two fields first differ, or "" when they are the same.
std::string first_difference(const Field& a, const Field& b)
{
    for (size_t i = 0; i < a.samples.size(); ++i)
        if (a.samples[i] != b.samples[i])
            return "first at (" + std::to_string(i % size_t(a.pitch)) + ", " + std::to_string(i / size_t(a.pitch))
                + "): " + std::to_string(a.samples[i]) + " against " + std::to_string(b.samples[i]);
    return "";
}

class BevelHeightFieldTest : public MaskStateTest {
protected:
    void TearDown() override
    {
        ForgetDrawObjectMaskFields(&m_object);
        MaskStateTest::TearDown();
    }
    CDrawObject m_object;
};

} // namespace

TEST_F(BevelHeightFieldTest, FieldIsEveryEdgePixelsOwnStampSampleForSample)
{
    struct Case {
        Edges edges;
        int w, h;           // of the edge mask
        int fieldW, fieldH; // of the field
        SInt32 radius, ramp;
    };
    // Fields over a megabyte go in bands on the worker threads; frames of odd and even
    // radii are widened to a multiple of four samples; radii past 8 span more than one
    // vector; edge masks narrower and wider, shorter and taller than their field, down to
    // fields narrower than a brush frame.
    const Case cases[] = {
        { kRingAndStar, 2000, 2000, 2000, 2000, 6, 100 },
        { kLetters, 900, 300, 900, 300, 6, 100 },
        { kLetters, 900, 300, 900, 300, 3, 50 },
        { kLetters, 1400, 420, 1400, 420, 11, 100 },
        { kShapes, 768, 256, 768, 256, 6, 100 },
        { kShapes, 768, 256, 768, 256, 1, 100 },
        { kShapes, 768, 256, 768, 256, 2, 0 },
        { kShapes, 1536, 512, 1536, 512, 6, 100 },
        { kShapes, 1536, 512, 1536, 512, 9, 40 },
        { kHairlines, 1003, 611, 1003, 611, 1, 100 },
        { kHairlines, 1003, 611, 1003, 611, 2, 0 },
        { kHairlines, 1003, 611, 1003, 611, 5, 70 },
        { kHairlines, 700, 400, 700, 400, 5, 100 },
        { kHairlines, 700, 400, 700, 400, 8, 70 },
        { kHairlines, 700, 400, 700, 400, 9, 100 },
        { kHairlines, 700, 400, 700, 400, 17, 100 },
        { kHairlines, 700, 400, 700, 400, 24, 30 },
        { kSinglePixels, 640, 480, 640, 480, 7, 100 },
        { kSinglePixels, 300, 200, 300, 200, 30, 100 },
        { kSinglePixels, 300, 200, 300, 200, 60, 100 },
        { kSinglePixels, 300, 200, 300, 200, 100, 60 },
        { kSinglePixels, 300, 200, 300, 200, 130, 80 },
        { kAtTheSides, 129, 67, 129, 67, 6, 100 },
        { kAtTheSides, 64, 40, 64, 40, 13, 0 },
        { kAtTheSides, 61, 43, 61, 43, 6, 100 },
        { kAtTheSides, 61, 43, 61, 43, 13, 0 },
        { kAtTheSides, 200, 120, 150, 90, 7, 100 },
        { kAtTheSides, 120, 80, 190, 110, 4, 100 },
        { kAtTheSides, 255, 120, 190, 90, 7, 100 },
        { kAtTheSides, 121, 80, 200, 111, 4, 60 },
        { kAtTheSides, 7, 5, 5, 3, 6, 100 },
        { kAtTheSides, 3, 9, 3, 9, 2, 100 },
        { kSolidBlocks, 1200, 700, 1200, 700, 6, 100 },
        { kSolidBlocks, 500, 300, 500, 300, 17, 20 },
        { kRandom, 1001, 613, 1001, 613, 3, 100 },
        { kRandom, 1001, 613, 1001, 613, 12, 90 },
        { kRandom, 1001, 613, 1001, 613, 24, 50 },
    };
    for (const Case& c : cases) {
        const EdgeMask edge = edges_of(c.edges, c.w, c.h, unsigned(c.w + c.radius));
        // The plain form: the field set to the top, then each edge pixel's stamp on its own.
        auto stamp_each = [&edge](BevelBrush* brush, const UInt8*, SInt32, SInt32, SInt32) {
            const Rect& r = brush->destRect;
            for (int y = 0; y < r.bottom - r.top; ++y)
                std::fill_n(brush->destPixels + std::ptrdiff_t(y) * brush->destPitch, r.right - r.left, UInt16(0xFFFF));
            for (int y = 0; y < edge.h; ++y)
                for (int x = 0; x < edge.w; ++x)
                    if (const int level = edge.at(x, y))
                        StampBevelBrushMin(brush, x, y, 15 - level);
        };
        ASSERT_GT(edge.pixels(), 0) << "case " << &c - cases;
        for (const bool oneThread : { true, false }) {
            std::optional<lv::SerialBands> serial;
            if (oneThread)
                serial.emplace();
            const Field expected = build_field(edge, c.fieldW, c.fieldH, c.radius, c.ramp, stamp_each);
            const Field field = build_field(edge, c.fieldW, c.fieldH, c.radius, c.ramp, BuildBevelHeightField);
            EXPECT_EQ(first_difference(field, expected), "")
                << "case " << &c - cases << ", radius " << c.radius << ", ramp " << c.ramp
                << (oneThread ? ", one thread" : ", in bands");
        }
    }
}

TEST_F(BevelHeightFieldTest, EdgesLowerTheFieldOnlyWithinTheBrushAndFieldWithoutEdgesIsTheTop)
{
    // One pixel of full coverage: the field is lowered within the brush frame about it
    // (rows and columns v − R … v + R − 1) and is the top everywhere else.
    const SInt32 R = 6;
    EdgeMask edge(300, 200, 7);
    edge.set(150, 100, 15);
    const Field field = build_field(edge, 300, 200, R, 100, BuildBevelHeightField);
    int lowered = 0, outside = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            const UInt16 s = field.samples[size_t(y * field.pitch + x)];
            const bool inFrame = y >= 100 - R && y < 100 + R && x >= 150 - R && x < 150 + R;
            lowered += s < 0xFFFF;
            outside += s < 0xFFFF && !inFrame;
        }
    EXPECT_GT(lowered, 2 * R * R);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(field.samples[size_t(99 * field.pitch + 149)], 0x8000) << "the cone's bottom";
    // No edge mask, or an empty one: the top everywhere, the padding kept.
    for (const bool withMask : { false, true }) {
        const EdgeMask empty(300, 200, 7);
        const Field flat = build_field(empty, 300, 200, R, 100,
            [&](BevelBrush* brush, const UInt8* base, SInt32 rowBytes, SInt32 rows, SInt32 width) {
                BuildBevelHeightField(brush, withMask ? base : nullptr, rowBytes, rows, width);
            });
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < flat.pitch; ++x)
                ASSERT_EQ(flat.samples[size_t(y * flat.pitch + x)], x < 300 ? 0xFFFF : 0x1234)
                    << "(" << x << ", " << y << ")" << (withMask ? " empty mask" : " no mask");
    }
}
