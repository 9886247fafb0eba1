// A pointer slot of a stored record. On the original machine such slots held 32-bit
// addresses (render caches, text storage, windows, Quartz contexts); here they hold a
// 32-bit reference into the registry of the subsystem that owns the object, so the
// record keeps its size and offsets. Zero means none. The slot carries no meaning on disk.
#pragma once

#include "platform/core/MacTypes.h"

#pragma pack(push, 2)
template<typename T>
struct Ref32 {
    UInt32 ref;

    explicit constexpr operator bool() const { return ref != 0; }
    friend constexpr bool operator==(Ref32 a, Ref32 b) { return a.ref == b.ref; }
};
#pragma pack(pop)

static_assert(sizeof(Ref32<void>) == 4);
