// Pictures drawn through the active object's envelope into an offscreen world: the
// picture becomes a texture, the envelope's mesh is drawn with it at the destination's
// size and the frame read back into the world. GL draws where it can be had; the
// program's own triangle filler draws the same mesh where it cannot.
#pragma once

#include "paths/DistortionRec.h"
#include "platform/gl/AGL.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "styles/StyleRecord.h"

// Which renderer draws distorted pictures: GL when it can be had (else the filler), or
// one of them alone (tests and benchmarks compare them).
enum class DistortedPictureRenderer { automatic, gl, cpu };

struct TextureRangeState {
    Boolean drawingViaTextureRange = false;
    AGLContext context = nullptr;
    AGLPixelFormat format = nullptr;
    GLuint texture = 0; // generated in the share group, never assumed
    DistortedPictureRenderer renderer = DistortedPictureRenderer::automatic;
    // The renderer that drew the last picture (tests ask).
    DistortedPictureRenderer lastUsed = DistortedPictureRenderer::automatic;
    // The tile settings of the part being drawn, while its picture is drawn (their scale
    // and turn apply to the picture inside the envelope).
    TileInfo tile {};
    bool useTile = false;
};
extern TextureRangeState gTextureRange;

// Draws the picture into the destination world through the current envelope
// (gCurDistortionF). An empty drawing rectangle draws nothing (true); no picture erases
// the world's port (true). False when neither GL nor the filler could draw (no memory, a
// picture without size): the caller then draws the picture itself. The tile flag and the
// object rectangle are accepted for the callers' sake and not used.
Boolean DrawGWorldViaTextureRangeView(PicHandle picture, Boolean tile, GWorldPtr destination, Rect drawRect,
    Rect objectRect);

// The render itself: `rect` is widened to the envelope's bounds (a circle record's are
// not taken), and the result copied into that part of the destination world.
Boolean RenderPictureViaTextureRange(GWorldPtr destination, PicHandle picture, Rect* rect, Rect objectRect,
    Boolean tile);

namespace lv {
// Renders `texture` (width × height words, top row first) through the envelope into
// `out` (outWidth × outHeight words, top row first), which shows the rectangle
// `destination` of the envelope's space (nil: the envelope's shape bounds); the
// background `clear`; by GL or the filler as `renderer` says. Answers the renderer that
// drew, or automatic when none could.
// `tile` (may be nil): the picture scaled and turned by its settings, repeated beyond its
// edges.
DistortedPictureRenderer render_distorted_texture(const DistortionRecF& envelope, const MyFixedRect* destination,
    const UInt32* texture, int width, int height, UInt32* out, int outWidth, int outHeight, UInt32 clear,
    DistortedPictureRenderer renderer, const TileInfo* tile = nullptr);
}
