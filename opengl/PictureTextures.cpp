/*
 * Makes GL textures by two separate routes. A file is read, blended over white into the shared
 * pixel buffer, packed there to RGB and built into mipmaps on a texture its record owns. A picture
 * is drawn into a temporary world and uploaded to whatever 2D texture the caller has bound,
 * leaving the shared buffer alone. Records hold the GL name plus one, so every use of the name
 * takes one off again. The calls that reach GL first check for a current context.
 */
#include "opengl/PictureTextures.h"

#include "foundation/QDStateSavers.h"
#include "foundation/ResetRegistry.h"
#include "platform/gl/OpenGL.h"
#include "platform/media/RasterFiles.h"
#include "platform/quickdraw/QDOffscreen.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Either all fields describe one locked world or all are at their defaults. The base address holds
// only while the pixels stay locked, so it must never outlive the world.
struct PixelBuffer {
    GWorldPtr world = nullptr;
    UInt8* base = nullptr;
    SInt32 rowBytes = 0;
    SInt32 width = 0;
    SInt32 height = 0;
};
PixelBuffer g_buffer;

const lv::RegisterReset g_reset_pixel_buffer("texture pixel buffer", 886, DisposePixelBuffer);

}

namespace lv {

// The smallest listed side that holds the given one: 100 becomes 128, and 128 stays. Zero or less
// gives 32, and all above 512 gives 1024, so a side of 3000 is shrunk.
SInt32 picture_texture_side(SInt32 side)
{
    for (SInt32 s : { 32, 64, 128, 256, 512 })
        if (side <= s)
            return s;
    return 1024;
}

// Null and zeros while there is no buffer. The pointer is good until the next NewPixelBuffer or
// DisposePixelBuffer; after packing, the leading bytes are RGB triples although rowBytes still
// tells the world's row length.
UInt8* pixel_buffer_bytes(SInt32* width, SInt32* height, SInt32* rowBytes)
{
    *width = g_buffer.width;
    *height = g_buffer.height;
    *rowBytes = g_buffer.rowBytes;
    return g_buffer.base;
}

// The colour bytes by value, whatever the memory order of the word.
void pack_rgb(const UInt32* words, SInt32 count, UInt8* out)
{
    for (SInt32 i = 0; i < count; ++i) {
        const UInt32 w = words[i];
        // The top byte is dropped: 0xFF336699 gives 0x33, 0x66, 0x99.
        out[3 * i] = UInt8(w >> 16);
        out[3 * i + 1] = UInt8(w >> 8);
        out[3 * i + 2] = UInt8(w);
    }
}

}

// The old buffer goes first, so a false result leaves none at all. The limit of 8192 also keeps
// both sides within the SInt16 of a Rect.
Boolean NewPixelBuffer(SInt32 width, SInt32 height)
{
    DisposePixelBuffer();
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        return false;
    Rect r = { 0, 0, SInt16(height), SInt16(width) };
    if (NewGWorld(&g_buffer.world, 32, &r, nullptr, nullptr, 0) != noErr || !g_buffer.world) {
        g_buffer = PixelBuffer {};
        return false;
    }
    PixMapHandle pm = GetGWorldPixMap(g_buffer.world);
    LockPixels(pm);
    g_buffer.base = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
    g_buffer.rowBytes = SInt32(GetPixRowBytes(pm));
    g_buffer.width = width;
    g_buffer.height = height;
    return true;
}

// Undoes the lock taken in NewPixelBuffer before the world goes. With no buffer it only resets the
// fields, so it can be called twice.
void DisposePixelBuffer()
{
    if (g_buffer.world) {
        UnlockPixels(GetGWorldPixMap(g_buffer.world));
        DisposeGWorld(g_buffer.world);
    }
    g_buffer = PixelBuffer {};
}

// 0xFF in every byte is white with a full top byte; the padding at the row ends is filled as well.
void ClearPixelBuffer()
{
    if (g_buffer.base)
        std::memset(g_buffer.base, 0xFF, size_t(g_buffer.height) * size_t(g_buffer.rowBytes));
}

void PackPixelBufferRGB(SInt32 width, SInt32 height)
{
    if (!g_buffer.base)
        return;
    width = std::clamp<SInt32>(width, 0, g_buffer.width);
    height = std::clamp<SInt32>(height, 0, g_buffer.height);
    // The packed stream never overtakes the rows it reads: 3 bytes out for every 4 in.
    UInt8* out = g_buffer.base;
    std::vector<UInt32> row(size_t(std::max(width, 0)));
    for (SInt32 y = 0; y < height; ++y) {
        // Each row is copied out before packing, since source and output overlap, fully so at the
        // start of row 0. With 100 pixels in rows of 416 bytes, row 1 is read from byte 416 and
        // written from byte 300.
        std::memcpy(row.data(), g_buffer.base + size_t(y) * size_t(g_buffer.rowBytes), size_t(width) * 4);
        lv::pack_rgb(row.data(), width, out);
        out += size_t(width) * 3;
    }
}

void DeleteTextureRecord(TextureFileRecord* record)
{
    if (!record || !record->texture)
        return;
    if (aglGetCurrentContext()) {
        const GLuint name = record->texture - 1;
        glDeleteTextures(1, &name);
    }
    record->texture = 0;
}

// Forgets the number without a GL call, so it needs no context; a texture that still exists stays
// in GL.
void ResetTextureRecord(TextureFileRecord* record)
{
    if (record)
        record->texture = 0;
}

// Replaces the record's texture with a new, empty one and leaves it bound, which
// LoadTextureRecordFromFile relies on when it uploads. The width and height are not touched.
Boolean InitTextureRecord(TextureFileRecord* record, const char* name)
{
    if (!record || !aglGetCurrentContext())
        return false;
    DeleteTextureRecord(record);
    std::memset(record->name, 0, sizeof record->name);
    std::strncpy(record->name, name ? name : "", sizeof record->name - 1);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    record->texture = texture + 1;
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // This filter reads the smaller levels, so the texture is complete only once all its mipmaps
    // are there.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    return true;
}

void BindTextureRecord(const TextureFileRecord* record)
{
    if (record && record->texture && aglGetCurrentContext())
        glBindTexture(GL_TEXTURE_2D, record->texture - 1);
}

// The texture is made before the file is read. When reading or the buffer then fails, the record
// keeps that empty texture, still bound, and its former width and height.
Boolean LoadTextureRecordFromFile(TextureFileRecord* record, const char* path)
{
    if (!record || !path || !InitTextureRecord(record, path))
        return false;
    lv::RasterImage image;
    if (lv::read_raster_file(record->name, image) != noErr || image.width == 0 || image.height == 0)
        return false;
    // The image drawn over white into the pixel buffer, as an importer draws.
    if (!g_buffer.base || SInt32(image.width) > g_buffer.width || SInt32(image.height) > g_buffer.height)
        if (!NewPixelBuffer(SInt32(image.width), SInt32(image.height)))
            return false;
    ClearPixelBuffer();
    record->width = std::min<SInt32>(SInt32(image.width), g_buffer.width);
    record->height = std::min<SInt32>(SInt32(image.height), g_buffer.height);
    for (SInt32 y = 0; y < record->height; ++y) {
        UInt32* row = reinterpret_cast<UInt32*>(g_buffer.base + size_t(y) * size_t(g_buffer.rowBytes));
        for (SInt32 x = 0; x < record->width; ++x) {
            const UInt32 p = image.pixels[size_t(y) * image.width + size_t(x)];
            const UInt32 a = p >> 24;
            UInt32 out = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const UInt32 c = (p >> shift) & 0xFF;
                // Blends over white, rounding to nearest: black at alpha 128 gives (0 + 255 × 127
                // + 127) / 255 = 127. Alpha 0 gives 255, and alpha 255 keeps the colour as it is.
                out |= ((c * a + 255 * (255 - a) + 127) / 255) << shift;
            }
            row[x] = out;
        }
    }
    PackPixelBufferRGB(record->width, record->height);
    // The packed rows follow each other with no padding: alignment 1, whatever the width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, record->width, record->height, GL_RGB, GL_UNSIGNED_BYTE, g_buffer.base);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return true;
}

// The picture stays the caller's and is not released here. Only level 0 is uploaded, so a bound
// texture whose filter uses mipmaps needs its other levels from elsewhere.
void UploadPictureTexture(PicHandle picture)
{
    if (!picture || !aglGetCurrentContext())
        return;
    Rect frame;
    QDGetPictureBounds(picture, &frame);
    const SInt32 w = lv::picture_texture_side(frame.right - frame.left);
    const SInt32 h = lv::picture_texture_side(frame.bottom - frame.top);
    Rect r = { 0, 0, SInt16(h), SInt16(w) };
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, &r, nullptr, nullptr, 0) != noErr || !world)
        return;
    PixMapHandle pm = GetGWorldPixMap(world);
    if (!LockPixels(pm)) {
        DisposeGWorld(world);
        return;
    }
    {
        StSaveGWorld saved(world);
        ForeColor(blackColor);
        BackColor(whiteColor);
        // White under the picture, for the parts it does not paint. The drawing then stretches: a
        // 200 × 50 frame fills 256 × 64.
        EraseRect(&r);
        DrawPicture(picture, &r);
    }
    std::vector<UInt8> rgb(size_t(w) * size_t(h) * 3);
    const UInt8* base = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm));
    const long rowBytes = GetPixRowBytes(pm);
    // Packing row by row leaves out the padding that rowBytes may include.
    for (SInt32 y = 0; y < h; ++y)
        lv::pack_rgb(reinterpret_cast<const UInt32*>(base + y * rowBytes), w, &rgb[size_t(y) * size_t(w) * 3]);
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    UnlockPixels(pm);
    DisposeGWorld(world);
}
