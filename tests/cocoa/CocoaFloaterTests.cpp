// The floaters' show-and-hide rule through the plain toggles, the visualizer's visibility
// and the drop cursor made at start-up from the bundle picture.
#include "cocoa/CocoaController.h"
#include "cocoa/CocoaCursors.h"
#include "cocoa/text/PlainFunctionBridge.h"
#include "platform/files/Bundle.h"
#include "platform/toolbox/MacWindows.h"
#include "visualizer/VisualizerServices.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

namespace {

class CocoaFloaterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::reset_cocoa_layer();
        lv::reset_cocoa_cursors();
    }
    void TearDown() override
    {
        for (WindowRef w : m_windows)
            DisposeWindow(w);
        lv::reset_cocoa_layer();
        lv::reset_cocoa_cursors();
        lv::set_bundle_directory("");
        lv::test::reset_program_state();
    }
    WindowRef floater(bool visible)
    {
        Rect bounds { 100, 100, 300, 400 };
        WindowRef w = nullptr;
        EXPECT_EQ(CreateNewWindow(kFloatingWindowClass, kWindowNoAttributes, &bounds, &w), noErr);
        if (visible)
            ShowWindow(w);
        m_windows.push_back(w);
        return w;
    }
    std::vector<WindowRef> m_windows;
};

} // namespace

TEST_F(CocoaFloaterTest, TogglesFollowOneRuleForEveryFloater)
{
    // Before start-up, and for floaters that were never made, nothing happens.
    ToggleCocoaVisualizer(false);
    EXPECT_FALSE(GetVisualizerVisibility());
    StartCocoaLayer();
    ZQController& c = *ZQController::sharedZQController();
    struct Case {
        const char* what;
        WindowRef ZQController::*floater;
        void (*toggle)(Boolean keepShown);
    };
    const Case cases[] = {
        { "media", &ZQController::newMediaBrowserFloater, ToggleCocoaMediaBrowser },
        { "glyphs", &ZQController::glyphBrowserFloater, [](Boolean k) { ToggleCocoaGlyphBrowser(nullptr, k); } },
        { "styles", &ZQController::styleBrowserFloater, [](Boolean k) { ToggleCocoaStyleBrowser(nullptr, k); } },
        { "visualizer", &ZQController::zqVisualizerFloater, ToggleCocoaVisualizer },
        { "typesetting", &ZQController::textAttributesFloater, ToggleCocoaTextAttributesPanel },
        { "panel attributes", &ZQController::panelAttributesFloater, ToggleCocoaPanelAttributesPanel },
    };
    for (const Case& k : cases) {
        c.*k.floater = nullptr;
        // A missing floater is left alone; the visualizer makes its own on first use
        // (VisualizerIsMadeWhenFirstShown).
        if (k.toggle != ToggleCocoaVisualizer)
            k.toggle(false);
        WindowRef w = floater(false);
        c.*k.floater = w;
        k.toggle(true);
        EXPECT_TRUE(IsWindowVisible(w)) << k.what << ": a hidden floater is shown";
        k.toggle(true);
        EXPECT_TRUE(IsWindowVisible(w)) << k.what << ": keepShown leaves it shown";
        k.toggle(false);
        EXPECT_FALSE(IsWindowVisible(w)) << k.what << ": toggled off";
        k.toggle(false);
        EXPECT_TRUE(IsWindowVisible(w)) << k.what << ": toggled on again";
        c.*k.floater = nullptr;
    }
}

TEST_F(CocoaFloaterTest, VisualizerIsMadeWhenFirstShown)
{
    StartCocoaLayer();
    ZQController& c = *ZQController::sharedZQController();
    if (!c.zqVisualizer)
        GTEST_SKIP() << "no visualizer without capable graphics";
    EXPECT_EQ(c.zqVisualizerFloater, nullptr) << "start-up makes no visualizer window";
    c.ShowHideCocoaVisualizerFloater(false, true);
    EXPECT_EQ(c.zqVisualizerFloater, nullptr) << "a forced hide makes none either";
    ToggleCocoaVisualizer(false);
    ASSERT_NE(c.zqVisualizerFloater, nullptr);
    EXPECT_EQ(c.zqVisualizerFloater, c.zqVisualizer->window());
    EXPECT_TRUE(GetVisualizerVisibility());
    ToggleCocoaVisualizer(false);
    EXPECT_FALSE(GetVisualizerVisibility());
    c.zqVisualizerFloater = nullptr;
}

TEST_F(CocoaFloaterTest, ForceHideNeverShowsNorHidesAndTheVisualizerReportsItsWindow)
{
    StartCocoaLayer();
    ZQController& c = *ZQController::sharedZQController();
    WindowRef hidden = floater(false), shown = floater(true);
    c.zqVisualizerFloater = hidden;
    c.ShowHideCocoaVisualizerFloater(false, true);
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_FALSE(GetVisualizerVisibility());
    c.zqVisualizerFloater = shown;
    c.ShowHideCocoaVisualizerFloater(true, true);
    EXPECT_TRUE(IsWindowVisible(shown));
    Boolean visible = false, controls = true;
    EXPECT_TRUE(c.visualizerIsVisible(&visible, &controls));
    EXPECT_TRUE(visible);
    EXPECT_FALSE(controls);
    EXPECT_TRUE(GetVisualizerVisibility());
    c.zqVisualizerFloater = nullptr;
}

TEST_F(CocoaFloaterTest, TheDropCursorIsTheBundlePictureScaledWithItsHotSpot)
{
    lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
    StartCocoaLayer();
    ASSERT_TRUE(gDropCursor);
    const CCrsr& cursor = **gDropCursor;
    // The 24-pixel picture's hot spot (12, 12) is the 16-pixel cursor's (8, 8): its centre.
    EXPECT_EQ(cursor.crsrHotSpot.h, 8);
    EXPECT_EQ(cursor.crsrHotSpot.v, 8);
    const UInt32* pixels = reinterpret_cast<const UInt32*>(*cursor.crsrData);
    EXPECT_EQ(pixels[0] >> 24, 0u) << "the corners are transparent";
    const UInt32 centre = pixels[8 * 16 + 8];
    EXPECT_EQ(centre >> 24, 0xFFu);
    EXPECT_GT(centre & 0xFF, (centre >> 16) & 0xFF) << "the plus is blue";
    EXPECT_NE(cursor.crsrMask[8], 0) << "the black-and-white form covers the picture";
    SetCocoaDropCursor();
    EXPECT_EQ(lv::shown_cursor().kind, lv::ShownCursor::Kind::Colour);
    EXPECT_EQ(lv::shown_cursor().colour[8 * 16 + 8], centre);
}

TEST_F(CocoaFloaterTest, AMissingDropCursorPictureGivesAnEmptyCursor)
{
    lv::set_bundle_directory("/nonexistent-bundle-folder");
    StartCocoaLayer();
    ASSERT_TRUE(gDropCursor);
    const UInt32* pixels = reinterpret_cast<const UInt32*>(*(**gDropCursor).crsrData);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(pixels[i], 0u) << i;
    // The hot spot of a picture-less cursor still lies inside it.
    EXPECT_EQ((**gDropCursor).crsrHotSpot.h, 12);
}
