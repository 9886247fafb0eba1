#include "render/DrawObject.h"
#include "render/ObjectRendering.h"
#include "render/RenderFixture.h"
#include "model/ObjectList.h"
#include "model/ObjectRegions.h"
#include "model/ObjectAccess.h"

#include <gtest/gtest.h>

namespace {

using namespace lv::test;

constexpr RGBColor kRed { 0xE000, 0x2000, 0x2000 };
constexpr RGBColor kNavy { 0x1000, 0x2000, 0x7000 };
constexpr RGBColor kGold { 0xF000, 0xC000, 0x3000 };
constexpr RGBColor kGrey { 0x6000, 0x6000, 0x6000 };

class StyledRendering : public RenderTest { };

TEST_F(StyledRendering, APanelWithFillOutlineAndShadowIsDrawn)
{
    PageWorld page({ 0, 0, 120, 200 });
    StyleSpec styling;
    styling.fill = { 1, kRed, kGold, 0 };
    styling.outline = { 1, kNavy, kNavy, 4 };
    styling.pin = { 1, kGold, kGold, 2 };
    styling.shadow = { 1, kGrey, kGrey, 0 };
    styling.shadowDistance = 8;
    styling.shadowFuzz = 3;
    styling.fillType = 2;
    styling.fillDirection = 90;
    panel({ 20, 30, 80, 150 }, styling);
    draw_all(page.world);
    Image img = page.image();
    write_png(test_output_dir() + "/panel.png", img.view());
    EXPECT_EQ(lv::render_counters().objectsRendered, 1u);
}

// A zoom shadow scaled up reaches past its object on every side, offset or not: its
// steps are not cut off at the object's frame.
TEST_F(StyledRendering, AScaledUpZoomShadowReachesPastItsObject)
{
    const Rect object { 50, 70, 90, 150 };
    for (float distance : { 0.f, 12.f }) {
        SCOPED_TRACE(testing::Message() << "offset " << distance);
        PageWorld page({ 0, 0, 140, 220 });
        StyleSpec styling;
        styling.fill = { 1, kRed, kRed, 0 };
        styling.shadow = { 1, kGrey, kGrey, 0 };
        styling.shadowFillType = 6;
        styling.shadowDistance = distance;
        ObjectRecHandle h = panel(object, styling);
        StyleRecord& style = lv::styled_prefix(h)->style;
        style.ShadowScale = 180;
        style.ShadowDensity = 100;
        style.auxInfo.set_threeDKind(4);
        MarkObjectChanged(h, true);
        draw_all(page.world);
        Image img = page.image();
        write_png(test_output_dir() + "/zoom-scaled-" + std::to_string(int(distance)) + ".png", img.view());
        // Grey beyond each side of the panel, where only the grown copies reach.
        auto shaded = [&](int x, int y) { return (img.at(x, y) & 0xFFFFFF) != 0xFFFFFFu; };
        EXPECT_TRUE(shaded(object.left - 12, (object.top + object.bottom) / 2)) << "left";
        EXPECT_TRUE(shaded(object.right + 12, (object.top + object.bottom) / 2)) << "right";
        EXPECT_TRUE(shaded((object.left + object.right) / 2, object.top - 4)) << "above";
        EXPECT_TRUE(shaded((object.left + object.right) / 2, object.bottom + 8)) << "below";
        dispose_current_list();
    }
}

}

namespace {

using namespace lv::test;

StyleSpec ring_style()
{
    StyleSpec s;
    s.fill = { 1, { 0xE000, 0x2000, 0x2000 }, {}, 0 };
    s.outline = { 1, { 0x1000, 0x2000, 0x7000 }, {}, 3 };
    s.shadow = { 1, { 0x5000, 0x5000, 0x5000 }, {}, 0 };
    s.shadowDistance = 10;
    s.shadowAngle = 135;
    return s;
}

class CacheReuse : public RenderTest { };

TEST_F(CacheReuse, AnUnchangedRedrawRendersNothingAndAChangedStyleOnlyItsObject)
{
    PageWorld page({ 0, 0, 100, 240 });
    ObjectRecHandle a = panel({ 20, 20, 70, 100 }, ring_style());
    ObjectRecHandle b = panel({ 20, 130, 70, 210 }, ring_style());
    draw_all(page.world);
    EXPECT_EQ(lv::render_counters().objectsRendered, 2u);
    EXPECT_EQ(lv::render_counters().shadowsRendered, 2u);
    const Image first = page.image();

    UInt32 worlds = lv::render_counters().worldsCreated;
    EraseRect(&(*GetGWorldPixMap(page.world))->bounds);
    draw_all(page.world);
    EXPECT_EQ(lv::render_counters().objectsRendered, 2u) << "nothing rendered again";
    EXPECT_EQ(lv::render_counters().shadowsRendered, 2u);
    EXPECT_EQ(lv::render_counters().worldsCreated, worlds);
    EXPECT_EQ(lv::render_counters().cachedImageDraws, 2u);
    EXPECT_TRUE(ImagesMatch("cached-redraw", page.image().view(), first.view()));

    // A changed style marks its object; only that one renders again.
    StyleSpec changed = ring_style();
    changed.fill.fore = { 0x2000, 0xA000, 0x2000 };
    apply_style(b, changed);
    draw_all(page.world);
    EXPECT_EQ(lv::render_counters().objectsRendered, 3u);
    EXPECT_EQ(lv::render_counters().cachedImageDraws, 3u);
    EXPECT_EQ(GetObjectDrawObject(a)->placeOffsetH, 0);

    // Moving an object moves its cached image without rendering.
    MoveObjectCaches(a, 5, 0);
    draw_all(page.world);
    EXPECT_EQ(lv::render_counters().objectsRendered, 3u);
}

// The memory a zoom must leave free counts the render caches that exist: a styled object
// holds its draw and shadow caches once it is drawn, any other drawable object 2000 bytes.
TEST_F(CacheReuse, MemoryInUseCountsTheCachesOfDrawnStyledObjects)
{
    PageWorld page({ 0, 0, 100, 140 });
    ObjectRecHandle h = panel({ 20, 20, 70, 100 }, ring_style());
    make(kPictureObject, { 5, 5, 15, 15 }, false);
    EXPECT_EQ(GetObjectCacheMemoryInUse(), 2000) << "no cache before the panel is drawn";
    draw_all(page.world);
    ASSERT_NE(GetObjectDrawObject(h), nullptr);
    ASSERT_NE(GetObjectShadowObject(h), nullptr);
    const SInt64 caches = SInt64(GetObjectDrawObject(h)->EstimateMemory()) + GetObjectShadowObject(h)->EstimateMemory();
    EXPECT_GT(caches, 0);
    EXPECT_EQ(GetObjectCacheMemoryInUse(), caches + 2000);
}

TEST_F(CacheReuse, HitTestingReadsTheRenderedPixels)
{
    PageWorld page({ 0, 0, 100, 140 });
    StyleSpec s = ring_style();
    ObjectRecHandle h = panel({ 20, 20, 70, 100 }, s);
    draw_all(page.world);
    struct Probe {
        const char* name;
        Point pt;
        bool hit;
    };
    const Probe probes[] = {
        { "inside the fill", { 45, 60 }, true },
        { "on the outline band outside the shape", { 45, 21 - 2 }, true },
        { "in the drop shadow", { 77, 100 }, true },
        { "outside everything", { 5, 5 }, false },
        { "beyond the outline", { 45, 12 }, false },
    };
    for (const Probe& p : probes)
        EXPECT_EQ(bool(HitTestObjectPixels(h, p.pt)), p.hit) << p.name;
    Rect bounds = (*h)->totalImageRect;
    EXPECT_LE(bounds.left, 17);
    EXPECT_GE(bounds.bottom, 77);
}

TEST_F(CacheReuse, ARenderThatCannotGetMemoryReportsFailureAndDrawsNothing)
{
    PageWorld page({ 0, 0, 100, 140 });
    const Image blank = page.image();
    ObjectRecHandle h = panel({ 20, 20, 70, 100 }, ring_style());
    struct Fail {
        static bool big(std::size_t bytes, void*) { return bytes > 4000; }
    };
    lv::set_allocation_failure_hook(&Fail::big, nullptr);
    OSErr err = DrawStyledObject(h, page.world, nullptr, 0, 0, 1, 1, 1, true, true, 0, 0, 0, 0, 0, nullptr);
    lv::set_allocation_failure_hook(nullptr, nullptr);
    EXPECT_NE(err, noErr);
    EXPECT_TRUE(ImagesMatch("failed-render", page.image().view(), blank.view())) << "no black blobs";
    // The next draw renders it properly.
    EXPECT_EQ(DrawStyledObject(h, page.world, nullptr, 0, 0, 1, 1, 1, false, false, 0, 0, 0, 0, 0, nullptr), noErr);
    EXPECT_TRUE(HitTestObjectPixels(h, { 45, 60 }));
}

// The main and shadow part flags: each part alone, both, and a cache update that draws
// neither. The ring style's shadow lies 10 pixels below and right of the panel.
TEST_F(CacheReuse, TheMainAndShadowFlagsChooseThePartsDrawn)
{
    ObjectRecHandle h = panel({ 20, 30, 70, 110 }, ring_style());
    const Point onObject { 45, 70 }, onShadowOnly { 76, 116 };
    const UInt32 white = 0xFFFFFF, fillRed = 0xE02020, shadowGrey = 0x505050;
    struct Case {
        SInt32 drawNow, drawMain, drawShadow;
        UInt32 object, shadowOnly;
    };
    const Case cases[] = {
        { 1, 1, 1, fillRed, shadowGrey },
        { 1, 1, 0, fillRed, white },
        { 1, 0, 1, shadowGrey, shadowGrey },  // the shadow under the object shows alone
        { 1, 0, 0, white, white },
        { 0, 1, 1, white, white },            // caches only
        { 1, 1, 1, fillRed, shadowGrey },     // the shadow cache comes back
    };
    Rect whole {};
    for (const Case& c : cases) {
        PageWorld page({ 0, 0, 100, 140 });
        const bool remake = c.drawMain && c.drawShadow && c.drawNow && EmptyRect(&whole);
        ASSERT_EQ(DrawStyledObject(h, page.world, nullptr, 0, 0, c.drawNow, c.drawMain, c.drawShadow, remake, remake, 0,
                      0, 0, 0, 0, nullptr),
            noErr);
        if (EmptyRect(&whole))
            whole = (*h)->totalImageRect;
        Image img = page.image();
        const std::string what = std::to_string(c.drawNow) + std::to_string(c.drawMain) + std::to_string(c.drawShadow);
        write_png(test_output_dir() + "/parts-" + what + ".png", img.view());
        EXPECT_EQ(img.at(onObject.h, onObject.v) & 0xFFFFFF, c.object) << what;
        EXPECT_EQ(img.at(onShadowOnly.h, onShadowOnly.v) & 0xFFFFFF, c.shadowOnly) << what;
        EXPECT_EQ(GetObjectShadowObject(h) != nullptr, bool(c.drawShadow)) << what << ": a shadow cache only when drawn";
        EXPECT_TRUE(EqualRect(&(*h)->totalImageRect, &whole)) << what << ": the bounds stay those of the whole object";
    }
}

// The object's opacity lays the object and its shadow on the page as one picture at that
// share: where the object lies over its shadow the shadow does not show through it, and
// the part the shadow alone covers is as see-through as the object. The cached picture
// stays as rendered: a change of opacity renders nothing again.
TEST_F(CacheReuse, TheObjectsOpacityLaysObjectAndShadowAsOnePicture)
{
    ObjectRecHandle h = panel({ 20, 30, 70, 110 }, ring_style());
    // (x, y): over both the object and its shadow; the shadow alone.
    const int onBoth[2] = { 70, 45 }, onShadowOnly[2] = { 116, 76 };
    const int fill[3] = { 0xE0, 0x20, 0x20 }, shadow = 0x50;
    struct Case {
        unsigned percent;
    };
    const Case cases[] = { { 100 }, { 50 }, { 20 }, { 0 } };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << " %");
        (*h)->set_opacity(c.percent);
        PageWorld page({ 0, 0, 100, 140 });
        const UInt32 renders = lv::render_counters().objectsRendered;
        ASSERT_EQ(DrawStyledObject(h, page.world, nullptr, 0, 0, 1, 1, 1, first, first, 0, 0, 0, 0, 0, nullptr), noErr);
        if (!first) {
            EXPECT_EQ(lv::render_counters().objectsRendered, renders) << "only the cached picture is drawn again";
        }
        first = false;
        Image img = page.image();
        write_png(test_output_dir() + "/opacity-" + std::to_string(c.percent) + ".png", img.view());
        auto over_white = [&](int colour) { return (colour * int(c.percent) + 255 * int(100 - c.percent) + 50) / 100; };
        const UInt32 both = img.at(onBoth[0], onBoth[1]), alone = img.at(onShadowOnly[0], onShadowOnly[1]);
        for (int k = 0; k < 3; ++k) {
            const int shift = 16 - 8 * k;
            EXPECT_NEAR(int((both >> shift) & 0xFF), over_white(fill[k]), 2) << "channel " << k << " over the shadow";
            EXPECT_NEAR(int((alone >> shift) & 0xFF), over_white(shadow), 2) << "channel " << k << " of the shadow";
        }
    }
}

} // namespace

namespace {

using namespace lv::test;

class MovedObjectCaches : public RenderTest { };

// A moved object's cached image is drawn at its new place without rendering it again,
// and looks as the object rendered afresh there.
TEST_F(MovedObjectCaches, AMoveOffsetsTheCachedImage)
{
    PageWorld page({ 0, 0, 120, 240 });
    ObjectRecHandle moved = panel({ 20, 20, 70, 100 }, ring_style());
    draw_all(page.world);
    const UInt32 rendered = lv::render_counters().objectsRendered;
    SetAllObjectsSelected(false);
    (*moved)->set_active(1);
    MoveSelectedObjects(30, 15, false, true);
    EraseRect(&(*GetGWorldPixMap(page.world))->bounds);
    draw_all(page.world);
    EXPECT_EQ(lv::render_counters().objectsRendered, rendered) << "the cached image is reused";
    const Image offset = page.image();

    PageWorld fresh({ 0, 0, 120, 240 });
    MarkObjectChanged(moved, true);
    draw_all(fresh.world);
    EXPECT_GT(lv::render_counters().objectsRendered, rendered);
    EXPECT_TRUE(ImagesMatch("moved-cache", offset.view(), fresh.image().view(), 0));
}

}

namespace {

using namespace lv::test;

class EmptyAndTightRendering : public RenderTest { };

// Pixels of the page that are not white, outside the rectangle allowed.
int marked_outside(const ImageView& img, const Rect& allowed)
{
    int count = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const bool inside = x >= allowed.left && x < allowed.right && y >= allowed.top && y < allowed.bottom;
            if (!inside && (img.at(x, y) & 0xFFFFFF) != 0xFFFFFF)
                ++count;
        }
    return count;
}

// A style with every part off, the first entry a new object gets from the style library,
// paints nothing at all: no black box over the cache area.
TEST_F(EmptyAndTightRendering, AStyleWithEveryPartOffDrawsNothing)
{
    PageWorld page({ 0, 0, 120, 160 });
    const Image blank = page.image();
    StyleSpec none;
    none.outline.thickness = 3;
    none.pin.thickness = 2;
    none.fuzz[1] = 4;
    ObjectRecHandle h = panel({ 20, 30, 80, 120 }, none);
    draw_all(page.world);
    // Drawn twice: the second time from the cache.
    draw_all(page.world);
    write_png(test_output_dir() + "/parts-off.png", page.image().view());
    EXPECT_TRUE(ImagesMatch("parts-off", page.image().view(), blank.view(), 0));
    EXPECT_FALSE(HitTestObjectPixels(h, { 50, 75 }));

    // A shadow part alone draws nothing either: there is no artwork to cast it.
    none.shadow = { 1, { 0x5000, 0x5000, 0x5000 }, {}, 0 };
    none.shadowDistance = 6;
    apply_style(h, none);
    draw_all(page.world);
    EXPECT_TRUE(ImagesMatch("parts-off-shadow", page.image().view(), blank.view(), 0));
}

// Every part mix draws only its artwork: nothing beyond the frame and the outline band
// that the outline and pinstripe reach, whatever the cache world's margin.
TEST_F(EmptyAndTightRendering, AStyledPanelDrawsOnlyItsArtwork)
{
    struct Mix {
        const char* name;
        bool fill, outline, pin;
    };
    const Mix mixes[] = { { "fill", true, false, false }, { "outline", false, true, false },
        { "pinstripe", false, false, true }, { "fill-outline", true, true, false }, { "all", true, true, true } };
    const Rect frame { 30, 40, 90, 130 };
    for (const Mix& m : mixes) {
        PageWorld page({ 0, 0, 140, 180 });
        StyleSpec s;
        if (m.fill)
            s.fill = { 1, { 0xE000, 0x2000, 0x2000 }, {}, 0 };
        if (m.outline)
            s.outline = { 1, { 0x1000, 0x2000, 0x7000 }, {}, 4 };
        if (m.pin)
            s.pin = { 1, { 0x0000, 0x9000, 0x9000 }, {}, 2 };
        panel(frame, s);
        draw_all(page.world);
        const Image img = page.image();
        write_png(test_output_dir() + "/artwork-" + m.name + ".png", img.view());
        Rect reach = frame;
        InsetRect(&reach, -6, -6);
        EXPECT_EQ(marked_outside(img.view(), reach), 0) << m.name << ": marks beyond the artwork";
        // The centre is the fill's colour, or the page's when there is no fill.
        const UInt32 centre = img.view().at(60, 85) & 0xFFFFFF;
        if (m.fill)
            EXPECT_EQ(centre >> 16, 0xE0u) << m.name;
        else
            EXPECT_EQ(centre, 0xFFFFFFu) << m.name;
        dispose_current_list();
    }
}

}
