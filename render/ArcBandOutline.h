// Quartz paths appended to the working path, and the outline of an arc shape's band.
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there
#include "paths/DistortionRec.h"
#include "platform/quartz/CGPath.h"

// Appends the path's elements as path nodes: moves, lines, cubics (as first control,
// second control and end; a cubic whose three points coincide adds nothing) and closes.
// Quadratic curves add nothing.
void AppendCGPathToPathNodeList(CGPathRef path);
