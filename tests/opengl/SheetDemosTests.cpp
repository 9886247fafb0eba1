// The rubber sheet and the bulge mesh: the sheet's springs and pinned border, its depth
// clamp and grab, the bulge's radius limits and turning animation, and the built mesh.
#include "opengl/demos/SheetDemos.h"

#include "platform/gl/OpenGL.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class SheetDemosTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
};

TEST_F(SheetDemosTest, RubberSheetSpringsBorderAndGrab)
{
    rubber_init(320, 248);
    const SheetDemoState& d = gSheetDemos;
    ASSERT_EQ(d.vertices.size(), 1024u);
    ASSERT_EQ(d.springs.size(), std::size_t(kRubberSpringCount));
    EXPECT_FLOAT_EQ(d.springs.front().rest, 247.0f / 31.0f);
    EXPECT_FLOAT_EQ(d.springs.back().rest, 319.0f / 31.0f);
    int fixed = 0;
    for (const RubberVertex& v : d.vertices)
        fixed += v.fixed;
    EXPECT_EQ(fixed, 4 * 31);
    EXPECT_FLOAT_EQ(d.vertices[32 * 31 + 31].x, 320.0f);
    // The nearest vertex to a point, ties to the lower index.
    EXPECT_EQ(rubber_nearest_vertex(0, 0), 0);
    EXPECT_EQ(rubber_nearest_vertex(155, 120), 32 * 15 + 15);
    // A grabbed border vertex stays where it is.
    rubber_grab(0, 0, 1);
    EXPECT_EQ(d.grabbed, 0);
    rubber_step(100, 100);
    EXPECT_FLOAT_EQ(d.vertices[0].x, 0.0f);
    // An inner one follows the pointer, pulled up to z = -250; the sheet's neighbours follow.
    const std::int32_t inner = 32 * 15 + 15;
    rubber_grab(155, 120, 1);
    EXPECT_EQ(d.grabbed, inner);
    for (int i = 0; i < 20; ++i)
        rubber_step(200, 150);
    EXPECT_FLOAT_EQ(d.vertices[std::size_t(inner)].x, 200.0f);
    EXPECT_FLOAT_EQ(d.vertices[std::size_t(inner)].z, -250.0f);
    EXPECT_GT(d.vertices[std::size_t(inner + 1)].z, -500.0f);
    // Released, it relaxes; no vertex ever reaches z = 0 or passes -1000.
    rubber_grab(0, 0, 0);
    EXPECT_EQ(d.grabbed, -1);
    for (int i = 0; i < 200; ++i)
        rubber_step(0, 0);
    for (const RubberVertex& v : d.vertices) {
        EXPECT_LE(v.z, -0.01f);
        EXPECT_GE(v.z, -999.99f);
    }
    EXPECT_LT(d.vertices[std::size_t(inner)].z, -400.0f);
    // Initialising again resets the sheet in place.
    rubber_init(320, 248);
    EXPECT_FLOAT_EQ(d.vertices[std::size_t(inner)].z, -500.0f);
    EXPECT_EQ(d.springs.size(), std::size_t(kRubberSpringCount));
}

TEST_F(SheetDemosTest, BulgeRadiusLimitsAndAnimation)
{
    const float cases[][2] = { { 1.49f, 1.45f }, { 2.5f, 2.14f }, { 1.8f, 1.8f } };
    for (const auto& c : cases) {
        bulge_set_radius(c[0]);
        EXPECT_FLOAT_EQ(gSheetDemos.radius, c[1]) << c[0];
    }
    // At radius 1.8 the centre rises 0.3 above the offset plane; the corners stay at 0.
    bulge_set_radius(1.8f);
    const BulgeRecord& centre = gSheetDemos.mesh[16][16];
    EXPECT_NEAR(centre.x0, 0, 1e-4);
    EXPECT_NEAR(centre.y0, 0, 1e-4);
    EXPECT_NEAR(centre.z0, 0.3f, 1e-4);
    EXPECT_EQ(gSheetDemos.mesh[0][0].z0, 0.0f);
    EXPECT_NEAR(gSheetDemos.mesh[0][32].x0, 1.5f, 1e-4);
    EXPECT_NEAR(gSheetDemos.mesh[31][0].t1, 1.0f, 1e-4);
    // The animation swings between 1.5 and 2.1 (turning once it has left the range).
    float lo = 10, hi = 0;
    for (int i = 0; i < 200; ++i) {
        bulge_step();
        lo = std::min(lo, gSheetDemos.radius);
        hi = std::max(hi, gSheetDemos.radius);
    }
    EXPECT_GT(lo, 1.4f);
    EXPECT_LT(lo, 1.5f);
    EXPECT_GT(hi, 2.1f);
    EXPECT_LT(hi, 2.2f);
    for (int i = 0; i < 12; ++i)
        bulge_faster();
    EXPECT_FLOAT_EQ(gSheetDemos.speed, 0.1f);
    for (int i = 0; i < 12; ++i)
        bulge_slower();
    EXPECT_FLOAT_EQ(gSheetDemos.speed, 0.0f);
}

TEST_F(SheetDemosTest, BothDrawWithoutGLErrors)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    const GLint attributes[] = { AGL_RGBA, AGL_DEPTH_SIZE, 16, AGL_NONE };
    AGLPixelFormat format = aglChoosePixelFormat(nullptr, 0, attributes);
    AGLContext context = aglCreateContext(format, nullptr);
    aglDestroyPixelFormat(format);
    std::vector<UInt32> pixels(64 * 64, 0);
    ASSERT_TRUE(context && aglSetOffScreen(context, 64, 64, 64 * 4, pixels.data()) && aglSetCurrentContext(context));
    glViewport(0, 0, 64, 64);
    bulge_set_radius(2.0f);
    gSheetDemos.animate = true;
    bulge_display();
    EXPECT_NE(gSheetDemos.radius, 2.0f);
    aglSwapBuffers(context);
    // The mesh, seen at 90 degrees from 1.5 above its middle, fills the view: no pixel keeps
    // the clear colour.
    int grey = 0;
    for (UInt32 p : pixels)
        grey += ((p >> 16) & 0xFF) == 0x40;
    EXPECT_EQ(grey, 0);
    rubber_init(64, 64);
    rubber_display();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    aglSetCurrentContext(nullptr);
    aglDestroyContext(context);
}

}
