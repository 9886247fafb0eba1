/*
 * Looks up distortion records in the resource files and loads an object's distortion settings into
 * the shared gDistortionSettings. The object supplies level, offset and resource ID; the record's
 * leading count then gives the frame count and the phase.
 */
#include "documents/records/DistortionLibrary.h"

#include "cocoa/text/CocoaTypes.h"
#include "platform/files/Resources.h"

#include <algorithm>
#include <cstring>

// A missing resource is not an error: the result stays noErr and the record is null, so callers
// must test the handle.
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
    // Division drops a partial last frame. A stored count of 12 with room for 8 whole frames
    // answers 8.
    return SInt32(std::min<Size>(count, room));
}

void LoadWackySettingsFromObject(ObjectRecHandle object)
{
    if (!object) {
        // Without an object only the menu item is reset; the other settings keep their values.
        gDistortionSettings.menuItem = 1;
        return;
    }
    // Copied out, because loading the resource can move the object's block.
    const ZQObjAuxInfo aux = (*object)->zqExtraInfo;
    gDistortionSettings.level = aux.wackyLevelSetting;
    gDistortionSettings.offset = aux.wackyOffsetSetting;
    // ID 1001 gives item 2 and 1002 gives item 3; IDs up to 1000 share item 1.
    gDistortionSettings.menuItem = aux.staticWackyResID <= 1000 ? 1 : SInt16(aux.staticWackyResID - 999);
    Handle record = nullptr;
    (void)GetDistortionLibraryRecord(SInt16(aux.staticWackyResID), &record); // always noErr
    SInt16 count = 1;
    if (record && *record && GetHandleSize(record) >= kDistortionRecordHeaderSize) {
        HLock(record);
        std::memcpy(&count, *record, sizeof count);
        HUnlock(record);
    }
    if (record)
        ReleaseResource(record);
    gDistortionSettings.frameCount = count;
    // The offset wraps within the frames: offset 7 with 5 frames gives phase 2. A count below 1
    // gives 0 and avoids dividing by zero.
    gDistortionSettings.phase = count < 1 ? 0 : SInt16(aux.wackyOffsetSetting % count);
}
