// The demonstration windows: each opens with a context drawing its frame, the viewer
// redraws at a key and closes at Escape, and closing ends the bulge's timer.
#include "opengl/demos/DemoWindow.h"

#include "opengl/DistortPreview.h"
#include "opengl/demos/SheetDemos.h"
#include "opengl/models/PackagingModel.h"
#include "platform/gl/OpenGL.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/InputScript.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class DemoWindowTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
    static std::set<UInt32> frame_colours(WindowRef window)
    {
        std::set<UInt32> found;
        if (GLViewWindowRec* record = GetGLViewWindowRec(window))
            for (UInt32 p : record->frame)
                found.insert(p);
        return found;
    }
};

TEST_F(DemoWindowTest, BulgeAnimatesUntilClosed)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    OpenBulgeDemonstration();
    const DemoWindowState& d = gDemoWindows.bulge;
    ASSERT_NE(d.window, nullptr);
    ASSERT_NE(d.context, nullptr);
    EXPECT_NE(d.timer, nullptr);
    EXPECT_GT(frame_colours(d.window).size(), 20u);
    const float radius = gSheetDemos.radius;
    DrawBulgeDemonstrationFrame();
    EXPECT_NE(gSheetDemos.radius, radius);
    CloseBulgeDemonstration();
    EXPECT_EQ(gDemoWindows.bulge.window, nullptr);
    EXPECT_EQ(gDemoWindows.bulge.timer, nullptr);
    EXPECT_FALSE(gSheetDemos.animate);
}

TEST_F(DemoWindowTest, ModelViewerDrawsTurnsAndClosesAtEscape)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    OpenModelViewerDemonstration();
    const DemoWindowState& d = gDemoWindows.viewer;
    ASSERT_NE(d.window, nullptr);
    ASSERT_NE(d.context, nullptr);
    EXPECT_EQ(d.timer, nullptr); // redrawn only when a key changes the view
    const std::set<UInt32> first = frame_colours(d.window);
    EXPECT_GT(first.size(), 8u) << "triangles: " << CurrentPackagingModel().vertices.size();
    const SInt32 frames = d.frames;
    ModelViewerKey('8');
    EXPECT_EQ(d.frames, frames + 1);
    ModelViewerKey('z'); // not a key of the viewer: no redraw
    EXPECT_EQ(d.frames, frames + 1);
    ModelViewerKey(27);
    EXPECT_EQ(gDemoWindows.viewer.window, nullptr);
}

// Keys typed while the viewer is in front come through the program's own event loop:
// they reach the viewer (which redraws, or closes at Escape) and are not handed back as
// key events for the document behind.
TEST_F(DemoWindowTest, TypedKeysReachTheViewerThroughTheEventLoop)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    OpenModelViewerDemonstration();
    const DemoWindowState& d = gDemoWindows.viewer;
    ASSERT_NE(d.window, nullptr);
    ASSERT_NE(d.context, nullptr);
    const SInt32 frames = d.frames;
    lv::input::begin_script();
    for (const UInt8 key : { UInt8('6'), UInt8('6'), UInt8('+') }) {
        lv::input::push_key(true, 0, key, 0);
        lv::input::push_key(false, 0, key, 0);
    }
    EventRecord event {};
    int keyRecords = 0;
    while (lv::input::pending() > 0)
        if (WaitNextEvent(everyEvent, &event, 0, nullptr) && event.what == keyDown)
            ++keyRecords;
    EXPECT_EQ(d.frames, frames + 3);
    EXPECT_EQ(keyRecords, 0) << "a key typed into the viewer also went to the main loop";
    lv::input::push_key(true, 0, 27, 0);
    lv::input::push_key(false, 0, 27, 0);
    while (lv::input::pending() > 0)
        WaitNextEvent(everyEvent, &event, 0, nullptr);
    lv::input::end_script();
    EXPECT_EQ(gDemoWindows.viewer.window, nullptr);
}

}
