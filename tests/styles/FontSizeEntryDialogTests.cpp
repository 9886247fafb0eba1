// The text size dialog from its resources under the offscreen platform, with typed keys.
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/WindowHost.h"
#include "styles/ui/FlipDialogs.h"
#include "styles/ui/FontSizeEntryDialog.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

namespace {

// There is no document here, so the fixture resets the program state itself. As the dialog runs
// until it is closed, each test queues all its keys and clicks beforehand.
class FontSizeEntryDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::input::begin_script();
    }
    void TearDown() override { lv::input::end_script(); }
    static void type(const char* keys)
    {
        for (const char* k = keys; *k; ++k) {
            const UInt16 code = *k == 8 ? UInt16(kVK_Delete) : UInt16(0x12); // the code does not matter to the field
            // Return is sent under the placeholder code as well, so the dialog has to know it by
            // its character, 13.
            lv::input::key_down(code, UInt8(*k));
            lv::input::key_up(code);
        }
    }
    static void click(SInt16 h, SInt16 v)
    {
        lv::input::mouse_down(Point { SInt16(v + 100), SInt16(h + 100) });
        lv::input::mouse_up(Point { SInt16(v + 100), SInt16(h + 100) });
    }
};

} // namespace

TEST_F(FontSizeEntryDialogTest, TypedDigitsReplaceTheSelectedSizeAndOKHoldsItInRange)
{
    struct Case {
        const char* keys;
        SInt16 result;
    };
    const Case cases[] = {
        { "36\r", 36 },       // replaces the selected 24
        { "3x6\r", 36 },      // letters never reach the field
        { "2\r", 6 },         // below 6 on OK
        { "9999\r", 200 },    // held within 200
        { "\r", 24 },         // untouched
    };
    for (const Case& c : cases) {
        // The closing \r in each string is what ends the dialog; without it the run would have no
        // key to finish on.
        type(c.keys);
        EXPECT_EQ(RunFontSizeEntryDialog(kFontSizeEntryDialogID, 24), c.result) << c.keys;
    }
    // Cancel gives back the size passed in, not the 48 typed, so a caller can't tell it from an OK
    // on an unchanged size.
    type("48");
    click(130, 86); // Cancel
    EXPECT_EQ(RunFontSizeEntryDialog(kFontSizeEntryDialogID, 24), 24);
}

TEST_F(FontSizeEntryDialogTest, Screenshot)
{
    static std::vector<UInt32> pixels;
    static int width = 0, height = 0;
    pixels.clear();
    lv::g_dialog_shown = [](DialogRef d) { lv::grab_window_pixels(GetDialogWindow(d), pixels, width, height); };
    type("\r");
    EXPECT_EQ(RunFontSizeEntryDialog(kFontSizeEntryDialogID, 24), 24);
    // Stops the test here if the hook never delivered pixels, before an empty image is written.
    ASSERT_FALSE(pixels.empty());
    lv::test::write_png(lv::test::test_output_dir() + "/size-dialog.png", { pixels.data(), width, height, width });
}
