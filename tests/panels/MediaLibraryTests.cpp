// The media-library panel: the documents tab's folder scan and thumbnails, the music tab's
// playlists and song lists, and the panel's open, import and search.
#include "cocoa/CocoaServices.h"
#include "documents/OpenModeFlags.h"
#include "foundation/QDStateSavers.h"
#include "panels/MediaBrowser.h"
#include "panels/medialibrary/DocumentThumbnails.h"
#include "panels/medialibrary/SongLists.h"
#include "panels/medialibrary/ZQLibraryFolderParser.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Resources.h"
#include "platform/files/TempFolder.h"
#include "platform/media/RasterFiles.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/AppleEvents.h"
#include "support/PortPixels.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using lv::test::TempFolder;

// A picture of a filled rectangle of the given frame.
PicHandle rectangle_picture(const Rect& frame)
{
    // OpenPicture records drawing commands rather than pixels, so a one-point world is port enough
    // for a frame of whatever size. The caller owns the returned handle and ends it with
    // KillPicture.
    GWorldPtr world = nullptr;
    const Rect one { 0, 0, 1, 1 };
    EXPECT_EQ(NewGWorld(&world, 32, &one, nullptr, nullptr, 0), noErr);
    PicHandle picture = nullptr;
    {
        // The inner block ends the saver's life before DisposeGWorld, so the world is no longer
        // the current port when it goes.
        StSaveGWorld saved(world);
        picture = OpenPicture(&frame);
        Rect r = frame;
        PaintRect(&r);
        ClosePicture();
    }
    DisposeGWorld(world);
    return picture;
}

// A single-file document of the program: Finder information 'ZQDC'/'ZQLR' and, when given,
// the bytes of its first 'PICT'.
void write_old_document(const std::string& path, const std::string* pict, OSType type = FOUR_CHAR_CODE("ZQDC"))
{
    std::ofstream(path, std::ios::binary) << "old document";
    // A failed ASSERT leaves this helper but not the test that called it, which then runs on with
    // a half-made file.
    FSSpec fileSpec {};
    ASSERT_EQ(lv::spec_from_path(path, &fileSpec), noErr);
    FSpCreateResFile(&fileSpec, FOUR_CHAR_CODE("ZQLR"), type, 0);
    FInfo info {};
    (void)FSpGetFInfo(&fileSpec, &info); // a file without its information starts from none
    // The creator stays 'ZQLR' whatever type is passed in, so "Stranger" differs from a listed
    // document by its type alone.
    info.fdType = type;
    info.fdCreator = FOUR_CHAR_CODE("ZQLR");
    ASSERT_EQ(FSpSetFInfo(&fileSpec, &info), noErr);
    // A null pointer gives a file without a 'PICT', which is how "Old Plain" comes to need the
    // placeholder.
    if (!pict)
        return;
    // AddResource writes to the current resource file, so the new file is made current first and
    // the former one is put back after closing.
    const ResFileRefNum saved = CurResFile();
    const ResFileRefNum file = FSpOpenResFile(&fileSpec, fsRdWrPerm);
    ASSERT_NE(file, -1);
    UseResFile(file);
    Handle h = NewHandle(Size(pict->size()));
    std::copy(pict->begin(), pict->end(), *h);
    const unsigned char noName[1] = { 0 };
    // From here the handle belongs to the resource file. CloseResFile writes it out and releases
    // it, so disposing of it here as well would free it twice.
    AddResource(h, FOUR_CHAR_CODE("PICT"), 128, noName);
    CloseResFile(file);
    UseResFile(saved);
}

// A PicHandle's block has the same layout as a 'PICT' resource, so its bytes can go into a fork
// unchanged. They are copied out before KillPicture frees the block.
std::string picture_bytes(const Rect& frame)
{
    PicHandle picture = rectangle_picture(frame);
    Handle h = Handle(picture);
    std::string bytes(reinterpret_cast<const char*>(*h), std::size_t(GetHandleSize(h)));
    KillPicture(picture);
    return bytes;
}

// The whole image is one opaque colour. The drawing test at the end looks for the same 3070C0 on
// screen, so the two must change together.
void write_png(const std::string& path, std::size_t width, std::size_t height)
{
    std::vector<UInt32> pixels(width * height, 0xFF3070C0u);
    ASSERT_EQ(lv::write_raster_file(lv::RasterFormat::PNG, { pixels.data(), width, height, width }, {}, path), noErr);
}

// No picture gives a rectangle of zeros, so the case tables can state "no thumbnail" as a size of
// 0 by 0.
Rect bounds_of(PicHandle picture)
{
    Rect r {};
    if (picture)
        QDGetPictureBounds(picture, &r);
    return r;
}

// The order of the records is kept, so comparing captions checks the sorting as well as the choice
// of items.
std::vector<std::string> captions(const std::vector<LibraryDocumentRecord>& records)
{
    std::vector<std::string> out;
    for (const LibraryDocumentRecord& r : records)
        out.push_back(r.caption);
    return out;
}

// The documents folder of the tests:
//   Letters/            a plain folder with a package in it
//   Letters/Note.zqdx   a package without a Quick Look picture, its contents' fork has one
//   Loop -> .           a link back to the top: the scan must end
//   Other.rtfd/         another program's package: neither listed nor entered
//   Poster.ZQDX/        a package in capitals with QuickLook/Thumbnail.png
//   Old Plain           an old document without a 'PICT'
//   Old Picture         an old document with one
//   Old Damaged         an old document whose 'PICT' is garbage
//   Stranger            a file of another program's type
//   readme.txt, .Hidden.zqdx
struct MediaLibraryTest : ::testing::Test {
    TempFolder temp;
    std::string docs;

    void SetUp() override
    {
        // The browser is shared and the open flags are globals, so the state is reset on both
        // sides of a test. GoogleTest runs TearDown even after a failed ASSERT in the body.
        lv::test::reset_program_state();
        docs = temp / "Lettrovane Documents";
        fs::create_directories(docs + "/Letters/Note.zqdx/contents");
        // The inner package has a name the scan would list, so entering Other.rtfd by mistake
        // would show up as an extra document.
        fs::create_directories(docs + "/Other.rtfd/Inner.zqdx");
        fs::create_directories(docs + "/Poster.ZQDX/QuickLook");
        fs::create_directories(docs + "/.Hidden.zqdx");
        // Followed blindly, this link gives Loop/Loop/Loop and so on. The scan has to recognise a
        // folder it has already been in.
        fs::create_directory_symlink(docs, docs + "/Loop");
        write_png(docs + "/Poster.ZQDX/QuickLook/Thumbnail.png", 40, 30);
        // A Rect is top, left, bottom, right, so this is 60 high and 80 wide. The fixture's
        // pictures differ in size, and a thumbnail's bounds therefore tell which source it came
        // from.
        const std::string note = picture_bytes({ 0, 0, 60, 80 });
        write_old_document(docs + "/Letters/Note.zqdx/contents/ZQDoc.zqx", &note);
        write_old_document(docs + "/Old Plain", nullptr);
        const std::string old = picture_bytes({ 0, 0, 50, 70 });
        write_old_document(docs + "/Old Picture", &old);
        // The length 16 is given because the bytes contain zeros, and a string built without it
        // would stop at the first one. With the 40 filler bytes the resource is 56 bytes long.
        const std::string garbage = std::string("\x00\x40\x00\x00\x00\x00\x7f\xff\x7f\xff\x00\x11\x02\xff\x0c\x00", 16)
            + std::string(40, '\xA1');
        write_old_document(docs + "/Old Damaged", &garbage);
        write_old_document(docs + "/Stranger", nullptr, FOUR_CHAR_CODE("TEXT"));
        std::ofstream(docs + "/readme.txt") << "notes";
    }
    void TearDown() override { lv::test::reset_program_state(); }
};

TEST_F(MediaLibraryTest, TheScanListsPackagesAndOldDocumentsFolderByFolderAndEndsOnALinkCycle)
{
    // The parser hands back an owned tree. A folder's documents are in images and its subfolders
    // in children, which are checked separately below.
    std::unique_ptr<LibraryFolderNode> root = ZQLibraryFolderParser(docs).parseDatabase();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name, "Lettrovane Documents");
    EXPECT_EQ(root->iconName, "lettrovane");
    EXPECT_EQ(captions(root->images), (std::vector<std::string> { "Old Damaged", "Old Picture", "Old Plain", "Poster.ZQDX" }))
        << "hidden items, other programs' packages and files, and plain files are left out";
    ASSERT_EQ(root->children.size(), 1u) << "the link back to the top adds no folder";
    const LibraryFolderNode& letters = root->children[0];
    EXPECT_EQ(letters.name, "Letters");
    EXPECT_EQ(letters.iconName, "folder");
    EXPECT_EQ(captions(letters.images), (std::vector<std::string> { "Note.zqdx" }));
    EXPECT_TRUE(letters.children.empty()) << "a package is never entered";
    for (const LibraryDocumentRecord& r : root->images)
        EXPECT_EQ(r.hasDate, r.caption != "Poster.ZQDX") << r.caption << ": only single files carry their date";

    EXPECT_FALSE(ZQLibraryFolderParser(temp / "missing").parseDatabase()) << "no folder, no tree";
}

// The fixture's Loop is still there, so this also shows that the scan tells a link to a new folder
// from one leading back: Archive and Letters are the two children.
TEST_F(MediaLibraryTest, ALinkToAFolderOutsideIsScannedLikeTheFolderItself)
{
    const std::string archive = temp / "Archive";
    fs::create_directories(archive + "/Old.zqdx");
    fs::create_directory_symlink(archive, docs + "/Archive");
    std::unique_ptr<LibraryFolderNode> root = ZQLibraryFolderParser(docs).parseDatabase();
    ASSERT_TRUE(root);
    ASSERT_EQ(root->children.size(), 2u);
    EXPECT_EQ(root->children[0].name, "Archive");
    ASSERT_EQ(root->children[0].images.size(), 1u);
    // The path is expected through the link's resolved target, not as docs/Archive/Old.zqdx. The
    // canonical form is also needed when the temporary folder is itself reached through a link.
    EXPECT_EQ(root->children[0].images[0].imagePath, fs::canonical(archive).string() + "/Old.zqdx");
}

TEST_F(MediaLibraryTest, ThumbnailsComeFromQuickLookThenTheFirstPictureThenThePlaceholder)
{
    struct Case {
        const char* name;
        Rect frame;  // empty: no thumbnail
    };
    const Case cases[] = {
        { "Poster.ZQDX", { 0, 0, 30, 40 } },          // Quick Look picture, any case of "zqdx"
        { "Letters/Note.zqdx", { 0, 0, 60, 80 } },    // the contents file's first 'PICT'
        { "Old Picture", { 0, 0, 50, 70 } },          // its own first 'PICT'
        { "Old Plain", { 0, 0, 128, 128 } },          // the oval placeholder
        { "Stranger", {} },                           // another program's file
        { "readme.txt", {} },
    };
    for (const Case& c : cases) {
        // The paths are passed directly, without a scan, so the function has to refuse foreign
        // files by itself.
        PicHandle picture = MakeDocumentThumbnail(docs + "/" + c.name);
        const Rect got = bounds_of(picture);
        EXPECT_EQ(got.bottom - got.top, c.frame.bottom - c.frame.top) << c.name;
        EXPECT_EQ(got.right - got.left, c.frame.right - c.frame.left) << c.name;
        // The frame's right edge doubles as the flag for "a picture is expected": it is 0 in the
        // two rows with empty braces.
        EXPECT_EQ(picture != nullptr, c.frame.right > 0) << c.name;
        if (picture)
            KillPicture(picture);
    }
}

// The wide image is scaled by 240/600 = 0.4, which turns 600 by 300 into 240 by 120. The 20 by 50
// one is not enlarged. A .png name on plain text gives no picture.
TEST_F(MediaLibraryTest, AnImageIsMadeSmallKeepingItsShapeAndASmallOneKeepsItsSize)
{
    write_png(temp / "wide.png", 600, 300);
    write_png(temp / "small.png", 20, 50);
    std::ofstream(temp / "fake.png") << "not a picture";
    struct Case {
        const char* name;
        // Height comes before width here, the reverse of write_png's arguments.
        SInt16 height, width;
    };
    for (const Case& c : { Case { "wide.png", 120, 240 }, Case { "small.png", 50, 20 }, Case { "fake.png", 0, 0 } }) {
        PicHandle picture = ImageFileThumbnail(temp / c.name);
        const Rect r = bounds_of(picture);
        EXPECT_EQ(r.bottom - r.top, c.height) << c.name;
        EXPECT_EQ(r.right - r.left, c.width) << c.name;
        // The limit is 115200 bytes of pixels plus 4096 for the rest. The full 600 by 300 image at
        // four bytes a pixel would take 720000, so a picture that merely scales the original when
        // drawn fails.
        EXPECT_LT(GetHandleSize(Handle(picture)), 240 * 120 * 4 + 4096) << c.name << ": the picture keeps small pixels";
        if (picture)
            KillPicture(picture);
    }
}

TEST_F(MediaLibraryTest, AHostilePictureIsDrawnIntoItsCellWithoutHarm)
{
    PicHandle picture = MakeDocumentThumbnail(docs + "/Old Damaged");
    ASSERT_TRUE(picture) << "the fork has a 'PICT': it is the thumbnail";
    GWorldPtr world = nullptr;
    const Rect cell { 0, 0, 96, 96 };
    ASSERT_EQ(NewGWorld(&world, 32, &cell, nullptr, nullptr, 0), noErr);
    {
        // No pixels are compared afterwards. What the damaged data paints is left open, and the
        // test is that playback comes back at all.
        StSaveGWorld saved(world);
        // The picture claims 32767 points square; it is played scaled into the cell only.
        DrawPicture(picture, &cell);
    }
    DisposeGWorld(world);
    KillPicture(picture);
}

TEST(ThumbnailQueue, TheNewestRequestIsServedFirstAndARepeatMovesToTheEnd)
{
    ThumbnailQueue queue;
    EXPECT_TRUE(queue.request("a"));
    EXPECT_TRUE(queue.request("b"));
    EXPECT_TRUE(queue.request("c"));
    // The order waiting is now b, c, a. False means "not newly added", although the call did move
    // the path.
    EXPECT_FALSE(queue.request("a")) << "waiting already";
    std::string path;
    ASSERT_TRUE(queue.take(&path));
    EXPECT_EQ(path, "a");
    EXPECT_TRUE(queue.making("a"));
    EXPECT_FALSE(queue.request("a")) << "being made: queued once more, not new";
    // The repeat made during the work comes out again as the newest, before c and b, so a change
    // during the making is not lost.
    ASSERT_TRUE(queue.take(&path));
    EXPECT_EQ(path, "a");
    // A single finished call follows two takes of the same path, and the older requests are then
    // served from the newest back: c, then b.
    queue.finished("a");
    ASSERT_TRUE(queue.take(&path));
    EXPECT_EQ(path, "c");
    ASSERT_TRUE(queue.take(&path));
    EXPECT_EQ(path, "b");
    EXPECT_FALSE(queue.take(&path));
}

TEST(SongLists, LinesCarryTheChosenPartsAndTimesRoundToWholeSeconds)
{
    struct Case {
        double ms;
        const char* time;
    };
    // Rounding has to come before the split into minutes: 59500 ms is 59.5 s, rounds to 60 and
    // reads 1:00, where the other order would give 0:60. A negative time counts as zero.
    for (const Case& c : { Case { 59500, "1:00" }, Case { 600000, "10:00" }, Case { 245000, "4:05" }, Case { 0, "0:00" },
             Case { 499, "0:00" }, Case { 500, "0:01" }, Case { -5, "0:00" } })
        EXPECT_EQ(FormatTrackTime(c.ms), c.time) << c.ms;

    const MusicTrack song { "Song", "Band", 245000, "/m/song.ogg" };
    struct Line {
        SongListOptions options;
        const char* line;
    };
    // The options are, in order, number, artist, time and capitals. 245000 ms is 245 s, or 4
    // minutes and 5 seconds.
    const Line lines[] = {
        { { true, true, true, true }, "3. SONG - BAND - 4:05" },
        { { false, false, false, false }, "Song" },
        { { false, false, true, false }, "Song - 4:05" },
        { { false, true, false, false }, "Song - Band" },
        { { true, false, false, false }, "3. Song" },
    };
    for (const Line& l : lines)
        EXPECT_EQ(SongListLine(song, 3, l.options), l.line);

    MusicPlaylist list { "Mix", "/m/mix.m3u", { { "One", "", 1000, "" }, { "Two", "", 2000, "" } } };
    // Numbers start at 1, and the line break stands between the lines, with none after the last.
    EXPECT_EQ(SongListText(list, { true, false, false, false }), "1. One\n2. Two");
    EXPECT_EQ(SongListText(MusicPlaylist {}, {}), "") << "no tracks, an empty list";
}

TEST(SongLists, PlaylistsAreReadFromM3UAndXSPF)
{
    TempFolder temp;
    // EXTINF gives whole or broken seconds and then "artist - title". The blank line must not
    // become a track, and the second location has no EXTINF before it.
    std::ofstream(temp / "b road.m3u") << "#EXTM3U\n#EXTINF:245,Band - Song\nsongs/song.ogg\n\n/abs/other.mp3\n";
    // Unlike M3U, XSPF counts durations in milliseconds. The location is a URL, so %20 has to turn
    // into a space, and the title's entity into a plain ampersand.
    std::ofstream(temp / "a.xspf") << "<?xml version=\"1.0\"?><playlist version=\"1\"><title>Night &amp; Day</title>"
                                      "<trackList><track><location>file:///m/a%20b.ogg</location><title>Tune</title>"
                                      "<creator>Duo</creator><duration>59500</duration></track></trackList></playlist>";
    std::ofstream(temp / "broken.xspf") << "<playlist><trackList><track><title>never closed";
    std::ofstream(temp / "notes.txt") << "not a playlist";
    const std::vector<MusicPlaylist> lists = lv::read_music_playlists(temp.path());
    // Three of the four files count: the .txt is passed over, but the broken playlist keeps its
    // place. The order expected matches the file names: a, b road, broken.
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0].name, "Night & Day");
    ASSERT_EQ(lists[0].tracks.size(), 1u);
    EXPECT_EQ(lists[0].tracks[0].location, "/m/a b.ogg");
    EXPECT_EQ(SongListLine(lists[0].tracks[0], 1, { false, true, true, false }), "Tune - Duo - 1:00");
    // An M3U file has no title here, so the list is called after its file without the extension.
    ASSERT_EQ(lists[1].name, "b road");
    ASSERT_EQ(lists[1].tracks.size(), 2u);
    EXPECT_EQ(lists[1].tracks[0].name, "Song");
    EXPECT_EQ(lists[1].tracks[0].artist, "Band");
    EXPECT_EQ(lists[1].tracks[0].totalTime, 245000);
    // A relative location is resolved against the playlist's own folder, not the program's working
    // directory.
    EXPECT_EQ(lists[1].tracks[0].location, temp / "songs/song.ogg");
    EXPECT_EQ(lists[1].tracks[1].name, "other") << "without #EXTINF the file's name";
    EXPECT_TRUE(lists[2].tracks.empty()) << "a damaged playlist has no tracks";
}

TEST_F(MediaLibraryTest, MakeFSSpecFromPathFillsTheSpecificationOnlyForAnItemThatExists)
{
    FSSpec fileSpec {};
    // A Pascal string "x", with its length in the first byte, serves as a marker to show whether a
    // failing call wrote to the name.
    fileSpec.name[0] = 1;
    fileSpec.name[1] = 'x';
    CFStringRef missing = CFStringCreateWithCString(nullptr, (docs + "/nothing").c_str(), kCFStringEncodingUTF8);
    EXPECT_EQ(MakeFSSpecFromPath(missing, &fileSpec), fnfErr);
    EXPECT_EQ(fileSpec.name[1], 'x') << "a failure leaves the FSSpec as it was";
    CFRelease(missing);
    CFStringRef poster = CFStringCreateWithCString(nullptr, (docs + "/Poster.ZQDX").c_str(), kCFStringEncodingUTF8);
    EXPECT_EQ(MakeFSSpecFromPath(poster, &fileSpec), noErr);
    // The items are compared rather than the strings, since a path rebuilt from an FSSpec may be
    // spelled differently from the one put in.
    EXPECT_TRUE(lv::paths_name_same_item(lv::path_from_spec(fileSpec), docs + "/Poster.ZQDX"));
    CFRelease(poster);
    EXPECT_EQ(MakeFSSpecFromPath(nullptr, &fileSpec), paramErr);
}

TEST_F(MediaLibraryTest, ThePanelSearchesOpensAndImportsThroughAnOpenEventToItself)
{
    ZQMediaBrowserController* browser = ZQMediaBrowserController::sharedBrowserWithDelegate(nullptr);
    ASSERT_TRUE(browser->window());
    EXPECT_FALSE(IsWindowVisible(browser->window()));
    // The folders are documents, a photo database, pictures and music. The last three name nothing
    // in the temporary folder, so the results do not depend on the machine's own libraries.
    browser->setLibraryFolders(docs, temp / "none.db", temp / "none", temp / "none");
    browser->showTab(ZQMediaBrowserController::Tab::Documents);
    // This is a reference into the browser, so the later uses of entries see the list as each
    // search leaves it.
    const auto& entries = browser->entries();
    ASSERT_EQ(entries.size(), 5u) << "the folder, then four documents";
    EXPECT_EQ(entries[0].kind, ZQMediaBrowserController::Entry::Kind::Folder);
    EXPECT_EQ(browser->imageCountString(), "4 documents");

    browser->setSearchString("poster");
    // The search ignores case and keeps the folder at index 0, which is why the one match is at
    // index 1. It was at index 4 before.
    ASSERT_EQ(browser->imageCount(), 1u);
    EXPECT_EQ(browser->imageCountString(), "1 document");
    const UInt32 poster = 1;
    EXPECT_EQ(entries[poster].caption, "Poster.ZQDX") << "the index is the filtered list's";

    // The events are counted but not handled in this test, so the count adds up from zero: 1 after
    // the import, 2 after the open.
    lv::reset_apple_events();
    EXPECT_FALSE(browser->openOrImportZQDoc(0, false)) << "a folder is no document";
    ASSERT_TRUE(browser->openOrImportZQDoc(poster, true));
    EXPECT_EQ(gImportFlag, 1) << "import: the open path merges into the current document";
    EXPECT_EQ(lv::pending_apple_events(), 1u);
    // The flag is a global that outlives the call, so a plain open has to set it back to 0 or it
    // would still merge.
    ASSERT_TRUE(browser->openOrImportZQDoc(poster, false));
    EXPECT_EQ(gImportFlag, 0);
    EXPECT_EQ(lv::pending_apple_events(), 2u);
    // The entry stays in the list after its package is gone, so the path must be checked at the
    // time of opening.
    fs::remove_all(docs + "/Poster.ZQDX");
    EXPECT_FALSE(browser->openOrImportZQDoc(poster, false)) << "a path that names nothing sends nothing";
    EXPECT_EQ(lv::pending_apple_events(), 2u);
    lv::reset_apple_events();

    // An empty search brings the whole list back, with Letters at index 0 to enter.
    browser->setSearchString("");
    ASSERT_TRUE(browser->enterEntry(0));
    EXPECT_EQ(browser->levelTitle(), "Lettrovane Documents > Letters");
    EXPECT_EQ(browser->imageCountString(), "1 document");
    EXPECT_TRUE(browser->goUp());
    EXPECT_FALSE(browser->goUp()) << "nothing above the top";
}

TEST_F(MediaLibraryTest, ThumbnailsAreMadeNewestFirstAndKeptUntilTheLibraryIsReadAgain)
{
    ZQMediaBrowserController* browser = ZQMediaBrowserController::sharedBrowserWithDelegate(nullptr);
    browser->setLibraryFolders(docs, temp / "none.db", temp / "none", temp / "none");
    browser->showTab(ZQMediaBrowserController::Tab::Documents);
    // Index 0 is the folder, so the requests begin at 1. Asking returns null and queues the work,
    // in the order Old Damaged, Old Picture, Old Plain, Poster.ZQDX.
    for (UInt32 i = 1; i < browser->entries().size(); ++i)
        EXPECT_FALSE(browser->thumbnailForEntry(i)) << "asked for, not made yet";
    // With a limit of one, a single thumbnail is made, so the next two checks can tell which
    // request was served first.
    EXPECT_TRUE(browser->drainThumbnails(1));
    const UInt32 last = UInt32(browser->entries().size() - 1);
    EXPECT_TRUE(browser->thumbnailForEntry(last)) << "the last asked is made first";
    EXPECT_FALSE(browser->thumbnailForEntry(1));
    // The call returns false once nothing is waiting, which ends the loop.
    while (browser->drainThumbnails(8)) { }
    for (UInt32 i = 1; i <= last; ++i)
        EXPECT_TRUE(browser->thumbnailForEntry(i)) << browser->entries()[i].caption;
    browser->reload();
    EXPECT_FALSE(browser->thumbnailForEntry(1)) << "read again: made again";
}

TEST_F(MediaLibraryTest, ThePhotosTabListsThePicturesFolderAndTheMusicTabItsPlaylists)
{
    const std::string pictures = temp / "Pictures";
    const std::string music = temp / "Music";
    fs::create_directories(pictures);
    fs::create_directories(music);
    write_png(pictures + "/beach.png", 20, 10);
    write_png(pictures + "/hill.png", 10, 20);
    std::ofstream(music + "/mix.m3u") << "#EXTINF:59.5,Band - Song\nsong.ogg\n";
    ZQMediaBrowserController* browser = ZQMediaBrowserController::sharedBrowserWithDelegate(nullptr);
    browser->setLibraryFolders(docs, temp / "none.db", pictures, music);
    browser->showTab(ZQMediaBrowserController::Tab::Photos);
    // With a single album there is no folder entry, so the photos begin at index 0: beach.png,
    // then hill.png.
    ASSERT_EQ(browser->entries().size(), 2u) << "one album is shown open";
    EXPECT_EQ(browser->imageCountString(), "2 photos");
    EXPECT_TRUE(browser->selectedPhotoPaths().empty());
    ASSERT_TRUE(browser->selectEntry(1));
    EXPECT_EQ(browser->selectedPhotoPaths(), (std::vector<std::string> { pictures + "/hill.png" }));
    lv::reset_apple_events();
    ASSERT_TRUE(browser->openOrImportImageToZQDoc(1, true));
    EXPECT_EQ(gImportFlag, 1);
    EXPECT_EQ(gOpenAsTemplateFlag, 0);
    EXPECT_EQ(lv::pending_apple_events(), 1u);
    // As a template: a new untitled document, never an import, whatever was asked before.
    ASSERT_TRUE(browser->openOrImportImageToZQDoc(1, true, true));
    // The template argument wins over the import argument, though both are true here, and it also
    // clears the flag left at 1 by the call before.
    EXPECT_EQ(gImportFlag, 0);
    EXPECT_EQ(gOpenAsTemplateFlag, 1);
    EXPECT_EQ(gImportObjectsFlag, 0);
    EXPECT_EQ(lv::pending_apple_events(), 2u);
    fs::remove(pictures + "/hill.png");
    // The successful call above left this at 1. It is cleared by hand so that the check below can
    // show that a failed call does not set it.
    gOpenAsTemplateFlag = 0;
    EXPECT_FALSE(browser->openOrImportImageToZQDoc(1, false, true)) << "a photo that is gone sends nothing";
    EXPECT_EQ(lv::pending_apple_events(), 2u);
    EXPECT_EQ(gOpenAsTemplateFlag, 0) << "nor sets the template mode for the next open";
    lv::reset_apple_events();

    browser->showTab(ZQMediaBrowserController::Tab::Music);
    ASSERT_EQ(browser->entries().size(), 1u);
    EXPECT_EQ(browser->songListText(), "") << "no playlist chosen";
    ASSERT_TRUE(browser->selectEntry(0));
    browser->setSongListOptions({ true, false, true, true });
    // The playlist's 59.5 seconds are kept as a fraction when read and rounded when shown, which
    // gives 1:00.
    EXPECT_EQ(browser->songListText(), "1. SONG - 1:00");
    // The chosen entry is now a playlist, and its selection must not be taken for a photo's.
    EXPECT_TRUE(browser->selectedPhotoPaths().empty());
}

TEST_F(MediaLibraryTest, ShowingThePanelDrawsTheFolderAndTheDocumentsThumbnails)
{
    ZQMediaBrowserController* browser = ZQMediaBrowserController::sharedBrowserWithDelegate(nullptr);
    browser->setLibraryFolders(docs, temp / "none.db", temp / "none", temp / "none");
    WindowRef w = browser->window();
    ShowWindow(w);
    // The test asks for no thumbnail itself, so the requests have to come from the panel. They are
    // used up before the pixels are read.
    while (browser->drainThumbnails(8)) { }
    // An index of -1 names no entry, so no selection is drawn over the sampled points.
    browser->selectEntry(-1);
    const lv::test::ImageView pixels = lv::test::window_pixels(w, "media-panel.png");
    // The rightmost sample is at x = 4 * 132 + 66 = 594, so a narrower image would be read outside
    // its row.
    ASSERT_GT(pixels.width, 600);
    // Five cells across: the folder's tan in the first, the Quick Look picture's blue in the
    // middle of the fifth (Poster.ZQDX), the old document's black rectangle in the third.
    auto at = [&](int x, int y) { return pixels.pixels[pixels.rowWords * std::size_t(y) + std::size_t(x)] & 0xFFFFFF; };
    const int cell = 660 / 5, middle = 22 + 50;
    // The samples sit at half a cell, at x = 66, 330 and 594, for entries 0, 2 and 4. The mask in
    // the helper drops the top byte, so alpha does not matter.
    EXPECT_EQ(at(cell / 2, middle), 0xE6C878u) << std::hex << at(cell / 2, middle);
    EXPECT_EQ(at(2 * cell + cell / 2, middle), 0u) << std::hex << at(2 * cell + cell / 2, middle);
    EXPECT_EQ(at(4 * cell + cell / 2, middle), 0x3070C0u) << std::hex << at(4 * cell + cell / 2, middle);
    // The window belongs to the shared browser, and another test expects to find it hidden.
    HideWindow(w);
}

}
