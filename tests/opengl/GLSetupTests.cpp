// Window contexts and the error reports.
#include "opengl/GLSetup.h"

#include "platform/gl/OpenGL.h"
#include "platform/toolbox/Debugging.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test starts from reset program state and an empty message list, so the tests can count
// messages exactly and index them from zero. Teardown detaches the current context even when a
// failed assertion leaves a test early.
class GLSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::clear_debugger_messages();
    }
    void TearDown() override { aglSetCurrentContext(nullptr); }
};

TEST_F(GLSetupTest, MissingArgumentsAreParameterErrors)
{
    AGLContext context = nullptr;
    EXPECT_EQ(BuildGLonDrawable(nullptr, &context, nullptr, nullptr), -50);
    // Counted before the calls below, which may add messages of their own.
    ASSERT_EQ(lv::debugger_messages().size(), 1u);
    EXPECT_EQ(lv::debugger_messages()[0], "NULL parameter passed to BuildGLonDrawable.\n");
    GLWindowSetupRec setup {};
    // Supplying the setup record is not enough: the window is still null, so the answer is -50
    // (paramErr) again.
    EXPECT_EQ(BuildGLonDrawable(nullptr, &context, &setup, nullptr), -50);
    EXPECT_EQ(DestroyGLContext(&context, &setup), -50);
}

TEST_F(GLSetupTest, GLErrorsAreReportedByText)
{
    EXPECT_EQ(ReportGLError(), GLenum(GL_NO_ERROR)) << "no context, no error and no GL call";
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    const GLint attributes[] = { AGL_RGBA, AGL_NONE };
    AGLPixelFormat format = aglChoosePixelFormat(nullptr, 0, attributes);
    AGLContext context = aglCreateContext(format, nullptr);
    UInt32 pixels[4];
    // A row of two 4-byte pixels takes 8 bytes. The context draws into this local array, so it is
    // destroyed before the test returns.
    ASSERT_TRUE(aglSetOffScreen(context, 2, 2, 8, pixels));
    ASSERT_TRUE(aglSetCurrentContext(context));
    glEnable(0xFFFF);
    EXPECT_EQ(ReportGLError(), GLenum(GL_INVALID_ENUM));
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, -1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    EXPECT_EQ(ReportGLError(), GLenum(GL_INVALID_VALUE));
    // Reading a GL error clears it, so the third report finds none. The count of two below shows
    // that GL_NO_ERROR adds no message.
    EXPECT_EQ(ReportGLError(), GLenum(GL_NO_ERROR));
    ASSERT_EQ(lv::debugger_messages().size(), 2u);
    EXPECT_EQ(lv::debugger_messages()[0], "GL Error: Invalid enumeration\n");
    EXPECT_EQ(lv::debugger_messages()[1], "GL Error: Invalid value\n");
    aglSetCurrentContext(nullptr);
    aglDestroyContext(context);
    aglDestroyPixelFormat(format);
}

TEST_F(GLSetupTest, ReportsAreCutTo255Characters)
{
    // The text alone passes the limit, before any number is added.
    ReportErrorNumber(std::string(300, 'x').c_str(), 10009);
    ReportErrorNumber("AGL error", 10009);
    ASSERT_EQ(lv::debugger_messages().size(), 2u);
    EXPECT_EQ(lv::debugger_messages()[0].size(), 255u);
    // The code is given in decimal and hex: 10009 is 0x2719.
    EXPECT_EQ(lv::debugger_messages()[1], "AGL error 10009 (0x2719)\n");
    // A null pixel format makes creation fail, which leaves the AGL error for the next line to
    // collect.
    aglCreateContext(nullptr, nullptr);
    EXPECT_EQ(ReportAGLError(), GLenum(AGL_BAD_PIXELFMT));
    EXPECT_EQ(lv::debugger_messages().back(), "invalid pixel format\n");
}

TEST_F(GLSetupTest, TheRendererCheckWantsEnoughVideoMemory)
{
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    SInt32 vram = 0, modes = 0;
    EXPECT_TRUE(CheckRenderer(GetMainDevice(), &vram, 1024, &modes, true));
    EXPECT_GT(vram, 1024);
    EXPECT_NE(modes, 0);
    // The memory argument works both ways: it brings in the least amount wanted and returns the
    // amount found. The mode pointer may be null.
    SInt32 tooMuch = 0x7FFF0000;
    EXPECT_FALSE(CheckRenderer(GetMainDevice(), &tooMuch, 0, nullptr, false));
}

}
