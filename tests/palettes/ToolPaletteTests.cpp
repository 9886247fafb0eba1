// The tool palette: button geometry and hit testing, the tool each button chooses (by a
// click and by code), and the palette as it draws with the chosen tool highlighted.
#include "palettes/ToolPalette.h"

#include "cocoa/CocoaController.h"
#include "cocoa/GlyphToolRenderer.h"
#include "palettes/LibraryApply.h"
#include "panels/GlyphBrowser.h"
#include "panels/GlyphToolState.h"
#include "platform/files/Bundle.h"
#include "support/PortPixels.h"
#include "shell/menus/MenuEnabling.h"
#include "palettes/PaletteDocumentFixture.h"
#include "platform/toolbox/Dialogs.h"
#include "support/DialogClicks.h"
#include "support/ImagePredicate.h"
#include "tools/state/ToolState.h"
#include "views/IconView.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct ButtonCase {
    SInt16 column, row;
    SInt32 tool, variant; // variant -1: left as it was
};

// Every button with the tool (and shape variant) its click chooses.
const ButtonCase kButtonCases[] = {
    { 0, 0, kMoverTool, -1 }, { 1, 0, kDirectSelectionTool, -1 }, { 0, 1, kHeadlineTextTool, -1 },
    { 1, 1, kBodyTextTool, -1 }, { 0, 2, kShapeTool, kRectangleVariant }, { 1, 2, kShapeTool, kRoundedRectVariant },
    { 0, 3, kShapeTool, kOvalVariant }, { 1, 3, kShapeTool, kArcVariant }, { 0, 4, kShapeTool, kPolygonVariant },
    { 1, 4, kShapeTool, kStarVariant }, { 0, 5, kShapeTool, kCustomPanelVariant }, { 1, 5, kShapeTool, kGlyphVariant },
    { 0, 6, kLineTool, -1 }, { 1, 6, kPenTool, -1 }, { 0, 7, kPlaceTool, kRectangleVariant },
    { 0, 9, kHandTool, -1 }, { 1, 9, kZoomInTool, -1 },
};

// The tops of the palette's rows, in palette coordinates.
constexpr SInt16 kRowTops[10] = { 32, 58, 86, 110, 134, 158, 186, 214, 242, 270 };

Point centre(const Rect& r) { return { SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2) }; }

struct ToolPaletteTest : lv::test::PaletteDocumentTest {
    void TearDown() override
    {
        if (gToolPaletteWindow)
            DisposeWindow(gToolPaletteWindow);
        gToolPaletteWindow = nullptr;
        PaletteDocumentTest::TearDown();
    }
};

TEST_F(ToolPaletteTest, EveryButtonIsHitAtItsOwnRectangleAndMapsBackFromItsTool)
{
    for (const ButtonCase& c : kButtonCases) {
        const Rect r = GetToolButtonRect(c.tool, c.variant < 0 ? 0 : c.variant);
        if (c.tool == kPlaceTool || c.tool == kShapeTool || c.column * 10 + c.row != 0) {
            Rect hit;
            SInt16 column = -1, row = -1;
            ASSERT_TRUE(HitTestToolPalette(centre(r), &hit, &column, &row)) << c.tool;
            EXPECT_EQ(column, c.column) << c.tool << "/" << c.variant;
            EXPECT_EQ(row, c.row) << c.tool << "/" << c.variant;
            EXPECT_EQ(hit.right - hit.left, kToolButtonWidth);
            EXPECT_EQ(hit.bottom - hit.top, kToolButtonHeight);
        }
    }
    // Shared buttons, the help area and tools without a button.
    const Rect pen = GetToolButtonRect(kPenTool, 0);
    for (SInt32 tool : { 26, 28, 31, 44 })
        EXPECT_EQ(GetToolButtonRect(tool, 0).top, pen.top) << tool;
    EXPECT_EQ(GetToolButtonRect(kZoomOutTool, 0).left, GetToolButtonRect(kZoomInTool, 0).left);
    EXPECT_EQ(GetToolButtonRect(-1, 0).bottom, 28);
    EXPECT_EQ(GetToolButtonRect(99, 0).top, GetToolButtonRect(kMoverTool, 0).top);
    EXPECT_EQ(GetToolButtonRect(kShapeTool, 2).top, GetToolButtonRect(kMoverTool, 0).top);
    EXPECT_FALSE(HitTestToolPalette(Point { 10, 10 }, nullptr, nullptr, nullptr)) << "the help area is no button";
    EXPECT_STREQ(ToolPaletteHelpKey(Point { 10, 10 }), "ZQONLINETOOLHELP");
    EXPECT_STREQ(ToolPaletteHelpKey(centre(GetToolButtonRect(kShapeTool, kStarVariant))), "STARTOOLHELP");
    EXPECT_EQ(ToolPaletteHelpKey(Point { 2, 2 }), nullptr);
}

// The palette window's help tags: every button and the help area have words of their own
// (never a bare key), each tag belonging to its button's rectangle on the screen; between
// the buttons there is none.
TEST_F(ToolPaletteTest, EveryButtonHasAHelpTagOfItsOwn)
{
    ASSERT_EQ(CreateToolPaletteWindow(nullptr), noErr);
    MoveWindow(gToolPaletteWindow, 300, 120, false);
    Rect frame {};
    GetWindowBounds(gToolPaletteWindow, kWindowContentRgn, &frame);
    std::set<std::string> seen;
    for (SInt16 column = 0; column < 2; ++column) {
        for (SInt16 row = 0; row < 10; ++row) {
            Rect button {};
            ASSERT_TRUE(HitTestToolPalette(Point { SInt16(kRowTops[row] + 12), SInt16(4 + 29 * column + 14) }, &button,
                nullptr, nullptr));
            Point global = centre(button);
            global.h = SInt16(global.h + frame.left);
            global.v = SInt16(global.v + frame.top);
            Rect hot {};
            const std::string tag = lv::window_help_tag(gToolPaletteWindow, global, &hot);
            EXPECT_EQ(tag.find("TOOLHELP"), std::string::npos) << tag;
            EXPECT_TRUE(seen.insert(tag).second) << "a tag of its own: " << tag;
            EXPECT_EQ(hot.left, button.left + frame.left);
            EXPECT_EQ(hot.top, button.top + frame.top);
            EXPECT_EQ(hot.right - hot.left, kToolButtonWidth);
        }
    }
    EXPECT_NE(seen.find("Rectangle: draws a rectangle"), seen.end());
    const Point helpArea { SInt16(frame.top + 10), SInt16(frame.left + 10) };
    EXPECT_NE(lv::window_help_tag(gToolPaletteWindow, helpArea, nullptr).find("Tools"), std::string::npos);
    const Point corner { SInt16(frame.top + 1), SInt16(frame.left + 1) };
    EXPECT_EQ(lv::window_help_tag(gToolPaletteWindow, corner, nullptr), "");
}

TEST_F(ToolPaletteTest, ClicksAndCodeChooseTheButtonsTool)
{
    for (const ButtonCase& c : kButtonCases) {
        for (bool byCode : { false, true }) {
            gCurrentTool = gSelectedPaletteTool = kMoverTool;
            gCurrentShapeVariant = kOvalVariant;
            const Point where = centre(GetToolButtonRect(c.tool, c.variant < 0 ? 0 : c.variant));
            HandleToolPaletteClick(where, byCode, c.column, c.row, false);
            EXPECT_EQ(gCurrentTool, c.tool) << c.column << "," << c.row << (byCode ? " by code" : "");
            EXPECT_EQ(gSelectedPaletteTool, c.tool);
            EXPECT_EQ(gCurrentShapeVariant, c.variant < 0 ? kOvalVariant : c.variant);
        }
    }
    // A row outside the palette only brings the current tool in line with the palette's.
    gCurrentTool = kHandTool;
    gSelectedPaletteTool = kLineTool;
    HandleToolPaletteClick(Point {}, true, 1, 20, false);
    EXPECT_EQ(gCurrentTool, kLineTool);
    // A click beside every button chooses nothing.
    HandleToolPaletteClick(Point { 3, 1 }, false, 0, 0, false);
    EXPECT_EQ(gCurrentTool, kLineTool);
}

TEST_F(ToolPaletteTest, ShaperAndRotateToolsNeedAFittingSelection)
{
    gCurrentTool = gSelectedPaletteTool = kMoverTool;
    HandleToolPaletteClick(Point {}, true, 1, 7, false);
    EXPECT_EQ(gCurrentTool, kMoverTool) << "no selection: the shaper is refused";
    HandleToolPaletteClick(Point {}, true, 1, 8, false);
    EXPECT_EQ(gCurrentTool, kMoverTool) << "no selection: the rotate tool is refused";

    make(9);
    HandleToolPaletteClick(Point {}, true, 1, 7, false);
    EXPECT_EQ(gCurrentTool, kShaperTool);
    HandleToolPaletteClick(Point {}, true, 0, 8, false);
    EXPECT_EQ(gCurrentTool, kRotateContainerTool);
    EXPECT_EQ(gRotateContainerMode, 1);
    HandleToolPaletteClick(Point {}, true, 1, 8, false);
    EXPECT_EQ(gCurrentTool, kRotateTool);
    EXPECT_EQ(gRotateContainerMode, 0);

    make(8);
    gCurrentTool = gSelectedPaletteTool = kMoverTool;
    HandleToolPaletteClick(Point {}, true, 1, 7, false);
    EXPECT_EQ(gCurrentTool, kMoverTool) << "two objects selected: no shaper";
}

// Option-click on either rotate button chooses the tool and asks at once for the angle to
// turn the selection by; a plain click does not.
TEST_F(ToolPaletteTest, OptionClickOnARotateButtonAsksForTheAngle)
{
    make(9);
    static int shown = 0;
    shown = 0;
    lv::g_dialog_shown = [](DialogRef dialog) {
        ++shown;
        // Cancel: the selection stays as it is.
        lv::test::click_dialog_item(dialog, 2);
    };
    struct Unhook {
        ~Unhook() { lv::g_dialog_shown = nullptr; }
    } unhook;
    const Rect before = (*gTopObjectHandle)->rect;
    for (SInt16 column : { 0, 1 }) {
        HandleToolPaletteClick(Point {}, true, column, 8, false);
        EXPECT_EQ(shown, 0) << "a plain click";
        HandleToolPaletteClick(Point {}, true, column, 8, true);
        EXPECT_EQ(shown, 1) << "column " << column;
        EXPECT_EQ(gCurrentTool, column == 0 ? kRotateContainerTool : kRotateTool);
        shown = 0;
    }
    const Rect after = (*gTopObjectHandle)->rect;
    EXPECT_TRUE(after.top == before.top && after.left == before.left && after.bottom == before.bottom
        && after.right == before.right)
        << "cancelled";
}

// The toolbar's items that open palettes work from the start, before the style workshop
// (which once bound the opacity item) has ever been opened.
TEST_F(ToolPaletteTest, TheToolbarItemsArePaletteBoundWithTheFirstPalette)
{
    SetToolbarClientActions({});
    ASSERT_EQ(CreateToolPaletteWindow(nullptr), noErr);
    const ToolbarClientActions& actions = GetToolbarClientActions();
    EXPECT_NE(actions.toggleObjectList, nullptr) << "the object list";
    EXPECT_NE(actions.toggleOpacityPopup, nullptr) << "the opacity popup";
}

TEST_F(ToolPaletteTest, ThePaletteDrawsTheChosenToolHighlighted)
{
    WindowRef window = nullptr;
    ASSERT_EQ(CreateToolPaletteWindow(&window), noErr);
    ASSERT_EQ(gToolPaletteWindow, window);
    gCurrentTool = gSelectedPaletteTool = kShapeTool;
    gCurrentShapeVariant = kStarVariant;
    DrawToolPalette();

    PixMapHandle pm = GetPortPixMap(GetWindowPort(window));
    ASSERT_TRUE(pm && (*pm)->baseAddr);
    const Rect& b = (*pm)->bounds;
    lv::test::Image shot(kToolPaletteWidth, kToolPaletteHeight);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            shot.at(x, y) = reinterpret_cast<UInt32*>((*pm)->baseAddr + (y - b.top) * GetPixRowBytes(pm))[x - b.left] | 0xFF000000u;
    lv::test::write_png(lv::test::test_output_dir() + "/tool-palette-star.png", shot.view());

    // The chosen button's face is the highlight blue, the others light grey.
    auto face = [&](SInt32 tool, SInt32 variant) {
        const Rect r = GetToolButtonRect(tool, variant);
        return shot.at(r.left + 3, r.top + 3) & 0xFFFFFF;
    };
    EXPECT_EQ(face(kShapeTool, kStarVariant), 0x5C80C4u);
    EXPECT_EQ(face(kMoverTool, 0), 0xECECECu);
    EXPECT_EQ(face(kShapeTool, kOvalVariant), 0xECECECu);

    // Choosing the mover moves the highlight.
    HandleToolPaletteClick(Point {}, true, 0, 0, false);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            shot.at(x, y) = reinterpret_cast<UInt32*>((*pm)->baseAddr + (y - b.top) * GetPixRowBytes(pm))[x - b.left] | 0xFF000000u;
    EXPECT_EQ(face(kMoverTool, 0), 0x5C80C4u);
    EXPECT_EQ(face(kShapeTool, kStarVariant), 0xECECECu);
}

// The glyph button: its picture until the glyph browser has chosen a glyph, then the
// glyph tool's current glyph, on a darker back while the glyph tool is chosen.
TEST_F(ToolPaletteTest, TheGlyphButtonShowsTheGlyphToolsGlyph)
{
    struct BundleBack {
        ~BundleBack()
        {
            lv::reset_cocoa_layer();
            lv::set_bundle_directory("");
        }
    } bundleBack;
    WindowRef window = nullptr;
    ASSERT_EQ(CreateToolPaletteWindow(&window), noErr);
    Rect inset = GetToolButtonRect(kShapeTool, kGlyphVariant);
    InsetRect(&inset, 2, 2);
    struct Look {
        int ink = 0;       // dark pixels
        int inkBox = 0;    // pixels of the box around the ink
        std::uint32_t corner = 0;
    };
    auto look = [&](const char* png) {
        const lv::test::ImageView v = lv::test::port_pixels(GetWindowPort(window), png, &inset);
        Look l;
        int left = v.width, top = v.height, right = -1, bottom = -1;
        for (int y = 0; y < v.height; ++y)
            for (int x = 0; x < v.width; ++x)
                if (lv::test::inked(v.at(x, y), 0x70) && x < v.width - 5) { // the popup mark is the last columns
                    ++l.ink;
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        l.inkBox = right < 0 ? 0 : (right - left + 1) * (bottom - top + 1);
        l.corner = v.at(1, 1) & 0xFFFFFF;
        return l;
    };

    lv::reset_cocoa_layer(); // the fixture's layer: this test starts its own
    gCurrentTool = gSelectedPaletteTool = kMoverTool;
    DrawToolPalette();
    EXPECT_FALSE(gSelectedGlyphCell);
    EXPECT_FALSE(lv::glyph_tool_bitmap_ready()) << "no glyph is drawn before the browser has one";
    const Look picture = look("glyph-button-picture.png");

    lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
    StartCocoaLayer();
    ASSERT_TRUE(gSelectedGlyphCell);
    EXPECT_EQ(*gSelectedGlyphCell, gGlyphToolGlyph);
    DrawToolPalette();
    const Look plain = look("glyph-button.png");
    EXPECT_EQ(plain.corner, 0xFFFFFFu) << "white back while another tool is chosen";
    EXPECT_GT(plain.ink, 20) << "the glyph is inked in the button";
    EXPECT_LT(plain.ink, plain.inkBox * 9 / 10) << "a glyph's outline, not a filled box";
    EXPECT_NE(plain.ink, picture.ink);

    HandleToolPaletteClick(Point {}, true, 1, 5, false);
    ASSERT_EQ(gCurrentShapeVariant, kGlyphVariant);
    const Look chosen = look("glyph-button-chosen.png");
    EXPECT_EQ(chosen.corner, 0xAAAAAAu) << "the chosen glyph tool's darker back";
    EXPECT_GT(chosen.ink, 20);
}

}
