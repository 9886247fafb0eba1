// Drops on a document window from other programs, through the window's Qt widget where
// there is a window system (and the Drag Manager directly where there is none): a PNG
// file, a PNG image, text and a document of the program land at the drop point; a drag
// whose items share no flavour is refused, and the program's own objects only record
// where they landed.
#include "PageClickFixture.h"

#include "cocoa/AboutBoxCredits.h"
#include "cocoa/CocoaController.h"
#include "cocoa/CocoaCursors.h"
#include "cocoa/ColorPanelBridge.h"
#include "cocoa/text/CocoaTypes.h"
#include "cocoa/DelayedAlerts.h"
#include "cocoa/FontMenus.h"
#include "cocoa/GlyphToolRenderer.h"
#include "cocoa/PhotoLibraryImport.h"
#include "cocoa/PrinterPopupMenus.h"
#include "cocoa/TextEditorWindow.h"
#include "cocoa/TypesettingPalette.h"
#include "documents/records/DocumentTypes.h"
#include "render/page/BackgroundPicture.h"
#include "documents/records/DistortionLibrary.h"
#include "documents/DocumentPackage.h"
#include "documents/records/DocumentRenderScale.h"
#include "documents/records/StoredRecordConverters.h"
#include "documents/records/StyleRecordUpgrade.h"
#include "foundation/files/SupportFolder.h"
#include "documents/records/UndoSnapshots.h"
#include "model/ObjectRecords.h"
#include "documents/records/DocTemplate.h"
#include "documents/records/ResourceFlippers.h"
#include "documents/UntitledDocuments.h"
#include "documents/records/PageSetupRecord.h"
#include "documents/DocumentContentsFile.h"
#include "documents/DocumentExport.h"
#include "export/PictureImportOptions.h"
#include "documents/records/DocumentLinkResources.h"
#include "documents/ImageCatalog.h"
#include "documents/ObjectPresets.h"
#include "documents/FrontDocumentPrinting.h"
#include "model/ImageFills.h"
#include "render/DrawObject.h"
#include "platform/toolbox/Navigation.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/Undo.h"
#include "platform/toolbox/WindowHost.h"
#include "shell/events/ClipboardPromises.h"
#include "shell/events/DragAndDrop.h"
#include "shell/window/EventLoopState.h"
#include "support/ImagePredicate.h"
#include "platform/media/RasterFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

using lv::test::same;
using lv::test::str;

struct DragAndDrop : lv::test::PageClickTest {
    // Drops desktop data at a page point: through the widget when there is one, else as
    // the widget would hand it to the Drag Manager.
    void drop(Point page, const std::vector<std::pair<std::string, std::string>>& mime)
    {
        const WindowRef window = WindowOfBlock(m_doc);
        Rect content {};
        GetWindowBounds(window, kWindowContentRgn, &content);
        const Point g = global(page);
        const Point local { SInt16(g.v - content.top), SInt16(g.h - content.left) };
        if (lv::host_send_drop(window, local, mime))
            return;
        lv::DropItem item { {}, { g.v, g.h, SInt16(g.v + 1), SInt16(g.h + 1) } };
        for (const auto& [type, bytes] : mime) {
            if (type == "text/uri-list")
                item.flavors.push_back({ FOUR_CHAR_CODE("furl"), bytes.substr(7, bytes.find('\r') - 7) });
            else if (type == "image/png")
                item.flavors.push_back({ kPNGFlavor, bytes });
            else if (type == "text/plain")
                item.flavors.push_back({ kUTF8Flavor, bytes });
        }
        (void)lv::deliver_drop(window, g, { item }, kDragHasLeftSenderWindow); // the test checks the outcome
    }
    std::string png_file(int w, int h, const std::string& name)
    {
        lv::test::Image image(w, h, 0xFFC03020);
        const std::string path = m_folder + "/" + name;
        lv::test::write_png(path, image.view());
        return path;
    }
    static std::string file_bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::string uri(const std::string& path) { return "file://" + path + "\r\n"; }
};

TEST_F(DragAndDrop, FilesImagesAndTextLandAtTheDropPoint)
{
    drop({ 150, 120 }, { { "text/uri-list", uri(png_file(64, 32, "photo.png")) } });
    ASSERT_EQ(objects().size(), 1u);
    ObjectRecHandle picture = gTopObjectHandle;
    EXPECT_EQ((*picture)->type(), kPictureObject);
    EXPECT_TRUE(same((*picture)->rect, { 150, 120, 182, 184 })) << str((*picture)->rect);
    EXPECT_TRUE((*picture)->active());
    EXPECT_EQ(gFileIsDirty, 1);
    EXPECT_EQ(CurrentUndoRecord()->operation, kUndoPaste) << "one undo takes the drop away";

    drop({ 300, 50 }, { { "image/png", file_bytes(png_file(10, 20, "small.png")) } });
    ASSERT_EQ(objects().size(), 2u);
    EXPECT_TRUE(same((*gTopObjectHandle)->rect, { 300, 50, 320, 60 })) << str((*gTopObjectHandle)->rect);

    // Text becomes a text container of the current shape centred on the drop point, 340
    // points square at 100 %; the editor opens on it holding the dropped words.
    gTextEditorCommandPending = 0;
    drop({ 400, 200 }, { { "text/plain", "Dropped words" } });
    ASSERT_EQ(objects().size(), 3u);
    ObjectRecHandle panel = gTopObjectHandle;
    ASSERT_TRUE(IsPanelKind(lv::kind_of(panel)));
    const Rect r = (*panel)->rect;
    EXPECT_NEAR((r.top + r.bottom) / 2, 400, 1) << str(r);
    EXPECT_NEAR((r.left + r.right) / 2, 200, 1) << str(r);
    EXPECT_NEAR(r.right - r.left, 340, 2) << str(r);
    EXPECT_EQ(gTextEditorCommandPending, 1) << "the editor opens at the next idle pass";
    gTextEditorCommandPending = 0;
    ASSERT_EQ(SyncCocoaTextEditorWindow(), noErr);
    ObjectRecHandle text = (*panel)->containerPartner;
    ASSERT_TRUE(text && lv::text_data(text));
    EXPECT_EQ(lv::object_text(text), u"Dropped words");
    CloseCocoaTextEditor(true);
    EXPECT_EQ(lv::object_text(text), u"Dropped words");
    ASSERT_EQ(objects().size(), 4u);

    // Files that are not images, and damaged images, place nothing.
    std::ofstream(m_folder + "/notes.bin") << "not an image";
    const std::string half = file_bytes(png_file(40, 40, "whole.png"));
    std::ofstream(m_folder + "/broken.png", std::ios::binary) << half.substr(0, half.size() / 2);
    for (const char* name : { "notes.bin", "broken.png", "missing.png" }) {
        drop({ 500, 300 }, { { "text/uri-list", uri(m_folder + "/" + name) } });
        EXPECT_EQ(objects().size(), 4u) << name;
    }
}

TEST_F(DragAndDrop, ADocumentOfTheProgramAddsItsObjectsAtTheDropPoint)
{
    choose(kShapeTool, kRectangleVariant);
    drag({ 100, 100 }, { { 200, 250 } });
    std::string contents;
    ASSERT_EQ(lv::build_document_contents(&contents, false, 0), noErr);
    const std::string package = m_folder + "/Other.ZQDX";
    fs::create_directories(package + "/contents");
    std::ofstream(package + "/contents/ZQDoc.zqx", std::ios::binary) << contents;
    EXPECT_TRUE(IsNativeDocumentPath(package)) << "the extension in capitals too";
    EXPECT_FALSE(IsNativeDocumentPath(m_folder));

    drop({ 400, 300 }, { { "text/uri-list", uri(package) } });
    ASSERT_EQ(objects().size(), 2u);
    EXPECT_TRUE(same((*gTopObjectHandle)->rect, { 400, 300, 500, 450 })) << str((*gTopObjectHandle)->rect);
}

TEST_F(DragAndDrop, FlavoursDecideWhetherADragIsTaken)
{
    const WindowRef window = WindowOfBlock(m_doc);
    const Point g = global({ 200, 200 });
    const Rect at { g.v, g.h, SInt16(g.v + 1), SInt16(g.h + 1) };
    // Two items that share no flavour are refused, though each alone would be taken.
    lv::DropItem picture { { { kPictureFlavor, "x" } }, at }, text { { { kTextFlavor, "y" } }, at };
    EXPECT_EQ(lv::deliver_drop(window, g, { picture, text }, kDragHasLeftSenderWindow), dragNotAcceptedErr);
    EXPECT_TRUE(objects().empty());

    // The program's own objects: only where they landed is kept.
    lv::DropItem own { { { kOwnObjectsFlavor, "" } }, at };
    EXPECT_EQ(lv::deliver_drop(window, g, { own }, kDragHasLeftSenderWindow | kDragInsideSenderApplication), noErr);
    EXPECT_TRUE(objects().empty());
    EXPECT_EQ(gDropInDocumentWindow, 1);
    EXPECT_EQ(gDropTargetWindow, window);
    EXPECT_EQ(gDropPointLocal.v, 200);
    EXPECT_EQ(gDropPointLocal.h, 200);

    // Dropped back on the window it came from, nothing happens.
    gDragSourceWindow = window;
    EXPECT_EQ(lv::deliver_drop(window, g, { own }, kDragInsideSenderApplication), noErr);
    EXPECT_EQ(gDropInDocumentWindow, 0);
}

// A placed picture is an object like any other: the mover picks it up where it is drawn
// and drags it, as a bare picture and as the panel filled with it that the import options
// can make of it.
TEST_F(DragAndDrop, TheMoverPicksUpAndDragsADroppedPicture)
{
    const bool panels = (lv::picture_preference_flags() & kPrefsPicturesBecomePanels) != 0;
    for (const bool panel : { false, true }) {
        SCOPED_TRACE(panel ? "a panel filled with the picture" : "the picture itself");
        lv::set_picture_preference_flag(kPrefsPicturesBecomePanels, panel);
        const std::size_t count = objects().size();
        const SInt16 top = SInt16(150 + 200 * panel);
        drop({ top, 120 }, { { "text/uri-list", uri(png_file(64, 32, "photo.png")) } });
        ASSERT_EQ(objects().size(), count + 1);
        ObjectRecHandle picture = gTopObjectHandle;
        EXPECT_EQ((*picture)->type(), panel ? kPanelObject : kPictureObject);
        EXPECT_TRUE(same((*picture)->rect, { top, 120, SInt16(top + 32), 184 })) << str((*picture)->rect);
        SelectAllObjects(false);
        choose(kMoverTool);
        drag({ SInt16(top + 16), 152 }, { { SInt16(top + 26), 172 }, { SInt16(top + 46), 192 } });
        EXPECT_TRUE((*picture)->active()) << "the click on the picture selects it";
        EXPECT_TRUE(same((*picture)->rect, { SInt16(top + 30), 160, SInt16(top + 62), 224 })) << str((*picture)->rect);
    }
    lv::set_picture_preference_flag(kPrefsPicturesBecomePanels, panels);
}

// JPEG and TIFF files are placed like PNG files, at their size in points: 200 x 100 pixels
// at 144 dots per inch make a 100 x 50 point picture.
TEST_F(DragAndDrop, JpegAndTiffFilesArePlacedAtTheirSizeInPoints)
{
    lv::test::Image image(200, 100, 0xFF2060C0);
    struct Row {
        lv::RasterFormat format;
        const char* name;
        double dpi;
        Rect expected;
    } const rows[] = {
        { lv::RasterFormat::JPEG, "photo.jpg", 144, { 100, 100, 150, 200 } },
        { lv::RasterFormat::TIFF, "scan.tif", 144, { 300, 100, 350, 200 } },
        { lv::RasterFormat::TIFF, "plain.tif", 72, { 400, 100, 500, 300 } },
    };
    std::size_t count = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = m_folder + "/" + row.name;
        lv::RasterWriteOptions options;
        options.dpi = row.dpi;
        const lv::test::ImageView view = image.view();
        ASSERT_EQ(lv::write_raster_file(row.format,
                      lv::RasterView { view.pixels, std::size_t(view.width), std::size_t(view.height),
                          std::size_t(view.rowWords) },
                      options, path),
            noErr);
        drop({ row.expected.top, row.expected.left }, { { "text/uri-list", uri(path) } });
        ASSERT_EQ(objects().size(), ++count);
        EXPECT_EQ((*gTopObjectHandle)->type(), kPictureObject);
        EXPECT_TRUE(same((*gTopObjectHandle)->rect, row.expected)) << str((*gTopObjectHandle)->rect);
    }
}

// An image dropped onto a styled object becomes that object's image (no new object), and
// the package keeps finding names for the pictures however many are dropped.
TEST_F(DragAndDrop, ImagesDroppedOntoAnObjectBecomeItsImage)
{
    choose(kShapeTool, kRectangleVariant);
    drag({ 100, 100 }, { { 300, 400 } });
    ASSERT_EQ(objects().size(), 1u);
    ObjectRecHandle panel = gTopObjectHandle;
    gFileIsDirty = 0;
    drop({ 200, 250 }, { { "text/uri-list", uri(png_file(30, 30, "tile.png")) } });
    ASSERT_EQ(objects().size(), 1u) << "no new object";
    const StyleRecord& style = lv::styled_prefix(panel)->style;
    EXPECT_LT(SInt32(style.mainFillImage), 0) << "the main fill is an image of the document";
    const SInt32 firstImage = ~style.mainFillImage;
    EXPECT_EQ(gFileIsDirty, 1);
    const fs::path contents = fs::path(lv::working_copy_path(m_doc)) / "contents";
    EXPECT_TRUE(fs::exists(contents / "tile.png"));

    // Pictures from other programs, each of its own size, one after another.
    for (int i = 0; i < 18; ++i)
        drop({ 200, 250 }, { { "image/png", file_bytes(png_file(10 + 7 * i, 10 + 3 * i, "p" + std::to_string(i) + ".png")) } });
    EXPECT_EQ(objects().size(), 1u);
    EXPECT_NE(~lv::styled_prefix(panel)->style.mainFillImage, firstImage);
    int dropped = 0;
    for (const auto& entry : fs::directory_iterator(contents))
        dropped += entry.path().filename().string().rfind("DroppedPict", 0) == 0;
    EXPECT_EQ(dropped, 18) << "names beyond the sixteenth are found too";
    bool stray = false;
    for (const auto& entry : fs::directory_iterator(lv::working_copy_path(m_doc)))
        stray = stray || entry.path().filename().string().rfind(".drop-", 0) == 0;
    EXPECT_FALSE(stray) << "the picture's way into the package leaves nothing behind";

    // Beside the object, the same image makes a new picture object.
    drop({ 600, 450 }, { { "text/uri-list", uri(m_folder + "/tile.png") } });
    EXPECT_EQ(objects().size(), 2u);
}

}
