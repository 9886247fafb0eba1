// Document windows: the window table, creation by kind, the page view's zoom and scroll,
// the rulers, and what looking at a document never does (change it).
#include "ShellTestSupport.h"

#include "model/ObjectCreation.h"
#include "platform/core/PascalStrings.h"
#include "model/ObjectKinds.h"
#include "palettes/workshop/StyleWorkshopWindow.h"
#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/WindowHost.h"
#include "render/page/PageGeometry.h"
#include "platform/quickdraw/Quickdraw.h"
#include "shell/menus/DocumentCommands.h"
#include "shell/window/DocumentWindowViews.h"
#include "shell/events/ApplicationEvents.h"
#include "shell/events/MainEventLoop.h"
#include "shell/PaletteRefresh.h"
#include "platform/toolbox/Events.h"
#include "shell/pageview/PageViewLayout.h"
#include "model/PageViewState.h"
#include "shell/pageview/PageZoom.h"
#include "shell/pageview/Rulers.h"
#include "shell/startup/ShellReset.h"
#include "shell/startup/StartupSequence.h"
#include "shell/menus/WindowCommands.h"
#include "platform/toolbox/InputScript.h"
#include "support/PortPixels.h"
#include "tools/OverlayWindow.h"
#include "tools/PoofAnimation.h"
#include "views/toolbar/ToolbarWindow.h"

#include <cstring>
#include <vector>

namespace {

using lv::test::new_document;
using lv::test::scroller;
using lv::test::send_window_command;
using lv::test::title_of;

struct DocumentWindows : lv::test::ShellTest { };

TEST_F(DocumentWindows, NewWindowsAreCurrentWithNumberedUntitledNames)
{
    WindowControlBlock* first = new_document();
    ASSERT_TRUE(IsControlBlockInUse(first));
    EXPECT_EQ(gCurDocControlBlock, first);
    EXPECT_EQ(gFrontDocumentWindow.ref, first->wWindow.ref);
    EXPECT_EQ(title_of(first), "Untitled-1 @ 100%");
    WindowControlBlock* second = new_document(false);
    EXPECT_EQ(title_of(second), "Untitled-2 @ 100%");
    EXPECT_FALSE(IsWindowVisible(WindowOfBlock(second))) << "made hidden, yet current";
    EXPECT_EQ(gCurDocControlBlock, second);
    EXPECT_EQ(CountVisibleDocumentWindows(), 1);

    MakeDocumentCurrent(first, false);
    ASSERT_EQ(CloseFrontDocument(), 1);
    EXPECT_FALSE(IsControlBlockInUse(first));
    EXPECT_EQ(gCurDocControlBlock, second) << "the remaining document becomes current";
    WindowControlBlock* third = new_document();
    EXPECT_EQ(third, first) << "the lowest free slot again";
    EXPECT_EQ(title_of(third), "Untitled-1 @ 100%");
    Str255 name;
    lv::set_pstring(name, "uNTITLED-2");
    EXPECT_TRUE(IsDocumentNameInUse(name)) << "case is ignored";
}

TEST_F(DocumentWindows, LookupsFallBackToTheFrontDocumentOnly)
{
    EXPECT_EQ(GetWindowControlBlock(nullptr), nullptr) << "no front document: free slots never match";
    WindowControlBlock* doc = new_document();
    EXPECT_EQ(GetWindowControlBlock(nullptr), doc);
    Rect r { 50, 50, 150, 250 };
    WindowRef dialog = nullptr;
    CreateNewWindow(kMovableModalWindowClass, 0, &r, &dialog);
    EXPECT_EQ(GetWindowControlBlock(dialog), doc) << "a window without a record gets the front document's";
    EXPECT_EQ(FindWindowControlBlock(dialog), nullptr);
    DisposeWindow(dialog);
}

TEST_F(DocumentWindows, KindsThatMakeNothingAndAFullTableChangeNothing)
{
    WindowControlBlock* doc = new_document();
    for (SInt16 kind : { 34, 45, 46, 51 }) {
        CreateDocumentWindow(kind, true);
        EXPECT_EQ(gCurDocControlBlock, doc) << kind;
    }
    int used = 0;
    for (const auto& block : gWindowTable)
        used += block.wWindow.ref != 0;
    EXPECT_EQ(used, 1);
    // Fill every other slot; the 101st window gets no record and the current document
    // stays a document in use.
    for (auto& block : gWindowTable)
        if (!block.wWindow.ref)
            block.wWindow.ref = 0xFFFF0000u + UInt32(&block - gWindowTable);
    CreateDocumentWindow(kDocumentWindowKind, true);
    EXPECT_EQ(gCurDocControlBlock, doc);
    EXPECT_TRUE(IsControlBlockInUse(gCurDocControlBlock));
    for (auto& block : gWindowTable)
        if (&block != doc)
            block.wWindow.ref = 0;
}

TEST_F(DocumentWindows, ZoomStepsEveryWayInAndOutWithoutChangingTheDocument)
{
    WindowControlBlock* doc = new_document();
    ScalingScrollerData* data = scroller(doc);
    ASSERT_TRUE(data);
    ASSERT_EQ(NewObject(Rect { 100, 72, 200, 300 }, kPanelObject, nullptr, false, 0), 1);
    ObjectRecHandle h = gTopObjectHandle;
    const Rect document = (*h)->actualRect;
    const Rect view100 = (*h)->rect;
    gFileIsDirty = 0;
    const SInt32 changes = doc->wChangeCount;

    std::vector<SInt32> seen { data->wZoomPercent };
    while (data->wZoomPercent < 800) {
        send_window_command(doc, kZoomInCommand);
        seen.push_back(data->wZoomPercent);
        EXPECT_EQ(gZoomPercent, data->wZoomPercent);
        EXPECT_EQ((*h)->actualRect.left, document.left) << "document geometry is never rewritten";
    }
    send_window_command(doc, kZoomInCommand);
    EXPECT_EQ(data->wZoomPercent, 800) << "the last step stays";
    while (data->wZoomPercent > 25)
        send_window_command(doc, kZoomOutCommand);
    const std::vector<SInt32> expected(std::begin(kZoomSteps) + 4, std::end(kZoomSteps));
    EXPECT_EQ(std::vector<SInt32>(seen.begin() + 1, seen.end()), expected);
    EXPECT_EQ(title_of(doc), "Untitled-1 @ 25%");

    // Back at 100 % after 75 %, 150 % and 25 %: the view geometry is regenerated from the
    // document geometry each time, so nothing drifts.
    for (SInt32 step : { 75, 150, 25, 100 })
        send_window_command(doc, ZoomCommandForPercent(step));
    EXPECT_TRUE(EqualRect(&(*h)->rect, &view100));
    EXPECT_TRUE(EqualRect(&(*h)->actualRect, &document));
    EXPECT_EQ(gFileIsDirty, 0) << "zooming is looking, not editing";
    EXPECT_EQ(doc->wChangeCount, changes);
}

TEST_F(DocumentWindows, ZoomAtTwoHundredDoublesThePageAndTheObjects)
{
    WindowControlBlock* doc = new_document();
    ASSERT_EQ(NewObject(Rect { 100, 72, 200, 300 }, kPanelObject, nullptr, false, 0), 1);
    ObjectRecHandle h = gTopObjectHandle;
    const Rect at100 = (*h)->rect;
    send_window_command(doc, ZoomCommandForPercent(200));
    EXPECT_EQ(gZoomedPageSize.v, 2 * 792);
    EXPECT_EQ((*h)->rect.left, 2 * at100.left);
    EXPECT_EQ((*h)->rect.bottom, 2 * at100.bottom);
    Rect margin = gPageMarginRect;
    EXPECT_EQ(margin.left, -400);
}

TEST_F(DocumentWindows, LargePagesKeepTheirZoomInsideTheCoordinateRange)
{
    WindowControlBlock* doc = new_document();
    // A poster page, as the document setup makes it.
    gCurDocTemplate.overallBounds = { 0, 0, 5000, 3600 };
    RecalcPageZoom();
    ScalingScrollerData* data = scroller(doc);
    send_window_command(doc, ZoomCommandForPercent(800));
    EXPECT_EQ(data->wZoomPercent, 650) << "the largest step at which 5000 points still fit";
    EXPECT_GT(gPageViewRect.bottom, 30000);
    EXPECT_GT(gPageViewRect.right, 0);
    // The scroll image (page and pasteboard) is wider than 16 bits can count.
    ScrollPageViewTo(data, CGPoint { 1e6, 1e6 });
    EXPECT_GT(data->wCurVVal, 32767);
    SInt32 h = 0, v = 0;
    ReadScrollerControlValues(data, &h, &v);
    EXPECT_EQ(v, kPasteboardMargin - data->wCurVVal);
    ScrollPageViewTo(data, CGPoint { -50, -50 });
    EXPECT_EQ(data->wCurHVal, 0) << "a negative origin scrolls to 0";
}

// A page that changes size after its window is made (an opened picture's, a new page
// setup) is scrolled over the scroll image of the new page: the zoomed page with 3000
// points of pasteboard on every side. The farthest scroll leaves exactly that margin past
// the page's right and bottom edges, at every zoom, and the bars' range says the same.
TEST_F(DocumentWindows, APageThatChangesSizeIsScrolledToItsEdgesAndTheMarginBeyond)
{
    const struct {
        const char* what;
        Rect from, to;
        SInt32 zoom;
    } kCases[] = {
        // The widest page the program makes, 120 inches: an opened 30,000 pixel picture's.
        { "a letter page grown to 120 inches at 100 %", { 0, 0, 792, 612 }, { 0, 0, 17, 8640 }, 100 },
        { "the same at 25 %", { 0, 0, 792, 612 }, { 0, 0, 17, 8640 }, 25 },
        { "the same at 50 %", { 0, 0, 792, 612 }, { 0, 0, 17, 8640 }, 50 },
        // Past the 16-bit range: 30,240 of page and 6,000 of pasteboard.
        { "the same at 350 %", { 0, 0, 792, 612 }, { 0, 0, 17, 8640 }, 350 },
        { "a tall page at 200 %", { 0, 0, 792, 612 }, { 0, 0, 8640, 600 }, 200 },
        { "a 120 inch page shrunk to a letter page at 100 %", { 0, 0, 17, 8640 }, { 0, 0, 792, 612 }, 100 },
        { "the same at 25 %", { 0, 0, 17, 8640 }, { 0, 0, 792, 612 }, 25 },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        WindowControlBlock* doc = new_document();
        ScalingScrollerData* data = scroller(doc);
        ASSERT_TRUE(data);
        gCurDocTemplate.overallBounds = c.from;
        FitViewToDocumentSetup(doc);
        send_window_command(doc, ZoomCommandForPercent(c.zoom));
        ASSERT_EQ(data->wZoomPercent, c.zoom);
        gCurDocTemplate.overallBounds = c.to;
        FitViewToDocumentSetup(doc);

        const double z = c.zoom / 100.0;
        const SInt32 pageW = SInt32((c.to.right - c.to.left) * z), pageH = SInt32((c.to.bottom - c.to.top) * z);
        const SInt32 viewW = data->pageViewBounds.right - data->pageViewBounds.left;
        const SInt32 viewH = data->pageViewBounds.bottom - data->pageViewBounds.top;
        const SInt32 maxH = pageW + 2 * kPasteboardMargin - viewW, maxV = pageH + 2 * kPasteboardMargin - viewH;
        ScrollPageViewTo(data, CGPoint { 1e6, 1e6 });
        EXPECT_EQ(data->wCurHVal, maxH);
        EXPECT_EQ(data->wCurVVal, maxV);
        EXPECT_EQ(GetControl32BitMaximum(data->wHorizScrollBar), maxH) << "the bar's right end is the image's";
        EXPECT_EQ(GetControl32BitMaximum(data->wVertScrollBar), maxV);
        // The page's corner in the window, from the page offset.
        SInt32 h = 0, v = 0;
        ReadScrollerControlValues(data, &h, &v);
        EXPECT_EQ(h + pageW, viewW - kPasteboardMargin) << "3000 points of pasteboard past the right edge";
        EXPECT_EQ(v + pageH, viewH - kPasteboardMargin);
        // The page's right edge in the middle of the view is a scroll the bar can make.
        ScrollPageViewTo(data, CGPoint { CGFloat(kPasteboardMargin + pageW - viewW / 2), 0 });
        ReadScrollerControlValues(data, &h, &v);
        EXPECT_EQ(h + pageW, viewW / 2);
        ScrollPageViewTo(data, CGPoint { -50, -50 });
        ReadScrollerControlValues(data, &h, &v);
        EXPECT_EQ(h, kPasteboardMargin) << "and 3000 before the left edge";
        MakeDocumentCurrent(doc, false);
        ASSERT_EQ(CloseFrontDocument(), 1);
    }
}

// The widest page zoomed in lies past the 16-bit range that a window point holds: a point
// there is held at the range's end, not wrapped to the page's far side (where a click
// would land on another object); points within the range convert as before.
TEST_F(DocumentWindows, PagePointsPastTheCoordinateRangeStopAtItsEnd)
{
    WindowControlBlock* doc = new_document();
    ScalingScrollerData* data = scroller(doc);
    ASSERT_TRUE(data);
    gCurDocTemplate.overallBounds = { 0, 0, 17, 8640 };
    FitViewToDocumentSetup(doc);
    // As far in as this page may be zoomed (its zoomed page stays inside the range), then
    // scrolled to the pasteboard's far end, which lies past it.
    send_window_command(doc, ZoomCommandForPercent(750));
    const SInt32 pageW = 8640 * data->wZoomPercent / 100;
    ASSERT_GT(pageW + kPasteboardMargin, 32767);
    ScrollPageViewTo(data, CGPoint { 1e6, 0 });
    SInt32 h = 0, v = 0;
    ReadScrollerControlValues(data, &h, &v);

    const SInt16 x = SInt16(data->pageViewBounds.right - 10);
    ASSERT_GT(x - h, 32767) << "the point lies beyond the range";
    Point pt { 20, x };
    ConvertViewPointToPage(doc, &pt);
    EXPECT_EQ(pt.h, 32767) << "held at the range's end";
    EXPECT_EQ(pt.v, SInt16(20 - v));
    Rect r { 20, SInt16(x - 5), 40, x };
    OffsetRectToPage(doc, &r);
    EXPECT_EQ(r.right, 32767);
    EXPECT_EQ(r.top, SInt16(20 - v));

    // Near the page's left edge the conversions are the plain differences.
    ScrollPageViewTo(data, CGPoint { CGFloat(kPasteboardMargin), 0 });
    ReadScrollerControlValues(data, &h, &v);
    const SInt16 left = SInt16(data->pageViewBounds.left + 10);
    pt = { 20, left };
    ConvertViewPointToPage(doc, &pt);
    EXPECT_EQ(pt.h, left - h);
    const SInt32 z = data->wZoomPercent;
    Rect w { 20, left, 40, SInt16(left + z / 10) };
    MapWindowRectToDocument(WindowOfBlock(doc), &w);
    EXPECT_EQ(w.left, SInt16((left - h) * 100 / z));
    EXPECT_EQ(w.right, SInt16((left + z / 10 - h) * 100 / z)) << "z / 10 window pixels are 10 points of the page";
}

TEST_F(DocumentWindows, RulersToggleMovesThePageView)
{
    WindowControlBlock* doc = new_document();
    ScalingScrollerData* data = scroller(doc);
    ASSERT_EQ(data->wRulersShown, 1);
    EXPECT_EQ(data->pageViewBounds.left, kRulerThickness);
    EXPECT_TRUE(HIViewIsVisible(data->wHorizRuler));
    send_window_command(doc, kToggleRulersCommand);
    EXPECT_EQ(data->wRulersShown, 0);
    EXPECT_EQ(gRulersVisible, 0);
    EXPECT_EQ(data->pageViewBounds.left, 0);
    EXPECT_EQ(data->pageViewBounds.top, 0);
    EXPECT_FALSE(HIViewIsVisible(data->wHorizRuler));
    Rect content;
    GetDocumentContentRect(doc->wWindow, &content);
    EXPECT_EQ(content.left, 0) << "without rulers the content starts at the port's corner";
    send_window_command(doc, kToggleRulersCommand2);
    EXPECT_EQ(data->pageViewBounds.left, kRulerThickness);
    GetDocumentContentRect(doc->wWindow, &content);
    EXPECT_EQ(content.left, kRulerThickness);
}

// The page window's workshop button shows the style workshop and, pressed again, hides
// it; the command still goes on to other handlers.
TEST_F(DocumentWindows, TheWorkshopCommandShowsAndHidesTheStyleWorkshop)
{
    WindowControlBlock* doc = new_document();
    auto shown = [] { return gStyleWorkshopWindow && IsWindowVisible(gStyleWorkshopWindow->GetWindowRef()); };
    ASSERT_FALSE(shown());
    EXPECT_EQ(send_window_command(doc, kToggleWorkshopCommand), eventNotHandledErr);
    EXPECT_TRUE(shown());
    send_window_command(doc, kToggleWorkshopCommand);
    EXPECT_FALSE(shown());
    send_window_command(doc, kToggleWorkshopCommand);
    EXPECT_TRUE(shown()) << "the hidden workshop shows again";
}

// The trash command and the ruler views' command play the poof's five frames in a small
// window centred 20 pixels above the mouse, each frame showing its own part of the strip.
TEST_F(DocumentWindows, TrashAndRulerCommandsPlayThePoofAboveTheMouse)
{
    WindowControlBlock* doc = new_document();
    struct Seen {
        int frames = 0;
        Rect bounds {};
        std::vector<UInt32> middles; // each frame's pixel at the window's centre
    };
    static Seen seen;
    for (UInt32 command : { kTrashCommand, kRulerViewCommand }) {
        seen = {};
        const lv::PoofFrameHook previous = lv::set_poof_frame_hook([](WindowRef window, int frame) {
            EXPECT_EQ(frame, seen.frames);
            ++seen.frames;
            GetWindowBounds(window, kWindowContentRgn, &seen.bounds);
            const lv::test::ImageView v = lv::test::window_pixels(window);
            seen.middles.push_back(v.at(v.width / 2, v.height / 2));
        });
        lv::input::begin_script();
        lv::input::set_mouse(Point { 300, 400 });
        send_window_command(doc, command);
        lv::input::end_script();
        lv::set_poof_frame_hook(previous);
        EXPECT_EQ(seen.frames, 5) << "command " << command;
        EXPECT_EQ((seen.bounds.left + seen.bounds.right) / 2, 400);
        EXPECT_EQ((seen.bounds.top + seen.bounds.bottom) / 2, 280);
        ASSERT_EQ(seen.middles.size(), 5u);
        EXPECT_GT(seen.middles[0] >> 24, 0x80u) << "the first frame's cloud covers the middle";
        EXPECT_NE(seen.middles[0], seen.middles[4]) << "the frames differ";
    }
    EXPECT_EQ(GetFrontWindowOfClass(kOverlayWindowClass, false), nullptr) << "the poof's window is gone afterwards";
}

TEST_F(DocumentWindows, PageIsCentredAndPointsConvertBothWays)
{
    WindowControlBlock* doc = new_document();
    ScalingScrollerData* data = scroller(doc);
    SInt32 h = 0, v = 0;
    ReadScrollerControlValues(data, &h, &v);
    const Rect& view = data->pageViewBounds;
    const SInt32 viewW = view.right - view.left;
    if (612 < viewW) {
        EXPECT_NEAR(h - view.left, (viewW - 612) / 2, 1) << "a narrower page is centred";
    }
    Point p { 300, 400 };
    Point page = p;
    ConvertViewPointToPage(doc, &page);
    Rect r { page.v, page.h, page.v, page.h };
    OffsetPageRectToWindow(WindowOfBlock(doc), &r);
    EXPECT_EQ(r.top, p.v);
    EXPECT_EQ(r.left, p.h);
}

// The wheel over the page scrolls it three of its lines a notch (Shift is the window
// system's to turn into the horizontal wheel); Command with the wheel zooms by the
// program's steps and keeps the document point under the pointer where it was.
TEST_F(DocumentWindows, WheelScrollsThePageAndCommandWheelZoomsAboutThePointer)
{
    WindowControlBlock* doc = new_document();
    gFileIsDirty = 0;
    ScalingScrollerData* data = scroller(doc);
    WindowRef window = WindowOfBlock(doc);
    Rect content {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    const Point pointer { 300, 400 };  // window-local, on the page view
    const Point global { SInt16(content.top + pointer.v), SInt16(content.left + pointer.h) };
    auto document_point = [&] {
        Point p = pointer;
        ConvertViewPointToPage(doc, &p);
        MapPointToPageView(&p);
        return p;
    };
    struct Case {
        UInt16 axis;
        SInt32 delta;
        UInt16 modifiers;
        CGPoint moved;  // of the scroll origin; for a zoom, the percent after in x
    };
    const Case cases[] = {
        { kEventMouseWheelAxisY, -1, 0, { 0, 72 } },
        { kEventMouseWheelAxisY, 2, 0, { 0, -144 } },
        { kEventMouseWheelAxisX, -1, 0, { 72, 0 } },
        { kEventMouseWheelAxisY, 1, cmdKey, { 150, 0 } },
        { kEventMouseWheelAxisY, 2, cmdKey, { 250, 0 } },  // a step a notch
        { kEventMouseWheelAxisY, -3, cmdKey, { 100, 0 } },
    };
    for (const Case& c : cases) {
        const CGPoint before = data->wScrollOrigin;
        const Point under = document_point();
        lv::input::begin_script();
        lv::input::wheel(global, c.axis, c.delta, c.modifiers);
        for (int pass = 0; pass < 4; ++pass)
            RunEventLoopPass(0);
        lv::input::end_script();
        if (c.modifiers & cmdKey) {
            EXPECT_EQ(data->wZoomPercent, SInt32(c.moved.x)) << c.delta;
            const Point after = document_point();
            EXPECT_NEAR(after.h, under.h, 2) << "the point under the pointer stays, zoom " << data->wZoomPercent;
            EXPECT_NEAR(after.v, under.v, 2) << "the point under the pointer stays, zoom " << data->wZoomPercent;
        } else {
            EXPECT_EQ(data->wScrollOrigin.x - before.x, c.moved.x) << c.axis << " " << c.delta;
            EXPECT_EQ(data->wScrollOrigin.y - before.y, c.moved.y) << c.axis << " " << c.delta;
            EXPECT_EQ(data->wZoomPercent, 100);
        }
    }
    EXPECT_EQ(gFileIsDirty, 0) << "looking at a document never changes it";
}

TEST_F(DocumentWindows, CentredZoomPicksTheStepBelowTheFactor)
{
    WindowControlBlock* doc = new_document();
    ScalingScrollerData* data = scroller(doc);
    Rect keep = gDocumentContentRect;
    struct Case {
        double factor;
        SInt32 percent;
    };
    for (const Case& c : { Case { 0.8, 100 }, Case { 0.79, 75 }, Case { 0.1, 25 }, Case { 3.3, 350 } }) {
        SetPageZoomCentered(doc, c.factor, &keep);
        EXPECT_EQ(data->wZoomPercent, c.percent) << c.factor;
    }
}

TEST_F(DocumentWindows, FitInWindowFollowsTheScreenAndKeepsTheDocumentClean)
{
    struct Case {
        Rect screen;
        SInt32 fit;
    };
    // The window takes the usable area of the main screen; the page is 612 x 792.
    const Case cases[] = { { { 0, 0, 1200, 1920 }, 100 }, { { 0, 0, 800, 1280 }, 75 } };
    for (const Case& c : cases) {
        lv::test::reset_program_state();
        lv::set_screens({ c.screen }, { c.screen });
        WindowControlBlock* doc = new_document();
        Rect bounds;
        GetWindowBounds(WindowOfBlock(doc), kWindowStructureRgn, &bounds);
        EXPECT_LE(bounds.right, c.screen.right);
        EXPECT_LE(bounds.bottom, c.screen.bottom);
        gFileIsDirty = 0;
        ZoomToFitWindow(false, 0, nullptr, 0);
        EXPECT_EQ(scroller(doc)->wZoomPercent, c.fit) << c.screen.right;
        EXPECT_EQ(gFileIsDirty, 0);
    }
}

// Tiled (in rows or columns) or stacked, every document window's frame lies below the
// docked toolbar, so that its title bar and menu bar stay reachable; tiles fit the screen
// and do not overlap.
TEST_F(DocumentWindows, TiledAndStackedWindowsLieBelowTheToolbarAndOnTheScreen)
{
    const Rect screen { 0, 0, 800, 1280 };
    lv::set_screens({ screen }, { screen });
    CreateDocumentWindow(kToolbarWindowKind, true);
    ASSERT_NE(gToolbarWindow, nullptr);
    std::vector<WindowRef> windows;
    for (int n = 1; n <= 5; ++n) {
        windows.push_back(WindowOfBlock(new_document()));
        ConstrainToolbarWindowToScreen();
        Rect bar {};
        ASSERT_TRUE(IsToolbarAtScreenTop(&bar));
        struct Arrangement {
            const char* what;
            void (*arrange)();
            bool tiles;
        };
        const Arrangement arrangements[] = {
            { "tiled in rows", [] { TileDocumentWindows(true); }, true },
            { "tiled in columns", [] { TileDocumentWindows(false); }, true },
            { "stacked", [] { StackDocumentWindows(); }, false },
        };
        for (const Arrangement& a : arrangements) {
            SCOPED_TRACE(std::string(a.what) + " with " + std::to_string(n));
            a.arrange();
            std::vector<Rect> frames;
            for (WindowRef w : windows) {
                Rect frame {};
                GetWindowBounds(w, kWindowStructureRgn, &frame);
                EXPECT_GE(frame.top, bar.bottom);
                EXPECT_GE(frame.left, screen.left);
                // Stacking keeps the windows' sizes: only tiles are sized to the screen.
                EXPECT_LE(a.tiles ? frame.bottom : frame.top, screen.bottom);
                EXPECT_LE(a.tiles ? frame.right : frame.left, screen.right);
                for (const Rect& other : frames) {
                    Rect common {};
                    EXPECT_FALSE(a.tiles && SectRect(&frame, &other, &common)) << "tiles overlap";
                }
                frames.push_back(frame);
            }
        }
    }
}

TEST_F(DocumentWindows, ScreensComeFromTheDisplayLayout)
{
    lv::set_screens({ Rect { 0, 0, 800, 1280 }, Rect { 0, 1280, 1080, 3200 } },
        { Rect { 30, 0, 800, 1280 }, Rect { 0, 1280, 1040, 3200 } });
    const auto screens = lv::screen_rects();
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[1].right, 3200);
    Rect area;
    GetAvailableWindowPositioningBounds(GetMainDevice(), &area);
    EXPECT_EQ(area.top, 30) << "the panel at the top is left out";
    Rect onSecond { 100, 2000, 300, 2400 };
    EXPECT_EQ(GetMaxDevice(&onSecond)->gdRect.left, 1280);
    lv::set_screens({}, {});
    EXPECT_EQ(lv::screen_rects().front().right, 1920);
}

// Draws the current document's window as the screen would and answers whether its
// overlay feedback, if any, goes into the overlay pixels the window shows now.
bool overlay_draws_into_the_window()
{
    WindowRef window = WindowOfBlock(gCurDocControlBlock);
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    EXPECT_TRUE(lv::render_window_pixels(window, pixels, width, height));
    CGContextRef context = DocumentOverlayContext(gCurDocControlBlock);
    if (!context)
        return true;
    CGrafPtr port = lv::window_overlay_port(window);
    return port && CGBitmapContextGetData(context) == GetPixBaseAddr(GetGWorldPixMap(port));
}

// The shell's reset closes every window, the toolbar window among them: a start-up after
// it makes and draws all of its windows anew, never one of those it closed (which took
// the heap down with it on the next drawing), and the page's overlay goes into the new
// window's pixels even where that window took the address of a closed one.
TEST_F(DocumentWindows, StartUpsAfterTheShellResetDrawOnlyLiveWindows)
{
    for (int cycle = 0; cycle < 3; ++cycle) {
        RunStartupSequence();
        ASSERT_TRUE(gCurDocControlBlock) << cycle;
        ASSERT_TRUE(gToolbarWindow);
        EXPECT_TRUE(IsValidWindowPtr(gToolbarWindow)) << "start-up " << cycle;
        EXPECT_TRUE(overlay_draws_into_the_window()) << "start-up " << cycle;
        EXPECT_TRUE(DocumentOverlayContext(gCurDocControlBlock)) << "the drawn page has its overlay";
        lv::reset_shell_globals();
        EXPECT_FALSE(gToolbarWindow) << "the reset closed it";
    }
}

// Resizing a window makes its overlay anew: the standing feedback follows it there
// instead of drawing into the released pixels of the old one.
TEST_F(DocumentWindows, OverlayFeedbackFollowsAResizedWindow)
{
    WindowControlBlock* doc = new_document();
    ASSERT_TRUE(overlay_draws_into_the_window());
    ASSERT_TRUE(DocumentOverlayContext(doc));
    WindowRef window = WindowOfBlock(doc);
    const unsigned long long before = lv::window_overlay_generation(window);
    Rect content {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    SizeWindow(window, SInt16(content.right - content.left + 40), SInt16(content.bottom - content.top + 30), true);
    EXPECT_NE(lv::window_overlay_generation(window), before);
    EXPECT_TRUE(overlay_draws_into_the_window()) << "after a resize";
    EXPECT_TRUE(DocumentOverlayContext(doc));
}

// The document whose window is in front is the current one, whichever way the window
// came to the front: the window system's activation (a taskbar click) or the program's
// own selection. Its objects are the ones commands and the palettes work on, and the
// palettes are reloaded from them; a back window drawn again (uncovered) does not take
// the document from the window in front.
TEST_F(DocumentWindows, TheWindowInFrontHasTheCurrentDocument)
{
    ASSERT_EQ(InstallApplicationEventHandlers(), noErr);
    WindowControlBlock* first = new_document();
    ASSERT_EQ(NewObject(Rect { 100, 100, 200, 200 }, kPanelObject, nullptr, false, 0), 1);
    const ObjectRecHandle firstObject = gTopObjectHandle;
    WindowControlBlock* second = new_document();
    ASSERT_EQ(NewObject(Rect { 300, 300, 400, 400 }, kPanelObject, nullptr, false, 0), 1);
    const ObjectRecHandle secondObject = gTopObjectHandle;
    ASSERT_NE(firstObject, secondObject);
    ASSERT_EQ(FrontNonFloatingWindow(), WindowOfBlock(second));

    struct Case {
        const char* how;
        WindowControlBlock* front;
        bool byWindowSystem;
    };
    const Case cases[] = {
        { "the window system brings the back window to the front", first, true },
        { "the window system brings the other back to the front", second, true },
        { "the program selects the back window", first, false },
        { "the program selects the other", second, false },
    };
    for (const Case& c : cases) {
        WindowControlBlock* back = c.front == first ? second : first;
        const ObjectRecHandle frontObject = c.front == first ? firstObject : secondObject;
        const unsigned refreshes = lv::palette_refresh_count();
        if (c.byWindowSystem) {
            lv::window_system_activated(WindowOfBlock(c.front));
            EventRecord event {};
            (void)GetNextEvent(everyEvent, &event); // the window list follows before the next event
        } else {
            SelectWindow(WindowOfBlock(c.front));
        }
        EXPECT_EQ(FrontNonFloatingWindow(), WindowOfBlock(c.front)) << c.how;
        EXPECT_EQ(gCurDocControlBlock, c.front) << c.how;
        EXPECT_EQ(gTopObjectHandle, frontObject) << c.how;
        EXPECT_GT(lv::palette_refresh_count(), refreshes) << c.how << ": the palettes follow the document";

        std::vector<UInt32> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(lv::render_window_pixels(WindowOfBlock(back), pixels, width, height));
        EXPECT_EQ(gCurDocControlBlock, c.front) << c.how << ": after the back window was drawn";
        EXPECT_EQ(gTopObjectHandle, frontObject) << c.how << ": after the back window was drawn";
    }
}

}
