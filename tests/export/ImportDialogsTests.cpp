// The small question dialogs, under the offscreen platform and
// scripted clicks: the picture import options (dialog 308) and the Illustrator EPS choice
// (dialog 146) asked while a file is placed, and the web page options (dialog 1241).
#include "export/ui/EpsImportChoice.h"
#include "export/PictureImportOptions.h"
#include "export/WebExportOptions.h"
#include "foundation/files/ApplicationResourceFile.h"
#include "support/ProgramState.h"
#include "platform/toolbox/InputScript.h"

#include <gtest/gtest.h>

namespace {

class ImportDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::reopen_application_resources();
        gAppResFile = lv::application_resource_file();
        lv::input::begin_script();
    }
    void TearDown() override
    {
        lv::input::end_script();
        gAppResFile = kResFileNotOpened;
        lv::test::reset_program_state();
    }
    // A click at a point of the dialog whose window stands at `origin`.
    static void click(Point origin, SInt16 h, SInt16 v)
    {
        const Point p {SInt16(origin.v + v), SInt16(origin.h + h)};
        lv::input::mouse_down(p);
        lv::input::mouse_up(p);
    }
};

constexpr Point kOptionsAt {120, 120};
constexpr Point kChoiceAt {140, 140};

} // namespace

TEST_F(ImportDialogs, PictureOptionsStartAtAPanelAndKeepWhatIsChosenOnOK)
{
    UInt32 options = 0;
    lv::set_import_option_field(&options, 2);
    options |= 0x00000F0Fu; // bits that are not the dialog's stay as they are
    click(kOptionsAt, 50, 51);  // item 4: a picture object
    click(kOptionsAt, 30, 203); // item 10: the option box
    click(kOptionsAt, 350, 234); // OK
    ASSERT_TRUE(RunPictureImportOptionsDialog(&options, true, false, true, false));
    EXPECT_EQ(lv::input::pending(), 0u);
    EXPECT_EQ(lv::placement_mode(options), kPlaceAsPicture);
    EXPECT_EQ(options & kConvertToPanelBit, 0u);
    EXPECT_NE(options & kTransparentPictureBit, 0u) << "the transparent box started on";
    EXPECT_EQ(options & kImportOptionFieldMask, 0u) << "option box on: field 0";
    EXPECT_EQ(options & 0x00000F0Fu, 0x00000F0Fu);
    EXPECT_NE(lv::picture_preference_flags() & kPrefsTransparentPictures, 0);

    // OK without a click keeps the starting choice: a panel filled with the picture.
    click(kOptionsAt, 350, 234);
    ASSERT_TRUE(RunPictureImportOptionsDialog(&options, true, false, false, false));
    EXPECT_EQ(lv::placement_mode(options), kPlaceAsPanel);
    EXPECT_NE(options & kConvertToPanelBit, 0u);
    lv::copy_convert_to_panel_preference(options);
    EXPECT_NE(lv::picture_preference_flags() & kPrefsPicturesBecomePanels, 0);
}

TEST_F(ImportDialogs, PictureOptionsCancelOrNothingToPlaceChangeNothing)
{
    UInt32 options = 0x12345678u;
    click(kOptionsAt, 50, 51);
    click(kOptionsAt, 250, 234); // Cancel
    EXPECT_FALSE(RunPictureImportOptionsDialog(&options, true, false, true, false));
    EXPECT_EQ(options, 0x12345678u);
    EXPECT_FALSE(RunPictureImportOptionsDialog(&options, false, false, true, false));
    EXPECT_EQ(options, 0x12345678u);
}

TEST_F(ImportDialogs, TheEpsChoiceTurnsOverOnEitherButtonAndCancelCancels)
{
    Boolean paths = true;
    click(kChoiceAt, 50, 73);   // item 3: as a picture
    click(kChoiceAt, 300, 134); // OK
    ASSERT_TRUE(RunEPSImportChoiceDialog(&paths));
    EXPECT_FALSE(paths);

    // A click on the button already on turns the choice over too.
    click(kChoiceAt, 50, 73);
    click(kChoiceAt, 300, 134);
    ASSERT_TRUE(RunEPSImportChoiceDialog(&paths));
    EXPECT_TRUE(paths);

    paths = true;
    click(kChoiceAt, 50, 73);
    click(kChoiceAt, 210, 134); // Cancel
    EXPECT_FALSE(RunEPSImportChoiceDialog(&paths));
    EXPECT_TRUE(paths) << "Cancel leaves the choice as it was";
}

TEST_F(ImportDialogs, WebPageOptionsKeepTheMergeSettingAndOneFolderName)
{
    constexpr Point kWebAt {120, 120};
    std::string folder = lv::default_web_images_folder("Sale");
    EXPECT_EQ(folder, "Sale_images");
    click(kWebAt, 30, 25);   // item 3: every button shares one rollover
    click(kWebAt, 360, 150); // Export
    ASSERT_TRUE(RunWebExportOptionsDialog(&folder));
    EXPECT_EQ(gWebExportMergeButtonSeries, 1);
    EXPECT_EQ(folder, "Sale_images") << "the name shown is kept";

    click(kWebAt, 30, 25);
    click(kWebAt, 260, 150); // Cancel: nothing changes
    EXPECT_FALSE(RunWebExportOptionsDialog(&folder));
    EXPECT_EQ(gWebExportMergeButtonSeries, 1);

    for (const char* bad : {"", ".", "..", "a/b"})
        EXPECT_FALSE(lv::is_web_images_folder_name(bad)) << bad;
    EXPECT_TRUE(lv::is_web_images_folder_name("page images"));
}
