// The visualizer's control model: the slider arithmetic and the load and save between a
// document's settings record and the controls.
#include "visualizer/VisualizerControls.h"
#include "visualizer/records/VisualizerSettingsDefaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

TEST(VisualizerLabelSliders, SlidersToRectangleAndBack)
{
    struct Case {
        VisualizerLabelSliders sliders;
        VisualizerLabelFractions rect;
    };
    // Sliders are hSize, vSize, hPosition, vPosition in percent; a rectangle is hLow, vLow, hHigh,
    // vHigh as fractions. The low edge is (1 − size) · position and the high edge lies one size
    // further: 10 % high at position 25 gives 0.9 · 0.25 = 0.225 up to 0.325.
    const Case cases[] = {
        { { 60, 100, 50, 0 }, { 0.2f, 0, 0.8f, 1 } },
        { { 40, 40, 50, 50 }, { 0.3f, 0.3f, 0.7f, 0.7f } },
        { { 20, 30, 0, 100 }, { 0, 0.7f, 0.2f, 1 } },
        { { 100, 100, 0, 0 }, { 0, 0, 1, 1 } },
        { { 0, 10, 100, 25 }, { 1, 0.225f, 1, 0.325f } },
    };
    for (const Case& c : cases) {
        const VisualizerLabelFractions r = LabelFractionsFromSliders(c.sliders);
        EXPECT_NEAR(r.hLow, c.rect.hLow, 1e-6);
        EXPECT_NEAR(r.hHigh, c.rect.hHigh, 1e-6);
        EXPECT_NEAR(r.vLow, c.rect.vLow, 1e-6);
        EXPECT_NEAR(r.vHigh, c.rect.vHigh, 1e-6);
        // The way back divides the low edge by the free space: 0.2 / (1 − 0.6) = 0.5, so position
        // 50.
        const VisualizerLabelSliders back = LabelSlidersFromFractions(r);
        EXPECT_NEAR(back.hSize, c.sliders.hSize, 1e-3);
        EXPECT_NEAR(back.vSize, c.sliders.vSize, 1e-3);
        // A full-size rectangle has no free space to be placed in: position 0, never NaN.
        EXPECT_NEAR(back.hPosition, c.sliders.hSize >= 100 ? 0 : c.sliders.hPosition, 1e-3);
        EXPECT_NEAR(back.vPosition, c.sliders.vSize >= 100 ? 0 : c.sliders.vPosition, 1e-3);
    }
}

// Slider and zoom add up to 5.25, so the mapping is its own inverse and the ends 0.25 and 5 change
// places: slider 2 is zoom 3.25.
TEST(VisualizerZoomSlider, RunsTheOtherWayRound)
{
    for (auto [slider, zoom] : { std::pair { 4.25f, 1.0f }, { 0.25f, 5.0f }, { 5.0f, 0.25f }, { 2.0f, 3.25f } }) {
        EXPECT_FLOAT_EQ(ZoomFromZoomSlider(slider), zoom);
        EXPECT_FLOAT_EQ(ZoomSliderFromZoom(zoom), slider);
    }
}

TEST(VisualizerControls, DefaultsLoadAsTheyShouldAndSaveBack)
{
    VisualizerSettings s;
    SetDefaultVisualizerSettings(&s);
    VisualizerControls c;
    LoadVisualizerControls(s, &c);
    EXPECT_EQ(c.modelIndex, 0);
    EXPECT_TRUE(c.docLabelVisible);
    for (bool v : c.labelVisible)
        EXPECT_FALSE(v);
    EXPECT_FLOAT_EQ(ZoomFromZoomSlider(c.zoomSlider), 1.0f); // the stored 0 is replaced
    EXPECT_EQ(c.modelColor.red, 65535);
    EXPECT_TRUE(VisualizerControlsInRange(c));
    // The copy starts from the same record, so a field the save does not write stays equal, and
    // the byte comparison then catches anything it writes differently. The zoom is the one
    // difference allowed: 0 was stored, 1 is written back.
    VisualizerSettings saved = s;
    StoreVisualizerControls(c, &saved);
    VisualizerSettings expected = s;
    expected.zoom = 1.0f;
    EXPECT_EQ(std::memcmp(&saved, &expected, sizeof saved), 0);
}

TEST(VisualizerControls, ChangedControlsSurviveASaveAndALoad)
{
    VisualizerSettings s;
    SetDefaultVisualizerSettings(&s);
    VisualizerControls c;
    LoadVisualizerControls(s, &c);
    c.modelIndex = 2;
    c.labelVisible[3] = true;
    c.labels[3] = { 60, 20, 50, 10 };
    c.labelImageRow[3] = 2;
    // The record holds the zoom and not the slider, so 3.0 goes out as 5.25 − 3 = 2.25 and has to
    // be turned round again on load.
    c.zoomSlider = 3.0f;
    c.angle = 45;
    c.trackBallB[2] = -30;
    c.backdropHue = 300;
    c.backdropAZoom = 0.37f;
    c.floorGap = -12;
    StoreVisualizerControls(c, &s);
    VisualizerControls back;
    LoadVisualizerControls(s, &back);
    EXPECT_EQ(back.modelIndex, 2);
    EXPECT_TRUE(back.labelVisible[3]);
    EXPECT_FLOAT_EQ(back.labels[3].hSize, 60);
    EXPECT_EQ(back.labelImageRow[3], 2);
    EXPECT_FLOAT_EQ(back.zoomSlider, 3.0f);
    EXPECT_FLOAT_EQ(back.angle, 45);
    EXPECT_FLOAT_EQ(back.trackBallB[2], -30);
    EXPECT_EQ(back.backdropHue, 300);
    EXPECT_FLOAT_EQ(back.backdropAZoom, 0.37f);
    EXPECT_EQ(back.floorGap, -12);
}

TEST(VisualizerControls, TwoThousandDamagedRecordsNeverPutANaNOnAControl)
{
    // A fixed seed gives the same damage on every run, so the round number in a failure message
    // can be reproduced.
    std::mt19937 random(58);
    // Besides NaN and the infinities there are two finite values that a 32-bit integer cannot
    // hold, so a control kept as an integer needs its range check before the conversion.
    const float specials[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), 1e38f, -3e9f };
    for (int round = 0; round < 2000; ++round) {
        VisualizerSettings s;
        SetDefaultVisualizerSettings(&s);
        UInt8* b = reinterpret_cast<UInt8*>(&s);
        for (int i = 0, n = 1 + int(random() % 32); i < n; ++i) {
            // Stops short of the end so that a whole float fits in the record. The place need not
            // be the start of a field, hence the memcpy, and one float may be spread over two
            // neighbours.
            const std::size_t at = random() % (sizeof s - 4);
            if (random() % 2)
                std::memcpy(b + at, &specials[random() % 5], 4);
            else
                b[at] = UInt8(random());
        }
        const VisualizerSettings stored = s;
        VisualizerControls c;
        LoadVisualizerControls(s, &c);
        ASSERT_TRUE(VisualizerControlsInRange(c)) << "round " << round;
        // The load reads a copy: the document's own record is not touched.
        ASSERT_EQ(std::memcmp(&s, &stored, sizeof s), 0);
        // The repaired controls go back over the damaged record, which must then load in range as
        // well.
        StoreVisualizerControls(c, &s);
        VisualizerControls again;
        LoadVisualizerControls(s, &again);
        ASSERT_TRUE(VisualizerControlsInRange(again)) << "round " << round;
    }
}

TEST(VisualizerPanel, WidgetValuesReachTheControlsWithinTheirRanges)
{
    struct Case {
        VisualizerControl control;
        int value, shown;
    };
    // Zoom travels as a hundred times the slider, so 425 is 4.25 and the limits are 25 and 500.
    // Values outside a range stop at its nearest end: −3 becomes 25, hue 400 becomes 359.
    const Case cases[] = {
        { VisualizerControl::zoom, 425, 425 },
        { VisualizerControl::zoom, 9999, 500 },
        { VisualizerControl::zoom, -3, 25 },
        { VisualizerControl::spinModel, 1, 1 },
        { VisualizerControl::floorReflection, 0, 0 },
        { VisualizerControl::floorReflection, 1, 1 },
        { VisualizerControl::docLabelHSize, 60, 60 },
        { VisualizerControl::docLabelHPosition, 150, 100 },
        { VisualizerControl::docLabelVSize, 30, 30 },
        { VisualizerControl::docLabelVPosition, 25, 25 },
        { VisualizerControl::backdropHue, 400, 359 },
        { VisualizerControl::mixRatio, 55, 55 },
    };
    // One set of controls takes all the rows in turn, so the checks after the loop see what the
    // last row for each control left.
    VisualizerControls c;
    c.docLabelSizeBasis = 4;
    for (const Case& k : cases) {
        ApplyVisualizerControl(&c, k.control, k.value);
        EXPECT_EQ(VisualizerControlValue(c, k.control), k.shown) << int(k.control) << " " << k.value;
        EXPECT_TRUE(VisualizerControlsInRange(c));
    }
    EXPECT_EQ(c.docLabelSizeBasis, 0) << "a label slider puts the size basis back to the sliders'";
    // The last zoom row left the slider at its low end, 0.25, which is zoom 5.25 − 0.25 = 5.
    EXPECT_FLOAT_EQ(ZoomFromZoomSlider(c.zoomSlider), 5.0f);
    // The H pair at 60 and 100 % gives the rightmost 60 % of the label area.
    const VisualizerLabelFractions r = LabelFractionsFromSliders(c.docLabel);
    // Position 150 was held at 100, so the low edge is (1 − 0.6) · 1 = 0.4.
    EXPECT_NEAR(r.hLow, 0.4f, 1e-6);
    EXPECT_NEAR(r.hHigh, 1.0f, 1e-6);
    ApplyVisualizerControl(&c, VisualizerControl::floorReflection, 0);
    ApplyVisualizerControl(&c, VisualizerControl::floorReflection, 1);
    EXPECT_EQ(c.floorStartOpacity, 70) << "turned on again, the reflection starts at the default opacity";
}

TEST(VisualizerControls, ARecordNeverWrittenLoadsAsTheDefaults)
{
    VisualizerSettings blank;
    // Read literally, zeros would mean a black backdrop at zoom 0, with the label and the model
    // hidden and a model scale of 0.
    std::memset(&blank, 0, sizeof blank);
    blank.modelCategory = 2; // a new box document's kind sets only its model
    VisualizerControls c;
    LoadVisualizerControls(blank, &c);
    EXPECT_EQ(c.backdropColor.red, 65535) << "not a black backdrop";
    EXPECT_EQ(c.modelColor.green, 65535);
    EXPECT_TRUE(c.docLabelVisible);
    EXPECT_TRUE(c.modelVisible);
    EXPECT_EQ(c.modelScale, 50);
    EXPECT_EQ(c.modelIndex, 2);
    // A black backdrop the user chose (the visualizer wrote a zoom) stays black.
    blank.zoom = 1.0f;
    // The same bytes but for the zoom, loaded over controls that hold the defaults: the load has
    // to replace the colour it put there before.
    LoadVisualizerControls(blank, &c);
    EXPECT_EQ(c.backdropColor.red, 0);
}

TEST(VisualizerModelSlider, RowsAndModelsAnswerEachOther)
{
    // Every model the toolbar's popups choose has its row, titled as its item.
    struct Case {
        int row;
        SInt16 model, sub;
        const char* title;
    };
    // The pairs follow no single formula: the box's variants take rows 4 to 7, model 9 starts at
    // row 16 so its variant 12 is row 28, and row 38 jumps to model 11.
    static const Case kCases[] = {
        { 1, 0, 0, "Plane" }, { 2, 1, 0, "Disc" }, { 3, 1, 1, "Vinyl LP" }, { 4, 2, 0, "Product Box" },
        { 7, 2, 3, "Gift" }, { 8, 3, 0, "Gift Bag" }, { 9, 3, 1, "Product Bag" }, { 10, 3, 2, "Snack Bag" },
        { 11, 4, 0, "Sphere" }, { 12, 5, 0, "Cylinder" }, { 13, 6, 0, "Cone" }, { 14, 7, 0, "Torus" },
        { 15, 8, 0, "Teapot" }, { 16, 9, 0, "Water" }, { 27, 9, 11, "Perfume" }, { 28, 9, 12, "Peanut Butter Jar" },
        { 34, 9, 18, "Juice" }, { 37, 9, 21, "Egg" }, { 38, 11, 0, "Pop Top" },
    };
    EXPECT_EQ(VisualizerModelRowCount(), 38);
    for (const Case& k : kCases) {
        EXPECT_EQ(VisualizerModelOfRow(k.row), k.model) << k.title;
        EXPECT_EQ(VisualizerSubIndexOfRow(k.row), k.sub) << k.title;
        EXPECT_STREQ(VisualizerModelRowTitle(k.row), k.title);
        EXPECT_EQ(VisualizerRowOfModel(k.model, k.sub), k.row) << k.title;
    }
    // The round trip over every row also proves that no two rows share a model and variant, for
    // one of them would then come back as the other.
    for (int row = 1; row <= VisualizerModelRowCount(); ++row) {
        EXPECT_EQ(VisualizerRowOfModel(VisualizerModelOfRow(row), VisualizerSubIndexOfRow(row)), row);
        EXPECT_STRNE(VisualizerModelRowTitle(row), "");
    }
    // Past the list: no title; a variant no row shows reads as its model's first row.
    EXPECT_STREQ(VisualizerModelRowTitle(0), "");
    EXPECT_STREQ(VisualizerModelRowTitle(VisualizerModelRowCount() + 1), "");
    EXPECT_EQ(VisualizerRowOfModel(3, 7), 8) << "a bag of another template is still a bag";
    // Model 30 has no row at all, so it falls back to row 1, where the bag above still found its
    // own model.
    EXPECT_EQ(VisualizerRowOfModel(30, 0), 1);

    VisualizerControls c;
    ApplyVisualizerControl(&c, VisualizerControl::modelRow, 8);
    EXPECT_EQ(c.modelIndex, 3);
    EXPECT_EQ(c.modelSubIndex, 0);
    EXPECT_EQ(VisualizerControlValue(c, VisualizerControl::modelRow), 8);
    ApplyVisualizerControl(&c, VisualizerControl::modelRow, 99);
    EXPECT_EQ(c.modelIndex, 11) << "the slider's end is the last row";
    EXPECT_EQ(VisualizerControlValue(c, VisualizerControl::modelRow), VisualizerModelRowCount());
}

TEST(VisualizerModelSlider, EveryRowSurvivesASaveAndALoad)
{
    // A damaged file is put right on load, but no model a row shows may be lost there.
    for (int row = 1; row <= VisualizerModelRowCount(); ++row) {
        VisualizerControls c;
        ApplyVisualizerControl(&c, VisualizerControl::modelRow, row);
        VisualizerSettings s;
        SetDefaultVisualizerSettings(&s);
        StoreVisualizerControls(c, &s);
        VisualizerControls back;
        LoadVisualizerControls(s, &back);
        // Comparing rows tests model and variant together: row 28 is model 9, variant 12, and with
        // the variant lost it would come back as row 16.
        EXPECT_EQ(VisualizerControlValue(back, VisualizerControl::modelRow), row) << VisualizerModelRowTitle(row);
    }
}
