// Clicks in the page view through the event loop, as a user makes them: the shape tool
// draws a rectangle and an oval, the arrow picks, moves, resizes and rubber-bands them,
// and the headline tool makes a default-sized text from a click. Each step is compared
// with the expected geometry in page coordinates; the final window is written as a PNG.
#include "PageClickFixture.h"

#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectRegions.h"
#include "model/Undo.h"
#include "platform/toolbox/WindowHost.h"
#include "render/RenderServices.h"
#include "shell/CreationFromDrags.h"
#include "shell/DocumentWindowViews.h"
#include "shell/MainEventLoop.h"
#include "shell/PageZoom.h"
#include "shell/StartupSequence.h"
#include "shell/WindowCommands.h"
#include "support/DocumentFixture.h"
#include "support/ImagePredicate.h"
#include "tools/ToolServices.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using lv::test::scroller;

using lv::test::same;
using lv::test::str;

using ContentClicks = lv::test::PageClickTest;

TEST_F(ContentClicks, DrawARectangleAndAnOvalThenMoveResizeAndSelectThem)
{
    choose(kShapeTool, kRectangleVariant);
    drag({ 100, 100 }, { { 150, 160 }, { 200, 250 } });
    ASSERT_EQ(objects().size(), 1u);
    ObjectRecHandle rect = gTopObjectHandle;
    EXPECT_TRUE(same((*rect)->rect, { 100, 100, 200, 250 })) << str((*rect)->rect);
    EXPECT_EQ((*rect)->type(), kPanelObject);
    EXPECT_EQ(lv::panel_data(rect)->panelShapeKind, 0);
    EXPECT_EQ(gCurrentTool, kMoverTool) << "the shape tool hands over to the arrow";
    EXPECT_EQ(gFileIsDirty, 1);

    choose(kShapeTool, kOvalVariant);
    drag({ 300, 100 }, { { 340, 160 }, { 380, 220 } });
    ASSERT_EQ(objects().size(), 2u);
    ObjectRecHandle oval = gTopObjectHandle;
    EXPECT_TRUE(same((*oval)->rect, { 300, 100, 380, 220 })) << str((*oval)->rect);
    EXPECT_EQ(lv::panel_data(oval)->panelShapeKind, 2);
    EXPECT_EQ(gCurObjectHandle, oval);

    // The arrow picks the rectangle (the oval is let go) and moves it.
    drag({ 150, 150 }, { { 160, 170 }, { 170, 200 } });
    EXPECT_TRUE(same((*rect)->rect, { 120, 150, 220, 300 })) << str((*rect)->rect);
    EXPECT_TRUE(same((*oval)->rect, { 300, 100, 380, 220 })) << str((*oval)->rect);
    EXPECT_TRUE((*rect)->active());
    EXPECT_FALSE((*oval)->active());
    EXPECT_EQ(gCurObjectHandle, rect);
    PerformUndo();
    EXPECT_TRUE(same((*rect)->rect, { 100, 100, 200, 250 })) << "undo puts it back: " << str((*rect)->rect);
    PerformUndo(); // a second undo takes the undo back
    EXPECT_TRUE(same((*rect)->rect, { 120, 150, 220, 300 })) << str((*rect)->rect);

    // Its bottom-right handle makes it larger (the frame scales as the handle moves, to
    // within the rounding of the scaling).
    drag({ 220, 300 }, { { 240, 320 }, { 260, 350 } });
    const Rect grown = (*rect)->rect;
    EXPECT_TRUE(grown.top == 120 && grown.left == 150) << str(grown);
    EXPECT_NEAR(grown.bottom, 260, 1) << str(grown);
    EXPECT_NEAR(grown.right, 350, 1) << str(grown);

    // A click on the empty page lets go of everything; a marquee over both picks both,
    // and a drag of one moves both.
    drag({ 600, 500 }, {});
    EXPECT_FALSE((*rect)->active());
    drag({ 90, 90 }, { { 200, 200 }, { 400, 400 } });
    EXPECT_TRUE((*rect)->active());
    EXPECT_TRUE((*oval)->active());
    drag({ 340, 160 }, { { 350, 160 }, { 360, 170 } });
    EXPECT_TRUE(same((*rect)->rect, { SInt16(grown.top + 20), SInt16(grown.left + 10), SInt16(grown.bottom + 20),
        SInt16(grown.right + 10) })) << str((*rect)->rect);
    EXPECT_TRUE(same((*oval)->rect, { 320, 110, 400, 230 })) << str((*oval)->rect);

    // Shift-click on a selected object without moving takes it out of the selection.
    drag({ 360, 170 }, {}, { kVK_Shift });
    EXPECT_FALSE((*oval)->active());
    EXPECT_TRUE((*rect)->active());

    const WindowRef window = WindowOfBlock(m_doc);
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(window, pixels, width, height));
    lv::test::write_png(lv::test::test_output_dir() + "/content-clicks.png",
        lv::test::ImageView { pixels.data(), width, height, width });
}

TEST_F(ContentClicks, CreationClicksTakeTheToolsDefaultSizes)
{
    struct Case {
        SInt32 tool;
        Point at, to; // a drag of at most 11 points counts as a click
        Rect expected;
        unsigned kind;
        SInt32 toolAfter;
    } const cases[] = {
        { kHeadlineTextTool, { 100, 100 }, { 100, 100 }, { 100, 100, 200, 400 }, kTextObject, kHeadlineTextTool },
        { kBodyTextTool, { 300, 50 }, { 305, 56 }, { 300, 50, 500, 350 }, kPanelObject, kBodyTextTool },
        { kShapeTool, { 500, 300 }, { 500, 300 }, { 500, 300, 700, 500 }, kPanelObject, kMoverTool },
    };
    for (const Case& c : cases) {
        choose(c.tool);
        gTextEditorCommandPending = 0;
        ObjectRecHandle before = gTopObjectHandle;
        lv::input::mouse_down(global(c.at));
        lv::input::mouse_move(global(c.to));
        lv::input::mouse_up(global(c.to));
        // Only the click is run: the editor command waits for the next idle.
        for (int pass = 0; pass < 10 && lv::input::pending() > 0; ++pass)
            RunEventLoopPass(0);
        ASSERT_NE(gTopObjectHandle, before) << "tool " << c.tool;
        ObjectRecHandle h = gTopObjectHandle;
        EXPECT_EQ((*h)->type(), c.kind) << "tool " << c.tool;
        EXPECT_TRUE(same((*h)->rect, c.expected)) << "tool " << c.tool << ": " << str((*h)->rect);
        EXPECT_EQ(gCurrentTool, c.toolAfter);
        if (c.tool == kHeadlineTextTool)
            EXPECT_TRUE((*h)->matchSizeAsInTextEditor()) << "a clicked headline follows the editor's size";
        if (c.tool == kBodyTextTool)
            EXPECT_EQ(gTextContainerObject, h);
        EXPECT_EQ(gTextEditorCommandPending, c.tool == kShapeTool ? 0 : 1) << "the text tools open the editor";
    }
    // A body-text click that drags nothing makes no panel (it opens the editor on the
    // active text).
    CloseCocoaTextEditor(true);
    choose(kBodyTextTool);
    gTextEditorCommandPending = 0;
    auto panels = [this] {
        int n = 0;
        for (ObjectRecHandle h : objects())
            n += lv::panel_data(h) != nullptr;
        return n;
    };
    const int before = panels();
    lv::input::mouse_down(global({ 600, 100 }));
    lv::input::mouse_up(global({ 600, 100 }));
    for (int pass = 0; pass < 10 && lv::input::pending() > 0; ++pass)
        RunEventLoopPass(0);
    EXPECT_EQ(panels(), before);
}

TEST_F(ContentClicks, LookingAroundLeavesTheDocumentUnchanged)
{
    const SInt32 zoom = scroller(m_doc)->wZoomPercent;
    for (SInt32 tool : { kHandTool, kZoomInTool }) {
        choose(tool);
        gFileIsDirty = 0;
        drag({ 200, 200 }, { { 180, 170 }, { 150, 150 } });
        EXPECT_EQ(gFileIsDirty, 0) << "tool " << tool;
    }
    EXPECT_GT(scroller(m_doc)->wZoomPercent, zoom) << "the magnifier did zoom";
}

TEST_F(ContentClicks, ANewRectangleAndTextTakeTheFirstLibraryStyle)
{
    choose(kShapeTool, kRectangleVariant);
    drag({ 80, 80 }, { { 150, 200 }, { 200, 300 } });
    choose(kHeadlineTextTool);
    lv::input::mouse_down(global({ 260, 80 }));
    lv::input::mouse_up(global({ 260, 80 }));
    for (int pass = 0; pass < 10 && lv::input::pending() > 0; ++pass)
        RunEventLoopPass(0);
    const std::vector<ObjectRecHandle> made = objects();
    ASSERT_EQ(made.size(), 2u);
    for (ObjectRecHandle h : made) {
        const StyleRecord& style = lv::styled_prefix(h)->style;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(style.styleName + 1), style.styleName[0]), "Ocean Blue");
        EXPECT_NE(style.mainFill, 0) << "a visible fill, never every part off";
    }
    InvalidateWindowContent(m_doc->wWindow);
    run();
    // On a real display (QT_QPA_PLATFORM=xcb under Xvfb) the window as the screen shows it.
    const WindowRef window = WindowOfBlock(m_doc);
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    if (!lv::grab_window_pixels(window, pixels, width, height))
        ASSERT_TRUE(lv::render_window_pixels(window, pixels, width, height));
    lv::test::write_png(lv::test::test_output_dir() + "/new-objects.png",
        lv::test::ImageView { pixels.data(), width, height, width });
    // The rectangle's inside shows the style's blue, not black.
    const Point inside = global({ 140, 190 });
    Rect frame;
    GetWindowBounds(window, kWindowStructureRgn, &frame);
    const int x = inside.h - frame.left, y = inside.v - frame.top;
    ASSERT_TRUE(x >= 0 && y >= 0 && x < width && y < height);
    const UInt32 p = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    EXPECT_GT(int(p & 0xFF), int((p >> 16) & 0xFF) + 40) << std::hex << p << ": blue over red";
}

}
