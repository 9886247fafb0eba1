// The rotate tools driven by scripted drags in a real document window: the selection
// turns by the mouse's angle about the centre, in the direction the mouse went, one undo
// takes the whole drag back; the centre follows a drag that starts on it; and the Rotate
// by angle dialog with its undo of an exact reversal.
#include "ToolTestSupport.h"

#include "model/CurrentDocument.h"
#include "model/ObjectAccess.h"
#include "model/Undo.h"
#include "platform/core/FixMath.h"
#include "platform/toolbox/WindowHost.h"
#include "render/SelectionServices.h"
#include "shell/pageview/PageViewClicks.h"
#include "support/ImagePredicate.h"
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
        gCurrentTool = gEffectiveTool = gSelectedPaletteTool = kRotateTool;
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
    void TearDown() override
    {
        lv::test::end_dialog_scripts();
        RotateTracking::TearDown();
    }
    static void type(const char* keys) { lv::test::type_keys(keys); }
    static void click(DialogItemIndex item) { lv::test::click_dialog_item(item); }
    static void when_shown(void (*script)()) { lv::test::when_dialog_shown(script); }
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
        if (c.ok) {
            EXPECT_EQ(angle, c.angle) << c.keys;
        }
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

namespace {

TEST_F(RotateAngleDialog, Screenshot)
{
    static std::vector<UInt32> pixels;
    static int width = 0, height = 0;
    pixels.clear();
    when_shown([] {
        lv::grab_window_pixels(GetDialogWindow(lv::test::g_shownDialog), pixels, width, height);
        type("\r");
    });
    EXPECT_EQ(RunRotateAngleDialog(nullptr), 1);
    ASSERT_FALSE(pixels.empty());
    lv::test::write_png(lv::test::test_output_dir() + "/rotate-dialog.png", { pixels.data(), width, height, width });
}

// The standing overlay of a rotate tool: the selection's frame and the centre mark.
TEST_F(RotateTracking, TheOverlayShowsTheRotationCentre)
{
    ResetRotateCenter();
    WindowControlBlock* block = nullptr;
    Boolean created = false;
    ASSERT_TRUE(CreateDocumentOverlay(window(), &block, &created));
    ClearDocumentOverlay(block, false);
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::composed_window_pixels(window(), pixels, width, height));
    lv::test::write_png(lv::test::test_output_dir() + "/rotate-centre.png", { pixels.data(), width, height, width });
    const Point c = local(gRotationCenter);
    // The dot at the centre and the cross's arm ends 6 pixels away are drawn in the
    // selection colour; the ring around the dot is erased inside.
    auto at = [&](SInt32 h, SInt32 v) { return pixels[std::size_t(v) * std::size_t(width) + std::size_t(h)] & 0xFFFFFF; };
    for (Point p : { c, Point { c.v, SInt16(c.h + 6) }, Point { SInt16(c.v - 6), c.h } })
        EXPECT_NE(at(p.h, p.v), 0xFFFFFFu) << p.h << "," << p.v;
    EXPECT_EQ(at(c.h + 1, c.v + 1), 0xFFFFFFu);
    DisposeOverlayWindow(block);
}

}

namespace {

// Through the page view's click dispatcher: a rotate click without a selection selects the
// object under it and puts the centre in its middle; the next drag turns it.
TEST_F(RotateTracking, ARotateClickSelectsFirstThenTurns)
{
    SelectAllObjects(false);
    gRotationCenter = { 0, 0 };
    press_and_script({ 150, 200 }, {});
    HandlePageViewContentClick(local({ 150, 200 }), nullptr, m_doc);
    EXPECT_TRUE((*m_object)->active());
    EXPECT_EQ(gRotationCenter.h, 200);
    EXPECT_EQ(gRotationCenter.v, 150);
    press_and_script({ 50, 200 }, { { 80, 270 }, { 150, 300 } });
    HandlePageViewContentClick(local({ 50, 200 }), nullptr, m_doc);
    EXPECT_NEAR((*m_object)->rect.right - (*m_object)->rect.left, 100, 1) << (*m_object)->rect;
}

}
