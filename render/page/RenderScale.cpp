#include "render/page/RenderScale.h"

SInt16 gRenderScalePercent = 100;
UInt8 gDrawingForOutput;
UInt8 gDrawingThumbnail;
