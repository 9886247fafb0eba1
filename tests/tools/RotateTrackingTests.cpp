// The rotate tools driven by scripted drags in a real document window: the selection
// turns by the mouse's angle about the centre, in the direction the mouse went, one undo
// takes the whole drag back; the centre follows a drag that starts on it; and the Rotate
// by angle dialog with its undo of an exact reversal.
#include "ToolTestSupport.h"

#include "model/CurrentDocument.h"
#include "model/ObjectAccess.h"
#include "model/Undo.h"
#include "platform/core/FixMath.h"
#include "foundation/DialogAndControlUtilities.h"
#include "platform/toolbox/WindowHost.h"
#include "tools/OverlayWindow.h"
#include "tools/RotateAngleDialog.h"
#include "tools/RotateTracking.h"

#include <cmath>

namespace {

using lv::test::equal_rect;

constexpr Rect kStart { 100, 100, 200, 300 }; // centre v 150, h 200

struct RotateTracking : lv::test::ToolTest {
    void SetUp() override
    {
        ToolTest::SetUp();
        gCurrentTool = gEffectiveTool = gPaletteTool = kRotateTool;
        m_object = make_panel(kStart);
        gFileIsDirty = 0;
    }
    // The top-left corner of the object's shape, in page points.
    Point corner() const
    {
        const DistortionRecF* f = lv::shape_f_of(m_object);
        return { SInt16(std::lround(Fix2X(f->topPt1.v))), SInt16(std::lround(Fix2X(f->topPt1.h))) };
    }
    ObjectRecHandle m_object = nullptr;
};

TEST_F(RotateTracking, TheSelectionTurnsWithTheMouseAboutTheCentreAndUndoTurnsItBack)
{
    // On the screen (y down) the corner at (-100, -50) from the centre goes, turned a
    // quarter counter-clockwise, to (-50, +100), and clockwise to (+50, -100).
    struct Case {
        const char* name;
        std::initializer_list<Point> path;
        Rect rect;
        Point corner;
    } cases[] = {
        { "counter-clockwise: from above to the left", { { 50, 200 }, { 70, 140 }, { 150, 100 } },
            { 50, 150, 250, 250 }, { 250, 150 } },
        { "clockwise: from above to the right", { { 50, 200 }, { 80, 270 }, { 150, 300 } },
            { 50, 150, 250, 250 }, { 50, 250 } },
        { "half a turn over the top", { { 150, 300 }, { 60, 240 }, { 50, 200 }, { 60, 160 }, { 150, 100 } },
            kStart, { 200, 300 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRotateCenter();
        ASSERT_EQ(gRotationCenter.h, 200);
        ASSERT_EQ(gRotationCenter.v, 150);
        const Point from = *c.path.begin();
        std::vector<Point> rest(c.path.begin() + 1, c.path.end());
        lv::input::mouse_down(global(from));
        EventRecord e {};
        while (GetNextEvent(lv::test::kInputMask, &e) && e.what != mouseDown) { }
        for (Point p : rest)
            lv::input::mouse_move(global(p));
        lv::input::mouse_up(global(rest.back()));
        EXPECT_TRUE(TrackRotateToolClick(window(), nullptr, m_doc, local(from)));
        EXPECT_FALSE(gOverlayTrackingActive);
        EXPECT_TRUE(gFileIsDirty);
        const Rect r = (*m_object)->rect;
        EXPECT_NEAR(r.left, c.rect.left, 1) << r;
        EXPECT_NEAR(r.top, c.rect.top, 1) << r;
        EXPECT_NEAR(r.right, c.rect.right, 1) << r;
        EXPECT_NEAR(r.bottom, c.rect.bottom, 1) << r;
        EXPECT_NEAR(corner().h, c.corner.h, 1);
        EXPECT_NEAR(corner().v, c.corner.v, 1);
        // One undo for the whole drag, however many steps it took.
        PerformUndo();
        EXPECT_TRUE(equal_rect((*m_object)->rect, kStart)) << (*m_object)->rect;
        EXPECT_EQ(corner().h, 100);
        EXPECT_EQ(corner().v, 100);
        gFileIsDirty = 0;
    }
}

TEST_F(RotateTracking, ADragAlongOneRayChangesNothing)
{
    ResetRotateCenter();
    // Straight up from the centre and further up: the angle never changes.
    press_and_script({ 60, 200 }, { { 40, 200 }, { 20, 200 } });
    EXPECT_FALSE(TrackRotateToolClick(window(), nullptr, m_doc, local({ 60, 200 })));
    EXPECT_TRUE(equal_rect((*m_object)->rect, kStart));
    EXPECT_FALSE(gFileIsDirty);
}

TEST_F(RotateTracking, AClickNearTheCentreMovesTheCentreInsteadOfTurning)
{
    ResetRotateCenter();
    press_and_script({ 155, 205 }, { { 170, 220 }, { 195, 245 } });
    EXPECT_FALSE(TrackRotateToolClick(window(), nullptr, m_doc, local({ 155, 205 })));
    EXPECT_EQ(gRotationCenter.h, 240);
    EXPECT_EQ(gRotationCenter.v, 190);
    EXPECT_TRUE(equal_rect((*m_object)->rect, kStart));
    // The next turn goes about the moved centre: half a turn about (190, 240) puts the
    // object's centre (150, 200) at (230, 280).
    press_and_script({ 190, 340 }, { { 90, 240 }, { 190, 140 } });
    EXPECT_TRUE(TrackRotateToolClick(window(), nullptr, m_doc, local({ 190, 340 })));
    const Rect r = (*m_object)->rect;
    EXPECT_NEAR((r.left + r.right) / 2, 280, 1) << r;
    EXPECT_NEAR((r.top + r.bottom) / 2, 230, 1) << r;
}

struct RotateAngleDialog : RotateTracking {
    void SetUp() override
    {
        RotateTracking::SetUp();
        lv::g_dialog_shown = [](DialogRef d) { s_shown = d; };
    }
    void TearDown() override
    {
        lv::g_dialog_shown = nullptr;
        s_shown = nullptr;
        RotateTracking::TearDown();
    }
    static void type(const char* keys)
    {
        for (const char* k = keys; *k; ++k) {
            const UInt16 code = *k == 8 ? kVK_Delete : UInt16(0x12);
            lv::input::key_down(code, UInt8(*k));
            lv::input::key_up(code);
        }
    }
    // A click on an item of the dialog: its place is known once the dialog is shown, so
    // the script runs from there.
    static void click(DialogItemIndex item)
    {
        Rect r {};
        GetDialogItemRectByNumber(s_shown, item, &r);
        Rect content {};
        GetWindowBounds(GetDialogWindow(s_shown), kWindowContentRgn, &content);
        const Point at { SInt16(content.top + (r.top + r.bottom) / 2), SInt16(content.left + r.left + 6) };
        lv::input::mouse_down(at);
        lv::input::mouse_up(at);
    }
    // Runs `script` (keys and clicks) once the dialog is on the screen.
    static void when_shown(void (*script)())
    {
        s_script = script;
        lv::g_dialog_shown = [](DialogRef d) {
            s_shown = d;
            if (s_script)
                s_script();
            s_script = nullptr;
        };
    }
    static inline DialogRef s_shown = nullptr;
    static inline void (*s_script)() = nullptr;
};

TEST_F(RotateAngleDialog, TheAngleIsHeldWithinATurnAndOnlyDigitsAreTyped)
{
    struct Case {
        const char* keys;
        SInt16 ok;
        float angle;
    } cases[] = {
        { "725\r", 1, 5 },
        { "360\r", 1, 0 },
        { "-3.5\r", 1, 35 }, // the minus sign and the point never reach the field
        { "45\x1b", 0, 0 },  // Escape is swallowed; the dialog closes without OK
    };
    for (const Case& c : cases) {
        type(c.keys);
        float angle = -1;
        EXPECT_EQ(RunRotateAngleDialog(&angle), c.ok) << c.keys;
        if (c.ok)
            EXPECT_EQ(angle, c.angle) << c.keys;
    }
    when_shown([] {
        type("30");
        click(2); // Cancel
    });
    EXPECT_EQ(RunRotateAngleDialog(nullptr), 0);
}

TEST_F(RotateAngleDialog, EitherRadioFlipsTheDirection)
{
    ASSERT_EQ(gRotateDirectionFlag, 1);
    when_shown([] {
        click(6); // Counter-clockwise
        type("\r");
    });
    EXPECT_EQ(RunRotateAngleDialog(nullptr), 1);
    EXPECT_EQ(gRotateDirectionFlag, 0);
    when_shown([] {
        click(6); // Counter-clockwise again: the one already on turns off
        type("\r");
    });
    EXPECT_EQ(RunRotateAngleDialog(nullptr), 1);
    EXPECT_EQ(gRotateDirectionFlag, 1);
}

TEST_F(RotateAngleDialog, TurningBackByTheLastAngleTakesTheRotationBack)
{
    type("30\r");
    RunSelectionParameterDialog(nullptr);
    EXPECT_TRUE(gFileIsDirty);
    EXPECT_EQ(gRotateAngle, 30);
    EXPECT_FALSE(equal_rect((*m_object)->rect, kStart));
    // Clockwise, as the model turns a positive angle: the top-left corner went up.
    EXPECT_LT(corner().v, 100);
    // The same angle the other way is the undo of the first turn, exactly.
    when_shown([] {
        click(6);
        type("\r");
    });
    RunSelectionParameterDialog(nullptr);
    EXPECT_TRUE(equal_rect((*m_object)->rect, kStart)) << (*m_object)->rect;
    EXPECT_EQ(corner().h, 100);
    EXPECT_EQ(corner().v, 100);
}

TEST_F(RotateAngleDialog, WithOptionTheAngleBecomesTheRotationSettingAndTheDocumentChanges)
{
    lv::input::key_down(kVK_Option);
    EventRecord e {};
    while (GetNextEvent(lv::test::kInputMask, &e)) { }
    type("40\r");
    RunSelectionParameterDialog(nullptr);
    EXPECT_EQ((*m_object)->rotateDegrees, 40.0f);
    EXPECT_TRUE(equal_rect((*m_object)->rect, kStart));
    EXPECT_TRUE(gFileIsDirty);
    lv::input::key_up(kVK_Option);
}

}
