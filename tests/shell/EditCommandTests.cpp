// The Edit menu through the menu dispatcher, on objects drawn with the tools: Copy and
// Paste bring back independent objects, Undo and Redo take a paste away and back, Cut,
// Duplicate and the selection items; the desktop clipboard carries the objects, a PNG
// and the text, and images and text from other programs paste as objects; on a private X
// display, the same with a separate Qt program.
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
#include "export/PictureImportOptions.h"
#include "foundation/AlertRequests.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/Undo.h"
#include "platform/toolbox/Scrap.h"
#include "render/RenderTypes.h"
#include "render/EnvelopeMirroring.h"
#include "render/EnvelopeTransforms.h"
#include "render/ArcBandOutline.h"
#include "render/ColorTableEntry.h"
#include "render/page/DocumentRendering.h"
#include "render/cache/DrawCacheOutlines.h"
#include "render/cache/GWorldTempFile.h"
#include "render/ImageListLookup.h"
#include "foundation/MessageAlert.h"
#include "render/ObjectPictures.h"
#include "render/ObjectRendering.h"
#include "render/OutlinePathsCG.h"
#include "render/page/OutputRenderState.h"
#include "render/page/PageBackground.h"
#include "render/page/PageGeometry.h"
#include "render/PictureRegions.h"
#include "render/RectInterpolation.h"
#include "render/RenderLevel.h"
#include "render/page/RenderScale.h"
#include "render/RenderedBounds.h"
#include "render/SelectionDuplication.h"
#include "render/SelectionServices.h"
#include "render/ShapeEdgeLines.h"
#include "render/QuartzPrimitives.h"
#include "render/StateBadges.h"
#include "render/ToolPredicates.h"
#include "render/cache/WindowBackBuffer.h"
#include "render/page/WindowPort.h"
#include "render/RectUtilities.h"
#include "render/DrawObjectMaskFields.h"
#include "render/OutlineLists.h"
#include "render/OutlinePointList.h"
#include "render/composite/BlendFills.h"
#include "render/cache/PictureWorlds.h"
#include "platform/quickdraw/Quickdraw.h"
#include "render/output/ClipboardPicture.h"
#include "shell/events/ClipboardPromises.h"
#include "shell/events/MainEventLoop.h"
#include "shell/menus/DocumentCommands.h"
#include "shell/menus/MenuEnabling.h"
#include "shell/menus/EditCommands.h"
#include "tools/PasteAttributes.h"
#include "shell/menus/MenuBar.h"
#include "shell/menus/MenuCommands.h"
#include "shell/menus/Paste.h"
#include "foundation/QDStateSavers.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/HostEvents.h"
#include "shell/window/ErrorAlerts.h"
#include "support/ImagePredicate.h"
#include "support/XvfbDisplay.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <fstream>
#include <iterator>

namespace {

using lv::test::same;
using lv::test::str;

struct EditCommands : lv::test::PageClickTest {
    static void edit(SInt16 item) { HandleMenuCommand(SInt32(kEditMenuID) << 16 | item); }
    // A rectangle drawn with the shape tool.
    ObjectRecHandle draw_rectangle(Point from, Point to)
    {
        choose(kShapeTool, kRectangleVariant);
        drag(from, { to });
        return gTopObjectHandle;
    }
    static std::string png_of(const lv::test::Image& image)
    {
        const std::string path = lv::test::test_output_dir() + "/clipboard-source.png";
        lv::test::write_png(path, image.view());
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static bool decode_png(const std::string& bytes, lv::test::Image& out, const std::string& name)
    {
        const std::string path = lv::test::test_output_dir() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return lv::test::read_png(path, out);
    }
    // A rectangle and a headline saying `words`, drawn with the tools, both selected and
    // copied.
    void copy_rectangle_and_text(const char16_t* words)
    {
        draw_rectangle({ 100, 100 }, { 160, 220 });
        choose(kHeadlineTextTool);
        drag({ 300, 100 }, {});
        ObjectRecHandle text = gTopObjectHandle;
        ASSERT_TRUE(lv::text_data(text));
        // The click opened the text editor, where the Edit menu acts on the text.
        CloseCocoaTextEditor(true);
        lv::set_object_text(text, words);
        choose(kMoverTool);
        edit(kEditSelectAllItem);
        edit(kEditCopyItem);
    }
    // Another program takes the clipboard and puts these flavours on it.
    static void other_program_puts(std::initializer_list<std::pair<ScrapFlavorType, std::string>> flavors)
    {
        ASSERT_EQ(ClearCurrentScrap(), noErr);
        ScrapRef scrap = nullptr;
        ASSERT_EQ(GetCurrentScrap(&scrap), noErr);
        for (const auto& [type, bytes] : flavors)
            ASSERT_EQ(PutScrapFlavor(scrap, type, 0, Size(bytes.size()), bytes.data()), noErr);
    }
};

TEST_F(EditCommands, CopyPasteUndoRedoGiveIndependentObjects)
{
    ObjectRecHandle rect = draw_rectangle({ 100, 100 }, { 200, 250 });
    edit(kEditCopyItem);
    ASSERT_NE(gClipboardPicture, nullptr);
    EXPECT_FALSE(lv::clipboard_objects().empty());

    edit(kEditPasteItem);
    std::vector<ObjectRecHandle> after = live();
    ASSERT_EQ(after.size(), 2u);
    ObjectRecHandle pasted = after[0] == rect ? after[1] : after[0];
    EXPECT_TRUE(same((*pasted)->rect, (*rect)->rect)) << str((*pasted)->rect);
    EXPECT_TRUE((*pasted)->active()) << "the pasted object is the selection";
    EXPECT_FALSE((*rect)->active());
    EXPECT_EQ((*pasted)->type(), kPanelObject);
    EXPECT_EQ(gCurrentTool, kMoverTool);
    EXPECT_EQ(gFileIsDirty, 1);

    // A second paste is one more copy; moving a copy leaves the others where they are.
    edit(kEditPasteItem);
    ASSERT_EQ(live().size(), 3u);
    drag({ 150, 150 }, { { 170, 190 } });
    int moved = 0;
    for (ObjectRecHandle h : live())
        moved += !same((*h)->rect, { 100, 100, 200, 250 });
    EXPECT_EQ(moved, 1);

    // Undo of a paste takes the pasted object away; Redo brings it back.
    edit(kEditPasteItem);
    ASSERT_EQ(live().size(), 4u);
    EXPECT_EQ(CurrentUndoRecord()->operation, kUndoPaste);
    edit(kEditUndoItem);
    EXPECT_EQ(live().size(), 3u);
    edit(kEditUndoItem);
    EXPECT_EQ(live().size(), 4u);
}

// A PC keyboard's Backspace comes as the Mac's Delete key and its Delete as the forward
// delete: both take the selection away, undoably.
TEST_F(EditCommands, BothDeleteKeysClearTheSelection)
{
    const std::pair<UInt16, UInt8> keys[] = { { kVK_Delete, 8 }, { kVK_ForwardDelete, 0x7F } };
    for (auto [code, ch] : keys) {
        SCOPED_TRACE(code);
        ObjectRecHandle rect = draw_rectangle({ 100, 100 }, { 200, 250 });
        ASSERT_TRUE((*rect)->active());
        const size_t before = live().size();
        gFileIsDirty = 0;
        EventRecord e {};
        e.what = keyDown;
        e.message = UInt32(code) << 8 | ch;
        HandleKeyDown(&e);
        EXPECT_EQ(live().size(), before - 1);
        EXPECT_EQ(gFileIsDirty, 1) << "closing asks about the deletion";
        edit(kEditUndoItem);
        EXPECT_EQ(live().size(), before);
    }
}

// The new page has nothing to undo; undoing a drawn object (a whole-document step) turns
// the item into its Redo.
TEST_F(EditCommands, TheUndoItemOffersTheRedoOfAnUndoneDrawing)
{
    MenuRef menu = gMenuHandles[kEditMenuSlot];
    auto text = [&] {
        Str255 t;
        GetMenuItemText(menu, 1, t);
        return std::string(reinterpret_cast<const char*>(t + 1), t[0]);
    };
    AdjustMenus();
    EXPECT_EQ(text(), "Undo");
    EXPECT_FALSE(IsMenuItemEnabled(menu, 1)) << "the page made at the start";
    draw_rectangle({ 100, 100 }, { 200, 250 });
    AdjustMenus();
    EXPECT_EQ(text(), "Undo Change");
    edit(kEditUndoItem);
    ASSERT_TRUE(live().empty());
    AdjustMenus();
    EXPECT_EQ(text(), "Redo Change");
    EXPECT_TRUE(IsMenuItemEnabled(menu, 1));
    edit(kEditUndoItem);
    EXPECT_EQ(live().size(), 1u);
    AdjustMenus();
    EXPECT_EQ(text(), "Undo Change");
    NewDocument(false);
    AdjustMenus();
    EXPECT_EQ(text(), "Undo");
    EXPECT_FALSE(IsMenuItemEnabled(menu, 1)) << "a page made with New";
}

TEST_F(EditCommands, ItemsChosenInTheMenuBarRunAsMenuCommands)
{
    ObjectRecHandle a = draw_rectangle({ 100, 100 }, { 200, 200 });
    ObjectRecHandle b = draw_rectangle({ 300, 300 }, { 400, 400 });
    HICommand command {};
    command.attributes = kHICommandFromMenu;
    command.commandID = FOUR_CHAR_CODE("sall");
    command.menu.menuRef = gMenuHandles[kEditMenuSlot];
    command.menu.menuItemIndex = kEditSelectAllItem;
    ASSERT_TRUE(command.menu.menuRef);
    EXPECT_EQ(ProcessHICommand(&command), noErr);
    EXPECT_TRUE((*a)->active() && (*b)->active());
    command.commandID = kHICommandCopy;
    command.menu.menuItemIndex = kEditCopyItem;
    EXPECT_EQ(ProcessHICommand(&command), noErr);
    EXPECT_FALSE(lv::clipboard_objects().empty());
}

TEST_F(EditCommands, CutRemovesAndPasteRestoresWithItsContent)
{
    ObjectRecHandle rect = draw_rectangle({ 300, 100 }, { 380, 220 });
    const Rect where = (*rect)->rect;
    const SInt16 kind = lv::panel_data(rect)->panelShapeKind;
    edit(kEditCutItem);
    EXPECT_TRUE(live().empty());
    edit(kEditPasteItem);
    ASSERT_EQ(live().size(), 1u);
    ObjectRecHandle back = live()[0];
    EXPECT_TRUE(same((*back)->rect, where)) << str((*back)->rect);
    EXPECT_EQ(lv::panel_data(back)->panelShapeKind, kind);
}

TEST_F(EditCommands, DuplicateOffsetsByTheZoomAndSelectionItemsFollowTheTool)
{
    for (auto [zoom, offset] : { std::pair { 100, 12 }, { 50, 6 }, { 75, 9 }, { 200, 24 }, { 25, 3 } })
        EXPECT_EQ(DuplicateOffsetForZoom(zoom), offset) << zoom;

    ObjectRecHandle a = draw_rectangle({ 100, 100 }, { 200, 200 });
    ObjectRecHandle b = draw_rectangle({ 300, 300 }, { 400, 400 });
    edit(kEditDuplicateItem);
    ASSERT_EQ(live().size(), 3u);
    ObjectRecHandle copy = gTopObjectHandle;
    EXPECT_TRUE(same((*copy)->rect, { 312, 312, 412, 412 })) << str((*copy)->rect);

    choose(kHeadlineTextTool);
    edit(kEditSelectAllItem);
    EXPECT_FALSE((*a)->active()) << "the text tool does not select objects";
    choose(kMoverTool);
    edit(kEditSelectAllItem);
    EXPECT_TRUE((*a)->active() && (*b)->active() && (*copy)->active());
    edit(kEditSelectNoneItem);
    EXPECT_EQ(CountSelectedObjects(), 0);

    // Clear deletes the selection undoably, and the document has changed.
    (*a)->set_active(true);
    gFileIsDirty = 0;
    edit(kEditClearItem);
    EXPECT_EQ(live().size(), 2u);
    EXPECT_EQ(gFileIsDirty, 1);
    edit(kEditUndoItem);
    EXPECT_EQ(live().size(), 3u);
}

TEST_F(EditCommands, CopyStyleAndPasteStyle)
{
    ObjectRecHandle a = draw_rectangle({ 100, 100 }, { 200, 200 });
    ObjectRecHandle b = draw_rectangle({ 300, 300 }, { 400, 400 });
    lv::panel_data(a)->style.styleVersion = 2203;
    lv::panel_data(a)->style.mainFill = 77;
    SelectAllObjects(false);
    (*a)->set_active(true);
    gCurObjectHandle = a;
    edit(kEditCopyStyleItem);
    EXPECT_EQ(gStyleClipboard.styleValid, 1);
    EXPECT_EQ(gStyleClipboard.fromText, 0);
    EXPECT_TRUE(same(gStyleClipboard.bounds, (*a)->totalImageRect));
    SelectAllObjects(false);
    (*b)->set_active(true);
    edit(kEditPasteStyleItem);
    EXPECT_EQ(lv::panel_data(b)->style.mainFill, 77);
}

// The desktop's clipboard after a Copy, as another Qt program reads it: the program's
// own objects, a PNG of the picture and the text of the selection.
TEST_F(EditCommands, CopyOffersObjectsPngAndTextToOtherPrograms)
{
    ASSERT_NO_FATAL_FAILURE(copy_rectangle_and_text(u"Hello clipboard"));

    ScrapRef scrap = nullptr;
    ASSERT_EQ(GetCurrentScrap(&scrap), noErr);
    EXPECT_EQ(scrap, gKnownScrap);
    EXPECT_EQ(gScrapPromisePending, 1) << "nothing is rendered before someone asks";
    Size size = 0;
    ASSERT_EQ(GetScrapFlavorSize(scrap, kPNGFlavor, &size), noErr);
    EXPECT_EQ(gScrapPromisePending, 0);
    std::string png(std::size_t(size), '\0');
    ASSERT_EQ(GetScrapFlavorData(scrap, kPNGFlavor, &size, png.data()), noErr);
    lv::test::Image image;
    ASSERT_TRUE(decode_png(png, image, "copied.png"));
    Rect frame {};
    QDGetPictureBounds(gClipboardPicture, &frame);
    EXPECT_EQ(image.width, frame.right - frame.left);
    EXPECT_EQ(image.height, frame.bottom - frame.top);

    ASSERT_EQ(GetScrapFlavorSize(scrap, kUTF8Flavor, &size), noErr);
    std::string utf8(std::size_t(size), '\0');
    ASSERT_EQ(GetScrapFlavorData(scrap, kUTF8Flavor, &size, utf8.data()), noErr);
    EXPECT_EQ(utf8, "Hello clipboard");

    if (!lv::put_foreign_clipboard({})) // probes for a window system
        GTEST_SKIP() << "no window system: the desktop clipboard is not there";
    edit(kEditCopyItem);
    const std::vector<std::string> types = lv::desktop_clipboard_types();
    for (const char* want : { "image/png", "text/plain", "application/x-lettrovane-scrap-5a514c52" })
        EXPECT_NE(std::find(types.begin(), types.end(), want), types.end()) << want;
    EXPECT_EQ(lv::desktop_clipboard_data("text/plain"), "Hello clipboard");
    lv::test::Image desktop;
    ASSERT_TRUE(decode_png(lv::desktop_clipboard_data("image/png"), desktop, "desktop.png"));
    EXPECT_EQ(desktop.width, image.width);
}

TEST_F(EditCommands, ImagesAndTextFromOtherProgramsPasteAsObjects)
{
    lv::test::Image source(40, 30, 0xFF2060C0);
    const std::string png = png_of(source);
    other_program_puts({ { kPNGFlavor, png } });
    edit(kEditPasteItem);
    ASSERT_EQ(live().size(), 1u);
    ObjectRecHandle picture = gTopObjectHandle;
    EXPECT_EQ((*picture)->type(), kPictureObject);
    const Rect expected { lv::kPastePlacement.v, lv::kPastePlacement.h, SInt16(lv::kPastePlacement.v + 30),
        SInt16(lv::kPastePlacement.h + 40) };
    EXPECT_TRUE(same((*picture)->rect, expected)) << str((*picture)->rect);
    {
        // The picture draws the image.
        Rect bounds { 0, 0, 30, 40 };
        GWorldPtr world = nullptr;
        ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
        {
            StSaveGWorld saved(world);
            EraseRect(&bounds);
            DrawPicture(PicHandle((*picture)->thePicHandle), &bounds);
            const auto* pixels = reinterpret_cast<const UInt32*>(GetPixBaseAddr(GetGWorldPixMap(world)));
            const long row = GetPixRowBytes(GetGWorldPixMap(world)) / 4;
            EXPECT_EQ(pixels[15 * row + 20] & 0xFFFFFF, 0x2060C0u);
        }
        DisposeGWorld(world);
    }

    other_program_puts({ { kUTF8Flavor, "Caf\xC3\xA9 menu\n" } });
    edit(kEditPasteItem);
    ASSERT_EQ(live().size(), 2u);
    ObjectRecHandle text = gTopObjectHandle;
    ASSERT_TRUE(lv::text_data(text));
    EXPECT_EQ(lv::object_text(text), u"Caf\u00E9 menu");

    // Data that does not read is reported and adds nothing.
    struct Bad {
        ScrapFlavorType flavor;
        std::string bytes;
    } const bad[] = {
        { kPNGFlavor, png.substr(0, png.size() / 2) },
        { kOwnObjectsFlavor, std::string(600, '\x01') },
        { kOwnObjectsFlavor, lv::clipboard_objects() + "x" },
    };
    lv::set_alert_answer(1);
    for (const Bad& b : bad) {
        lv::note_alert_shown(0);
        other_program_puts({ { b.flavor, b.bytes } });
        edit(kEditPasteItem);
        EXPECT_EQ(live().size(), 2u);
        EXPECT_EQ(lv::last_alert_shown(), kClipboardUnreadableAlert);
    }
}

// An image from another program pastes as far as an import takes it: wider than the
// 8,000 pixels a paste once stopped at, and, past the readers' limits, told as too large
// rather than as damaged data, adding nothing.
TEST_F(EditCommands, APastedImageTakesAnImportsLimits)
{
    lv::set_alert_answer(1);
    other_program_puts({ { kPNGFlavor, png_of(lv::test::Image(9000, 4, 0xFF2060C0)) } });
    edit(kEditPasteItem);
    ASSERT_EQ(live().size(), 1u);
    const Rect placed = (*gTopObjectHandle)->rect;
    EXPECT_EQ(placed.right - placed.left, 9000) << str(placed);

    lv::note_alert_shown(0);
    other_program_puts({ { kPNGFlavor, png_of(lv::test::Image(30001, 1, 0xFF2060C0)) } });
    edit(kEditPasteItem);
    EXPECT_EQ(live().size(), 1u);
    EXPECT_NE(lv::last_alert_shown(), kClipboardUnreadableAlert);
    EXPECT_EQ(lv::last_localized_alert_text().rfind("The picture is too large", 0), 0u)
        << lv::last_localized_alert_text();
}

// The import option that pictures become panels, set the way the import dialog sets it,
// turns a pasted image into an image-filled panel; without it the image stays a picture.
TEST_F(EditCommands, APastedImageBecomesAPanelWhenTheImportOptionSaysSo)
{
    const std::string png = png_of(lv::test::Image(40, 30, 0xFF2060C0));
    for (bool panels : { false, true }) {
        lv::set_picture_preference_flag(kPrefsPicturesBecomePanels, panels);
        other_program_puts({ { kPNGFlavor, png } });
        edit(kEditPasteItem);
        ASSERT_TRUE(gTopObjectHandle);
        EXPECT_EQ((*gTopObjectHandle)->type(), panels ? kPanelObject : kPictureObject) << panels;
    }
}

TEST_F(EditCommands, ANewerClipboardOfAnotherProgramWinsOverTheOwnCopy)
{
    draw_rectangle({ 100, 100 }, { 200, 200 });
    edit(kEditCopyItem);
    other_program_puts({ { kUTF8Flavor, "from elsewhere" } });
    edit(kEditPasteItem);
    ObjectRecHandle h = gTopObjectHandle;
    ASSERT_TRUE(lv::text_data(h));
    EXPECT_EQ(lv::object_text(h), u"from elsewhere");
}

}

namespace {

// Waits for the program to end while this one serves the window system, as its event
// loop would (the other program's request for the clipboard is answered here); its exit
// status, or -1 when it did not end within 30 seconds (it is then ended).
int wait_serving_events(pid_t pid)
{
    for (int i = 0; i < 1500; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        lv::host_process_events(0.02);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// Copy and Paste with another Qt program on the same X display (this test runs there,
// started by the test below): what Lettrovane copies arrives there as a PNG and a text,
// and an image and a text that program copies paste here as a picture and a text object.
TEST_F(EditCommands, CopyAndPasteWithAnotherProgramOnTheDisplay)
{
    if (!lv::test::on_xvfb_display())
        GTEST_SKIP() << "runs on a private X display, started by EditCommandsOnX.CopyAndPasteWithAnotherProgramUnderXvfb";
    ASSERT_NO_FATAL_FAILURE(copy_rectangle_and_text(u"Hello other program"));
    Rect frame {};
    QDGetPictureBounds(gClipboardPicture, &frame);

    const std::string out = lv::test::test_output_dir() + "/client-read.txt";
    std::remove(out.c_str());
    const pid_t reader = lv::test::spawn_program(LV_CLIPBOARD_CLIENT, { "read", out });
    ASSERT_GT(reader, 0);
    ASSERT_EQ(wait_serving_events(reader), 0) << "the client found no clipboard";
    std::ifstream in(out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("type image/png"));
    EXPECT_TRUE(has("type text/plain"));
    EXPECT_TRUE(has("png " + std::to_string(frame.right - frame.left) + "x" + std::to_string(frame.bottom - frame.top)))
        << "the PNG decodes at the picture's size";
    EXPECT_TRUE(has("text Hello other program"));

    // The other way: the client copies, Paste here places what it copied.
    const std::string png = lv::test::test_output_dir() + "/client-offer.png";
    lv::test::write_png(png, lv::test::Image(40, 30, 0xFF2060C0).view());
    const std::size_t before = live().size();
    struct Offer {
        std::string png, text;
    };
    for (const Offer& offer : { Offer { png, "-" }, Offer { "-", "Text from the client" } }) {
        const std::string ready = lv::test::test_output_dir() + "/client-ready";
        std::remove(ready.c_str());
        const pid_t offerer = lv::test::spawn_program(LV_CLIPBOARD_CLIENT, { "offer", offer.png, offer.text, ready });
        ASSERT_GT(offerer, 0);
        for (int i = 0; i < 1500 && !std::ifstream(ready); ++i)
            lv::host_process_events(0.02);
        ASSERT_TRUE(std::ifstream(ready)) << "the client did not take the clipboard";
        // The change of owner reaches this program as an event of its own, which a busy
        // machine can deliver after the client's flag: serve events until the clipboard
        // holds just what the client offers, as it will by the time a user pastes.
        auto offered = [&] {
            const std::vector<std::string> types = lv::desktop_clipboard_types();
            auto has = [&](const char* type) { return std::find(types.begin(), types.end(), type) != types.end(); };
            return has("image/png") == (offer.png != "-") && has("text/plain") == (offer.text != "-");
        };
        for (int i = 0; i < 1500 && !offered(); ++i)
            lv::host_process_events(0.02);
        ASSERT_TRUE(offered()) << "the client's clipboard never reached this program";
        edit(kEditPasteItem);
        kill(offerer, SIGTERM);
        waitpid(offerer, nullptr, 0);
    }
    std::vector<ObjectRecHandle> all = live();
    ASSERT_EQ(all.size(), before + 2);
    bool picture = false, pastedText = false;
    for (ObjectRecHandle h : all) {
        if ((*h)->type() == kPictureObject) {
            picture = true;
            EXPECT_EQ((*h)->rect.right - (*h)->rect.left, 40);
            EXPECT_EQ((*h)->rect.bottom - (*h)->rect.top, 30);
        }
        pastedText |= lv::text_data(h) && lv::object_text(h) == u"Text from the client";
    }
    EXPECT_TRUE(picture) << "the client's image pastes as a picture";
    EXPECT_TRUE(pastedText) << "the client's text pastes as a text object";
}

TEST(EditCommandsOnX, CopyAndPasteWithAnotherProgramUnderXvfb)
{
    if (!lv::test::XvfbDisplay::installed())
        GTEST_SKIP() << "Xvfb is not installed";
    lv::test::XvfbDisplay display;
    ASSERT_TRUE(display.running()) << "Xvfb reported no display";
    EXPECT_EQ(display.run_tests("EditCommands.CopyAndPasteWithAnotherProgramOnTheDisplay"), 0)
        << "copy and paste with the client failed under Xvfb " << display.name();
}

}
