// The state of an output render: the paint kind of the drawing in progress, the flags the
// document renderers set around their passes and the cache rebuild that follows them.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/quickdraw/Quickdraw.h"

// Paint kind of the drawing in progress: 1 plain, 2 reduced, 3 full output rendering.
extern SInt16 gOutputMode;
// Set only around the re-render of the caches at the output scale.
extern UInt8 gOutputRenderActive;
// The marked-only argument of the pass in progress.
extern UInt8 gDrawMarkedOnly;
// Set for the length of each drawing pass of an output render.
extern UInt8 gDrawingToOffscreenOutput;
// Set while a whole-document output (picture, PostScript) is drawn.
extern UInt8 gDocumentOutputActive;
// The scale at which the object caches were last rendered (the screen zoom).
extern SInt32 gCacheRenderPercent;
// Set by DrawDocumentForOutput while it rebuilds every object cache.
extern UInt8 gCacheRebuildActive;
extern UInt8 gCacheRebuildForOutput;
extern UInt8 gCacheRebuildAtFullScale;
extern UInt8 gCacheRebuildOption;
// The top-left corner of the output rectangle of the render in progress.
extern Point gOutputOrigin;
// The union of the object bounds that the last render was sized to.
extern Rect gObjectsBounds;
// The pattern of the step of a blended stepped shadow (3D kinds 5 and 6) being painted:
// the step's grey level pattern AND the shadow fill's pattern. Region painters of the
// stepped fill types paint with it; black until a stepped shadow sets it.
extern Pattern gSteppedShadowPattern;

namespace lv {
void reset_output_render_state();
}
