// A circle panel's arc band on the page is as thick across its middle as its record says,
// the thickness its editing feedback shows, for plain and round-ended bands alike; a
// round-ended band keeps that thickness up to its round caps.
#include "render/RenderFixture.h"
#include "foundation/geometry/ArcBands.h"
#include "model/ObjectAccess.h"
#include "paths/SampledEdges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace lv::test;

struct Case {
    SInt16 extent, thickness; // degrees; the band is width x thickness / 20000 thick
    SInt32 panelKind;
};

class ArcBandRendering : public RenderTest {
protected:
    void check(const std::vector<Case>& cases);
};

TEST_F(ArcBandRendering, APlainBandIsAsThickAcrossItsMiddleAsItsRecordSays)
{
    check({ { 20, 600, 0 }, { 40, 1000, 0 } });
}

TEST_F(ArcBandRendering, ARoundEndedBandIsAsThickAcrossItsMiddleAsItsRecordSays)
{
    check({ { 20, 600, 2 }, { 40, 1000, 2 }, { 90, 2000, 2 } });
}

// A short, thin round-ended band is drawn as the band of constant thickness with round
// caps that its region and its editing feedback show, not as a lens tapering to a point
// at both ends.
TEST_F(ArcBandRendering, AShortRoundEndedBandCoversTheBandItsFeedbackShows)
{
    PageWorld page({ 0, 0, 240, 240 });
    const Rect frame { 20, 20, 220, 220 };
    ObjectRecHandle h = make(kCirclePanelObject, frame, false);
    (*h)->set_overSampleRate(4);
    StyleSpec red;
    red.fill = { 1, { 0xE000, 0x2000, 0x2000 }, {}, 0 };
    apply_style(h, red);
    PanelObjectData* p = lv::panel_data(h);
    p->panelShapeKind = 2;
    p->shape.IsCircleRec = 1;
    p->shape.boundsR = frame;
    p->shape.topPt1 = { 70, 40 }; // 40 degrees centred on three o'clock
    p->shape.topPt2 = { 1000, 0 }; // 10 pixels thick
    const DistortionRec circle = p->shape;
    draw_all(page.world);
    Image img = page.image();
    write_png(test_output_dir() + "/round-band.png", img.view());

    // The band as the region painter and the feedback make it (round caps).
    gCurPanelShapeKind = 2;
    RgnHandle band = NewRgn();
    ArcBandRegion(band, &circle);
    int outside = 0, missing = 0, inside = 0;
    for (int v = 0; v < 240; ++v)
        for (int x = 0; x < 240; ++x) {
            const bool painted = ((img.at(x, v) >> 8) & 0xFF) < 0x90;
            const bool in = PtInRgn(Point { SInt16(v), SInt16(x) }, band);
            inside += in;
            outside += painted && !in;
            missing += in && !painted;
        }
    DisposeRgn(band);
    ASSERT_GT(inside, 300);
    // Only the anti-aliased rim may differ; a lens leaves the ends of the band unpainted.
    EXPECT_LT(missing, inside / 20) << "of " << inside;
    EXPECT_LT(outside, inside / 20) << "of " << inside;

    // Near each end the band is still as thick as across its middle.
    auto thickness_at = [&](double degrees) {
        const double a = (degrees - 90.0) * M_PI / 180.0;
        double covered = 0;
        for (double r = 80; r < 110; r += 0.25) {
            const int x = int(std::lround(120 + r * std::cos(a))), y = int(std::lround(120 + r * std::sin(a)));
            covered += 0.25 * (255 - double((img.at(x, y) >> 8) & 0xFF)) / (255 - 0x20);
        }
        return covered;
    };
    EXPECT_NEAR(thickness_at(90), 10.0, 1.0);
    EXPECT_NEAR(thickness_at(75), 10.0, 1.5);
    EXPECT_NEAR(thickness_at(105), 10.0, 1.5);

    Image golden;
    ASSERT_TRUE(read_png(fixture_path("render/round-band.png"), golden)) << "render in " << test_output_dir();
    EXPECT_TRUE(ImagesMatch("round-band", img.view(), golden.view(), 2));
}

// A circle panel's band runs clockwise from its start angle (0 at twelve o'clock) over its
// extent and is open only over the rest of the circle: a new panel takes the arc settings
// (225 degrees, 270 of them), so it is a ring open at the bottom, and a band of 360 degrees
// is closed there. Each case reads the middle of the band at the four quarter points.
TEST_F(ArcBandRendering, ACircleBandIsOpenOnlyWhereItsArcLeavesTheCircle)
{
    struct Open {
        SInt16 start, extent; // 0: the settings a new panel takes
        bool top, right, bottom, left; // covered at 0, 90, 180 and 270 degrees
    };
    const Open cases[] = {
        { 0, 0, true, true, false, true },       { 0, 360, true, true, true, true },
        { 45, 270, false, true, true, true },    { 135, 270, true, false, true, true },
        { 300, 120, true, false, false, false },
    };
    StyleSpec red;
    red.fill = { 1, { 0xE000, 0x2000, 0x2000 }, {}, 0 };
    const Rect frame{ 20, 20, 220, 220 };
    for (const Open& c : cases) {
        PageWorld page({ 0, 0, 240, 240 });
        ObjectRecHandle h = make(kCirclePanelObject, frame, false);
        (*h)->set_overSampleRate(4);
        apply_style(h, red);
        PanelObjectData* p = lv::panel_data(h);
        ASSERT_TRUE(p);
        ASSERT_EQ(p->shape.IsCircleRec, 1);
        if (c.extent == 0) {
            EXPECT_EQ(p->shape.topPt1.v, 225);
            EXPECT_EQ(p->shape.topPt1.h, 270);
        } else {
            p->shape.topPt1 = { c.start, c.extent };
        }
        p->shape.boundsR = frame;
        p->shape.topPt2 = { 3000, 0 }; // 30 pixels thick: its middle 85 from the centre
        draw_all(page.world);
        Image img = page.image();
        write_png(test_output_dir() + "/open-" + std::to_string(c.start) + "-" + std::to_string(c.extent) + ".png",
                  img.view());
        auto covered_at = [&](double degrees) {
            const double a = degrees * M_PI / 180.0;
            const int x = int(std::lround(120 + 85 * std::sin(a))), y = int(std::lround(120 - 85 * std::cos(a)));
            return ((img.at(x, y) >> 8) & 0xFF) < 0x90;
        };
        const std::string which = "start " + std::to_string(c.start) + " extent " + std::to_string(c.extent);
        EXPECT_EQ(covered_at(0), c.top) << which;
        EXPECT_EQ(covered_at(90), c.right) << which;
        EXPECT_EQ(covered_at(180), c.bottom) << which;
        EXPECT_EQ(covered_at(270), c.left) << which;
        (*h)->set_hidden(1); // out of the next case's drawing
    }
}

// The edge tables hold the user's edge profile, which ramps and levels are mapped through;
// an arc band is sampled into the same tables while its outline is built. Drawing it must
// leave the profile as it was, or every later object is drawn through the arc's shape.
TEST_F(ArcBandRendering, DrawingAnArcBandLeavesTheEdgeProfileAsItWas)
{
    for (int i = 0; i <= kMaxEdgeSamples; ++i)
        gTopEdgePoints[i] = { Long2Fix(i % 3), Long2Fix(i) };
    const MyFixedPoint* top = gTopEdgePoints;
    std::vector<MyFixedPoint> before(top, top + kMaxEdgeSamples + 1);
    PageWorld page({ 0, 0, 240, 240 });
    const Rect frame { 20, 20, 220, 220 };
    ObjectRecHandle h = make(kCirclePanelObject, frame, false);
    (*h)->set_overSampleRate(4);
    StyleSpec red;
    red.fill = { 1, { 0xE000, 0x2000, 0x2000 }, {}, 0 };
    apply_style(h, red);
    PanelObjectData* p = lv::panel_data(h);
    p->shape.IsCircleRec = 1;
    p->shape.boundsR = frame;
    p->shape.topPt1 = { 80, 20 };
    p->shape.topPt2 = { 600, 0 };
    draw_all(page.world);
    EXPECT_EQ(lv::render_counters().objectsRendered, 1u);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), top, [](const MyFixedPoint& a, const MyFixedPoint& b) {
        return a.v == b.v && a.h == b.h;
    }));
}

void ArcBandRendering::check(const std::vector<Case>& cases)
{
    StyleSpec red;
    red.fill = { 1, { 0xE000, 0x2000, 0x2000 }, {}, 0 };
    for (const Case& c : cases) {
        PageWorld page({ 0, 0, 240, 240 });
        const Rect frame { 20, 20, 220, 220 };
        ObjectRecHandle h = make(kCirclePanelObject, frame, false);
        (*h)->set_overSampleRate(4);
        apply_style(h, red);
        PanelObjectData* p = lv::panel_data(h);
        p->panelShapeKind = SInt16(c.panelKind);
        p->shape.IsCircleRec = 1;
        p->shape.boundsR = frame;
        // Centred on three o'clock.
        p->shape.topPt1 = { SInt16(90 - c.extent / 2), c.extent };
        p->shape.topPt2 = { c.thickness, 0 };
        draw_all(page.world);
        Image img = page.image();
        write_png(test_output_dir() + "/arc-" + std::to_string(c.extent) + "-" + std::to_string(c.thickness) + "-"
                + std::to_string(c.panelKind) + ".png",
            img.view());
        // Coverage summed along the radius at the middle angle (the row through the centre).
        double covered = 0;
        for (int x = 120; x < 240; ++x) {
            const UInt32 px = img.at(x, 120);
            covered += (255 - double((px >> 8) & 0xFF)) / (255 - 0x20);
        }
        const double expected = 200.0 * c.thickness / 20000.0;
        EXPECT_NEAR(covered, expected, 1.0) << "extent " << c.extent << " thickness " << c.thickness << " kind "
                                            << c.panelKind;
        (*h)->set_hidden(1); // out of the next case's drawing
    }
}

}
