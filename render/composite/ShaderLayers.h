// Shader fills of the main fill, outline and pinstripe: the part's own shape embossed
// (a height field softened from its mask) and lit by the slot's shading picture, a lit ball
// of some material from the shader list, hue-shifted and turned as the style says. The
// embossing's height and the picture's strength grow with the part's size: a stroke's
// width, or a fill's smaller side. Without a shading picture the part shows a relief of
// its own colour, lit from the upper left.
#pragma once

#include "foundation/UpwardCall.h"
#include "platform/quickdraw/QDOffscreen.h"

#include <string>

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

// The numbers one shader slot is drawn with.
struct ShaderSlotGeometry {
    float heightRadius; // the height field's softening radius
    float materialScale; // how strongly the slopes pick colours off the shading picture
};
// From the slot's height and scale (0…511, 0…255), the stroke width in pixels (0 for a
// fill drawn at full size) and the part's bounds: base = width × 3, or the bounds' smaller
// side; radius = base × height / 450 and scale = base × scale / 450, each at least 0.1
// unless its setting is 0.
ShaderSlotGeometry ShaderSlotGeometryFor(SInt32 slotHeight, SInt32 slotScale, SInt32 width, SInt32 boundsWidth,
    SInt32 boundsHeight);

namespace lv {
// The path of the shading picture at (column, row) of the shader list; empty when there is
// none. The view framework, which knows the shader folder, installs it.
extern UpwardCall<std::string(SInt32 column, SInt32 row)> shader_picture_path;
}
