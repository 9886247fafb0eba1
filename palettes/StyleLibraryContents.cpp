/*
 * Sizes and fills the in-memory style blocks, and writes such blocks back to the library file as
 * 'STYL' resources. A block is a header with two counts and a capacity, followed by StyleRecord
 * entries. Counts read from a block are limited by its real size before they decide how much is
 * copied.
 */
#include "palettes/StyleLibraryContents.h"

#include "documents/ui/StyleLibraryThumbnails.h"
#include "platform/files/Resources.h"
#include "foundation/files/LibraryFiles.h"
#include "styles/DefaultStyleSet.h"
#include "styles/StyleLibrary.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr Size kEntryBytes = Size(sizeof(StyleRecord));

// Entries a 'STYL' block holds, by its size and by the count it states.
SInt32 entries_in(Handle source)
{
    if (!source || !*source || GetHandleSize(source) < kStyleSetHeaderBytes)
        return 0;
    SInt16 stated;
    std::memcpy(&stated, *source + 2, sizeof stated);
    const SInt32 room = SInt32((GetHandleSize(source) - kStyleSetHeaderBytes) / kEntryBytes);
    // A block that states 40 entries but has room for 10 yields 10; a negative count yields 0.
    return std::clamp<SInt32>(stated, 0, room);
}

// Makes the block when it is null, otherwise resizes it. Added bytes are cleared in both cases, so
// new entries start as zeros.
OSErr size_block(Handle* block, Size bytes)
{
    if (!*block) {
        *block = NewHandleClear(bytes);
        return *block ? noErr : memFullErr;
    }
    const Size old = GetHandleSize(*block);
    SetHandleSize(*block, bytes);
    if (MemError() != noErr)
        return memFullErr;
    if (bytes > old)
        std::memset(**block + old, 0, std::size_t(bytes - old));
    return noErr;
}

// Expects a block already sized for `capacity` entries. Without a source the entries stay as they
// are and just the header fields change. A source with fewer than `count` entries replaces the
// leading ones.
void fill_library(Handle block, SInt16 count, SInt16 capacity, Handle source)
{
    if (source) {
        const SInt32 available = entries_in(source);
        // The leading records travel with the entries.
        if (GetHandleSize(source) >= kStyleSetHeaderBytes)
            std::memcpy(*block + kStyleSetLeadingRecord, *source + kStyleSetLeadingRecord,
                std::size_t(kStyleSetHeaderBytes - kStyleSetLeadingRecord));
        const SInt32 copied = std::min<SInt32>(available, count);
        std::memcpy(*block + kStyleSetHeaderBytes, *source + kStyleSetHeaderBytes, std::size_t(copied * kEntryBytes));
    }
    std::memcpy(*block, &count, sizeof count);
    std::memcpy(*block + 2, &count, sizeof count);
    std::memcpy(*block + 4, &capacity, sizeof capacity);
}

}

OSErr SetStyleLibraryContents(SInt16 count, SInt16 spare, Handle mainSource, Handle parallelSource)
{
    count = std::max<SInt16>(count, 0);
    spare = std::max<SInt16>(spare, 0);
    // The sum is formed in 32 bits and capped: count 32000 with spare 1000 gives a capacity of
    // 32767, not a negative number.
    const SInt16 capacity = SInt16(std::min<SInt32>(SInt32(count) + spare, 0x7FFF));
    const Size bytes = kStyleSetHeaderBytes + Size(capacity) * kEntryBytes;
    // Both blocks keep their old size unless both can take the new one.
    const Size oldMain = gStyleLibrary ? GetHandleSize(gStyleLibrary) : 0;
    if (OSErr err = size_block(&gStyleLibrary, bytes))
        return err;
    if (OSErr err = size_block(&gStyleThumbnailLibrary, bytes)) {
        if (oldMain > 0)
            SetHandleSize(gStyleLibrary, oldMain);
        return err;
    }
    // Filling starts after both resizes have succeeded, so a memory error returns before any
    // source entry is copied.
    fill_library(gStyleLibrary, count, capacity, mainSource);
    fill_library(gStyleThumbnailLibrary, count, capacity, parallelSource);
    return noErr;
}

// Writes from memory to the file: each flag selects one block to store under its own ID. A failure
// in the first block does not stop the second, and the first error is the one returned.
OSErr LoadStyleResource(Boolean writeMain, Boolean writeParallel)
{
    if (gStyleLibraryRefNum == -1 || !gStyleLibrary)
        return resFNotFound;
    const SInt16 saved = CurResFile();
    UseResFile(gStyleLibraryRefNum);
    OSErr result = noErr;
    const std::pair<Handle, ResID> sets[] = { { writeMain ? gStyleLibrary : nullptr, gStyleSetID },
        { writeParallel ? gParallelStyleLibrary : nullptr, SInt16(gStyleSetID + kParallelStyleSetOffset) } };
    for (auto [block, id] : sets) {
        if (!block)
            continue;
        // Only the entries in use are stored; spare room in the block is left out.
        const Size bytes = kStyleSetHeaderBytes + Size(entries_in(block)) * kEntryBytes;
        Handle stored = Get1Resource(FOUR_CHAR_CODE("STYL"), id);
        if (!stored) {
            stored = NewHandle(bytes);
            if (!stored) {
                result = memFullErr;
                continue;
            }
            std::memcpy(*stored, *block, std::size_t(bytes));
            AddResource(stored, FOUR_CHAR_CODE("STYL"), id, reinterpret_cast<const UInt8*>("\0"));
        } else {
            SetHandleSize(stored, bytes);
            if (MemError() != noErr) {
                result = memFullErr;
                ReleaseResource(stored);
                continue;
            }
            // SetHandleSize may move the data, so the handle is dereferenced after it.
            std::memcpy(*stored, *block, std::size_t(bytes));
            ChangedResource(stored);
        }
        // Catches an error of either AddResource or ChangedResource, before WriteResource replaces
        // the ResError value.
        if (ResError() != noErr && result == noErr)
            result = ResError();
        WriteResource(stored);
        if (ResError() != noErr && result == noErr)
            result = ResError();
        ReleaseResource(stored);
    }
    UseResFile(saved);
    FlushOpenResourceFiles();
    return result;
}
