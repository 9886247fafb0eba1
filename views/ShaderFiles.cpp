/*
 * Turns shader numbers and palette cells into file names, paths, URLs and previews. A number
 * becomes a name, the name a path in the folder in use, and the extension is exchanged to suit
 * what is wanted. A PNG beside the shader is drawn first, with the picture in the shader file's
 * resource fork as the fallback. The chosen folder is shared state, so set it before asking for
 * paths. The last lines connect the cell lookup to the shader fills.
 */
#include "views/ShaderFiles.h"

#include "platform/files/Bundle.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Files.h"
#include "platform/files/Resources.h"
#include "platform/quartz/CGImage.h"
#include "platform/quartz/QDPicture.h"
#include "render/composite/ShaderLayers.h"

#include <algorithm>
#include <cstring>

namespace {

std::string g_folder;

bool is_shader(SInt32 n) { return n >= 0 && n < kShaderCount; }

// A number that is no shader gives an empty path. An unknown folder does not: the result then
// starts with "/", so GetShaderPreviewURL and DrawShaderPreview test the folder themselves.
std::string shader_path(SInt32 n, const char* extension)
{
    std::string name = lv::shader_file_name(n);
    if (name.empty())
        return {};
    name.replace(name.rfind('.'), std::string::npos, extension);
    return lv::shader_folder() + "/" + name;
}

// The largest rectangle of the picture's proportions centred in the frame.
CGRect fitted(CGSize size, const Rect& frame)
{
    const CGFloat w = frame.right - frame.left, h = frame.bottom - frame.top;
    if (size.width <= 0 || size.height <= 0 || w <= 0 || h <= 0)
        return CGRectMake(0, 0, 0, 0);
    // The smaller ratio keeps both sides inside: a 200 by 100 picture in a 50 by 50 frame gets
    // scale 0.25, so 50 by 25, placed 12.5 below the frame's top.
    const CGFloat scale = std::min(w / size.width, h / size.height);
    const CGFloat fw = size.width * scale, fh = size.height * scale;
    return CGRectMake(frame.left + (w - fw) / 2, frame.top + (h - fh) / 2, fw, fh);
}

bool draw_png_preview(CGContextRef context, const std::string& path, const Rect& rect)
{
    if (path.empty() || !lv::path_is_file(path))
        return false;
    CGDataProviderRef provider = CGDataProviderCreateWithFilename(path.c_str());
    if (!provider)
        return false;
    CGImageRef image = CGImageCreateWithPNGDataProvider(provider, nullptr, true, kCGRenderingIntentDefault);
    CGDataProviderRelease(provider);
    if (!image)
        return false;
    const CGRect r = fitted(CGSizeMake(CGImageGetWidth(image), CGImageGetHeight(image)), rect);
    if (r.size.width > 0)
        CGContextDrawImage(context, r, image);
    CGImageRelease(image);
    // True once the image decodes, even when the frame is empty, so the fork is tried just for a
    // missing or unreadable PNG.
    return true;
}

void draw_fork_preview(CGContextRef context, const std::string& path, const Rect& rect)
{
    FSRef ref {};
    if (path.empty() || FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr) != noErr)
        return;
    // Opening a resource file makes it the current one, so the caller's is remembered and put back
    // on both ways out below.
    const ResFileRefNum previous = CurResFile();
    const ResFileRefNum file = FSOpenResFile(&ref, fsRdPerm);
    if (file == kResFileNotOpened) {
        UseResFile(previous);
        return;
    }
    UseResFile(file);
    if (Handle pict = Get1IndResource(FOUR_CHAR_CODE("PICT"), 1)) {
        // The provider reads the handle's memory in place and has no release callback, so picture
        // and provider must go before ReleaseResource frees the data.
        CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, *pict, size_t(GetHandleSize(pict)), nullptr);
        QDPictRef picture = provider ? QDPictCreateWithProvider(provider) : nullptr;
        if (picture) {
            const CGRect r = fitted(QDPictGetBounds(picture).size, rect);
            if (r.size.width > 0)
                QDPictDrawToCGContext(context, r, picture);
            QDPictRelease(picture);
        }
        if (provider)
            CGDataProviderRelease(provider);
        ReleaseResource(pict);
    }
    CloseResFile(file);
    UseResFile(previous);
}

}

SInt16 ShaderListIndexAt(SInt32 column, SInt32 row)
{
    // Row 22, column 1 gives 111, the last shader; row 22, column 2 gives 112 and falls back to 0.
    const SInt32 n = SInt16(row * kShaderColumns + column);
    return is_shader(n) ? SInt16(n) : 0;
}

Boolean GetShaderPreviewURL(SInt32 shader, CFURLRef* outURL)
{
    *outURL = nullptr;
    const std::string path = shader_path(shader, ".tiff");
    if (path.empty() || lv::shader_folder().empty())
        return false;
    *outURL = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path.c_str()),
        CFIndex(path.size()), false);
    return *outURL != nullptr;
}

void DrawShaderPreview(CGContextRef context, SInt32 shader, const Rect* rect)
{
    if (!context || !rect || !is_shader(shader) || lv::shader_folder().empty())
        return;
    if (!draw_png_preview(context, shader_path(shader, ".png"), *rect))
        draw_fork_preview(context, shader_path(shader, ".tiff"), *rect);
}

namespace lv {

std::string shader_file_name(SInt32 shader)
{
    if (!is_shader(shader))
        return {};
    static const char* const kColumns[] = { "A_", "B_", "C_", "D_", "E_" };
    return std::string("Shader_") + kColumns[shader % kShaderColumns] + std::to_string(shader / kShaderColumns + 1)
        + ".tiff";
}

std::string shader_folder()
{
    if (!g_folder.empty())
        return g_folder;
    const std::string bundle = bundle_directory();
    return bundle.empty() ? std::string() : bundle + "/Shaders";
}

// Setting an empty path brings the bundle's folder back.
void set_shader_folder(const std::string& path) { g_folder = path; }

}

namespace {

// Where the shader fills find their shading pictures.
std::string shader_picture_at(SInt32 column, SInt32 row)
{
    // A cell outside the list falls back to its first picture, as the list's own lookup does.
    return shader_path(ShaderListIndexAt(column, row), ".tiff");
}

const lv::InstallUpwardCall g_install_shader_picture_path(lv::shader_picture_path, shader_picture_at);

}
