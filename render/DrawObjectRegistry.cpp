/*
 * Owns the render caches in one map keyed by 32-bit references, so object records hold numbers
 * instead of pointers. A reference without an entry finds null, and erasing an entry destroys its
 * cache.
 */
#include "render/DrawObjectRegistry.h"

#include "render/cache/ObjectCache.h"

#include <unordered_map>

namespace lv {

namespace {
struct Registry {
    std::unordered_map<UInt32, std::unique_ptr<CObjectCache>> caches;
    UInt32 next = 1;
};
Registry& registry()
{
    static Registry r;
    return r;
}
}

CObjectCache* cache_from_ref(UInt32 ref)
{
    if (!ref)
        return nullptr;
    auto it = registry().caches.find(ref);
    return it == registry().caches.end() ? nullptr : it->second.get();
}

CObjectCache* draw_cache_of(ObjectRecHandle h) { return h && *h ? cache_from_ref((*h)->objectCache.ref) : nullptr; }
CObjectCache* shadow_cache_of(ObjectRecHandle h) { return h && *h ? cache_from_ref((*h)->shadowCache.ref) : nullptr; }

UInt32 register_cache(std::unique_ptr<CObjectCache> cache)
{
    if (!cache)
        return 0;
    Registry& r = registry();
    // 0 stands for no cache, so after 0xFFFFFFFF the counter goes on with 1 and 0 is never handed
    // out.
    UInt32 ref = r.next++;
    if (r.next == 0)
        r.next = 1;
    r.caches.emplace(ref, std::move(cache));
    return ref;
}

void delete_cache(UInt32 ref)
{
    if (ref)
        registry().caches.erase(ref);
}

std::size_t live_cache_count() { return registry().caches.size(); }

RenderCounters& render_counters()
{
    static RenderCounters counters;
    return counters;
}

} // namespace lv
