/*
 * Checks how image fills are stored in an object's style and how picture and text objects are
 * turned into panels. Conversions change the object in place, replacing its kind and data block,
 * so the tests read the panel data afresh afterwards. Which style field a fill goes to depends on
 * the global workshop page and element, which tear-down sets back to zero.
 */
#include "model/ImageFills.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "platform/quickdraw/QDOffscreen.h"

#include "support/DocumentFixture.h"

#include <cstring>

using lv::test::DocumentTest;

class ImageFillsTest : public DocumentTest {
protected:
    void TearDown() override
    {
        gWorkshopPage = 0;
        gWorkshopElement = 0;
        DocumentTest::TearDown();
    }

    // Makes a zeroed picture with only its frame filled in. The caller owns the handle until it is
    // passed to NewObject.
    PicHandle small_picture()
    {
        Rect frame { 0, 0, 4, 4 };
        Handle h = NewHandleClear(sizeof(Picture) + 8);
        (*PicHandle(h))->picFrame = frame;
        return PicHandle(h);
    }
};

TEST_F(ImageFillsTest, PictureObjectBecomesAnImageFilledPanelOnlyWhenAsked)
{
    PicHandle pic = small_picture();
    ASSERT_EQ(NewObject(Rect { 10, 10, 50, 90 }, kPictureObject, Handle(pic), true, 0), 1);
    ObjectRecHandle h = gTopObjectHandle;
    ConvertPictureToPanel(h, false, false);
    EXPECT_EQ(lv::kind_of(h), unsigned(kPictureObject)) << "an ordinary picture object is left alone";
    ConvertPictureToPanel(h, true, true);
    ASSERT_EQ(lv::kind_of(h), unsigned(kPanelObject));
    const PanelObjectData* p = lv::panel_data(h);
    ASSERT_TRUE(p);
    EXPECT_EQ(GetHandleSize((*h)->dataHandle), Size(kPanelObjectDataSize));
    EXPECT_EQ(p->style.mainFillTextureType.fillKind(), 2u);
    EXPECT_EQ(p->style.mainFillTextureType.tileKind(), 2u);
    // The picture's reference moves from the object into the style, and thePicHandle is emptied,
    // so the picture is held in one place.
    EXPECT_EQ(+UInt32(p->style.mainFillImage), Handle(pic).ref());
    EXPECT_FALSE((*h)->thePicHandle);
    EXPECT_TRUE((*h)->convertedPictObject());
    EXPECT_TRUE((*h)->makeTransparentPict());
    EXPECT_EQ(p->shape.topPt2.h, 90);
    // The fixed-point shape must match the integer one: 90 becomes 90 x 65536.
    EXPECT_EQ(+p->shapeF.topPt2.h, 90 << 16);
    // Disposal takes the picture with the panel: the fixture's handle count checks it.
}

TEST_F(ImageFillsTest, CatalogueImageIsStoredAsIndexAndComplement)
{
    ObjectRecHandle h = make(kPanelObject);
    MakeImageFillPanel(h, 5, false);
    const PanelObjectData* p = lv::panel_data(h);
    EXPECT_EQ(p->style.mainFill, 5);
    // The complement of 5 is -6. The negative sign tells a catalogue index from a picture
    // reference, and even index 0 stays negative, as -1.
    EXPECT_EQ(+p->style.mainFillImage, ~SInt32(5));
    EXPECT_LT(+p->style.mainFillImage, 0);
    EXPECT_FALSE((*h)->convertedPictObject()) << "so disposal frees no picture for it";
}

TEST_F(ImageFillsTest, WorkshopElementChoosesTheFieldAndPage2ChangesNoStyle)
{
    ObjectRecHandle h = make(kTextObject);
    // The counter keeps running between tests, so only its increase is checked.
    unsigned refreshes = lv::workshop_button_refresh_count();
    gWorkshopPage = 1;
    gWorkshopElement = 2;
    SetElementImageFill(h, 7, false);
    const StyleRecord& s = lv::text_data(h)->style;
    EXPECT_EQ(+s.shadowOutlineImage, ~SInt32(7));
    EXPECT_EQ(s.ShadowOutline, 7);
    EXPECT_EQ(s.shadowOutlineTextureType.bits & 0xFF, 0x42);
    EXPECT_TRUE(s.shadowOnOffSwitch());
    EXPECT_EQ(lv::workshop_button_refresh_count(), refreshes + 1);

    // The whole style is copied for a byte-by-byte comparison. The cache flag is cleared next, so
    // finding it set afterwards proves that the page 2 call did something.
    StyleRecord before = lv::text_data(h)->style;
    (*h)->set_needsCacheReMade(0);
    gWorkshopPage = 2;
    SetElementImageFill(h, 9, false);
    EXPECT_EQ(std::memcmp(&before, &lv::text_data(h)->style, sizeof before), 0);
    EXPECT_TRUE((*h)->needsCacheReMade());
}

TEST_F(ImageFillsTest, FillSeriesSlotsStopAt14)
{
    ObjectRecHandle h = make(kTextObject);
    SetFillSeriesImage(h, 33, 14);
    EXPECT_EQ(+lv::text_data(h)->fillSeriesImages[14], 33u);
    TextObjectData before = *lv::text_data(h);
    // Slot 14 is the last one, and a write to 15 must be dropped without touching the array.
    SetFillSeriesImage(h, 44, 15);
    EXPECT_EQ(std::memcmp(before.fillSeriesImages, lv::text_data(h)->fillSeriesImages, sizeof before.fillSeriesImages), 0);
}

TEST_F(ImageFillsTest, TextOnAPathBecomesAPathPanel)
{
    ObjectRecHandle h = make(kTextObject);
    (*h)->customPathHandle = TypedHandle<CustomPathRecord>(NewHandleClear(70));
    lv::text_data(h)->textFlags = 0x8000;
    // An arbitrary value that must come through the change of data layout unaltered, like the
    // flags set above.
    lv::text_data(h)->shapeF.topPt1.h = 0x123456;
    ConvertTextPathToPanel(h);
    ASSERT_EQ(lv::kind_of(h), unsigned(kPanelObject));
    EXPECT_EQ(GetHandleSize((*h)->dataHandle), Size(kPanelObjectDataSize));
    const PanelObjectData* p = lv::panel_data(h);
    EXPECT_EQ(p->panelShapeKind, 10);
    EXPECT_EQ(p->panelFlags, 0x8000);
    EXPECT_EQ(+p->shapeF.topPt1.h, 0x123456);
    EXPECT_FALSE((*h)->nsTextStorage);
    EXPECT_TRUE(gCurObjectHandle == h);
}

TEST_F(ImageFillsTest, ReferenceRectFollowsTheRenderedBounds)
{
    ObjectRecHandle h = make(kPanelObject, Rect { 0, 0, 100, 100 });
    (*h)->totalImageRect = Rect { 0, 0, 100, 100 };
    // This call records the 100 x 100 bounds as the starting reference, so it has to run before
    // the bounds change. Doubling them then scales the image rectangle from 10..50 to 20..100 and
    // the crop's right side to 200.
    UpdateImageSrcReferenceRect(h);
    gImageSrcReferenceRect = Rect { 10, 10, 50, 50 };
    (*h)->totalImageRect = Rect { 0, 0, 200, 200 };
    RemapImageSrcReferenceRect(h);
    EXPECT_EQ(gImageSrcReferenceRect.bottom, 100);
    EXPECT_EQ(lv::panel_data(h)->style.imageSrcReferenceRect.top, 20);
    EXPECT_EQ(lv::panel_data(h)->style.cropSrcReferenceRect.right, 200);
    EXPECT_EQ(gCropSrcReferenceRect.right, 200);
}
