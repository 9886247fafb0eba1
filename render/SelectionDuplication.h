// Duplicating the selection in place.
#pragma once

#include "platform/core/MacTypes.h"

// Copies every selected object except lines (unmoved) to the front of the list, keeping
// their order, each with its alternate states; then the copies alone are selected and the
// first of them becomes the active object. False without an object list.
Boolean DuplicateSelectedObjects();
