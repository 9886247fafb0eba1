// A photo of the album placed into the document as a styled object's image: what the
// import refuses leaves the object and the document's catalogue as they were.
#include "cocoa/PhotoLibraryImport.h"

#include "documents/DocumentPackage.h"
#include "documents/ImageCatalog.h"
#include "model/ObjectAccess.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "platform/media/RasterFiles.h"
#include "platform/toolbox/MacWindows.h"
#include "support/CatalogueImages.h"
#include "support/DocumentFixture.h"
#include "panels/MediaBrowser.h"
#include "views/lists/PhotoAlbumList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Gives each test an album of three files in name order, so index 0 is a.png, 1 is b.png and 2 is
// c.png, next to a document package whose image catalogue the tests expect to be empty at the
// start. The tests tell a refused import from an accepted one by whether catalogue_size() stays at
// 0 or becomes 1.
struct PhotoLibraryImport : lv::test::DocumentTest {
    fs::path folder;
    WindowRef window = nullptr;

    void SetUp() override
    {
        DocumentTest::SetUp();
        // mkdtemp writes the real name over the X characters in place, so the template has to be a
        // string of its own that can be changed.
        std::string tmpl = (fs::temp_directory_path() / "lv-photo-import-XXXXXX").string();
        folder = ::mkdtemp(tmpl.data());
        // Three pictures in name order: a photo, a file that only says it is one, a photo
        // that will be gone by the time it is picked.
        std::vector<UInt32> pixels(32 * 24, 0xFF2060D0u);
        for (const char* name : { "a.png", "c.png" })
            ASSERT_EQ(lv::write_raster_file(lv::RasterFormat::PNG, { pixels.data(), 32, 24, 32 }, {}, (folder / name).string()),
                noErr);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the album is loaded.
        std::ofstream(folder / "b.png") << "not a picture";
        lv::set_photo_library_paths((folder / "none.db").string(), "", folder.string());
        Rect r { 100, 100, 400, 400 };
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute | kWindowCompositingAttribute,
                      &r, &window),
            noErr);
        HIViewRef content = nullptr;
        HIViewFindByID(HIViewGetRoot(window), kHIViewWindowContentID, &content);
        ASSERT_TRUE(CreateIPhotoListView(window, content));
        ASSERT_TRUE(LoadIPhotoAlbum());
        // Counting three shows that b.png is listed although it holds only text. The bad file is
        // therefore met at import, not while the album loads.
        ASSERT_EQ(gIPhotoListData->photoCount, 3u);
        ASSERT_EQ(CreateTemporaryFolder(), 1);
        lv::test::start_document_package(m_block.get(), "\x01" "P");
    }
    void TearDown() override
    {
        lv::test::dispose_current_list();
        EXPECT_EQ(DeleteDocumentWorkingCopy(m_block.get()), noErr);
        DisposeImageCatalog(m_block.get());
        DisposeWindow(window);
        lv::release_temporary_folder();
        fs::remove_all(folder);
        // The base class comes last because the calls above still need m_block.
        DocumentTest::TearDown();
    }
    std::size_t catalogue_size() { return DocumentImageCatalog(m_block.get())->images.size(); }
};

TEST_F(PhotoLibraryImport, OnlyAReadablePhotoForAStyledObjectIsImported)
{
    gWorkshopPage = gWorkshopElement = 0;
    // SetUp has already loaded the album, so entry 2 stays listed while its file is gone.
    fs::remove(folder / "c.png");
    ObjectRecHandle panel = make(kPanelObject);
    ObjectRecHandle plain = make(kPictureObject);
    const StyleRecord before = lv::styled_prefix(panel)->style;
    struct Case {
        const char* what;
        SInt32 photo;
        ObjectRecHandle target;
    };
    // With three photos the valid indexes are 0 to 2, so -1 and 3 are the nearest values outside
    // on either side.
    const Case refused[] = {
        { "an index before the album", -1, panel },
        { "an index past the album", 3, panel },
        { "a file that is no picture", 1, panel },
        { "a photo whose file is gone", 2, panel },
        { "an object without a style", 0, plain },
        { "no object", 0, nullptr },
    };
    for (const Case& c : refused) {
        ImportIPhotoImageRecord(c.photo, c.target);
        EXPECT_EQ(catalogue_size(), 0u) << c.what;
        // The panel is checked in each row, even where the target is another object or null, so a
        // fill that lands on the wrong object shows too.
        EXPECT_EQ(SInt32(lv::styled_prefix(panel)->style.mainFillImage), SInt32(before.mainFillImage)) << c.what;
        EXPECT_EQ(lv::styled_prefix(panel)->style.mainFill, before.mainFill) << c.what;
    }
    ImportIPhotoImageRecord(0, panel);
    ASSERT_EQ(catalogue_size(), 1u);
    const SInt32 id = DocumentImageCatalog(m_block.get())->images.begin()->first;
    // The style holds the bitwise complement of the catalogue key, not the key itself: a key of 5
    // would be stored as -6.
    EXPECT_EQ(SInt32(lv::styled_prefix(panel)->style.mainFillImage), ~id);
    EXPECT_TRUE(fs::is_regular_file(fs::path(lv::working_copy_path(m_block.get())) / kContentsFolderName / "a.png"));
}

TEST_F(PhotoLibraryImport, TheMediaLibrarysSelectedPhotoFillsAPanelAndKeepsTheWorkshopsPlace)
{
    gWorkshopPage = gWorkshopElement = 0;
    ObjectRecHandle panel = make(kPanelObject);
    ObjectRecHandle plain = make(kPictureObject);
    ZQMediaBrowserController* browser = ZQMediaBrowserController::sharedBrowserWithDelegate(nullptr);
    browser->setLibraryFolders(folder.string(), (folder / "none.db").string(), folder.string(), folder.string());
    browser->showTab(ZQMediaBrowserController::Tab::Photos);
    ImportMediaBrowserSelection(panel);
    EXPECT_EQ(catalogue_size(), 0u) << "no photo chosen, nothing imported";
    ASSERT_TRUE(browser->selectEntry(1));
    ImportMediaBrowserSelection(plain);
    EXPECT_EQ(catalogue_size(), 0u) << "a picture object takes no fill";
    ImportMediaBrowserSelection(panel);
    EXPECT_EQ(catalogue_size(), 0u) << "b.png only says it is a picture";
    // Entry 2 is c.png, which this test leaves on disk, so the same call that was refused for
    // b.png now adds one image.
    ASSERT_TRUE(browser->selectEntry(2));
    ImportMediaBrowserSelection(panel);
    EXPECT_EQ(catalogue_size(), 1u);
    // Both globals were set to 0 at the start, so a page or element switched for the import and
    // not put back would show here.
    EXPECT_EQ(gWorkshopPage, 0u);
    EXPECT_EQ(gWorkshopElement, 0u);
}

}
