// Drags of the arrow and the rotate tool made the way a user makes them: the press, the
// moves and the release go through the event loop, which dispatches the click to the tool.
// The marquee's selection, the move with and without Shift, and turns about a rotation
// centre moved away from the selection, each checked in page points and taken back by undo.
#include "ToolTestSupport.h"

#include "model/ObjectAccess.h"
#include "model/Undo.h"
#include "platform/core/FixMath.h"
#include "platform/toolbox/WindowHost.h"
#include "render/SelectionServices.h"
#include "support/ImagePredicate.h"
#include "tools/OverlayWindow.h"
#include "tools/RotateTracking.h"

#include <cmath>
#include <string>

namespace {

using lv::test::equal_rect;

struct EventLoopDrags : lv::test::ToolTest {
    void choose(SInt32 tool)
    {
        gCurrentTool = gEffectiveTool = gSelectedPaletteTool = tool;
        gCurrentShapeVariant = kRectangleVariant;
    }
    // Four objects in a row and a hidden and a locked one below them.
    void make_row()
    {
        for (SInt16 i = 0; i < 4; ++i)
            m_row[i] = make_panel({ 100, SInt16(100 + 120 * i), 160, SInt16(180 + 120 * i) }, false);
        m_hidden = make_panel({ 250, 100, 300, 180 }, false);
        (*m_hidden)->set_hidden(1);
        m_locked = make_panel({ 250, 220, 300, 300 }, false);
        (*m_locked)->set_locked(1);
    }
    std::string selection() const
    {
        std::string s;
        for (ObjectRecHandle h : { m_row[0], m_row[1], m_row[2], m_row[3], m_hidden, m_locked })
            s += (*h)->active() ? '1' : '0';
        return s;
    }
    ObjectRecHandle m_row[4] {};
    ObjectRecHandle m_hidden = nullptr, m_locked = nullptr;
};

TEST_F(EventLoopDrags, TheMarqueeSelectsWhatItMeets)
{
    // Row objects at h 100-180, 220-300, 340-420, 460-540 (v 100-160); hidden at 100-180
    // and locked at 220-300, both v 250-300. Selection: row 0-3, hidden, locked.
    struct Case {
        const char* name;
        Point from, to;
        const char* selected;
    } const cases[] = {
        { "around the first", { 80, 80 }, { 180, 200 }, "100000" },
        { "over a corner only, dragged up", { 200, 240 }, { 150, 170 }, "110000" },
        { "dragged up and left across three", { 200, 440 }, { 130, 150 }, "111000" },
        { "between objects", { 80, 185 }, { 200, 215 }, "000000" },
        { "over the hidden and the locked", { 240, 90 }, { 320, 320 }, "000000" },
        { "across everything", { 50, 50 }, { 400, 600 }, "111100" },
    };
    make_row();
    choose(kMoverTool);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drag_in_loop(c.from, { { SInt16((c.from.v + c.to.v) / 2), SInt16((c.from.h + c.to.h) / 2) }, c.to });
        EXPECT_EQ(selection(), c.selected);
        EXPECT_EQ(gOverlayTrackingActive, 0);
        for (ObjectRecHandle h : m_row)
            EXPECT_EQ((*h)->rect.top, 100) << "a marquee moves nothing";
    }
    // A click on the empty page lets go of everything.
    drag_in_loop({ 400, 700 }, {});
    EXPECT_EQ(selection(), "000000");
}

TEST_F(EventLoopDrags, MovesFollowTheMouseAndShiftKeepsThemOnALine)
{
    // The first row object (100, 100 to 160, 180) is picked at (130, 140) and dragged.
    struct Case {
        const char* name;
        std::initializer_list<Point> path;
        int shiftAt; // the move before which Shift goes down; -1 for none, 0 held from the press
        Point offset; // v, h
    } const cases[] = {
        { "free", { { 150, 160 }, { 170, 190 } }, -1, { 40, 50 } },
        { "Shift held, mostly across: horizontal", { { 140, 170 }, { 150, 230 } }, 0, { 0, 90 } },
        { "Shift held, mostly down: vertical", { { 170, 145 }, { 230, 160 } }, 0, { 100, 0 } },
        { "Shift held, near the diagonal: diagonal", { { 160, 190 }, { 190, 205 } }, 0, { 63, 63 } },
        { "Shift pressed during the drag", { { 150, 170 }, { 160, 200 }, { 131, 220 } }, 2, { 0, 80 } },
    };
    make_row();
    choose(kMoverTool);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectRecHandle h = m_row[0];
        const Rect before = (*h)->rect;
        drag_in_loop({ 130, 140 }, c.path, {}, c.shiftAt);
        const Rect expected { SInt16(before.top + c.offset.v), SInt16(before.left + c.offset.h),
            SInt16(before.bottom + c.offset.v), SInt16(before.right + c.offset.h) };
        EXPECT_TRUE(equal_rect((*h)->rect, expected)) << (*h)->rect << " expected " << expected;
        EXPECT_TRUE(equal_rect((*m_row[1])->rect, { 100, 220, 160, 300 })) << "only the picked object moves";
        PerformUndo();
        EXPECT_TRUE(equal_rect((*h)->rect, before)) << "undo: " << (*h)->rect;
        // Back to the start of every case, unselected.
        drag_in_loop({ 400, 700 }, {});
    }
}

TEST_F(EventLoopDrags, TurnsGoAboutTheRotationCentreWhereverItWasMoved)
{
    // One object 100..200 high, 100..300 wide (centre v 150, h 200). The centre is dragged
    // from the middle of the object to a new place, then the object is turned a quarter
    // (clockwise on the screen) by a drag round that place: the object's centre, at
    // (dv, dh) from the rotation centre, goes to (dh, -dv) from it.
    struct Case {
        Point centre; // v, h
    } const cases[] = { { { 150, 200 } }, { { 150, 300 } }, { { 250, 150 } }, { { 180, 420 } } };
    ObjectRecHandle h = make_panel({ 100, 100, 200, 300 });
    choose(kRotateTool);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.centre.v) + ", " + std::to_string(c.centre.h));
        ResetRotateCenter();
        ASSERT_EQ(gRotationCenter.v, 150);
        ASSERT_EQ(gRotationCenter.h, 200);
        if (c.centre.v != 150 || c.centre.h != 200)
            drag_in_loop({ 150, 200 }, { { SInt16((150 + c.centre.v) / 2), SInt16((200 + c.centre.h) / 2) }, c.centre });
        EXPECT_EQ(gRotationCenter.v, c.centre.v);
        EXPECT_EQ(gRotationCenter.h, c.centre.h);
        EXPECT_TRUE(equal_rect((*h)->rect, { 100, 100, 200, 300 })) << "moving the centre turns nothing";
        // From 120 above the centre round to 120 right of it: a quarter turn clockwise.
        const SInt16 r = 120;
        const double k = std::sqrt(0.5);
        drag_in_loop({ SInt16(c.centre.v - r), c.centre.h },
            { { SInt16(c.centre.v - r * k), SInt16(c.centre.h + r * k) }, { c.centre.v, SInt16(c.centre.h + r) } });
        const Rect t = (*h)->rect;
        const double dv = 150 - c.centre.v, dh = 200 - c.centre.h;
        EXPECT_NEAR((t.top + t.bottom) / 2.0, c.centre.v + dh, 1.0) << t;
        EXPECT_NEAR((t.left + t.right) / 2.0, c.centre.h - dv, 1.0) << t;
        EXPECT_NEAR(t.bottom - t.top, 200, 1.0) << "a quarter turn stands the object up: " << t;
        EXPECT_NEAR(t.right - t.left, 100, 1.0) << t;
        PerformUndo();
        EXPECT_TRUE(equal_rect((*h)->rect, { 100, 100, 200, 300 })) << "undo: " << (*h)->rect;
    }
}

}
