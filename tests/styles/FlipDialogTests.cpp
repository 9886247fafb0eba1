// The flip dialogs from their resources under the offscreen platform, driven by scripted
// clicks and keys: the choice they return, the flip the command makes, and a screenshot.
#include "support/DocumentFixture.h"

#include "model/ObjectAccess.h"
#include "model/ObjectCreation.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/WindowHost.h"
#include "styles/ui/FlipDialogs.h"
#include "support/ImagePredicate.h"

namespace {

// Each test queues its clicks and keys first and then calls the dialog, which takes them from the
// script while it runs. A queue without an OK, Cancel or Return would give the dialog nothing to
// close on.
class FlipDialogTest : public lv::test::DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        lv::input::begin_script();
    }
    void TearDown() override
    {
        // The script ends before the document fixture is torn down, the reverse of SetUp.
        lv::input::end_script();
        DocumentTest::TearDown();
    }
    // The dialogs' top-left lies at (100, 100) on the screen.
    static Point at(SInt16 h, SInt16 v) { return Point { SInt16(v + 100), SInt16(h + 100) }; }
    // Positions are relative to the dialog, and the modifiers go with the press only.
    static void click(SInt16 h, SInt16 v, UInt16 modifiers = 0)
    {
        lv::input::mouse_down(at(h, v), modifiers);
        lv::input::mouse_up(at(h, v));
    }
    static void tab(bool option = false)
    {
        lv::input::push_key(true, kVK_Tab, 9, option ? optionKey : 0);
        lv::input::push_key(false, kVK_Tab, 9, option ? optionKey : 0);
        if (option) // the Option key comes up after the Tab, or it stays held
            lv::input::push_key(false, kVK_Option, 0, 0);
    }
    static void ok() { click(285, 206); }
};

} // namespace

TEST_F(FlipDialogTest, CheckBoxesAndStepsMakeTheChoiceWhichNeverLeavesBothFlipsOff)
{
    // The choices add up as 1 for across, 2 for down and 4 for characters. Stepping runs 1, 2, 3,
    // 5, 6, 7 and wraps; 4 is left out because it would flip characters with neither direction on.
    struct Case {
        const char* name;
        std::function<void()> script;
        SInt16 choice;
    };
    const Case cases[] = {
        { "as it opens", [] {}, 1 },
        { "down as well", [] { click(40, 73); }, 3 },
        { "across off turns down on", [] { click(40, 49); }, 2 },
        { "characters too", [] { click(40, 97); }, 5 },
        { "tab from 3 skips 4", [] { click(40, 73); tab(); }, 5 },
        { "option-tab from 1 wraps to 7", [] { tab(true); }, 7 },
        { "a click in the preview steps", [] { click(300, 170); click(300, 170); }, 3 },
    };
    for (const Case& c : cases) {
        c.script();
        ok();
        SInt16 choice = 0;
        EXPECT_TRUE(RunFlipDialog(&choice)) << c.name;
        EXPECT_EQ(choice, c.choice) << c.name;
        EXPECT_EQ(gDialogOffscreenWorld, nullptr) << "disposed on close";
    }
    // The 9 is no choice the dialog offers, so finding it afterwards shows that Cancel leaves the
    // caller's value alone even after a box was clicked.
    click(40, 73);
    click(195, 206); // Cancel
    SInt16 choice = 9;
    EXPECT_FALSE(RunFlipDialog(&choice));
    EXPECT_EQ(choice, 9);
}

TEST_F(FlipDialogTest, CircleFlipStepsThroughThreeAndKeepsItsPositionSwitch)
{
    tab(true); // from 1 back to 3
    click(40, 149); // "Leave where it falls"
    ok();
    SInt16 choice = 0;
    EXPECT_TRUE(RunCircleFlipDialog(&choice));
    EXPECT_EQ(choice, 3);
    EXPECT_EQ(gCircleFlipKeepBounds, 1);

    // The second opening gets only Return, so its result is the state the dialog opens in: the
    // choice is back at 1 while the position switch still holds.
    lv::input::key_down(kVK_Return, 13);
    EXPECT_TRUE(RunCircleFlipDialog(&choice));
    EXPECT_EQ(choice, 1) << "each opening starts at 1";
    EXPECT_EQ(gCircleFlipKeepBounds, 1) << "kept between uses";
}

TEST_F(FlipDialogTest, FlipCommandFlipsTheActiveObjectAsChosen)
{
    ASSERT_EQ(NewObject(Rect { 100, 200, 220, 440 }, kPanelObject, Handle(), true, 0), 1);
    DistortionRec& shape = lv::styled_prefix(gCurObjectHandle)->shape;
    shape.topPt1 = Point { 110, 210 };
    // The bounds are copied before the flip, and the record is fetched again through the handle
    // afterwards, because a reference into a handle's block goes stale if the block moves.
    const Rect b = shape.boundsR;
    click(40, 73); // across and down
    ok();
    FlipObjectCommand();
    // A flip mirrors a point about the middle of the bounds: with sides at 200 and 440, an h of
    // 210 becomes 200 + 440 - 210 = 430.
    EXPECT_EQ(lv::styled_prefix(gCurObjectHandle)->shape.topPt1.h, b.left + b.right - 210);
    EXPECT_EQ(lv::styled_prefix(gCurObjectHandle)->shape.topPt1.v, b.top + b.bottom - 110);

    // A second flip would bring the point back to 210, so an unmoved point proves that Cancel
    // stopped the command.
    click(195, 206); // Cancel: nothing
    FlipObjectCommand();
    EXPECT_EQ(lv::styled_prefix(gCurObjectHandle)->shape.topPt1.h, b.left + b.right - 210);
}

TEST_F(FlipDialogTest, Screenshot)
{
    // These are static so that the hook below, a lambda without captures, can reach them.
    static std::vector<UInt32> pixels;
    static int width = 0, height = 0;
    pixels.clear();
    lv::g_dialog_shown = [](DialogRef d) {
        lv::grab_window_pixels(GetDialogWindow(d), pixels, width, height);
    };
    ok();
    SInt16 choice = 0;
    EXPECT_TRUE(RunFlipDialog(&choice));
    ASSERT_FALSE(pixels.empty());
    lv::test::write_png(lv::test::test_output_dir() + "/flip-dialog.png", { pixels.data(), width, height, width });
    // The preview's letter is drawn: dark pixels inside the preview frame.
    int dark = 0;
    for (int y = 35; y < 135 && y < height; ++y)
        for (int x = 200; x < 300 && x < width; ++x)
            dark += (pixels[size_t(y * width + x)] & 0xFF) < 0x40;
    EXPECT_GT(dark, 1000);
}
