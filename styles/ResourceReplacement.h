// Replacing a resource of the current resource file without a moment in which the file
// has none: the new copy is added and written before the old one is removed.
#pragma once

#include "platform/core/Memory.h"

namespace lv {

// Stores a copy of `block` as (type, id) of the current resource file and writes it; the
// old resource of that id stays until the new one is on disk. 0 or the resource error
// (the file then keeps the old resource).
[[nodiscard]] OSErr replace_resource_with_copy(Handle block, ResType type, ResID id);

}
