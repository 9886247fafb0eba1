// The object palette's row thumbnails follow the objects' looks: a library style applied
// to an object shows in its row once the page has drawn the object again, whichever of
// the two windows paints first.
#include "shell/PageClickFixture.h"

#include "model/ActiveObject.h"
#include "model/ObjectList.h"
#include "model/SelectionQueries.h"
#include "palettes/LibraryApply.h"
#include "palettes/objects/ObjectPaletteWindow.h"
#include "styles/ColorUsage.h"
#include "platform/toolbox/WindowHost.h"
#include "support/ImagePredicate.h"
#include "tools/PathPointSelection.h"
#include "tools/PathCuttingTools.h"
#include "tools/PathNodeMarks.h"
#include "tools/state/ToolTypes.h"
#include "tools/AlignPalette.h"
#include "tools/OptionsDialog.h"
#include "tools/GuideTracking.h"
#include "tools/OverlayWindow.h"
#include "tools/PenPaths.h"
#include "tools/RotateAngleDialog.h"
#include "tools/RotateTracking.h"
#include "tools/ShaperHandleState.h"
#include "tools/SubpathCrossings.h"
#include "foundation/geometry/AnchorAngle.h"
#include "tools/CreationTracking.h"
#include "tools/SelectionTracking.h"
#include "tools/PasteAttributes.h"
#include "tools/PoofAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kRow = 54;

struct ObjectPaletteThumbnail : lv::test::PageClickTest {
    // Library entry n applied to the object alone, as the style library popup applies it.
    static void apply_entry(ObjectRecHandle h, SInt16 n)
    {
        SetAllObjectsSelected(false);
        (*h)->set_active(1);
        SetActiveObject(h);
        gCurStyleIndex = n;
        ApplyLibraryStyleToSelection();
        SetAllObjectsSelected(false);
    }
    // The window's next paint, as the event loop makes it.
    static void paint(WindowRef window)
    {
        std::vector<UInt32> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(lv::render_window_update_pixels(window, pixels, width, height));
    }
    // The thumbnail of row `row` as the palette's next paint shows it.
    static lv::test::Image thumbnail(int row)
    {
        std::vector<UInt32> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(lv::render_window_update_pixels(gObjectPaletteWindowRef, pixels, width, height));
        lv::test::Image out(80, 52);
        for (int y = 0; y < 52; ++y)
            for (int x = 0; x < 80; ++x) {
                const int wx = 122 + x, wy = row * kRow + 1 + y;
                out.at(x, y) = wx < width && wy < height ? pixels[std::size_t(wy) * std::size_t(width) + std::size_t(wx)] : 0;
            }
        return out;
    }
};

TEST_F(ObjectPaletteThumbnail, AStyleAppliedToAnObjectShowsInItsRowOnceThePageDrewIt)
{
    ASSERT_GE(lv::library_count(), 2);
    ASSERT_EQ(NewObject({ 100, 100, 200, 220 }, 9, nullptr, false, 0), 1);
    ObjectRecHandle changed = gTopObjectHandle;
    ASSERT_EQ(NewObject({ 100, 300, 200, 420 }, 9, nullptr, false, 0), 1);
    ObjectRecHandle model = gTopObjectHandle;
    ASSERT_NE(model, changed);
    AssignZOrderIndexes();
    apply_entry(model, 1);
    apply_entry(changed, 0);
    WindowRef page = WindowOfBlock(m_doc);
    paint(page);

    ASSERT_TRUE(CreateObjectPaletteWindow());
    ToggleObjectPalette(HIRectMake(100, 0, 40, 30));
    ASSERT_TRUE(ObjectPaletteVisible());
    const int changedRow = (*changed)->zOrderIndex, modelRow = (*model)->zOrderIndex;
    const lv::test::Image before = thumbnail(changedRow);
    lv::test::write_png(lv::test::test_output_dir() + "/thumbnail-before.png", before.view());
    EXPECT_FALSE(lv::test::ImagesMatch("different styles look different", before.view(), thumbnail(modelRow).view()));

    // The palette paints before the page has drawn the object with its new style.
    apply_entry(changed, 1);
    paint(gObjectPaletteWindowRef);
    paint(page);
    // The palette paints only when asked to: the page's drawing of the object asks it.
    EXPECT_TRUE(IsWindowUpdatePending(gObjectPaletteWindowRef)) << "the palette keeps showing the old look";
    const lv::test::Image after = thumbnail(changedRow);
    lv::test::write_png(lv::test::test_output_dir() + "/thumbnail-after.png", after.view());
    EXPECT_TRUE(lv::test::ImagesMatch("the row shows the new style", after.view(), thumbnail(modelRow).view()));
}

// Every page drawing asks the palette to refresh; a drawing that changed nothing the rows
// show (a scroll, a redraw of the same page) leaves the list alone, a selection or a
// style change does not.
TEST_F(ObjectPaletteThumbnail, APageRedrawThatChangedNothingLeavesTheRowsAlone)
{
    ASSERT_EQ(NewObject({ 100, 100, 200, 220 }, 9, nullptr, false, 0), 1);
    ObjectRecHandle h = gTopObjectHandle;
    AssignZOrderIndexes();
    WindowRef page = WindowOfBlock(m_doc);
    paint(page);
    ASSERT_TRUE(CreateObjectPaletteWindow());
    ToggleObjectPalette(HIRectMake(100, 0, 40, 30));
    ASSERT_TRUE(ObjectPaletteVisible());
    paint(page);
    paint(gObjectPaletteWindowRef);
    ASSERT_FALSE(IsWindowUpdatePending(gObjectPaletteWindowRef));

    for (int pass = 0; pass < 2; ++pass) {
        InvalidateWindowContent(page);
        paint(page);
        EXPECT_FALSE(IsWindowUpdatePending(gObjectPaletteWindowRef)) << "redraw " << pass << " rebuilt the rows";
    }

    // Selected on the page: the row's marker follows at the next page drawing.
    (*h)->set_active(1);
    InvalidateWindowContent(page);
    paint(page);
    EXPECT_TRUE(IsWindowUpdatePending(gObjectPaletteWindowRef)) << "the selection marker is not refreshed";
    paint(gObjectPaletteWindowRef);

    // A style applied: the row's thumbnail follows.
    apply_entry(h, 1);
    paint(page);
    EXPECT_TRUE(IsWindowUpdatePending(gObjectPaletteWindowRef)) << "the thumbnail is not refreshed";
}

}

namespace {

// Pixels that are not the row's white background.
bool is_ink(UInt32 pixel)
{
    const int r = int((pixel >> 16) & 0xFF), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
    return r < 235 || g < 235 || b < 235;
}

TEST_F(ObjectPaletteThumbnail, ARectangleJustDrawnWithTheShapeToolFillsItsRowThumbnail)
{
    choose(kShapeTool, kRectangleVariant);
    drag({ 100, 100 }, { { 150, 160 }, { 200, 250 } });
    ASSERT_EQ(objects().size(), 1u);
    ObjectRecHandle rect = gTopObjectHandle;
    paint(WindowOfBlock(m_doc));

    ASSERT_TRUE(CreateObjectPaletteWindow());
    ToggleObjectPalette(HIRectMake(100, 0, 40, 30));
    ASSERT_TRUE(ObjectPaletteVisible());
    AssignZOrderIndexes();
    const lv::test::Image shown = thumbnail((*rect)->zOrderIndex);
    lv::test::write_png(lv::test::test_output_dir() + "/thumbnail-new-rectangle.png", shown.view());

    // A 150 x 100 rectangle fitted into the 80 x 52 cell: ink across the whole width,
    // over most of the height, not a strip at one edge.
    int left = shown.width, right = -1, top = shown.height, bottom = -1, count = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            if (is_ink(shown.pixels[std::size_t(y) * std::size_t(shown.width) + std::size_t(x)])) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
                ++count;
            }
    ASSERT_GT(count, 0) << "the thumbnail is empty";
    EXPECT_LE(left, 4);
    EXPECT_GE(right, shown.width - 5);
    EXPECT_GE(bottom - top, 40) << "the ink spans the fitted rectangle's height";
    EXPECT_GT(count, shown.width * 40 / 2) << "the rectangle's fill, not only an edge";
}

}
