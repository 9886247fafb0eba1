// The pen and the point tools driven through the page view's click dispatcher with
// scripted mouse input: the node lists they leave in the path objects, and undo.
#include "ToolTestSupport.h"

#include "foundation/ui/BusyCursor.h"
#include "model/CurrentObject.h"
#include "model/SizeLimits.h"
#include "model/Undo.h"
#include "paths/PathRecords.h"
#include "platform/core/FixMath.h"
#include "platform/toolbox/WindowHost.h"
#include "postscript/EPSPathReader.h"
#include "palettes/objects/ObjectPaletteMenu.h"
#include "platform/toolbox/Menus.h"
#include "shell/menus/MenuBar.h"
#include "shell/pageview/PageViewClicks.h"
#include "tools/CreationTracking.h"
#include "tools/PathCuttingTools.h"
#include "tools/PathPointSelection.h"
#include "tools/PenPaths.h"
#include "tools/SubpathCrossings.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>
#include <vector>

namespace {

struct N {
    UInt16 kind;
    double v, h;
};

std::string describe(const std::vector<N>& nodes)
{
    std::ostringstream out;
    for (const N& n : nodes)
        out << n.kind << "(" << n.v << "," << n.h << ") ";
    return out.str();
}

// Reads the paths of an Illustrator-style text into new path objects.
void import_eps(const char* body)
{
    const std::string text = std::string("%!PS-Adobe-3.0\r%%EndSetup\r") + body;
    Handle h = NewHandle(Size(text.size()));
    ASSERT_TRUE(h);
    std::memcpy(*h, text.data(), text.size());
    ImportEPSPathsFromHandle(nullptr, h);
    DisposeHandle(h);
}

struct PathTools : lv::test::ToolTest {
    // A click through the page view's dispatcher; the window paints afterwards, as the
    // event loop lets it.
    void click(SInt32 tool, Point at, std::initializer_list<Point> drag = {}, std::initializer_list<UInt16> keys = {})
    {
        gCurrentTool = gEffectiveTool = gSelectedPaletteTool = tool;
        press_and_script(at, drag, keys);
        HandlePageViewContentClick(local(at), nullptr, m_doc);
        release_keys();
        std::vector<UInt32> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(lv::render_window_pixels(window(), pixels, w, h));
    }

    // A path object made from the nodes, selected, its path not in editing.
    ObjectRecHandle make_path(std::initializer_list<N> nodes)
    {
        ResetPathNodeList();
        for (const N& n : nodes)
            EXPECT_TRUE(AppendPathNodeWithFlags(X2Fix(n.h), X2Fix(n.v), n.kind, 0));
        EXPECT_TRUE(NewPathObject());
        ObjectRecHandle h = gCurObjectHandle;
        ResetPathNodeList();
        lv::reset_path_edit_state();
        return h;
    }

    std::vector<N> nodes_of(ObjectRecHandle h)
    {
        std::vector<N> out;
        if (!LoadObjectPathForEditing(h, nullptr))
            return out;
        for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
            const PathNode* p = GetPathNode(i);
            out.push_back({ p->kind, Fix2X(p->v), Fix2X(p->h) });
        }
        return out;
    }

    void expect_nodes(ObjectRecHandle h, const std::vector<N>& expected, const char* what)
    {
        const std::vector<N> got = nodes_of(h);
        ASSERT_EQ(got.size(), expected.size()) << what << ": " << describe(got);
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].kind, expected[i].kind) << what << " node " << i << ": " << describe(got);
            EXPECT_NEAR(got[i].v, expected[i].v, 0.6) << what << " node " << i << ": " << describe(got);
            EXPECT_NEAR(got[i].h, expected[i].h, 0.6) << what << " node " << i << ": " << describe(got);
        }
    }
};

TEST_F(PathTools, PenBuildsAPathOfCurvesAndClosesIt)
{
    // Clicks, some dragged: every click adds a curve; the drag pulls the anchor's handles
    // (out with the mouse, in mirrored); a click on the first anchor closes the path.
    click(kPenTool, { 100, 100 });
    EXPECT_EQ(CountObjects(), 0) << "one anchor is no object yet";
    click(kPenTool, { 100, 200 });
    ASSERT_EQ(CountObjects(), 1);
    ObjectRecHandle path = gTopObjectHandle;
    EXPECT_EQ(lv::panel_data(path)->style.extraStyleInfo.fillIsStroke(), 1u) << "an open path is stroked";
    EXPECT_EQ(lv::panel_data(path)->style.extraStyleInfo.outlineIsStroke(), 1u);
    expect_nodes(path, { { kPathMove, 100, 100 }, { kPathControl1, 100, 100 }, { kPathControl2, 100, 200 },
                           { kPathCurveEnd, 100, 200 } },
        "second click");
    click(kPenTool, { 200, 200 }, { { 200, 220 }, { 200, 240 } });
    click(kPenTool, { 101, 101 }); // within the tolerance of the first anchor
    EXPECT_EQ(CountObjects(), 1) << "the pen goes on in its object";
    expect_nodes(path,
        { { kPathMove, 100, 100 }, { kPathControl1, 100, 100 }, { kPathControl2, 100, 200 }, { kPathCurveEnd, 100, 200 },
            { kPathControl1, 100, 200 }, { kPathControl2, 200, 160 }, { kPathCurveEnd, 200, 200 },
            { kPathControl1, 200, 240 }, { kPathControl2, 100, 100 }, { kPathCurveEnd, 100, 100 },
            { kPathClose, 100, 100 } },
        "closed");
    EXPECT_EQ(gPathEdit.flags & kPenPathInProgress, 0) << "closing ends the path";
    EXPECT_EQ(lv::panel_data(path)->style.extraStyleInfo.fillIsStroke(), 0u) << "a closed path is filled";

    // The next click starts a new path; undo of the closing click gives the open path back.
    PerformUndo();
    const std::vector<N> back = nodes_of(path);
    ASSERT_EQ(back.size(), 7u) << describe(back);
    EXPECT_EQ(back.back().kind, kPathCurveEnd);
}

TEST_F(PathTools, NewPathObjectsAreStrokedOrFilledByTheirMaker)
{
    // Lines and outlines only drawn become strokes; paths an EPS text fills keep their
    // library fill. Whatever the flag said before, each maker sets its own and puts the
    // flag back.
    struct Case {
        const char* what;
        std::function<void()> make;
        unsigned stroked;
    } const cases[] = {
        { "line tool",
            [this] {
                gCurrentTool = kLineTool;
                lv::input::set_mouse(global({ 50, 60 }));
                press_and_script({ 50, 60 }, { { 110, 160 } });
                TrackLineTool(window(), nullptr);
            },
            1 },
        { "EPS filled", [] { import_eps("0 0 m 100 0 l 100 100 l f\r"); }, 0 },
        { "EPS stroked", [] { import_eps("0 0 m 100 0 l 100 100 l S\r"); }, 1 },
    };
    for (const Case& c : cases) {
        for (UInt8 before : { 0, 1 }) {
            gKeepStyleStrokeSettings = before;
            const SInt32 count = CountObjects();
            c.make();
            ASSERT_EQ(CountObjects(), count + 1) << c.what;
            const ExtraStyleInfo& x = lv::panel_data(gTopObjectHandle)->style.extraStyleInfo;
            EXPECT_EQ(x.fillIsStroke(), c.stroked) << c.what << " after " << int(before);
            EXPECT_EQ(x.outlineIsStroke(), c.stroked) << c.what << " after " << int(before);
            EXPECT_EQ(x.inlineStrokeType(), c.stroked) << c.what << " after " << int(before);
            EXPECT_EQ(gKeepStyleStrokeSettings, before) << c.what;
        }
    }
}

TEST_F(PathTools, PenContinuesAnOpenEndAndConstrainsWithShift)
{
    ObjectRecHandle path = make_path({ { kPathMove, 50, 50 }, { kPathLine, 50, 150 } });
    click(kPenTool, { 51, 149 }); // picks the open end
    click(kPenTool, { 150, 150 });
    expect_nodes(path,
        { { kPathMove, 50, 50 }, { kPathLine, 50, 150 }, { kPathControl1, 50, 150 }, { kPathControl2, 150, 150 },
            { kPathCurveEnd, 150, 150 } },
        "continued");
    // Shift: 20 across and 100 down from the last anchor lands straight below it.
    click(kPenTool, { 250, 170 }, {}, { kVK_Shift });
    const std::vector<N> got = nodes_of(path);
    ASSERT_EQ(got.size(), 8u) << describe(got);
    EXPECT_NEAR(got.back().h, 150, 0.01);
    EXPECT_NEAR(got.back().v, 250, 0.01);
    EXPECT_EQ(CountObjects(), 1);
}

TEST_F(PathTools, ConstrainingToFortyFiveDegrees)
{
    struct Case {
        double dh, dv;
        double h, v; // expected offsets from the origin
    } const cases[] = {
        { 10, 20, 0, 20 },    // ratio one half: vertical
        { 20, 10, 20, 0 },    // ratio two: horizontal
        { 30, 20, 25, 25 },   // between: onto the diagonal
        { -30, 20, -25, 25 }, // the other diagonal
        { 5, 0, 5, 0 },       // no vertical distance: unchanged
    };
    const MyFixedPoint origin { Long2Fix(100), Long2Fix(100) };
    for (const Case& c : cases) {
        MyFixedPoint p { X2Fix(100 + c.dv), X2Fix(100 + c.dh) };
        ConstrainPointTo45Degrees(&p, &origin, nullptr);
        EXPECT_NEAR(Fix2X(p.h) - 100, c.h, 0.01) << c.dh << ":" << c.dv;
        EXPECT_NEAR(Fix2X(p.v) - 100, c.v, 0.01) << c.dh << ":" << c.dv;
    }
}

TEST_F(PathTools, PointToolsChangeTheNodeLists)
{
    const std::initializer_list<N> line { { kPathMove, 100, 100 }, { kPathLine, 100, 300 } };
    const std::initializer_list<N> curve { { kPathMove, 100, 100 }, { kPathControl1, 50, 100 },
        { kPathControl2, 50, 300 }, { kPathCurveEnd, 100, 300 } };
    const std::initializer_list<N> square { { kPathMove, 100, 100 }, { kPathLine, 100, 200 }, { kPathLine, 200, 200 },
        { kPathLine, 200, 100 }, { kPathClose, 100, 100 } };
    const std::initializer_list<N> threePoints { { kPathMove, 100, 100 }, { kPathLine, 100, 200 },
        { kPathLine, 100, 300 } };
    struct Case {
        const char* what;
        SInt32 tool;
        std::initializer_list<N> path;
        Point at;
        std::vector<N> expected;
    } const cases[] = {
        { "add on a line: at the foot of the perpendicular", kAddPointToolID, line, { 102, 200 },
            { { kPathMove, 100, 100 }, { kPathLine, 100, 200 }, { kPathLine, 100, 300 } } },
        { "add on a curve: the halves trace the curve", kAddPointToolID, curve, { 63, 200 },
            { { kPathMove, 100, 100 }, { kPathControl1, 75, 100 }, { kPathControl2, 62.5, 150 },
                { kPathCurveEnd, 62.5, 200 }, { kPathControl1, 62.5, 250 }, { kPathControl2, 75, 300 },
                { kPathCurveEnd, 100, 300 } } },
        { "add on the closing segment: it becomes a line", kAddPointToolID, square, { 150, 100 },
            { { kPathMove, 100, 100 }, { kPathLine, 100, 200 }, { kPathLine, 200, 200 }, { kPathLine, 200, 100 },
                { kPathLine, 150, 100 }, { kPathLine, 100, 100 }, { kPathClose, 100, 100 } } },
        { "add on an anchor changes nothing", kAddPointToolID, line, { 100, 300 },
            { { kPathMove, 100, 100 }, { kPathLine, 100, 300 } } },
        { "delete an inner anchor", kDeletePointToolID, threePoints, { 101, 201 },
            { { kPathMove, 100, 100 }, { kPathLine, 100, 300 } } },
        { "scissors on an open line: two subpaths", kScissorsToolID, line, { 100, 200 },
            { { kPathMove, 100, 100 }, { kPathLine, 100, 200 }, { kPathMove, 100, 200 }, { kPathLine, 100, 300 } } },
        { "scissors on a closed subpath: open, from the cut round to it", kScissorsToolID, square, { 100, 150 },
            { { kPathMove, 100, 150 }, { kPathLine, 100, 200 }, { kPathLine, 200, 200 }, { kPathLine, 200, 100 },
                { kPathLine, 100, 100 }, { kPathLine, 100, 150 } } },
        { "scissors on the start anchor: no longer closed", kScissorsToolID, square, { 100, 100 },
            { { kPathMove, 100, 100 }, { kPathLine, 100, 200 }, { kPathLine, 200, 200 }, { kPathLine, 200, 100 },
                { kPathLine, 100, 100 } } },
        { "scissors on an inner anchor of a closed subpath", kScissorsToolID, square, { 200, 200 },
            { { kPathMove, 200, 200 }, { kPathLine, 200, 100 }, { kPathLine, 100, 100 }, { kPathLine, 100, 200 },
                { kPathLine, 200, 200 } } },
        { "convert a corner: its lines become curves with handles on the anchors", kConvertPointTool, threePoints,
            { 100, 200 },
            { { kPathMove, 100, 100 }, { kPathControl1, 100, 100 }, { kPathControl2, 100, 200 },
                { kPathCurveEnd, 100, 200 }, { kPathControl1, 100, 200 }, { kPathControl2, 100, 300 },
                { kPathCurveEnd, 100, 300 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectRecHandle path = make_path(c.path);
        const std::vector<N> before = nodes_of(path);
        click(c.tool, c.at);
        expect_nodes(path, c.expected, c.what);
        // One undo step gives the outline back, whatever the tool did.
        if (before.size() != c.expected.size()) {
            PerformUndo();
            expect_nodes(path, before, "undone");
        }
        ResetUndo();
        lv::test::dispose_current_list();
        ResetPathNodeList();
    }
}

TEST_F(PathTools, ToolsLeaveDeletedAndBackObjectsAlone)
{
    // Two paths on one place: the front one takes the click, a deleted one is never touched.
    ObjectRecHandle back = make_path({ { kPathMove, 100, 100 }, { kPathLine, 100, 200 }, { kPathLine, 100, 300 } });
    ObjectRecHandle front = make_path({ { kPathMove, 100, 100 }, { kPathLine, 100, 200 }, { kPathLine, 100, 300 } });
    ASSERT_EQ(gTopObjectHandle, front);
    click(kDeletePointToolID, { 100, 200 });
    EXPECT_EQ(nodes_of(front).size(), 2u);
    EXPECT_EQ(nodes_of(back).size(), 3u);
    (*front)->set_deleted(1);
    click(kDeletePointToolID, { 100, 300 });
    EXPECT_EQ(nodes_of(back).size(), 2u) << "the click passes a deleted object to the one behind";
}

TEST_F(PathTools, DirectSelectionDragsPointsAndHandles)
{
    ObjectRecHandle path = make_path({ { kPathMove, 100, 100 }, { kPathLine, 100, 200 } });
    click(kDirectSelectionTool, { 100, 200 }, { { 120, 220 }, { 150, 250 } });
    expect_nodes(path, { { kPathMove, 100, 100 }, { kPathLine, 150, 250 } }, "point dragged");
    EXPECT_EQ(gCurrentTool, kDirectSelectionTool);
    PerformUndo();
    expect_nodes(path, { { kPathMove, 100, 100 }, { kPathLine, 100, 200 } }, "undone");

    // A smooth anchor: dragging one handle turns the other about the anchor, keeping its
    // length.
    ObjectRecHandle curve = make_path({ { kPathMove, 100, 100 }, { kPathControl1, 100, 150 },
        { kPathControl2, 150, 200 }, { kPathCurveEnd, 200, 200 }, { kPathControl1, 250, 200 },
        { kPathControl2, 300, 150 }, { kPathCurveEnd, 300, 100 } });
    ASSERT_TRUE(LoadObjectPathForEditing(curve, nullptr));
    SInt32 anchor = FirstPathNode();
    for (int i = 0; i < 3; ++i)
        anchor = PathNodeNext(anchor);
    GetPathNode(anchor)->flags |= kPathNodeSmooth;
    GetPathNode(PathNodePrev(anchor))->flags |= kPathNodeSelected;
    GetPathNode(PathNodeNext(anchor))->flags |= kPathNodeSelected;
    ASSERT_EQ(lv::store_path_and_reload(curve, anchor), 3);
    gCurrentTool = gEffectiveTool = kDirectSelectionTool;
    // The incoming handle at (150, 200) goes to (200, 150): straight left of the anchor.
    click(kDirectSelectionTool, { 150, 200 }, { { 180, 170 }, { 200, 150 } });
    const std::vector<N> got = nodes_of(curve);
    ASSERT_EQ(got.size(), 7u) << describe(got);
    EXPECT_NEAR(got[2].v, 200, 0.6);
    EXPECT_NEAR(got[2].h, 150, 0.6);
    EXPECT_NEAR(got[4].v, 200, 0.6) << "the opposite handle is on the line through the anchor";
    EXPECT_NEAR(got[4].h, 250, 0.6) << describe(got);
}

TEST_F(PathTools, MarqueeSelectsPointsAndShiftTogglesThem)
{
    make_path({ { kPathMove, 100, 100 }, { kPathLine, 100, 200 }, { kPathLine, 100, 300 } });
    ObjectRecHandle h = gTopObjectHandle;
    ASSERT_TRUE(LoadObjectPathForEditing(h, nullptr));
    const Rect left { 90, 90, 110, 210 };
    SelectPathPointsInRect(&left, true, false);
    auto selected = [] {
        std::vector<bool> s;
        for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i))
            s.push_back((GetPathNode(i)->flags & kPathNodeSelected) != 0);
        return s;
    };
    EXPECT_EQ(selected(), (std::vector<bool> { true, true, false }));
    const Rect right { 90, 190, 110, 310 };
    SelectPathPointsInRect(&right, true, true);
    EXPECT_EQ(selected(), (std::vector<bool> { true, false, true })) << "toggled inside, the rest kept";
    SelectPathPointsInRect(&right, true, false);
    EXPECT_EQ(selected(), (std::vector<bool> { false, true, true }));
}

// With the direct selection a Control-click on an object (away from any path point) shows
// the object menu, whose choice goes to the object, and starts no marquee; without
// Control the same click is a marquee that selects nothing and deselects the object.
TEST_F(PathTools, AControlClickOnAnObjectOffersTheObjectMenu)
{
    if (!GetMenuHandle(kEditMenuID))
        BuildMenus();
    ObjectRecHandle panel = make_panel({ 100, 100, 200, 260 });
    lv::test::paint_for_look(panel);
    std::vector<UInt32> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(lv::render_window_pixels(window(), pixels, w, h));
    lv::input::menu_choice(kObjectPaletteMenuID, 4);
    click(kDirectSelectionTool, { 150, 180 }, { { 160, 200 } }, { kVK_Control });
    EXPECT_EQ((*panel)->overSampleRate(), 3u) << "item 4 is render level 3";
    EXPECT_TRUE((*panel)->active()) << "no marquee ran";
    click(kDirectSelectionTool, { 150, 180 }, { { 151, 181 } });
    EXPECT_FALSE((*panel)->active());
}

TEST_F(PathTools, ALonePenPointIsGivenUpByAKey)
{
    click(kPenTool, { 100, 100 });
    EXPECT_EQ(CountPathNodes(), 1);
    CancelLonePenPoint();
    EXPECT_EQ(CountPathNodes(), 0);
    EXPECT_EQ(gPathEdit.flags & kPenPathInProgress, 0);
    click(kPenTool, { 100, 100 });
    // The page is drawn again between the clicks, which starts path editing of the
    // selection: the lone anchor stays.
    BeginPathEditingOfObject(nullptr, false);
    EXPECT_EQ(CountPathNodes(), 1);
    click(kPenTool, { 100, 200 });
    EXPECT_EQ(CountPathNodes(), 4);
    CancelLonePenPoint(); // a path of segments stays
    EXPECT_EQ(CountObjects(), 1);
    EXPECT_GT(CountPathNodes(), 1);
}

}

namespace {

// The cursor's codes over the active path: an inner anchor, an end of an open subpath, a
// segment (with the pen) and empty page.
TEST_F(PathTools, CursorCodesOverThePath)
{
    make_path({ { kPathMove, 100, 100 }, { kPathLine, 100, 200 }, { kPathLine, 100, 300 } });
    struct Case {
        Point at;
        Boolean segments;
        SInt32 code;
    } const cases[] = {
        { { 100, 200 }, true, 3 },
        { { 101, 299 }, true, 1 },
        { { 100, 100 }, false, 1 },
        { { 101, 250 }, true, 7 },
        { { 101, 250 }, false, 0 },
        { { 160, 250 }, true, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathCursorCode(window(), local(c.at), c.segments), c.code) << c.at.v << "," << c.at.h;
    // The cursor adjustment asks the same question: the pen counts segments, the direct
    // selection tool does not.
    for (const Case& c : cases) {
        gEffectiveTool = c.segments ? 12 : 21;
        EXPECT_EQ(CanvasCursorCode(local(c.at), m_doc), c.code) << "tool " << gEffectiveTool << " at " << c.at.v
                                                                << "," << c.at.h;
    }
}

}

namespace {

// Two overlapping squares in one path: their edges cross twice, and an anchor goes in on
// both edges at each crossing.
TEST_F(PathTools, CrossingsOfOverlappingSubpathsGetAnchors)
{
    ObjectRecHandle h = make_path({ { kPathMove, 100, 100 }, { kPathLine, 100, 200 }, { kPathLine, 200, 200 },
        { kPathLine, 200, 100 }, { kPathClose, 100, 100 }, { kPathMove, 150, 150 }, { kPathLine, 150, 250 },
        { kPathLine, 250, 250 }, { kPathLine, 250, 150 }, { kPathClose, 150, 150 } });
    SetActiveObject(h);
    (*h)->set_active(1);
    ASSERT_TRUE(LoadObjectPathForEditing(h, nullptr));
    EXPECT_EQ(CountOutlineSubpaths(), 2);
    const SInt32 before = CountPathNodes();
    SetPort(GetWindowPort(window()));
    EXPECT_EQ(AnalyseSubpathCrossings(), 2);
    // Four anchors, and one crossing lies on a closing segment, which becomes a line first.
    EXPECT_EQ(CountPathNodes(), before + 5);
    Point p { 130, 101 };
    ConstrainQDPointTo45Degrees(&p, { 100, 100 }, nullptr);
    EXPECT_EQ(p.h, 100) << "nearly straight down stays straight down";
}

}
