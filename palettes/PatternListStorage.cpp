/*
 * Stores 128 consecutive user patterns of gPatternTable in the current resource file as two 'PAT#'
 * lists of 64, the first half under ID 103 and the second under ID 100. An existing resource is
 * resized and overwritten, a missing one is added.
 */
#include "palettes/PatternListStorage.h"

#include "platform/core/Memory.h"
#include "platform/files/Resources.h"
#include "render/RectUtilities.h"

#include <cstring>

namespace {

constexpr ResType kPatternListType = FOUR_CHAR_CODE("PAT#");
constexpr SInt16 kListLength = 64;

OSErr save_list(ResID id, const Pattern* first)
{
    // A two-byte count and 64 patterns of 8 bytes: 2 + 512 = 514 bytes.
    constexpr Size bytes = 2 + kListLength * 8;
    Handle stored = Get1Resource(kPatternListType, id);
    const bool added = !stored;
    if (added)
        stored = NewHandle(bytes);
    else
        SetHandleSize(stored, bytes);
    if (!stored || MemError() != noErr) {
        if (stored && !added)
            ReleaseResource(stored);
        return memFullErr;
    }
    auto* b = reinterpret_cast<UInt8*>(*stored);
    b[0] = 0;
    b[1] = UInt8(kListLength);
    for (SInt16 i = 0; i < kListLength; ++i)
        std::memcpy(b + 2 + i * 8, first[i].pat, 8);
    if (added) {
        AddResource(stored, kPatternListType, id, reinterpret_cast<const UInt8*>("\0"));
        if (OSErr err = ResError()) {
            // AddResource failed, so the handle still belongs to this function; after success it
            // belongs to the Resource Manager and goes through ReleaseResource.
            DisposeHandle(stored);
            return err;
        }
    } else {
        ChangedResource(stored);
    }
    WriteResource(stored);
    const OSErr err = ResError();
    ReleaseResource(stored);
    return err;
}

}

OSErr SavePatternTables()
{
    if (!gPatternTable)
        return noErr;
    OSErr err = save_list(103, gPatternTable + kUserPatternFirstEntry);
    const OSErr second = save_list(100, gPatternTable + kUserPatternFirstEntry + kListLength);
    // The second list is tried even when the first fails; the first error wins.
    return err ? err : second;
}
