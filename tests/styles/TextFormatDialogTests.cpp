// The text format dialog from its resources under the offscreen platform, driven by
// scripted clicks and drags: spacings dragged in the previews, the alignment popup, the
// overlap radios and picture, Cancel restoring the spacings, and a screenshot.
#include "model/CurrentObject.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/WindowHost.h"
#include "styles/ui/TextFormatDialog.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

namespace {

class TextFormatDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::input::begin_script();
    }
    void TearDown() override
    {
        lv::input::end_script();
        lv::g_dialog_shown = nullptr;
        lv::test::reset_program_state();
    }
    // The dialog's top-left lies at (100, 100) on the screen.
    static Point at(SInt16 h, SInt16 v) { return Point { SInt16(v + 100), SInt16(h + 100) }; }
    static void click(SInt16 h, SInt16 v)
    {
        lv::input::mouse_down(at(h, v));
        lv::input::mouse_up(at(h, v));
    }
    static void drag(SInt16 h0, SInt16 v0, SInt16 h1, SInt16 v1)
    {
        lv::input::mouse_down(at(h0, v0));
        lv::input::mouse_move(at(h1, v1));
        lv::input::mouse_up(at(h1, v1));
    }
    static void ok() { click(428, 410); }
    static void cancel() { click(338, 410); }
    Boolean run(bool multiLine = true)
    {
        return RunTextFormatDialog(&m_front, &m_just, &m_letter, &m_word, &m_line, multiLine, true, nullptr);
    }
    UInt8 m_front = 1;
    SInt16 m_just = 0;
    SInt32 m_letter = 0, m_word = 0, m_line = 0;
};

} // namespace

TEST_F(TextFormatDialogTest, DraggedPreviewsStopAtTheirRangesAndOKKeepsThem)
{
    drag(200, 60, 470, 60);   // the letters, outward from right of the centre
    drag(60, 150, 10, 150);   // the words, outward from left of the centre
    drag(140, 230, 140, 200); // the lines, from above the centre upward
    ok();
    EXPECT_TRUE(run());
    EXPECT_EQ(m_letter, 175);
    // 50 pixels at 100 / the space width: several spaces' worth, within the range.
    EXPECT_GT(m_word, 100);
    EXPECT_LE(m_word, 300);
    EXPECT_EQ(m_line, 94) << "30 pixels at 100/32 a pixel";

    drag(200, 60, 150, 60); // inward from right of the centre: down to -25 at most
    ok();
    EXPECT_TRUE(run());
    EXPECT_EQ(m_letter, 175 - 156);
    drag(200, 60, 0, 60);
    ok();
    EXPECT_TRUE(run());
    EXPECT_EQ(m_letter, -25);
}

TEST_F(TextFormatDialogTest, CancelPutsTheSpacingsBackButTheyChangedWhileItWasUp)
{
    m_letter = 40;
    m_line = 10;
    drag(200, 60, 232, 60);
    drag(140, 230, 140, 200);
    cancel();
    EXPECT_FALSE(run());
    EXPECT_EQ(m_letter, 40);
    EXPECT_EQ(m_line, 10);
}

TEST_F(TextFormatDialogTest, SingleLineTextCannotDragTheLinePreview)
{
    drag(140, 230, 140, 200);
    ok();
    EXPECT_TRUE(run(false));
    EXPECT_EQ(m_line, 0);
}

TEST_F(TextFormatDialogTest, AlignmentOverlapAndFusion)
{
    struct Case {
        MenuItemIndex alignment;
        SInt16 just;
    };
    for (const Case c : { Case { 3, -1 }, Case { 2, 1 }, Case { 1, 0 } }) {
        lv::input::menu_choice(kAlignmentMenuID, c.alignment);
        click(150, 313);
        ok();
        EXPECT_TRUE(run());
        EXPECT_EQ(m_just, c.just) << c.alignment;
    }
    // The lower half of the overlap well picks the second radio; the picture toggles
    // fusion at once, and Cancel leaves the front-to-back flag alone.
    click(382, 364);  // in the well, beside the radios
    click(428, 356);
    ok();
    gFusionSetting = 0;
    EXPECT_TRUE(run());
    EXPECT_EQ(m_front, 0);
    EXPECT_EQ(gFusionSetting, 1);
    click(320, 333); // "First in front"
    cancel();
    EXPECT_FALSE(run());
    EXPECT_EQ(m_front, 0);
    lv::input::key_down(kVK_Return, 13);
    EXPECT_TRUE(run()) << "Return acts as OK";
}

TEST(TextFormatPreviewTest, GapsAndDragArithmetic)
{
    EXPECT_EQ(lv::letter_preview_gap(0), 0);
    EXPECT_EQ(lv::letter_preview_gap(175), 56);
    EXPECT_EQ(lv::letter_preview_gap(-25), -8);
    EXPECT_EQ(lv::word_preview_gap(0, 9), 9);
    EXPECT_EQ(lv::word_preview_gap(100, 9), 18);
    EXPECT_EQ(lv::word_preview_gap(-100, 9), 1) << "9 + (-900 + 50) / 100, truncated";
    struct Case {
        int which;
        SInt32 start;
        int pixels;
        bool before;
        SInt32 result;
    };
    const Case cases[] = {
        { 0, 0, 32, false, 100 },
        { 0, 0, 32, true, -25 },   // dragging toward the centre from its left: held at -25
        { 0, 100, 1000, false, 175 },
        { 1, 0, 10, false, 100 },  // a space of 10 pixels
        { 1, 0, -100, false, -100 },
        { 2, 0, -16, true, 50 },   // upward from above the centre
        { 2, 0, 1000, false, 200 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(lv::dragged_spacing(c.which, c.start, c.pixels, c.before, 10), c.result)
            << c.which << " " << c.pixels;
}

TEST_F(TextFormatDialogTest, Screenshot)
{
    static std::vector<UInt32> pixels;
    static int width = 0, height = 0;
    pixels.clear();
    lv::g_dialog_shown = [](DialogRef d) { lv::grab_window_pixels(GetDialogWindow(d), pixels, width, height); };
    m_letter = 50;
    m_word = 100;
    m_line = 50;
    ok();
    EXPECT_TRUE(run());
    ASSERT_FALSE(pixels.empty());
    lv::test::write_png(lv::test::test_output_dir() + "/text-format-dialog.png", { pixels.data(), width, height, width });
    // The letters of the letter preview are drawn: dark pixels inside its well.
    int dark = 0;
    for (int y = 34; y < 86 && y < height; ++y)
        for (int x = 24; x < 256 && x < width; ++x)
            dark += (pixels[size_t(y * width + x)] & 0xFF) < 0x40;
    EXPECT_GT(dark, 200);
}
