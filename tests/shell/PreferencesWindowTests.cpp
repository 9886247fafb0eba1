// The preferences window: its check boxes change the live-updates bit of the preferences
// record and the start-up update check; the guide colour outlives the run.
#include "ShellTestSupport.h"

#include "foundation/ui/DialogAndControlUtilities.h"
#include "platform/cf/CFPreferences.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/WindowHost.h"
#include "foundation/PreferencesRecord.h"
#include "shell/prefs/PreferencesWindow.h"
#include "shell/startup/UpdateChecker.h"
#include "support/ImagePredicate.h"

#include <cstring>
#include <iostream>

namespace {

// The dialog hook is global and would fire for dialogs of later tests, so it is cleared even when
// a test fails.
struct PreferencesWindow : lv::test::ConfigHomeTest {
    void TearDown() override
    {
        lv::g_dialog_shown = nullptr;
        ConfigHomeTest::TearDown();
    }
};

DialogRef g_dialog = nullptr;
std::vector<DialogItemIndex> g_clicks;

void click(DialogItemIndex item) { lv::test::click_dialog_item(g_dialog, item); }

TEST_F(PreferencesWindow, CheckBoxesChangeTheirSettingsAndTheWindowShows)
{
    // Two low bits are set beforehand, so a setter that overwrote the word instead of changing its
    // one bit would be noticed.
    UInt16 before = 0x0003;
    std::memcpy(gPreferencesRecord + 18, &before, 2);
    lv::input::begin_script();
    // The hook has to be in place before the window is opened, because the clicks are given from
    // inside it once the dialog exists. Done comes last, as it ends the dialog; the checks after
    // TogglePreferencesFloater rely on that.
    lv::g_dialog_shown = [](DialogRef d) {
        g_dialog = d;
        // What the user sees, before any click.
        std::vector<UInt32> pixels;
        int width = 0, height = 0;
        if (lv::render_window_pixels(GetDialogWindow(d), pixels, width, height)) {
            const std::string shot = lv::test::test_output_dir() + "/preferences-window.png";
            lv::test::write_png(shot, lv::test::ImageView { pixels.data(), width, height, width });
            std::cout << "preferences window: " << shot << "\n";
        }
        click(2); // live updates
        click(3); // check at start-up
        click(1); // Done
    };
    TogglePreferencesFloater();
    UInt16 after = 0;
    std::memcpy(&after, gPreferencesRecord + 18, 2);
    // 0x0003 with bit 10 added is 0x0403; clearing the setting below must lead back to exactly
    // 0x0003.
    EXPECT_EQ(after, UInt16(0x0003 | 0x0400)) << "bit 10 alone";
    EXPECT_TRUE(HotUpdatesWhileMouseTracking());
    EXPECT_TRUE(gUpdateChecker.checkAtStartup());

    SetHotUpdatesWhileMouseTracking(false);
    std::memcpy(&after, gPreferencesRecord + 18, 2);
    EXPECT_EQ(after, 0x0003);
}

TEST_F(PreferencesWindow, TheGuideColourIsKeptInTheDefaults)
{
    SetGuideColor(RGBColor { 65535, 0, 32768 });
    // Dropping both the colour in memory and the cached preferences forces LoadGuideColor to read
    // what was really stored.
    lv::reset_preferences_window();
    lv::preferences_reset_cache();
    EXPECT_FLOAT_EQ(gGuideColor[0], 0.0f) << "back to the program's colour";
    LoadGuideColor();
    EXPECT_FLOAT_EQ(gGuideColor[0], 1.0f);
    EXPECT_FLOAT_EQ(gGuideColor[1], 0.0f);
    // 32768 / 65535 is slightly more than one half, hence the tolerance.
    EXPECT_NEAR(gGuideColor[2], 0.5f, 0.001f);

    // A value that is not four numbers from 0 to 1 is ignored.
    lv::reset_preferences_window();
    CFStringRef key = CFSTR("GuidesColor");
    CFPreferencesSetAppValue(key, CFSTR("red"), kCFPreferencesCurrentApplication);
    LoadGuideColor();
    // The program's own green is 0.6, while the colour stored earlier had 0, so this also shows
    // that the earlier colour did not linger.
    EXPECT_FLOAT_EQ(gGuideColor[1], 0.6f);
}

}
