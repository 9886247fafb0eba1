// The floaters' show-and-hide rule through the plain toggles, the visualizer's visibility
// and the drop cursor made at start-up from the bundle picture.
#include "foundation/SystemCapabilities.h"
#include "cocoa/CocoaController.h"
#include "cocoa/CocoaCursors.h"
#include "cocoa/DelayedAlerts.h"
#include "cocoa/editor/DocumentPropertiesPanel.h"
#include "cocoa/editor/EditorDocument.h"
#include "cocoa/editor/EditorDocumentCommands.h"
#include "cocoa/editor/EditorDocumentWindows.h"
#include "cocoa/text/PlainFunctionBridge.h"
#include "platform/files/Bundle.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/WindowLevels.h"
#include "shell/events/ApplicationEvents.h"
#include "model/WindowControlBlock.h"
#include "visualizer/VisualizerServices.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Fixture for the floater tests. The program state, the cocoa layer and the cursors are reset
// before and after a test, but the layer is not started here: a test calls StartCocoaLayer itself,
// after it has set the screens or the bundle folder that start-up is to find.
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
        // A test may end with the program inactive, so it is made active again first, while the
        // controller and the test's windows still exist.
        lv::program_activation_changed(true);
        // The windows go before the layer is reset. A test that put one of them into a controller
        // field therefore clears the field, or puts the former window back, before it ends.
        for (WindowRef w : m_windows)
            DisposeWindow(w);
        lv::reset_cocoa_layer();
        lv::reset_cocoa_cursors();
        // Undoes the folder set by the drop cursor tests, so that a later test does not start up
        // from it.
        lv::set_bundle_directory("");
        lv::test::reset_program_state();
    }
    // Makes a floating window and leaves its disposal to TearDown. The Rect runs top, left,
    // bottom, right, so the content is 200 high and 300 wide.
    WindowRef floater(bool visible)
    {
        Rect bounds { 100, 100, 300, 400 };
        WindowRef w = nullptr;
        // EXPECT and not ASSERT: Google Test's fatal assertions return without a value, which a
        // function returning a WindowRef cannot do.
        EXPECT_EQ(CreateNewWindow(kFloatingWindowClass, kWindowNoAttributes, &bounds, &w), noErr);
        if (visible)
            ShowWindow(w);
        m_windows.push_back(w);
        return w;
    }
    // Windows TearDown disposes of. Tests that call CreateNewWindow themselves add theirs here
    // too; windows made by the controller do not belong in it.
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
    // One row for a floater: the controller field that holds it, as a pointer to member, and the
    // toggle that acts on that field. The loop can so put a window of its own into any of the
    // fields. The glyph and style toggles take one more argument first, so lambdas pass null for
    // it.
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
        // Whatever start-up put into the field is taken out, so that the first toggle meets a
        // missing floater.
        c.*k.floater = nullptr;
        // A missing floater is left alone; the visualizer makes its own on first use
        // (VisualizerIsMadeWhenFirstShown).
        if (k.toggle != ToggleCocoaVisualizer)
            k.toggle(false);
        // From here the window goes hidden, shown by toggle(true), still shown by a second
        // toggle(true), hidden by toggle(false) and shown by another toggle(false). With keepShown
        // true a toggle can show but not hide; with false it reverses the present state.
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
        // The window lives on until TearDown disposes of it, so the controller must not keep
        // pointing at it.
        c.*k.floater = nullptr;
    }
}

// A floater shown opens inside the usable area, below a band docked along the top (the
// toolbar), however high it was placed; one already in the open keeps its place.
TEST_F(CocoaFloaterTest, AShownFloaterOpensBelowTheBandAtTheTopAndKeepsAPlaceInTheOpen)
{
    // One screen 1280 wide and 800 high, with the same rectangle in both lists: what keeps a
    // floater from the top in this test is the band reserved below, not a smaller area given here.
    lv::set_screens({ Rect { 0, 0, 800, 1280 } }, { Rect { 0, 0, 800, 1280 } });
    StartCocoaLayer();
    ZQController& c = *ZQController::sharedZQController();
    WindowRef band = floater(true);
    Rect top { 0, 0, 60, 1280 };  // docked at the top of the screen
    SetWindowBounds(band, kWindowStructureRgn, &top);
    lv::reserve_top_band(band, true);
    // The band's lower edge is read back from the window rather than taken as 60, so the expected
    // places follow the frame the band really has.
    Rect bar {};
    GetWindowBounds(band, kWindowStructureRgn, &bar);
    struct Case {
        SInt16 contentTop;  // where the floater was placed
        SInt16 frameTop;    // its frame's top once shown; 0: where it was placed
    };
    // Content at 30 starts within the band. Content at 70 starts below it, but the frame's top,
    // with the title bar, is higher than the content and still has to be moved down to the band's
    // edge. Content at 300 is clear of the band and must stay.
    const Case cases[] = { { 30, bar.bottom }, { 70, bar.bottom }, { 300, 0 } };
    for (const Case& k : cases) {
        WindowRef w = floater(false);
        Rect placed { k.contentTop, 40, SInt16(k.contentTop + 200), 340 };
        SetWindowBounds(w, kWindowContentRgn, &placed);
        // The window was placed by its content but is compared by its frame, so the frame's place
        // is noted before the toggle can move it.
        Rect before {};
        GetWindowBounds(w, kWindowStructureRgn, &before);
        c.textAttributesFloater = w;
        ToggleCocoaTextAttributesPanel(false);
        Rect frame {};
        GetWindowBounds(w, kWindowStructureRgn, &frame);
        EXPECT_EQ(frame.top, k.frameTop ? k.frameTop : before.top) << k.contentTop;
        EXPECT_EQ(frame.left, before.left) << k.contentTop;
        // Hides this floater again before the next pass puts another window into the same field.
        ToggleCocoaTextAttributesPanel(false);
    }
    c.textAttributesFloater = nullptr;
    // The reservation is given up while the band's window still exists; TearDown disposes of that
    // window later.
    lv::reserve_top_band(band, false);
    lv::set_screens({}, {});
}

// A floater shown comes wholly onto the screen's usable area, wherever it was left: one
// hanging over the screen's bottom-right corner (moved there, or left by a larger screen)
// is moved back in, and a resizable one grown larger than the screen is also shrunk to it.
TEST_F(CocoaFloaterTest, AFloaterShownComesWhollyOntoTheScreen)
{
    const Rect screen { 0, 0, 800, 1280 };
    lv::set_screens({ screen }, { screen });
    StartCocoaLayer();
    ZQController& c = *ZQController::sharedZQController();
    struct Floater {
        const char* what;
        WindowRef ZQController::*floater;
        void (*toggle)(Boolean keepShown);
    } const floaters[] = {
        { "media", &ZQController::newMediaBrowserFloater, ToggleCocoaMediaBrowser },
        { "glyphs", &ZQController::glyphBrowserFloater, [](Boolean k) { ToggleCocoaGlyphBrowser(nullptr, k); } },
        { "styles", &ZQController::styleBrowserFloater, [](Boolean k) { ToggleCocoaStyleBrowser(nullptr, k); } },
        { "typesetting", &ZQController::textAttributesFloater, ToggleCocoaTextAttributesPanel },
    };
    // The first content is 200 by 300 and passes the bottom edge by 120 (920 against 800) and the
    // right edge by 170 (1450 against 1280); it fits once moved. The second is 1000 high and 1500
    // wide, more than the 800 by 1280 screen, so no move alone can bring it in.
    struct Placing {
        const char* what;
        Rect content;
        bool resizable;
    } const placings[] = {
        { "over the bottom-right corner", { 720, 1150, 920, 1450 }, false },
        { "resizable and larger than the screen", { 300, 500, 1300, 2000 }, true },
    };
    for (const Floater& f : floaters) {
        for (const Placing& p : placings) {
            // The checks below carry no text of their own; the trace names the floater and the
            // placing in a failure.
            SCOPED_TRACE(std::string(f.what) + ", " + p.what);
            WindowRef w = nullptr;
            ASSERT_EQ(CreateNewWindow(kFloatingWindowClass, p.resizable ? kWindowResizableAttribute : kWindowNoAttributes,
                          &p.content, &w),
                noErr);
            m_windows.push_back(w);
            // The controller's own floater is kept aside and put back at the end of the pass, so
            // that the field does not hold a window TearDown will dispose of.
            WindowRef saved = c.*f.floater;
            c.*f.floater = w;
            f.toggle(false);
            EXPECT_TRUE(IsWindowVisible(w));
            // The whole frame is measured, not the content: a title bar or border left off the
            // screen would fail too.
            Rect frame {};
            GetWindowBounds(w, kWindowStructureRgn, &frame);
            EXPECT_GE(frame.left, screen.left);
            EXPECT_GE(frame.top, screen.top);
            EXPECT_LE(frame.right, screen.right);
            EXPECT_LE(frame.bottom, screen.bottom);
            f.toggle(false);
            c.*f.floater = saved;
        }
    }
    lv::set_screens({}, {});
}

// The media browser first opens below the current document's title and menu bars, so
// that it covers no menu title; moved by the user, it opens again where it was left.
TEST_F(CocoaFloaterTest, TheMediaBrowserFirstOpensBelowTheDocumentsBarsThenWhereItWasLeft)
{
    const Rect screen { 0, 0, 800, 1280 };
    lv::set_screens({ screen }, { screen });
    StartCocoaLayer();
    ZQController& c = *ZQController::sharedZQController();
    // This is the browser the controller made at start-up, not a test window, so it is not added
    // to m_windows.
    WindowRef media = c.newMediaBrowserFloater;
    ASSERT_TRUE(media) << "made at start-up";
    ASSERT_FALSE(IsWindowVisible(media));
    // A document standing lower than the browser's first place.
    Rect content { 240, 0, 790, 1000 };
    WindowRef document = nullptr;
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardDocumentAttributes, &content, &document), noErr);
    m_windows.push_back(document);
    ShowWindow(document);
    // Just enough of a document for the program to take the window as the current one: its kind,
    // its window and the global that points to the block.
    auto block = std::make_unique<WindowControlBlock>();
    block->wWindowKind = kDocumentWindowKind;
    block->wWindow = { lv::window_reference(document) };
    gCurDocControlBlock = block.get();
    // Runs on every way out of the test, a failed ASSERT included. It is declared after the block
    // and so destroyed before it, which clears the global while the block it points to still
    // exists.
    struct Restore {
        ~Restore()
        {
            gCurDocControlBlock = nullptr;
            lv::set_screens({}, {});
        }
    } restore;
    ToggleCocoaMediaBrowser(false);
    ASSERT_TRUE(IsWindowVisible(media));
    Rect frame {};
    GetWindowBounds(media, kWindowStructureRgn, &frame);
    EXPECT_GE(frame.top, content.top) << "the browser covers the document's title or menu bar";
    EXPECT_LE(frame.bottom, screen.bottom);
    ToggleCocoaMediaBrowser(false);
    // Stands for the user's move. The new top, 120, is higher than the document's content at 240,
    // so a browser placed by the first-opening rule again would not pass the checks that follow.
    ASSERT_EQ(MoveWindowStructure(media, 260, 120), noErr);
    ToggleCocoaMediaBrowser(false);
    GetWindowBounds(media, kWindowStructureRgn, &frame);
    EXPECT_EQ(frame.left, 260);
    EXPECT_EQ(frame.top, 120);
    ToggleCocoaMediaBrowser(false);
}

TEST_F(CocoaFloaterTest, VisualizerIsMadeWhenFirstShown)
{
    StartCocoaLayer();
    ZQController& c = *ZQController::sharedZQController();
    EXPECT_FALSE(RenderersSurveyed()) << "start-up leaves the renderer survey to the first question";
    EXPECT_EQ(c.zqVisualizerFloater, nullptr) << "start-up makes no visualizer window";
    // Has to come before the first toggle: once a showing has surveyed the renderers, the test
    // could no longer tell that a forced hide leaves the survey alone.
    c.ShowHideCocoaVisualizerFloater(false, true);
    EXPECT_EQ(c.zqVisualizerFloater, nullptr) << "a forced hide makes none either";
    EXPECT_FALSE(RenderersSurveyed()) << "nor asks whether the visualizer could run";
    ToggleCocoaVisualizer(false);
    EXPECT_TRUE(RenderersSurveyed()) << "the first showing surveys the renderers";
    // On a machine without capable graphics the test ends here as skipped, having checked that the
    // survey took place and that no window was made.
    if (!IsGPUCapable()) {
        EXPECT_EQ(c.zqVisualizerFloater, nullptr) << "no visualizer without capable graphics";
        GTEST_SKIP() << "no visualizer without capable graphics";
    }
    ASSERT_NE(c.zqVisualizer, nullptr);
    ASSERT_NE(c.zqVisualizerFloater, nullptr);
    EXPECT_EQ(c.zqVisualizerFloater, c.zqVisualizer->window());
    EXPECT_TRUE(GetVisualizerVisibility());
    ToggleCocoaVisualizer(false);
    EXPECT_FALSE(GetVisualizerVisibility());
    c.zqVisualizerFloater = nullptr;
}

// With the second argument true, the call leaves a hidden window hidden and a shown one shown.
// Both states are tried, with a different first argument.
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
    // Both start as the opposite of what is expected, so the checks also show that the call wrote
    // them.
    Boolean visible = false, controls = true;
    EXPECT_TRUE(c.visualizerIsVisible(&visible, &controls));
    EXPECT_TRUE(visible);
    EXPECT_FALSE(controls);
    EXPECT_TRUE(GetVisualizerVisibility());
    c.zqVisualizerFloater = nullptr;
}

// The program losing and regaining the user, as the window system reports it, reaches the
// controller through the application's event target: the visualizer and the typesetting
// palette stand at the normal level while another program is active and float again
// after; the other floaters keep the level of their class.
TEST_F(CocoaFloaterTest, ActivationMovesTheVisualizerAndTypesettingFloatersBetweenLevels)
{
    StartCocoaLayer();
    // The shell's handler on the same target sees the events too and leaves them to it.
    ASSERT_EQ(InstallApplicationEventHandlers(), noErr);
    ZQController& c = *ZQController::sharedZQController();
    ASSERT_NE(c.textAttributesFloater, nullptr);
    // The visualizer and the media browser are plain test windows here, while the typesetting
    // palette is the one start-up made.
    c.zqVisualizerFloater = floater(true);
    WindowRef media = floater(true);
    c.newMediaBrowserFloater = media;
    const CGWindowLevel floating = CGWindowLevelForKey(kCGFloatingWindowLevelKey);
    const CGWindowLevel normal = CGWindowLevelForKey(kCGNormalWindowLevelKey);
    EXPECT_EQ(floating, kCGFloatingWindowLevel);
    EXPECT_EQ(normal, kCGNormalWindowLevel);
    ASSERT_TRUE(lv::program_is_active());
    // The second loss in a row checks that a repeated report changes nothing, and the later steps
    // that the levels follow more than one round. The last step leaves the program active.
    const struct {
        bool active;
        CGWindowLevel expected;
    } steps[] = { { false, normal }, { false, normal }, { true, floating }, { false, normal }, { true, floating } };
    for (const auto& step : steps) {
        lv::program_activation_changed(step.active);
        EXPECT_EQ(lv::window_level(c.zqVisualizerFloater), step.expected) << "active " << step.active;
        EXPECT_EQ(lv::window_level(c.textAttributesFloater), step.expected) << "active " << step.active;
        // The contrast to the two floaters above: the same reports must not move this one.
        EXPECT_EQ(lv::window_level(media), floating) << "the media browser keeps its class's level";
    }
    // Cleared before TearDown, which reports one more activation and then disposes of both
    // windows.
    c.zqVisualizerFloater = nullptr;
    c.newMediaBrowserFloater = nullptr;
}

TEST_F(CocoaFloaterTest, TheDropCursorIsTheBundlePictureScaledWithItsHotSpot)
{
    // Must come before StartCocoaLayer, since the cursor is made from the bundle's picture during
    // start-up.
    lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
    StartCocoaLayer();
    ASSERT_TRUE(gDropCursor);
    const CCrsr& cursor = **gDropCursor;
    // The 24-pixel picture's hot spot (12, 12) is the 16-pixel cursor's (8, 8): its centre.
    EXPECT_EQ(cursor.crsrHotSpot.h, 8);
    EXPECT_EQ(cursor.crsrHotSpot.v, 8);
    // The data are 16 rows of 16 pixels, 32 bits each, with alpha in the top byte, then red, green
    // and blue. Row 8, column 8 is therefore index 8 * 16 + 8 = 136.
    const UInt32* pixels = reinterpret_cast<const UInt32*>(*cursor.crsrData);
    EXPECT_EQ(pixels[0] >> 24, 0u) << "the corners are transparent";
    const UInt32 centre = pixels[8 * 16 + 8];
    EXPECT_EQ(centre >> 24, 0xFFu);
    EXPECT_GT(centre & 0xFF, (centre >> 16) & 0xFF) << "the plus is blue";
    // Element 8 is the mask's row for the same middle line; a value other than 0 means that at
    // least one of its 16 pixels is covered.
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
    // All 16 * 16 = 256 pixels must be 0, alpha included, so the cursor exists but shows nothing.
    const UInt32* pixels = reinterpret_cast<const UInt32*>(*(**gDropCursor).crsrData);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(pixels[i], 0u) << i;
    // The hot spot of a picture-less cursor still lies inside it.
    EXPECT_EQ((**gDropCursor).crsrHotSpot.h, 12);
}

TEST_F(CocoaFloaterTest, AVisualizerAskedForIsShownAfterTheCurrentEvent)
{
    ShowVisualizerIfNeeded(); // before start-up: nothing to show, nothing left waiting
    StartCocoaLayer();
    ZQController& c = *ZQController::sharedZQController();
    EXPECT_FALSE(c.visualizerPending());
    c.zqVisualizerFloater = floater(false);
    ShowVisualizerIfNeeded();
    EXPECT_FALSE(IsWindowVisible(c.zqVisualizerFloater)) << "not while the current event is handled";
    // Two requests before one run must still end in a shown window; two plain toggles would have
    // shown it and hidden it again.
    ShowVisualizerIfNeeded(); // asked twice in one event: shown once, and kept shown
    lv::run_pending_controller_requests();
    EXPECT_TRUE(IsWindowVisible(c.zqVisualizerFloater));
    EXPECT_FALSE(c.visualizerPending());
    // Nothing is waiting any more, so a further run must not act as another toggle.
    lv::run_pending_controller_requests();
    EXPECT_TRUE(IsWindowVisible(c.zqVisualizerFloater)) << "a shown visualizer stays shown";
    c.zqVisualizerFloater = nullptr;
}

TEST_F(CocoaFloaterTest, AlertsOfUnreadableFilesHaveLocalizedTitlesAndOthersTheirNumberedAlert)
{
    struct Case {
        SInt16 alert;
        const char* title; // null: the numbered alert
    } cases[] = {
        { 399, "The file could not be read." },
        { 400, "The file could not be imported." },
        { 412, nullptr },
        { 396, nullptr },
    };
    // The return value tells the two kinds apart: true with the alert filled in for 399 and 400,
    // false for the numbered ones, whose contents are then not looked at.
    for (const Case& c : cases) {
        lv::TitledAlert a;
        EXPECT_EQ(lv::titled_cocoa_alert(c.alert, &a), c.title != nullptr) << c.alert;
        if (!c.title)
            continue;
        EXPECT_EQ(a.title, c.title);
        EXPECT_EQ(a.message, lv::cocoa_localized_string("ERR_SUBTITLE_" + std::to_string(c.alert)));
        // An unknown key gives an empty string, so if the subtitle were missing from the table,
        // the comparison above would hold with both sides empty. This check catches that.
        EXPECT_FALSE(a.message.empty());
        EXPECT_EQ(a.button, "OK");
    }
    EXPECT_EQ(lv::cocoa_localized_string("NO_SUCH_KEY"), "");
}

TEST_F(CocoaFloaterTest, ThePropertiesPanelShowsAndKeepsTheFrontTextDocumentsProperties)
{
    StartCocoaLayer();
    ZQController& c = *ZQController::sharedZQController();
    ASSERT_EQ(HandleEditorDocumentCommand(lv::editor::kCommandNewTextDocument), noErr);
    lv::editor::EditorDocument* doc = lv::editor::front_document();
    ASSERT_NE(doc, nullptr);
    // Set before the panel opens, so that the field's text below can come from the document alone.
    doc->properties()["author"] = "Ada";
    EXPECT_TRUE(lv::editor::document_command_enabled(lv::editor::kCommandDocumentProperties));
    ASSERT_EQ(HandleEditorDocumentCommand(lv::editor::kCommandDocumentProperties), noErr);
    ASSERT_NE(c.propertiesPanel, nullptr);
    EXPECT_TRUE(IsWindowVisible(c.propertiesPanel));
    EXPECT_EQ(lv::editor::document_property_field(0), "Ada");
    EXPECT_EQ(GetUserFocusWindow(), c.propertiesPanel) << "typing goes into the panel's fields";
    // Field 3 holds the title and field 0 the author, as the checks after the panel is hidden
    // show. Until then the new text is in the panel's fields.
    lv::editor::set_document_property_field(3, "Leaves");
    lv::editor::set_document_property_field(0, "");
    c.togglePropertiesPanel();
    EXPECT_FALSE(IsWindowVisible(c.propertiesPanel));
    EXPECT_EQ(doc->properties().at("title"), "Leaves") << "hiding the panel keeps what was typed";
    EXPECT_EQ(doc->properties().count("author"), 0u) << "an emptied field removes the property";
    EXPECT_NE(GetUserFocusWindow(), c.propertiesPanel);
    EXPECT_TRUE(doc->is_edited()) << "changed properties are changes to save";
    // Left hanging over the screen's corner, it comes back wholly onto the screen.
    Rect area {};
    GetAvailableWindowPositioningBounds(GetMainDevice(), &area);
    // Leaves 40 pixels of the panel's width and 30 of its height inside the usable area, so it has
    // to move both left and up when shown again.
    ASSERT_EQ(MoveWindowStructure(c.propertiesPanel, SInt16(area.right - 40), SInt16(area.bottom - 30)), noErr);
    c.togglePropertiesPanel();
    Rect frame {};
    GetWindowBounds(c.propertiesPanel, kWindowStructureRgn, &frame);
    EXPECT_LE(frame.right, area.right);
    EXPECT_LE(frame.bottom, area.bottom);
    c.togglePropertiesPanel();
    WindowRef front = lv::editor::front_document_window();
    ASSERT_NE(front, nullptr);
    // The document has changes by now, so it is closed by the call that does not save them.
    lv::editor::close_document_window_unsaved(front);
}
