// What earlier folders may use of tools/ from the engine: the tool state the object model
// saves and restores, the path-editing selection, the alignment of objects and the
// selection predicates (tools/state/, built into the engine library). The canvas tools
// themselves are in tools/ToolServices.h.
#pragma once

#include "tools/state/AlignObjects.h"
#include "tools/state/PathEditSelection.h"
#include "tools/state/SelectionPredicates.h"
#include "tools/state/ToolState.h"
