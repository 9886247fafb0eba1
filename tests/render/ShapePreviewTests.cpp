// The shape table's small drawings: an envelope filled, an arc stroked along its band, and
// the bounds of the arc that line the drawing up with its cell.
#include "render/feedback/ShapePreview.h"

#include "paths/DistortionRec.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"
#include "support/ShapeRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

DistortionRec arc_record(Rect bounds, SInt16 start, SInt16 extent, SInt16 thickness)
{
    DistortionRec r {};
    r.IsCircleRec = 1;
    r.boundsR = bounds;
    r.topPt1 = { start, extent };
    r.topPt2.v = thickness;
    return r;
}

TEST(ShapePreview, TheArcsBoundsAreItsEndsOnBothCirclesAndTheExtremesItPasses)
{
    lv::test::reset_program_state();
    // A circle of 100 with a band of 10 (2000 / 20000 of its height).
    const Rect circle { 0, 0, 100, 100 };
    struct Case {
        const char* what;
        SInt16 start, extent;
        Rect expected;
    } const cases[] = {
        { "the first quarter, from the top to the right", 0, 90, { 0, 50, 50, 100 } },
        { "a start below zero counts from 360", -90, 90, { 0, 0, 50, 50 } },
        { "a quarter about the right: its ends bound it above and below", 45, 90, { 14, 78, 86, 100 } },
        { "across the top from the left", 270, 180, { 0, 0, 50, 100 } },
        { "a whole ring", 0, 360, { 0, 0, 100, 100 } },
    };
    for (const Case& c : cases) {
        Rect r {};
        GetArcBoundingRect(arc_record(circle, c.start, c.extent, 2000), &r);
        EXPECT_TRUE(EqualRect(&r, &c.expected)) << c.what << ": " << r.top << ' ' << r.left << ' ' << r.bottom << ' '
                                                << r.right;
    }
    // Any other record: its bounds.
    DistortionRec envelope {};
    envelope.boundsR = { 5, 6, 70, 80 };
    Rect r {};
    GetArcBoundingRect(envelope, &r);
    EXPECT_TRUE(EqualRect(&r, &envelope.boundsR));
}

TEST(ShapePreview, AnEnvelopeIsFilledAndAnArcStrokedAlongItsBandInThePreviewGrey)
{
    lv::test::reset_program_state();
    constexpr int kSide = 120;
    std::vector<UInt32> pixels(kSide * kSide, 0xFFFFFFFFu);
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    CGContextRef c = CGBitmapContextCreate(pixels.data(), kSide, kSide, 8, kSide * 4, rgb,
        kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
    CGColorSpaceRelease(rgb);
    CGContextTranslateCTM(c, 0, kSide);
    CGContextScaleCTM(c, 1, -1);
    const UInt32 grey = 0xFF000000u | (UInt32(0.39 * 255 + 0.5) << 16) | (UInt32(0.37 * 255 + 0.5) << 8)
        | UInt32(0.36 * 255 + 0.5);
    auto at = [&](int x, int y) { return pixels[std::size_t(y * kSide + x)]; };
    auto near_grey = [&](UInt32 px) {
        for (int shift : { 0, 8, 16 })
            if (std::abs(int((px >> shift) & 0xFF) - int((grey >> shift) & 0xFF)) > 2)
                return false;
        return true;
    };

    // A quarter arc from the top to the right of a circle of 100 at (10, 10), band 20: the
    // stroke runs along the band's middle, 10 in from the circle.
    DrawShapePreview(c, arc_record({ 10, 10, 110, 110 }, 0, 90, 4000));
    const double mid = 50 - 10;
    EXPECT_TRUE(near_grey(at(60 + int(mid * 0.7071), 60 - int(mid * 0.7071)))) << "the middle of the band";
    EXPECT_TRUE(near_grey(at(60, 20))) << "its start at the top";
    EXPECT_EQ(at(60, 60), 0xFFFFFFFFu) << "nothing at the centre";
    EXPECT_EQ(at(30, 90), 0xFFFFFFFFu) << "nor on the quarters the arc leaves out";
    EXPECT_EQ(at(60, 12), 0xFFFFFFFFu) << "nor on the outer edge: the stroke is 8 wide";
    lv::test::write_png(lv::test::test_output_dir() + "/arc-preview.png",
        lv::test::ImageView { pixels.data(), kSide, kSide, kSide });

    // A plain envelope: its whole outline filled.
    std::fill(pixels.begin(), pixels.end(), 0xFFFFFFFFu);
    const DistortionRec envelope = lv::test::rect_shape(20, 10, 100, 110, lv::test::kInsetThirds);
    DrawShapePreview(c, envelope);
    EXPECT_TRUE(near_grey(at(60, 60)));
    EXPECT_TRUE(near_grey(at(15, 25)));
    EXPECT_EQ(at(60, 10), 0xFFFFFFFFu) << "nothing above it";
    CGContextRelease(c);
}

}
