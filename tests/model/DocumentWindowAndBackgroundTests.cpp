// The document window's invalidation and layout, and a panel adopted as the document's
// background.
#include "support/DocumentFixture.h"
#include "documents/records/DocTemplate.h"
#include "model/ObjectDeletion.h"
#include "render/page/WindowPort.h"
#include "shell/window/DocumentWindowViews.h"
#include "documents/ImageCatalog.h"
#include "platform/files/Files.h"
#include "views/PackageBackground.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using lv::test::DocumentTest;

class DocumentWindowTest : public DocumentTest {
protected:
    // Stays empty in a test that never calls make_package(), which is how TearDown knows whether
    // there is a catalogue to dispose and a folder to remove.
    std::filesystem::path package;

    // A working copy of the package whose catalogue lists image 42 as "backdrop.png".
    void make_package(bool withFile)
    {
        // mkdtemp() replaces the trailing X's in place, so it gets a writable string rather than a
        // literal.
        std::string tmpl = (std::filesystem::temp_directory_path() / "lv-background-XXXXXX").string();
        package = ::mkdtemp(tmpl.data());
        std::filesystem::create_directories(package / "Contents");
        std::filesystem::create_directories(package / "Template");
        // An FSRef stands for an item that exists, so both folders are created before their
        // references are made and stored in the document window.
        for (auto [storage, name] : { std::pair { &m_block->wDocumentWindow.wTempDocBundleFileContentsFSRef, "Contents" },
                 std::pair { &m_block->wDocumentWindow.wTempDocBundleFileTemplateFSRef, "Template" } }) {
            FSRef ref {};
            ASSERT_EQ(lv::ref_from_path((package / name).string(), &ref), noErr);
            std::memcpy(storage, &ref, sizeof ref);
        }
        // Without the file the catalogue still lists image 42, so the lookup succeeds and the copy
        // is the step that fails.
        if (withFile)
            std::ofstream(package / "Contents" / "backdrop.png") << "backdrop bytes";
        NewImageCatalog(m_block.get());
        DocumentImageCatalog(m_block.get())->images[42] = { 42, "backdrop.png", 1, 10 };
    }
    void TearDown() override
    {
        if (!package.empty()) {
            // The catalogue is reached through m_block, so it goes before the base teardown.
            DisposeImageCatalog(m_block.get());
            std::filesystem::remove_all(package);
        }
        DocumentTest::TearDown();
    }
};

TEST_F(DocumentWindowTest, DocumentWindowInvalidationAndLayout)
{
    m_block->wWindow.ref = 77;
    // The counters are compared with a value read beforehand, so calls made earlier do not matter.
    unsigned before = lv::document_window_invalidation_count();
    InvalidateDocumentWindow(0);
    EXPECT_EQ(lv::document_window_invalidation_count(), before + 1);
    EXPECT_EQ(gFrontDocumentWindow.ref, 77u);
    EXPECT_EQ(lv::last_port_window().ref, 77u);

    unsigned layouts = lv::document_layout_count();
    gCurrentWindow = m_block.get();
    RelayoutFrontDocumentWindow();
    EXPECT_EQ(lv::document_layout_count(), layouts + 1);
    m_block->wWindowKind = 0;
    RelayoutFrontDocumentWindow();
    EXPECT_EQ(lv::document_layout_count(), layouts + 1) << "not a document window";
    m_block->wWindowKind = kDocumentWindowKind;
}

TEST_F(DocumentWindowTest, PanelBecomesTheBackgroundOnlyWhenItsImageIsCopied)
{
    ObjectRecHandle text = make(kTextObject, { 0, 0, 10, 10 }, false);
    ObjectRecHandle panel = make(kPanelObject, { 0, 0, 50, 50 }, false);
    lv::panel_data(panel)->style.mainFillImage = 42;
    // The result is 1 even for an object that cannot be adopted, so it does not tell whether
    // adoption took place; the panel's fate does.
    EXPECT_EQ(AdoptPanelAsDocumentBackground(text), 1);
    EXPECT_FALSE((*text)->deleted());

    make_package(false);
    EXPECT_EQ(AdoptPanelAsDocumentBackground(panel), 1);
    EXPECT_FALSE((*panel)->deleted()) << "a failed copy keeps the panel";
    // With the file in place the copy can succeed, so what still holds the panel back in the next
    // step is its style.
    std::ofstream(package / "Contents" / "backdrop.png") << "backdrop bytes";

    lv::panel_data(panel)->style.shadowFillImage = 42; // two uses: not a plain background
    AdoptPanelAsDocumentBackground(panel);
    EXPECT_FALSE((*panel)->deleted());

    lv::panel_data(panel)->style.shadowFillImage = 0;
    AdoptPanelAsDocumentBackground(panel);
    // An adopted panel is gone from the document, so its handle is looked up in the list and not
    // dereferenced as in the steps above.
    EXPECT_FALSE(ObjectIsInList(panel));
    EXPECT_TRUE(ObjectIsInList(text));
    EXPECT_EQ(gCurDocTemplate.docSetupDocKind, 8);
    EXPECT_TRUE(gCurDocTemplate.useTemplateFile());
    // The new kind has to reach both the current template and the window's own record.
    EXPECT_EQ(m_block->wDocumentWindow.wDocTemplate.docSetupDocKind, 8);
    EXPECT_TRUE(std::filesystem::exists(package / "Template" / "backdrop.png")) << "the image is the package's background";
}

}
