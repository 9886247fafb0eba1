// Where the toolbar's windows open beside a document window: below their toolbar button,
// but never over the tool palette, which has to stay reachable while they are open.
#include "shell/PageClickFixture.h"

#include "palettes/ObjectPaletteWindow.h"
#include "palettes/OpacityPopup.h"
#include "palettes/ShownToolPalette.h"
#include "palettes/WindowSnapshot.h"

#include <gtest/gtest.h>


namespace {

using ObjectPalettePlacement = lv::test::PageClickTest;

TEST_F(ObjectPalettePlacement, ThePaletteOpensBelowItsButtonButBesideTheToolPaletteNotOverIt)
{
    const lv::test::ShownToolPalette shown;
    WindowRef tools = shown.window;
    ASSERT_TRUE(tools);
    ASSERT_EQ(MoveWindowStructure(tools, 400, 120), noErr);
    Rect palette {};
    GetWindowBounds(tools, kWindowStructureRgn, &palette);
    // The toolbar item's rectangle is given in the document window's coordinates.
    Rect doc {};
    GetWindowBounds(WindowOfBlock(m_doc), kWindowStructureRgn, &doc);
    const HIRect button = HIRectMake((palette.left + palette.right) / 2 - 20 - doc.left, 60, 40, 30);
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
    ASSERT_EQ(MoveWindowStructure(tools, 400, 120), noErr);
    Rect palette {};
    GetWindowBounds(tools, kWindowStructureRgn, &palette);
    Rect doc {};
    GetWindowBounds(WindowOfBlock(m_doc), kWindowStructureRgn, &doc);
    const HIRect button = HIRectMake((palette.left + palette.right) / 2 - 15 - doc.left, 60, 30, 30);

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

}
