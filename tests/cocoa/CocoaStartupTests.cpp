#include "cocoa/CocoaController.h"
#include "panels/GlyphBrowser.h"
#include "panels/StyleBrowser.h"
#include "platform/files/Bundle.h"
#include "shell/startup/SystemSurvey.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class CocoaStartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::reset_cocoa_layer();
    }
    void TearDown() override
    {
        lv::reset_cocoa_layer();
        lv::set_bundle_directory("");
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder);
        lv::test::reset_program_state();
    }
    // A bundle folder of its own holding one presets file with these bytes.
    void use_presets(const std::string& bytes)
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "lv-bundle-XXXXXX").string();
        m_folder = ::mkdtemp(tmpl.data());
        std::ofstream(m_folder + "/GlyphToolPresets.plist", std::ios::binary) << bytes;
        lv::set_bundle_directory(m_folder);
    }
    static ZQController& start()
    {
        StartCocoaLayer();
        return *ZQController::sharedZQController();
    }
    std::string m_folder;
};

// The presets we ship: 31 of them, each a font of the registry and a glyph index.
TEST_F(CocoaStartupTest, StartUpReadsTheShippedGlyphPresetsAndMakesTheBrowsers)
{
    lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
    ZQController& c = start();
    ASSERT_EQ(c.glyphToolPresets().size(), 31u);
    ASSERT_TRUE(c.selectedGlyphToolPresetDictionary());
    EXPECT_EQ(c.selectedGlyphToolPresetDictionary()->font, "DejaVu Sans");
    UInt16 glyph = 0;
    std::optional<NSFont> font = c.setSelectedGlyphToolPresetByIndex(2, &glyph);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->familyName(), "DejaVu Sans");
    EXPECT_EQ(font->pointSize, 100);
    EXPECT_EQ(glyph, 38);
    for (const GlyphToolPreset& p : c.glyphToolPresets())
        EXPECT_TRUE(NSFont::named(p.font, 12)) << p.font;

    EXPECT_TRUE(c.glyphBrowserController == ZQGlyphBrowser::sharedGlyphBrowser());
    EXPECT_TRUE(c.styleBrowserController == ZQStyleBrowser::sharedStyleBrowser());
    EXPECT_TRUE(c.newMediaBrowserWindowController);
    // The visualizer waits for its first showing, and asking whether it could run (which
    // loads the GL driver) waits with it.
    EXPECT_FALSE(RenderersSurveyed()) << "start-up surveys no renderer";
}

// A preset list that is missing, damaged or partial never stops start-up: entries take the
// defaults where they leave a key out or give one of the wrong kind.
TEST_F(CocoaStartupTest, BadPresetFilesGiveNoPresetsOrTheDefaults)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t count;
    };
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">";
    const Case cases[] = {
        { "damaged", "<?xml version=\"1.0\"?><plist><array><dict><key>font", 0 },
        { "not an array", head + "<dict><key>font</key><string>X</string></dict></plist>", 0 },
        { "partial entries",
            head + "<array><string>odd</string><dict><key>glyphid</key><integer>70000</integer></dict>"
                   "<dict><key>font</key><integer>3</integer><key>glyphid</key><integer>12</integer></dict></array></plist>",
            3 },
    };
    for (const Case& c : cases) {
        use_presets(c.bytes);
        ZQController& controller = start();
        EXPECT_EQ(controller.glyphToolPresets().size(), c.count) << c.what;
        for (std::size_t i = 0; i < controller.glyphToolPresets().size(); ++i) {
            const GlyphToolPreset& p = controller.glyphToolPresets()[i];
            EXPECT_EQ(p.font, "Helvetica") << c.what;
            EXPECT_EQ(p.glyph, i == 2 ? 12 : 40) << c.what << " " << i;
        }
        // Outside the list no preset is selected; the defaults answer.
        UInt16 glyph = 0;
        controller.setSelectedGlyphToolPresetByIndex(31, &glyph);
        EXPECT_EQ(glyph, 40);
        EXPECT_FALSE(controller.selectedGlyphToolPresetDictionary());
        lv::reset_cocoa_layer();
        std::filesystem::remove_all(m_folder);
        m_folder.clear();
    }
    lv::set_bundle_directory("/nonexistent-bundle-folder");
    EXPECT_TRUE(start().glyphToolPresets().empty()) << "missing resource";
}

TEST_F(CocoaStartupTest, BundleResourceNamesStayInTheBundleFolder)
{
    use_presets("x");
    EXPECT_EQ(lv::bundle_resource_path("GlyphToolPresets", "plist"), m_folder + "/GlyphToolPresets.plist");
    for (const char* name : { "../GlyphToolPresets", "sub/GlyphToolPresets", ".GlyphToolPresets", "", "Missing" })
        EXPECT_EQ(lv::bundle_resource_path(name, "plist"), "") << name;
}

}
