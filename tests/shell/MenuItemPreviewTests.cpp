// Which menu items show a preview and which picture, the size of a font sample, and the
// animation records, read within the resource's size.
#include "shell/MenuItemPreview.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MenuItemPreview, ItemsAndTheirPictures)
{
    struct Case {
        SInt16 menu, item;
        bool has;
        int source, id;
    } const cases[] = {
        { 144, 11, false, 0, 0 }, { 144, 19, false, 0, 0 }, { 144, 12, true, PreviewPicture::kEffectPicture, 3003 },
        { 144, 8, true, PreviewPicture::kEffectPicture, 3000 }, { 144, 20, true, PreviewPicture::kEffectPicture, 3010 },
        { 144, 39, true, PreviewPicture::kEffectPicture, 3029 }, { 144, 40, false, 0, 0 },
        { 141, 1, false, 0, 0 }, { 141, 2, true, PreviewPicture::kEffectPicture, 3011 },
        { 147, 1, true, PreviewPicture::kEffectPicture, 3003 }, { 132, 3, false, 0, 0 },
        { 132, 4, true, PreviewPicture::kFillPicture, 2000 }, { 298, 1, true, PreviewPicture::kFillPicture, 2000 },
        { 136, 5, true, PreviewPicture::kStyleEntry, 1 }, { 295, 3, true, PreviewPicture::kStyleEntry, 0 },
        { 135, 24, false, 0, 0 }, { 299, 4, false, 0, 0 }, { 128, 1, false, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.menu << "/" << c.item);
        EXPECT_EQ(bool(MenuItemInPreviewRange(c.menu, c.item)), c.has);
        auto picture = PreviewPictureForItem(c.menu, c.item);
        ASSERT_EQ(picture.has_value(), c.has && c.menu != 135 && c.menu != 140 && c.menu != 299);
        if (picture) {
            EXPECT_EQ(picture->source, c.source);
            EXPECT_EQ(picture->id, c.id);
        }
    }
    EXPECT_TRUE(MenuItemInPreviewRange(135, 9));
    EXPECT_TRUE(MenuItemInPreviewRange(299, 5));
}

TEST(MenuItemPreview, FontSampleFillsTheWidthAndNeverDividesByZero)
{
    EXPECT_EQ(FontSampleSize(104, 0, 136, 116), 48) << "a sample 104 wide at 48 points fills 104 pixels at 48";
    EXPECT_EQ(FontSampleSize(52, 0, 136, 116), 96);
    EXPECT_EQ(FontSampleSize(52, 100, 136, 116), 96 * 64 / 100) << "a line taller than 80 pixels is reduced";
    EXPECT_EQ(FontSampleSize(0, 20, 136, 116), 0) << "an empty sample";
}

TEST(MenuItemPreview, AnimationRecordsAreReadWithinTheResource)
{
    std::vector<UInt8> bytes(10 + 2 * 16, 0);
    bytes[9] = 2; // two records
    bytes[10 + 16 + 1] = 0x85; // record 2: 5 frames, the high bit not counted
    bytes[10 + 16 + 3] = 0x30; // first picture 48
    bytes[10 + 16 + 7] = 10; // a tenth of a second
    auto second = PreviewAnimationForItem(bytes.data(), Size(bytes.size()), 2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->frames, 5);
    EXPECT_EQ(second->firstPicture, 48);
    EXPECT_EQ(second->intervalHundredths, 10);
    EXPECT_FALSE(PreviewAnimationForItem(bytes.data(), Size(bytes.size()), 3)) << "beyond the count";
    bytes[9] = 9; // a count larger than the records present
    EXPECT_FALSE(PreviewAnimationForItem(bytes.data(), Size(bytes.size()), 4));
    EXPECT_FALSE(PreviewAnimationForItem(bytes.data(), 8, 1));
}

}
