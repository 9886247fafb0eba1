// The part swatches of the workshop: an off part, a plain fill, a blend and a stroke.
#include "palettes/popups/FillPreview.h"

#include "palettes/OffscreenWorldFixture.h"
#include "platform/files/Resources.h"
#include "platform/files/TempFolder.h"
#include "styles/CurrentStyleSettings.h"

namespace {

struct FillPreviewTest : lv::test::OffscreenWorldTest {
    void SetUp() override { make_world(160, 40); }
};

TEST_F(FillPreviewTest, SwatchesShowOffPartsPlainFillsBlendsAndStrokes)
{
    const RGBColor red { 0xFFFF, 0, 0 }, blue { 0, 0, 0xFFFF };
    const Rect off { 0, 0, 40, 40 }, plain { 0, 40, 40, 80 }, blend { 0, 80, 40, 120 }, stroke { 0, 120, 40, 160 };
    DrawPartFillSwatch(0, false, &off, &red, &blue, 0);
    gCurrentStyleSettings.mainFillType = 1;
    DrawPartFillSwatch(1, false, &plain, &red, &blue, 0);
    gCurrentStyleSettings.mainFillType = 2;
    gCurrentStyleSettings.mainFillDirection = 90;
    DrawPartFillSwatch(1, false, &blend, &red, &blue, 0);
    DrawPartFillSwatch(1, true, &stroke, &red, &blue, 0);

    save("swatches.png");

    EXPECT_EQ(pixel(20, 5), 0xFFFFFFu) << "an off part is erased";
    EXPECT_EQ(pixel(10, 10), 0x000000u) << "with its cross";
    EXPECT_EQ(pixel(60, 20), 0xFF0000u) << "a plain fill in the fore colour";
    EXPECT_EQ(pixel(140, 20), 0xFF0000u) << "a stroke part ignores the fill type";
    const UInt32 a = pixel(82, 20), b = pixel(117, 20);
    EXPECT_NE(a, b) << "a blend changes across the swatch";
    EXPECT_FALSE(TestCurrentFillMode());
    gCurrentStyleSettings.mainFillType = 6;
    EXPECT_TRUE(TestCurrentFillMode());
}

// A picture fill's swatch shows the picture (here the stand-in of a picture the libraries
// do not hold, the application's own), not the crossed swatch of an off part.
TEST_F(FillPreviewTest, APictureFillShowsItsPicture)
{
    // The stand-in picture, green, in a resource file of the chain.
    lv::test::TempFolder folder;
    FSSpec pictures = folder.fileSpec("pictures.rsrc");
    FSpCreateResFile(&pictures, FOUR_CHAR_CODE("ZQLX"), FOUR_CHAR_CODE("rsrc"), 0);
    const ResFileRefNum saved = CurResFile();
    const ResFileRefNum file = FSpOpenResFile(&pictures, fsRdWrPerm);
    ASSERT_GT(file, 0);
    {
        const Rect frame { 0, 0, 10, 10 };
        PicHandle picture = OpenPicture(&frame);
        const RGBColor green { 0, 0xFFFF, 0 };
        RGBForeColor(&green);
        PaintRect(&frame);
        ForeColor(blackColor);
        ClosePicture();
        const unsigned char name[1] = { 0 };
        AddResource(Handle(picture), FOUR_CHAR_CODE("PICT"), 12001, name);
        ASSERT_EQ(ResError(), noErr);
        WriteResource(Handle(picture));
        ReleaseResource(Handle(picture));
    }
    const RGBColor red { 0xFFFF, 0, 0 }, blue { 0, 0, 0xFFFF };
    const Rect swatch { 0, 0, 40, 40 };
    DrawPartFillSwatch(2500, false, &swatch, &red, &blue, 0);
    CloseResFile(file);
    UseResFile(saved);
    save("picture-swatch.png");
    EXPECT_EQ(pixel(20, 20), 0x00FF00u) << "the picture, stretched over the swatch";
    EXPECT_EQ(pixel(2, 2), 0x00FF00u);
    EXPECT_EQ(pixel(38, 37), 0x00FF00u);
}

}
