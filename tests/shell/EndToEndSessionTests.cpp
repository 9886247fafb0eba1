// One whole session as a user runs it, through the event loop and the menus: start, New,
// a rectangle and a headline drawn with the tools, both selected with the arrow and
// moved, Copy, Paste, Undo, Redo, Save As to a package, Close, and Open through the open
// dialog. The reopened page shows the same pixels as before the save; the final window
// is written as a PNG to look at; run again on a private X display, a screenshot of it too.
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
#include "documents/records/DocumentLinkResources.h"
#include "documents/ImageCatalog.h"
#include "documents/ObjectPresets.h"
#include "documents/FrontDocumentPrinting.h"
#include "model/ImageFills.h"
#include "render/DrawObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "platform/files/Files.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/Navigation.h"
#include "platform/toolbox/WindowHost.h"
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
#include "shell/events/AppleEventHandlers.h"
#include "shell/menus/EditCommands.h"
#include "shell/menus/MenuBar.h"
#include "shell/menus/MenuCommands.h"
#include "support/ImagePredicate.h"
#include "support/XvfbDisplay.h"

#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;

namespace {

constexpr const char* kScreenshotName = "session-final-window-on-x.png";

using lv::test::same;
using lv::test::send_command;
using lv::test::send_window_command;
using lv::test::str;

struct EndToEndSession : lv::test::PageClickTest {
    void TearDown() override
    {
        PageClickTest::TearDown();
        lv::release_temporary_folder();
    }
    static void command(MenuID menu, SInt16 item) { HandleMenuCommand(SInt32(menu) << 16 | item); }
    // The page area of the document window, as drawn.
    lv::test::Image page_pixels(const Rect& area) const
    {
        std::vector<UInt32> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(lv::render_window_pixels(WindowOfBlock(m_doc), pixels, width, height));
        lv::test::Image out(area.right - area.left, area.bottom - area.top);
        const Point origin = local(Point { area.top, area.left });
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                const int wx = origin.h + x, wy = origin.v + y;
                if (wx >= 0 && wy >= 0 && wx < width && wy < height)
                    out.at(x, y) = pixels[std::size_t(wy) * std::size_t(width) + std::size_t(wx)] | 0xFF000000u;
            }
        return out;
    }
    // A page point as a point of the window's content.
    Point local(Point page) const
    {
        SInt32 h = 0, v = 0;
        ReadScrollerControlValues(lv::test::scroller(m_doc), &h, &v);
        return { SInt16(page.v + v), SInt16(page.h + h) };
    }
    std::vector<ObjectRecHandle> live() const
    {
        std::vector<ObjectRecHandle> all;
        for (ObjectRecHandle h : objects())
            if (!(*h)->deleted())
                all.push_back(h);
        return all;
    }
};

TEST_F(EndToEndSession, DrawEditSaveCloseAndReopen)
{
    ASSERT_EQ(CreateTemporaryFolder(), 1);
    ASSERT_EQ(AEInstallEventHandler(kCoreEventClass, kAEOpenDocuments, HandleOpenDocumentsAppleEvent, 0, false), noErr);
    const std::string docs = m_folder + "/docs";
    fs::create_directories(docs);

    send_command(GetApplicationEventTarget(), kHICommandNew);
    ASSERT_NE(gCurDocControlBlock, m_doc);
    m_doc = gCurDocControlBlock;
    send_window_command(m_doc, ZoomCommandForPercent(100));
    run();

    // A rectangle with the shape tool, a headline with a click of the headline tool.
    choose(kShapeTool, kRectangleVariant);
    drag({ 100, 100 }, { { 150, 180 }, { 200, 260 } });
    choose(kHeadlineTextTool);
    drag({ 260, 100 }, {});
    run();
    ObjectRecHandle text = gTopObjectHandle;
    ASSERT_TRUE(lv::text_data(text));
    ASSERT_TRUE(IsCocoaTextEditorVisible()) << "the click opens the text editor on the new headline";
    CloseCocoaTextEditor(true);
    EXPECT_EQ(lv::object_text(text), u"Your Text") << "a new headline's own text";
    ASSERT_EQ(live().size(), 2u);

    // Both picked with a marquee of the arrow and moved together.
    choose(kMoverTool);
    drag({ 80, 80 }, { { 200, 200 }, { 380, 420 } });
    ASSERT_EQ(CountSelectedObjects(), 2);
    drag({ 150, 150 }, { { 160, 170 }, { 170, 190 } });
    ObjectRecHandle rect = live()[0] == text ? live()[1] : live()[0];
    EXPECT_TRUE(same((*rect)->rect, { 120, 140, 220, 300 })) << str((*rect)->rect);

    // Copy and Paste: two more objects on top of the first two; Undo takes them away,
    // Redo brings them back.
    command(kEditMenuID, kEditCopyItem);
    command(kEditMenuID, kEditPasteItem);
    EXPECT_EQ(live().size(), 4u);
    EXPECT_EQ(CountSelectedObjects(), 2);
    command(kEditMenuID, kEditUndoItem);
    EXPECT_EQ(live().size(), 2u);
    command(kEditMenuID, kEditUndoItem);
    EXPECT_EQ(live().size(), 4u);
    // The copies go aside, so the saved page shows all four.
    drag({ 150, 150 }, { { 200, 250 }, { 250, 350 } });
    command(kEditMenuID, kEditSelectNoneItem);
    run();

    const Rect area { 60, 60, 560, 560 };
    const lv::test::Image before = page_pixels(area);
    lv::test::write_png(lv::test::test_output_dir() + "/session-before-save.png", before.view());

    // Save As to a package, Close, and Open through the open dialog.
    const std::string package = docs + "/Session.zqdx";
    lv::nav::answer_next(lv::nav::Answer { kNavUserActionSaveAs, { docs + "/Session" } });
    command(kFileMenuID, kFileSaveAsItem);
    ASSERT_TRUE(fs::is_regular_file(package + "/contents/ZQDoc.zqx"));
    EXPECT_EQ(gFileIsDirty, 0);
    command(kFileMenuID, kFileCloseItem);
    EXPECT_FALSE(IsControlBlockInUse(m_doc) && m_doc->wWindowKind == kDocumentWindowKind
        && lv::saved_package_path(m_doc) == package);
    lv::nav::answer_next(lv::nav::Answer { kNavUserActionOpen, { package } });
    command(kFileMenuID, kFileOpenItem);
    OSErr err = noErr;
    ASSERT_TRUE(lv::process_next_apple_event(&err));
    ASSERT_EQ(err, noErr);
    m_doc = gCurDocControlBlock;
    ASSERT_EQ(lv::saved_package_path(m_doc), package);
    EXPECT_EQ(CountLiveObjects(), 4);
    int texts = 0;
    for (ObjectRecHandle h : live())
        texts += lv::text_data(h) && lv::object_text(h) == u"Your Text";
    EXPECT_EQ(texts, 2) << "the headline and its copy come back with their text";
    send_window_command(m_doc, ZoomCommandForPercent(100));
    run();

    const lv::test::Image after = page_pixels(area);
    EXPECT_TRUE(lv::test::ImagesMatch("session-reopened", after.view(), before.view(), 2));

    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(WindowOfBlock(m_doc), pixels, width, height));
    const std::string shot = lv::test::test_output_dir() + "/session-final-window.png";
    lv::test::write_png(shot, lv::test::ImageView { pixels.data(), width, height, width });
    std::cout << "final window: " << shot << "\n";
    if (lv::test::on_xvfb_display()) {
        // On a real display, the window as the X server shows it.
        ASSERT_TRUE(lv::grab_window_pixels(WindowOfBlock(m_doc), pixels, width, height));
        const std::string screen = lv::test::test_output_dir() + "/" + kScreenshotName;
        lv::test::write_png(screen, lv::test::ImageView { pixels.data(), width, height, width });
        std::cout << "final window on the X display: " << screen << "\n";
    }
}

// The same session on a private X display through the xcb platform, as a user sees it; the
// screenshot of the final window is in the test output.
TEST(EndToEndSessionOnX, DrawEditSaveCloseAndReopenUnderXvfb)
{
    if (!lv::test::XvfbDisplay::installed())
        GTEST_SKIP() << "Xvfb is not installed";
    const fs::path shot = fs::path(LV_BUILD_DIR) / "test-output" / "EndToEndSession_DrawEditSaveCloseAndReopen" / kScreenshotName;
    std::error_code ec;
    fs::remove(shot, ec);
    lv::test::XvfbDisplay display;
    ASSERT_TRUE(display.running()) << "Xvfb reported no display";
    ASSERT_EQ(display.run_tests("EndToEndSession.DrawEditSaveCloseAndReopen"), 0)
        << "the session failed under Xvfb " << display.name();
    lv::test::Image image;
    ASSERT_TRUE(lv::test::read_png(shot.string(), image)) << shot;
    EXPECT_GT(image.width, 200);
    EXPECT_GT(image.height, 200);
    int ink = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            ink += (image.view().at(x, y) & 0xFFFFFF) < 0x404040;
    EXPECT_GT(ink, 100) << "the screenshot shows the drawn objects, not a blank window";
    std::cout << "final window on the X display: " << shot.string() << "\n";
}

}
