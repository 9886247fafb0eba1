// The visualizer's trackball as an assistive program reads and works it: the view is a
// slider of nine elements in the window's accessibility tree; its axes and angle fields
// report the camera's angles, setting an axis or an angle field turns the camera, the
// angle fields take the focus (from an assistive program, or by Tab and back-tab through
// the window's keys), and a user's turn is announced only for the angles that changed.
#include "visualizer/ZQVisualizer.h"

#include "panels/TrackBallAccessibility.h"
#include "platform/toolbox/Accessibility.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/WindowHost.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Notices in the order they arrive, each as the element's index within the trackball and whether
// it was a focus change; false means a changed value. It is global because the watcher is a plain
// function with no argument through which a test could pass its own list.
std::vector<std::pair<int, bool>> g_posted;

void record_posted(ControlRef, int element, bool focus) { g_posted.emplace_back(element, focus); }

// The tests here work on the one shared visualizer, so the state is reset on both sides: before,
// so that earlier tests leave nothing behind, and after, so that these angles and windows do not
// reach later ones.
struct VisualizerAccessibility : ::testing::Test {
    void SetUp() override
    {
        lv::test::reset_program_state();
        g_posted.clear();
    }
    void TearDown() override
    {
        // The watcher goes before the reset, so nothing the reset does is recorded and the
        // callback does not stay installed for the next test.
        lv::watch_accessibility_notifications(nullptr);
        lv::test::reset_program_state();
    }
    // The trackball's place among the window's children, or -1.
    static int trackball_index(const lv::AccessibleNode& window)
    {
        // The index found here is the first number of the element paths below: { at, 1 } is the
        // trackball's child 1, its y axis. The place is searched for because it depends on what
        // else the window holds.
        for (std::size_t i = 0; i < window.children.size(); ++i)
            if (window.children[i].role == "slider" && window.children[i].description == "Trackball")
                return int(i);
        return -1;
    }
};

}

// The nine children come in threes, x, y, z within each: axes at 0 to 2, labels at 3 to 5, fields
// at 6 to 8. So angle i is found at i, 3 + i and 6 + i, and the other tests here use the same
// numbers.
TEST_F(VisualizerAccessibility, TheViewIsASliderOfAxesLabelsAndAngleFields)
{
    if (!lv::host_available())
        GTEST_SKIP() << "no Qt application";
    ZQVisualizer* v = ZQVisualizer::sharedZQVisualizer();
    WindowRef window = v->makeWindow();
    ASSERT_TRUE(window);
    // Pitch is the x angle and angle the y angle. The tree gives a negative turn as its positive
    // equal, so −30 is expected as 360 − 30 = 330.
    v->controls().pitch = 10;
    v->controls().angle = -30;
    lv::AccessibleNode root;
    ASSERT_TRUE(lv::host_accessibility_tree(window, root));
    EXPECT_EQ(root.role, "window");
    const int at = trackball_index(root);
    ASSERT_GE(at, 0) << "the trackball is among the window's children";
    const lv::AccessibleNode& ball = root.children[std::size_t(at)];
    EXPECT_EQ(ball.value, "10.0, 330.0, 0.0");
    ASSERT_EQ(ball.children.size(), 9u);
    const char* const descriptions[3] = { "X rotation", "Y rotation", "Z rotation" };
    const double angles[3] = { 10, 330, 0 };
    for (int i = 0; i < 3; ++i) {
        const lv::AccessibleNode& axis = ball.children[std::size_t(i)];
        const lv::AccessibleNode& label = ball.children[std::size_t(3 + i)];
        const lv::AccessibleNode& field = ball.children[std::size_t(6 + i)];
        EXPECT_EQ(axis.role, "value indicator");
        EXPECT_EQ(axis.description, descriptions[i]);
        ASSERT_TRUE(axis.hasCurrentValue);
        EXPECT_NEAR(axis.currentValue, angles[i], 0.01);
        EXPECT_TRUE(axis.valueSettable);
        EXPECT_FALSE(axis.focusable);
        EXPECT_EQ(label.role, "static text");
        EXPECT_FALSE(label.valueSettable);
        EXPECT_EQ(field.role, "text field");
        EXPECT_EQ(field.description, descriptions[i]);
        ASSERT_TRUE(field.hasCurrentValue) << "an angle field reports the angle it is announced for";
        EXPECT_NEAR(field.currentValue, angles[i], 0.01);
        EXPECT_TRUE(field.valueSettable);
        EXPECT_TRUE(field.focusable);
        EXPECT_EQ(field.actions, std::vector<std::string> { "SetFocus" });
    }
}

TEST_F(VisualizerAccessibility, SettingAnAxisOrAFieldTurnsTheCameraAndFocusGoesToTheField)
{
    if (!lv::host_available())
        GTEST_SKIP() << "no Qt application";
    ZQVisualizer* v = ZQVisualizer::sharedZQVisualizer();
    WindowRef window = v->makeWindow();
    ASSERT_TRUE(window);
    v->controls().pitch = 0;
    v->controls().angle = 0;
    lv::AccessibleNode root;
    ASSERT_TRUE(lv::host_accessibility_tree(window, root));
    const int at = trackball_index(root);
    ASSERT_GE(at, 0);
    lv::watch_accessibility_notifications(record_posted);
    ASSERT_TRUE(lv::host_accessibility_set_value(window, { at, 1 }, 45));
    EXPECT_NEAR(v->controls().angle, 45, 0.01) << "the y axis is the camera's turn";
    EXPECT_NEAR(v->controls().pitch, 0, 0.01);
    // A changed angle posts two value notices, the axis first and then its field six places on: 1
    // and 1 + 6 = 7. The x and z pairs must stay silent.
    const std::vector<std::pair<int, bool>> yOnly { { 1, false }, { 7, false } };
    EXPECT_EQ(g_posted, yOnly) << "only the y axis and its field changed";
    ASSERT_TRUE(lv::host_accessibility_set_text(window, { at, 6 }, "-20"));
    EXPECT_NEAR(v->controls().pitch, -20, 0.01) << "the x field is the camera's pitch";
    EXPECT_NEAR(v->controls().angle, 45, 0.01);
    EXPECT_FALSE(lv::host_accessibility_set_value(window, { at, 3 }, 5)) << "a label takes no value";
    // The list still holds what the last accepted text posted, so it is emptied to let the check
    // below speak for the refused text alone.
    g_posted.clear();
    (void)lv::host_accessibility_set_text(window, { at, 6 }, "nan"); // refused: nothing turns
    EXPECT_NEAR(v->controls().pitch, -20, 0.01);
    EXPECT_TRUE(g_posted.empty());

    g_posted.clear();
    // Element 8 is the z field. Taking the focus posts a single notice with the flag set and no
    // value notice, since no angle moved.
    ASSERT_TRUE(lv::host_accessibility_action(window, { at, 8 }, "SetFocus"));
    EXPECT_EQ(g_posted, (std::vector<std::pair<int, bool>> { { 8, true } }));
    // The tree is a snapshot filled before the focus moved, so it has to be read again to show the
    // new state.
    ASSERT_TRUE(lv::host_accessibility_tree(window, root));
    const lv::AccessibleNode& ball = root.children[std::size_t(at)];
    EXPECT_TRUE(ball.children[8].focused);
    EXPECT_FALSE(ball.children[6].focused);
    EXPECT_FALSE(lv::host_accessibility_action(window, { at, 0 }, "SetFocus")) << "an axis takes no focus";
}

// Needs no host, because the notices follow from the key handling and no tree is read; hence no
// skip here.
TEST_F(VisualizerAccessibility, AUserTurnIsAnnouncedOnlyForTheAnglesThatChanged)
{
    ZQVisualizer* v = ZQVisualizer::sharedZQVisualizer();
    ASSERT_TRUE(v->makeWindow());
    v->controls().pitch = 0;
    v->controls().angle = 0;
    lv::watch_accessibility_notifications(record_posted);
    ASSERT_TRUE(v->turnByKey(124, false)); // right: about y
    EXPECT_EQ(g_posted, (std::vector<std::pair<int, bool>> { { 1, false }, { 7, false } }));
    g_posted.clear();
    v->controls().angle = 0;
    ASSERT_TRUE(v->turnByKey(126, false)); // up: about x
    EXPECT_EQ(g_posted, (std::vector<std::pair<int, bool>> { { 0, false }, { 6, false } }));
}

// Tab walks from the ball through the x, y and z fields and stops there (the key passes
// on); back-tab walks back to the ball. Each step is announced as a focus change of the
// field (or of the ball itself) and shows in the tree.
TEST_F(VisualizerAccessibility, TabAndBackTabWalkTheAngleFields)
{
    ZQVisualizer* v = ZQVisualizer::sharedZQVisualizer();
    WindowRef window = v->makeWindow();
    ASSERT_TRUE(window);
    lv::watch_accessibility_notifications(record_posted);
    // Each row starts from where the row before left the focus, so their order matters: ball, 6,
    // 7, 8, then back through 7 and 6 to the ball. In the two rows that end with
    // eventNotHandledErr the focused value is not compared.
    const struct {
        UInt32 modifiers;
        OSStatus handled;
        int focused; // the element announced, -1 the ball
    } steps[] = {
        { 0, noErr, 6 },        { 0, noErr, 7 },        { 0, noErr, 8 },         { 0, eventNotHandledErr, 8 },
        { shiftKey, noErr, 7 }, { shiftKey, noErr, 6 }, { shiftKey, noErr, -1 }, { shiftKey, eventNotHandledErr, -1 },
    };
    for (const auto& step : steps) {
        g_posted.clear();
        EventRef key = nullptr;
        ASSERT_EQ(CreateEvent(nullptr, kEventClassKeyboard, kEventRawKeyDown, 0, 0, &key), noErr);
        const UInt32 code = 0x30;
        const char tab = 9;
        (void)SetEventParameter(key, kEventParamKeyCode, typeUInt32, sizeof code, &code);
        (void)SetEventParameter(key, kEventParamKeyModifiers, typeUInt32, sizeof step.modifiers, &step.modifiers);
        (void)SetEventParameter(key, kEventParamKeyMacCharCodes, typeChar, 1, &tab);
        // Sent to the window's target rather than to the visualizer directly, so the window's own
        // key handling is what decides between noErr and passing the key on.
        EXPECT_EQ(SendEventToEventTarget(key, GetWindowEventTarget(window)), step.handled);
        ReleaseEvent(key);
        if (step.handled == noErr)
            EXPECT_EQ(g_posted, (std::vector<std::pair<int, bool>>{ { step.focused, true } }));
        else
            EXPECT_TRUE(g_posted.empty()) << "at the end the key passes on";
    }
    // The walk above needs no host, but reading the tree does. The loop left the focus on the
    // ball, so one more Tab must land on the x field, element 6.
    if (!lv::host_available())
        return;
    g_posted.clear();
    EventRef key = nullptr;
    ASSERT_EQ(CreateEvent(nullptr, kEventClassKeyboard, kEventRawKeyDown, 0, 0, &key), noErr);
    const UInt32 code = 0x30, none = 0;
    const char tab = 9;
    (void)SetEventParameter(key, kEventParamKeyCode, typeUInt32, sizeof code, &code);
    (void)SetEventParameter(key, kEventParamKeyModifiers, typeUInt32, sizeof none, &none);
    (void)SetEventParameter(key, kEventParamKeyMacCharCodes, typeChar, 1, &tab);
    (void)SendEventToEventTarget(key, GetWindowEventTarget(window));
    ReleaseEvent(key);
    lv::AccessibleNode root;
    ASSERT_TRUE(lv::host_accessibility_tree(window, root));
    const int at = trackball_index(root);
    ASSERT_GE(at, 0);
    EXPECT_TRUE(root.children[std::size_t(at)].children[6].focused) << "the x field has the focus";
}
