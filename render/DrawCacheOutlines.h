// The outline list of an object's draw cache: one entry per outline part of a rendered
// text, each with two position numbers (the glyph's place in its word and in its line).
//
// LV_STANDIN("render") FIXME: the least the object model needs. Render caches are not made yet, so no object
// has an outline list unless one is registered by code; the renderer completes it.
#pragma once

#include "model/ObjectKinds.h"

#include <utility>
#include <vector>

// Number of entries of the object's outline list; 0 when it has none.
SInt32 CountDrawCacheOutlineEntries(ObjectRecHandle h);
// The two position numbers of entry `entry` (1-based); false, both 0, when the object
// has no outline list or the entry is not in 1-1023 or not in the list.
Boolean GetDrawCacheOutlinePositions(ObjectRecHandle h, SInt32 entry, SInt16* first, SInt16* second);

namespace lv {
// Gives the object an outline list with these (first, second) positions; an empty list
// removes it.
void set_draw_cache_outline_entries(ObjectRecHandle h, std::vector<std::pair<SInt16, SInt16>> entries);
}
