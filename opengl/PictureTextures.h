// OpenGL 2D textures from image files (with mipmaps) and from pictures (drawn into a
// power-of-two world, one RGB level).
#pragma once

#include "platform/gl/AGL.h"
#include "platform/quickdraw/Quickdraw.h"

struct TextureFileRecord {
    char name[64];  // the file's path, at most 63 characters kept
    UInt32 texture; // GL texture name + 1; 0 for none
    SInt32 width;
    SInt32 height;
};

// The one 32-bit pixel buffer the file loader draws into.
Boolean NewPixelBuffer(SInt32 width, SInt32 height);
void DisposePixelBuffer();
void ClearPixelBuffer();
// Rewrites the buffer in place as tightly packed R, G, B bytes (its first width × height
// pixels, row by row).
void PackPixelBufferRGB(SInt32 width, SInt32 height);

void DeleteTextureRecord(TextureFileRecord* record);
void ResetTextureRecord(TextureFileRecord* record);
Boolean InitTextureRecord(TextureFileRecord* record, const char* name);
void BindTextureRecord(const TextureFileRecord* record);
// A PNG, JPEG or TIFF file (a path; relative to the working folder) into the record's
// texture, every mipmap level built. False when the file cannot be read.
Boolean LoadTextureRecordFromFile(TextureFileRecord* record, const char* path);
// The picture stretched into a world of the next power-of-two size from 32 to 1024 on
// each side, uploaded as level 0 of the bound 2D texture.
void UploadPictureTexture(PicHandle picture);

namespace lv {
// The side a picture's side becomes: 32, 64, … 1024.
SInt32 picture_texture_side(SInt32 side);
// The pixel buffer's words (tests look).
UInt8* pixel_buffer_bytes(SInt32* width, SInt32* height, SInt32* rowBytes);
// 0xAARRGGBB words as packed R, G, B bytes.
void pack_rgb(const UInt32* words, SInt32 count, UInt8* out);
}
