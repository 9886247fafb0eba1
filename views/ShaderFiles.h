// The program's shaders: 112 TIFF images in the shader folder, addressed by column (0-4)
// and row (0-22) in the style records and named "Shader_<A-E>_<row + 1>.tiff". The
// addressing always uses five columns, so a style renders the same shader whatever list
// shows the shaders; nothing here needs a view.
#pragma once

#include "platform/cf/CFURL.h"
#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"

#include <string>

enum : SInt32 {
    kShaderCount = 112,
    kShaderColumns = 5,
};

// row * 5 + column; 0 when that is not a shader (negative or past the last).
SInt16 ShaderListIndexAt(SInt32 column, SInt32 row);
// A new URL of shader n's file (the caller releases it); false when the folder is not
// known or n is not a shader.
Boolean GetShaderPreviewURL(SInt32 shader, CFURLRef* outURL);
// Draws shader n's preview fitted proportionally into rect of the context: the PNG
// preview beside the shader file ("Shader_A_1.png"), else the first 'PICT' of the file's
// resource fork. Nothing for a shader without a preview.
void DrawShaderPreview(CGContextRef context, SInt32 shader, const Rect* rect);

namespace lv {
// "Shader_C_2.tiff" for shader 7; "" for an index that is not a shader.
std::string shader_file_name(SInt32 shader);
// The shader folder: the one set (tests, start-up), else "Shaders" in the bundle folder.
std::string shader_folder();
void set_shader_folder(const std::string& path);
}
