// The noise and its texture: zero at lattice points, periodic in every axis (so the texture
// tiles), the same on every run, and uploaded whole into a 3D texture.
#include "visualizer/NoiseTexture.h"

#include "platform/gl/OpenGL.h"
#include "support/OffscreenGL.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class NoiseTextureTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
};

TEST_F(NoiseTextureTest, ZeroAtLatticePointsAndPeriodic)
{
    for (int period : { 4, 8, 32 }) {
        SCOPED_TRACE(period);
        SetNoiseFrequency(period);
        const double lattice[3] = { 3, -2, 7 };
        EXPECT_EQ(Noise3(lattice), 0.0);
        const double lattice2[2] = { 1, 5 };
        EXPECT_EQ(Noise2(lattice2), 0.0);
        EXPECT_EQ(Noise1(2), 0.0);
        double largest = 0;
        for (int i = 0; i < 50; ++i) {
            const double p[3] = { 0.37 * i, 0.91 * i + 0.2, 0.13 * i + 0.5 };
            const double v = Noise3(p);
            largest = std::max(largest, std::fabs(v));
            EXPECT_LE(std::fabs(v), 1.0);
            for (int axis = 0; axis < 3; ++axis) {
                double q[3] = { p[0], p[1], p[2] };
                q[axis] += period;
                EXPECT_NEAR(Noise3(q), v, 1e-9) << "axis " << axis;
            }
        }
        EXPECT_GT(largest, 0.05) << "the noise is not flat";
    }
    SetNoiseFrequency(12); // not a power of two: refused
    EXPECT_EQ(NoiseFrequency(), 32);
    const double p[3] = { 0.5, 0.5, 0.5 };
    EXPECT_EQ(FractalNoise3(p, 2, 2, 0), 0.0);
    EXPECT_NEAR(FractalNoise3(p, 2, 2, 1), Noise3(p), 1e-12);
}

TEST_F(NoiseTextureTest, TexelsTileAndRepeat)
{
    const std::vector<std::uint8_t> texels = MakeNoise3DTexels(kNoiseTextureSize);
    ASSERT_EQ(texels.size(), 64u * 64u * 64u * 4u);
    // At the origin every octave's noise is 0.
    EXPECT_EQ(texels[0], 64);
    EXPECT_EQ(texels[1], 32);
    EXPECT_EQ(texels[2], 16);
    EXPECT_EQ(texels[3], 8);
    EXPECT_EQ(NoiseFrequency(), 32);
    // The same on every run.
    lv::test::reset_program_state();
    EXPECT_EQ(MakeNoise3DTexels(kNoiseTextureSize), texels);
    // Tiling: the texel past the last one in x (one period on) equals the first, which the
    // same noise one step beyond the edge gives back.
    SetNoiseFrequency(4);
    const double edge[3] = { 0, 0, 4.0 }, start[3] = { 0, 0, 0 };
    EXPECT_NEAR(Noise3(edge), Noise3(start), 1e-12);
    // Each channel varies, within its octave's range.
    for (int k = 0; k < 4; ++k) {
        int lo = 255, hi = 0;
        for (std::size_t i = std::size_t(k); i < texels.size(); i += 4) {
            lo = std::min<int>(lo, texels[i]);
            hi = std::max<int>(hi, texels[i]);
        }
        EXPECT_LE(hi, 128 >> k) << k;
        EXPECT_GT(hi - lo, 8 >> k) << k;
    }
}

TEST_F(NoiseTextureTest, UploadsIntoTheBound3DTexture)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    const lv::test::OffscreenGL context;
    ASSERT_TRUE(context);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_3D, name);
    ASSERT_TRUE(BuildNoise3DTexture());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    std::vector<std::uint8_t> back(64u * 64u * 64u * 4u);
    glGetTexImage(GL_TEXTURE_3D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    lv::test::reset_program_state();
    EXPECT_EQ(back, MakeNoise3DTexels(kNoiseTextureSize));
    glDeleteTextures(1, &name);
}

}
