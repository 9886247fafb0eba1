// The demonstration surfaces: the tessellation's strip counts and winding, the surface
// equations at known points, the pole normal, the implicit fields and their bisection, and
// the teapot's size and mesh read back through GL feedback.
#include "visualizer/ParametricSurfaces.h"

#include "platform/gl/OpenGL.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class ParametricSurfacesTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override
    {
        lv::test::reset_program_state();
        if (context_) {
            aglSetCurrentContext(nullptr);
            aglDestroyContext(context_);
        }
    }
    // A small offscreen context; false when the machine has no GL.
    bool make_context()
    {
        if (!lv::gl_available())
            return false;
        const GLint attributes[] = { AGL_RGBA, AGL_DEPTH_SIZE, 16, AGL_NONE };
        AGLPixelFormat format = aglChoosePixelFormat(nullptr, 0, attributes);
        context_ = aglCreateContext(format, nullptr);
        aglDestroyPixelFormat(format);
        pixels_.assign(64 * 64, 0);
        return context_ && aglSetOffScreen(context_, 64, 64, 64 * 4, pixels_.data()) && aglSetCurrentContext(context_);
    }
    AGLContext context_ = nullptr;
    std::vector<UInt32> pixels_;
};

// A surface that records the domains it is asked to emit, in order.
class RecordingKlein : public TKlein {
public:
    void EmitVertex(vec2 domain) override
    {
        emitted.push_back(domain);
        flips.push_back(flipped);
    }
    std::vector<vec2> emitted;
    std::vector<bool> flips;
};

TEST_F(ParametricSurfacesTest, TessellationStripsAndWinding)
{
    if (!make_context())
        GTEST_SKIP() << "no OpenGL";
    RecordingKlein klein;
    // 35 slices: 35 strips of 18 rows plus one (dv is 1/17, from the integer division).
    EXPECT_EQ(Tessellate(klein, 35, -1, -1), 35 * 36);
    EXPECT_FLOAT_EQ(klein.dv, 1.0f / 17.0f);
    EXPECT_FLOAT_EQ(klein.du, 1.0f / 35.0f);
    ASSERT_EQ(klein.emitted.size(), 35u * 36u);
    // Strips before u = 0.125 (the first five) start on their right edge; the rest on the left.
    for (std::size_t strip = 0; strip < 35; ++strip) {
        const vec2 first = klein.emitted[strip * 36], second = klein.emitted[strip * 36 + 1];
        const bool flipped = float(strip) / 35.0f < 0.125f;
        EXPECT_EQ(klein.flips[strip * 36], flipped) << strip;
        EXPECT_EQ(first.u > second.u, flipped) << strip;
        EXPECT_NEAR(klein.emitted[strip * 36 + 35].v, 1.0f, 1e-5) << strip;
    }
    // The compiled Klein bottle is kept and called again without a second list.
    DrawParametricSurfaceModel();
    DrawParametricSurfaceModel();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ParametricSurfacesTest, SurfacePointsAndDomainScaling)
{
    struct Case {
        const char* name;
        TParametricSurface* surface;
        vec2 domain;
        vec3 point;
        vec2 texture;
    };
    TSphere sphere;
    TTorus torus;
    TKlein klein;
    TPlane plane(-0.5f, 2.0f);
    TTrefoil trefoil;
    TConic conic;
    const Case cases[] = {
        { "sphere", &sphere, { 0.25f, 0.5f }, { 0, 0, -1 }, { 0.25f, 0.5f } },
        { "sphere pole", &sphere, { 0.3f, 0 }, { 0, -1, 0 }, { 0.3f, 0 } },
        { "torus", &torus, { 0, 0 }, { 1, 0, 0 }, { 0, 0 } },
        { "torus quarter", &torus, { 0.25f, 0.25f }, { 0, 0.8f, 0.2f }, { 1, 0.25f } },
        // u = 2π (1 - 0.5) = π, the second branch: x = 3 cos π (1 + sin π) + r cos(v + π) with
        // r = 2 (1 - cos π / 2) = 3 and v = 0: x = -3 - 3 = -6; y = 8 sin π = 0.
        { "klein", &klein, { 0.5f, 0 }, { -0.6f, 0, 0 }, { 2, 0 } },
        { "plane behind", &plane, { 0.75f, 0.25f }, { -0.5f, -0.5f, -0.5f }, { 0.75f, 0.25f } },
        // t = 4π: c = (0.8, 0, 0); the tube's offset is 0.1 along N (v = 0).
        { "trefoil", &trefoil, { 0, 0 }, { 0, 0, 0 }, { 0, 0 } },
        // v = 0, u = 0: r = 0.2, x = 0.2·2 + 0.1 = 0.5 (× 1.25), y = -0.7·1.25 + 0.125.
        { "conic", &conic, { 0, 0 }, { 0.625f, -0.75f, 0 }, { 0, 0 } },
    };
    for (const Case& c : cases) {
        vec2 domain = c.domain;
        vec3 p;
        c.surface->Evaluate(domain, p);
        if (std::string(c.name) == "trefoil") {
            // The point lies 0.1 from the curve's point (0.8, 0, 0).
            EXPECT_NEAR(Length(p - vec3 { 0.8f, 0, 0 }), 0.1f, 1e-5) << c.name;
            continue;
        }
        EXPECT_NEAR(p.x, c.point.x, 1e-5) << c.name;
        EXPECT_NEAR(p.y, c.point.y, 1e-5) << c.name;
        EXPECT_NEAR(p.z, c.point.z, 1e-5) << c.name;
        EXPECT_NEAR(domain.u, c.texture.u, 1e-6) << c.name;
        EXPECT_NEAR(domain.v, c.texture.v, 1e-6) << c.name;
    }
    // The trefoil's texture runs 20/3 times along the knot and a third round the tube.
    vec2 domain { 0.3f, 0.6f };
    vec3 p;
    trefoil.Evaluate(domain, p);
    EXPECT_NEAR(domain.u, 2.0f, 1e-5);
    EXPECT_NEAR(domain.v, 0.2f, 1e-6);
}

TEST_F(ParametricSurfacesTest, NormalsFallBackToThePositionAtAPole)
{
    TSphere sphere;
    sphere.du = 1.0f / 20;
    sphere.dv = 1.0f / 10;
    sphere.tangentLocation = 1;
    sphere.binormalLocation = 2;
    // At v = 0 every point is the south pole: the strip edge has no length.
    const auto pole = sphere.ComputeVertex({ 0.3f, 0 });
    EXPECT_NEAR(pole.normal.x, 0, 1e-6);
    EXPECT_NEAR(pole.normal.y, -1, 1e-6);
    EXPECT_NEAR(pole.normal.z, 0, 1e-6);
    // Away from the pole the normal points out of the sphere (as taken half a step on, so
    // only roughly along the radius), and the frame is unit length.
    const auto side = sphere.ComputeVertex({ 0.3f, 0.5f });
    EXPECT_GT(Dot(side.normal, side.position), 0.9f);
    EXPECT_NEAR(Length(side.tangent), 1, 1e-5);
    EXPECT_NEAR(Length(side.binormal), 1, 1e-5);
    EXPECT_NEAR(Dot(side.tangent, side.normal), 0, 0.05f);
}

TEST_F(ParametricSurfacesTest, ImplicitFieldsAndBisection)
{
    TMetaBall ball({ 1, 2, 3 }, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(ball(ball.Center()), 1.0f);
    EXPECT_NEAR(ball.cutoff, std::log(1000.0f), 1e-5);
    TMetaBall hollow({ 0, 0, 0 }, 1.0f, -2.0f);
    EXPECT_FLOAT_EQ(hollow(vec3 { 0, 0, 0 }), -1.0f);
    EXPECT_NEAR(hollow.cutoff, std::log(1000.0f) / 2, 1e-5);
    // The field ends at the cutoff: the surface the bisection finds is that sphere, of radius
    // sqrt(ln 1000) about the centre.
    const float edge = std::sqrt(std::log(1000.0f));
    const vec3 inside = ball.Center(), outside = ball.Center() + vec3 { 5, 0, 0 };
    EXPECT_NEAR(Length(FindSurfacePoint(ball, inside, outside, 30) - ball.Center()), edge, 1e-4);
    // Two halvings from (0, 5): the midpoints 2.5 (inside) then 3.75.
    const vec3 two = FindSurfacePoint(ball, inside, outside, 2);
    EXPECT_NEAR(two.x - inside.x, 3.75f, 1e-5);
    // The gradient points in towards the centre.
    const vec3 n = SurfaceNormalAt(ball, ball.Center() + vec3 { 0, 0.7f, 0 }, 0.001f);
    EXPECT_NEAR(n.y, -1, 1e-3);

    TTube tube({ 0, 0, 0 }, { 4, 0, 0 }, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(tube(tube.Center()), 1.0f);
    EXPECT_FLOAT_EQ(tube.Center().x, 2.0f);
    struct Probe {
        vec3 p;
        float distanceSquared;
    };
    // Beside the axis, before the start cap and beyond the end cap.
    const Probe probes[] = { { { 1, 0.5f, 0 }, 0.25f }, { { -0.5f, 0.5f, 0 }, 0.5f }, { { 5, 0, 1 }, 2.0f } };
    for (const Probe& probe : probes)
        EXPECT_NEAR(tube(probe.p), std::exp(-probe.distanceSquared), 1e-6) << probe.p.x;
    EXPECT_EQ(tube(vec3 { 2, 3, 0 }), 0.0f);
}

TEST_F(ParametricSurfacesTest, TeapotTablesAndSize)
{
    // The data's first points, and the rings that close the lid and the base.
    const float expected[][4] = { { 0, 0.2f, 0, 2.7f }, { 3, 0, -0.2f, 2.7f }, { 28, -2, 0, 0.9f },
        { 101, 0, 0, 2.85f }, { 127, 0.03f, 0, 3.15f }, { 130, 0, -0.03f, 3.15f }, { 131, 0, -0.03f, 0 },
        { 134, 0.03f, 0, 0 } };
    for (const auto& e : expected)
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(kTeapotPoints[int(e[0])][k], e[k + 1]) << e[0];
    for (const auto& patch : kTeapotPatches)
        for (std::int16_t point : patch)
            EXPECT_LT(point, 135);

    if (!make_context())
        GTEST_SKIP() << "no OpenGL";
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-4, 4, -4, 4, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, 64, 64);
    // The teapot drawn in feedback mode: its polygons and the extent of their corners.
    struct Shape {
        int polygons = 0;
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    };
    auto feedback = [](std::int32_t grid, float scale) {
        std::vector<GLfloat> buffer(4000000);
        glFeedbackBuffer(GLsizei(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        EXPECT_EQ(DrawTeapot(grid, scale, GL_FILL), 32);
        const GLint used = glRenderMode(GL_RENDER);
        Shape shape;
        for (GLint i = 0; i < used;) {
            if (buffer[std::size_t(i)] != GLfloat(GL_POLYGON_TOKEN)) {
                ADD_FAILURE() << "a token other than a polygon: " << buffer[std::size_t(i)];
                break;
            }
            const int corners = int(buffer[std::size_t(i) + 1]);
            for (int c = 0; c < corners; ++c) {
                const float x = buffer[std::size_t(i) + 2 + std::size_t(c) * 3], y = buffer[std::size_t(i) + 3 + std::size_t(c) * 3];
                shape.minX = std::min(shape.minX, x);
                shape.maxX = std::max(shape.maxX, x);
                shape.minY = std::min(shape.minY, y);
                shape.maxY = std::max(shape.maxY, y);
            }
            ++shape.polygons;
            i += 2 + corners * 3;
        }
        return shape;
    };
    const Shape fine = feedback(16, 0.5f), coarse = feedback(8, 0.5f), large = feedback(16, 0.75f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // 32 patch copies of n × n quads (each sent as two triangles), and the two closing quads.
    EXPECT_GE(fine.polygons, 32 * 16 * 16);
    EXPECT_NEAR(double(coarse.polygons) / double(fine.polygons), 0.25, 0.01);
    // The same outline at either grid; half as large again at scale 0.75. The handle's back
    // (x = -3) to the spout's lip (a little short of its last control points, 3.2 to 3.525)
    // spans about 6.4 units: scaled by 0.25 and seen through the ortho view of 8 units on 64
    // pixels.
    EXPECT_NEAR(coarse.maxX - coarse.minX, fine.maxX - fine.minX, 0.5f);
    EXPECT_NEAR((large.maxX - large.minX) / (fine.maxX - fine.minX), 1.5f, 0.02f);
    EXPECT_NEAR((large.maxY - large.minY) / (fine.maxY - fine.minY), 1.5f, 0.02f);
    EXPECT_GT(fine.maxX - fine.minX, 6.2f * 0.25f * 8.0f);
    EXPECT_LT(fine.maxX - fine.minX, 6.53f * 0.25f * 8.0f);
}

}
