#include "opengl/TextureRangeRenderer.h"

#include "foundation/ResetRegistry.h"
#include "foundation/geometry/FixedPoint.h"
#include "foundation/QDStateSavers.h"
#include "model/CurrentObject.h"
#include "opengl/DistortionMesh.h"
#include "paths/ShapeEnvelopes.h"
#include "platform/gl/OpenGL.h"
#include "render/composite/StyledLayers.h"
#include "render/page/PageBackground.h"
#include "render/page/RenderScale.h"
#include "styles/CurrentStyleSettings.h"

#include <algorithm>
#include <vector>

TextureRangeState gTextureRange;
Boolean& gDrawingViaTextureRange = gTextureRange.drawingViaTextureRange;

namespace {

// The largest side a read-back takes: the renderer's texture limit, and memory.
constexpr int kMaxRenderSide = 4096;

void reset_texture_range()
{
    TextureRangeState& s = gTextureRange;
    if (s.context) {
        AGLContext saved = aglGetCurrentContext();
        if (aglSetCurrentContext(s.context) && s.texture)
            glDeleteTextures(1, &s.texture);
        aglSetCurrentContext(saved == s.context ? nullptr : saved);
        aglDestroyContext(s.context);
    }
    if (s.format)
        aglDestroyPixelFormat(s.format);
    s = TextureRangeState {};
}

const lv::RegisterReset g_reset_texture_range("texture-range renderer", 880, reset_texture_range);

bool ensure_context()
{
    TextureRangeState& s = gTextureRange;
    if (s.context)
        return true;
    if (!lv::gl_available())
        return false;
    const GLint attributes[] = { AGL_RGBA, AGL_NONE };
    s.format = aglChoosePixelFormat(nullptr, 0, attributes);
    if (!s.format)
        return false;
    s.context = aglCreateContext(s.format, nullptr);
    return s.context != nullptr;
}

// GL: the texture uploaded, the mesh drawn into a drawable over `out`, swapped (which
// writes the frame into `out`, top row first). False on any GL or AGL error, `out` then
// undefined.
bool render_with_gl(const DistortionMesh& mesh, const UInt32* texture, int width, int height, UInt32* out, int outWidth,
    int outHeight, UInt32 clear, MeshTextureWrap wrap)
{
    if (!ensure_context())
        return false;
    TextureRangeState& s = gTextureRange;
    const AGLContext saved = aglGetCurrentContext();
    bool ok = aglSetOffScreen(s.context, outWidth, outHeight, outWidth * 4, out) && aglSetCurrentContext(s.context);
    if (ok) {
        while (glGetError() != GL_NO_ERROR) {
        }
        if (!s.texture)
            glGenTextures(1, &s.texture);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, s.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S,
            GLint(!wrap.repeat ? GL_CLAMP_TO_EDGE : wrap.mirrorS ? GL_MIRRORED_REPEAT : GL_REPEAT));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(wrap.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE));
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        // The picture's top row is uploaded first: texture t 0 is its top.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texture);
        glViewport(0, 0, outWidth, outHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glClearColor(float((clear >> 16) & 0xFF) / 255.0f, float((clear >> 8) & 0xFF) / 255.0f,
            float(clear & 0xFF) / 255.0f, float(clear >> 24) / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        EmitDistortionMesh(mesh);
        glDisable(GL_TEXTURE_2D);
        ok = glGetError() == GL_NO_ERROR;
        if (ok) {
            aglGetError();
            aglSwapBuffers(s.context);
            ok = aglGetError() == AGL_NO_ERROR;
        }
    }
    // Nothing of this render stays current: the drawable is the caller's memory.
    lv::gl_forget_offscreen_memory(s.context);
    aglSetCurrentContext(saved);
    return ok;
}

// The picture drawn at its own size (at most the render limit) into words, top row first.
bool picture_words(PicHandle picture, std::vector<UInt32>* words, int* width, int* height)
{
    Rect frame;
    QDGetPictureBounds(picture, &frame);
    const int w = std::clamp(frame.right - frame.left, 0, 2048), h = std::clamp(frame.bottom - frame.top, 0, 2048);
    if (w <= 0 || h <= 0)
        return false;
    Rect r = { 0, 0, SInt16(h), SInt16(w) };
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, &r, nullptr, nullptr, 0) != noErr || !world)
        return false;
    {
        StSaveGWorld saved;
        SetGWorld(world, nullptr);
        ForeColor(blackColor);
        BackColor(whiteColor);
        EraseRect(&r);
        DrawPicture(picture, &r);
    }
    PixMapHandle pm = GetGWorldPixMap(world);
    words->resize(size_t(w) * size_t(h));
    const Ptr base = GetPixBaseAddr(pm);
    const long rowBytes = GetPixRowBytes(pm);
    for (int y = 0; y < h; ++y)
        std::memcpy(&(*words)[size_t(y) * size_t(w)], base + y * rowBytes, size_t(w) * 4);
    DisposeGWorld(world);
    *width = w;
    *height = h;
    return true;
}

UInt32 average_colour(const std::vector<UInt32>& words)
{
    UInt64 sum[3] = {};
    for (UInt32 w : words)
        for (int c = 0; c < 3; ++c)
            sum[c] += (w >> (8 * c)) & 0xFF;
    const UInt64 n = std::max<UInt64>(1, words.size());
    return UInt32(sum[2] / n) << 16 | UInt32(sum[1] / n) << 8 | UInt32(sum[0] / n);
}

}

namespace lv {

DistortedPictureRenderer render_distorted_texture(const DistortionRecF& envelope, const MyFixedRect* destination,
    const UInt32* texture, int width, int height, UInt32* out, int outWidth, int outHeight, UInt32 clear,
    DistortedPictureRenderer renderer, const TileInfo* tile)
{
    if (!texture || width <= 0 || height <= 0 || !out || outWidth <= 0 || outHeight <= 0)
        return DistortedPictureRenderer::automatic;
    // The mesh is laid over the envelope's whole shape (its bounds taken from the curves,
    // an arch's summit included), at its own place in the destination.
    DistortionRecF shape = envelope;
    GetFixedShapeBounds(&envelope, &shape.boundsF);
    const MyFixedRect area = destination ? *destination : shape.boundsF;
    DistortionMesh mesh;
    BuildDistortionMesh(shape, area, &mesh);
    if (mesh.strips == 0)
        return DistortedPictureRenderer::automatic;
    MeshTextureWrap wrap;
    if (tile && apply_tile_transform(&mesh, *tile)) {
        wrap.repeat = true;
        wrap.mirrorS = tile->mirrorTiles() != 0;
    }
    if (renderer != DistortedPictureRenderer::cpu
        && render_with_gl(mesh, texture, width, height, out, outWidth, outHeight, clear, wrap))
        return DistortedPictureRenderer::gl;
    if (renderer == DistortedPictureRenderer::gl)
        return DistortedPictureRenderer::automatic;
    std::fill(out, out + size_t(outWidth) * size_t(outHeight), clear);
    fill_distortion_mesh(mesh, texture, width, height, out, outWidth, outHeight, outWidth, wrap);
    return DistortedPictureRenderer::cpu;
}

}

Boolean RenderPictureViaTextureRange(GWorldPtr destination, PicHandle picture, Rect* rect, Rect, Boolean)
{
    if (!destination || !picture || !rect)
        return false;
    const DistortionRecF& envelope = gCurDistortionF;
    if (!envelope.IsCircleRec) {
        MyFixedRect shapeBounds;
        GetFixedShapeBounds(&envelope, &shapeBounds);
        Rect bounds;
        FixedRectToRect(&shapeBounds, &bounds);
        UnionRect(rect, &bounds, rect);
    }
    const int rectWidth = rect->right - rect->left, rectHeight = rect->bottom - rect->top;
    if (rectWidth <= 0 || rectHeight <= 0)
        return false;
    // The read-back follows the destination's size; beyond the renderer's limit (a large
    // object at a high export resolution) it is made at the limit and scaled up by the copy.
    const double reduce = std::min(1.0, double(kMaxRenderSide) / double(std::max(rectWidth, rectHeight)));
    const int outWidth = std::max(1, int(rectWidth * reduce)), outHeight = std::max(1, int(rectHeight * reduce));
    std::vector<UInt32> texture;
    int width = 0, height = 0;
    if (!picture_words(picture, &texture, &width, &height))
        return false;
    // Round the shape the background is transparent, in the picture's average colour:
    // the object's anti-aliased edge blends with it, and any other colour would show as a
    // fringe along a curved edge.
    const UInt32 clear = average_colour(texture);
    std::vector<UInt32> frame(size_t(outWidth) * size_t(outHeight));
    MyFixedRect area;
    RectToFixedRect(rect, &area);
    gTextureRange.lastUsed = lv::render_distorted_texture(envelope, &area, texture.data(), width, height,
        frame.data(), outWidth, outHeight, clear, gTextureRange.renderer,
        gTextureRange.useTile ? &gTextureRange.tile : nullptr);
    if (gTextureRange.lastUsed == DistortedPictureRenderer::automatic)
        return false;
    // Into the destination through a world over the frame, as any other copy.
    GWorldPtr source = nullptr;
    Rect sourceBounds = { 0, 0, SInt16(outHeight), SInt16(outWidth) };
    if (NewGWorldFromPtr(&source, 32, &sourceBounds, nullptr, nullptr, 0, Ptr(frame.data()), outWidth * 4) != noErr
        || !source)
        return false;
    {
        StSaveGWorld saved;
        SetGWorld(destination, nullptr);
        ForeColor(blackColor);
        BackColor(whiteColor);
        CopyBits(GetPortBitMapForCopyBits(source), GetPortBitMapForCopyBits(destination), &sourceBounds, rect, srcCopy,
            nullptr);
    }
    DisposeGWorld(source);
    return true;
}

Boolean DrawGWorldViaTextureRangeView(PicHandle picture, Boolean tile, GWorldPtr destination, Rect drawRect,
    Rect objectRect)
{
    if (EmptyRect(&drawRect))
        return true;
    if (!destination)
        return false;
    StSaveGWorld saved;
    SetGWorld(destination, nullptr);
    if (!picture) {
        DrawPictureInRect(nullptr, drawRect, tile, true, false, false, SInt16(gRenderScalePercent));
        return true;
    }
    gDrawingViaTextureRange = true;
    const Boolean drawn = RenderPictureViaTextureRange(destination, picture, &drawRect, objectRect, tile);
    gDrawingViaTextureRange = false;
    return drawn;
}

namespace {

// The layers' entry: the part's tile settings held for the render.
Boolean draw_part_picture(PicHandle picture, Boolean tile, GWorldPtr destination, Rect drawRect, Rect objectRect,
    const TileInfo* tiling)
{
    gTextureRange.useTile = tiling != nullptr;
    if (tiling)
        gTextureRange.tile = *tiling;
    const Boolean drawn = DrawGWorldViaTextureRangeView(picture, tile, destination, drawRect, objectRect);
    gTextureRange.useTile = false;
    return drawn;
}

const lv::InstallUpwardCall g_install_texture_range(lv::draw_picture_through_envelope, draw_part_picture);

}
