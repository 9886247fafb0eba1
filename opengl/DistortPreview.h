// The distort-image preview: the picture of texture slot 0 (or of a first tiled pass)
// drawn through the current envelope into a GL view's context, and the records of the
// GL views that draw it. Every GL view's context shares with the first one made, which
// the texture-range view makes at start-up.
#pragma once

#include "opengl/GLSetup.h"
#include "opengl/TextureSlots.h"
#include "platform/toolbox/MacWindows.h"

#include <vector>

// What a window with a GL view keeps: its context, the bitmap-font lists built for it,
// "No context" or its drawable's size, the choices its context was made with, and the
// memory its drawable swaps into (the view paints it).
struct GLViewWindowRec {
    AGLContext aglContext = nullptr;
    GLuint fontList = 0;
    char info[32] = {};
    GLWindowSetupRec setup {};
    std::vector<UInt32> frame;
    int frameWidth = 0;
    int frameHeight = 0;
    // The turn of the preview (the trackball's rotation), column-major; identity until the
    // view is turned.
    float rotation[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
};

struct GLViewState {
    // The first context a GL view made; later ones share with it.
    AGLContext shared = nullptr;
    // The frame of the texture-range view: the size of the preview's read-backs.
    HIRect textureRangeViewFrame {};
    std::vector<std::pair<WindowRef, GLViewWindowRec*>> records;
    // Held keys act as developer switches (W: wire mesh) only when this is on (the
    // Developer menu's "Developer Keys").
    bool developerKeys = false;
};
extern GLViewState gGLViews;
inline AGLContext& gSharedAGLContext = gGLViews.shared;
inline HIRect& gTextureRangeViewFrame = gGLViews.textureRangeViewFrame;

// The window's record (nil when it has none); a new zero-filled one for the window.
GLViewWindowRec* GetGLViewWindowRec(WindowRef window);
GLViewWindowRec* NewGLViewWindowRec(WindowRef window);
// The record's context drawing into memory of the given size, which Draw paints.
Boolean AttachGLViewFrame(GLViewWindowRec* record, int width, int height);

// Draws texture gDistortTextureName through the envelope over the 512 × 512 square into
// the current context; with `mirror` turned left to right; swaps when asked.
void DrawDistortedTexture(AGLContext context, Boolean swap, Boolean mirror);
// The full preview: one pass with slot 0, or for the recursive tiling methods (2 and 3) a
// tiled first pass in the shared context read back into slot 1 (and drawn through the
// envelope again when tiles recurse) and an untiled final pass. Does not swap; leaves
// the envelope and the tile settings as it found them. Each context's projection is left
// as the caller set it (identity: the square fills the drawable).
void RenderDistortPreview(AGLContext context, AGLContext sharedContext, Boolean mirror);
// The picture through the preview in the window's GL view: into slot (name - 1), rendered
// and read back before the swap.
void RenderPictureInGLWindow(WindowRef window, SInt32 textureName, PicHandle picture);

namespace lv {
inline bool gl_developer_keys() { return gGLViews.developerKeys; }
// Polygon mode for the preview passes: a wire mesh while W is held, when the developer
// switches are on.
bool gl_wire_mesh_held();
}
