/*
 * Finds, checks and removes the thumbnail pictures that style library entries refer to by resource
 * id. Lookups for display read the ids from gStyleLibrary, while removal and purging decide by
 * gStyleThumbnailLibrary. A picture can be shared, so both removal paths ask IsThumbnailIdInUse
 * before they call remove_picture.
 */
#include "documents/ui/StyleLibraryThumbnails.h"

#include "foundation/ResetRegistry.h"
#include "foundation/files/LibraryFiles.h"
#include "shell/window/MenuTables.h"
#include "styles/StyleLibrary.h"

#include <algorithm>
#include <cstring>
#include <vector>

Handle gStyleThumbnailLibrary = nullptr;
Handle& gParallelStyleLibrary = gStyleThumbnailLibrary;

namespace {

constexpr ResType kPictType = FOUR_CHAR_CODE("PICT");
constexpr Size kCountOffset = 2;
// Entry -1: the record slot that ends where entry 0 begins.
constexpr Size kEntryMinusOne = kStyleLibraryFirstEntry - Size(sizeof(StyleRecord));

// The entry count, no more than the record holds.
SInt32 entry_count(Handle library)
{
    if (!library || GetHandleSize(library) < kStyleLibraryFirstEntry)
        return 0;
    SInt16 count;
    std::memcpy(&count, *library + kCountOffset, sizeof count);
    const SInt32 room = SInt32((GetHandleSize(library) - kStyleLibraryFirstEntry) / Size(sizeof(StyleRecord)));
    // A stored count of 10 in a block with room for 7 records gives 7, and a negative count gives
    // 0, so the entries walked stay inside the handle.
    return std::clamp<SInt32>(count, 0, room);
}

// Entry `index` (-1 is the slot before entry 0), or false when the record has none.
bool entry_of(Handle library, SInt32 index, StyleRecord* out)
{
    if (!library || index < -1 || index >= entry_count(library))
        return false;
    const Size at = index < 0 ? kEntryMinusOne : kStyleLibraryFirstEntry + Size(index) * Size(sizeof(StyleRecord));
    std::memcpy(out, *library + at, sizeof *out);
    return true;
}

// Removes every 'PICT' `id` of file `refNum` (the current file); stops at one the file
// refuses to give up (a protected resource).
void remove_picture(ResID id, ResFileRefNum refNum)
{
    for (;;) {
        Handle h = Get1Resource(kPictType, id);
        if (!h || HomeResFile(h) != refNum)
            return;
        RemoveResource(h);
        // A picture that couldn't be removed would be found again on every pass, so the loop has
        // to end here. The handle is still a resource and is released, not disposed of.
        if (ResError() != noErr) {
            ReleaseResource(h);
            return;
        }
        // A removed resource leaves its handle to the caller. The loop then looks again, in case
        // the file holds another picture under the same id.
        DisposeHandle(h);
    }
}

} // namespace

SInt32 GetLibraryStyleThumbnailID(SInt32 index, Boolean wantText)
{
    const SInt32 count = entry_count(gStyleLibrary);
    if (count == 0)
        return 0;
    // With 5 entries, index 7 gives entry 2 and index -3 gives entry 0.
    index = std::max<SInt32>(index, 0) % count;
    StyleRecord entry;
    if (!entry_of(gStyleLibrary, index, &entry))
        return 0;
    if (wantText && entry.textThumbnailResID != 0)
        return entry.textThumbnailResID;
    return entry.panelThumbnailResID;
}

ResID FindUnusedResourceID(ResFileRefNum refNum, ResID start, ResType type)
{
    const ResFileRefNum saved = CurResFile();
    UseResFile(refNum);
    // With loading off, the lookups find out whether an id exists without reading its data. It has
    // to be turned on again before returning, since the setting is global.
    SetResLoad(false);
    ResID id = start;
    for (int tries = 0; tries < 65536; ++tries) {
        Handle h = Get1Resource(type, id);
        if (!h)
            break;
        ReleaseResource(h);
        // Counting in unsigned 16 bits makes 32767 go on to -32768, so all 65536 ids are tried
        // once from any start.
        id = ResID(UInt16(id) + 1);
        if (tries == 65535)
            id = start;
    }
    SetResLoad(true);
    UseResFile(saved);
    return id;
}

Boolean IsThumbnailIdInUse(Handle library, SInt32 skip, SInt16 id)
{
    if (id == 0)
        return false;
    const SInt32 count = entry_count(library);
    for (SInt32 i = -1; i < count; ++i) {
        StyleRecord entry;
        if (i == skip || !entry_of(library, i, &entry))
            continue;
        if (entry.textThumbnailResID == id || entry.panelThumbnailResID == id)
            return true;
    }
    return false;
}

void RemoveStyleThumbnailPicts(SInt16 index, Boolean removeText, Boolean removePanel)
{
    StyleRecord entry;
    if (!entry_of(gStyleThumbnailLibrary, index, &entry))
        return;
    const bool which[2] = { bool(removeText), bool(removePanel) };
    const SInt16 ids[2] = { entry.textThumbnailResID, entry.panelThumbnailResID };
    for (int k = 0; k < 2; ++k) {
        // The entry itself is skipped in the check, as its own reference would otherwise always
        // keep the picture.
        if (!which[k] || ids[k] == 0 || IsThumbnailIdInUse(gStyleThumbnailLibrary, index, ids[k]))
            continue;
        remove_picture(ids[k], gStyleLibraryRefNum);
    }
}

void PurgeUnusedStyleThumbnails()
{
    if (gStyleLibraryRefNum < 0)
        return;
    const ResFileRefNum saved = CurResFile();
    UseResFile(gStyleLibraryRefNum);
    SetResLoad(false);
    // Ids are collected first and removed afterwards: removing during the walk would shift the
    // index of the pictures still to come, and some would be passed over.
    std::vector<ResID> unused;
    const SInt16 count = Count1Resources(kPictType);
    for (SInt16 i = 1; i <= count; ++i) {
        Handle h = Get1IndResource(kPictType, i);
        if (!h)
            continue;
        ResID id;
        ResType type;
        Str255 name;
        GetResInfo(h, &id, &type, name);
        ReleaseResource(h);
        // No entry slot has index -2, so none is skipped and every reference counts. Id 0 means
        // "no thumbnail" in an entry, so a picture stored under it is unused.
        if (id == 0 || !IsThumbnailIdInUse(gStyleThumbnailLibrary, -2, id))
            unused.push_back(id);
    }
    for (ResID id : unused)
        remove_picture(id, gStyleLibraryRefNum);
    SetResLoad(true);
    UseResFile(saved);
}

void RemoveResourceIfInFile(Handle resource, ResFileRefNum refNum)
{
    if (!resource || HomeResFile(resource) != refNum)
        return;
    RemoveResource(resource);
    DisposeHandle(resource);
}

namespace lv {
void reset_style_thumbnail_library()
{
    if (gStyleThumbnailLibrary)
        DisposeHandle(gStyleThumbnailLibrary);
    // Cleared so that a second reset, or a lookup before the next load, finds no library.
    gStyleThumbnailLibrary = nullptr;
}
const lv::RegisterReset g_reset_style_thumbnail_library("style thumbnail library", 320, reset_style_thumbnail_library);
}

MenuRef GetStyleLibraryMenu()
{
    return gMenuHandles[kStyleLibraryMenuSlot];
}
