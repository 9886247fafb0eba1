// The photo album list over a small Shotwell library made here with the sqlite3 tool, and
// over a Pictures folder: albums and their photos, rows of five, hit tests by table, the
// album menu and the choice of album, captions and pictures, and a click that chooses a
// photo for the workshop.
#include "views/lists/PhotoAlbumList.h"

#include "palettes/workshop/WorkshopListServices.h"
#include "platform/media/RasterFiles.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/WindowHost.h"
#include "styles/CurrentStyleSettings.h"
#include "support/ImagePredicate.h"
#include "support/OutsideTools.h"
#include "support/ProgramState.h"
#include "views/lists/ListViewShape.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Gives each test a temporary folder for its library, thumbnails and pictures, and an empty
// window. A test names its paths with set_photo_library_paths before it calls make_list, so that
// the list reads the test's files and not those of the user.
class PhotoAlbumList : public ::testing::Test {
protected:
    fs::path folder;
    WindowRef window = nullptr;
    HIViewRef pane = nullptr;

    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::input::begin_script();
        // mkdtemp writes the chosen name over the six X characters, so it needs a writable string
        // and not a literal.
        std::string tmpl = (fs::temp_directory_path() / "lv-photos-XXXXXX").string();
        folder = ::mkdtemp(tmpl.data());
        fs::create_directories(folder / "photos");
        fs::create_directories(folder / "thumbs");
        fs::create_directories(folder / "Pictures");
        // The content begins at 100, 100 on the screen, which the test of the empty library adds
        // to its points by hand.
        Rect r { 100, 100, 400, 400 };
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute | kWindowCompositingAttribute,
                      &r, &window),
            noErr);
        ShowWindow(window);
    }
    void TearDown() override
    {
        DisposeWindow(window);
        // Events still queued would otherwise be delivered in the next test, to a window that is
        // gone.
        FlushEventQueue(GetMainEventQueue());
        lv::input::end_script();
        lv::test::reset_program_state();
        fs::remove_all(folder);
    }

    // A solid image of the colour, w x h pixels.
    static void image(const fs::path& path, lv::RasterFormat format, UInt32 colour, int w, int h)
    {
        // One row follows the other without padding, so the last number passed to the writer, the
        // row length, is the width again. A failed ASSERT leaves only this helper, and the calling
        // test goes on.
        std::vector<UInt32> pixels(std::size_t(w * h), colour);
        ASSERT_EQ(lv::write_raster_file(format, { pixels.data(), std::size_t(w), std::size_t(h), std::size_t(w) }, {},
                      path.string()),
            noErr);
    }
    // The library: "Holiday" with 12 photos, "Garden" with 3, an event without photos and
    // a photo without an event. Photo 2 has its own thumbnail (blue), the others none.
    std::string make_library()
    {
        std::string sql = "CREATE TABLE EventTable (id INTEGER PRIMARY KEY, name TEXT, primary_photo_id INTEGER);"
                          "CREATE TABLE PhotoTable (id INTEGER PRIMARY KEY, filename TEXT UNIQUE NOT NULL, title TEXT,"
                          " event_id INTEGER, exposure_time INTEGER);"
                          "INSERT INTO EventTable VALUES (1, 'Holiday', 1), (2, 'Garden', 13), (3, NULL, 0);";
        // Photos 1 to 12 go to event 1, 13 to 15 to event 2, and 16 gets event 0, which does not
        // exist. Event 3 has no photos at all, so two albums remain.
        for (int i = 1; i <= 16; ++i) {
            const fs::path photo = folder / "photos" / ("p" + std::to_string(i) + ".jpg");
            // Photo 3 is green and the others red, so a drawn cell shows which photo it holds.
            image(photo, lv::RasterFormat::JPEG, i == 3 ? 0xFF00C000u : 0xFFE02020u, 120, 80);
            // The others are given times of 100 plus their number, and photo 3 gets 0. Album 1
            // therefore runs 3, 1, 2, 4, 5 and so on to 12, and the expected captions and cells
            // depend on that order.
            const int event = i <= 12 ? 1 : i <= 15 ? 2 : 0;
            // The exposure times put photo 3 first in its album.
            sql += "INSERT INTO PhotoTable VALUES (" + std::to_string(i) + ", '" + photo.string() + "', 'Photo "
                + std::to_string(i) + "', " + std::to_string(event) + ", " + std::to_string(i == 3 ? 0 : 100 + i) + ");";
        }
        // The thumbnail's file name carries the photo's id, padded to sixteen digits. Its blue
        // differs from the red of photo 2 itself, so a drawn cell tells which of the two files was
        // used.
        image(folder / "thumbs" / "thumb0000000000000002.jpg", lv::RasterFormat::JPEG, 0xFF2040E0u, 60, 40);
        const std::string db = (folder / "photo.db").string();
        // An EXPECT, because an ASSERT cannot be used in a function that returns a value. Without
        // the sqlite3 tool the test fails here first.
        EXPECT_EQ(lv::test::run_program({ "sqlite3", db, sql }), 0);
        return db;
    }
    // Builds the list in a pane 280 by 200 and answers the scrolling view. The list's own state is
    // then found in gIPhotoListData.
    HIViewRef make_list()
    {
        HIViewRef content = nullptr;
        HIViewFindByID(HIViewGetRoot(window), kHIViewWindowContentID, &content);
        EXPECT_EQ(HIObjectCreate(kHIViewClassID, nullptr, &pane), noErr);
        HIViewAddSubview(content, pane);
        const HIRect frame = HIRectMake(10, 10, 280, 200);
        HIViewSetFrame(pane, &frame);
        HIViewSetVisible(pane, true);
        HIViewRef scroll = CreateIPhotoListView(window, pane);
        EXPECT_TRUE(scroll);
        EXPECT_TRUE(gIPhotoListData);
        return scroll;
    }
    // As a side effect the hit test stores the photo under the point in
    // gIPhotoListData->selection, which is what the tests read afterwards.
    ControlPartCode hit_test(float x, float y)
    {
        EventRef e = nullptr;
        CreateEvent(nullptr, kEventClassControl, kEventControlHitTest, GetCurrentEventTime(), 0, &e);
        const HIPoint p { x, y };
        SetEventParameter(e, kEventParamMouseLocation, typeHIPoint, sizeof p, &p);
        ControlPartCode part = 0;
        if (SendEventToEventTarget(e, GetControlEventTarget(gIPhotoListData->view)) == noErr)
            GetEventParameter(e, kEventParamControlPart, typeControlPartCode, nullptr, sizeof part, nullptr, &part);
        ReleaseEvent(e);
        return part;
    }
    std::string caption(SInt32 n)
    {
        // Begins as an empty string, so a call that leaves the text untouched comes back as "".
        Str255 text {};
        GetIPhotoCaption(n, text);
        return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    }
};

TEST_F(PhotoAlbumList, TheShotwellLibraryGivesItsAlbumsInRowsOfFive)
{
    lv::set_photo_library_paths(make_library(), (folder / "thumbs").string(), (folder / "Pictures").string());
    make_list();
    ASSERT_TRUE(LoadIPhotoAlbum());
    EXPECT_EQ(gIPhotoListData->albumCount, 2) << "events without photos are no albums";
    EXPECT_EQ(gIPhotoListData->photoCount, 12u);
    // Twelve photos in rows of five need three rows, the last with only two photos.
    EXPECT_EQ(gIPhotoListData->rowCount, 3u);
    EXPECT_EQ(caption(0), "Photo 3") << "photos go in the order they were taken";
    EXPECT_EQ(caption(11), "Photo 12");
    EXPECT_EQ(caption(12), "") << "a photo outside the album leaves the caption alone";
    EXPECT_EQ(lv::photo_image_path(1), (folder / "photos" / "p1.jpg").string());
    // Hit tests: columns are a fifth of the width, rows 56 high.
    HIRect bounds {};
    HIViewGetBounds(gIPhotoListData->view, &bounds);
    // The cells are derived from the real width of the list, so the cases hold whatever room the
    // scroll bar takes.
    const float w = bounds.size.width, pitch = w / 5;
    struct Case {
        float x, y;
        SInt32 photo;
    } cases[] = { { 1, 1, 0 }, { pitch + 1, 1, 1 }, { w - 0.5f, 1, 4 }, { w - 0.1f, 60, 9 }, { 10, 120, 10 },
        { pitch * 3 + 1, 150, 11 }, { pitch * 4 + 1, 170, 11 } };
    // The photo is row * 5 + column. At y 60 the row is 1, and the last column gives photo 9. Past
    // the end the answer stops at the last photo: y 150 in column 3 would be 13, and y 170 in
    // column 4 would be 19, but both give 11.
    for (const Case& c : cases) {
        EXPECT_EQ(hit_test(c.x, c.y), kListViewRowPart) << c.x << "," << c.y;
        EXPECT_EQ(gIPhotoListData->selection, c.photo) << c.x << "," << c.y;
    }
    EXPECT_EQ(gIPhotoListData->albumIndex, 0u);
    // Every album of the library can be chosen, and stays chosen across hit tests.
    MenuRef menu = nullptr;
    ASSERT_EQ(CreateNewMenu(600, 0, &menu), noErr);
    FillIPhotoAlbumMenu(menu);
    EXPECT_EQ(CountMenuItems(menu), 2);
    DisposeMenu(menu);
    // Album 1 holds photos 13 to 15, so the count drops to 3 and they fit in a single row. Caption
    // 2 is then Photo 15.
    ASSERT_TRUE(SetIPhotoAlbumIndex(1));
    EXPECT_EQ(gIPhotoListData->photoCount, 3u);
    EXPECT_EQ(gIPhotoListData->rowCount, 1u);
    hit_test(10, 10);
    EXPECT_EQ(gIPhotoListData->albumIndex, 1u);
    EXPECT_EQ(caption(2), "Photo 15");
    // With two albums the valid indexes are 0 and 1, and the call refuses the next one.
    EXPECT_FALSE(SetIPhotoAlbumIndex(2));
    // The full picture at 72 dpi.
    PicHandle picture = GetIPhotoPicture(0);
    ASSERT_TRUE(picture);
    Rect frame {};
    QDGetPictureBounds(picture, &frame);
    // At 72 dpi a pixel is one unit of the picture's frame, so the 120-pixel file gives a frame
    // 120 wide. The caller owns the picture and has to kill it.
    EXPECT_EQ(frame.right - frame.left, 120);
    KillPicture(picture);
    // The album has three photos, so index 3 is the first one outside it.
    EXPECT_EQ(GetIPhotoPicture(3), nullptr);
}

TEST_F(PhotoAlbumList, WithoutALibraryThePicturesFolderIsOneAlbum)
{
    // The files are made in the order b, a, c, so the captions below show that the folder is
    // sorted by name. They also show that the extension is dropped.
    image(folder / "Pictures" / "b.png", lv::RasterFormat::PNG, 0xFF0000FFu, 20, 20);
    image(folder / "Pictures" / "a.jpg", lv::RasterFormat::JPEG, 0xFF00FF00u, 20, 20);
    image(folder / "Pictures" / "c.tif", lv::RasterFormat::TIFF, 0xFFFF0000u, 20, 20);
    // The text file must not count as a photo. The unnamed stream closes at the end of the
    // statement, so the file is complete before the folder is read.
    std::ofstream(folder / "Pictures" / "notes.txt") << "not a photo";
    // A file that is no database counts as none.
    std::ofstream(folder / "broken.db") << "not a database";
    lv::set_photo_library_paths((folder / "broken.db").string(), "", (folder / "Pictures").string());
    make_list();
    ASSERT_TRUE(LoadIPhotoAlbum());
    EXPECT_EQ(gIPhotoListData->albumCount, 1);
    EXPECT_EQ(gIPhotoListData->photoCount, 3u);
    EXPECT_EQ(caption(0), "a");
    EXPECT_EQ(caption(2), "c");
    MenuRef menu = nullptr;
    ASSERT_EQ(CreateNewMenu(600, 0, &menu), noErr);
    FillIPhotoAlbumMenu(menu);
    // Stops the test here if the item is missing, since its text is copied next and the resulting
    // string released.
    ASSERT_EQ(CountMenuItems(menu), 1);
    CFStringRef name = nullptr;
    CopyMenuItemTextAsCFString(menu, 1, &name);
    char text[64] {};
    CFStringGetCString(name, text, sizeof text, kCFStringEncodingUTF8);
    CFRelease(name);
    DisposeMenu(menu);
    EXPECT_STREQ(text, "Pictures");
}

TEST_F(PhotoAlbumList, AnEmptyLibraryHasNoRowsAndClicksDoNothing)
{
    // none.db is never created and SetUp leaves the Pictures folder empty, so neither source has a
    // photo to offer.
    lv::set_photo_library_paths((folder / "none.db").string(), "", (folder / "Pictures").string());
    make_list();
    EXPECT_FALSE(LoadIPhotoAlbum());
    EXPECT_EQ(gIPhotoListData->rowCount, 0u);
    EXPECT_EQ(GetIPhotoPicture(0), nullptr);
    HIPoint p { 30, 30 };
    HIViewConvertPoint(&p, gIPhotoListData->view, nullptr);
    // In a filled list this point would be in the first row. Here the press has no photo under it,
    // and the chosen image id must stay 0.
    lv::input::mouse_down({ SInt16(100 + p.y), SInt16(100 + p.x) });
    lv::input::mouse_up({ SInt16(100 + p.y), SInt16(100 + p.x) });
    RunCurrentEventLoop(kEventDurationNoWait);
    EXPECT_EQ(gCurrentPhotoLibraryImageID, 0);
}

TEST_F(PhotoAlbumList, AClickChoosesThePhotoForTheWorkshopAndTheListShowsIt)
{
    lv::set_photo_library_paths(make_library(), (folder / "thumbs").string(), (folder / "Pictures").string());
    make_list();
    // The third photo of the second row.
    HIRect bounds {};
    HIViewGetBounds(gIPhotoListData->view, &bounds);
    const float pitch = bounds.size.width / 5;
    // Row 1 and column 2 give index 7. In the order 3, 1, 2, 4, 5, 6, 7, 8 that is photo 8, which
    // the caption confirms further down.
    HIPoint p { pitch * 2 + 20, 56 + 20 };
    HIViewConvertPoint(&p, gIPhotoListData->view, nullptr);
    Rect content {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    const Point at { SInt16(content.top + p.y), SInt16(content.left + p.x) };
    lv::input::mouse_down(at);
    lv::input::mouse_up(at);
    RunCurrentEventLoop(kEventDurationNoWait);
    // The id is 2000 plus the index 7 in the album, not the photo's number in the library.
    EXPECT_EQ(gCurrentPhotoLibraryImageID, 2007);
    EXPECT_EQ(gWorkshopImageFromPhotoLibrary, 1);
    // An album picture keeps its own number on the main fill.
    EXPECT_EQ(gCurrentStyleSettings.parts[kPartMainFill].partValue, 2007);
    // The style keeps the same picture as a negative number one further from zero: 2007 becomes
    // -2008.
    EXPECT_EQ(gCurrentStyleSettings.parts[kPartMainFill].imageID, -2008);
    CFStringRef shown = nullptr;
    // The control hands out a string that the caller must release. The list has put the caption
    // there in answer to the click.
    GetControlData(gIPhotoCaptionControl, 0, kControlStaticTextCFStringTag, sizeof shown, &shown, nullptr);
    ASSERT_TRUE(shown);
    char text[64] {};
    CFStringGetCString(shown, text, sizeof text, kCFStringEncodingUTF8);
    CFRelease(shown);
    EXPECT_STREQ(text, "Photo 8") << "the caption of the chosen photo (photo 3 comes first)";
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(window, pixels, width, height));
    lv::test::ImageView shot { pixels.data(), width, height, width };
    lv::test::write_png(lv::test::test_output_dir() + "/photo_album.png", shot);
    // Photo 3 (green) first; photo 2 shows its own thumbnail (blue) in the third cell.
    HIPoint cell0 { pitch / 2, 28 }, cell2 { pitch * 2.5f, 28 };
    HIViewConvertPoint(&cell0, gIPhotoListData->view, nullptr);
    HIViewConvertPoint(&cell2, gIPhotoListData->view, nullptr);
    // Both points are the middles of their cells, half of the 56 row height down. JPEG coding and
    // scaling shift the colours a little, so the checks below use wide limits on single channels
    // instead of exact values.
    const UInt32 green = shot.at(int(cell0.x), int(cell0.y)), blue = shot.at(int(cell2.x), int(cell2.y));
    EXPECT_GT((green >> 8) & 0xFF, 0xA0u) << std::hex << green;
    EXPECT_LT((green >> 16) & 0xFF, 0x40u) << std::hex << green;
    EXPECT_GT(blue & 0xFF, 0xA0u) << std::hex << blue;
    lv::test::Image expected;
    const std::string golden = lv::test::fixture_path("views/photo_album.png");
    ASSERT_TRUE(lv::test::read_png(golden, expected)) << golden;
    EXPECT_TRUE(lv::test::ImagesMatch("photo_album", shot, expected.view(), 12));
}

}
