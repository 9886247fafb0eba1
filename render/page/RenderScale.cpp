/*
 * Defines the render scale, full size by default, and registers its reset.
 */
#include "render/page/RenderScale.h"

#include "foundation/ResetRegistry.h"

SInt16 gRenderScalePercent = 100;
UInt8 gDrawingForOutput;
UInt8 gDrawingThumbnail;

const lv::RegisterReset g_reset_render_scale("render scale", 180, lv::reset_render_scale);
