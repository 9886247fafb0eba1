// Object pictures made by drawing an object through regions into a colour and a mask world:
// the recorded picture plays back the object and its stepped shadow, a blank drawing gives
// the placeholder, hidden objects and regions too complex to use leave the old picture.
#include "render/RenderFixture.h"

#include "foundation/QDStateSavers.h"
#include "model/ActiveObject.h"
#include "model/ObjectAccess.h"
#include "render/ObjectPictures.h"
#include "render/page/OutputRenderState.h"
#include "styles/RegionPainting.h"

#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace lv::test;

constexpr RGBColor kGreen { 0x1000, 0xA000, 0x3000 };
constexpr RGBColor kNavy { 0x1000, 0x1000, 0x6000 };
constexpr RGBColor kSky { 0xC000, 0xE000, 0xFF00 };
constexpr Rect kPage { 0, 0, 220, 260 };

bool near(UInt32 px, const RGBColor& c, int tolerance = 12)
{
    auto d = [&](int shift, UInt16 v) { return std::abs(int((px >> shift) & 0xFF) - int(v >> 8)); };
    return d(16, c.red) <= tolerance && d(8, c.green) <= tolerance && d(0, c.blue) <= tolerance;
}

class ObjectPictures : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        m_mode = gOutputMode;
        m_type = gCurPaintType;
        m_limit = gRegionSizeLimit;
        // The region painter keeps one scratch region for the program's life, made on its
        // first paint.
        PaintStyledRegions(0, 0, 0, 0);
        m_handles = lv::live_handle_count();
    }
    void TearDown() override
    {
        gOutputMode = m_mode;
        gCurPaintType = m_type;
        gRegionSizeLimit = m_limit;
        gRegionTooComplex = 0;
        RenderTest::TearDown();
    }
    // A green panel with a zoom shadow stepping from sky to navy down and to the right.
    ObjectRecHandle zoom_shadowed(SInt16 threeDKind = 5)
    {
        StyleSpec styling;
        styling.fill = { 1, kGreen, kGreen, 0 };
        styling.shadow = { 1, kNavy, kSky, 0 };
        styling.shadowFillType = 6;
        styling.shadowAngle = 135;
        styling.shadowDistance = 50;
        ObjectRecHandle h = panel({ 30, 30, 90, 110 }, styling);
        StyleRecord& s = lv::styled_prefix(h)->style;
        s.auxInfo.set_threeDKind(unsigned(threeDKind));
        s.ShadowScale = 100;
        s.ShadowDensity = 100;
        MarkObjectChanged(h, true);
        (*h)->set_needsPictMade(1);
        (*h)->set_paintTypeForPict(3);
        return h;
    }
    Image play(ObjectRecHandle h)
    {
        PageWorld shown(kPage);
        PicHandle pic = PicHandle((*h)->thePicHandle);
        if (pic && *pic) {
            Rect at;
            QDGetPictureBounds(pic, &at);
            DrawPicture(pic, &at);
        }
        return shown.image();
    }
    SInt16 m_mode = 1;
    UInt8 m_type = 0;
    SInt16 m_limit = 0;
};

TEST_F(ObjectPictures, APanelsPictureShowsItAboveItsSteppedShadow)
{
    ObjectRecHandle h = zoom_shadowed();
    gOutputMode = 3;
    PageWorld page(kPage);
    EXPECT_FALSE(BuildObjectRegionFromRendering(h, 0, 1, page.world, nullptr));
    EXPECT_EQ((*h)->needsPictMade(), 0u);
    PicHandle pic = PicHandle((*h)->thePicHandle);
    ASSERT_TRUE(pic && *pic);
    EXPECT_GT(GetHandleSize(Handle(pic)), 10);
    const Rect bounds = (*h)->totalImageRect;
    EXPECT_LE(bounds.left, 30);
    EXPECT_GE(bounds.right, 110 + 30) << "the shadow reaches down and to the right";
    EXPECT_GE(bounds.bottom, 90 + 30);

    Image img = play(h);
    write_png(test_output_dir() + "/object-picture-zoom.png", img.view());
    EXPECT_TRUE(near(img.at(70, 60), kGreen)) << "the panel lies on top";
    // Along the diagonal beyond the panel the steps run from the sky colour (near) to navy.
    std::set<UInt32> steps;
    for (int d = 0; d < 30; ++d)
        steps.insert(img.at(111 + d, 91 + d) & 0xFFFFFF);
    EXPECT_GE(steps.size(), 8u) << "the zoom shadow is stepped, not flat";
    const UInt32 farthest = img.at(bounds.right - 3, bounds.bottom - 3);
    EXPECT_TRUE(near(farthest, kNavy, 40)) << std::hex << farthest;
    EXPECT_TRUE(near(img.at(112, 92), kSky, 40)) << "the nearest step" << std::hex << img.at(112, 92);
    EXPECT_EQ(img.at(5, 200) & 0xFFFFFF, 0xFFFFFFu) << "nothing outside the object";
}

TEST_F(ObjectPictures, ADrawingThatLeavesNothingGetsThePlaceholderAndKeepsItsBounds)
{
    StyleSpec off; // every part off
    ObjectRecHandle h = panel({ 40, 40, 80, 120 }, off);
    (*h)->set_needsPictMade(1);
    (*h)->set_paintTypeForPict(3); // full output: no wire frame stands in for the parts
    const Rect before = (*h)->totalImageRect;
    PageWorld page(kPage);
    EXPECT_FALSE(BuildObjectRegionFromRendering(h, 0, 1, page.world, nullptr));
    EXPECT_TRUE(EqualRect(&(*h)->totalImageRect, &before));
    ASSERT_TRUE((*h)->thePicHandle);
    Image img = play(h);
    // The frame and one diagonal of the placeholder.
    EXPECT_NE(img.at(before.left, (before.top + before.bottom) / 2) & 0xFFFFFF, 0xFFFFFFu);
    const int mid = (before.right - before.left) / 2;
    EXPECT_NE(img.at(before.left + mid, before.top + mid * (before.bottom - before.top) / (before.right - before.left))
            & 0xFFFFFF,
        0xFFFFFFu);
}

TEST_F(ObjectPictures, HiddenObjectsAndTooComplexRegionsKeepTheirPicture)
{
    ObjectRecHandle h = zoom_shadowed();
    gOutputMode = 3;
    PageWorld page(kPage);
    ASSERT_FALSE(BuildObjectRegionFromRendering(h, 0, 1, page.world, nullptr));
    const Handle first = (*h)->thePicHandle;
    ASSERT_TRUE(first);

    (*h)->set_hidden(1);
    (*h)->set_needsPictMade(1);
    EXPECT_FALSE(BuildObjectRegionFromRendering(h, 0, 1, page.world, nullptr));
    EXPECT_EQ((*h)->thePicHandle, first);
    EXPECT_EQ((*h)->needsPictMade(), 1u) << "a hidden object is skipped untouched";
    (*h)->set_hidden(0);

    gRegionSizeLimit = 4; // below even a rectangle's region
    EXPECT_TRUE(BuildObjectRegionFromRendering(h, 0, 1, page.world, nullptr)) << "the region drawing failed";
    EXPECT_EQ(gRegionTooComplex, 1);
    EXPECT_EQ((*h)->thePicHandle, first) << "a failed region drawing keeps the picture";
    EXPECT_EQ((*h)->needsPictMade(), 0u);
}

TEST_F(ObjectPictures, ShadowStepLevelsStayWithinTheGreyRamp)
{
    struct Case {
        SInt16 kind;
        SInt32 count, step;
        SInt16 fallback, level;
    };
    const Case cases[] = {
        { 5, 64, 0, 9, 2 }, { 5, 64, 1, 9, 2 }, { 5, 64, 30, 9, 30 }, { 5, 80, 65, 9, 64 },
        { 6, 64, 10, 9, 54 }, { 6, 64, 64, 9, 2 }, { 6, 200, 10, 9, 64 }, { 4, 64, 30, 9, 9 }, { 4, 64, 30, 70, 64 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " step " << c.step << " of " << c.count);
        gCurrentStyleSettings.threeDKind = c.kind;
        EXPECT_EQ(SetShadowStepLevel(c.count, c.step, c.fallback), c.level);
        EXPECT_EQ(gCurrentStyleSettings.parts[kPartShadowFill].partValue, c.level);
    }
}

TEST_F(ObjectPictures, StepCountsFollowTheCornerDistanceDensityAndOutputScale)
{
    const Rect from { 0, 0, 100, 100 }, to { 30, 40, 130, 140 }; // corners 50 apart
    gCurrentStyleSettings.shadowDensity = 100;
    EXPECT_EQ(SteppedShadowStepCount(&from, &to), 50);
    {
        lv::ScopedRenderScale doubled(200, 0);
        EXPECT_EQ(SteppedShadowStepCount(&from, &to), 25);
    }
    gCurrentStyleSettings.shadowDensity = 50;
    EXPECT_EQ(SteppedShadowStepCount(&from, &to), 25);
    const Rect far { 3000, 4000, 3100, 4100 };
    gCurrentStyleSettings.shadowDensity = 100;
    EXPECT_EQ(SteppedShadowStepCount(&from, &far), kMaxSteppedShadowSteps) << "the steps are bounded";
    EXPECT_EQ(SteppedShadowStepCount(&from, &from), 1);
}

// A blended stepped shadow leaves each step's pattern for the region painters: the step's
// grey level pattern AND the shadow fill's pattern; the last step painted is the nearest.
TEST_F(ObjectPictures, BlendedSteppedShadowsLeaveTheStepPatternOfTheShadowFill)
{
    std::vector<Pattern> table(kPatternTableEntries);
    for (int i = 0; i < kPatternTableEntries; ++i)
        for (int row = 0; row < 8; ++row)
            table[std::size_t(i)].pat[row] = UInt8(i + row); // every selector its own pattern
    table[7] = { { 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0 } };
    Pattern* const programTable = gPatternTable;
    gPatternTable = table.data();
    CurrentStyleSettings& st = gCurrentStyleSettings;
    st.parts[kPartShadowFill].partValue = 7;
    st.shadowScale = 100;
    st.shadowDensity = 100;
    st.scaledShadowHorOffset = 10; // ten steps: the nearest is level 64 / 10 = 6
    st.scaledShadowVertOffset = 0;
    const Rect object { 20, 20, 40, 40 };
    struct Case {
        SInt16 kind, level; // level 0: the pattern is not touched
    };
    for (const Case c : { Case { 5, 6 }, Case { 6, 58 }, Case { 2, 0 } }) {
        st.threeDKind = c.kind;
        gSteppedShadowPattern = { { 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11 } };
        StRegion region;
        RectRgn(region.region, &object);
        PaintSteppedShadowRegions(region.region, &object, nullptr);
        for (int row = 0; row < 8; ++row)
            EXPECT_EQ(gSteppedShadowPattern.pat[row], c.level ? UInt8((c.level + row) & 0xF0) : 0x11)
                << "kind " << c.kind << " row " << row;
        EXPECT_EQ(st.parts[kPartShadowFill].partValue, 7) << "the shadow fill's own selector is kept";
    }
    gPatternTable = programTable;
}

// In black and white a blended zoom shadow paints each step's grey through the shadow
// fill's own pattern: a half-grey shadow never inks a cell its pattern leaves clear, and
// its far steps are denser than its near ones.
TEST_F(ObjectPictures, OneBitSteppedShadowsPaintTheStepGreyThroughTheFillPattern)
{
    InitPatternTable();
    const SInt16 halfGrey = kGreyRampFirstEntry + 32;
    const Pattern fill = gPatternTable[halfGrey];
    CurrentStyleSettings& st = gCurrentStyleSettings;
    CurrentStylePart& part = st.parts[kPartShadowFill];
    part.partValue = halfGrey;
    part.fore.rgb = { 0, 0, 0 };
    part.back.rgb = { 0xFFFF, 0xFFFF, 0xFFFF };
    part.fore.qdColor = SInt16(blackColor);
    part.back.qdColor = SInt16(whiteColor);
    st.shadowFillType = 6;
    st.shadowScale = 100;
    st.shadowDensity = 100;
    st.scaledShadowHorOffset = 48;
    st.scaledShadowVertOffset = 48;
    gScreenDepth = 1;
    const Rect bounds { 0, 0, 128, 128 }, object { 16, 16, 56, 56 };
    for (SInt16 kind : { 5, 6 }) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        st.threeDKind = kind;
        GWorldPtr world = nullptr;
        ASSERT_EQ(NewGWorld(&world, 1, &bounds, nullptr, nullptr, 0), noErr);
        {
            StSaveGWorld saved;
            SetGWorld(world, nullptr);
            EraseRect(&bounds);
            StRegion region;
            RectRgn(region.region, &object);
            PaintSteppedShadowRegions(region.region, &object, nullptr);
        }
        PixMapHandle pm = GetGWorldPixMap(world);
        auto inked = [&](int x, int y) {
            const UInt8* row = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm)) + y * GetPixRowBytes(pm);
            return (row[x >> 3] & (0x80 >> (x & 7))) != 0;
        };
        Image img(128, 128);
        int outsidePattern = 0, near = 0, far = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                const bool ink = inked(x, y);
                img.pixels[std::size_t(y * 128 + x)] = ink ? 0xFF000000u : 0xFFFFFFFFu;
                if (ink && !(fill.pat[y & 7] & (0x80 >> (x & 7))))
                    ++outsidePattern;
                // The bands the nearest and the farthest steps leave showing.
                if (x >= 58 && x < 66 && y >= 20 && y < 56)
                    near += ink;
                if (x >= 96 && x < 104 && y >= 68 && y < 100)
                    far += ink;
            }
        write_png(test_output_dir() + "/one-bit-stepped-shadow-kind" + std::to_string(kind) + ".png", img.view());
        DisposeGWorld(world);
        EXPECT_EQ(outsidePattern, 0) << "a step inked outside the shadow fill's pattern";
        EXPECT_GT(near + far, 0) << "the shadow was painted";
        if (kind == 5)
            EXPECT_GT(far, near) << "the far steps of kind 5 are the darker";
        else
            EXPECT_GT(near, far) << "kind 6 reverses the ramp";
    }
}

}
