// Which menu items show a preview and which picture, the size of a font sample, and the
// animation records, read within the resource's size.
#include "shell/window/MenuItemPreview.h"

#include "foundation/QDStateSavers.h"
#include "model/CurrentDocument.h"
#include "palettes/StyleLibraryResources.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/CoreEndian.h"
#include "platform/files/Resources.h"
#include "platform/files/TempFolder.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MenuEvents.h"
#include "platform/toolbox/WindowHost.h"
#include "shell/events/ApplicationEvents.h"
#include "shell/pageview/DrawingStateRoutines.h"
#include "shell/LibraryResourceFiles.h"
#include "styles/StyleLibrary.h"
#include "support/DocumentFixture.h"
#include "support/ImagePredicate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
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

// A picture of one colour, 40 pixels square.
PicHandle square_picture(const RGBColor& colour)
{
    const Rect frame { 0, 0, 40, 40 };
    GWorldPtr scratch = nullptr;
    if (NewGWorld(&scratch, 32, &frame, nullptr, nullptr, 0) != noErr)
        return nullptr;
    StSaveGWorld saved(scratch);
    OpenCPicParams params { frame, 72 << 16, 72 << 16, -2, 0, 0 };
    PicHandle pic = OpenCPicture(&params);
    RGBForeColor(&colour);
    PaintRect(&frame);
    ForeColor(blackColor);
    ClosePicture();
    saved.Restore();
    DisposeGWorld(scratch);
    return pic;
}

// A dialog's port, grey, as the in-place previews draw into it.
struct DialogPort {
    GWorldPtr world = nullptr;
    explicit DialogPort(const Rect& bounds)
    {
        if (NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) == noErr)
            paint(bounds, 0x8080);
    }
    ~DialogPort()
    {
        if (world)
            DisposeGWorld(world);
    }
    UInt32 at(int x, int y) const
    {
        PixMapHandle pm = GetGWorldPixMap(world);
        return reinterpret_cast<const UInt32*>(GetPixBaseAddr(pm) + y * GetPixRowBytes(pm))[x] & 0xFFFFFF;
    }
    void paint(const Rect& r, UInt16 level) const
    {
        StSaveGWorld saved(world);
        const RGBColor colour { level, level, level };
        RGBForeColor(&colour);
        PaintRect(&r);
        ForeColor(blackColor);
    }
};

// The effects library with one illustration, PICT 3003, a plum square; a menu 144 with
// 39 items shown at `menuBounds` on screen.
struct MenuItemPreviewShown : lv::test::DocumentTest {
    lv::test::TempFolder folder;
    SInt16 savedLibrary = gLibraryRefNum6;
    MenuRef menu = nullptr;

    void SetUp() override
    {
        // The font samples stay loaded once read, as the message list does.
        Str255 sample {};
        GetIndString(sample, 302, 1);
        DocumentTest::SetUp();
        FSSpec fsSpec = folder.fileSpec("Effects.rsrc");
        FSpCreateResFile(&fsSpec, FOUR_CHAR_CODE("ZQLX"), FOUR_CHAR_CODE("rsrc"), 0);
        const SInt16 savedFile = CurResFile();
        gLibraryRefNum6 = FSpOpenResFile(&fsSpec, fsRdWrPerm);
        ASSERT_GE(gLibraryRefNum6, 0);
        PicHandle pic = square_picture(RGBColor { 0x8000, 0x2000, 0x6000 });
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
    // A menu of these items, shown at the screen's middle.
    static MenuRef shown_menu(MenuID id, std::initializer_list<const char*> items)
    {
        Str255 text {};
        lv::set_pstring(text, "Menu");
        MenuRef m = NewMenu(id, text);
        for (const char* item : items) {
            lv::set_pstring(text, item);
            AppendMenu(m, text);
        }
        lv::note_menu_screen_bounds(m, Rect { 100, 400, 700, 600 });
        return m;
    }
    // The plum picture also as PICT `id` of the same file.
    bool copy_plums(ResID id)
    {
        StSaveResFile savedFile(gLibraryRefNum6);
        Handle pic = Get1Resource(FOUR_CHAR_CODE("PICT"), 3003);
        if (!pic)
            return false;
        DetachResource(pic);
        AddResource(pic, FOUR_CHAR_CODE("PICT"), id, (const unsigned char*)"\x05Plums");
        return ResError() == noErr;
    }
    // The composed preview as a PNG in the test output, to look at.
    bool write_image(const std::string& name)
    {
        lv::test::Image shot(kPreviewCanvasWidth, kPreviewCanvasHeight);
        for (int y = 0; y < kPreviewCanvasHeight; ++y)
            for (int x = 0; x < kPreviewCanvasWidth; ++x)
                shot.at(x, y) = 0xFF000000 | image_pixel(x, y);
        return lv::test::write_png(lv::test::test_output_dir() + "/" + name, shot.view());
    }
};

TEST_F(MenuItemPreviewShown, AnIllustratedItemShowsItsPictureAndOthersHideIt)
{
    lv::note_menu_screen_bounds(menu, Rect { 100, 400, 700, 600 });
    EXPECT_EQ(target(12), noErr);
    ASSERT_TRUE(IsWindowVisible(gPreviewWindow));
    EXPECT_EQ(image_pixel(74, 64), 0x802060u) << "picture 3003 centred in the image";
    EXPECT_EQ(image_pixel(10, 10), 0xFFFFFFu) << "the image around it is white";
    EXPECT_TRUE(write_image("effect-12.png"));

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

// The window composes its port anew whenever the screen asks (a real display does so on
// showing and while a menu is open): what it then shows is still the preview, not its
// blank background.
TEST_F(MenuItemPreviewShown, TheWindowShowsThePreviewEachTimeItIsDrawn)
{
    lv::note_menu_screen_bounds(menu, Rect { 100, 400, 700, 600 });
    ASSERT_EQ(target(12), noErr);
    for (int paint = 0; paint < 2; ++paint) {
        std::vector<UInt32> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(lv::render_window_pixels(gPreviewWindow, pixels, width, height));
        ASSERT_EQ(width, kPreviewCanvasWidth);
        EXPECT_EQ(pixels[std::size_t(64 * width + 74)] & 0xFFFFFF, 0x802060u) << "paint " << paint;
        EXPECT_EQ(pixels[std::size_t(10 * width + 10)] & 0xFFFFFF, 0xFFFFFFu) << "paint " << paint;
    }
    // The next item's picture replaces the shown one at the next paint.
    ASSERT_EQ(target(13), noErr);
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_update_pixels(gPreviewWindow, pixels, width, height));
    EXPECT_EQ(pixels[std::size_t(64 * width + 74)] & 0xFF, 0u) << "the crossed frame of a missing picture";
}

// The preview at the moment a popup menu closes: whether it is up, and where.
struct ShownAtClose {
    bool visible = false;
    Rect bounds {};
};
OSStatus note_preview_at_close(EventHandlerCallRef, EventRef, void* userData)
{
    auto* shown = static_cast<ShownAtClose*>(userData);
    shown->visible = IsWindowVisible(gPreviewWindow);
    (void)GetWindowBounds(gPreviewWindow, kWindowStructureRgn, &shown->bounds); // the window exists here
    return eventNotHandledErr;
}

// A popup menu previews the item the pointer rests on as a menu of the bar does: the
// picture stands beside the menu while it is open and goes when it closes; an item
// without a preview hides it.
TEST_F(MenuItemPreviewShown, APopupMenuPreviewsTheItemUnderThePointer)
{
    const EventTypeSpec kinds[] = { { kEventClassMenu, kEventMenuBeginTracking },
        { kEventClassMenu, kEventMenuEndTracking }, { kEventClassMenu, kEventMenuOpening },
        { kEventClassMenu, kEventMenuClosed }, { kEventClassMenu, kEventMenuTargetItem } };
    EventHandlerRef tracking = nullptr, noting = nullptr;
    ASSERT_EQ(InstallApplicationEventHandler(HandleMenuTrackingEvent, 5, kinds, nullptr, &tracking), noErr);
    ShownAtClose shown;
    const EventTypeSpec closed { kEventClassMenu, kEventMenuClosed };
    ASSERT_EQ(InstallApplicationEventHandler(note_preview_at_close, 1, &closed, &shown, &noting), noErr);
    lv::input::begin_script();

    lv::input::menu_hover(144, 12);
    lv::input::menu_choice(144, 0);
    EXPECT_EQ(PopUpMenuSelect(menu, 200, 500, 1), 0);
    EXPECT_TRUE(shown.visible) << "shown while the menu is open";
    EXPECT_EQ(shown.bounds.left, 500 - 168) << "left of the menu";
    EXPECT_EQ(shown.bounds.top, 200 + 40);
    EXPECT_EQ(image_pixel(74, 64), 0x802060u) << "picture 3003 of item 12";
    EXPECT_FALSE(IsWindowVisible(gPreviewWindow)) << "gone with the menu";
    EXPECT_TRUE(write_image("popup-12.png"));

    lv::input::menu_hover(144, 12);
    lv::input::menu_hover(144, 11);
    lv::input::menu_choice(144, 0);
    EXPECT_EQ(PopUpMenuSelect(menu, 200, 500, 1), 0);
    EXPECT_FALSE(shown.visible) << "item 11 has no preview";

    lv::input::end_script();
    RemoveEventHandler(noting);
    RemoveEventHandler(tracking);
}

// The canvas stands on the program's backdrop pictures: a light grey at the top, the rim's
// dark outer line and white inner line.
TEST_F(MenuItemPreviewShown, TheCanvasStandsOnTheProgramsBackdrop)
{
    lv::note_menu_screen_bounds(menu, Rect { 100, 400, 700, 600 });
    ASSERT_EQ(target(12), noErr);
    EXPECT_EQ(image_pixel(70, 3), 0xF4F4F4u) << "the top band of PICT 220";
    EXPECT_EQ(image_pixel(70, 0), 0x8C8C8Cu) << "the outer line of PICT 221";
    EXPECT_EQ(image_pixel(70, 1), 0xFFFFFFu) << "its inner line";
    EXPECT_LT(image_pixel(70, kPreviewCanvasHeight - 3) & 0xFF, 0xE0u) << "darker at the bottom";
    EXPECT_TRUE(write_image("canvas.png"));
}

// The fill library the program installs holds 'preV' 5000 and every frame it names.
TEST(MenuItemPreview, TheInstalledLibraryAnimatesEveryPreviewedPreset)
{
    const std::string path = std::string(LV_BUILD_DIR) + "/share/lettrovane/For Library App Support Folder/Lettrovane Library/Fill Library";
    FSRef ref {};
    ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr), noErr) << path;
    const SInt16 saved = CurResFile();
    const ResFileRefNum file = FSOpenResFile(&ref, fsRdPerm);
    ASSERT_GE(file, 0);
    Handle table = LoadPreviewAnimationTable(file);
    ASSERT_TRUE(table);
    UseResFile(file);
    for (SInt16 item = 1; item <= 49; ++item) {
        auto animation = PreviewAnimationForItem(reinterpret_cast<const UInt8*>(*table), GetHandleSize(table), item);
        ASSERT_TRUE(animation) << item;
        if (!MenuItemInPreviewRange(135, item)) {
            EXPECT_EQ(animation->frames, 0) << item;
            continue;
        }
        EXPECT_GT(animation->frames, 1) << item;
        EXPECT_GT(animation->intervalHundredths, 0) << item;
        for (SInt16 f = 0; f < animation->frames; ++f) {
            Handle frame = Get1Resource(FOUR_CHAR_CODE("PICT"), ResID(animation->firstPicture + f));
            EXPECT_TRUE(frame) << "item " << item << " frame " << f;
            if (frame)
                ReleaseResource(frame);
        }
    }
    DisposeHandle(table);
    CloseResFile(file);
    UseResFile(saved);
}

// Every item of the program's Text menu that has a preview finds its picture in the fill
// library the program installs: a picture that fits the preview's image and shows something.
TEST(MenuItemPreview, EveryTextMenuPreviewFindsItsPictureInTheInstalledLibrary)
{
    const std::string path = std::string(LV_BUILD_DIR) + "/share/lettrovane/For Library App Support Folder/Lettrovane Library/Fill Library";
    FSRef ref {};
    ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr), noErr) << path;
    const SInt16 savedFile = CurResFile(), savedLibrary = gLibraryRefNum6;
    const ResFileRefNum file = FSOpenResFile(&ref, fsRdPerm);
    ASSERT_GE(file, 0);
    UseResFile(savedFile);
    gLibraryRefNum6 = file;
    MenuRef menu = GetMenu(144);
    ASSERT_TRUE(menu);
    const Rect image { 0, 0, kPreviewImageHeight, kPreviewImageWidth };
    GWorldPtr world = nullptr;
    ASSERT_EQ(NewGWorld(&world, 32, &image, nullptr, nullptr, 0), noErr);
    PixMapHandle pm = GetGWorldPixMap(world);
    int previews = 0;
    for (SInt16 item = 1; item <= SInt16(CountMenuItems(menu)); ++item) {
        auto picture = PreviewPictureForItem(144, item);
        if (!picture || !IsMenuItemEnabled(menu, MenuItemIndex(item)))
            continue;
        ++previews;
        SCOPED_TRACE(testing::Message() << "item " << item << ", picture " << picture->id);
        {
            StSaveResFile inLibrary(file);
            PicHandle pic = PicHandle(Get1Resource(FOUR_CHAR_CODE("PICT"), picture->id));
            ASSERT_TRUE(pic);
            Rect frame {};
            QDGetPictureBounds(pic, &frame);
            EXPECT_LE(frame.right - frame.left, kPreviewImageWidth - 20) << "within the image's margin";
            EXPECT_LE(frame.bottom - frame.top, kPreviewImageHeight - 20);
            ReleaseResource(Handle(pic));
        }
        int inked = 0;
        {
            StSaveGWorld saved(world);
            EraseRect(&image);
            const Rect inner { 10, 10, SInt16(kPreviewImageHeight - 10), SInt16(kPreviewImageWidth - 10) };
            EXPECT_TRUE(DrawLibraryIllustration(&inner, SInt16(picture->id - 3000)));
            for (int y = 0; y < kPreviewImageHeight; ++y)
                for (int x = 0; x < kPreviewImageWidth; ++x)
                    inked += (reinterpret_cast<const UInt32*>(GetPixBaseAddr(pm) + y * GetPixRowBytes(pm))[x] & 0xFF) < 0x80;
        }
        EXPECT_GT(inked, 200) << "letters drawn";
    }
    EXPECT_EQ(previews, 19) << "three case items, seven fill series and nine letter shapes";
    DisposeGWorld(world);
    DisposeMenu(menu);
    gLibraryRefNum6 = savedLibrary;
    CloseResFile(file);
    UseResFile(savedFile);
}

// The saved setups of the setup dialog preview in the dialog itself (the dialog's own tests
// show that), never in the preview window; with no dialog open a hover changes nothing.
TEST_F(MenuItemPreviewShown, ASavedSetupShowsNoPreviewWindowAndChangesNothingWithoutItsDialog)
{
    MenuRef setups = shown_menu(299, { "Custom Size", "-", "Saved Setups", "-", "US Letter Landscape", "A4" });
    InsertMenu(setups, -1);
    const auto before = gCurDocTemplate.templateMenuItemNum;
    ShowMenuItemPreview(setups, 6);
    ShowMenuItemPreview(setups, 5);
    EXPECT_EQ(gCurDocTemplate.templateMenuItemNum, before);
    EXPECT_FALSE(IsWindowVisible(gPreviewWindow));
    DeleteMenu(299);
    DisposeMenu(setups);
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

// A fill's preview: its picture scaled into the image and the item's name under it; the
// menu's current choice is captioned as such.
TEST_F(MenuItemPreviewShown, AFillShowsItsPictureAndName)
{
    const SInt16 savedFills = gLibraryRefNum5;
    gLibraryRefNum5 = gLibraryRefNum6; // the plum picture as fill 3 (PICT 2003)
    ASSERT_TRUE(copy_plums(2003));
    MenuRef fills = shown_menu(132, { "Fill Type", "Fill Options", "-", "Marble", "Granite", "Slate", "Plum Velvet" });
    ShowMenuItemPreview(fills, 7);
    ASSERT_TRUE(IsWindowVisible(gPreviewWindow));
    EXPECT_EQ(image_pixel(74, 60), 0x802060u) << "the fill scaled into the image";
    int dark = 0;
    for (int y = kPreviewImageHeight - 6; y < kPreviewImageHeight + 6; ++y)
        for (int x = 6; x < 142; ++x)
            dark += (image_pixel(x, y) & 0xFF) < 0x60 && image_pixel(x, y) != 0x802060u;
    EXPECT_GT(dark, 10) << "its name under it";
    EXPECT_TRUE(write_image("fill-7.png"));
    ShowMenuItemPreview(fills, 3);
    EXPECT_FALSE(IsWindowVisible(gPreviewWindow)) << "items 1-3 have no preview";
    DisposeMenu(fills);
    gLibraryRefNum5 = savedFills;
}

// A font's preview: the sample text set in the font across the image, and the family's
// name under it.
TEST_F(MenuItemPreviewShown, AFontShowsItsSampleAndName)
{
    MenuRef fonts = shown_menu(140, { "DejaVu Serif" });
    ShowMenuItemPreview(fonts, 1);
    ASSERT_TRUE(IsWindowVisible(gPreviewWindow));
    int left = kPreviewCanvasWidth, right = 0, rows = 0;
    for (int y = 16; y < 100; ++y) {
        bool any = false;
        for (int x = 16; x < 132; ++x)
            if ((image_pixel(x, y) & 0xFF) < 0x80) {
                left = std::min(left, x);
                right = std::max(right, x);
                any = true;
            }
        rows += any;
    }
    EXPECT_GT(right - left, 80) << "the sample spans most of the image's width";
    EXPECT_GT(rows, 20) << "at a large size";
    EXPECT_TRUE(write_image("font-sample.png"));
    DisposeMenu(fonts);
}

// An effect's animation: frame after frame at the record's rate, back to the first after
// the last; a missing frame is the crossed frame.
TEST_F(MenuItemPreviewShown, AnAnimatedEffectCyclesItsFramesAtItsRate)
{
    std::vector<UInt8> table(10 + 9 * 16, 0);
    table[9] = 9;
    UInt8* record = &table[10 + 8 * 16]; // item 9
    record[1] = 3;                        // three frames
    record[2] = 3003 >> 8;                // from PICT 3003 (3004 and 3005 are missing)
    record[3] = 3003 & 0xFF;
    record[7] = 10;                       // a tenth of a second
    // A resource in memory is in native order once the start-up has installed its flipper.
    ASSERT_EQ(CoreEndianFlipData(kCoreEndianResourceManagerDomain, FOUR_CHAR_CODE("preV"), 5000, table.data(),
                  ByteCount(table.size()), false),
        noErr);
    {
        const SInt16 savedFile = CurResFile();
        UseResFile(gLibraryRefNum6);
        Handle h = NewHandle(Size(table.size()));
        std::copy(table.begin(), table.end(), reinterpret_cast<UInt8*>(*h));
        AddResource(h, FOUR_CHAR_CODE("preV"), 5000, (const unsigned char*)"\x07" "Effects");
        ASSERT_EQ(ResError(), noErr);
        UseResFile(savedFile);
    }
    InstallEventLoopTimer(GetMainEventLoop(), 0.3, 0.3, ApplicationTimerProc, nullptr, &gApplicationTimer);
    Str255 text {};
    lv::set_pstring(text, "Effects");
    MenuRef effects = NewMenu(135, text);
    for (int i = 1; i <= 12; ++i) {
        lv::set_pstring(text, ("Effect " + std::to_string(i)).c_str());
        AppendMenu(effects, text);
    }
    lv::note_menu_screen_bounds(effects, Rect { 100, 400, 700, 600 });
    ShowMenuItemPreview(effects, 9);
    ASSERT_TRUE(IsWindowVisible(gPreviewWindow));
    EXPECT_DOUBLE_EQ(gApplicationTimerInterval, 0.1) << "the timer runs at the animation's rate";
    const bool plum[] = { true, false, false, true, false };
    for (bool expected : plum) {
        EXPECT_EQ(image_pixel(74, 64) == 0x802060u, expected);
        DrawPendingMenuItemPreview();
    }
    HideMenuItemPreview(false);
    const UInt32 before = image_pixel(74, 64);
    DrawPendingMenuItemPreview();
    EXPECT_EQ(image_pixel(74, 64), before) << "a hidden preview animates no more";
    DisposeMenu(effects);
}

// A style's preview: the entry's stored thumbnail and its name, cut with an ellipsis
// between characters when it is too long.
TEST_F(MenuItemPreviewShown, AStyleShowsItsThumbnailAndName)
{
    const SInt16 savedStyles = gStyleLibraryRefNum;
    gStyleLibraryRefNum = gLibraryRefNum6;
    ASSERT_TRUE(copy_plums(27000));
    const SInt16 count = 2;
    gStyleLibrary = NewHandleClear(kStyleLibraryFirstEntry + count * Size(sizeof(StyleRecord)));
    std::memcpy(*gStyleLibrary + kStyleLibraryCountOffset, &count, 2);
    auto* entry = reinterpret_cast<StyleRecord*>(*gStyleLibrary + kStyleLibraryFirstEntry + Size(sizeof(StyleRecord)));
    entry->textThumbnailResID = 27000;
    const std::string name = "Mulberry Crème Brûlée Deluxe"; // 31 bytes, too wide for the image
    ASSERT_LE(name.size(), 31u);
    entry->styleName[0] = UInt8(name.size());
    std::memcpy(entry->styleName + 1, name.data(), name.size());

    MenuRef styles = shown_menu(136, { "Apply", "Store", "-", "Default", "Plum" });
    ShowMenuItemPreview(styles, 5);
    ASSERT_TRUE(IsWindowVisible(gPreviewWindow));
    EXPECT_EQ(image_pixel(74, 60), 0x802060u) << "the stored thumbnail";
    EXPECT_TRUE(write_image("style-1.png"));
    DisposeMenu(styles);
    DisposeHandle(std::exchange(gStyleLibrary, nullptr));
    gStyleLibraryRefNum = savedStyles;
}

// In a dialog the preview is drawn in place beside the popup's anchor, and the pixels it
// covered come back when it goes.
TEST_F(MenuItemPreviewShown, InADialogThePreviewIsDrawnInPlaceAndTakenAway)
{
    DialogPort dialog({ 0, 0, 200, 300 });
    ASSERT_TRUE(dialog.world);
    SetEditFieldTarget(false, dialog.world);
    const Rect anchor { 20, 10, 40, 100 };
    BeginDialogMenuPreview(&anchor, false);
    EXPECT_EQ(target(12), noErr);
    EXPECT_FALSE(IsWindowVisible(gPreviewWindow)) << "no window in place";
    EXPECT_EQ(dialog.at(108 + 74, 20 + 64), 0x802060u) << "the picture beside the anchor";
    EXPECT_EQ(dialog.at(50, 100), 0x808080u) << "nothing else is drawn";
    HideMenuItemPreview(false);
    for (const auto& [x, y] : { std::pair { 108 + 74, 20 + 64 }, { 108, 20 }, { 255, 147 } })
        EXPECT_EQ(dialog.at(x, y), 0x808080u) << x << "," << y;
    SetEditFieldTarget(true, nullptr);
}

// In place, the menus whose preview may stand taller save and put back a 148 x 256 area
// under it; the others the canvas alone.
TEST_F(MenuItemPreviewShown, TheTallMenusPutBackTheirTallAreaInPlace)
{
    const Rect bounds { 0, 0, 320, 300 };
    DialogPort dialog(bounds);
    ASSERT_TRUE(dialog.world);
    ASSERT_TRUE(copy_plums(2003));
    const SInt16 savedFills = gLibraryRefNum5;
    gLibraryRefNum5 = gLibraryRefNum6;
    MenuRef shapes = shown_menu(132, { "Options", "Envelope", "-", "Rectangle", "Arch", "Valley", "Plums" });
    const Rect anchor { 20, 10, 40, 100 };
    // Below the canvas, inside the tall area: what the user's own drawing there became
    // while the preview was up.
    const Rect below { SInt16(20 + kPreviewCanvasHeight + 20), 120, SInt16(20 + kPreviewCanvasHeight + 40), 200 };
    struct Case {
        MenuRef menu;
        SInt16 item;
        bool tall;
    } const cases[] = { { menu, 12, true }, { shapes, 7, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(GetMenuID(c.menu));
        dialog.paint(bounds, 0x8080);
        SetEditFieldTarget(false, dialog.world);
        BeginDialogMenuPreview(&anchor, false);
        ShowMenuItemPreview(c.menu, c.item);
        EXPECT_EQ(dialog.at(108 + 74, 20 + 64), 0x802060u) << "the picture beside the anchor";
        dialog.paint(below, 0x2020);
        HideMenuItemPreview(false);
        EXPECT_EQ(dialog.at(108 + 74, 20 + 64), 0x808080u) << "the canvas's area is put back";
        EXPECT_EQ(dialog.at(150, below.top + 5), c.tall ? 0x808080u : 0x202020u);
    }
    SetEditFieldTarget(true, nullptr);
    DisposeMenu(shapes);
    gLibraryRefNum5 = savedFills;
}

OSStatus note_preview_image(EventHandlerCallRef, EventRef, void* userData)
{
    auto* shown = static_cast<std::vector<UInt32>*>(userData);
    shown->clear();
    if (!IsWindowVisible(gPreviewWindow))
        return eventNotHandledErr;
    PixMapHandle pm = GetGWorldPixMap(MenuItemPreviewImage());
    for (int y = 0; y < kPreviewCanvasHeight; ++y)
        for (int x = 0; x < kPreviewCanvasWidth; ++x)
            shown->push_back(reinterpret_cast<const UInt32*>(GetPixBaseAddr(pm) + y * GetPixRowBytes(pm))[x] & 0xFFFFFF);
    return eventNotHandledErr;
}

// The popups that preview a choice, as the program's resources make them, over the
// libraries the program installs: the letter shapes (141), the fill series (147), the
// dialogs' style library (295) and the shape presets (298). The item under the pointer
// shows the picture the menu bar's menu shows for the same choice.
struct PopupPreviews : lv::test::DocumentTest {
    lv::test::TempFolder folder;
    SInt16 savedFill = gLibraryRefNum6, savedPictures = gLibraryRefNum5, savedStyles = gStyleLibraryRefNum;
    SInt16 savedFile = -1;
    ResFileRefNum fill = -1, pictures = -1, thumbnails = -1;
    EventHandlerRef tracking = nullptr, noting = nullptr;
    std::vector<UInt32> shown;

    static ResFileRefNum open_library(const char* name)
    {
        const std::string path = std::string(LV_BUILD_DIR)
            + "/share/lettrovane/For Library App Support Folder/Lettrovane Library/" + name;
        FSRef ref {};
        if (FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr) != noErr)
            return -1;
        return FSOpenResFile(&ref, fsRdPerm);
    }
    void SetUp() override
    {
        DocumentTest::SetUp();
        savedFile = CurResFile();
        fill = open_library("Fill Library");
        pictures = open_library("Picture Library");
        ASSERT_GE(fill, 0);
        ASSERT_GE(pictures, 0);
        // Two styles whose stored thumbnails are a plum and a teal square.
        FSSpec fsSpec = folder.fileSpec("Thumbnails.rsrc");
        FSpCreateResFile(&fsSpec, FOUR_CHAR_CODE("ZQLX"), FOUR_CHAR_CODE("rsrc"), 0);
        thumbnails = FSpOpenResFile(&fsSpec, fsRdWrPerm);
        ASSERT_GE(thumbnails, 0);
        const RGBColor colours[] = { { 0x8000, 0x2000, 0x6000 }, { 0x1000, 0x8000, 0x8000 } };
        for (int i = 0; i < 2; ++i) {
            PicHandle pic = square_picture(colours[i]);
            ASSERT_TRUE(pic);
            UseResFile(thumbnails);
            AddResource(Handle(pic), FOUR_CHAR_CODE("PICT"), ResID(27000 + i), (const unsigned char*)"\x05Thumb");
            ASSERT_EQ(ResError(), noErr);
        }
        UseResFile(savedFile);
        gLibraryRefNum6 = fill;
        gLibraryRefNum5 = pictures;
        gStyleLibraryRefNum = thumbnails;
        const SInt16 count = 2;
        gStyleLibrary = NewHandleClear(kStyleLibraryFirstEntry + count * Size(sizeof(StyleRecord)));
        std::memcpy(*gStyleLibrary + kStyleLibraryCountOffset, &count, 2);
        for (int i = 0; i < count; ++i) {
            auto* entry = reinterpret_cast<StyleRecord*>(*gStyleLibrary + kStyleLibraryFirstEntry + i * Size(sizeof(StyleRecord)));
            entry->textThumbnailResID = SInt16(27000 + i);
            lv::set_pstring(entry->styleName, i == 0 ? "Plum" : "Teal", 31);
        }
        ASSERT_EQ(CreateMenuItemPreviewWindow(), noErr);
        const EventTypeSpec kinds[] = { { kEventClassMenu, kEventMenuBeginTracking },
            { kEventClassMenu, kEventMenuEndTracking }, { kEventClassMenu, kEventMenuOpening },
            { kEventClassMenu, kEventMenuClosed }, { kEventClassMenu, kEventMenuTargetItem } };
        ASSERT_EQ(InstallApplicationEventHandler(HandleMenuTrackingEvent, 5, kinds, nullptr, &tracking), noErr);
        const EventTypeSpec closed { kEventClassMenu, kEventMenuClosed };
        ASSERT_EQ(InstallApplicationEventHandler(note_preview_image, 1, &closed, &shown, &noting), noErr);
        lv::input::begin_script();
    }
    void TearDown() override
    {
        if (lv::input::scripted())
            lv::input::end_script();
        RemoveEventHandler(noting);
        RemoveEventHandler(tracking);
        lv::reset_menu_item_preview();
        if (gStyleLibrary)
            DisposeHandle(std::exchange(gStyleLibrary, nullptr));
        for (ResFileRefNum file : { fill, pictures, thumbnails })
            if (file >= 0)
                CloseResFile(file);
        gLibraryRefNum6 = savedFill;
        gLibraryRefNum5 = savedPictures;
        gStyleLibraryRefNum = savedStyles;
        UseResFile(savedFile);
        DocumentTest::TearDown();
    }

    // The preview of the menu's item while the pointer rests on it in the popped-up menu
    // (the menu as the program's resources make it, its styles filled in from `first`);
    // empty when none showed.
    std::vector<UInt32> preview(MenuID id, MenuItemIndex item, SInt16 first = 0)
    {
        MenuRef menu = GetMenu(id);
        EXPECT_TRUE(menu) << id;
        if (!menu)
            return {};
        if (first)
            BuildStyleLibraryMenu(menu, first);
        lv::input::menu_hover(id, item);
        lv::input::menu_choice(id, 0);
        EXPECT_EQ(PopUpMenuSelect(menu, 200, 500, 1), 0);
        EXPECT_FALSE(IsWindowVisible(gPreviewWindow)) << "gone with the menu";
        DisposeMenu(menu);
        return shown;
    }
    bool write(const std::vector<UInt32>& image, const std::string& name)
    {
        lv::test::Image shot(kPreviewCanvasWidth, kPreviewCanvasHeight);
        for (int y = 0; y < kPreviewCanvasHeight; ++y)
            for (int x = 0; x < kPreviewCanvasWidth; ++x)
                shot.at(x, y) = 0xFF000000 | image[std::size_t(y * kPreviewCanvasWidth + x)];
        return lv::test::write_png(lv::test::test_output_dir() + "/" + name, shot.view());
    }
};

TEST_F(PopupPreviews, TheLetterShapePopupShowsEachShapesPicture)
{
    EXPECT_TRUE(preview(141, 1).empty()) << "no letter shape is no picture";
    std::vector<UInt32> last;
    for (MenuItemIndex item = 2; item <= 9; ++item) {
        SCOPED_TRACE(item);
        const std::vector<UInt32> image = preview(141, item);
        ASSERT_FALSE(image.empty());
        EXPECT_EQ(image, preview(144, MenuItemIndex(item + 19))) << "the Text menu's picture of the same shape";
        EXPECT_NE(image, last) << "each shape its own";
        last = image;
    }
    EXPECT_TRUE(write(last, "letter-shape-9.png"));
}

TEST_F(PopupPreviews, TheFillSeriesPopupShowsEachSeriesPicture)
{
    std::vector<UInt32> last;
    for (MenuItemIndex item = 1; item <= 7; ++item) {
        SCOPED_TRACE(item);
        const std::vector<UInt32> image = preview(147, item);
        ASSERT_FALSE(image.empty());
        EXPECT_EQ(image, preview(144, MenuItemIndex(item + 11))) << "the Text menu's picture of the same series";
        EXPECT_NE(image, last);
        last = image;
        if (item == 2) {
            EXPECT_TRUE(write(image, "fill-series-2.png"));
        }
    }
}

TEST_F(PopupPreviews, TheStylePopupShowsEachStylesThumbnail)
{
    const std::vector<UInt32> plum = preview(295, 3, kStylePopupMenuFirstEntryItem);
    const std::vector<UInt32> teal = preview(295, 4, kStylePopupMenuFirstEntryItem);
    ASSERT_FALSE(plum.empty());
    ASSERT_FALSE(teal.empty());
    const std::size_t centre = std::size_t(60 * kPreviewCanvasWidth + 74);
    EXPECT_EQ(plum[centre], 0x802060u) << "the first style's thumbnail";
    EXPECT_EQ(teal[centre], 0x108080u) << "the second style's";
    EXPECT_EQ(plum, preview(136, 4, kStyleMenuFirstEntryItem)) << "as the Style Library menu shows it";
    EXPECT_TRUE(write(teal, "library-style-4.png"));
}

TEST_F(PopupPreviews, TheShapePresetPopupShowsEachPresetsPicture)
{
    std::vector<UInt32> last;
    for (MenuItemIndex item : { 1, 2, 6, 19, 20 }) {
        SCOPED_TRACE(item);
        const std::vector<UInt32> image = preview(298, item);
        ASSERT_FALSE(image.empty());
        EXPECT_EQ(image, preview(132, MenuItemIndex(item + 3))) << "the Shape menu's picture of the same preset";
        EXPECT_NE(image, last);
        last = image;
    }
    EXPECT_TRUE(write(last, "shape-preset-20.png"));
}

}
