// Which menu items show a preview and which picture, the size of a font sample, and the
// animation records, read within the resource's size.
#include "shell/MenuItemPreview.h"

#include "foundation/QDStateSavers.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/files/TempFolder.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/MenuEvents.h"
#include "shell/ApplicationEvents.h"
#include "shell/LibraryResourceFiles.h"
#include "support/DocumentFixture.h"
#include "support/ImagePredicate.h"

#include <gtest/gtest.h>

#include <string>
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

// The effects library with one illustration, PICT 3003, a plum square; a menu 144 with
// 39 items shown at `menuBounds` on screen.
struct MenuItemPreviewShown : lv::test::DocumentTest {
    lv::test::TempFolder folder;
    SInt16 savedLibrary = gLibraryRefNum6;
    MenuRef menu = nullptr;

    void SetUp() override
    {
        DocumentTest::SetUp();
        FSSpec fsSpec = folder.fileSpec("Effects.rsrc");
        FSpCreateResFile(&fsSpec, FOUR_CHAR_CODE("ZQLX"), FOUR_CHAR_CODE("rsrc"), 0);
        const SInt16 savedFile = CurResFile();
        gLibraryRefNum6 = FSpOpenResFile(&fsSpec, fsRdWrPerm);
        ASSERT_GE(gLibraryRefNum6, 0);
        const Rect frame { 0, 0, 40, 40 };
        GWorldPtr scratch = nullptr;
        ASSERT_EQ(NewGWorld(&scratch, 32, &frame, nullptr, nullptr, 0), noErr);
        StSaveGWorld saved(scratch);
        OpenCPicParams params { frame, 72 << 16, 72 << 16, -2, 0, 0 };
        PicHandle pic = OpenCPicture(&params);
        const RGBColor plum { 0x8000, 0x2000, 0x6000 };
        RGBForeColor(&plum);
        PaintRect(&frame);
        ForeColor(blackColor);
        ClosePicture();
        saved.Restore();
        DisposeGWorld(scratch);
        ASSERT_TRUE(pic);
        UseResFile(gLibraryRefNum6);
        AddResource(Handle(pic), FOUR_CHAR_CODE("PICT"), 3003, (const unsigned char*)"\x05Plums");
        ASSERT_EQ(ResError(), noErr);
        WriteResource(Handle(pic));
        ReleaseResource(Handle(pic));
        UseResFile(savedFile);

        Str255 text {};
        lv::set_pstring(text, "Effects");
        menu = NewMenu(144, text);
        for (int i = 1; i <= 39; ++i) {
            lv::set_pstring(text, ("Effect " + std::to_string(i)).c_str());
            AppendMenu(menu, text);
        }
        ASSERT_EQ(CreateMenuItemPreviewWindow(), noErr);
    }
    void TearDown() override
    {
        lv::reset_menu_item_preview();
        DisposeMenu(menu);
        CloseResFile(gLibraryRefNum6);
        gLibraryRefNum6 = savedLibrary;
        DocumentTest::TearDown();
    }

    // The target-item event of the menu tracking, as the menu bar sends it.
    OSStatus target(MenuItemIndex item)
    {
        EventRef e = nullptr;
        CreateEvent(nullptr, kEventClassMenu, kEventMenuTargetItem, GetCurrentEventTime(), 0, &e);
        SetEventParameter(e, kEventParamDirectObject, typeMenuRef, sizeof menu, &menu);
        SetEventParameter(e, kEventParamMenuItemIndex, typeMenuItemIndex, sizeof item, &item);
        const OSStatus result = HandleMenuTrackingEvent(nullptr, e, nullptr);
        ReleaseEvent(e);
        return result;
    }
    UInt32 image_pixel(int x, int y)
    {
        PixMapHandle pm = GetGWorldPixMap(MenuItemPreviewImage());
        return reinterpret_cast<const UInt32*>(GetPixBaseAddr(pm) + y * GetPixRowBytes(pm))[x] & 0xFFFFFF;
    }
};

TEST_F(MenuItemPreviewShown, AnIllustratedItemShowsItsPictureAndOthersHideIt)
{
    lv::note_menu_screen_bounds(menu, Rect { 100, 400, 700, 600 });
    EXPECT_EQ(target(12), noErr);
    ASSERT_TRUE(IsWindowVisible(gPreviewWindow));
    EXPECT_EQ(image_pixel(74, 64), 0x802060u) << "picture 3003 centred in the image";
    EXPECT_EQ(image_pixel(10, 10), 0xFFFFFFu) << "the image around it is white";
    lv::test::Image shot(kPreviewCanvasWidth, kPreviewCanvasHeight);
    for (int y = 0; y < kPreviewCanvasHeight; ++y)
        for (int x = 0; x < kPreviewCanvasWidth; ++x)
            shot.at(x, y) = 0xFF000000 | image_pixel(x, y);
    EXPECT_TRUE(lv::test::write_png(lv::test::test_output_dir() + "/effect-12.png", shot.view()));

    EXPECT_EQ(target(11), noErr);
    EXPECT_FALSE(IsWindowVisible(gPreviewWindow)) << "item 11 has no preview";
    EXPECT_EQ(target(12), noErr);
    EXPECT_TRUE(IsWindowVisible(gPreviewWindow));
    DisableMenuItem(menu, 12);
    EXPECT_EQ(target(12), noErr);
    EXPECT_FALSE(IsWindowVisible(gPreviewWindow)) << "a disabled item has no preview";
    EnableMenuItem(menu, 12);
    EXPECT_EQ(target(13), noErr);
    EXPECT_TRUE(IsWindowVisible(gPreviewWindow));
    // Pictures 3004 on are missing: the crossed frame.
    EXPECT_EQ(image_pixel(74, 64) & 0xFF, 0u) << "both diagonals cross at the centre";
    HideMenuItemPreview(false);
    EXPECT_FALSE(IsWindowVisible(gPreviewWindow));
}

// Left of the menu, 168 pixels from its left edge; right of it, 20 pixels past its right
// edge, when the menu is within 150 pixels of the screen's left.
TEST_F(MenuItemPreviewShown, ThePreviewStandsBesideTheMenu)
{
    struct Case {
        Rect menuBounds;
        SInt16 left, top;
    } const cases[] = { { { 100, 400, 700, 600 }, 232, 140 }, { { 30, 120, 500, 320 }, 340, 70 } };
    for (const Case& c : cases) {
        lv::note_menu_screen_bounds(menu, c.menuBounds);
        HideMenuItemPreview(true);
        EXPECT_EQ(target(12), noErr);
        Rect bounds {};
        ASSERT_EQ(GetWindowBounds(gPreviewWindow, kWindowStructureRgn, &bounds), noErr);
        EXPECT_EQ(bounds.left, c.left) << c.menuBounds.left;
        EXPECT_EQ(bounds.top, c.top) << c.menuBounds.left;
        EXPECT_EQ(bounds.right - bounds.left, kPreviewCanvasWidth);
    }
}

}
