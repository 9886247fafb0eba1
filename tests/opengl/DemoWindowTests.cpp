// The demonstration windows: each opens with a context drawing its frame, the viewer
// redraws at a key and closes at Escape, and closing ends the bulge's timer.
#include "opengl/demos/DemoWindow.h"

#include "opengl/DistortPreview.h"
#include "opengl/demos/SheetDemos.h"
#include "opengl/models/PackagingModel.h"
#include "platform/gl/OpenGL.h"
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

}
