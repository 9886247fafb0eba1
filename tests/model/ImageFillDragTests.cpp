/*
 * Checks that dragging an image fill first refits the image to the object's rendered bounds and
 * then moves it by the drag. The current style settings supply the old rectangles, and the result
 * must appear both there and in the active object's style.
 */
#include "support/DocumentFixture.h"
#include "model/SelectionQueries.h"
#include "render/RenderedBounds.h"
#include "styles/CurrentStyleSettings.h"

namespace {

using lv::test::DocumentTest;

class ImageFillDragTest : public DocumentTest {
protected:
    void TearDown() override
    {
        // The settings are global, so they are reset for the next test.
        ResetCurrentStyleSettings();
        DocumentTest::TearDown();
    }
};

bool same(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

TEST_F(ImageFillDragTest, TheFillFollowsTheObjectAndMovesByTheDrag)
{
    ObjectRecHandle h = make(kPanelObject, { 10, 20, 60, 120 }, true);
    SetActiveObject(h);
    Rect rendered;
    GetObjectRenderedBounds(h, &rendered, true);
    CurrentStyleSettings& s = gCurrentStyleSettings;
    // The image covered the left half of the old crop rectangle.
    s.cropSrcReferenceRect = { 0, 0, 100, 200 };
    s.imageSrcReferenceRect = { 0, 0, 100, 100 };
    OffsetActiveImageFill(7, -3);

    Rect expected = { 0, 0, 100, 100 };
    Rect from = { 0, 0, 100, 200 };
    // Mapping comes before the offset, so the drag distance is not scaled: the image keeps its
    // left half of the crop, then moves 7 right and 3 up.
    MapRect(&expected, &from, &rendered);
    OffsetRect(&expected, 7, -3);
    EXPECT_TRUE(same(s.cropSrcReferenceRect, rendered));
    EXPECT_TRUE(same(s.imageSrcReferenceRect, expected));
    const StyleRecord& style = lv::panel_data(h)->style;
    EXPECT_TRUE(same(style.imageSrcReferenceRect, expected)) << "stored into the object's style";
    EXPECT_TRUE(same(style.cropSrcReferenceRect, rendered));
}

TEST_F(ImageFillDragTest, AnEmptyCropRectangleOnlyMovesTheImage)
{
    ObjectRecHandle h = make(kPanelObject, { 10, 20, 60, 120 }, true);
    SetActiveObject(h);
    CurrentStyleSettings& s = gCurrentStyleSettings;
    // An empty crop gives no scale to map by, so (5,5) just moves by h 1 and v 2.
    s.cropSrcReferenceRect = { 0, 0, 0, 0 };
    s.imageSrcReferenceRect = { 5, 5, 15, 15 };
    OffsetActiveImageFill(1, 2);
    EXPECT_EQ(s.imageSrcReferenceRect.left, 6);
    EXPECT_EQ(s.imageSrcReferenceRect.top, 7);

    // Without an active styled object nothing happens.
    (*h)->set_active(0);
    OffsetActiveImageFill(100, 100);
    EXPECT_EQ(s.imageSrcReferenceRect.left, 6);
}

}
