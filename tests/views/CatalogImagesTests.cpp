// Copying a catalogue image into the document's template folder (names that would leave
// the package refused, failures reported) and the pixels of a layered image taken back
// from their compositing over white.
#include "views/lists/CatalogImages.h"

#include "documents/ImageCatalog.h"
#include "platform/files/Files.h"
#include "support/DocumentFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// Gives the document a real package on disk with a Contents and a Template folder, and a catalogue
// with one usable entry, one whose name climbs out of Contents and one whose file does not exist.
class CatalogImages : public lv::test::DocumentTest {
protected:
    std::filesystem::path package;

    void SetUp() override
    {
        lv::test::DocumentTest::SetUp();
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer that
        // ends with them.
        std::string tmpl = (std::filesystem::temp_directory_path() / "lv-catalog-XXXXXX").string();
        package = ::mkdtemp(tmpl.data());
        std::filesystem::create_directories(package / "Contents");
        std::filesystem::create_directories(package / "Template");
        // An FSRef can only be made for something that exists, so the folders are created first.
        // Each reference is then copied byte by byte into the document block's storage.
        for (auto [storage, name] : { std::pair { &m_block->wDocumentWindow.wTempDocBundleFileContentsFSRef, "Contents" },
                 std::pair { &m_block->wDocumentWindow.wTempDocBundleFileTemplateFSRef, "Template" } }) {
            FSRef ref {};
            ASSERT_EQ(lv::ref_from_path((package / name).string(), &ref), noErr);
            std::memcpy(storage, &ref, sizeof ref);
        }
        std::ofstream(package / "Contents" / "tile.png") << "tile bytes";
        // This file really exists where "../secret" leads from Contents, so refusing that entry is
        // due to its name and not to a missing file.
        std::ofstream(package / "secret") << "outside the contents";
        NewImageCatalog(m_block.get());
        ImageCatalog* catalog = DocumentImageCatalog(m_block.get());
        // The map's key and the entry's first field hold the same image number, so they have to be
        // changed together.
        catalog->images[32765] = { 32765, "tile.png", 1, 10 };
        catalog->images[32764] = { 32764, "../secret", 1, 20 };
        catalog->images[32763] = { 32763, "gone.png", 1, 5 };
    }
    void TearDown() override
    {
        DisposeImageCatalog(m_block.get());
        std::filesystem::remove_all(package);
        lv::test::DocumentTest::TearDown();
    }
};

TEST_F(CatalogImages, TheImageIsCopiedAndNamesOutsideThePackageOrMissingFilesAreRefused)
{
    EXPECT_EQ(CopyCatalogImageToTemplateFolder(m_block.get(), 32765), noErr);
    std::ifstream copied(package / "Template" / "tile.png");
    std::string text;
    std::getline(copied, text);
    EXPECT_EQ(text, "tile bytes");
    EXPECT_EQ(CopyCatalogImageToTemplateFolder(m_block.get(), 32764), paramErr);
    EXPECT_FALSE(std::filesystem::exists(package / "secret.copy"));
    EXPECT_FALSE(std::filesystem::exists(package / "Template" / "secret"));
    // Any error will do here, as the code depends on how the file system reports the missing file.
    EXPECT_NE(CopyCatalogImageToTemplateFolder(m_block.get(), 32763), noErr) << "a failed copy is reported";
    // An image number that is not in the catalogue and a missing document give the same error,
    // -4960.
    EXPECT_EQ(CopyCatalogImageToTemplateFolder(m_block.get(), 32000), -4960);
    EXPECT_EQ(CopyCatalogImageToTemplateFolder(nullptr, 32765), -4960);
}

TEST(UnpremultiplyOverWhite, ColoursComeBackWithinTheirRange)
{
    // Pixels composited over white at alpha a: c' = c a / 255 + 255 - a.
    struct Case {
        // The input's top byte is zero and alpha comes separately, while the result carries alpha
        // in its top byte. Solved for c, the equation is c = 255 - (255 - c') 255 / a. For 0x80 at
        // alpha 128, 127 * 255 / 128 truncates to 253 and leaves 2. For 0x7E the quotient is 256,
        // which gives -1 and must become 0 instead of wrapping to 255. Alpha 0 cannot be divided
        // by and yields 0.
        UInt32 in;
        UInt8 alpha;
        UInt32 out;
    } cases[] = {
        { 0x00FFFFFF, 0, 0x00000000 },                 // fully transparent
        { 0x00FF0000, 255, 0xFFFF0000 },               // opaque stays
        { 0x00FF8080, 128, 0x80FF0202 },               // half red over white (the formula truncates)
        { 0x007E7E7E, 128, 0x80000000 },               // a rounding step below black is black, not white
        { 0x00FFFFFF, 1, 0x01FFFFFF },
    };
    for (const Case& c : cases) {
        // The function writes its result over the pixel, so it is given a copy and the case's
        // input stays intact for the failure message.
        UInt32 p = c.in;
        UnpremultiplyOverWhite(&p, &c.alpha, 1);
        EXPECT_EQ(p, c.out) << std::hex << c.in << " at " << int(c.alpha);
    }
}

}
