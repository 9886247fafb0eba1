// Memory Manager stand-in: relocatable blocks behind 32-bit handle references.
//
// A Handle is a 32-bit reference into the process's handle table, so records that
// hold handles keep the sizes and offsets of the stored formats. `*h` gives the
// block's current address (the "master pointer", null for an emptied handle) and
// `**h` its first byte; a TypedHandle<T> gives `(*h)->field`.
//
// Blocks move only when they are resized. A locked block never moves: growing it
// succeeds only where the allocation can grow in place, else memFullErr. Every
// call sets MemError(); a failed call changes nothing.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/core/MacErrors.h"

#include <cstddef>
#include <cstdint>

namespace lv {
struct HandleEntry {
    char* ptr;       // the master pointer; null for an empty handle
    Size size;       // logical size of the block
    UInt8 flags;     // HGetState bits: 0x80 locked, 0x40 purgeable, 0x20 resource
    UInt8 live;      // 1 while the reference is allocated
    UInt16 lockDepth; // HLock calls not yet undone, for assertions
};
HandleEntry* handle_entry(UInt32 ref);
}

// Handles sit inside 2-byte-packed stored records at even offsets: their alignment is
// 2 so that using a handle member of such a record is well defined.
#pragma pack(push, 2)
class Handle {
public:
    constexpr Handle() = default;
    constexpr Handle(std::nullptr_t) { }
    static constexpr Handle from_ref(UInt32 ref)
    {
        Handle h;
        h.m_ref = ref;
        return h;
    }
    constexpr UInt32 ref() const { return m_ref; }

    // The block's address (the master pointer). Null for a null or emptied handle.
    char* operator*() const
    {
        if (!m_ref)
            return nullptr;
        auto* e = lv::handle_entry(m_ref);
        return e ? e->ptr : nullptr;
    }
    explicit constexpr operator bool() const { return m_ref != 0; }
    friend constexpr bool operator==(Handle a, Handle b) { return a.m_ref == b.m_ref; }
    friend constexpr bool operator==(Handle a, std::nullptr_t) { return a.m_ref == 0; }

private:
    UInt32 m_ref = 0;
};
static_assert(sizeof(Handle) == 4);

// A handle to a block that holds a T (or an array of T): `(*h)->field`, `**h`.
template<typename T>
class TypedHandle {
public:
    constexpr TypedHandle() = default;
    constexpr TypedHandle(std::nullptr_t) { }
    explicit constexpr TypedHandle(Handle h)
        : m_ref(h.ref())
    {
    }
    constexpr operator Handle() const { return Handle::from_ref(m_ref); }
    constexpr UInt32 ref() const { return m_ref; }

    T* operator*() const { return reinterpret_cast<T*>(*Handle::from_ref(m_ref)); }
    explicit constexpr operator bool() const { return m_ref != 0; }
    friend constexpr bool operator==(TypedHandle a, TypedHandle b) { return a.m_ref == b.m_ref; }
    friend constexpr bool operator==(TypedHandle a, std::nullptr_t) { return a.m_ref == 0; }

private:
    UInt32 m_ref = 0;
};
#pragma pack(pop)

using StringHandle = TypedHandle<unsigned char>;

// ---- Handles -----------------------------------------------------------------------

Handle NewHandle(Size byteCount);
Handle NewHandleClear(Size byteCount);
Handle NewEmptyHandle();
Handle TempNewHandle(Size byteCount, OSErr* resultCode);
void DisposeHandle(Handle h);
void TempDisposeHandle(Handle h, OSErr* resultCode);
Size GetHandleSize(Handle h);
// Resizes the block; the new bytes of a grown block are not cleared. An unlocked
// block may move; a locked one does not (memFullErr where it cannot grow in place).
void SetHandleSize(Handle h, Size newSize);
void EmptyHandle(Handle h);
void ReallocateHandle(Handle h, Size byteCount);
void HLock(Handle h);
void HLockHi(Handle h);
void HUnlock(Handle h);
void HPurge(Handle h);
void HNoPurge(Handle h);
SInt8 HGetState(Handle h);
void HSetState(Handle h, SInt8 flags);
void HSetRBit(Handle h);
void HClrRBit(Handle h);
void MoveHHi(Handle h);
// The handle whose block starts at p, or null (MemError memWZErr).
Handle RecoverHandle(Ptr p);
// Finds ptr1 (len1 bytes) in h from offset and replaces it with ptr2 (len2 bytes).
// ptr1 null: the len1 bytes at offset are replaced (len1 < 0: to the end). ptr2 null:
// nothing is replaced and the found offset is returned. Returns the offset just past
// the replacement, or a negative value when ptr1 is not found.
long Munger(Handle h, long offset, const void* ptr1, long len1, const void* ptr2, long len2);
OSErr PtrToHand(const void* srcPtr, Handle* dstHndl, long size);
OSErr PtrToXHand(const void* srcPtr, Handle dstHndl, long size);
OSErr PtrAndHand(const void* ptr1, Handle hand2, long size);
OSErr HandToHand(Handle* theHndl);
OSErr HandAndHand(Handle hand1, Handle hand2);

// ---- Pointers ----------------------------------------------------------------------

Ptr NewPtr(Size byteCount);
Ptr NewPtrClear(Size byteCount);
void DisposePtr(Ptr p);
Size GetPtrSize(Ptr p);
void SetPtrSize(Ptr p, Size newSize);

// ---- Blocks and the heap -----------------------------------------------------------

void BlockMove(const void* srcPtr, void* destPtr, Size byteCount);
void BlockMoveData(const void* srcPtr, void* destPtr, Size byteCount);
void BlockZero(void* destPtr, Size byteCount);
OSErr MemError();
// Free memory, from the memory the system reports available (capped to 32 bits).
long FreeMem();
long TempFreeMem();
long MaxMem(Size* grow);
Size CompactMem(Size cbNeeded);
void ReserveMem(Size cbNeeded);
void MoreMasters();
// The procedure a failed handle allocation calls once with the bytes it needs; when it
// answers non-zero (it released memory) the allocation is tried again. Null removes it.
using GrowZoneProcPtr = long (*)(Size cbNeeded);
using GrowZoneUPP = GrowZoneProcPtr;
inline GrowZoneUPP NewGrowZoneUPP(GrowZoneProcPtr proc) { return proc; }
void SetGrowZone(GrowZoneUPP growZone);

namespace lv {
// Allocation-failure hook for tests: called with the byte count of every allocation
// the Memory Manager makes; returning true makes that allocation fail with memFullErr.
// Setting one first gives back what caches keep for reuse (release_kept_blocks below).
using AllocationFailureHook = bool (*)(std::size_t byteCount, void* context);
void set_allocation_failure_hook(AllocationFailureHook hook, void* context);

// Fails every allocation from the n-th on (n = 0: the next one) while in scope.
class FailAllocationsScope {
public:
    explicit FailAllocationsScope(int succeedFirst = 0);
    ~FailAllocationsScope();
    FailAllocationsScope(const FailAllocationsScope&) = delete;
    FailAllocationsScope& operator=(const FailAllocationsScope&) = delete;

private:
    int m_remaining;
};

// When on, every resize of an unlocked block moves it, to flush out stale `*h` copies.
void set_move_blocks_on_resize(bool on);
// A cache that keeps disposed blocks for reuse (such as small offscreen worlds) registers
// the routine that gives them all back; release_kept_blocks calls every such routine.
void register_kept_blocks(void (*release)());
void release_kept_blocks();
// Number of live handles, for leak checks in tests. What caches keep for reuse is given
// back first, so the count is of what is still in use.
std::size_t live_handle_count();
// True when the reference names an allocated handle.
bool is_live_handle(Handle h);
// Sets MemError() (the single place platform layers report memory errors through).
void set_mem_error(OSErr err);
}
