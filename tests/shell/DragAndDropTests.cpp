// Drops on a document window from other programs, through the window's Qt widget where
// there is a window system (and the Drag Manager directly where there is none): a PNG
// file, a PNG image, text and a document of the program land at the drop point; a drag
// whose items share no flavour is refused, and the program's own objects only record
// where they landed.
#include "PageClickFixture.h"

#include "cocoa/CocoaServices.h"
#include "documents/DocumentServices.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/Undo.h"
#include "platform/toolbox/WindowHost.h"
#include "shell/ClipboardPromises.h"
#include "shell/DragAndDrop.h"
#include "support/ImagePredicate.h"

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

    drop({ 400, 200 }, { { "text/plain", "Dropped words" } });
    ASSERT_EQ(objects().size(), 3u);
    ObjectRecHandle text = gTopObjectHandle;
    ASSERT_TRUE(lv::text_data(text));
    EXPECT_EQ(lv::object_text(text), u"Dropped words");
    EXPECT_EQ((*text)->rect.top, 400);
    EXPECT_EQ((*text)->rect.left, 200);

    // Files that are not images, and damaged images, place nothing.
    std::ofstream(m_folder + "/notes.bin") << "not an image";
    const std::string half = file_bytes(png_file(40, 40, "whole.png"));
    std::ofstream(m_folder + "/broken.png", std::ios::binary) << half.substr(0, half.size() / 2);
    for (const char* name : { "notes.bin", "broken.png", "missing.png" }) {
        drop({ 500, 300 }, { { "text/uri-list", uri(m_folder + "/" + name) } });
        EXPECT_EQ(objects().size(), 3u) << name;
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

}
