// The state of an output render: the paint kind of the drawing in progress, the flags the
// document renderers set around their passes and the cache rebuild that follows them.
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there

#include "foundation/OutputState.h"
#include "platform/core/MacTypes.h"
#include "platform/quickdraw/Quickdraw.h"

// The flags of the drawing in progress are part of the output state (foundation/OutputState.h):
// a block that keeps the output state keeps them too.
// Paint kind of the drawing in progress: 1 plain, 2 reduced, 3 full output rendering.
inline SInt16& gOutputMode = gOutputState.outputMode;
// Set only around the re-render of the caches at the output scale.
inline UInt8& gOutputRenderActive = gOutputState.outputRenderActive;
// The marked-only argument of the pass in progress.
inline UInt8& gDrawMarkedOnly = gOutputState.drawMarkedOnly;
// Set for the length of each drawing pass of an output render.
inline UInt8& gDrawingToOffscreenOutput = gOutputState.drawingToOffscreenOutput;
// Set while a whole-document output (picture, PostScript) is drawn.
inline UInt8& gDocumentOutputActive = gOutputState.documentOutputActive;
// Set by DrawDocumentForOutput while it rebuilds every object cache.
inline UInt8& gCacheRebuildActive = gOutputState.cacheRebuildActive;
inline UInt8& gCacheRebuildForOutput = gOutputState.cacheRebuildForOutput;
inline UInt8& gCacheRebuildAtFullScale = gOutputState.cacheRebuildAtFullScale;
inline UInt8& gCacheRebuildOption = gOutputState.cacheRebuildOption;

// What the renders leave behind for the ones that follow: not settings of a drawing, so a
// block that keeps the output state leaves them as its renders set them.
struct OutputRenderState {
    // The scale at which the object caches were last rendered (the screen zoom).
    SInt32 cacheRenderPercent = 100;
    // The top-left corner of the output rectangle of the render in progress.
    Point outputOrigin {};
    // The union of the object bounds that the last render was sized to.
    Rect objectsBounds {};
    // The pattern of the step of a blended stepped shadow (3D kinds 5 and 6) being painted:
    // the step's grey level pattern AND the shadow fill's pattern. Region painters of the
    // stepped fill types paint with it; black until a stepped shadow sets it.
    Pattern steppedShadowPattern { { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF } };
};
extern OutputRenderState gOutputRenderState;

inline SInt32& gCacheRenderPercent = gOutputRenderState.cacheRenderPercent;
inline Point& gOutputOrigin = gOutputRenderState.outputOrigin;
inline Rect& gObjectsBounds = gOutputRenderState.objectsBounds;

// Raised by the web export while it renders its slices (the objects' drawing opacity is
// then at most 99 %, lv::object_drawing_opacity).
extern UInt8 gWebExportActive;

namespace lv {
void reset_output_render_state();
}
