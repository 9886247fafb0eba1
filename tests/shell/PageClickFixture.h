// A started program with its first document at 100 percent, driven through the event
// loop by scripted mouse input in page coordinates: the fixture of the page-view click
// and editing sessions.
#pragma once

#include "ShellTestSupport.h"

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
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectRegions.h"
#include "shell/events/MainEventLoop.h"
#include "shell/pageview/PageZoom.h"
#include "shell/startup/StartupSequence.h"
#include "shell/menus/WindowCommands.h"
#include "support/DocumentFixture.h"
#include "tools/PathPointSelection.h"
#include "tools/PathCuttingTools.h"
#include "tools/PathNodeMarks.h"
#include "tools/state/ToolTypes.h"
#include "tools/AlignPalette.h"
#include "tools/OptionsDialog.h"
#include "tools/GuideTracking.h"
#include "tools/OverlayWindow.h"
#include "tools/PenPaths.h"
#include "tools/RotateAngleDialog.h"
#include "tools/RotateTracking.h"
#include "tools/ShaperHandleState.h"
#include "tools/SubpathCrossings.h"
#include "foundation/geometry/AnchorAngle.h"
#include "tools/CreationTracking.h"
#include "tools/SelectionTracking.h"
#include "tools/PasteAttributes.h"
#include "tools/PoofAnimation.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace lv::test {

inline std::string str(const Rect& r)
{
    return "{" + std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + ","
        + std::to_string(r.right) + "}";
}

inline bool same(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

struct PageClickTest : lv::test::ShellTest {
    void SetUp() override
    {
        ShellTest::SetUp();
        lv::input::begin_script();
        RunStartupSequence();
        m_doc = gCurDocControlBlock;
        ASSERT_TRUE(m_doc);
        send_window_command(m_doc, ZoomCommandForPercent(100));
        run();
    }
    void TearDown() override
    {
        // A text editor a click opened goes first (with the text it made), then the objects
        // with their handles, so that later tests count handles from zero.
        CloseCocoaTextEditor(false);
        for (WindowControlBlock& block : gWindowTable) {
            if (IsControlBlockInUse(&block) && block.wWindowKind == kDocumentWindowKind) {
                MakeDocumentCurrent(&block, false);
                lv::test::dispose_current_list();
            }
        }
        for (RgnHandle* rgn : { &gInvalRgn, &gPreviousSelectionRgn }) {
            if (*rgn)
                DisposeRgn(*rgn);
            *rgn = nullptr;
        }
        ShellTest::TearDown();
    }
    // Runs the event loop until the script is used up. While input is left each pass waits
    // up to a second, so that a pause in the script passes (a pass that does not wait
    // never moves the script's clock); input already there is taken at once.
    void run()
    {
        for (int pass = 0; pass < 200 && (lv::input::pending() > 0 || pass < 2); ++pass)
            RunEventLoopPass(lv::input::pending() > 0 ? 60 : 0);
    }
    // A page point as the global point the mouse is at.
    Point global(Point page) const
    {
        SInt32 h = 0, v = 0;
        ReadScrollerControlValues(lv::test::scroller(m_doc), &h, &v);
        Rect content;
        GetWindowBounds(WindowOfBlock(m_doc), kWindowContentRgn, &content);
        return { SInt16(page.v + v + content.top), SInt16(page.h + h + content.left) };
    }
    // Presses at `from`, moves through the points and lets go at the last, with the keys
    // held; the event loop runs the click.
    void drag(Point from, std::initializer_list<Point> path, std::initializer_list<UInt16> keys = {})
    {
        for (UInt16 k : keys)
            lv::input::key_down(k);
        lv::input::mouse_down(global(from));
        Point last = from;
        for (Point p : path) {
            lv::input::mouse_move(global(p));
            last = p;
        }
        lv::input::mouse_up(global(last));
        for (UInt16 k : keys)
            lv::input::key_up(k);
        run();
    }
    void choose(SInt32 tool, SInt32 variant = kRectangleVariant)
    {
        gCurrentTool = gEffectiveTool = gSelectedPaletteTool = tool;
        gCurrentShapeVariant = variant;
    }
    // The objects not deleted, front to back.
    static std::vector<ObjectRecHandle> live()
    {
        std::vector<ObjectRecHandle> all;
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
            if (!(*h)->deleted())
                all.push_back(h);
        return all;
    }
    std::vector<ObjectRecHandle> objects() const
    {
        std::vector<ObjectRecHandle> all;
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
            all.push_back(h);
        return all;
    }
    WindowControlBlock* m_doc = nullptr;
};

}
