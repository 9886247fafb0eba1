// Shader fills of the main fill, outline and pinstripe: a shaded relief of the part's
// own shape, lit from the upper left, in the part's colour. The relief rises from the
// part's edge over `size` pixels, so thin strokes read as rounded tubes and wide fills as
// cushions.
#pragma once

#include "platform/quickdraw/QDOffscreen.h"

class CDrawObject;

// The part's relief painted into the 32-bit world (the cache's colour layer world). The
// part masks are read, never changed. A size of 0 takes one from the mask's extent.
void RenderFillShader(CDrawObject* drawObject, GWorldPtr destWorld, SInt32 size);
void RenderOutlineShader(CDrawObject* drawObject, GWorldPtr destWorld, SInt32 size);
void RenderInlineShader(CDrawObject* drawObject, GWorldPtr destWorld, SInt32 size);

// True when the style part (0 fill, 1 outline, 2 pinstripe) has its shader switched on.
Boolean PartShaderIsOn(int part);
// The size a fill shader takes: from a stroked fill's thickness, else from the share of
// the world the fill covers (at least 1).
SInt32 FillShaderSize(CDrawObject* drawObject);
