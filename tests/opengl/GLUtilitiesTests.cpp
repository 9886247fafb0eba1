// The GL views' small routines: vector and matrix maths, the shadow matrix, the rate
// overlays' counting, and text through bitmap-font lists.
#include "opengl/utility/GLUtilities.h"

#include "platform/gl/OpenGL.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

TEST(GLUtilities, VectorAndMatrixMaths)
{
    float zero[3] = { 0, 0, 0 };
    // A zero vector has no direction, so it must come back as zeros and not as the NaNs a division
    // by its length would give.
    NormalizeVector(zero);
    EXPECT_EQ(zero[0], 0.0f);
    EXPECT_EQ(zero[2], 0.0f);
    float v[3] = { 3, 0, 4 };
    EXPECT_FLOAT_EQ(VectorLength(v), 5.0f);
    NormalizeVector(v);
    EXPECT_FLOAT_EQ(v[2], 0.8f);

    // The columns are (2,0,0), (1,1,0) and (7,7,7). Taking from each its part along the earlier
    // ones and scaling it to length 1 leaves the identity; starting from the first row would not.
    Matrix3 m = { { 2, 1, 7 }, { 0, 1, 7 }, { 0, 0, 7 } };
    OrthonormalizeMatrix3(m);
    Matrix3 identity;
    SetIdentityMatrix3(identity);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m[i][j], identity[i][j], 1e-6) << i << "," << j;

    Matrix3 a = { { 1, 2, 0 }, { 0, 1, 0 }, { 0, 0, 2 } }, b = { { 1, 0, 0 }, { 3, 1, 0 }, { 0, 0, 1 } }, out;
    MultiplyMatrix3(out, a, b);
    // Row 0 of a times column 0 of b is 1×1 + 2×3 = 7. The product the other way round would give
    // 1 here, so this fixes the order of the operands.
    EXPECT_EQ(out[0][0], 7.0f);
    EXPECT_EQ(out[0][1], 2.0f);
    EXPECT_EQ(out[2][2], 2.0f);
    const float x[3] = { 1, 1, 1 };
    float y[3];
    MultiplyMatrix3Vector(y, a, x);
    // Row 0 of a gives 1 + 2 = 3; a transposed product would give 1.
    EXPECT_EQ(y[0], 3.0f);
    EXPECT_EQ(y[2], 2.0f);

    EXPECT_EQ(IntegerPower(7, 0), 1.0);
    EXPECT_EQ(IntegerPower(2, 3), 8.0);
    for (float f : { 0.25f, 1.0f, 2.0f, 100.0f })
        EXPECT_NEAR(InverseSqrtFast(f), 1 / std::sqrt(f), 0.002 / std::sqrt(f)) << f;
}

TEST(GLUtilities, ShadowMatrixProjectsOntoTheFloor)
{
    // The floor is the plane y = 0 as four coefficients, and the light's last component of 1 makes
    // it a point at height 10.
    const float floor[4] = { 0, 1, 0, 0 }, light[4] = { 0, 10, 0, 1 };
    float m[16];
    ShadowProjectionMatrix(m, floor, light);
    const float p[4] = { 3, 5, 0, 1 };
    // The matrix is column-major, as OpenGL takes it, so the element at a row and column is m[4 *
    // column + row].
    float q[4] = {};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            q[row] += m[4 * column + row] * p[column];
    // The result is homogeneous: 30 / 5 puts the shadow at x = 6, where the ray from (0, 10, 0)
    // through (3, 5, 0) meets the floor.
    EXPECT_FLOAT_EQ(q[0], 30);
    EXPECT_FLOAT_EQ(q[1], 0);
    EXPECT_FLOAT_EQ(q[2], 0);
    EXPECT_FLOAT_EQ(q[3], 5);

    // The order of the points sets the normal's side: (1,0,0) × (0,0,-1) is (0,1,0), and swapping
    // the last two would turn it downwards.
    const float p0[3] = { 0, 0, 0 }, p1[3] = { 1, 0, 0 }, p2[3] = { 0, 0, -1 };
    float plane[4];
    PlaneFromPoints(plane, p0, p1, p2);
    EXPECT_FLOAT_EQ(plane[1], 1);
    EXPECT_FLOAT_EQ(plane[3], 0);
}

TEST(GLUtilities, RateOverlaysUpdateEveryHalfSecond)
{
    lv::RateOverlay o;
    lv::advance_rate_overlay(&o, 1024.0, "FPS: %0.1f");
    EXPECT_STRNE(o.text, "") << "the first call sets the text at once";
    // Frames every 1/32 s (exact in binary): the text is set again on every 16th, to 32.
    int updates = 0;
    for (int i = 1; i <= 48; ++i) {
        lv::advance_rate_overlay(&o, 1024.0 + i / 32.0, "FPS: %0.1f");
        // The frame count returns to zero when the text is set, so a zero marks an update: 48
        // frames in groups of 16 give 3.
        updates += o.frames == 0;
    }
    EXPECT_EQ(updates, 3);
    EXPECT_STREQ(o.text, "FPS: 32.0");
}

TEST(GLUtilities, TextThroughFontLists)
{
    lv::test::reset_program_state();
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    const GLint attributes[] = { AGL_RGBA, AGL_NONE };
    AGLPixelFormat format = aglChoosePixelFormat(nullptr, 0, attributes);
    AGLContext context = aglCreateContext(format, nullptr);
    std::vector<UInt32> pixels(64 * 32);
    ASSERT_TRUE(aglSetOffScreen(context, 64, 32, 64 * 4, pixels.data()));
    ASSERT_TRUE(aglSetCurrentContext(context));
    const GLuint base = BuildBitmapFontLists(context, 4 /* monaco */, 0, 9);
    ASSERT_NE(base, 0u);
    // The lists reach past ASCII into the upper half of the byte range.
    EXPECT_TRUE(glIsList(base + 0xE9));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The colour must come before glRasterPos2f, which captures the current colour for the bitmaps
    // that follow. With both matrices at identity the position is in clip space, and it must lie
    // inside it, or the bitmaps are dropped.
    glColor3f(1, 1, 1);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRasterPos2f(-0.9f, -0.2f);
    DrawCStringWithLists(base, "Hi!");
    aglSwapBuffers(context);
    int lit = 0;
    for (UInt32 p : pixels)
        lit += (p & 0xFF) > 0x80;
    EXPECT_GT(lit, 10) << "the glyphs drew";
    DeleteBitmapFontLists(base);
    aglSetCurrentContext(nullptr);
    aglDestroyContext(context);
    aglDestroyPixelFormat(format);
}

}
