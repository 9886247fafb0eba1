// The distortion options sheet from its resources under the offscreen platform, driven
// by scripted clicks and keys: what OK writes into the active object and the envelope
// option globals, what Cancel leaves, and a screenshot with its pictures.
#include "support/DocumentFixture.h"

#include "model/ObjectAccess.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/WindowHost.h"
#include "styles/ui/DistortionOptionsSheet.h"
#include "styles/ui/FlipDialogs.h"
#include "support/ImagePredicate.h"

#include <cstring>
#include <functional>

namespace {

class DistortionSheetTest : public lv::test::DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        lv::input::begin_script();
    }
    void TearDown() override
    {
        lv::input::end_script();
        DocumentTest::TearDown();
    }
    // Without a document window the sheet stands as a window at (100, 100).
    static Point at(SInt16 h, SInt16 v) { return Point { SInt16(v + 100), SInt16(h + 100) }; }
    static void click(SInt16 h, SInt16 v)
    {
        lv::input::mouse_down(at(h, v));
        lv::input::mouse_up(at(h, v));
    }
    static void tab(bool option = false)
    {
        lv::input::push_key(true, kVK_Tab, 9, option ? optionKey : 0);
        lv::input::push_key(false, kVK_Tab, 9, option ? optionKey : 0);
        if (option) // the Option key comes up after the Tab, or it stays held
            lv::input::push_key(false, kVK_Option, 0, 0);
    }
    static void flexible() { click(80, 100); }
    static void parallel() { click(200, 100); }
    static void squared() { click(320, 100); }
    static void rectangular() { click(470, 100); }
    static void from_top_radio() { click(470, 155); }
    static void curve_lines() { click(150, 280); }
    static void precision_radio() { click(200, 341); }
    static void distorted_fill() { click(480, 280); }
    static void ok() { click(500, 382); }
    static void cancel() { click(400, 382); }

    PanelObjectData* data() { return lv::styled_prefix(gCurObjectHandle); }
    // An active object whose envelope has its link and mirror options on, loaded into
    // the option globals as activation loads them.
    void make_object(unsigned kind, bool parallelChars, bool squaredUp)
    {
        make(kind, Rect { 100, 200, 220, 440 });
        DistortionRec& s = data()->shape;
        s.set_linkTopAndBot(1);
        s.set_mirrorTopAndBot(1);
        s.set_linkLeftAndRight(1);
        s.set_mirrorLeftAndRight(1);
        s.set_parallelCharacters(parallelChars);
        s.set_squareShapeSides(squaredUp);
        s.distortChars = 1;
        gLinkTopAndBot = gMirrorTopAndBot = gLinkLeftAndRight = gMirrorLeftAndRight = 1;
        gParallelCharacters = parallelChars;
        gSquareShapeSides = squaredUp;
    }
    // What the shell's command does after OK: the option globals go into the envelope.
    void shell_copies_options()
    {
        data()->shape.set_curveStraightLines(gCurveStraightLines);
        data()->shape.set_precisionMapping(gPrecisionMapping);
    }
    bool links_on() const
    {
        return gLinkTopAndBot && gMirrorTopAndBot && gLinkLeftAndRight && gMirrorLeftAndRight;
    }
};

} // namespace

TEST_F(DistortionSheetTest, ModesWriteTheFlagsAndLeavingParallelDropsTheLinks)
{
    struct Case {
        const char* name;
        bool parallel, squared;
        std::function<void()> script;
        UInt8 distortChars, parallelOut, squaredOut;
        bool linksKept;
    };
    const Case cases[] = {
        { "parallel to flexible", true, false, flexible, 1, 0, 0, false },
        { "squared to flexible", true, true, flexible, 1, 0, 0, false },
        { "staying parallel", true, false, [] {}, 1, 1, 0, true },
        { "flexible to squared sets parallel", false, false, squared, 1, 1, 1, true },
        { "parallel to rectangular keeps the flags", true, false, rectangular, 0, 1, 0, true },
        { "tab from parallel to squared", true, false, [] { tab(); }, 1, 1, 1, true },
        { "option-tab from flexible wraps to rectangular", false, false, [] { tab(true); }, 0, 0, 0, true },
        { "zone of the mode already on", false, false, [] { parallel(); flexible(); }, 1, 0, 0, true },
    };
    for (const Case& c : cases) {
        make_object(kTextObject, c.parallel, c.squared);
        c.script();
        ok();
        EXPECT_TRUE(RunDistortionOptionsSheet()) << c.name;
        EXPECT_EQ(lv::input::pending(), 0u) << c.name;
        EXPECT_EQ(data()->shape.distortChars, c.distortChars) << c.name;
        EXPECT_EQ(gParallelCharacters, c.parallelOut) << c.name;
        EXPECT_EQ(gSquareShapeSides, c.squaredOut) << c.name;
        EXPECT_EQ(links_on(), c.linksKept) << c.name;
        EXPECT_EQ(data()->shape.linkTopAndBot() && data()->shape.mirrorLeftAndRight(), c.linksKept) << c.name;
        EXPECT_EQ(gDialogOffscreenWorld, nullptr) << c.name;
    }
}

TEST_F(DistortionSheetTest, CurveLinesPrecisionEdgeAndImageFill)
{
    make_object(kTextObject, false, false);
    data()->shape.set_curveStraightLines(1);
    data()->shape.set_precisionMapping(1);
    curve_lines(); // off: precision mapping goes off with it
    ok();
    EXPECT_TRUE(RunDistortionOptionsSheet());
    EXPECT_EQ(gCurveStraightLines, 0);
    EXPECT_EQ(gPrecisionMapping, 0);

    shell_copies_options();
    curve_lines();      // on again
    precision_radio();  // and precision mapping with it
    from_top_radio();   // inactive outside rectangular mode: no change
    distorted_fill();
    ok();
    EXPECT_TRUE(RunDistortionOptionsSheet());
    EXPECT_EQ(gCurveStraightLines, 1);
    EXPECT_EQ(gPrecisionMapping, 1);
    EXPECT_EQ(data()->shape.buildFromTop, 0);
    EXPECT_EQ(data()->style.mainFillTileInfo.distortTiles(), 1);

    // Rectangular: the curve zone does nothing, the edge radios switch the edge.
    shell_copies_options();
    rectangular();
    curve_lines();
    from_top_radio();
    ok();
    EXPECT_TRUE(RunDistortionOptionsSheet());
    EXPECT_EQ(gCurveStraightLines, 1);
    EXPECT_EQ(data()->shape.buildFromTop, 1);
    EXPECT_EQ(data()->shape.distortChars, 0);
}

TEST_F(DistortionSheetTest, PlainPanelsCycleThreeModesAndIgnoreTheEdge)
{
    make_object(kPanelObject, false, false);
    tab(true); // from flexible back to squared up, not rectangular
    ok();
    EXPECT_TRUE(RunDistortionOptionsSheet());
    EXPECT_EQ(gSquareShapeSides, 1);
    EXPECT_EQ(data()->shape.distortChars, 1);

    data()->shape.distortChars = 0; // a panel never starts in rectangular mode
    rectangular();
    from_top_radio();
    ok();
    EXPECT_TRUE(RunDistortionOptionsSheet());
    EXPECT_EQ(data()->shape.buildFromTop, 0);
}

TEST_F(DistortionSheetTest, CancelChangesNothing)
{
    make_object(kTextObject, true, false);
    const DistortionRec before = data()->shape;
    flexible();
    curve_lines();
    distorted_fill();
    rectangular();
    cancel();
    EXPECT_FALSE(RunDistortionOptionsSheet());
    EXPECT_EQ(std::memcmp(&before, &data()->shape, sizeof before), 0);
    EXPECT_EQ(gParallelCharacters, 1);
    EXPECT_TRUE(links_on());
    EXPECT_EQ(data()->style.mainFillTileInfo.distortTiles(), 0);
}

TEST_F(DistortionSheetTest, ScreenshotShowsThePictures)
{
    make_object(kTextObject, false, false);
    static std::vector<UInt32> pixels;
    static int width = 0, height = 0;
    pixels.clear();
    lv::g_dialog_shown = [](DialogRef d) { lv::grab_window_pixels(GetDialogWindow(d), pixels, width, height); };
    ok();
    EXPECT_TRUE(RunDistortionOptionsSheet());
    ASSERT_FALSE(pixels.empty());
    lv::test::write_png(lv::test::test_output_dir() + "/distortion-sheet.png", { pixels.data(), width, height, width });
    // Each picture's letters and fills: dark or coloured pixels inside items 30-36.
    const Rect pictures[] = { { 52, 30, 142, 130 }, { 52, 150, 142, 250 }, { 52, 270, 142, 370 }, { 50, 420, 140, 520 },
        { 244, 100, 324, 200 }, { 234, 305, 324, 405 }, { 234, 429, 324, 529 } };
    for (const Rect& r : pictures) {
        int inked = 0;
        for (int y = r.top; y < r.bottom && y < height; ++y)
            for (int x = r.left; x < r.right && x < width; ++x)
                inked += ((pixels[size_t(y * width + x)] >> 8) & 0xFF) < 0xC0;
        EXPECT_GT(inked, 200) << r.left << "," << r.top;
    }
}
