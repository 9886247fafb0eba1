// Whether the selection can take part in a path combine command.
// LV_STANDIN("tools") FIXME: the least the path combine commands need; the canvas tools show alert 477 when more than 32 objects are selected.
#pragma once

#include "platform/core/MacTypes.h"

// At least 2 selected objects, every selected live object of kind 7 to 10, 18 or 19 and
// neither a contained text in pure type nor a grouped container panel. Shows no alert.
Boolean CanCombineSelectedPaths(Boolean showAlert);
// The same kind test for 1 to 32 selected objects; false above 32.
Boolean CanApplyPathOperationToSelection(Boolean showAlert);
