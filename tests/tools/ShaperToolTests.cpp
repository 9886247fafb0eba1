// The shaper tool driven by scripted drags through the page view's click dispatcher: a
// corner handle follows the mouse, an edge moves (or with Shift only bends), undo takes
// the drag back, and a click that hits no handle changes nothing.
#include "ToolTestSupport.h"

#include "foundation/geometry/PlaneGeometry.h"
#include "model/CurrentDocument.h"
#include "model/ObjectAccess.h"
#include "model/Undo.h"
#include "palettes/objects/ObjectPaletteMenu.h"
#include "render/SelectionServices.h"
#include "platform/toolbox/Menus.h"
#include "shell/menus/EditCommands.h"
#include "shell/menus/MenuBar.h"
#include "shell/menus/MenuCommands.h"
#include "shell/pageview/PageViewClicks.h"
#include "tools/OverlayWindow.h"
#include "tools/ShaperHandleState.h"

#include <cstring>

namespace {

using lv::test::equal_rect;

// Scripted mouse drags run against a panel and against circle panels, and the tests then read the
// object's shape record, its bounds, the dirty flag and the current tool. Each fixture makes the
// shaper the current tool and keeps a handle to its object. The mouse script must be queued before
// HandlePageViewContentClick is called, because that call runs the drag to its end. Points are
// written vertical first and rectangles top, left, bottom, right, so kStart is 100 high and 200
// wide.
constexpr Rect kStart { 100, 100, 200, 300 };

struct ShaperTool : lv::test::ToolTest {
    void SetUp() override
    {
        // The base set-up has to come first: it opens the document that make_panel puts the object
        // into.
        ToolTest::SetUp();
        gCurrentTool = gEffectiveTool = gSelectedPaletteTool = kShaperTool;
        m_object = make_panel(kStart);
        m_start = shape();
        // Cleared after the panel is made, so that a dirty flag seen later comes from the drag and
        // not from the set-up.
        gFileIsDirty = 0;
    }
    // Returns a copy, so a shape taken before a drag still holds the old points afterwards.
    DistortionRec shape() const { return lv::styled_prefix(m_object)->shape; }
    void drag(Point from, std::initializer_list<Point> path)
    {
        // The script takes page points and has already consumed the press when it returns; the
        // handler is given the same point converted to window coordinates.
        press_and_script(from, path);
        HandlePageViewContentClick(local(from), nullptr, m_doc);
    }
    ObjectRecHandle m_object = nullptr;
    DistortionRec m_start {};
};

bool same(Point a, Point b) { return a.v == b.v && a.h == b.h; }

TEST_F(ShaperTool, ACornerFollowsTheMouseAndUndoPutsItBack)
{
    drag({ 100, 100 }, { { 95, 95 }, { 80, 90 } });
    EXPECT_TRUE(gFileIsDirty);
    EXPECT_EQ(gCurrentTool, kShaperTool) << "tool 41 only while the drag runs";
    const DistortionRec s = shape();
    EXPECT_EQ(s.topPt1.v, 80);
    EXPECT_EQ(s.topPt1.h, 90);
    EXPECT_TRUE(same(s.botPt2, m_start.botPt2)) << "the opposite corner stays";
    // The object's rectangle must follow the distorted shape, not just the corner point in the
    // shape record.
    EXPECT_EQ((*m_object)->rect.top, 80);
    EXPECT_EQ((*m_object)->rect.left, 90);
    PerformUndo();
    EXPECT_TRUE(same(shape().topPt1, m_start.topPt1));
    EXPECT_TRUE(equal_rect((*m_object)->rect, kStart)) << (*m_object)->rect;
}

// The press at 100, 200 is the middle of the top edge, as the panel runs from 100 to 300 across.
// Both passes use the same panel, so the undo closing the first pass also restores the start for
// the second.
TEST_F(ShaperTool, TheTopEdgeMovesWholeAndWithShiftOnlyBends)
{
    // Without Shift the edge's corners go with it; with Shift only its control points.
    for (bool shift : { false, true }) {
        SCOPED_TRACE(shift ? "shift" : "plain");
        press_and_script({ 100, 200 }, { { 110, 200 }, { 130, 200 } }, shift ? std::initializer_list<UInt16> { kVK_Shift }
                                                                             : std::initializer_list<UInt16> {});
        HandlePageViewContentClick(local({ 100, 200 }), nullptr, m_doc);
        release_keys();
        const DistortionRec s = shape();
        // The corner must be unmoved exactly when Shift is held, so one comparison serves both
        // passes.
        EXPECT_EQ(same(s.topPt1, m_start.topPt1), shift) << s.topPt1.v;
        EXPECT_EQ(same(s.topPt2, m_start.topPt2), shift) << s.topPt2.v;
        EXPECT_TRUE(same(s.botPt1, m_start.botPt1));
        // Vertical values grow downwards. Adding both control points checks the pull without
        // fixing how it is shared between them.
        EXPECT_GT(s.topCtlPt1.v + s.topCtlPt2.v, m_start.topCtlPt1.v + m_start.topCtlPt2.v) << "pulled down";
        PerformUndo();
        EXPECT_TRUE(same(shape().topCtlPt1, m_start.topCtlPt1));
        EXPECT_TRUE(same(shape().topPt1, m_start.topPt1));
    }
}

TEST_F(ShaperTool, AControlClickOffersTheContextMenuFirst)
{
    if (!GetMenuHandle(kEditMenuID))
        BuildMenus();
    // The object menu's render level (item 4, level 3) goes to the object; the click then
    // goes on to the corner handle under it, which follows the mouse.
    lv::input::menu_choice(kObjectPaletteMenuID, 4);
    // The menu choice is queued ahead of the press, ready for the menu that opens before the drag.
    press_and_script({ 100, 100 }, { { 95, 95 }, { 80, 90 } }, { kVK_Control });
    HandlePageViewContentClick(local({ 100, 100 }), nullptr, m_doc);
    release_keys();
    EXPECT_EQ((*m_object)->overSampleRate(), 3u);
    EXPECT_EQ(shape().topPt1.v, 80);
    EXPECT_EQ(shape().topPt1.h, 90);
    EXPECT_EQ(gCurrentTool, kShaperTool);
    // The Control drag must reshape the panel without adding a second object.
    EXPECT_EQ(CountObjects(), 1);
}

// The press is at the panel's centre, (100 + 200) / 2 and (100 + 300) / 2. A panel has no handle
// there, whereas a circle is moved by that point.
TEST_F(ShaperTool, AClickOnNoHandleChangesNothing)
{
    // Copied by value, since the record behind the pointer could change during the click.
    const UndoRecord before = *CurrentUndoRecord();
    drag({ 150, 200 }, { { 160, 220 } });
    EXPECT_FALSE(gFileIsDirty);
    // Comparing the whole record covers the control points and bounds as well as the corners.
    EXPECT_EQ(std::memcmp(&m_start, &lv::styled_prefix(m_object)->shape, sizeof m_start), 0);
    EXPECT_EQ(CurrentUndoRecord()->operation, before.operation);
}

}

namespace {

TEST_F(ShaperTool, ACircleMovesByItsCentre)
{
    SelectAllObjects(false);
    ASSERT_EQ(NewObject({ 300, 100, 400, 200 }, kCirclePanelObject, nullptr, true, 0), 1);
    ObjectRecHandle circle = gTopObjectHandle;
    (*circle)->set_active(1);
    const Rect before = lv::styled_prefix(circle)->shape.boundsR;
    Point centre {};
    GetRectCenter(&centre, before);
    // The casts are needed because SInt16 sums become int, which braces will not narrow.
    drag(centre, { { SInt16(centre.v + 10), SInt16(centre.h + 20) }, { SInt16(centre.v + 20), SInt16(centre.h + 40) } });
    Rect moved = before;
    // OffsetRect takes the horizontal distance first, so 40, 20 matches the drag's last point of
    // 20 down and 40 across.
    OffsetRect(&moved, 40, 20);
    EXPECT_TRUE(equal_rect(lv::styled_prefix(circle)->shape.boundsR, moved)) << lv::styled_prefix(circle)->shape.boundsR;
    EXPECT_TRUE(gFileIsDirty);
    PerformUndo();
    EXPECT_TRUE(equal_rect(lv::styled_prefix(circle)->shape.boundsR, before)) << lv::styled_prefix(circle)->shape.boundsR;
}

}

namespace {

// A circle panel: its angle handles sit on the middle of the band, its band edges at the
// outer radius and at the radius less the band.
struct ShaperCircle : lv::test::ToolTest {
    // The circle has its centre at 200, 200 and a radius of 100, with a band from radius 60 to
    // 100. Its angle handles are therefore at radius 80: start at 120, 200 and end, a quarter turn
    // clockwise, at 200, 280.
    void SetUp() override
    {
        ToolTest::SetUp();
        gCurrentTool = gEffectiveTool = gSelectedPaletteTool = kShaperTool;
        ASSERT_EQ(NewObject({ 100, 100, 300, 300 }, kCirclePanelObject, nullptr, true, 0), 1);
        m_object = gTopObjectHandle;
        (*m_object)->set_active(1);
        DistortionRec& s = lv::styled_prefix(m_object)->shape;
        s.boundsR = { 100, 100, 300, 300 };
        s.topPt1 = { 0, 90 }; // start 0, arc 90
        s.topPt2.v = 4000;    // the band: 40 of the radius of 100
    }
    DistortionRec shape() const { return lv::styled_prefix(m_object)->shape; }
    ObjectRecHandle m_object = nullptr;
};

// Angles run clockwise from the top. Ten degrees back from the start handle is 200 - 80 cos 10 =
// 121 down and 200 - 80 sin 10 = 186 across. The end stays at 90, so the arc becomes 100; linked
// it stays 90, and mirrored it gains 10 at both ends, giving 110. Thickness is in hundredths of a
// percent of the radius and is held between 400 and 9000.
TEST_F(ShaperCircle, AngleAndBandHandlesByTable)
{
    struct Case {
        const char* what;
        Point from, to;
        std::initializer_list<UInt16> keys;
        SInt16 start, arc, thickness;
        Rect bounds;
    } const cases[] = {
        { "start handle to 350: the arc opens to 100", { 120, 200 }, { 121, 186 }, {}, 350, 100, 4000,
            { 100, 100, 300, 300 } },
        { "with Shift the arc turns whole", { 120, 200 }, { 121, 186 }, { kVK_Shift }, 350, 90, 4000,
            { 100, 100, 300, 300 } },
        { "the L key links as Shift does", { 120, 200 }, { 121, 186 }, { 0x25 }, 350, 90, 4000,
            { 100, 100, 300, 300 } },
        { "the M key mirrors: the end moves out as the start does", { 120, 200 }, { 121, 186 }, { 0x2E }, 350, 110, 4000,
            { 100, 100, 300, 300 } },
        { "end handle to 180", { 200, 280 }, { 280, 200 }, {}, 0, 180, 4000, { 100, 100, 300, 300 } },
        { "inner band to the centre stops at the most", { 140, 200 }, { 200, 200 }, {}, 0, 90, 9000,
            { 100, 100, 300, 300 } },
        { "inner band past the outer edge stops at the least", { 140, 200 }, { 80, 200 }, {}, 0, 90, 400,
            { 100, 100, 300, 300 } },
        { "outer band outwards grows the circle", { 100, 150 + 50 }, { 90, 200 }, {}, 0, 90, 4000,
            { 90, 90, 310, 310 } },
    };
    const DistortionRec original = shape();
    for (const Case& c : cases) {
        // Every case starts from the same shape, so the order of the table does not matter.
        lv::styled_prefix(m_object)->shape = original;
        press_and_script(c.from, { c.to }, c.keys);
        HandlePageViewContentClick(local(c.from), nullptr, m_doc);
        release_keys();
        const DistortionRec s = shape();
        EXPECT_EQ(s.topPt1.v, c.start) << c.what;
        EXPECT_EQ(s.topPt1.h, c.arc) << c.what;
        EXPECT_EQ(s.topPt2.v, c.thickness) << c.what;
        // Pulling the outer edge from 100 to 90 makes the radius 110 about the same centre, so all
        // four sides move by 10.
        EXPECT_TRUE(equal_rect(s.boundsR, c.bounds)) << c.what << ": " << s.boundsR;
        EXPECT_EQ(gCurrentTool, kShaperTool) << c.what;
        EXPECT_EQ(gLinkLeftAndRight, 0) << c.what << ": the letter keys hold for one click";
        EXPECT_EQ(gMirrorLeftAndRight, 0) << c.what;
    }
}

// The release at 121, 214 is 79 above the centre and 14 to its right, an angle of about 10
// degrees.
TEST_F(ShaperCircle, ARoundEndedBandKeepsTheLeastArcItsThicknessNeeds)
{
    // The end handle dragged to about 10 degrees: a plain band keeps that arc; a band with
    // round ends keeps at least thickness / 125 degrees (4000 / 125 = 32).
    struct Case {
        SInt16 panelShapeKind;
        // The plain band gets a range because whole page points only approximate the angle; the
        // round-ended one must stop exactly at its limit.
        SInt16 least, most;
    } const cases[] = { { 0, 8, 12 }, { 2, 32, 32 } };
    const DistortionRec original = shape();
    for (const Case& c : cases) {
        lv::styled_prefix(m_object)->shape = original;
        lv::panel_data(m_object)->panelShapeKind = c.panelShapeKind;
        press_and_script({ 200, 280 }, { { 121, 214 } });
        HandlePageViewContentClick(local({ 200, 280 }), nullptr, m_doc);
        const DistortionRec s = shape();
        EXPECT_EQ(s.topPt1.v, 0) << "kind " << c.panelShapeKind;
        EXPECT_GE(s.topPt1.h, c.least) << "kind " << c.panelShapeKind;
        EXPECT_LE(s.topPt1.h, c.most) << "kind " << c.panelShapeKind;
        // The limit acts on the arc alone: the band is not thinned to let the smaller angle
        // through.
        EXPECT_EQ(s.topPt2.v, 4000) << "kind " << c.panelShapeKind;
    }
}

}
