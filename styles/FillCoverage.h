// The fill mask's own antialiased filler: an outline list filled (non-zero winding, each
// part composited over the parts before it) straight into an 8-bit brightness mask, with
// the coverage of every pixel exactly as the Quartz mask path gives it. It walks 15
// sample lines a pixel row (an edge's crossing taken at the centre of each, to 1/256 of a
// pixel) and measures rows that no edge starts or ends in by their trapezoids, so its
// pixels are those of the general renderer byte for byte, without building a path, a
// polygon and a span list for every band and without the clear and inversion passes.
#pragma once

#include "platform/quickdraw/QDOffscreen.h"

namespace lv {

// Fills `outline` into `output`, an 8-bit world whose bounds are `destination`, outline
// coordinates moved by minus (destination.left, destination.top) and divided by
// `divisor`. Returns false, drawing nothing, for what it does not take: another depth or
// size of world, a divisor that is not 1, 2 or 4, an outline reaching past the left or
// right of the world, an outline with a part of horizontal and vertical edges alone
// (the general renderer fills those as boxes), or a mask that is not antialiased. The
// caller then draws through the general renderer.
bool fill_outline_brightness(Handle outline, GWorldPtr output, const Rect& destination, SInt32 divisor);

}
