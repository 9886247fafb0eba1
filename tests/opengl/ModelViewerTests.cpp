// The model viewer's keys: each reaches its packaging-model operation, Escape and the help
// key only answer the host (no process ends, no shell runs), the writers' files land in the
// viewer's folder and a folder that cannot be written is reported.
#include "opengl/demos/ModelViewer.h"

#include "opengl/models/PackagingModel.h"
#include "platform/gl/OpenGL.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

// Gives the viewer a current GL context that draws into memory and a model of one triangle. The
// steps of SetUp depend on each other, and ready_ turns true only after the last, so a test can
// skip when any of them failed.
class ModelViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        if (!lv::gl_available())
            return;
        const GLint attributes[] = { AGL_RGBA, AGL_NONE };
        AGLPixelFormat format = aglChoosePixelFormat(nullptr, 0, attributes);
        context_ = aglCreateContext(format, nullptr);
        // The pixel format is needed just to create the context and can go whether or not that
        // succeeded.
        aglDestroyPixelFormat(format);
        // Tested from left to right: the buffer is attached before the context is made current. A
        // row is 8 pixels of 4 bytes, hence 32.
        if (!context_ || !aglSetOffScreen(context_, 8, 8, 32, pixels_.data()) || !aglSetCurrentContext(context_))
            return;
        const float white[4] = { 1, 1, 1, 1 };
        BeginPackagingModel("viewer.3ds", 0, 0);
        AddModelMaterial(white, white, white, "m", "", 0);
        // The arguments are s and t, the normal, then the position. The corners are (0,0,0),
        // (10,0,0) and (0,10,0).
        AddModelVertex(0, 0, 0, 0, 0, 0, 0, 0);
        AddModelVertex(1, 0, 0, 0, 0, 10, 0, 0);
        AddModelVertex(0, 1, 0, 0, 0, 0, 10, 0);
        // The triangle finds its material by name, so the name must match the one added above.
        AddModelTriangle(0, 1, 2, "m");
        FinishPackagingModel();
        // GL matrix calls act on the selected stack, so modelview is chosen before the view is
        // reset.
        glMatrixMode(GL_MODELVIEW);
        ResetModelView();
        ready_ = true;
    }
    void TearDown() override
    {
        // Done while the context is still current, since GL objects can be deleted only then.
        ReleasePackagingModel();
        lv::test::reset_program_state();
        if (context_) {
            // The context is detached before it is destroyed.
            aglSetCurrentContext(nullptr);
            aglDestroyContext(context_);
        }
    }
    AGLContext context_ = nullptr;
    // The drawing target, 8 by 8 pixels. GL writes into it directly, so it has to live as long as
    // the context and must not be resized.
    std::vector<UInt32> pixels_ = std::vector<UInt32>(64, 0);
    bool ready_ = false;
};

TEST_F(ModelViewerTest, KeysReachTheModelOperations)
{
    if (!ready_)
        GTEST_SKIP() << "no OpenGL";
    // A reference to the shared model, so the checks below see what each key changed.
    const PackagingModel& m = CurrentPackagingModel();
    EXPECT_EQ(model_viewer_keyboard(27, 0, 0), ModelViewerAnswer::Close);
    EXPECT_EQ(model_viewer_keyboard('H', 0, 0), ModelViewerAnswer::Help);
    EXPECT_NE(std::string(ModelViewerHelp()).find("Esc"), std::string::npos);
    EXPECT_EQ(model_viewer_keyboard('z', 0, 0), ModelViewerAnswer::Nothing);
    // Twenty turns of 3 degrees about x: 60 degrees.
    SetModelRotateStep(3);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(model_viewer_keyboard('8', 0, 0), ModelViewerAnswer::Done);
    // The element at 5 is the cosine of the angle about x, and cos 60 is 0.5. The tolerance allows
    // for rounding over twenty multiplications.
    EXPECT_NEAR(m.modelMatrix[5], 0.5f, 1e-5);
    // Case matters: r resets the view, while R, further down, changes which side is the front.
    model_viewer_keyboard('r', 0, 0);
    EXPECT_FLOAT_EQ(m.modelMatrix[5], 1.0f);
    model_viewer_keyboard('+', 0, 0);
    EXPECT_FLOAT_EQ(m.vertices[1].x, 11.0f);
    model_viewer_keyboard('-', 0, 0);
    // Plus multiplies by 1.1 and minus by 0.9, so the pair does not cancel: 10 becomes 11, then
    // 9.9.
    EXPECT_NEAR(m.vertices[1].x, 9.9f, 1e-5);
    model_viewer_keyboard('W', 0, 0);
    EXPECT_EQ(m.wireframe, 1);
    model_viewer_keyboard('W', 0, 0);
    EXPECT_EQ(m.wireframe, 0);
    const float nz = m.vertices[0].nz;
    model_viewer_keyboard('F', 0, 0);
    EXPECT_FLOAT_EQ(m.vertices[0].nz, -nz);
    model_viewer_keyboard('R', 0, 0);
    EXPECT_EQ(m.clockwiseFront, 1);
    // Draws through both paths. GL keeps an error until it is asked for, so the one check at the
    // end covers the two calls.
    gModelViewer.immediate = true;
    model_viewer_display(1);
    gModelViewer.immediate = false;
    model_viewer_display(1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ModelViewerTest, WritersLandInTheViewersFolder)
{
    if (!ready_)
        GTEST_SKIP() << "no OpenGL";
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "lv-model-viewer-test";
    // Files left by an earlier run would make the existence checks pass without a write.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    gModelViewer.folder = folder.string();
    EXPECT_EQ(model_viewer_keyboard('E', 0, 0), ModelViewerAnswer::Done);
    // The name comes from the model, viewer.3ds, with its extension replaced.
    EXPECT_TRUE(std::filesystem::exists(folder / "viewer.h"));
    EXPECT_EQ(model_viewer_keyboard('X', 0, 0), ModelViewerAnswer::Done);
    EXPECT_TRUE(std::filesystem::exists(folder / "viewer.bmf"));
    // Two missing levels, so the parent folder does not exist either and the file cannot be
    // created.
    gModelViewer.folder = (folder / "missing" / "deeper").string();
    EXPECT_EQ(model_viewer_keyboard('E', 0, 0), ModelViewerAnswer::WriteFailed);
    EXPECT_FALSE(gModelViewer.message.empty());
    std::filesystem::remove_all(folder);
}

}
