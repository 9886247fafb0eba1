// A bitmap read from an image file, as the visualizer's textures take it: 8-bit samples,
// meshed (RGB or RGBA), rows of exactly pixelsWide × samplesPerPixel bytes, top row first.
#pragma once

#include "platform/gl/OpenGL.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct BitmapImageRep {
    std::int32_t pixelsWide = 0, pixelsHigh = 0;
    std::int32_t samplesPerPixel = 0; // 3 or 4
    bool hasAlpha = false;
    std::vector<std::uint8_t> bitmapData;
};

// The image file as a bitmap (RGBA when the file has alpha, else RGB); with `flip` set the
// rows run bottom to top. Null when the file cannot be read as an image.
std::unique_ptr<BitmapImageRep> LoadBitmapImageRep(const std::string& path, bool flip);

// Loads the bitmap into the 2D texture `name` of the current context: alignment 1, repeat,
// nearest filtering; GL_RGBA with alpha, else GL_RGB. A bitmap whose data is shorter than
// its size says is refused (false), so GL never reads past it.
bool UploadAsOpenGLTexture(const BitmapImageRep& bitmap, GLuint name);
