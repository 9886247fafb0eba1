// Copy and Paste of objects that use images of the document's catalogue: the images
// travel in the clipboard's own small package and come into the catalogue of the
// document they are pasted into, under ids of their own there; the package goes when the
// clipboard changes; a damaged package pastes the objects without their images.
#include "render/RenderFixture.h"

#include "cocoa/DelayedAlerts.h"
#include "documents/DocumentPackage.h"
#include "documents/ImageCatalog.h"
#include "foundation/strings/MessageStrings.h"
#include "model/ImageFills.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectList.h"
#include "platform/files/PackageSwap.h"
#include "render/output/ClipboardPicture.h"
#include "render/SelectionServices.h"
#include "shell/menus/EditCommands.h"
#include "shell/menus/Paste.h"
#include "model/WindowControlBlock.h"
#include "support/CatalogueImages.h"
#include "support/ImagePredicate.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

bool exists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

std::string parent_of(const std::string& path) { return path.substr(0, path.find_last_of('/')); }

class ClipboardImages : public lv::test::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // Tests of other suites in this program may leave render caches of their own.
        m_caches = lv::live_cache_count();
        // The document window's port, which Copy records its picture in.
        m_port.emplace(Rect { 0, 0, 200, 200 });
        ASSERT_EQ(CreateTemporaryFolder(), 1);
        char tmpl[] = "/tmp/lv-clipboard-images-XXXXXX";
        ASSERT_TRUE(::mkdtemp(tmpl));
        m_dir = tmpl;
        m_block->wWindow = Ref32<OpaqueWindowPtr> { 1 };
        start_document(m_block.get(), "\x01" "A");
    }
    void TearDown() override
    {
        DisposeClipboardPicture();
        (void)lv::take_pending_cocoa_alert(); // what a test left waiting goes with it
        for (WindowControlBlock* block : m_documents) {
            MakeDocumentCurrent(block, false);
            DeleteAllObjects();
            EXPECT_EQ(DeleteDocumentWorkingCopy(block), noErr);
            DisposeImageCatalog(block);
        }
        MakeDocumentCurrent(m_block.get(), false);
        m_port.reset();
        lv::release_temporary_folder();
        EXPECT_EQ(lv::delete_item_recursively(m_dir), noErr);
        EXPECT_EQ(lv::live_cache_count(), m_caches) << "render caches outlive their objects";
        gRenderScalePercent = m_scale;
        DocumentTest::TearDown();
    }

    // A document of its own: a window, a working copy and an empty catalogue.
    void start_document(WindowControlBlock* block, const char* name)
    {
        lv::test::start_document_package(block, name);
        m_documents.push_back(block);
    }
    WindowControlBlock* second_document()
    {
        WindowControlBlock* block = another_document();
        block->wWindow = Ref32<OpaqueWindowPtr> { 2 };
        start_document(block, "\x01" "B");
        return block;
    }

    // A PNG of one colour, added to the current document's catalogue; its id.
    SInt32 add_image(const std::string& name, UInt32 colour, int width = 24)
    {
        return lv::test::add_catalogue_image(m_dir, name, colour, width);
    }
    // A panel filled with catalogue image `id`, selected alone.
    ObjectRecHandle image_panel(SInt32 id)
    {
        lv::test::StyleSpec plain;
        plain.fill = { 1, {}, {}, 0 };
        ObjectRecHandle h = panel(kPanelRect, plain);
        // As a dropped image fills the workshop's element: the main fill.
        gWorkshopPage = gWorkshopElement = 0;
        SetElementImageFill(h, id, false);
        MarkObjectChanged(h, true);
        SelectAllObjects(false);
        (*h)->set_active(1);
        return h;
    }
    // The colour the current document shows in the middle of the panel's place.
    UInt32 panel_colour(const std::string& name)
    {
        lv::test::Image page = render_page({ 0, 0, 120, 160 }, name);
        return page.at((kPanelRect.left + kPanelRect.right) / 2, (kPanelRect.top + kPanelRect.bottom) / 2) | 0xFF000000;
    }
    static void edit(SInt16 item) { HandleEditCommand(item); }
    static std::string package() { return lv::snapshot_package_path(kClipboardSnapshotSlot); }

    static constexpr Rect kPanelRect { 20, 30, 80, 130 };
    static constexpr UInt32 kBlue = 0xFF2040C0, kGreen = 0xFF20A040;
    // The missing-image placeholder's field and lines.
    static constexpr UInt32 kPlaceholderField = 0xFFECECEC, kPlaceholderLine = 0xFF808080;
    std::optional<lv::test::PageWorld> m_port;
    std::size_t m_caches = 0;
    std::string m_dir;
    std::vector<WindowControlBlock*> m_documents;
};

bool near(UInt32 a, UInt32 b)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 12)
            return false;
    return true;
}

// Document B already has an image under the id A's image has: the pasted object gets A's
// image under a new id and draws it, not B's.
TEST_F(ClipboardImages, PastedObjectsBringTheirImagesIntoTheOtherDocument)
{
    const SInt32 idA = add_image("photo.png", kBlue);
    ASSERT_EQ(idA, kHighestImageID);
    image_panel(idA);
    ASSERT_TRUE(near(panel_colour("clipboard-source"), kBlue)) << "the source document draws its image";
    edit(kEditCopyItem);

    // The package holds the selection and only the images it uses.
    const std::string copied = package();
    ASSERT_TRUE(exists(copied + "/contents/ZQDoc.zqx"));
    EXPECT_TRUE(exists(copied + "/contents/photo.png"));
    EXPECT_TRUE(DocumentFileStillExists(nullptr));

    WindowControlBlock* b = second_document();
    ASSERT_EQ(add_image("other.png", kGreen, 30), kHighestImageID);
    PasteFromScrap(true);
    ASSERT_EQ(CountObjects(), 1);
    const ImageCatalog& catalog = *DocumentImageCatalog(b);
    ASSERT_EQ(catalog.images.size(), 2u);
    const SInt32 newID = lv::panel_data(gTopObjectHandle)->style.mainFill;
    ASSERT_TRUE(catalog.images.count(newID));
    EXPECT_NE(newID, kHighestImageID);
    const std::string name = catalog.images.at(newID).name;
    EXPECT_TRUE(lv::is_safe_package_name(name));
    EXPECT_TRUE(exists(lv::working_copy_path(b) + "/contents/" + name));
    EXPECT_EQ(SInt32(lv::panel_data(gTopObjectHandle)->style.mainFillImage), ~newID);
    EXPECT_TRUE(near(panel_colour("clipboard-pasted"), kBlue)) << "the pasted object draws the copied image";
    EXPECT_EQ(lv::take_pending_cocoa_alert(), 0) << "nothing was lost";

    // A second paste finds the image already there.
    PasteFromScrap(true);
    EXPECT_EQ(DocumentImageCatalog(b)->images.size(), 2u);
    EXPECT_EQ(lv::panel_data(gTopObjectHandle)->style.mainFill, newID);

    // The clipboard changes: the package and its private folder go.
    SelectAllObjects(false);
    (*make(kFrameObject, { 2, 2, 8, 8 }))->set_active(1);
    edit(kEditCopyItem);
    EXPECT_FALSE(exists(copied));
    EXPECT_FALSE(exists(parent_of(copied)));
    EXPECT_TRUE(package().empty()) << "a copy without catalogue images writes no package";
    EXPECT_FALSE(DocumentFileStillExists(nullptr));
}

// Paste into the document the objects came from reuses its own entry.
TEST_F(ClipboardImages, PastingBackIntoTheSameDocumentKeepsOneEntry)
{
    const SInt32 id = add_image("photo.png", kBlue);
    image_panel(id);
    edit(kEditCutItem);
    ASSERT_EQ(CountLiveObjects(), 0);
    PasteFromScrap(true);
    ASSERT_EQ(CountLiveObjects(), 1);
    EXPECT_EQ(DocumentImageCatalog(m_block.get())->images.size(), 1u);
    EXPECT_EQ(lv::panel_data(gTopObjectHandle)->style.mainFill, id);
    EXPECT_TRUE(near(panel_colour("clipboard-same-document"), kBlue));
    DisposeClipboardPicture();
    EXPECT_TRUE(package().empty());
}

// A package damaged or deleted behind the program's back: the objects paste, their image
// is left out (never B's image of the same id) and drawn as the missing-image
// placeholder, and the user is told so.
TEST_F(ClipboardImages, ADamagedPackagePastesTheObjectsWithoutTheirImages)
{
    const struct {
        const char* name;
        void (*damage)(const std::string& package);
    } kDamage[] = {
        { "image file gone", [](const std::string& p) { ::unlink((p + "/contents/photo.png").c_str()); } },
        { "catalogue not a property list",
            [](const std::string& p) { std::ofstream(p + "/contents/" + kImageCatalogFileName) << "<plist><dict>"; } },
        { "catalogue names a file outside",
            [](const std::string& p) {
                std::ofstream(p + "/contents/" + kImageCatalogFileName)
                    << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>images</key><dict><key>32765</key>"
                       "<dict><key>ImageID</key><integer>32765</integer><key>Name</key><string>../../photo.png</string>"
                       "</dict></dict></dict></plist>";
            } },
        { "package gone", [](const std::string& p) { (void)lv::delete_item_recursively(p); } },
    };
    const SInt32 idA = add_image("photo.png", kBlue);
    image_panel(idA);
    WindowControlBlock* b = second_document();
    ASSERT_EQ(add_image("other.png", kGreen, 30), idA);
    for (const auto& damage : kDamage) {
        SCOPED_TRACE(damage.name);
        MakeDocumentCurrent(m_block.get(), false);
        SelectAllObjects(false);
        (*gTopObjectHandle)->set_active(1);
        edit(kEditCopyItem);
        ASSERT_FALSE(package().empty());
        damage.damage(package());

        MakeDocumentCurrent(b, false);
        DeleteAllObjects();
        (void)lv::take_pending_cocoa_alert(); // nothing is waiting
        PasteFromScrap(true);
        ASSERT_EQ(CountObjects(), 1) << "the objects paste";
        EXPECT_EQ(DocumentImageCatalog(b)->images.size(), 1u) << "nothing was taken from the damaged package";
        const SInt32 ref = lv::panel_data(gTopObjectHandle)->style.mainFill;
        EXPECT_FALSE(DocumentImageCatalog(b)->images.count(ref)) << "the object names no image of this document";
        // The missing image's placeholder: a pale field crossed by its two diagonals.
        lv::test::Image page = render_page({ 0, 0, 120, 160 }, "clipboard-damaged");
        const int midV = (kPanelRect.top + kPanelRect.bottom) / 2, midH = (kPanelRect.left + kPanelRect.right) / 2;
        EXPECT_TRUE(near(page.at(midH - 20, midV) | 0xFF000000, kPlaceholderField)) << "never the other document's image";
        // A quarter of the way down, the diagonals cross the row a quarter of the way in
        // from either side.
        const int quarterV = kPanelRect.top + (kPanelRect.bottom - kPanelRect.top) / 4;
        const int quarterH = (kPanelRect.right - kPanelRect.left) / 4;
        for (int h : { kPanelRect.left + quarterH, kPanelRect.right - quarterH }) {
            bool line = false;
            for (int d = -3; d <= 3; ++d)
                line = line || near(page.at(h + d, quarterV) | 0xFF000000, kPlaceholderLine);
            EXPECT_TRUE(line) << "a diagonal crosses " << h << "," << quarterV;
        }
        EXPECT_TRUE(near(page.at(midH, quarterV) | 0xFF000000, kPlaceholderField));
        EXPECT_EQ(lv::take_pending_cocoa_alert(), 395);
        GetMessageString(kClipboardImagesLeftBehindMessage);
        EXPECT_GT(gMessageString[0], 0) << "the message has its text";
        EXPECT_FALSE(exists(lv::working_copy_path(b) + "/../photo.png"));
    }
}

}
