// Quartz paths appended to the working path, and the outline of an arc shape's band.
#pragma once

#include "paths/DistortionRec.h"
#include "platform/quartz/CGPath.h"

// Appends the path's elements as path nodes: moves, lines, cubics (as first control,
// second control and end; a cubic whose three points coincide adds nothing) and closes.
// Quadratic curves add nothing.
void AppendCGPathToPathNodeList(CGPathRef path);
// Appends the ring band of an arc record (centre and outer radius from its Fixed bounds,
// inner radius = outer - width x thickness / 20000), its arcs turning one way or the
// other by its build direction; with `roundEnds` the band's ends are round.
void AppendArcBandOutline(const DistortionRecF* recF, Boolean roundEnds);
