// The preferences dialog from its resources under the offscreen platform: scripted clicks
// and popup choices written into the preferences record, OK writing the preferences file,
// Cancel putting back what changed at once, and a screenshot.
#include "platform/files/Files.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/WindowHost.h"
#include "shell/prefs/PreferencesFile.h"
#include "foundation/PreferencesRecord.h"
#include "styles/ui/PreferencesDialog.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

class PreferencesDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        std::string tmpl = (std::filesystem::temp_directory_path() / "lv-prefs-XXXXXX").string();
        m_folder = ::mkdtemp(tmpl.data());
        lv::set_folder_override(kPreferencesFolderType, m_folder);
        std::memset(gPreferencesRecord, 0, sizeof gPreferencesRecord);
        gPreferencesRecord[0] = 12;
        gPreferencesRecord[1] = 20;
        lv::input::begin_script();
    }
    void TearDown() override
    {
        lv::input::end_script();
        lv::g_dialog_shown = nullptr;
        lv::set_folder_override(kPreferencesFolderType, "");
        std::filesystem::remove_all(m_folder);
        lv::test::reset_program_state();
    }
    static Point at(SInt16 h, SInt16 v) { return Point { SInt16(v + 100), SInt16(h + 100) }; }
    static void click(SInt16 h, SInt16 v)
    {
        lv::input::mouse_down(at(h, v));
        lv::input::mouse_up(at(h, v));
    }
    static void choose(MenuID menu, MenuItemIndex item, SInt16 h, SInt16 v)
    {
        lv::input::menu_choice(menu, item);
        click(h, v);
    }
    static UInt16 word(std::size_t offset)
    {
        UInt16 w;
        std::memcpy(&w, gPreferencesRecord + offset, 2);
        return w;
    }
    std::string m_folder;
};

} // namespace

TEST_F(PreferencesDialogTest, OKWritesEveryFieldAndThePreferencesFile)
{
    // A preferences file exists already (a new one would take the halftone defaults).
    ASSERT_EQ(OpenPreferencesFile(PreferenceParts::writing(true, false, false, false)), noErr);
    std::memset(gPreferencesRecord, 0, sizeof gPreferencesRecord);
    gPreferencesRecord[0] = 12;
    gPreferencesRecord[1] = 20;
    click(60, 29);                   // the option box
    choose(321, 8, 180, 58);         // 300 dpi
    choose(322, 5, 180, 88);         // preview quality 5
    choose(323, 1, 180, 118);        // smoothing on
    click(60, 217);                  // grid dots
    click(300, 197);                 // guides behind
    click(450, 298);                 // the lower half of the last panel: hide the pasteboard
    choose(kTextSizesMenuID, 12, 300, 52); // new text at 24 points
    choose(kTextSizesMenuID, 21, 300, 112); // asks for the custom size
    lv::input::key_down(0x12, '3');
    lv::input::key_down(0x12, '0');
    lv::input::key_down(kVK_Return, 13);
    click(448, 324);                 // OK
    EXPECT_TRUE(RunPreferencesDialog());
    EXPECT_EQ(word(10) & 0x2000, 0x2000);
    EXPECT_EQ(word(10) & 0x8000, 0);
    EXPECT_EQ(word(36) >> 5, 300);
    EXPECT_EQ((word(18) >> 2) & 7, 5);
    EXPECT_EQ(word(18) & 2, 2);
    EXPECT_EQ(word(34) & 0x60, 0x40);
    EXPECT_EQ(word(34) & 0x380, 0x100);
    EXPECT_EQ(gPreferencesRecord[0], 24);
    EXPECT_EQ(gPreferencesRecord[1], 30);
    // OK wrote the record into the file: reading it back gives the dialog's values.
    std::memset(gPreferencesRecord, 0, sizeof gPreferencesRecord);
    ASSERT_EQ(OpenPreferencesFile(PreferenceParts::reading(true, false, false, false)), noErr);
    EXPECT_EQ(word(36) >> 5, 300);
    EXPECT_EQ(gPreferencesRecord[1], 30);
    EXPECT_EQ(lv::input::pending(), 0u);
}

TEST_F(PreferencesDialogTest, CancelPutsBackWhatChangedAtOnceAndApplyKeepsTheGroups)
{
    choose(321, 13, 180, 58);        // 1200 dpi, written at once
    choose(323, 2, 180, 118);
    choose(kTextSizesMenuID, 16, 300, 112); // custom size 72
    click(60, 217);                  // grid dots, applied
    click(52, 324);                  // Apply
    click(360, 324);                 // Cancel
    EXPECT_FALSE(RunPreferencesDialog());
    EXPECT_EQ(word(36) >> 5, 0);
    EXPECT_EQ(word(18), 0);
    EXPECT_EQ(gPreferencesRecord[1], 20);
    EXPECT_EQ(word(34) & 0x60, 0x40) << "Apply wrote the grid choice";
    EXPECT_FALSE(std::filesystem::exists(m_folder + "/Lettrovane Preferences"));

    lv::input::key_down(kVK_Return, 13);
    EXPECT_TRUE(RunPreferencesDialog()) << "Return acts as OK";
}

TEST_F(PreferencesDialogTest, Screenshot)
{
    static std::vector<UInt32> pixels;
    static int width = 0, height = 0;
    pixels.clear();
    lv::g_dialog_shown = [](DialogRef d) { lv::grab_window_pixels(GetDialogWindow(d), pixels, width, height); };
    click(360, 324);
    EXPECT_FALSE(RunPreferencesDialog());
    ASSERT_FALSE(pixels.empty());
    lv::test::write_png(lv::test::test_output_dir() + "/preferences-dialog.png", { pixels.data(), width, height, width });
}
