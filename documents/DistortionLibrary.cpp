/*
 * Fetches distortion records by id and counts the whole frames a record's block holds, so that a
 * caller can step through them within the block.
 */
#include "documents/DistortionLibrary.h"

#include "platform/files/Resources.h"

#include <algorithm>
#include <cstring>

OSErr GetDistortionLibraryRecord(SInt16 id, Handle* record)
{
    if (!record)
        return noErr;
    *record = nullptr;
    if (id == 0)
        return noErr;
    *record = GetResource(kDistortionLibraryType, id);
    return noErr;
}

SInt32 CountDistortionRecordFrames(Handle record)
{
    if (!record || !*record)
        return 0;
    const Size size = GetHandleSize(record);
    if (size < kDistortionRecordHeaderSize)
        return 0;
    SInt16 count;
    std::memcpy(&count, *record, sizeof count);
    if (count <= 0)
        return 0;
    // A count larger than the block is never trusted: only frames that are there count.
    const Size room = (size - kDistortionRecordHeaderSize) / kDistortionRecordFrameSize;
    // A count of 5 in a 50-byte block gives min(5, 48 / 16) = 3 frames.
    return SInt32(std::min<Size>(count, room));
}
