// What earlier folders may call in paths/. A folder earlier in the subsystem order
// includes this header (or PathTypes.h for record types), never the inner headers.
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
#include "paths/PathEditing.h"
#include "paths/commands/PathCombine.h"
#include "paths/commands/GlyphOutlineDemo.h"
#include "paths/GlyphOutlines.h"
