// The render caches of objects: an object record refers to its draw and shadow objects
// by 32-bit references into this registry, which owns them.
#pragma once

#include "model/ObjectRecords.h"

#include <memory>

class CObjectCache;

namespace lv {

// The cache behind a reference (null for 0 or a reference no longer registered).
CObjectCache* cache_from_ref(UInt32 ref);
CObjectCache* draw_cache_of(ObjectRecHandle h);
CObjectCache* shadow_cache_of(ObjectRecHandle h);
// Registers the cache and returns its reference (0 without memory).
UInt32 register_cache(std::unique_ptr<CObjectCache> cache);
// Deletes the cache behind the reference; nothing for 0 or an unknown reference.
void delete_cache(UInt32 ref);
std::size_t live_cache_count();

// What rendering did, for tests and benchmarks.
struct RenderCounters {
    UInt32 worldsCreated = 0;
    UInt32 objectsRendered = 0;  // full renders of a draw object
    UInt32 shadowsRendered = 0;
    UInt32 cachedImageDraws = 0; // draws that reused the finished image
};
RenderCounters& render_counters();

} // namespace lv
