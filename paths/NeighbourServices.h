// The services of the object model that the path builders and commands call, in one
// place.
#pragma once

#include "foundation/geometry/PlaneGeometry.h"
#include "model/ActiveObject.h"
#include "model/CurrentObject.h"
#include "model/EnvelopeMapping.h"
#include "model/FixedGeometry.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectList.h"
#include "model/PathShapes.h"
#include "model/SelectionQueries.h"
#include "model/ShapeConversions.h"
#include "paths/EnvelopeEdges.h"
#include "paths/SampledEdges.h"
