// Where the toolbar's windows open beside a document window: below their toolbar button,
// but never over the tool palette, which has to stay reachable while they are open.
#include "shell/PageClickFixture.h"

#include "palettes/objects/ObjectPaletteWindow.h"
#include "palettes/popups/OpacityPopup.h"
#include "palettes/shapes/ShapePopups.h"
#include "palettes/ShownToolPalette.h"
#include "palettes/WindowSnapshot.h"

#include <gtest/gtest.h>


namespace {

struct ObjectPalettePlacement : lv::test::PageClickTest {
    // The tool palette moved to (400, 120), and a toolbar button `width` wide centred
    // above it, in the document window's coordinates as toolbar items give it.
    struct Arrangement {
        Rect palette {};
        Rect doc {};
        HIRect button {};
    };
    Arrangement arrange(WindowRef tools, int width) const
    {
        Arrangement a;
        EXPECT_EQ(MoveWindowStructure(tools, 400, 120), noErr);
        GetWindowBounds(tools, kWindowStructureRgn, &a.palette);
        GetWindowBounds(WindowOfBlock(m_doc), kWindowStructureRgn, &a.doc);
        a.button = HIRectMake((a.palette.left + a.palette.right) / 2 - width / 2 - a.doc.left, 60, width, 30);
        return a;
    }
};

TEST_F(ObjectPalettePlacement, ThePaletteOpensBelowItsButtonButBesideTheToolPaletteNotOverIt)
{
    const lv::test::ShownToolPalette shown;
    WindowRef tools = shown.window;
    ASSERT_TRUE(tools);
    const auto [palette, doc, button] = arrange(tools, 40);
    const int below = doc.top + 90;

    WindowRef window = CreateObjectPaletteWindow();
    ASSERT_TRUE(window);
    ToggleObjectPalette(button);
    ASSERT_TRUE(ObjectPaletteVisible());
    Rect frame {}, common {};
    GetWindowBounds(window, kWindowStructureRgn, &frame);
    EXPECT_FALSE(SectRect(&frame, &palette, &common)) << "the object palette covers the tool palette";
    EXPECT_GE(frame.left, palette.right);
    EXPECT_EQ(frame.top, below) << "it still hangs from the button's bottom";
    lv::test::snapshot_window(window, "object_palette_beside_tool_palette");

    // With the tool palette hidden it is centred below the button again.
    ToggleObjectPalette(button);
    HideWindow(tools);
    ToggleObjectPalette(button);
    GetWindowBounds(window, kWindowStructureRgn, &frame);
    EXPECT_NEAR((frame.left + frame.right) / 2, (palette.left + palette.right) / 2, 1)
        << "centred below the button";
    EXPECT_EQ(frame.top, below);
    ToggleObjectPalette(button);
}

TEST_F(ObjectPalettePlacement, TheOpacityPopupOpensBelowItsButtonButBesideTheToolPalette)
{
    const lv::test::ShownToolPalette shown;
    WindowRef tools = shown.window;
    ASSERT_TRUE(tools);
    const auto [palette, doc, button] = arrange(tools, 30);

    WindowRef window = GetOpacityPopupWindow();
    ASSERT_TRUE(window);
    ToggleOpacityPopup(button);
    ASSERT_TRUE(IsWindowVisible(window));
    Rect frame {}, common {};
    GetWindowBounds(window, kWindowStructureRgn, &frame);
    EXPECT_FALSE(SectRect(&frame, &palette, &common)) << "the opacity popup covers the tool palette";
    EXPECT_GE(frame.left, palette.right);
    EXPECT_EQ(frame.top, doc.top + 90) << "it hangs from the button's bottom, in the document window";
    ToggleOpacityPopup(button);
    EXPECT_FALSE(IsWindowVisible(window));
}

// The shape palettes open beside the view that opened them, at its top: from the tool
// palette's designer items right of the palette; from a view whose right side the tool
// palette covers (the workshop's shape chooser beside it), right of the tool palette.
TEST_F(ObjectPalettePlacement, ShapePalettesOpenBesideTheirViewButNeverOverTheToolPalette)
{
    const lv::test::ShownToolPalette shown;
    WindowRef tools = shown.window;
    ASSERT_TRUE(tools);
    const Arrangement a = arrange(tools, 30);
    const Rect palette = a.palette;
    const Rect covered { SInt16(palette.top + 20), SInt16(palette.left - 120), SInt16(palette.top + 50),
        SInt16((palette.left + palette.right) / 2) };
    for (SInt16 popup = 0; popup < kShapePopupCount; ++popup) {
        SCOPED_TRACE(testing::Message() << "shape palette " << popup);
        WindowRef window = GetShapePopupWindow(popup);
        ASSERT_TRUE(window);
        Rect frame {}, common {};
        ShowShapePopup(popup, palette);
        EXPECT_TRUE(IsWindowVisible(window));
        GetWindowBounds(window, kWindowStructureRgn, &frame);
        EXPECT_EQ(frame.left, palette.right + 4) << "beside the tool palette";
        EXPECT_EQ(frame.top, palette.top);
        ShowShapePopup(popup, covered);
        GetWindowBounds(window, kWindowStructureRgn, &frame);
        EXPECT_FALSE(SectRect(&frame, &palette, &common)) << "the shape palette covers the tool palette";
        EXPECT_GE(frame.left, palette.right);
        EXPECT_EQ(frame.top, covered.top) << "at the top of the view that opened it";
        HideShapePopups();
        EXPECT_FALSE(IsWindowVisible(window));
    }
}

}
