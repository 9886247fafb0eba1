// Duplicating the selection in place, as the glyph break-up needs it.
//
// LV_STANDIN("render") FIXME: the least the object model needs; the rendering subsystem's duplication also
// carries render caches and alternate states over to the copies.
#pragma once

#include "platform/core/MacTypes.h"

// Copies every selected object (unmoved) to the front of the list, keeping their order;
// the originals are deselected and the copies selected. Nothing for an empty list.
void DuplicateSelectedObjects();
