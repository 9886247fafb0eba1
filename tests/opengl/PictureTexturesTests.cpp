// Textures from pictures and image files.
#include "opengl/PictureTextures.h"

#include "platform/gl/OpenGL.h"
#include "platform/media/RasterFiles.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <tuple>
#include <string>
#include <vector>

namespace {

// The table pins both limits of the rounding: sides below 32 go up to 32 (1 and 20), and sides
// past 1024 come down to it, so 2000 gives a texture smaller than its picture. In between, an
// exact power stays (512) and one more pixel takes the next power (513 gives 1024).
TEST(PictureTextures, SidesRoundUpToPowersOfTwo)
{
    const struct {
        SInt32 side, texture;
    } cases[] = { { 1, 32 }, { 20, 32 }, { 33, 64 }, { 100, 128 }, { 300, 512 }, { 512, 512 }, { 513, 1024 },
        { 2000, 1024 } };
    for (const auto& c : cases)
        EXPECT_EQ(lv::picture_texture_side(c.side), c.texture) << c.side;
}

TEST(PictureTextures, PackingTakesTheColourBytesByValue)
{
    // The top byte differs (0xFF and 0x80) and must not reach the output. The expected order is
    // red, green, blue from the value's high end down, whatever order the machine stores the
    // word's bytes in.
    const UInt32 words[2] = { 0xFF112233u, 0x80AABBCCu };
    UInt8 out[6];
    lv::pack_rgb(words, 2, out);
    const UInt8 expected[6] = { 0x11, 0x22, 0x33, 0xAA, 0xBB, 0xCC };
    EXPECT_EQ(std::memcmp(out, expected, 6), 0);
}

class TextureUpload : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        if (!lv::gl_available())
            GTEST_SKIP() << "no OpenGL";
        const GLint attributes[] = { AGL_RGBA, AGL_NONE };
        format = aglChoosePixelFormat(nullptr, 0, attributes);
        context = aglCreateContext(format, nullptr);
        // A row of 4 pixels at 4 bytes each is 16 bytes, so the 4 by 4 frame fills the 16 words of
        // pixels exactly. The context draws into that member, which has to outlive it.
        ASSERT_TRUE(aglSetOffScreen(context, 4, 4, 16, pixels));
        ASSERT_TRUE(aglSetCurrentContext(context));
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown after a skipped SetUp too, so this line also runs when no
        // context was made; the GL objects below are guarded for that case.
        DisposePixelBuffer();
        if (context) {
            aglSetCurrentContext(nullptr);
            aglDestroyContext(context);
            aglDestroyPixelFormat(format);
        }
    }
    AGLPixelFormat format = nullptr;
    AGLContext context = nullptr;
    UInt32 pixels[16];
};

TEST_F(TextureUpload, APictureIsStretchedToPowerOfTwoSides)
{
    for (const auto& [w, h, tw, th] : { std::tuple { 100, 300, 128, 512 }, std::tuple { 2000, 20, 1024, 32 } }) {
        // A QuickDraw Rect lists top, left, bottom, right, which is why the height comes before
        // the width.
        Rect frame = { 0, 0, SInt16(h), SInt16(w) };
        GWorldPtr world = nullptr;
        ASSERT_EQ(NewGWorld(&world, 32, &frame, nullptr, nullptr, 0), noErr);
        CGrafPtr savedPort;
        GDHandle savedDevice;
        GetGWorld(&savedPort, &savedDevice);
        // The picture is recorded while the new world is the current port. The caller's port and
        // device are put back before the upload.
        SetGWorld(world, nullptr);
        PicHandle picture = OpenPicture(&frame);
        PaintRect(&frame);
        ClosePicture();
        SetGWorld(savedPort, savedDevice);
        GLuint texture = 0;
        glGenTextures(1, &texture);
        // The size queries below read whichever texture is bound, so this one is bound before the
        // upload and stays bound until they are done.
        glBindTexture(GL_TEXTURE_2D, texture);
        UploadPictureTexture(picture);
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        EXPECT_EQ(width, tw);
        EXPECT_EQ(height, th);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        glDeleteTextures(1, &texture);
        KillPicture(picture);
        DisposeGWorld(world);
    }
}

TEST_F(TextureUpload, AFileBecomesAMipmappedTexture)
{
    // An odd width: packed RGB rows that are not four-byte multiples.
    std::vector<uint32_t> image(5 * 3, 0xFF3366CCu);
    const std::string path = testing::TempDir() + "texture-" + std::to_string(reinterpret_cast<uintptr_t>(&image)) + ".png";
    lv::RasterView view { image.data(), 5, 3, 5 };
    ASSERT_EQ(lv::write_raster_file(lv::RasterFormat::PNG, view, {}, path), noErr);
    TextureFileRecord record {};
    DeleteTextureRecord(&record); // nothing to delete
    EXPECT_EQ(record.texture, 0u);
    ASSERT_TRUE(LoadTextureRecordFromFile(&record, path.c_str()));
    EXPECT_NE(record.texture, 0u);
    EXPECT_EQ(record.width, 5);
    EXPECT_EQ(record.height, 3);
    SInt32 w, h, rowBytes;
    const UInt8* bytes = lv::pixel_buffer_bytes(&w, &h, &rowBytes);
    ASSERT_NE(bytes, nullptr);
    // The last packed pixel (the 15th) is intact.
    EXPECT_EQ(bytes[14 * 3], 0x33);
    EXPECT_EQ(bytes[14 * 3 + 2], 0xCC);
    BindTextureRecord(&record);
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_GT(width, 0);
    DeleteTextureRecord(&record);
    EXPECT_EQ(record.texture, 0u);
    TextureFileRecord missing {};
    EXPECT_FALSE(LoadTextureRecordFromFile(&missing, "/nonexistent/texture.png"));
    DeleteTextureRecord(&missing);
    std::remove(path.c_str());
}

}
