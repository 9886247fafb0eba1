// The GL platform layer without a display: contexts in one share group, framebuffer
// drawables read back as native words, the nearest pixel format, and the fixed-function
// features the program's drawing relies on (feedback, evaluators).
#include "platform/gl/AGL.h"
#include "platform/gl/OpenGL.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Gives each test a pixel format and a way to make current, off-screen contexts from it. Whatever
// make() creates is recorded here and destroyed in TearDown, so tests don't release contexts
// themselves.
class GLContextTest : public ::testing::Test {
protected:
    // A skip or a failed assertion here keeps the test body from running.
    void SetUp() override
    {
        if (!lv::gl_available())
            GTEST_SKIP() << "no OpenGL (EGL surfaceless) on this machine";
        // Flags such as AGL_RGBA stand alone, AGL_DEPTH_SIZE is followed by its value, and
        // AGL_NONE ends the list.
        const GLint attributes[] = { AGL_RGBA, AGL_DOUBLEBUFFER, AGL_DEPTH_SIZE, 16, AGL_NONE };
        format = aglChoosePixelFormat(nullptr, 0, attributes);
        ASSERT_NE(format, nullptr);
    }
    // Runs after a skip in SetUp too, when there are no contexts and the format is still null. The
    // current context is let go first, then the contexts are destroyed, then the format they were
    // made from.
    void TearDown() override
    {
        aglSetCurrentContext(nullptr);
        for (AGLContext c : contexts)
            aglDestroyContext(c);
        aglDestroyPixelFormat(format);
    }
    // Creates a context that draws into the caller's memory, or into a buffer kept by the fixture
    // if none is given, and leaves it current: GL calls that follow go to the newest context. The
    // checks are EXPECTs because an ASSERT can't return from a function with a result.
    AGLContext make(int width, int height, void* memory = nullptr)
    {
        AGLContext c = aglCreateContext(format, nullptr);
        EXPECT_NE(c, nullptr);
        contexts.push_back(c);
        // Growing the outer vector moves the inner ones without moving their pixels, so addresses
        // handed to earlier contexts stay valid.
        memory_.emplace_back(size_t(width) * size_t(height));
        EXPECT_TRUE(aglSetOffScreen(c, width, height, width * 4, memory ? memory : memory_.back().data()));
        EXPECT_TRUE(aglSetCurrentContext(c));
        return c;
    }
    AGLPixelFormat format = nullptr;
    std::vector<AGLContext> contexts;
    std::vector<std::vector<UInt32>> memory_;
};

TEST_F(GLContextTest, ReadBackGivesNativeARGBWordsTopRowFirst)
{
    // Eight by four words: index 0 is the top left pixel and 8 * 3 + 7 = 31 the bottom right one.
    std::vector<UInt32> memory(8 * 4);
    AGLContext c = make(8, 4, memory.data());
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The top half red: y from 0 to 1 in clip space is the upper half.
    glMatrixMode(GL_PROJECTION);
    // With both matrices at identity, vertex coordinates are clip coordinates, -1 to 1 across the
    // drawable.
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4f(1, 0, 0, 1);
    glBegin(GL_QUADS);
    glVertex2f(-1, 0);
    glVertex2f(1, 0);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    // The swap delivers the finished picture to the caller's memory, so the words are looked at
    // only after it.
    aglSwapBuffers(c);
    EXPECT_EQ(aglGetError(), GLenum(AGL_NO_ERROR));
    EXPECT_EQ(memory[0], 0xFFFF0000u) << std::hex << memory[0];
    EXPECT_EQ(memory[8 * 3 + 7], 0xFF0000FFu) << std::hex << memory[8 * 3 + 7];
    int w = 0, h = 0;
    const UInt32* frame = lv::gl_frame_words(c, &w, &h);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(std::memcmp(frame, memory.data(), memory.size() * 4), 0);
    // A direct read in GL's order starts at the bottom row.
    std::vector<UInt32> bottomUp(8 * 4);
    // The last argument turns the top-row-first order off: word 0 is now the blue bottom row, and
    // row 3, from word 24, is the red top.
    ASSERT_TRUE(lv::gl_read_words(8, 4, bottomUp.data(), 8, false));
    EXPECT_EQ(bottomUp[0], 0xFF0000FFu);
    EXPECT_EQ(bottomUp[8 * 3], 0xFFFF0000u);
}

// make() names no share partner, yet a texture made in the first context must exist in the second.
TEST_F(GLContextTest, TexturesAreSharedAcrossContexts)
{
    AGLContext first = make(4, 4);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const UInt32 green[4] = { 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u };
    // GL_BGRA with the reversed 8-8-8-8 type reads each native word as alpha, red, green, blue, so
    // the words put in can be compared directly with those read back.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, green);
    // The default minifying filter wants mipmaps. With only level 0 loaded the texture would be
    // incomplete and would not be applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    // Completes the upload before another context uses the texture.
    glFinish();
    (void)first;
    std::vector<UInt32> memory(4 * 4);
    AGLContext second = make(4, 4, memory.data());
    EXPECT_TRUE(glIsTexture(texture));
    // Enables and bindings belong to a context, not to the share group, so they are set again
    // here.
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Replace takes the texel as it is, without mixing in the current colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    aglSwapBuffers(second);
    for (UInt32 word : memory)
        EXPECT_EQ(word, 0xFF00FF00u) << std::hex << word;
    glDeleteTextures(1, &texture);
}

TEST_F(GLContextTest, SurfaceTextureBindsWhatAnotherContextDrew)
{
    // The source is drawn but never swapped; its picture must reach the target through the texture
    // alone.
    AGLContext source = make(4, 4);
    glClearColor(1, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    std::vector<UInt32> memory(2 * 2);
    AGLContext target = make(2, 2, memory.data());
    glEnable(GL_TEXTURE_2D);
    ASSERT_TRUE(aglSurfaceTexture(target, GL_TEXTURE_2D, GL_RGBA8, source));
    // Using another context as the source must not leave that one current, or the drawing below
    // would go astray.
    EXPECT_EQ(aglGetCurrentContext(), target);
    // Filter settings belong to the bound texture, so this has to come after aglSurfaceTexture has
    // bound one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    aglSwapBuffers(target);
    EXPECT_EQ(memory[0], 0xFFFFFF00u) << std::hex << memory[0];
}

TEST_F(GLContextTest, FeedbackModeReportsPolygonTokens)
{
    make(16, 16);
    GLfloat buffer[64] = {};
    // The buffer has to be named before feedback mode is entered; GL refuses the mode otherwise.
    glFeedbackBuffer(64, GL_2D, buffer);
    glRenderMode(GL_FEEDBACK);
    glPassThrough(7.0f);
    glBegin(GL_TRIANGLES);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(0, 1);
    glEnd();
    // Leaving feedback mode returns how many values were written, or a negative number if the
    // buffer was too small.
    const GLint values = glRenderMode(GL_RENDER);
    // Two values for the pass-through marker, two for the polygon token and its vertex count, and
    // six for three x, y pairs.
    ASSERT_GE(values, 2 + 2 + 6);
    EXPECT_EQ(buffer[0], GLfloat(GL_PASS_THROUGH_TOKEN));
    EXPECT_EQ(buffer[1], 7.0f);
    EXPECT_EQ(buffer[2], GLfloat(GL_POLYGON_TOKEN));
    EXPECT_EQ(buffer[3], 3.0f);
    // Window coordinates of the first corner: the drawable's bottom-left.
    EXPECT_FLOAT_EQ(buffer[4], 0.0f);
    EXPECT_FLOAT_EQ(buffer[5], 0.0f);
}

TEST_F(GLContextTest, EvaluatorsDrawCurves)
{
    std::vector<UInt32> memory(16 * 16);
    AGLContext c = make(16, 16, memory.data());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // A straight "curve" along the middle row, through its evaluator in feedback mode.
    const GLfloat points[] = { -1, 0, 0, 0, 0, 0, 1, 0, 0 };
    // Three control points of three floats each make a quadratic whose x is 2u - 1, so equal steps
    // in u are equal steps along the line.
    glMap1f(GL_MAP1_VERTEX_3, 0, 1, 3, 3, points);
    glEnable(GL_MAP1_VERTEX_3);
    GLfloat buffer[256] = {};
    glFeedbackBuffer(256, GL_2D, buffer);
    glRenderMode(GL_FEEDBACK);
    // Four steps put points at u = 0, 0.25, 0.5, 0.75 and 1, which are x = 0, 4, 8, 12 and 16 in
    // the 16-pixel window. The first segment thus runs from (0, 8) to (4, 8).
    glMapGrid1f(4, 0, 1);
    glEvalMesh1(GL_LINE, 0, 4);
    const GLint values = glRenderMode(GL_RENDER);
    EXPECT_EQ(values, 4 * 5) << "four line segments of two 2D vertices";
    // A line that restarts the stipple pattern has a token of its own; either is right for a first
    // segment.
    EXPECT_TRUE(buffer[0] == GLfloat(GL_LINE_RESET_TOKEN) || buffer[0] == GLfloat(GL_LINE_TOKEN));
    EXPECT_FLOAT_EQ(buffer[1], 0.0f);
    EXPECT_FLOAT_EQ(buffer[2], 8.0f);
    EXPECT_FLOAT_EQ(buffer[3], 4.0f);
    glDisable(GL_MAP1_VERTEX_3);
    (void)c;
}

TEST(GLPixelFormat, TheNearestOfferIsChosen)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    // Each request is paired with the sizes the chosen format must report. The nearest may lie on
    // either side: a depth of 20 becomes 24 and two samples become four, but six samples also
    // become four.
    struct Case {
        std::vector<GLint> attributes;
        GLint depth, stencil, samples;
    } cases[] = {
        { { AGL_RGBA, AGL_NONE }, 0, 0, 0 },
        { { AGL_RGBA, AGL_DOUBLEBUFFER, AGL_ACCELERATED, AGL_NO_RECOVERY, AGL_DEPTH_SIZE, 16, AGL_NONE }, 16, 0, 0 },
        { { AGL_RGBA, AGL_DEPTH_SIZE, 24, AGL_NONE }, 24, 0, 0 },
        { { AGL_RGBA, AGL_DEPTH_SIZE, 32, AGL_NONE }, 32, 0, 0 },
        // No 32-bit depth has a stencil: the nearest that has one.
        { { AGL_RGBA, AGL_DEPTH_SIZE, 32, AGL_STENCIL_SIZE, 8, AGL_NONE }, 24, 8, 0 },
        { { AGL_RGBA, AGL_DEPTH_SIZE, 20, AGL_NONE }, 24, 0, 0 },
        // Six samples are not offered: four are.
        { { AGL_RGBA, AGL_DEPTH_SIZE, 24, AGL_SAMPLE_BUFFERS_ARB, 1, AGL_SAMPLES_ARB, 6, AGL_NONE }, 24, 0, 4 },
        { { AGL_RGBA, AGL_SAMPLE_BUFFERS_ARB, 1, AGL_NONE }, 0, 0, 4 },
        { { AGL_RGBA, AGL_SAMPLES_ARB, 2, AGL_NONE }, 0, 0, 4 },
    };
    for (const Case& c : cases) {
        AGLPixelFormat f = aglChoosePixelFormat(nullptr, 0, c.attributes.data());
        ASSERT_NE(f, nullptr);
        // The sizes start at -1 so that one left unwritten can't pass for an expected 0.
        GLint depth = -1, stencil = -1, samples = -1, id = 0;
        aglDescribePixelFormat(f, AGL_DEPTH_SIZE, &depth);
        aglDescribePixelFormat(f, AGL_STENCIL_SIZE, &stencil);
        aglDescribePixelFormat(f, AGL_SAMPLES_ARB, &samples);
        aglDescribePixelFormat(f, AGL_RENDERER_ID, &id);
        // The reference points into the array, so the subtraction gives the case's index.
        EXPECT_EQ(depth, c.depth) << "case " << (&c - cases);
        EXPECT_EQ(stencil, c.stencil) << "case " << (&c - cases);
        EXPECT_EQ(samples, c.samples) << "case " << (&c - cases);
        EXPECT_EQ(id, kAGLRendererMesaID);
        aglDestroyPixelFormat(f);
    }
}

TEST(GLPixelFormat, MultisampledDrawablesResolveOnSwap)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    // The request as a whole has no exact match: a 32-bit depth has no stencil and six samples are
    // not offered. A context must still come of it.
    const GLint attributes[] = { AGL_RGBA, AGL_DEPTH_SIZE, 32, AGL_STENCIL_SIZE, 8, AGL_SAMPLE_BUFFERS_ARB, 1,
        AGL_SAMPLES_ARB, 6, AGL_NONE };
    AGLPixelFormat f = aglChoosePixelFormat(nullptr, 0, attributes);
    AGLContext c = aglCreateContext(f, nullptr);
    ASSERT_NE(c, nullptr);
    std::vector<UInt32> memory(8 * 8);
    ASSERT_TRUE(aglSetOffScreen(c, 8, 8, 32, memory.data()));
    ASSERT_TRUE(aglSetCurrentContext(c));
    glClearColor(0, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    aglSwapBuffers(c);
    // Word 27 is row 3, column 3, inside the 8 x 8 picture. Cleared to cyan, it must come out as a
    // single resolved colour.
    EXPECT_EQ(memory[27], 0xFF00FFFFu) << std::hex << memory[27];
    aglSetCurrentContext(nullptr);
    aglDestroyContext(c);
    aglDestroyPixelFormat(f);
}

TEST(GLRendererInfo, OneAcceleratedRendererPerDevice)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    AGLRendererInfo info = aglQueryRendererInfo(nullptr, 0);
    ASSERT_NE(info, nullptr);
    GLint accelerated = 0, id = 0, vram = 0;
    EXPECT_TRUE(aglDescribeRenderer(info, AGL_ACCELERATED, &accelerated));
    EXPECT_TRUE(aglDescribeRenderer(info, AGL_RENDERER_ID, &id));
    EXPECT_TRUE(aglDescribeRenderer(info, AGL_VIDEO_MEMORY, &vram));
    EXPECT_EQ(accelerated, 1);
    EXPECT_EQ(id, kAGLRendererMesaID);
    EXPECT_GT(vram, 0);
    // The list ends after its first entry.
    EXPECT_EQ(aglNextRendererInfo(info), nullptr);
    GLint unknown = 0;
    // An unknown property must both return false and leave an error to be fetched.
    EXPECT_FALSE(aglDescribeRenderer(info, 9999, &unknown));
    EXPECT_EQ(aglGetError(), GLenum(AGL_BAD_PROPERTY));
    EXPECT_EQ(aglGetError(), GLenum(AGL_NO_ERROR)) << "taking the error clears it";
    aglDestroyRendererInfo(info);
}

// There is no gl_available() check here, so these calls must fail in this way on a machine without
// OpenGL too. Each error is fetched straight after its call, because fetching clears it.
TEST(GLErrors, BadArgumentsAreErrorsNotCrashes)
{
    EXPECT_EQ(aglCreateContext(nullptr, nullptr), nullptr);
    EXPECT_EQ(aglGetError(), GLenum(AGL_BAD_PIXELFMT));
    EXPECT_FALSE(aglSetOffScreen(nullptr, 4, 4, 16, nullptr));
    EXPECT_EQ(aglGetError(), GLenum(AGL_BAD_CONTEXT));
    aglSwapBuffers(nullptr);
    EXPECT_EQ(aglGetError(), GLenum(AGL_BAD_CONTEXT));
    EXPECT_FALSE(lv::gl_read_words(4, 4, nullptr, 4, true));
    EXPECT_STREQ(aglErrorString(AGL_BAD_MATCH), "invalid share context");
}

}
