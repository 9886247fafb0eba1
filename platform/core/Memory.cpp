// Memory Manager stand-in. See Memory.h for the contract.
#include "platform/core/Memory.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace {

// Drawing allocates and frees many blocks for every path it fills (the rasteriser's edge
// and span pools): with the allocator's default trim threshold of 128 KiB each fill gave
// those pages back to the system at its end, and the next fill faulted them in again,
// which took three times as long as the filling. Up to 64 MiB of freed memory stays with
// the process, and blocks up to 16 MiB (mask and pixel buffers) come from that memory
// rather than being mapped afresh each time. Set once, as the library loads.
// Weighed again with bench/style_masks on one core: a 2000 × 2000 fill mask took 0.7-0.9 ms
// with these settings and 2.2-4.0 ms with the allocator's own, while the resident memory
// after the runs was the same within 0.3 MiB (38 MiB), and the peak of a cold 300 dpi
// styled word (bench/render_styled) 110 MB either way.
__attribute__((constructor)) void keep_freed_memory()
{
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
}

} // namespace

namespace lv {
namespace {

constexpr UInt8 kLockedBit = 0x80;
constexpr UInt8 kPurgeableBit = 0x40;
constexpr UInt8 kResourceBit = 0x20;
constexpr UInt32 kChunkShift = 12;
constexpr UInt32 kChunkSize = 1u << kChunkShift;
constexpr UInt32 kMaxChunks = 1u << 16;

thread_local OSErr t_memError = noErr;

struct HandleTable {
    std::mutex mutex;
    HandleEntry* chunks[kMaxChunks] {};
    UInt32 nextRef = 1; // reference 0 is the null handle
    std::vector<UInt32> freeRefs;
    std::size_t live = 0;
};

HandleTable& table()
{
    static auto* t = new HandleTable; // lives for the whole process
    return *t;
}

AllocationFailureHook g_failureHook = nullptr;
void* g_failureContext = nullptr;
bool g_moveOnResize = false;

bool allocation_refused(std::size_t bytes)
{
    return g_failureHook && g_failureHook(bytes, g_failureContext);
}

char* allocate_block(std::size_t bytes, bool clear)
{
    if (allocation_refused(bytes))
        return nullptr;
    std::size_t n = std::max<std::size_t>(bytes, 1);
    return static_cast<char*>(clear ? std::calloc(1, n) : std::malloc(n));
}

OSErr fail(OSErr err)
{
    lv::set_mem_error(err);
    return err;
}

HandleEntry* live_entry(Handle h)
{
    if (!h) {
        lv::set_mem_error(nilHandleErr);
        return nullptr;
    }
    HandleEntry* e = handle_entry(h.ref());
    if (!e || !e->live) {
        lv::set_mem_error(memWZErr);
        return nullptr;
    }
    return e;
}

// Sets or clears one of the handle's state bits (purgeable, resource).
void set_state_bit(Handle h, UInt8 bit, bool on)
{
    if (HandleEntry* e = live_entry(h)) {
        e->flags = on ? UInt8(e->flags | bit) : UInt8(e->flags & ~bit);
        lv::set_mem_error(noErr);
    }
}

Handle new_handle_with_block(char* block, Size size)
{
    auto& t = table();
    std::lock_guard lock(t.mutex);
    UInt32 ref;
    if (!t.freeRefs.empty()) {
        ref = t.freeRefs.back();
        t.freeRefs.pop_back();
    } else {
        ref = t.nextRef;
        UInt32 chunk = ref >> kChunkShift;
        if (chunk >= kMaxChunks)
            return nullptr;
        if (!t.chunks[chunk]) {
            t.chunks[chunk] = new (std::nothrow) HandleEntry[kChunkSize] {};
            if (!t.chunks[chunk])
                return nullptr;
        }
        ++t.nextRef;
    }
    HandleEntry& e = t.chunks[ref >> kChunkShift][ref & (kChunkSize - 1)];
    e = HandleEntry { block, size, 0, 1, 0 };
    ++t.live;
    return Handle::from_ref(ref);
}

// Replaces the block of a handle.
void rebind_block(HandleEntry& e, char* block, Size size)
{
    e.ptr = block;
    e.size = size;
}

GrowZoneUPP g_growZone = nullptr;
bool g_inGrowZone = false;

// A failed handle allocation asks the grow-zone procedure once for memory; when it gave
// some back the allocation is tried again.
char* allocate_with_grow_zone(std::size_t byteCount, bool clear)
{
    char* block = allocate_block(byteCount, clear);
    if (block || !g_growZone || g_inGrowZone)
        return block;
    g_inGrowZone = true;
    const long freed = g_growZone(Size(byteCount));
    g_inGrowZone = false;
    return freed ? allocate_block(byteCount, clear) : nullptr;
}

Handle new_handle(Size byteCount, bool clear)
{
    if (byteCount < 0) {
        fail(paramErr);
        return nullptr;
    }
    char* block = allocate_with_grow_zone(std::size_t(byteCount), clear);
    if (!block) {
        fail(memFullErr);
        return nullptr;
    }
    Handle h = new_handle_with_block(block, byteCount);
    if (!h) {
        std::free(block);
        fail(memFullErr);
        return nullptr;
    }
    lv::set_mem_error(noErr);
    return h;
}

// Pointer blocks carry their size in a header just before the caller's bytes.
constexpr std::size_t kPtrHeader = 16;

} // namespace

HandleEntry* handle_entry(UInt32 ref)
{
    auto& t = table();
    HandleEntry* chunk = (ref >> kChunkShift) < kMaxChunks ? t.chunks[ref >> kChunkShift] : nullptr;
    return chunk ? &chunk[ref & (kChunkSize - 1)] : nullptr;
}

void set_allocation_failure_hook(AllocationFailureHook hook, void* context)
{
    // A shortage starts with nothing kept for reuse to fall back on, as a real one would
    // once the caches had given their blocks back: what is asked for must be allocated.
    if (hook)
        release_kept_blocks();
    g_failureHook = hook;
    g_failureContext = context;
}

FailAllocationsScope::FailAllocationsScope(int succeedFirst)
    : m_remaining(succeedFirst)
{
    set_allocation_failure_hook(
        [](std::size_t, void* ctx) {
            int& remaining = *static_cast<int*>(ctx);
            if (remaining > 0) {
                --remaining;
                return false;
            }
            return true;
        },
        &m_remaining);
}

FailAllocationsScope::~FailAllocationsScope() { set_allocation_failure_hook(nullptr, nullptr); }

void set_move_blocks_on_resize(bool on) { g_moveOnResize = on; }

namespace {
    struct KeptBlocks {
        std::mutex mutex;
        std::vector<void (*)()> releases;
    };
    // Never destroyed, as a cache may register while statics are still being made.
    KeptBlocks& kept_blocks()
    {
        static KeptBlocks* kept = new KeptBlocks;
        return *kept;
    }
}

void register_kept_blocks(void (*release)())
{
    KeptBlocks& k = kept_blocks();
    std::lock_guard lock(k.mutex);
    k.releases.push_back(release);
}

void release_kept_blocks()
{
    KeptBlocks& k = kept_blocks();
    std::vector<void (*)()> releases;
    {
        std::lock_guard lock(k.mutex);
        releases = k.releases;
    }
    for (auto release : releases)
        release();
}

std::size_t live_handle_count()
{
    release_kept_blocks();
    auto& t = table();
    std::lock_guard lock(t.mutex);
    return t.live;
}

bool is_live_handle(Handle h)
{
    HandleEntry* e = h ? handle_entry(h.ref()) : nullptr;
    return e && e->live;
}

// The one place the Memory Manager records its result.
void set_mem_error(OSErr err) { t_memError = err; }

} // namespace lv

using namespace lv;

void SetGrowZone(GrowZoneUPP growZone) { g_growZone = growZone; }

Handle NewHandle(Size byteCount) { return new_handle(byteCount, false); }
Handle NewHandleClear(Size byteCount) { return new_handle(byteCount, true); }

Handle NewEmptyHandle()
{
    Handle h = new_handle_with_block(nullptr, 0);
    lv::set_mem_error(h ? noErr : memFullErr);
    return h;
}

Handle TempNewHandle(Size byteCount, OSErr* resultCode)
{
    Handle h = NewHandle(byteCount);
    if (resultCode)
        *resultCode = MemError();
    return h;
}

void DisposeHandle(Handle h)
{
    HandleEntry* e = live_entry(h);
    if (!e)
        return;
    auto& t = table();
    std::lock_guard lock(t.mutex);
    std::free(e->ptr);
    *e = HandleEntry {};
    t.freeRefs.push_back(h.ref());
    --t.live;
    lv::set_mem_error(noErr);
}

void TempDisposeHandle(Handle h, OSErr* resultCode)
{
    DisposeHandle(h);
    if (resultCode)
        *resultCode = MemError();
}

Size GetHandleSize(Handle h)
{
    HandleEntry* e = live_entry(h);
    if (!e)
        return 0;
    lv::set_mem_error(noErr);
    return e->ptr ? e->size : 0;
}

void SetHandleSize(Handle h, Size newSize)
{
    HandleEntry* e = live_entry(h);
    if (!e)
        return;
    if (newSize < 0) {
        fail(paramErr);
        return;
    }
    if (!e->ptr) {
        fail(nilHandleErr); // an emptied handle is reallocated, not resized
        return;
    }
    if (newSize == e->size) {
        lv::set_mem_error(noErr);
        return;
    }
    std::size_t bytes = std::max<std::size_t>(std::size_t(newSize), 1);
    if (e->flags & kLockedBit) {
        if (newSize > e->size && (allocation_refused(bytes) || malloc_usable_size(e->ptr) < bytes)) {
            fail(memFullErr);
            return;
        }
        e->size = newSize;
        lv::set_mem_error(noErr);
        return;
    }
    char* block;
    if (g_moveOnResize) {
        block = allocate_block(bytes, false);
        if (block)
            std::memcpy(block, e->ptr, std::size_t(std::min(e->size, newSize)));
    } else if (allocation_refused(bytes)) {
        block = nullptr;
    } else if (newSize > e->size && malloc_usable_size(e->ptr) >= bytes) {
        block = e->ptr; // room left by an earlier growth
    } else {
        // A handle grown record by record (point lists, streams) would be moved on every
        // step: a growth takes an eighth more than asked, so a long run of appends moves
        // the block only every few steps.
        const std::size_t room = newSize > e->size ? bytes + bytes / 8 : bytes;
        block = static_cast<char*>(std::realloc(e->ptr, room));
        if (!block && room > bytes)
            block = static_cast<char*>(std::realloc(e->ptr, bytes));
    }
    if (!block) {
        fail(memFullErr);
        return;
    }
    if (g_moveOnResize)
        std::free(e->ptr);
    rebind_block(*e, block, newSize);
    lv::set_mem_error(noErr);
}

void EmptyHandle(Handle h)
{
    HandleEntry* e = live_entry(h);
    if (!e)
        return;
    if (e->flags & kLockedBit) {
        fail(memLockedErr);
        return;
    }
    char* old = e->ptr;
    rebind_block(*e, nullptr, 0);
    std::free(old);
    lv::set_mem_error(noErr);
}

void ReallocateHandle(Handle h, Size byteCount)
{
    HandleEntry* e = live_entry(h);
    if (!e)
        return;
    if (e->flags & kLockedBit) {
        fail(memLockedErr);
        return;
    }
    char* block = byteCount >= 0 ? allocate_block(std::size_t(byteCount), false) : nullptr;
    if (!block) {
        fail(byteCount < 0 ? paramErr : memFullErr);
        return;
    }
    char* old = e->ptr;
    rebind_block(*e, block, byteCount);
    std::free(old);
    lv::set_mem_error(noErr);
}

void HLock(Handle h)
{
    if (HandleEntry* e = live_entry(h)) {
        e->flags |= kLockedBit;
        ++e->lockDepth;
        lv::set_mem_error(noErr);
    }
}

void HLockHi(Handle h) { HLock(h); }

void HUnlock(Handle h)
{
    if (HandleEntry* e = live_entry(h)) {
        e->flags &= ~kLockedBit;
        e->lockDepth = 0;
        lv::set_mem_error(noErr);
    }
}

void HPurge(Handle h) { set_state_bit(h, kPurgeableBit, true); }

void HNoPurge(Handle h) { set_state_bit(h, kPurgeableBit, false); }

SInt8 HGetState(Handle h)
{
    HandleEntry* e = live_entry(h);
    if (!e)
        return 0;
    lv::set_mem_error(noErr);
    return SInt8(e->flags);
}

void HSetState(Handle h, SInt8 flags)
{
    if (HandleEntry* e = live_entry(h)) {
        UInt8 f = UInt8(flags) & (kLockedBit | kPurgeableBit | kResourceBit);
        if ((f & kLockedBit) && !(e->flags & kLockedBit))
            ++e->lockDepth;
        if (!(f & kLockedBit))
            e->lockDepth = 0;
        e->flags = f;
        lv::set_mem_error(noErr);
    }
}

void HSetRBit(Handle h) { set_state_bit(h, kResourceBit, true); }

void HClrRBit(Handle h) { set_state_bit(h, kResourceBit, false); }

void MoveHHi(Handle h)
{
    if (HandleEntry* e = live_entry(h))
        lv::set_mem_error((e->flags & kLockedBit) ? memLockedErr : noErr);
}

// Rare enough to walk the table: an index by address would cost every allocation, resize
// and disposal a hash update.
Handle RecoverHandle(Ptr p)
{
    auto& t = table();
    std::lock_guard lock(t.mutex);
    for (UInt32 ref = 1; p && ref < t.nextRef; ++ref) {
        const HandleEntry* chunk = t.chunks[ref >> kChunkShift];
        const HandleEntry& e = chunk[ref & (kChunkSize - 1)];
        if (e.live && e.ptr == p) {
            lv::set_mem_error(noErr);
            return Handle::from_ref(ref);
        }
    }
    lv::set_mem_error(memWZErr);
    return nullptr;
}

long Munger(Handle h, long offset, const void* ptr1, long len1, const void* ptr2, long len2)
{
    HandleEntry* e = live_entry(h);
    if (!e || offset < 0 || offset > e->size) {
        if (e)
            fail(paramErr);
        return -1;
    }
    long size = e->size;
    long at = offset;
    if (ptr1 && len1 > 0) {
        const char* found = nullptr;
        if (len1 <= size - offset) {
            for (long i = offset; i + len1 <= size; ++i) {
                if (std::memcmp(*h + i, ptr1, std::size_t(len1)) == 0) {
                    found = *h + i;
                    break;
                }
            }
        }
        if (!found) {
            lv::set_mem_error(noErr);
            return -1;
        }
        at = long(found - *h);
    } else if (len1 < 0 || len1 > size - offset) {
        len1 = size - offset;
    }
    if (!ptr2) {
        lv::set_mem_error(noErr);
        return at; // search only
    }
    if (len2 < 0)
        len2 = 0;
    long newSize = size - len1 + len2;
    if (newSize > size) {
        SetHandleSize(h, Size(newSize));
        if (MemError() != noErr)
            return -1;
    }
    char* base = *h;
    std::memmove(base + at + len2, base + at + len1, std::size_t(size - at - len1));
    std::memmove(base + at, ptr2, std::size_t(len2));
    if (newSize < size)
        SetHandleSize(h, Size(newSize));
    lv::set_mem_error(noErr);
    return at + len2;
}

OSErr PtrToHand(const void* srcPtr, Handle* dstHndl, long size)
{
    if (!dstHndl || size < 0)
        return fail(paramErr);
    Handle h = NewHandle(Size(size));
    if (!h)
        return MemError();
    std::memcpy(*h, srcPtr, std::size_t(size));
    *dstHndl = h;
    return noErr;
}

OSErr PtrToXHand(const void* srcPtr, Handle dstHndl, long size)
{
    if (!live_entry(dstHndl))
        return MemError();
    if (size < 0)
        return fail(paramErr);
    Size old = GetHandleSize(dstHndl);
    if (!*dstHndl) {
        ReallocateHandle(dstHndl, Size(size));
    } else {
        SetHandleSize(dstHndl, Size(size));
    }
    if (MemError() != noErr)
        return MemError();
    (void)old;
    std::memcpy(*dstHndl, srcPtr, std::size_t(size));
    return noErr;
}

OSErr PtrAndHand(const void* ptr1, Handle hand2, long size)
{
    HandleEntry* e = live_entry(hand2);
    if (!e)
        return MemError();
    if (size < 0)
        return fail(paramErr);
    Size old = e->size;
    if (!e->ptr)
        ReallocateHandle(hand2, Size(size));
    else
        SetHandleSize(hand2, old + Size(size));
    if (MemError() != noErr)
        return MemError();
    std::memmove(*hand2 + (e->ptr ? old : 0), ptr1, std::size_t(size));
    return noErr;
}

OSErr HandToHand(Handle* theHndl)
{
    if (!theHndl)
        return fail(paramErr);
    HandleEntry* e = live_entry(*theHndl);
    if (!e)
        return MemError();
    Handle copy = NewHandle(e->size);
    if (!copy)
        return MemError();
    if (e->size)
        std::memcpy(*copy, e->ptr, std::size_t(e->size));
    *theHndl = copy;
    return noErr;
}

OSErr HandAndHand(Handle hand1, Handle hand2)
{
    HandleEntry* e1 = live_entry(hand1);
    if (!e1)
        return MemError();
    // Copy first: hand1 and hand2 may be the same handle.
    std::string bytes(e1->ptr ? e1->ptr : "", std::size_t(e1->ptr ? e1->size : 0));
    return PtrAndHand(bytes.data(), hand2, long(bytes.size()));
}

Ptr NewPtr(Size byteCount)
{
    if (byteCount < 0) {
        fail(paramErr);
        return nullptr;
    }
    char* block = allocate_block(kPtrHeader + std::size_t(byteCount), false);
    if (!block) {
        fail(memFullErr);
        return nullptr;
    }
    std::memcpy(block, &byteCount, sizeof byteCount);
    lv::set_mem_error(noErr);
    return block + kPtrHeader;
}

Ptr NewPtrClear(Size byteCount)
{
    Ptr p = NewPtr(byteCount);
    if (p)
        std::memset(p, 0, std::size_t(byteCount));
    return p;
}

void DisposePtr(Ptr p)
{
    if (p)
        std::free(p - kPtrHeader);
    lv::set_mem_error(noErr);
}

Size GetPtrSize(Ptr p)
{
    if (!p) {
        fail(nilHandleErr);
        return 0;
    }
    Size size;
    std::memcpy(&size, p - kPtrHeader, sizeof size);
    lv::set_mem_error(noErr);
    return size;
}

void SetPtrSize(Ptr p, Size newSize)
{
    // A pointer block never moves: it can only shrink or grow within its allocation.
    if (!p || newSize < 0) {
        fail(paramErr);
        return;
    }
    if (kPtrHeader + std::size_t(newSize) > malloc_usable_size(p - kPtrHeader)) {
        fail(memFullErr);
        return;
    }
    std::memcpy(p - kPtrHeader, &newSize, sizeof newSize);
    lv::set_mem_error(noErr);
}

void BlockMove(const void* srcPtr, void* destPtr, Size byteCount)
{
    if (byteCount > 0)
        std::memmove(destPtr, srcPtr, std::size_t(byteCount));
}

void BlockMoveData(const void* srcPtr, void* destPtr, Size byteCount) { BlockMove(srcPtr, destPtr, byteCount); }

void BlockZero(void* destPtr, Size byteCount)
{
    if (byteCount > 0)
        std::memset(destPtr, 0, std::size_t(byteCount));
}

OSErr MemError() { return t_memError; }

namespace {

long read_available_memory()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    long long value = 0;
    std::string unit;
    while (meminfo >> key >> value >> unit) {
        if (key == "MemAvailable:")
            return long(std::min<long long>(value * 1024, 0x7FFFFFFF));
    }
    return 0x7FFFFFFF;
}

}

long FreeMem()
{
    // Drawing asks before every world it makes (thousands of times for one page of many
    // objects), and each reading parses a kernel file: a reading stays good for a few
    // milliseconds, far less than the system's figure takes to change by much.
    constexpr long long kFreshFor = 20'000'000; // nanoseconds
    static std::atomic<long long> s_readAt { -kFreshFor };
    static std::atomic<long> s_available { 0 };
    const long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch()).count();
    if (now - s_readAt.load(std::memory_order_acquire) < kFreshFor)
        return s_available.load(std::memory_order_relaxed);
    const long available = read_available_memory();
    s_available.store(available, std::memory_order_relaxed);
    s_readAt.store(now, std::memory_order_release);
    return available;
}

long TempFreeMem() { return FreeMem(); }

long MaxMem(Size* grow)
{
    if (grow)
        *grow = 0;
    return FreeMem();
}

Size CompactMem(Size) { return Size(FreeMem()); }
void ReserveMem(Size) { lv::set_mem_error(noErr); }
void MoreMasters() { lv::set_mem_error(noErr); }
