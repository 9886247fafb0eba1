// The padded rectangle round an object's whole image, in which its region is built.
#include "render/ObjectRendering.h"
#include "render/RenderFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace lv::test;

class PaddedObjectRect : public DocumentTest { };

TEST_F(PaddedObjectRect, PadsTheWholeImageMoreAboveAndToTheRight)
{
    // 36 points all round, then a further 22 % of the padded height above and 16 % of it
    // to the right.
    struct Case {
        Rect rect, image, expected;
    };
    const Case cases[] = {
        { { 0, 0, 28, 100 }, { 0, 0, 28, 100 }, { -58, -36, 64, 152 } },
        // The image (outline and shadow) counts, not the object's own rectangle.
        { { 10, 20, 38, 120 }, { 0, 10, 50, 140 }, { -62, -26, 86, 195 } },
        { { 100, 50, 110, 60 }, { 100, 50, 100, 50 }, { 49, 14, 136, 97 } }, // an empty image
    };
    for (const Case& c : cases) {
        ObjectRecHandle h = make(kPanelObject, c.rect, false);
        (*h)->totalImageRect = c.image;
        Rect got { 1, 2, 3, 4 };
        GetPaddedObjectRect(h, &got);
        EXPECT_EQ(got.top, c.expected.top);
        EXPECT_EQ(got.left, c.expected.left);
        EXPECT_EQ(got.bottom, c.expected.bottom);
        EXPECT_EQ(got.right, c.expected.right);
    }
}

TEST_F(PaddedObjectRect, ANullObjectLeavesTheRectangleAlone)
{
    Rect got { 1, 2, 3, 4 };
    GetPaddedObjectRect(nullptr, &got);
    EXPECT_EQ(got.top, 1);
    EXPECT_EQ(got.left, 2);
    EXPECT_EQ(got.bottom, 3);
    EXPECT_EQ(got.right, 4);
}

}
