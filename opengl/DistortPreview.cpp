/*
 * Draws the distorted picture into GL views and keeps one record for each window with such a view.
 * RenderPictureInGLWindow loads a picture into a texture slot and calls RenderDistortPreview,
 * which runs DrawDistortedTexture one to three times. The passes take their input from globals:
 * the current envelope, the tile settings and the texture name, which are changed for a pass and
 * put back afterwards. GL calls act on the current context, so the order of context switches
 * matters throughout.
 */
#include "opengl/DistortPreview.h"

#include "foundation/Keyboard.h"
#include "foundation/ResetRegistry.h"
#include "model/CurrentObject.h"
#include "model/FixedGeometry.h"
#include "model/ObjectKinds.h"
#include "opengl/DistortionMesh.h"
#include "paths/ShapeEnvelopes.h"
#include "platform/gl/OpenGL.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/WorkshopSelection.h"

#include <algorithm>
#include <cstdio>

GLViewState gGLViews;

namespace {

void reset_gl_views()
{
    AGLContext current = aglGetCurrentContext();
    for (auto& [window, record] : gGLViews.records) {
        if (record->aglContext) {
            // The context that was current on entry is restored at the end, unless it is one of
            // those destroyed here; then none is left current.
            if (current == record->aglContext)
                current = nullptr;
            lv::gl_forget_offscreen_memory(record->aglContext);
            aglSetCurrentContext(nullptr);
            aglDestroyContext(record->aglContext);
        }
        if (record->setup.pixelFormat)
            aglDestroyPixelFormat(record->setup.pixelFormat);
        // Deleted after its context, because the context may be drawing into the record's frame
        // memory.
        delete record;
    }
    aglSetCurrentContext(current);
    gGLViews = GLViewState {};
}

// Before the texture slots (881): the views' contexts go first.
const lv::RegisterReset g_reset_gl_views("GL views", 879, reset_gl_views);

// At exit the views' records are freed with their pixel formats. Their contexts go with the
// display, so no GL call is made this late. Defined after gGLViews, so it runs first.
struct FreeGLViewRecordsAtExit {
    ~FreeGLViewRecordsAtExit()
    {
        for (auto& [window, record] : gGLViews.records) {
            if (record->setup.pixelFormat)
                aglDestroyPixelFormat(record->setup.pixelFormat);
            delete record;
        }
        gGLViews.records.clear();
    }
};
const FreeGLViewRecordsAtExit g_free_gl_view_records_at_exit;

constexpr UInt16 kWKeyCode = 13;

Rect frame_rect(const HIRect& frame)
{
    // Rect is ordered top, left, bottom, right, so the height comes first. Fractions are cut off:
    // a width of 300.7 gives 300.
    return { 0, 0, SInt16(frame.size.height), SInt16(frame.size.width) };
}

}

namespace lv {

bool gl_wire_mesh_held() { return gl_developer_keys() && IsKeyDown(kWKeyCode); }

}

GLViewWindowRec* GetGLViewWindowRec(WindowRef window)
{
    for (auto& [w, record] : gGLViews.records)
        if (w == window)
            return record;
    return nullptr;
}

GLViewWindowRec* NewGLViewWindowRec(WindowRef window)
{
    // A window has at most one record; a repeated call returns the existing one with its context
    // and memory intact.
    if (GLViewWindowRec* old = GetGLViewWindowRec(window))
        return old;
    // The list holds pointers, so a record's address stays valid when the list grows.
    gGLViews.records.emplace_back(window, new GLViewWindowRec);
    return gGLViews.records.back().second;
}

Boolean AttachGLViewFrame(GLViewWindowRec* record, int width, int height)
{
    if (!record || !record->aglContext || width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return false;
    // Sizing comes before aglSetOffScreen because it can move the storage. Later resizing of the
    // frame needs a new attach for the same reason. A row takes four bytes a pixel, so 512 pixels
    // make 2048 bytes.
    record->frame.assign(size_t(width) * size_t(height), 0);
    record->frameWidth = width;
    record->frameHeight = height;
    return aglSetOffScreen(record->aglContext, width, height, width * 4, record->frame.data());
}

void DrawDistortedTexture(AGLContext context, Boolean swap, Boolean mirror)
{
    // The caller must have made the context current already; otherwise nothing is drawn.
    if (!context || aglGetCurrentContext() != context)
        return;
    // Texture names count from 1 and slots from 0, so name 1 binds slot 0.
    BindTextureSlot(gTextureSlots.distortTextureName - 1);
    SetTextureWrapFromMirror();
    glPolygonMode(GL_FRONT_AND_BACK, lv::gl_wire_mesh_held() ? GL_LINE : GL_FILL);
    const RGBColor fore = gCurrentStyleSettings.parts[kPartMainFill].fore.rgb;
    glClearColor(fore.red / 65535.0f, fore.green / 65535.0f, fore.blue / 65535.0f, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // Fitting and mirroring below alter the global envelope itself, so the whole record is copied
    // here and put back after drawing.
    const DistortionRecF saved = gCurDistortionF;
    const MyFixedRect square = { 0, 0, 512 << 16, 512 << 16 };
    if (gCurObjectHandle && IsDrawableObject(gCurObjectHandle)) {
        MyFixedRect bounds;
        GetFixedShapeBounds(&gCurDistortionF, &bounds);
        // Maps the envelope from its own bounds to the 512 square, so the object's size and place
        // on the page do not affect the preview. Without a drawable object a plain square is used.
        MapFixedShape(&gCurDistortionF, &bounds, &square);
    } else {
        gCurDistortionF.IsCircleRec = 0;
        InitDistortionRecF(&gCurDistortionF, &square);
    }
    if (mirror)
        MirrorDistortionHorizontally();
    DrawDistortionMesh(square);
    gCurDistortionF = saved;
    glDisable(GL_TEXTURE_2D);
    if (swap)
        aglSwapBuffers(context);
}

void RenderDistortPreview(AGLContext context, AGLContext sharedContext, Boolean mirror)
{
    if (!context)
        return;
    TileEditingCopy& tile = gTileEditingCopy;
    const bool twoPass = tile.tilingMethod == 2 || tile.tilingMethod == 3;
    const bool recurse = twoPass && tile.recurseTiles;
    const TileEditingCopy savedTile = tile;
    const SInt32 savedName = gTextureSlots.distortTextureName;
    // The first pass needs the shared context; without one everything draws in the given one.
    const AGLContext first = twoPass && sharedContext ? sharedContext : context;
    // Leaving here is harmless to the caller's settings, as none has been changed yet.
    if (!aglSetCurrentContext(first))
        return;
    const Rect readBack = frame_rect(gTextureRangeViewFrame);
    // The projection is the caller's (the GL preview turns it with its trackball).
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    // The scale is a percentage applied to texture coordinates, hence inverted: 50 gives 2.0,
    // which shows the picture at half size. Zero or less counts as 100.
    const float scale = tile.tileScale > 0 ? 100.0f / tile.tileScale : 1.0f;
    glScalef(scale, scale, 1);
    glRotatef(360.0f - tile.tileRotationAngle, 0, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    if (twoPass) {
        DrawDistortedTexture(first, false, false);
        // Slot 1 is texture name 2, the name that the following passes bind.
        ReadBackIntoTextureSlot(&readBack, 1);
        if (recurse) {
            gTextureSlots.distortTextureName = 2;
            DrawDistortedTexture(first, false, false);
            gTextureSlots.distortTextureName = savedName;
            ReadBackIntoTextureSlot(&readBack, 1);
        }
        // Matrix stacks belong to a context, so the pop must happen while the first pass's context
        // is still current. It also keeps the tile scale and rotation out of the final pass.
        glMatrixMode(GL_TEXTURE);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        // The first pass already holds the tiles, so the final one is set to a single tile without
        // bias.
        tile.tilingMethod = 1;
        tile.numHorTiles = tile.numVertTiles = 1.0f;
        tile.horBias = tile.vertBias = 0.0f;
        gTextureSlots.distortTextureName = 2;
    } else {
        gTextureSlots.distortTextureName = 1;
    }
    if (aglSetCurrentContext(context)) {
        // Only this last pass mirrors, so the earlier passes stay unflipped.
        DrawDistortedTexture(context, false, mirror);
        if (context == sharedContext)
            ReadBackIntoTextureSlot(&readBack, 2);
    }
    // With a single pass the tile matrix had to last through the drawing above, so it is popped
    // only here, from the same context.
    if (!twoPass && aglSetCurrentContext(first)) {
        glMatrixMode(GL_TEXTURE);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
    aglSetCurrentContext(context);
    tile = savedTile;
    gTextureSlots.distortTextureName = savedName;
}

void RenderPictureInGLWindow(WindowRef window, SInt32 textureName, PicHandle picture)
{
    GLViewWindowRec* record = GetGLViewWindowRec(window);
    if (!record || !record->aglContext)
        return;
    // RenderDistortPreview restores the name it finds on entry, which is the one set here, so the
    // earlier name needs its own copy.
    const SInt32 savedName = gTextureSlots.distortTextureName;
    gTextureSlots.distortTextureName = textureName;
    if (aglSetCurrentContext(record->aglContext)) {
        DrawPictureIntoTextureSlot(textureName - 1, picture);
        BindTextureSlot(textureName - 1);
        SetTextureWrapFromMirror();
        // Unmirrored: the read-back here keeps the picture's rows top to bottom, so a mirror
        // would show it back to front.
        RenderDistortPreview(record->aglContext, gSharedAGLContext, false);
        // The preview does not swap, but it makes the given context current again before
        // returning, so the finished image can be swapped here.
        aglSwapBuffers(record->aglContext);
    }
    gTextureSlots.distortTextureName = savedName;
}
