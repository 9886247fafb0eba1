// The workshop's effects page as the user works it: the light trackballs, the emboss-type
// selectors, the options menus, the sliders with and without the live-update preference,
// and the page following the style it is given.
#include "palettes/workshop/WorkshopEffectsPage.h"

#include "palettes/popups/PopupWindows.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "palettes/StyleWorkshopWindowFixture.h"
#include "palettes/workshop/WorkshopLayouts.h"
#include "palettes/workshop/WorkshopLighting.h"
#include "palettes/workshop/WorkshopPages.h"
#include "platform/toolbox/Menus.h"
#include "foundation/PreferencesRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Picks the lighting record for an effect: 1 emboss, 2 bevel, 3 texture, and any other number
// gloss. The style is first copied into the caller's `copy` and the result refers into that copy,
// so it is valid just as long as `copy` lives, and writing to it does not touch the source style.
LightingRec& style_record(const StyleRecord& style, SInt32 kind, StyleRecord& copy)
{
    copy = style;
    ExtraStyleInfo& x = copy.extraStyleInfo;
    return kind == 1 ? x.embossRecord : kind == 2 ? x.bevelRecord : kind == 3 ? x.textureRecord : x.glossRecord;
}

// Changes the live-update bit, 0x0400, in the 16-bit word at byte 18 of the preferences and writes
// the word back with its other bits unchanged. The copies through memcpy avoid reading a byte
// record through a pointer of another type.
void set_live_update(bool on)
{
    UInt16 word = 0;
    std::memcpy(&word, gPreferencesRecord + 18, 2);
    word = on ? UInt16(word | 0x0400) : UInt16(word & ~0x0400);
    std::memcpy(gPreferencesRecord + 18, &word, 2);
}

// Drives the real window with clicks and drags, then compares three places: the workshop's
// settings, the controls, and the style stored in the selected panel. The helpers that read the
// panel go through gTopObjectHandle, so a test must call open_effect and check its result before
// using them.
struct EffectsPageTest : StyleWorkshopWindowTest {
    // The workshop over a selected panel, on the effects page with `kind`'s pane shown.
    WindowRef open_effect(UInt32 kind)
    {
        WindowRef window = open_over_selected_panel();
        if (!window)
            return nullptr;
        // The effects page has to be in front before its tabs can be clicked, so the third page
        // segment is pressed first and the effect's tab second.
        const Rect selector = gWorkshopPageRects[1];
        click(window, { SInt16(selector.top + 10), SInt16(selector.left + gPageSegmentRects[2].left + 20) });
        click_effect_tab(window, SInt32(kind));
        return window;
    }
    void show_pane(WindowRef window, UInt32 kind) { click_effect_tab(window, SInt32(kind)); }
    // The selected panel's lighting record of `kind`.
    static LightingRec object_record(SInt32 kind)
    {
        // The copy ends with this function, which is why the record is returned by value and not
        // as a reference.
        StyleRecord copy;
        return style_record(lv::styled_prefix(gTopObjectHandle)->style, kind, copy);
    }
    static bool object_effect_on(SInt32 kind)
    {
        const ExtraStyleInfo& x = lv::styled_prefix(gTopObjectHandle)->style.extraStyleInfo;
        return kind == 1 ? x.doEmboss() : kind == 2 ? x.doBevel() : kind == 3 ? x.doTexture() : x.doGloss();
    }
    // A press at `from` in the view, dragged through `path`, let go at its last point
    // (points in the view's coordinates), through the event loop.
    static void drag(HIViewRef view, Point from, const std::vector<Point>& path)
    {
        // Points travel from the view to the window to the screen by adding the two origins. Both
        // rectangles are read once before the press, so the window and the view must stay put
        // during the drag.
        const Rect content = window_content(GetControlOwner(view));
        const Rect r = WorkshopViewRectInWindow(view);
        auto global = [&](Point p) { return Point { SInt16(content.top + r.top + p.v), SInt16(content.left + r.left + p.h) }; };
        // The whole gesture is handed in before the event loop runs, so tracking that starts with
        // the press finds its moves and its release waiting. `path` must hold at least one point,
        // since the release takes its last one.
        lv::input::mouse_down(global(from));
        for (Point p : path)
            lv::input::mouse_move(global(p));
        lv::input::mouse_up(global(path.back()));
        // The limit of 40 passes keeps a test from hanging when nothing takes the input. The extra
        // pass afterwards lets work left by the last event run.
        for (int i = 0; i < 40 && lv::input::pending(); ++i)
            RunCurrentEventLoop(kEventDurationNoWait);
        RunCurrentEventLoop(kEventDurationNoWait);
    }
    // A click at a point of the view, in its coordinates.
    void click_in(HIViewRef view, Point p)
    {
        const Rect r = WorkshopViewRectInWindow(view);
        click(GetControlOwner(view), { SInt16(r.top + p.v), SInt16(r.left + p.h) });
    }
    // Reads the window's pixels inside `area`, row by row and cut to the window's edges. A failed
    // render gives an empty list, so a caller comparing two results should also require a real
    // difference, as the trackball test does.
    static std::vector<UInt32> pixels_of(WindowRef window, const Rect& area)
    {
        std::vector<UInt32> pixels, out;
        int width = 0, height = 0;
        if (!lv::render_window_pixels(window, pixels, width, height))
            return out;
        for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, height); ++y)
            for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, width); ++x)
                out.push_back(pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]);
        return out;
    }
};

TEST(EffectsPagePreference, TheLiveUpdateFlagIsBitTenOfTheFlagsWord)
{
    lv::test::reset_program_state();
    const struct {
        // 0xFBFF has every bit but the flag, so a test for any non-zero word would fail on it.
        // 0x0004 is 0x0400 with its bytes swapped and catches a read in the wrong byte order.
        UInt16 word;
        bool on;
    } cases[] = { { 0x0000, false }, { 0x0400, true }, { 0xFFFF, true }, { 0xFBFF, false }, { 0x0004, false } };
    for (const auto& c : cases) {
        std::memcpy(gPreferencesRecord + 18, &c.word, 2);
        EXPECT_EQ(GetPreferenceFlag10(), c.on) << std::hex << c.word;
    }
    // The words beside it are not read.
    std::memset(gPreferencesRecord, 0xFF, kPreferencesRecordBytes);
    const UInt16 clear = 0;
    std::memcpy(gPreferencesRecord + 18, &clear, 2);
    EXPECT_FALSE(GetPreferenceFlag10());
    // This test has no fixture to clean up after it, so it clears the preferences it overwrote by
    // itself.
    lv::test::reset_program_state();
}

// Every pane's trackball turns its own effect's light: the azimuth (and for gloss the
// elevation) lands in the effect and the selected object, the effect is switched on and
// the ball is drawn lit from the new side.
TEST_F(EffectsPageTest, EachPanesTrackballTurnsItsOwnEffectsLight)
{
    WindowRef window = open_effect(1);
    ASSERT_TRUE(window);
    for (SInt32 kind = 1; kind <= 4; ++kind) {
        SCOPED_TRACE(kind);
        show_pane(window, UInt32(kind));
        ExtraStyleInfo& x = gCurrentStyleSettings.extraStyleInfo;
        // All four lights are put back to azimuth 0 and elevation 45 degrees for every pane.
        // Without this the azimuth left by the previous pane's drag would spoil the count of
        // untouched lights further down.
        for (LightingRec* r : { &x.embossRecord, &x.bevelRecord, &x.textureRecord, &x.glossRecord }) {
            r->azimuth = 0;
            r->elevation = 45 << 16;
        }
        // The records were written directly, so the page must be refreshed before the trackball
        // and the global light agree with them.
        RefreshEffectsPage();
        ASSERT_EQ(gWorkshopEffectKind, UInt32(kind));
        HIViewRef ball = gEffectTrackBalls[kind - 1];
        ASSERT_TRUE(ball && IsControlVisible(ball));
        EXPECT_EQ(gLightAzimuth, 0) << "the ball shows the light of the pane's effect";
        const Rect area = WorkshopViewRectInWindow(ball);
        const std::vector<UInt32> before = pixels_of(window, area);

        // Points are given as vertical, then horizontal, so this drag runs up and to the left from
        // 42, 42. The checks ask that the light moved, not for an exact angle.
        drag(ball, { 42, 42 }, { { 38, 36 }, { 32, 28 }, { 26, 22 }, { 22, 18 } });
        const LightingRec& light = EffectRecord(kind);
        EXPECT_NE(Fixed(light.azimuth), 0);
        EXPECT_EQ(Fixed(light.azimuth), gLightAzimuth);
        if (kind == 4)
            EXPECT_NE(Fixed(light.elevation), 45 << 16) << "the gloss light also rises or falls";
        else
            EXPECT_EQ(Fixed(light.elevation), 45 << 16) << "the other lights keep their elevation";
        EXPECT_EQ(Fixed(object_record(kind).azimuth), Fixed(light.azimuth));
        EXPECT_TRUE(object_effect_on(kind));
        // Counts the other effects whose azimuth is still 0; all three must be, or the ball has
        // turned a light that is not its own.
        SInt32 untouched = 0;
        for (SInt32 other = 1; other <= 4; ++other)
            untouched += other != kind && EffectRecord(other).azimuth == 0;
        EXPECT_EQ(untouched, 3);

        const std::vector<UInt32> after = pixels_of(window, area);
        ASSERT_EQ(after.size(), before.size());
        std::size_t changed = 0;
        // Counting changed pixels also covers a failed render: two empty lists have equal sizes
        // but give a count of 0, which the next check refuses.
        for (std::size_t i = 0; i < after.size(); ++i)
            changed += after[i] != before[i];
        EXPECT_GT(changed, 100u) << "the ball is redrawn with the new light";
        if (kind == 4)
            snapshot(window, "effects_gloss_trackball");
    }
}

// The emboss, bevel and bump panes choose their emboss type with four segments.
TEST_F(EffectsPageTest, EachTypeSelectorChoosesItsEffectsType)
{
    WindowRef window = open_effect(1);
    ASSERT_TRUE(window);
    for (SInt32 kind = 1; kind <= 3; ++kind) {
        SCOPED_TRACE(kind);
        show_pane(window, UInt32(kind));
        HIViewRef type = gEffectTypeSegments[kind - 1];
        ASSERT_TRUE(type && IsControlVisible(type));
        EXPECT_EQ(GetControl32BitMaximum(type), 4);
        // Looks at one neighbour per pane, going round: 1 checks 2, 2 checks 3 and 3 checks 1.
        const UInt32 othersBefore = EffectRecord(kind % 3 + 1).embossType();
        // No segment follows itself in this order, so each click after the first must really
        // change the value.
        for (SInt32 segment : { 4, 1, 3, 2 }) {
            // The segments are clicked 62 apart, starting at 30: segment 4 is pressed at 30 + 186
            // = 216 across and 40 down.
            click_in(type, { 40, SInt16(30 + 62 * (segment - 1)) });
            EXPECT_EQ(GetControl32BitValue(type), segment);
            EXPECT_EQ(EffectRecord(kind).embossType(), UInt32(segment));
            EXPECT_EQ(object_record(kind).embossType(), UInt32(segment));
        }
        EXPECT_TRUE(object_effect_on(kind));
        EXPECT_EQ(EffectRecord(kind % 3 + 1).embossType(), othersBefore);
    }
}

TEST_F(EffectsPageTest, TheOptionsMenuSwapsTurnsAndResetsTheLight)
{
    WindowRef window = open_effect(1);
    ASSERT_TRUE(window);
    for (SInt32 kind : { 2, 4 }) {
        SCOPED_TRACE(kind);
        show_pane(window, UInt32(kind));
        // A reference into the live settings, so the checks after each menu command read the
        // current values without fetching the record again.
        LightingRec& light = EffectRecord(kind);
        // The two sides get different colours and saturations, since swapping equal values would
        // look the same as doing nothing.
        light.hiLightColor = { 0xFFFF, 0, 0 };
        light.loLightColor = { 0, 0, 0xFFFF };
        light.hiLightSaturation = 10;
        light.loLightSaturation = 90;
        light.azimuth = 30 << 16;
        light.elevation = 60 << 16;
        RefreshEffectsPage();
        ControlRef button = gEffectOptionsButtons[kind - 1];
        ASSERT_TRUE(button && IsControlVisible(button));
        // The menu choice is set up before the click, because the click is what opens the menu and
        // it needs an answer by then.
        auto choose = [&](SInt16 item) {
            lv::input::menu_choice(kEffectOptionsMenuID, MenuItemIndex(item));
            click(window, centre(button));
        };

        choose(kEffectOptionSwapLightAndShade);
        EXPECT_EQ(light.hiLightColor.blue, 0xFFFF);
        EXPECT_EQ(light.loLightColor.red, 0xFFFF);
        EXPECT_EQ(light.hiLightSaturation, 90);
        EXPECT_EQ(light.loLightSaturation, 10);
        EXPECT_EQ(object_record(kind).hiLightSaturation, 90);
        EXPECT_TRUE(object_effect_on(kind));

        // Adding 180 degrees takes 30 to 210. Doing it again gives 390, which must wrap to 30.
        choose(kEffectOptionOppositeLight);
        EXPECT_EQ(Fixed(light.azimuth), 210 << 16);
        choose(kEffectOptionOppositeLight);
        EXPECT_EQ(Fixed(light.azimuth), 30 << 16) << "round the circle, not past it";
        EXPECT_EQ(gLightAzimuth, Fixed(light.azimuth)) << "the trackball shows the turned light";

        // The default is 135 degrees round and 35 up, and it replaces both angles: the elevation
        // had been 60 until now.
        choose(kEffectOptionDefaultLight);
        EXPECT_EQ(Fixed(light.azimuth), 135 << 16);
        EXPECT_EQ(Fixed(light.elevation), 35 << 16);
        EXPECT_EQ(Fixed(object_record(kind).azimuth), 135 << 16);

        // Dismissing the menu changes nothing.
        choose(0);
        EXPECT_EQ(Fixed(light.azimuth), 135 << 16);
    }
}

// Without the live-update preference a dragged slider leaves the selected object alone
// until the release; with it the object follows every step.
TEST_F(EffectsPageTest, ASliderDragRedrawsTheObjectLiveOnlyWithTheLiveUpdatePreference)
{
    struct Seen {
        std::vector<SInt32> objectDepths;
    };
    WindowRef window = open_effect(1);
    ASSERT_TRUE(window);
    for (bool live : { false, true }) {
        SCOPED_TRACE(live);
        set_live_update(live);
        // Each pass starts with the slider at 10 and the effect off in the workshop's settings.
        // The panel is not touched here, so it keeps its own depth until the drag reaches it.
        gCurrentStyleSettings.extraStyleInfo.embossRecord.hiLightWidth = 10 << 16;
        gCurrentStyleSettings.doEmboss = 0;
        RefreshEffectsPage();
        ControlRef slider = gEffectDepthSliders[0];
        ASSERT_TRUE(slider);
        ASSERT_EQ(GetControl32BitValue(slider), 10);
        // Read anew on each pass, because the first pass leaves its final depth in the panel.
        const SInt32 original = FixRound(object_record(1).hiLightWidth);

        // The selected object's depth each time the dragged value changes.
        Seen seen;
        static const EventTypeSpec kChanged = { kEventClassControl, kEventControlValueFieldChanged };
        EventHandlerRef watcher = nullptr;
        // Notes the panel's depth at each change of the slider's value. Returning
        // eventNotHandledErr lets the event go on to the other handlers, so watching does not stop
        // the slider from working.
        InstallControlEventHandler(slider,
            [](EventHandlerCallRef, EventRef, void* data) -> OSStatus {
                static_cast<Seen*>(data)->objectDepths.push_back(FixRound(object_record(1).hiLightWidth));
                return eventNotHandledErr;
            },
            1, &kChanged, &seen, &watcher);
        const Rect r = WorkshopViewRectInWindow(slider);
        const Point thumb = lv::test::slider_thumb_centre(slider, 10);
        // The thumb's centre comes in window coordinates, while drag expects the view's own, so
        // the view's origin is taken off.
        const Point at { SInt16(thumb.v - r.top), SInt16(thumb.h - r.left) };
        drag(slider, at, { { at.v, SInt16(at.h + 15) }, { at.v, SInt16(at.h + 30) }, { at.v, SInt16(at.h + 45) },
                             { at.v, SInt16(at.h + 60) } });
        // The handler holds a pointer to `seen`, which ends with this pass, so it must be removed
        // before then.
        RemoveEventHandler(watcher);

        const SInt32 final = GetControl32BitValue(slider);
        // Guards against a drag that hardly moved: the value has to go from 10 to beyond 20 for
        // the comparison below to mean anything.
        ASSERT_GT(final, 20);
        EXPECT_EQ(FixRound(EffectRecord(1).hiLightWidth), final);
        EXPECT_EQ(Fixed(EffectRecord(1).loLightWidth), Fixed(EffectRecord(1).hiLightWidth));
        EXPECT_EQ(FixRound(object_record(1).hiLightWidth), final) << "the release always reaches the object";
        EXPECT_TRUE(object_effect_on(1));
        // Several samples are required, or the pass without live updates would succeed simply
        // because nothing was recorded.
        ASSERT_GE(seen.objectDepths.size(), 3u);
        // A depth that is neither the starting nor the final one can only have been stored in the
        // middle of the drag. One such sample is enough to show that the panel followed.
        bool followed = false;
        for (SInt32 depth : seen.objectDepths)
            followed = followed || (depth != original && depth != final);
        EXPECT_EQ(followed, live) << "the object took a value of the drag before its end";
    }
    set_live_update(false);
}

TEST_F(EffectsPageTest, TheGlossWidthSliderStoresTheWidthInBothPlaces)
{
    WindowRef window = open_effect(4);
    ASSERT_TRUE(window);
    ControlRef slider = gEffectDepthSliders[3];
    ASSERT_TRUE(slider && gGleamWidthSlider && gGlossSoftnessSlider);
    const Rect r = WorkshopViewRectInWindow(slider);
    // Both ends of the drag are taken from the thumb's position at a value, so the test does not
    // depend on the slider's width or range.
    const Point from = lv::test::slider_thumb_centre(slider, GetControl32BitValue(slider));
    const Point to = lv::test::slider_thumb_centre(slider, 25);
    drag(slider, { SInt16(from.v - r.top), SInt16(from.h - r.left) }, { { SInt16(to.v - r.top), SInt16(to.h - r.left) } });
    const SInt32 v = GetControl32BitValue(slider);
    // Whole pixels may not land exactly on 25, so one step either way is accepted. The checks
    // below use the value actually reached.
    EXPECT_NEAR(v, 25, 1);
    const LightingRec& gloss = EffectRecord(4);
    // The gloss width is kept as a whole number in glossInfo and also as a fixed-point number in
    // both light widths; the three must stay equal.
    EXPECT_EQ(gloss.glossInfo.glossWidth, v);
    EXPECT_EQ(Fixed(gloss.hiLightWidth), Long2Fix(v));
    EXPECT_EQ(Fixed(gloss.loLightWidth), Long2Fix(v));
    EXPECT_EQ(object_record(4).glossInfo.glossWidth, v);
    EXPECT_TRUE(object_effect_on(4));
}

// A style given to the workshop reaches every control of every pane, also when it comes
// while another page is shown.
TEST_F(EffectsPageTest, AGivenStyleReloadsEveryControlOfThePage)
{
    WindowRef window = open_effect(3);
    ASSERT_TRUE(window);
    // Builds a style whose values all follow from `base`, with different ones for each effect so
    // that mixed-up records show. Base 7 gives emboss type 4, width 7 and azimuth 70, while bevel
    // gets type 1, width 9 and azimuth 71.
    auto load = [](SInt32 base) {
        StyleRecord style = lv::styled_prefix(gTopObjectHandle)->style;
        ExtraStyleInfo& x = style.extraStyleInfo;
        LightingRec* records[4] = { &x.embossRecord, &x.bevelRecord, &x.textureRecord, &x.glossRecord };
        for (SInt32 k = 0; k < 4; ++k) {
            records[k]->set_embossType(unsigned(1 + (base + k) % 4));
            records[k]->hiLightWidth = records[k]->loLightWidth = Long2Fix(base + 2 * k);
            records[k]->azimuth = (base * 10 + k) << 16;
        }
        // Base 7 gives the three gloss sliders 17, 8 and 12. The middle one uses base % 11 + 1,
        // which stays between 1 and 11.
        x.glossRecord.glossInfo = { SInt16(base + 10), SInt16(base % 11 + 1), SInt16(base + 5), 0, 0, 0 };
        // An odd base switches emboss and texture on and bevel off, and an even one does the
        // opposite, so the two loads in this test flip these flags.
        x.set_doEmboss(base % 2);
        x.set_doBevel(1 - base % 2);
        x.set_doTexture(base % 2);
        x.set_doGloss(1);
        RefreshWorkshopFromStyle(&style);
    };
    auto expect_page_shows = [](SInt32 base) {
        for (SInt32 k = 0; k < 3; ++k) {
            EXPECT_EQ(GetControl32BitValue(gEffectTypeSegments[k]), 1 + (base + k) % 4) << k;
            EXPECT_EQ(GetControl32BitValue(gEffectDepthSliders[k]), base + 2 * k) << k;
        }
        // The fourth depth slider shows the width from glossInfo, not the light width the other
        // three show: with base 7 that is 17, where the light width is 13.
        EXPECT_EQ(GetControl32BitValue(gEffectDepthSliders[3]), base + 10);
        EXPECT_EQ(GetControl32BitValue(gGleamWidthSlider), base % 11 + 1);
        EXPECT_EQ(GetControl32BitValue(gGlossSoftnessSlider), base + 5);
        EXPECT_EQ(GetControl32BitValue(gEffectChecks[0]), base % 2);
        EXPECT_EQ(GetControl32BitValue(gEffectChecks[1]), 1 - base % 2);
        EXPECT_EQ(GetControl32BitValue(gEffectChecks[3]), 1);
        // The bump pane was opened at the start, so the light shown is the one with k = 2: 72
        // degrees for base 7.
        EXPECT_EQ(gLightAzimuth, (base * 10 + 2) << 16) << "the trackballs show the bump light";
    };
    load(7);
    expect_page_shows(7);
    snapshot(window, "effects_bump_reloaded");

    // Given while the main page is shown, the style is on the effects page when it comes back.
    const Rect selector = gWorkshopPageRects[1];
    click(window, { SInt16(selector.top + 10), SInt16(selector.left + gPageSegmentRects[0].left + 20) });
    ASSERT_EQ(gWorkshopPage, 0u);
    (*gTopObjectHandle)->set_active(0);
    // Going from 7 to 12 changes every value compared below except the gloss check box, so
    // controls still holding the first style would be noticed.
    load(12);
    click(window, { SInt16(selector.top + 10), SInt16(selector.left + gPageSegmentRects[2].left + 20) });
    ASSERT_EQ(gWorkshopPage, 2u);
    expect_page_shows(12);
}

// Showing a style changes none of its values: a width between whole points or below the
// slider's range stays as it was stored.
TEST_F(EffectsPageTest, ShowingAStyleLeavesItsWidthsAsStored)
{
    WindowRef window = open_effect(1);
    ASSERT_TRUE(window);
    StyleRecord style = lv::styled_prefix(gTopObjectHandle)->style;
    ExtraStyleInfo& x = style.extraStyleInfo;
    // The two widths differ on purpose. A slider drag stores one value in both, so a control that
    // wrote back while being loaded would make them equal.
    x.embossRecord.hiLightWidth = X2Fix(5.5);
    x.embossRecord.loLightWidth = 3 << 16;
    x.bevelRecord.hiLightWidth = x.bevelRecord.loLightWidth = 0;
    RefreshWorkshopFromStyle(&style);
    RefreshEffectsPage();
    const ExtraStyleInfo& shown = gCurrentStyleSettings.extraStyleInfo;
    EXPECT_EQ(Fixed(shown.embossRecord.hiLightWidth), X2Fix(5.5));
    EXPECT_EQ(Fixed(shown.embossRecord.loLightWidth), 3 << 16);
    EXPECT_EQ(Fixed(shown.bevelRecord.hiLightWidth), 0);
    // The slider holds whole numbers and shows 5.5 as 6, while the checks above require the stored
    // width to remain 5.5.
    EXPECT_EQ(GetControl32BitValue(gEffectDepthSliders[0]), 6);
}

// A tab's name shows its pane; its picture and its check box also switch its effect on;
// unticking leaves the pane shown.
TEST_F(EffectsPageTest, TheTabsShowTheirPanesAndTheirPicturesAndChecksSwitchEffectsOn)
{
    WindowRef window = open_effect(4);
    ASSERT_TRUE(window);
    // This refers to the selected panel's own style, not to the workshop's settings, so the later
    // checks on `x` show what has reached the object.
    ExtraStyleInfo& x = lv::styled_prefix(gTopObjectHandle)->style.extraStyleInfo;
    // These effects must start off, otherwise the checks that a click switches them on would prove
    // nothing.
    ASSERT_FALSE(x.doBevel() || x.doTexture() || gCurrentStyleSettings.doEmboss);

    click_effect_tab(window, 2);
    EXPECT_EQ(gWorkshopEffectKind, 2u);
    EXPECT_EQ(GetControl32BitValue(gEffectTabs), 2);
    EXPECT_TRUE(IsControlVisible(gEffectPanes[1]) && !IsControlVisible(gEffectPanes[3]));
    EXPECT_EQ(gCurrentStyleSettings.doBevel, 0) << "showing a pane switches nothing on";

    const Rect tabs = WorkshopViewRectInWindow(gEffectTabs);
    // The picture's rectangle is relative to the tabs, so the tabs' origin is added to its middle
    // to get the window point to click.
    const Rect picture = EffectTabImageRect(3);
    click(window, { SInt16(tabs.top + (picture.top + picture.bottom) / 2), SInt16(tabs.left + (picture.left + picture.right) / 2) });
    EXPECT_EQ(gWorkshopEffectKind, 3u);
    EXPECT_EQ(gCurrentStyleSettings.doTexture, 1);
    EXPECT_EQ(GetControl32BitValue(gEffectChecks[2]), 1);
    EXPECT_EQ(x.doTexture(), 1u) << "the selected object takes the effect";

    click(window, centre(gEffectChecks[0]));
    EXPECT_EQ(gWorkshopEffectKind, 1u) << "ticking shows the ticked effect";
    EXPECT_EQ(gCurrentStyleSettings.doEmboss, 1);
    // Pane 3 is brought back first, so that the emboss box is unticked from another pane and a
    // wrong jump to pane 1 would show.
    click_effect_tab(window, 3);
    click(window, centre(gEffectChecks[0]));
    EXPECT_EQ(gCurrentStyleSettings.doEmboss, 0);
    EXPECT_EQ(gWorkshopEffectKind, 3u) << "unticking leaves the pane shown";
    EXPECT_EQ(x.doEmboss(), 0u);
}

// The four panes as the user sees them, to look at.
TEST_F(EffectsPageTest, EveryPaneIsDrawn)
{
    // The third picture is named after the bump pane, while the code calls the same effect
    // texture.
    static const char* const kNames[4] = { "effects_emboss", "effects_bevel", "effects_bump", "effects_gloss" };
    WindowRef window = open_effect(1);
    ASSERT_TRUE(window);
    for (UInt32 kind = 1; kind <= 4; ++kind) {
        click_effect_tab(window, SInt32(kind));
        ASSERT_TRUE(IsControlVisible(gEffectPanes[kind - 1]));
        // Checks all four panes each time, so a pane left visible beneath the new one fails the
        // test even if the snapshot looks right.
        for (UInt32 other = 1; other <= 4; ++other)
            EXPECT_EQ(IsControlVisible(gEffectPanes[other - 1]), other == kind);
        snapshot(window, kNames[kind - 1]);
    }
}

}
