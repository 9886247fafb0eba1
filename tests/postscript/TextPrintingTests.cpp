// The page-format report drawn into a world as a diagnostic window shows it, and the
// helpers beside it: the limited Pascal string append, the printing error alert and the
// release of a document's printing references.
#include "render/RenderFixture.h"

#include "platform/core/PascalStrings.h"
#include "postscript/PageSetup.h"
#include "postscript/TextPrinting.h"
#include "shell/ErrorAlerts.h"
#include "shell/WindowControlBlock.h"

namespace {

using namespace lv::test;

class TextPrintingTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        lv::set_alert_answer(1);
    }
};

// Dark pixels in a band of rows of the image: whether something was written there.
int dark_in_rows(const Image& image, int top, int bottom, int left = 0, int right = -1)
{
    if (right < 0)
        right = image.width;
    int dark = 0;
    for (int v = top; v < bottom; ++v)
        for (int h = left; h < right; ++h)
            dark += (image.pixels[std::size_t(v * image.width + h)] & 0xFF) < 0x80;
    return dark;
}

}

TEST_F(TextPrintingTest, TheReportShowsThePageFormatAndTheSettingsWhenGiven)
{
    ZQPrintingData data {};
    UInt32 ref = 0;
    ASSERT_EQ(EnsurePageFormat(&data, &ref), noErr);
    PageFormatOf(ref)->orientation = kLandscapeOrientation;
    for (const bool withSettings : { false, true }) {
        PageWorld page({ 0, 0, 240, 640 });
        const TextPrintSettings settings { 2, 5, 3 };
        DrawPageFormatReport(ref, withSettings ? &settings : nullptr);
        const Image image = page.image();
        EXPECT_GT(dark_in_rows(image, 15, 26, 10, 300), 50) << "the heading";
        EXPECT_GT(dark_in_rows(image, 140, 151, 190, 300), 20) << "the orientation";
        EXPECT_EQ(dark_in_rows(image, 178, 238, 10, 300) > 50, withSettings) << "the settings part";
        if (withSettings)
            write_png(test_output_dir() + "/page-format-report.png", image.view());
    }
    // Nothing for a missing format.
    PageWorld blank({ 0, 0, 240, 640 });
    DrawPageFormatReport(0, nullptr);
    EXPECT_EQ(dark_in_rows(blank.image(), 0, 240), 0);

    EXPECT_EQ(ReleasePrintingData(&data), noErr);
    EXPECT_EQ(PageFormatOf(ref), nullptr) << "the format is released";
    EXPECT_EQ(data.pageFormat.ref, 0u) << "and its reference dropped";
    EXPECT_EQ(ReleasePrintingData(&data), noErr) << "a second release finds nothing";
    EXPECT_EQ(ReleasePrintingData(nullptr), noErr);
}

TEST_F(TextPrintingTest, AppendStopsAt255CharactersAndTheErrorAlertNamesTheNumber)
{
    const struct {
        std::string start, added, result;
    } cases[] = {
        { "Page ", "one", "Page one" },
        { std::string(250, 'a'), "bcdefgh", std::string(250, 'a') + "bcdef" },
        { std::string(255, 'a'), "b", std::string(255, 'a') },
        { "", "", "" },
    };
    for (const auto& c : cases) {
        Str255 destination, source;
        lv::set_pstring(destination, c.start);
        lv::set_pstring(source, c.added);
        AppendPStringLimited(destination, source);
        EXPECT_EQ(lv::pstring_to_std(destination), c.result);
    }

    ShowPrintingManagerError(-30871);
    EXPECT_EQ(lv::last_localized_alert_text(), "Carbon Printing Manager Error -30871");
}
