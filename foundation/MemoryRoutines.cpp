/*
 * The fills, search, spreading and sort work only on memory the caller passes in, while the
 * scratch stacks are state shared by the whole program. NewScratchStacks has to run before a push
 * can succeed. A caller that may leave values behind notes the top pointer first and later unwinds
 * to it. Nothing here locks, so use of the stacks from several threads needs outside ordering.
 */
#include "foundation/MemoryRoutines.h"
#include "platform/core/Memory.h"

#include <cstring>
#include <utility>

void FillBytes(UInt8 value, void* dest, SInt32 count)
{
    // A negative count would become an enormous size_t in the cast.
    if (count > 0)
        std::memset(dest, value, std::size_t(count));
}

void FillLongs(UInt32 value, void* dest, SInt32 count)
{
    auto* p = static_cast<unsigned char*>(dest);
    // The count is in 4-byte units; memcpy lets dest be unaligned.
    for (SInt32 i = 0; i < count; ++i)
        std::memcpy(p + std::size_t(i) * 4, &value, 4);
}

void OrLongs(UInt32 mask, void* dest, SInt32 count)
{
    auto* p = static_cast<unsigned char*>(dest);
    for (SInt32 i = 0; i < count; ++i) {
        UInt32 w;
        std::memcpy(&w, p + std::size_t(i) * 4, 4);
        w |= mask;
        std::memcpy(p + std::size_t(i) * 4, &w, 4);
    }
}

void ZeroBytes(void* dest, SInt32 count) { FillBytes(0, dest, count); }

SInt32 SearchBytes(const void* buffer, SInt32 length, SInt32 start, const void* pattern, SInt32 patternLength)
{
    // Sunday's variant of Boyer-Moore-Horspool: the shift comes from the byte after the window.
    const auto* buf = static_cast<const UInt8*>(buffer);
    const auto* pat = static_cast<const UInt8*>(pattern);
    const SInt32 m = patternLength;
    if (m < 1 || length < m || start < 0)
        return -1;
    SInt32 shift[256];
    // A byte absent from the pattern lets the window jump wholly past it, m + 1 places.
    for (SInt32& s : shift)
        s = m + 1;
    // Later positions overwrite earlier ones, so the rightmost occurrence decides: for "abca", a
    // gets 1, b 3, c 2 and other bytes 5.
    for (SInt32 i = 0; i < m; ++i)
        shift[pat[i]] = m - i;
    // The length counts from start: start 10, length 8 and a 3-byte pattern give 15, whose window
    // ends at byte 17.
    const SInt32 last = start + length - m;
    for (SInt32 p = start; p <= last;) {
        if (buf[p] == pat[0] && std::memcmp(buf + p + 1, pat + 1, std::size_t(m - 1)) == 0)
            return p;
        // Must come before the shift, which reads the byte after the window; here that byte lies
        // outside the region.
        if (p == last)
            return -1;
        p += shift[buf[p + m]];
    }
    return -1;
}

SInt32 SearchBytesFromStart(const void* buffer, SInt32 length, const void* pattern, SInt32 patternLength)
{
    return SearchBytes(buffer, length, 0, pattern, patternLength);
}

void DistributeEvenly(SInt16* slots, SInt32 total, SInt32 count)
{
    // A count of 0 or less is treated as 1, so slots needs room for at least one value.
    if (count <= 0)
        count = 1;
    SInt32 q = total / count;
    for (SInt32 i = 0; i < count; ++i)
        slots[i] = SInt16(q);
    SInt32 r = total - q * count;
    while (r > 0) {
        // The step is count / r rounded up. A total of 17 over 5 slots gives q 3, r 2 and step 3,
        // so slots 0 and 3 gain one: 4, 3, 3, 4, 3.
        SInt32 step = count / r + (count % r != 0 ? 1 : 0);
        for (SInt32 i = 0; i < count && r > 0; i += step) {
            ++slots[i];
            --r;
        }
    }
}

void SortLongsWithShorts(SInt32* keys, SInt16* companions, SInt32 count)
{
    for (SInt32 i = 0; i + 1 < count; ++i) {
        for (SInt32 j = i + 1; j < count; ++j) {
            // Sorts ascending by signed value; equal keys are not exchanged.
            if (keys[i] > keys[j]) {
                std::swap(keys[i], keys[j]);
                std::swap(companions[i], companions[j]);
            }
        }
    }
}

// ---- Scratch stacks ----------------------------------------------------------------

namespace {
// 80 bytes make 40 slots and 3200 bytes make 400 doubles, each less the unused base slot.
constexpr SInt32 kShortStackBytes = 80;
constexpr SInt32 kDoubleStackBytes = 3200;

template<typename T>
struct ScratchStack {
    T* base = nullptr;
    T* top = nullptr;
    SInt32 capacity = 0; // slots including the unused base slot

    SInt16 push(T v)
    {
        // With 40 slots, a push is refused once top is 39 above base.
        if (!base || top - base + 1 >= capacity)
            return -1;
        *++top = v;
        return 0;
    }
    T pop()
    {
        // A stored −1 looks the same as an empty stack, so check the depth where that matters.
        if (!base || top == base)
            return T(-1);
        return *top--;
    }
    SInt32 depth() const { return SInt32(top - base); }
    void unwind(const T* saved)
    {
        // Only ever lowers top, and stops at base if the saved position is not met on the way
        // down.
        while (base && top != saved && top != base)
            --top;
    }
};

ScratchStack<SInt16> g_shorts;
ScratchStack<double> g_doubles;
}

void NewScratchStacks()
{
    // If allocation fails, base stays null and capacity 0, so pushes fail. Dispose existing stacks
    // before calling again, as their pointers are overwritten here.
    g_shorts.base = g_shorts.top = reinterpret_cast<SInt16*>(NewPtrClear(kShortStackBytes));
    g_shorts.capacity = g_shorts.base ? kShortStackBytes / SInt32(sizeof(SInt16)) : 0;
    g_doubles.base = g_doubles.top = reinterpret_cast<double*>(NewPtrClear(kDoubleStackBytes));
    g_doubles.capacity = g_doubles.base ? kDoubleStackBytes / SInt32(sizeof(double)) : 0;
}

void DisposeScratchStacks()
{
    DisposePtr(reinterpret_cast<Ptr>(g_shorts.base));
    DisposePtr(reinterpret_cast<Ptr>(g_doubles.base));
    // Clearing the pointers makes later pushes fail; tops saved earlier are no longer valid.
    g_shorts = {};
    g_doubles = {};
}

SInt16 PushScratchShort(SInt16 value) { return g_shorts.push(value); }
SInt16 PopScratchShort() { return g_shorts.pop(); }
void ClearScratchShorts() { g_shorts.top = g_shorts.base; }
SInt32 ScratchShortDepth() { return g_shorts.depth(); }
// savedTop must come from ScratchShortTop on the current allocation, or the subtraction has no
// meaning.
SInt32 ScratchShortDepthAbove(const SInt16* savedTop) { return SInt32(g_shorts.top - savedTop); }
void UnwindScratchShorts(const SInt16* savedTop) { g_shorts.unwind(savedTop); }
const SInt16* ScratchShortTop() { return g_shorts.top; }
SInt16 PushScratchDouble(double value) { return g_doubles.push(value); }
double PopScratchDouble() { return g_doubles.pop(); }
void ClearScratchDoubles() { g_doubles.top = g_doubles.base; }
SInt32 ScratchDoubleDepth() { return g_doubles.depth(); }
SInt32 ScratchDoubleDepthAbove(const double* savedTop) { return SInt32(g_doubles.top - savedTop); }
void UnwindScratchDoubles(const double* savedTop) { g_doubles.unwind(savedTop); }
const double* ScratchDoubleTop() { return g_doubles.top; }
