// The web link dialog driven by typed keys and clicks: what OK and Cancel give back, the
// radios against the field, the default link recalled from and stored in the preferences
// file.
#include "ToolTestSupport.h"

#include "model/CurrentDocument.h"
#include "platform/core/PascalStrings.h"
#include "platform/toolbox/WindowHost.h"
#include "shell/prefs/PreferencesFile.h"
#include "support/ImagePredicate.h"
#include "tools/OptionsDialog.h"

#include <string>
#include <vector>

namespace {

enum : DialogItemIndex { kCancel = 2, kRecall = 3, kMakeDefault = 4, kLink = 5, kNoLink = 6 };

std::string ps(ConstStr255Param s) { return lv::pstring_to_std(s); }

struct WebLinkDialog : lv::test::ToolTest {
    void TearDown() override
    {
        lv::test::end_dialog_scripts();
        ToolTest::TearDown();
    }
    // Runs the dialog on an object whose link is `link` (none when empty).
    SInt16 run(const char* link, std::string* result)
    {
        ObjectRecHandle h = make_panel({ 10, 10, 60, 60 });
        (*h)->set_urlIsAttached(link[0] ? 1 : 0);
        Str255 text;
        lv::set_pstring(text, link);
        const SInt16 ok = RunWebLinkDialog(h, text, nullptr);
        *result = ps(text);
        return ok;
    }
};

TEST_F(WebLinkDialog, OKGivesTheFieldAndCancelGivesBackTheOpeningText)
{
    std::string text;
    lv::test::when_dialog_shown([] {
        lv::test::type_keys("/more\r");
    });
    EXPECT_EQ(run("http://a.example", &text), 1);
    EXPECT_EQ(text, "http://a.example/more");

    lv::test::when_dialog_shown([] {
        lv::test::type_keys("zzz");
        lv::test::click_dialog_item(kCancel);
    });
    EXPECT_EQ(run("http://a.example", &text), 0);
    EXPECT_EQ(text, "http://a.example");

    // An object without a link opens empty, whatever text it is given.
    lv::test::when_dialog_shown([] { lv::test::type_keys("\r"); });
    EXPECT_EQ(run("", &text), 1);
    EXPECT_EQ(text, "");
}

TEST_F(WebLinkDialog, NoLinkEmptiesTheFieldAndLinkBringsTheTextBack)
{
    std::string text;
    lv::test::when_dialog_shown([] {
        lv::test::click_dialog_item(kNoLink);
        lv::test::type_keys("\r");
    });
    EXPECT_EQ(run("http://b.example", &text), 1);
    EXPECT_EQ(text, "") << "no link";

    lv::test::when_dialog_shown([] {
        lv::test::type_keys("/typed");
        lv::test::click_dialog_item(kNoLink);
        lv::test::click_dialog_item(kLink);
        lv::test::type_keys("\r");
    });
    EXPECT_EQ(run("http://b.example", &text), 1);
    EXPECT_EQ(text, "http://b.example/typed");
}

TEST_F(WebLinkDialog, TheDefaultLinkIsRecalledFromAndStoredInThePreferences)
{
    // A first start: the factory default from the program's own resources.
    ASSERT_EQ(OpenPreferencesFile(PreferenceParts::reading(true, false, false, false)), noErr);
    EXPECT_EQ(ps(gDefaultWebLink), "https://www.example.com/");

    std::string text;
    lv::test::when_dialog_shown([] {
        lv::test::type_keys("/mine");
        lv::test::click_dialog_item(kMakeDefault);
        lv::test::type_keys("\r");
    });
    EXPECT_EQ(run("http://c.example", &text), 1);
    EXPECT_EQ(ps(gDefaultWebLink), "http://c.example/mine");

    // Read back from the file: the default survives the run.
    gDefaultWebLink[0] = 0;
    ASSERT_EQ(OpenPreferencesFile(PreferenceParts::reading(true, false, false, false)), noErr);
    EXPECT_EQ(ps(gDefaultWebLink), "http://c.example/mine");

    // The Default Link button puts it into the field.
    lv::test::when_dialog_shown([] {
        lv::test::click_dialog_item(kRecall);
        lv::test::type_keys("\r");
    });
    EXPECT_EQ(run("", &text), 1);
    EXPECT_EQ(text, "http://c.example/mine");

    // Checked without a link, nothing is stored.
    lv::test::when_dialog_shown([] {
        lv::test::click_dialog_item(kMakeDefault);
        lv::test::type_keys("\r");
    });
    EXPECT_EQ(run("", &text), 1);
    gDefaultWebLink[0] = 0;
    ASSERT_EQ(OpenPreferencesFile(PreferenceParts::reading(true, false, false, false)), noErr);
    EXPECT_EQ(ps(gDefaultWebLink), "http://c.example/mine");
}


}

namespace {

TEST_F(WebLinkDialog, Screenshot)
{
    static std::vector<UInt32> pixels;
    static int width = 0, height = 0;
    pixels.clear();
    lv::test::when_dialog_shown([] {
        lv::grab_window_pixels(GetDialogWindow(lv::test::g_shownDialog), pixels, width, height);
        lv::test::type_keys("\r");
    });
    std::string text;
    EXPECT_EQ(run("http://www.example.org/a-page.html", &text), 1);
    ASSERT_FALSE(pixels.empty());
    lv::test::write_png(lv::test::test_output_dir() + "/web-link-dialog.png", { pixels.data(), width, height, width });
}

}
