// What the wells draw and hand out: images upright in the views' flipped coordinates and
// on the dragged PDF page, the fill library's preview pictures in a preview well, and the
// plain wells of the Image Wells window (a drop of a file or of data, the title it asks
// for, a drag it started itself, the shifted well).
#include "panels/wells/DragDropWells.h"
#include "panels/wells/ImageWell.h"
#include "panels/wells/WellImages.h"
#include "panels/wells/WellPictures.h"

#include "foundation/files/LibraryFiles.h"
#include "platform/files/Resources.h"
#include "platform/media/RasterFiles.h"
#include "support/ImagePredicate.h"
#include "support/InstalledLibrary.h"
#include "support/OutsideTools.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

constexpr UInt32 kRed = 0xFFE01010u, kBlue = 0xFF1010E0u;

// A picture of `width` x `height`: `top` over its upper half, `bottom` below.
void write_halves(const fs::path& path, int width, int height, UInt32 top, UInt32 bottom)
{
    std::vector<UInt32> pixels(std::size_t(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[std::size_t(y * width + x)] = y < height / 2 ? top : bottom;
    ASSERT_EQ(lv::write_raster_file(lv::RasterFormat::PNG,
                                    { pixels.data(), std::size_t(width), std::size_t(height), std::size_t(width) }, {},
                                    path.string()),
              noErr);
}

// A 32-bit world the size of a view, flipped as the views hand their contexts over: y
// grows downwards from the top left.
struct ViewContext {
    std::size_t width, height;
    CGContextRef context = nullptr;
    ViewContext(std::size_t w, std::size_t h) : width(w), height(h)
    {
        CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
        context = CGBitmapContextCreate(nullptr, w, h, 8, w * 4, space,
                                        kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
        CGColorSpaceRelease(space);
        CGContextSetRGBFillColor(context, 1, 1, 1, 1);
        CGContextFillRect(context, CGRectMake(0, 0, CGFloat(w), CGFloat(h)));
        CGContextTranslateCTM(context, 0, CGFloat(h));
        CGContextScaleCTM(context, 1, -1);
    }
    ~ViewContext() { CGContextRelease(context); }
    // The pixel at (x, y) from the top left, as the screen shows it.
    UInt32 at(std::size_t x, std::size_t y) const
    {
        CGImageRef image = CGBitmapContextCreateImage(context);
        const lv::RasterImage raster = lv::well_raster_from_image(image);
        CGImageRelease(image);
        return raster.pixels[y * raster.width + x] | 0xFF000000u;
    }
};

bool near(UInt32 a, UInt32 b, int tolerance = 24)
{
    for (int shift : { 16, 8, 0 })
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

struct WellDrawing : ::testing::Test {
    fs::path folder;
    void SetUp() override
    {
        lv::test::reset_program_state();
        std::string tmpl = (fs::temp_directory_path() / "lv-well-drawing-XXXXXX").string();
        folder = ::mkdtemp(tmpl.data());
    }
    void TearDown() override
    {
        fs::remove_all(folder);
        lv::test::reset_program_state();
    }
};

TEST_F(WellDrawing, ImagesStandUprightInTheWellAndOnTheDraggedPage)
{
    write_halves(folder / "halves.png", 40, 40, kRed, kBlue);
    ZQImageView well;
    ASSERT_TRUE(well.setImageWithFile((folder / "halves.png").string()));
    ViewContext view(40, 40);
    well.draw(view.context, CGRectMake(0, 0, 40, 40));
    EXPECT_TRUE(near(view.at(20, 8), kRed)) << std::hex << view.at(20, 8);
    EXPECT_TRUE(near(view.at(20, 32), kBlue)) << std::hex << view.at(20, 32);

    const std::vector<std::uint8_t> pdf = well.pdfData(CGSizeMake(40, 40));
    ASSERT_FALSE(pdf.empty());
    std::ofstream((folder / "well.pdf"), std::ios::binary)
        .write(reinterpret_cast<const char*>(pdf.data()), std::streamsize(pdf.size()));
    lv::test::Image page;
    ASSERT_TRUE(lv::test::rasterise_pdf((folder / "well.pdf").string(), (folder / "well").string(), page, 72));
    ASSERT_EQ(page.width, 40);
    EXPECT_TRUE(near(page.at(20, 8), kRed)) << std::hex << page.at(20, 8);
    EXPECT_TRUE(near(page.at(20, 32), kBlue)) << std::hex << page.at(20, 32);
}

TEST_F(WellDrawing, APreviewWellShowsItsPictureOfTheFillLibrary)
{
    const SInt16 saved = gLibraryRefNum6;
    gLibraryRefNum6 = lv::test::open_installed_library("Fill Library");
    ASSERT_GE(gLibraryRefNum6, 0);
    // The kind menu's "Colours by Letter" (item 2, picture 3004) and a number no picture has.
    ViewContext view(60, 50);
    EXPECT_TRUE(DrawFillSeriesCellPreview(CGRectMake(0, 0, 60, 50), 2 + 2, view.context, nullptr));
    int inked = 0;
    for (std::size_t y = 0; y < 50; ++y)
        for (std::size_t x = 0; x < 60; ++x)
            inked += view.at(x, y) != 0xFFFFFFFFu;
    EXPECT_GT(inked, 300) << "the picture fills most of the well";
    EXPECT_EQ(view.at(2, 2), 0xFFFFFFFFu) << "inside a margin";
    EXPECT_FALSE(DrawFillSeriesCellPreview(CGRectMake(0, 0, 60, 50), 700, view.context, nullptr));

    // A preview well without a picture of that number draws the empty well.
    ZQImageView missing;
    missing.setImageIndex(700);
    ViewContext empty(30, 30);
    missing.draw(empty.context, CGRectMake(0, 0, 30, 30));
    EXPECT_TRUE(near(empty.at(15, 6), 0xFFEDEDEDu, 4)) << std::hex << empty.at(15, 6);
    CloseResFile(gLibraryRefNum6);
    gLibraryRefNum6 = saved;
}

TEST_F(WellDrawing, TheDropWellShowsWhatCameAndNamesWhereFrom)
{
    write_halves(folder / "a leaf.png", 30, 20, kRed, kRed);
    ZQDragDropImageView well;
    EXPECT_EQ(well.draggingEntered(true), 1u);
    EXPECT_TRUE(well.highlight());
    ASSERT_TRUE(well.performDrop(false, { (folder / "a leaf.png").string(), (folder / "other.png").string() }, {}));
    EXPECT_FALSE(well.highlight());
    ASSERT_NE(well.image(), nullptr);
    EXPECT_EQ(CGImageGetWidth(well.image()), 30u) << "shown whole";
    EXPECT_EQ(well.title(), lv::file_url_string((folder / "a leaf.png").string()));
    EXPECT_NE(well.title().find("a%20leaf.png"), std::string::npos) << well.title();

    // A drag the well started itself changes nothing; one with nothing in it is refused.
    CGImageRef before = well.image();
    write_halves(folder / "blue.png", 10, 10, kBlue, kBlue);
    EXPECT_TRUE(well.performDrop(true, { (folder / "blue.png").string() }, {}));
    EXPECT_EQ(well.image(), before);
    EXPECT_FALSE(well.performDrop(false, {}, {}));

    // Image data has no name; data that is no image leaves the picture as it was.
    std::ifstream in(folder / "blue.png", std::ios::binary);
    const std::vector<std::uint8_t> png{ std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    ASSERT_TRUE(well.performDrop(false, {}, png));
    EXPECT_EQ(well.title(), "(no name)");
    ASSERT_NE(well.image(), nullptr);
    EXPECT_EQ(CGImageGetWidth(well.image()), 10u);
    CGImageRef blue = well.image();
    EXPECT_TRUE(well.performDrop(false, {}, { 'n', 'o', 't' }));
    EXPECT_EQ(well.image(), blue);
    EXPECT_FALSE(well.tiffData().empty());
}

TEST_F(WellDrawing, TheCustomWellDrawsItsImageAHundredPointsLeft)
{
    // Left half red, right half blue, 200 wide: shifted by 100 the well shows blue at its
    // left and nothing past the middle.
    std::vector<UInt32> pixels(200 * 50);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = i % 200 < 100 ? kRed : kBlue;
    const lv::RasterImage raster{ 200, 50, pixels, 72, 72, 4 };
    CGImageRef image = lv::well_image_from_raster(raster);
    CustomImageWell well;
    well.setImage(image);
    CGImageRelease(image);
    ViewContext view(200, 50);
    well.draw(view.context, CGRectMake(0, 0, 200, 50));
    EXPECT_TRUE(near(view.at(20, 25), kBlue)) << std::hex << view.at(20, 25);
    EXPECT_TRUE(near(view.at(150, 25), 0xFFFFFFFFu)) << std::hex << view.at(150, 25);
}

TEST(WellAddresses, FileAddressesEscapeWhatTheyCannotCarry)
{
    const struct {
        const char* path;
        const char* url;
    } cases[] = {
        { "/home/a/leaf.png", "file:///home/a/leaf.png" },
        { "/tmp/a leaf.png", "file:///tmp/a%20leaf.png" },
        { "/tmp/50%#?.png", "file:///tmp/50%25%23%3F.png" },
        { "/tmp/caf\xC3\xA9.png", "file:///tmp/caf%C3%A9.png" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(lv::file_url_string(c.path), c.url);
}

}
