// The texture-range renderer's slots: they exist with no start image, their texture names
// are generated (whatever the share group made first), pictures and read-backs land in
// them the right way up, and a read-back that cannot be made copies nothing.
#include "opengl/TextureSlots.h"

#include "model/CurrentObject.h"
#include "paths/ShapeEnvelopes.h"
#include "platform/gl/OpenGL.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

UInt32 slot_pixel(int slot, int x, int y)
{
    UInt32 w;
    std::memcpy(&w, gTextureSlots.buffer + size_t(slot) * 512 * 512 * 4 + size_t(y) * 2048 + size_t(x) * 4, 4);
    return w;
}

class TextureSlotsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        if (!lv::gl_available())
            return;
        const GLint attributes[] = { AGL_RGBA, AGL_NONE };
        format = aglChoosePixelFormat(nullptr, 0, attributes);
        context = aglCreateContext(format, nullptr);
        ASSERT_TRUE(aglSetOffScreen(context, 64, 64, 256, frame.data()));
        ASSERT_TRUE(aglSetCurrentContext(context));
    }
    void TearDown() override
    {
        lv::test::reset_program_state();
        if (context) {
            aglSetCurrentContext(nullptr);
            aglDestroyContext(context);
            aglDestroyPixelFormat(format);
        }
    }
    AGLPixelFormat format = nullptr;
    AGLContext context = nullptr;
    std::vector<UInt32> frame = std::vector<UInt32>(64 * 64);
};

TEST_F(TextureSlotsTest, SlotsExistClearedWithoutStartImages)
{
    aglSetCurrentContext(nullptr);
    EXPECT_FALSE(InitTextureSlots(false, true)) << "no textures without a context";
    ASSERT_NE(gTextureSlots.buffer, nullptr) << "but the slots' worlds exist";
    for (int k = 0; k < kTextureSlotCount; ++k) {
        ASSERT_NE(gTextureSlots.worlds[k], nullptr);
        EXPECT_EQ(slot_pixel(k, 511, 511), 0u);
    }
    // Without a context nothing is read back, and the port is left alone.
    const Rect r = { 0, 0, 8, 8 };
    EXPECT_FALSE(ReadBackIntoPort(gTextureSlots.worlds[2], &r, &r));
    EXPECT_EQ(slot_pixel(2, 0, 0), 0u);
}

TEST_F(TextureSlotsTest, NamesAreGeneratedNotAssumed)
{
    if (!context)
        GTEST_SKIP() << "no OpenGL";
    GLuint first = 0;
    glGenTextures(1, &first); // someone else's texture, made before the slots
    ASSERT_TRUE(InitTextureSlots(false, true));
    for (GLuint name : gTextureSlots.names) {
        EXPECT_NE(name, 0u);
        EXPECT_NE(name, first);
    }
    glDeleteTextures(1, &first);
}

TEST_F(TextureSlotsTest, ADrawingReadBackIntoASlotKeepsItsTopAtTheTop)
{
    if (!context)
        GTEST_SKIP() << "no OpenGL";
    ASSERT_TRUE(InitTextureSlots(false, true));
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glColor4f(1, 0, 0, 1);
    glBegin(GL_QUADS); // the upper half red
    glVertex2f(-1, 0);
    glVertex2f(1, 0);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    const Rect r = { 0, 0, 64, 64 };
    ASSERT_TRUE(ReadBackIntoTextureSlot(&r, 1));
    EXPECT_EQ(slot_pixel(1, 10, 10), 0xFFFF0000u) << std::hex << slot_pixel(1, 10, 10);
    EXPECT_EQ(slot_pixel(1, 10, 500), 0xFF0000FFu) << std::hex << slot_pixel(1, 10, 500);
    // Slot numbers beyond the three act on the last.
    ASSERT_TRUE(ReadBackIntoTextureSlot(&r, 7));
    EXPECT_EQ(slot_pixel(2, 10, 10), 0xFFFF0000u);
}

TEST(TextureSlotMirror, EnvelopesTurnLeftToRightAboutTheirMiddle)
{
    DistortionRecF r {};
    const MyFixedRect box = { 0, 10 << 16, 50 << 16, 110 << 16 };
    InitDistortionRecF(&r, &box);
    r.topCtlPt1.h = 20 << 16;
    lv::mirror_distortion_horizontally(&r);
    EXPECT_EQ(r.topPt1.h, 110 << 16);
    EXPECT_EQ(r.topPt2.h, 10 << 16);
    EXPECT_EQ(r.topCtlPt1.h, 100 << 16);
    EXPECT_EQ(r.boundsF.left, 10 << 16) << "the bounds stay";
}

}
