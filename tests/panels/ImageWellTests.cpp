// The fill-series image wells copying pictures into the document package: names that
// never take over another image's file, the catalogue the package keeps, the cell the
// image lands in, thumbnails that stand upright, and what a well hands out when dragged.
#include "panels/wells/ImageWell.h"

#include "documents/DocumentPackage.h"
#include "documents/FillSeriesImages.h"
#include "documents/ImageCatalog.h"
#include "model/ObjectAccess.h"
#include "model/ObjectKinds.h"
#include "model/WindowControlBlock.h"
#include "panels/PanelServices.h"
#include "platform/media/RasterFiles.h"
#include "platform/toolbox/Drag.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MacWindows.h"
#include "support/CatalogueImages.h"
#include "support/DocumentFixture.h"
#include "support/ImagePredicate.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Drives the image wells against a document package on disk and checks the package folder, the
// catalogue in memory, the text's fill-series cells and the well itself. The fixture makes a
// document with a shown window and a separate folder for source pictures. Tests that fill cells
// first name a text as the wells' target, then give a well its cell number and hand it a file or
// bytes. The catalogue key ties the places together: well and cell hold it, and the catalogue
// finds the file name and use count by it. The last fixture replays scripted mouse drags over a
// preview well.
std::string bytes_of(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void write_png(const fs::path& path, int width, int height, UInt32 colour)
{
    std::vector<UInt32> pixels(std::size_t(width * height), colour);
    // A failed ASSERT leaves just this helper, so the calling test goes on and fails later where
    // it misses the file.
    ASSERT_EQ(lv::write_raster_file(lv::RasterFormat::PNG,
                  { pixels.data(), std::size_t(width), std::size_t(height), std::size_t(width) }, {}, path.string()),
        noErr);
}

struct ImageWells : lv::test::DocumentTest {
    fs::path outside;
    WindowRef window = nullptr;
    std::string contents;

    void SetUp() override
    {
        // The base class comes first, since the steps below work on m_block.
        DocumentTest::SetUp();
        std::string tmpl = (fs::temp_directory_path() / "lv-wells-XXXXXX").string();
        // mkdtemp changes the X's inside the string's own buffer; the length stays the same.
        outside = ::mkdtemp(tmpl.data());
        // Success is 1 here, unlike the calls below that answer noErr.
        ASSERT_EQ(CreateTemporaryFolder(), 1);
        // A Pascal string: the length byte 1, then the one character of the name.
        lv::test::start_document_package(m_block.get(), "\x01" "W");
        Rect r { 100, 100, 400, 400 };
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute, &r, &window), noErr);
        // The wells copy into the package of a shown document. One test hides this window again to
        // see what happens without one.
        ShowWindow(window);
        m_block->wWindow = { lv::window_reference(window) };
        m_block->wWindowKind = kDocumentWindowKind;
        contents = lv::document_contents_folder(m_block.get());
        // An empty folder would turn the paths built from it into relative ones, and the tests
        // would look in the current directory.
        ASSERT_FALSE(contents.empty());
    }
    void TearDown() override
    {
        // The target is an object of the current list, so it is cleared before that list is
        // disposed of.
        lv::set_image_well_target(nullptr);
        lv::test::dispose_current_list();
        // The working copy and the catalogue are both reached through m_block, so they go before
        // the base class tears down. The temporary folder is released after them.
        EXPECT_EQ(DeleteDocumentWorkingCopy(m_block.get()), noErr);
        DisposeImageCatalog(m_block.get());
        // Taken out of the block before the window is disposed of, so that the block does not
        // refer to a dead window.
        m_block->wWindow = {};
        DisposeWindow(window);
        lv::release_temporary_folder();
        fs::remove_all(outside);
        DocumentTest::TearDown();
    }
    ImageCatalog& catalogue() { return *DocumentImageCatalog(m_block.get()); }
    const ImageCatalogEntry* entry(SInt32 key)
    {
        // find and not operator[], which would add an entry for an unknown key and spoil the tests
        // that count entries.
        auto it = catalogue().images.find(key);
        return it == catalogue().images.end() ? nullptr : &it->second;
    }
    // A text whose series the wells show, and a cell well of it.
    ObjectRecHandle text_target()
    {
        ObjectRecHandle t = make(kTextObject);
        lv::set_image_well_target(t);
        return t;
    }
};

TEST_F(ImageWells, ADroppedFileBecomesTheCellsImageAndTheTextAnImageSeries)
{
    ObjectRecHandle text = text_target();
    write_png(outside / "leaf.png", 300, 150, 0xFF20A040u);
    ZQImageView well;
    // Wells number the cells from kFirstCellIndex, so this one stands for fillSeriesImages[3].
    well.setImageIndex(ZQImageView::kFirstCellIndex + 3);
    // other.png was not written. The drop succeeds all the same, because the second path is not
    // used.
    ASSERT_TRUE(well.performDrop({ (outside / "leaf.png").string(), (outside / "other.png").string() }, {}));
    const SInt32 key = well.imageKey();
    // The key of a package image lies in this range. A library picture id, such as the 7 in the
    // clearing test, lies outside it.
    ASSERT_TRUE(key >= 32500 && key <= 32765) << key;
    ASSERT_NE(entry(key), nullptr);
    EXPECT_EQ(entry(key)->name, "leaf.png");
    EXPECT_EQ(bytes_of(fs::path(contents) / "leaf.png"), bytes_of(outside / "leaf.png")) << "copied whole";
    EXPECT_FALSE(fs::exists(fs::path(contents) / "other.png")) << "only the first file of a drop counts";
    TextObjectData* t = lv::text_data(text);
    EXPECT_EQ(SInt32(t->fillSeriesImages[3]), key);
    EXPECT_TRUE(t->style.useFillSeriesSpec());
    EXPECT_EQ(t->style.fillSeriesType, 4);
    EXPECT_EQ(entry(key)->useCount, 1);
    // The well shows a thumbnail of at most 120 pixels, in the file's proportions.
    ASSERT_NE(well.image(), nullptr);
    // 300 by 150 is scaled by 120 / 300 = 0.4, which gives 120 by 60.
    EXPECT_EQ(CGImageGetWidth(well.image()), 120u);
    EXPECT_EQ(CGImageGetHeight(well.image()), 60u);
    // The catalogue on disk is a property list plistlib reads, naming the file.
    const std::string plist = (fs::path(contents) / kImageCatalogFileName).string();
    // A property list's dictionary keys are strings, so the number is looked up as text. The entry
    // repeats it as ImageID, and the file size must be that of the source.
    const std::string script = "import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb'));"
                               "e=d['images']['" + std::to_string(key) + "']; print(e['Name'], e['ImageID'], e['File Size'])";
    std::string out;
    ASSERT_EQ(lv::test::run_program({ "python3", "-c", script, plist }, &out), 0);
    EXPECT_EQ(out, "leaf.png " + std::to_string(key) + " " + std::to_string(fs::file_size(outside / "leaf.png")) + "\n");
}

TEST_F(ImageWells, ANameClashKeepsBothImagesUnlessTheBytesAreTheSame)
{
    text_target();
    // Two different pictures of one name and one byte size, and a copy of the first.
    fs::create_directories(outside / "a");
    fs::create_directories(outside / "b");
    fs::create_directories(outside / "c");
    write_png(outside / "a" / "tile.png", 40, 40, 0xFFFF0000u);
    write_png(outside / "b" / "tile.png", 40, 40, 0xFF0000FFu);
    fs::copy_file(outside / "a" / "tile.png", outside / "c" / "tile.png");
    // A precondition of the test: with equal sizes and different bytes, a well that compared names
    // and sizes alone would take the second picture for the first. If the writer ever made the
    // sizes differ, the test would no longer cover that.
    ASSERT_EQ(fs::file_size(outside / "a" / "tile.png"), fs::file_size(outside / "b" / "tile.png"));
    ASSERT_NE(bytes_of(outside / "a" / "tile.png"), bytes_of(outside / "b" / "tile.png"));

    ZQImageView first, second, third;
    first.setImageIndex(ZQImageView::kFirstCellIndex);
    second.setImageIndex(ZQImageView::kFirstCellIndex + 1);
    third.setImageIndex(ZQImageView::kFirstCellIndex + 2);
    // The order matters: the first picture takes the plain name, the second finds it in use with
    // other bytes, and the third finds it in use with its own bytes.
    ASSERT_TRUE(first.setImageWithFileCopiedIntoBundle((outside / "a" / "tile.png").string()));
    ASSERT_TRUE(second.setImageWithFileCopiedIntoBundle((outside / "b" / "tile.png").string()));
    ASSERT_TRUE(third.setImageWithFileCopiedIntoBundle((outside / "c" / "tile.png").string()));

    EXPECT_EQ(bytes_of(fs::path(contents) / "tile.png"), bytes_of(outside / "a" / "tile.png")) << "the first stays";
    EXPECT_EQ(bytes_of(fs::path(contents) / "tile 1.png"), bytes_of(outside / "b" / "tile.png"))
        << "the other bytes got a name of their own";
    EXPECT_FALSE(fs::exists(fs::path(contents) / "tile 2.png")) << "identical bytes are the same image";
    EXPECT_NE(first.imageKey(), second.imageKey());
    EXPECT_EQ(first.imageKey(), third.imageKey());
    EXPECT_EQ(entry(second.imageKey())->name, "tile 1.png");
    // The first and third wells fill two cells with one entry, so it counts two uses.
    EXPECT_EQ(entry(first.imageKey())->useCount, 2);
}

TEST_F(ImageWells, DroppedImageDataGetsAFreshNameAndAFullFolderIsRefused)
{
    ObjectRecHandle text = text_target();
    write_png(outside / "data.png", 20, 20, 0xFF808000u);
    const std::string data = bytes_of(outside / "data.png");
    const std::vector<std::uint8_t> png(data.begin(), data.end());
    ZQImageView well;
    well.setImageIndex(ZQImageView::kFirstCellIndex + 5);
    // The list of files is empty, so the well has to take the image bytes.
    ASSERT_TRUE(well.performDrop({}, png));
    EXPECT_EQ(entry(well.imageKey())->name, "DroppedVisImage 1.png");
    EXPECT_EQ(bytes_of(fs::path(contents) / "DroppedVisImage 1.png"), data);
    // The plain name was free and still not used: the numbering of dropped data starts at 1.
    EXPECT_FALSE(fs::exists(fs::path(contents) / "DroppedVisImage.png"));

    // Every variant taken (by files the document may use): the drop is refused and no
    // file is replaced or added.
    for (const char* v : { "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F" })
        std::ofstream(fs::path(contents) / (std::string("DroppedVisImage ") + v + ".png")) << "in use " << v;
    // Read before the drop, so that the check compares with what the cell really held.
    const SInt32 before = SInt32(lv::text_data(text)->fillSeriesImages[6]);
    ZQImageView full;
    full.setImageIndex(ZQImageView::kFirstCellIndex + 6);
    (void)full.performDrop({}, png);
    EXPECT_EQ(SInt32(lv::text_data(text)->fillSeriesImages[6]), before) << "the cell is unchanged";
    EXPECT_EQ(bytes_of(fs::path(contents) / "DroppedVisImage 1.png"), data);
    // The last variant is the likeliest to be overwritten once the names run out, so its content
    // is checked and not just its presence.
    EXPECT_EQ(bytes_of(fs::path(contents) / "DroppedVisImage F.png"), "in use F");
    // The files made by hand are in the folder but not in the catalogue. The one entry is the
    // first drop's.
    EXPECT_EQ(catalogue().images.size(), 1u);

    // Bytes that are no image write nothing.
    const std::vector<std::uint8_t> junk { 'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e' };
    EXPECT_FALSE(ZQImageView().performDrop({}, junk));
}

// A TIFF is a picture like a PNG: dropped as a file it is copied as it is; dropped as
// image data it is written as the PNG of "DroppedVisImage.png". Both hold the fixture's
// pixels, as ImageMagick reads them.
TEST_F(ImageWells, ATiffFileOrTiffDataIsTakenLikeAPng)
{
    ObjectRecHandle text = text_target();
    const fs::path fixture = lv::test::fixture_path("panels/leaf.tif");
    fs::copy_file(fixture, outside / "leaf.tif");
    ZQImageView file;
    file.setImageIndex(ZQImageView::kFirstCellIndex + 1);
    ASSERT_TRUE(file.performDrop({ (outside / "leaf.tif").string() }, {}));
    ASSERT_NE(entry(file.imageKey()), nullptr);
    EXPECT_EQ(entry(file.imageKey())->name, "leaf.tif");
    // A file drop keeps the TIFF's name and bytes, while the data drop further down is converted
    // to PNG.
    EXPECT_EQ(bytes_of(fs::path(contents) / "leaf.tif"), bytes_of(fixture)) << "copied whole";
    EXPECT_EQ(SInt32(lv::text_data(text)->fillSeriesImages[1]), file.imageKey());
    ASSERT_NE(file.image(), nullptr);
    // The picture is smaller than the 120-pixel limit of a thumbnail and is not enlarged.
    EXPECT_EQ(CGImageGetWidth(file.image()), 48u);
    EXPECT_EQ(CGImageGetHeight(file.image()), 24u);

    const std::string tiff = bytes_of(fixture);
    ZQImageView data;
    data.setImageIndex(ZQImageView::kFirstCellIndex + 2);
    ASSERT_TRUE(data.performDrop({}, std::vector<std::uint8_t>(tiff.begin(), tiff.end())));
    ASSERT_NE(entry(data.imageKey()), nullptr);
    EXPECT_EQ(entry(data.imageKey())->name, "DroppedVisImage 1.png");
    EXPECT_EQ(SInt32(lv::text_data(text)->fillSeriesImages[2]), data.imageKey());
    const std::string png = (fs::path(contents) / "DroppedVisImage 1.png").string();
    std::string out;
    EXPECT_EQ(lv::test::run_program({ "pngcheck", png }, &out), 0) << out;
    // "compare" prints the count of differing pixels on its error output, and its status
    // is 0 only when there are none.
    EXPECT_EQ(lv::test::run_program({ "compare", "-metric", "AE", fixture.string(), png, "null:" }), 0)
        << "the PNG holds the TIFF's pixels";
}

// A damaged TIFF is refused whichever way it comes: nothing enters the package or the
// catalogue, the cell keeps what it had and the well shows nothing new.
TEST_F(ImageWells, ADamagedTiffIsRefusedAndChangesNothing)
{
    ObjectRecHandle text = text_target();
    const std::string good = bytes_of(lv::test::fixture_path("panels/leaf.tif"));
    std::string badDirectory = good;
    badDirectory[4] = '\xF0'; // the first directory's offset points past the end
    std::string badSize = good;
    // The directory's first entry (image width, a short) claims 65535 pixels with no
    // strips to cover them.
    const std::size_t directory = std::size_t(UInt8(good[4])) | std::size_t(UInt8(good[5])) << 8;
    // Keeps the writes below inside the string; the furthest goes to directory + 11.
    ASSERT_LT(directory + 12, good.size());
    // A directory starts with a two-byte count of its entries, and an entry keeps its value 8
    // bytes in, after the tag, type and count. These are the two bytes of the first entry's value,
    // and FF FF makes 65535.
    badSize[directory + 2 + 8] = '\xFF';
    badSize[directory + 2 + 9] = '\xFF';
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = { { "cut short", good.substr(0, 200) }, { "directory past the end", badDirectory },
        { "width beyond its strips", badSize }, { "header only", good.substr(0, 8) } };
    for (const auto& c : cases) {
        const fs::path path = outside / "broken.tif";
        // The unnamed stream closes at the end of the statement, so the file is complete before a
        // well reads it. Each case replaces the file of the one before.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        ZQImageView well;
        well.setImageIndex(ZQImageView::kFirstCellIndex + 4);
        // The same bytes go in by three ways. Copying into the bundle and dropping data both
        // report the failure, while dropping a file returns true and can be judged just by what
        // the well and the package hold afterwards.
        EXPECT_FALSE(well.setImageWithFileCopiedIntoBundle(path.string())) << c.what;
        EXPECT_TRUE(well.performDrop({ path.string() }, {})) << c.what << ": a file drop is taken, and shows nothing";
        EXPECT_EQ(well.image(), nullptr) << c.what;
        EXPECT_FALSE(well.performDrop({}, std::vector<std::uint8_t>(c.bytes.begin(), c.bytes.end()))) << c.what;
        EXPECT_EQ(well.imageKey(), 0) << c.what;
    }
    EXPECT_TRUE(catalogue().images.empty());
    EXPECT_FALSE(fs::exists(fs::path(contents) / "broken.tif"));
    EXPECT_FALSE(fs::exists(fs::path(contents) / "DroppedVisImage 1.png"));
    // The cell was empty at the start, so 0 means that none of the cases wrote to it.
    EXPECT_EQ(UInt32(lv::text_data(text)->fillSeriesImages[4]), 0u);
    EXPECT_FALSE(lv::text_data(text)->style.useFillSeriesSpec());
}

TEST_F(ImageWells, UniqueNamesFollowTheFifteenVariants)
{
    // The variants are 1 to 9 and then A to F, placed before the last extension: a.b.png becomes
    // "a.b 2.png". A leading dot does not start an extension, so .hidden gets its number at the
    // end. The plain name is not offered even when it is free, as the first case shows.
    struct Case {
        const char* name;
        std::vector<const char*> taken;
        const char* expected; // null: refused
    } cases[] = {
        { "photo.tif", {}, "photo 1.tif" },
        { "photo.tif", { "photo 1.tif", "photo 2.tif" }, "photo 3.tif" },
        { "noext", {}, "noext 1" },
        { ".hidden", {}, ".hidden 1" },
        { "a.b.png", { "a.b 1.png" }, "a.b 2.png" },
        { "x.png", { "x 1.png", "x 2.png", "x 3.png", "x 4.png", "x 5.png", "x 6.png", "x 7.png", "x 8.png",
                       "x 9.png", "x A.png", "x B.png", "x C.png", "x D.png", "x E.png", "x F.png" },
            nullptr },
    };
    for (const Case& c : cases) {
        const fs::path folder = outside / "names";
        // Each case starts with an empty folder, or names taken by an earlier case would shift its
        // result.
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const char* t : c.taken)
            std::ofstream(folder / t) << "x";
        // The name is changed in place, so it needs a string of its own. On dupFNErr it must come
        // back untouched.
        std::string name = c.name;
        const OSErr err = MakeUniqueImageName(folder.string(), &name);
        if (c.expected) {
            EXPECT_EQ(err, noErr) << c.name;
            EXPECT_EQ(name, c.expected) << c.name;
        } else {
            EXPECT_EQ(err, dupFNErr) << c.name;
            EXPECT_EQ(name, c.name) << "the name stays as it was";
        }
    }
    // A name with a folder part could lead out of the package, so it is refused with bdNamErr and
    // not made unique.
    std::string unsafe = "../up.png";
    EXPECT_EQ(MakeUniqueImageName(outside.string(), &unsafe), bdNamErr);
}

TEST_F(ImageWells, ClearingACellTakesOnlyACatalogueImageOut)
{
    ObjectRecHandle text = text_target();
    write_png(outside / "c.png", 10, 10, 0xFF000000u);
    ZQImageView well;
    well.setImageIndex(ZQImageView::kFirstCellIndex + 1);
    ASSERT_TRUE(well.setImageWithFileCopiedIntoBundle((outside / "c.png").string()));
    // Written straight into the text, as no well puts a library id there.
    lv::text_data(text)->fillSeriesImages[2] = 7; // a library picture id
    well.setImage(nullptr);
    EXPECT_EQ(well.imageKey(), 0);
    EXPECT_EQ(UInt32(lv::text_data(text)->fillSeriesImages[1]), 0u);
    // This well was given no picture; its cell number alone leads it to the 7. Clearing must look
    // at what the cell holds, since one series can mix library ids with catalogue keys.
    ZQImageView library;
    library.setImageIndex(ZQImageView::kFirstCellIndex + 2);
    library.setImage(nullptr);
    EXPECT_EQ(UInt32(lv::text_data(text)->fillSeriesImages[2]), 7u) << "a library image id is left alone";
}

TEST_F(ImageWells, WithoutAShownDocumentADroppedFileIsOnlyShown)
{
    write_png(outside / "show.png", 64, 64, 0xFF112233u);
    // The document and its package are still there, but its window is not shown. The drop then
    // still returns true and shows the picture, with key 0 and without a file or an entry.
    HideWindow(window);
    ZQImageView well;
    well.setImageIndex(ZQImageView::kFirstCellIndex);
    EXPECT_TRUE(well.performDrop({ (outside / "show.png").string() }, {}));
    EXPECT_NE(well.image(), nullptr) << "the picture is shown";
    EXPECT_EQ(well.imageKey(), 0);
    EXPECT_TRUE(catalogue().images.empty());
    EXPECT_FALSE(fs::exists(fs::path(contents) / "show.png"));
}

TEST_F(ImageWells, AFileThatIsNoPictureNeverEntersThePackage)
{
    ObjectRecHandle text = text_target();
    std::ofstream(outside / "notes.png") << "only words";
    // The package's own contents file, dropped back onto a well, is not an image either.
    std::ofstream(fs::path(contents) / "ZQDoc.zqx") << "contents";
    // The dropped copy matches a file of the package in both name and bytes. By the rule for name
    // clashes it would pass as an image already there, so the check that it is a picture has to
    // refuse it.
    fs::copy_file(fs::path(contents) / "ZQDoc.zqx", outside / "ZQDoc.zqx", fs::copy_options::overwrite_existing);
    for (const char* name : { "notes.png", "ZQDoc.zqx" }) {
        // A new well for each file, so that a null image shows that this drop set none.
        ZQImageView well;
        well.setImageIndex(ZQImageView::kFirstCellIndex);
        EXPECT_FALSE(well.setImageWithFileCopiedIntoBundle((outside / name).string())) << name;
        EXPECT_TRUE(well.performDrop({ (outside / name).string() }, {})) << "the drop is taken, and shows nothing";
        EXPECT_EQ(well.image(), nullptr) << name;
    }
    EXPECT_FALSE(fs::exists(fs::path(contents) / "notes.png"));
    EXPECT_TRUE(catalogue().images.empty());
    EXPECT_EQ(UInt32(lv::text_data(text)->fillSeriesImages[0]), 0u);
}

TEST_F(ImageWells, DraggedOutImagesReadAsTiffAndPdf)
{
    write_png(outside / "out.png", 90, 45, 0xFFC04000u);
    ZQImageView well;
    // Showing a file needs neither a target text nor a cell number.
    ASSERT_TRUE(well.setImageWithFile((outside / "out.png").string()));
    const std::vector<std::uint8_t> tiff = well.tiffData();
    const std::vector<std::uint8_t> pdf = well.pdfData(CGSizeMake(32, 32));
    ASSERT_FALSE(tiff.empty());
    ASSERT_FALSE(pdf.empty());
    // The unnamed streams close at the end of their statements, so the tools below find whole
    // files.
    std::ofstream(outside / "out.tif", std::ios::binary).write(reinterpret_cast<const char*>(tiff.data()), std::streamsize(tiff.size()));
    std::ofstream(outside / "out.pdf", std::ios::binary).write(reinterpret_cast<const char*>(pdf.data()), std::streamsize(pdf.size()));
    std::string info;
    ASSERT_EQ(lv::test::run_program({ "tiffinfo", (outside / "out.tif").string() }, &info), 0) << info;
    // The TIFF has the picture's own size, while the PDF page has the 32 by 32 asked for.
    EXPECT_NE(info.find("Image Width: 90 Image Length: 45"), std::string::npos) << info;
    ASSERT_EQ(lv::test::run_program({ "pdfinfo", (outside / "out.pdf").string() }, &info), 0) << info;
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       32 x 32 pts"), std::string::npos) << info;
    EXPECT_TRUE(ZQImageView().tiffData().empty()) << "an empty well hands out nothing";
}


// A picture let go over a preview well of a window goes into the catalogue and shows in
// the well, and no cell of the text takes it; let go beside the well, nothing happens.
struct PreviewWellDrops : ImageWells {
    DragRef drag = nullptr;
    void SetUp() override
    {
        ImageWells::SetUp();
        // Started before any drag, so that the mouse comes from the script until TearDown ends it.
        lv::input::begin_script();
        ASSERT_EQ(NewDrag(&drag), noErr);
    }
    void TearDown() override
    {
        (void)DisposeDrag(drag); // made by SetUp
        // The drag no longer exists at this point, so what the tracking remembers of it is dropped
        // too, before the base class disposes of the window.
        lv::forget_tracked_drag();
        lv::input::end_script();
        ImageWells::TearDown();
    }
    // Drags the file from the middle of the window to `local` in its content.
    OSErr drop_at(const fs::path& file, Point local) { return drop_at(FOUR_CHAR_CODE("furl"), file.string(), local); }
    // The same with data of a flavour.
    OSErr drop_at(FlavorType flavor, const std::string& bytes, Point local)
    {
        (void)AddDragItemFlavor(drag, 1, flavor, bytes.data(), Size(bytes.size()), 0);
        Rect content {};
        GetWindowBounds(window, kWindowContentRgn, &content);
        // A Point lists the vertical coordinate first. The content is 300 by 300, so 150 from its
        // top and left is the middle.
        const Point from { SInt16(content.top + 150), SInt16(content.left + 150) };
        const Point to { SInt16(content.top + local.v), SInt16(content.left + local.h) };
        lv::input::mouse_down(from);
        EventRecord down {};
        // Takes the press off the queue, as a program does before it starts a drag. The loop also
        // ends when there is no event to take.
        while (WaitNextEvent(mDownMask, &down, 0, nullptr) && down.what != mouseDown) { }
        // The moves and the release are queued before TrackDrag is called, since it does not
        // return until the mouse is up.
        lv::input::mouse_move({ SInt16(from.v - 20), SInt16(from.h - 20) });
        lv::input::mouse_move(to);
        lv::input::mouse_up(to);
        EventRecord start {};
        // The position is the one field filled in; the rest of the event stays zero.
        start.where = from;
        return TrackDrag(drag, &start, nullptr);
    }
};

TEST_F(PreviewWellDrops, APictureDroppedOnAPreviewWellIsCataloguedButNoCellTakesIt)
{
    ObjectRecHandle text = text_target();
    write_png(outside / "leaf.png", 200, 100, 0xFF2040C0u);
    // Top, left, bottom, right in the window's content: the point 40, 40 is inside and 120, 120 is
    // outside.
    const Rect bounds { 20, 20, 66, 68 };
    ControlRef well = lv::make_preview_well(window, bounds, 3, nullptr);
    ASSERT_NE(well, nullptr);
    EXPECT_EQ(drop_at(outside / "leaf.png", { 120, 120 }), dragNotAcceptedErr) << "beside the well";
    EXPECT_TRUE(catalogue().images.empty());
    // The same drag is tracked a second time. Its item got the file in the first try, and drop_at
    // ignores what adding it again returns.
    ASSERT_EQ(drop_at(outside / "leaf.png", { 40, 40 }), noErr);
    ASSERT_EQ(catalogue().images.size(), 1u);
    // No cell holds the key, so the entry is reached as the single one in the catalogue.
    const ImageCatalogEntry& e = catalogue().images.begin()->second;
    EXPECT_EQ(e.name, "leaf.png");
    EXPECT_EQ(bytes_of(fs::path(contents) / "leaf.png"), bytes_of(outside / "leaf.png"));
    EXPECT_EQ(lv::preview_well_index(well), 3) << "still the same preview";
    const TextObjectData* t = lv::text_data(text);
    for (SInt32 i = 0; i < 15; ++i)
        EXPECT_EQ(UInt32(t->fillSeriesImages[i]), 0u) << "cell " << i;
    EXPECT_FALSE(t->style.useFillSeriesSpec()) << "the text's series is left alone";
}

// TIFF image data let go over a preview well goes into the catalogue as a PNG.
TEST_F(PreviewWellDrops, TiffImageDataDroppedOnAPreviewWellIsCataloguedAsAPng)
{
    text_target();
    ControlRef well = lv::make_preview_well(window, Rect { 20, 20, 66, 68 }, 4, nullptr);
    ASSERT_NE(well, nullptr);
    // This flavour carries the picture's bytes themselves, where the file flavour in the test
    // above carries a path.
    ASSERT_EQ(drop_at(FOUR_CHAR_CODE("TIFF"), bytes_of(lv::test::fixture_path("panels/leaf.tif")), { 40, 40 }), noErr);
    ASSERT_EQ(catalogue().images.size(), 1u);
    EXPECT_EQ(catalogue().images.begin()->second.name, "DroppedVisImage 1.png");
    std::string out;
    // The name alone does not prove a conversion, so pngcheck looks at the bytes.
    EXPECT_EQ(lv::test::run_program({ "pngcheck", (fs::path(contents) / "DroppedVisImage 1.png").string() }, &out), 0)
        << out;
}

} // namespace
