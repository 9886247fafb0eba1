// Bitmaps read from image files, and their upload as GL textures.
#include "visualizer/BitmapImageRep.h"

#include "platform/media/RasterFiles.h"

#include <algorithm>

std::unique_ptr<BitmapImageRep> LoadBitmapImageRep(const std::string& path, bool flip)
{
    lv::RasterImage image;
    if (lv::read_raster_file(path, image) != noErr || image.width == 0 || image.height == 0)
        return nullptr;
    auto bitmap = std::make_unique<BitmapImageRep>();
    bitmap->pixelsWide = std::int32_t(image.width);
    bitmap->pixelsHigh = std::int32_t(image.height);
    // One or three components mean no alpha; the fourth byte is then left out of the rows
    // altogether.
    bitmap->hasAlpha = image.components == 2 || image.components == 4;
    bitmap->samplesPerPixel = bitmap->hasAlpha ? 4 : 3;
    const std::size_t spp = std::size_t(bitmap->samplesPerPixel);
    const std::size_t rowBytes = image.width * spp;
    bitmap->bitmapData.resize(rowBytes * image.height);
    for (std::size_t y = 0; y < image.height; ++y) {
        // With flip set and a height of 3, source row 0 is written to row 2 and row 2 to row 0.
        std::uint8_t* row = bitmap->bitmapData.data() + (flip ? image.height - 1 - y : y) * rowBytes;
        for (std::size_t x = 0; x < image.width; ++x) {
            // The source pixel is a 0xAARRGGBB word; shifting it apart gives bytes in R, G, B, A
            // order whatever the machine's byte order.
            const std::uint32_t p = image.pixels[y * image.width + x];
            row[x * spp + 0] = std::uint8_t(p >> 16);
            row[x * spp + 1] = std::uint8_t(p >> 8);
            row[x * spp + 2] = std::uint8_t(p);
            if (bitmap->hasAlpha)
                row[x * spp + 3] = std::uint8_t(p >> 24);
        }
    }
    return bitmap;
}

bool UploadAsOpenGLTexture(const BitmapImageRep& bitmap, GLuint name)
{
    const std::int32_t spp = bitmap.hasAlpha ? 4 : 3;
    // The sizes are checked as positive before they are widened to size_t, so a negative one
    // cannot turn into a huge product. A refused bitmap leaves the GL state untouched.
    if (bitmap.pixelsWide <= 0 || bitmap.pixelsHigh <= 0 || bitmap.samplesPerPixel != spp
        || bitmap.bitmapData.size() < std::size_t(bitmap.pixelsWide) * std::size_t(bitmap.pixelsHigh) * std::size_t(spp))
        return false;
    // Rows are packed with no padding: one-byte alignment, whatever the width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Zero makes GL take the row length from the width, undoing any value an earlier upload set.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The texture is still bound when the function returns, and the alignment stays at 1; callers
    // that depend on either must set it again.
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    const GLenum format = bitmap.hasAlpha ? GL_RGBA : GL_RGB;
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), bitmap.pixelsWide, bitmap.pixelsHigh, 0, format, GL_UNSIGNED_BYTE,
        bitmap.bitmapData.data());
    return true;
}
