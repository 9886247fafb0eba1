/*
 * Defines the shared render scale percentage, which starts at full size.
 */
#include "render/RenderScale.h"

SInt16 gRenderScalePercent = 100;
