// What earlier folders may call in paths/: the node lists of paths and outlines and their
// walks, path geometry and curve subdivision, curves drawn in fixed point, the sampled
// edges of envelopes, shape outlines, stored paths and the field layouts of the path
// records. A folder earlier in the subsystem order and in the engine includes this header
// (or PathTypes.h for record types), never the inner headers; the libraries above include
// the inner headers they use (path editing, the combine commands, glyph outlines).
#pragma once

#include "paths/PathTypes.h"
#include "paths/CurveDrawing.h"
#include "paths/CurveSubdivision.h"
#include "paths/NodeListWalk.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "paths/PathRecordLayouts.h"
#include "paths/SampledEdges.h"
#include "paths/ShapeOutlines.h"
#include "paths/StoredPaths.h"
