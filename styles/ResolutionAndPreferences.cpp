/*
 * Converts between resolutions and popup items through one table, saves the preferences record as
 * a resource and shows its custom text size in a menu. Saving first folds the current settings
 * into the record in memory, so that record stays updated even when the write fails.
 */
#include "styles/ResolutionAndPreferences.h"

#include "platform/files/Resources.h"
#include "platform/toolbox/Menus.h"
#include "foundation/AlertRequests.h"
#include "foundation/PreferencesRecord.h"
#include "styles/ResourceReplacement.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr SInt32 kResolutions[13] = { 72, 75, 144, 150, 216, 225, 288, 300, 360, 375, 400, 600, 1200 };

UInt16 word_at(std::size_t offset)
{
    UInt16 w;
    std::memcpy(&w, gPreferencesRecord + offset, 2);
    return w;
}

void set_word_at(std::size_t offset, UInt16 w) { std::memcpy(gPreferencesRecord + offset, &w, 2); }

} // namespace

SInt16 ResolutionToMenuItem(SInt32 dpi)
{
    // Starts at 1 because 72 and unknown values both end as item 1. For 300 the index is 7 and the
    // item 8, which MenuItemToResolution turns back into 300.
    for (SInt16 i = 1; i < 13; ++i)
        if (kResolutions[i] == dpi)
            return SInt16(i + 1);
    return 1;
}

SInt32 MenuItemToResolution(SInt16 item) { return item >= 2 && item <= 13 ? kResolutions[item - 1] : 72; }

OSErr WritePreferencesRecordResource()
{
    // Keeps the low 12 bits. The format choice goes above bit 12 and the option box into it:
    // choice 2 with the box on gives 0x5000.
    UInt16 w32 = word_at(32) & 0x0FFF;
    w32 |= UInt16(gSavePanelFormatChoice << 13);
    w32 |= UInt16((gSavePanelOptionBox & 1) << 12);
    set_word_at(32, w32);
    set_word_at(34, UInt16((word_at(34) & ~3u) | (gStartupFlagHigh & 1) << 1 | (gStartupFlagLow & 1)));
    set_word_at(18, UInt16((word_at(18) & ~1u) | (gDocumentFileOption & 1)));
    const OSType signature = FOUR_CHAR_CODE("ZQX2");
    std::memcpy(gPreferencesRecord + 12, &signature, 4);
    const SInt32 version = 822;
    std::memcpy(gPreferencesRecord + 90, &version, 4);

    Handle record = NewHandle(kPreferencesRecordBytes);
    if (!record)
        return memFullErr;
    std::memcpy(*record, gPreferencesRecord, kPreferencesRecordBytes);
    // The old record is replaced only once the new one is written, so a failed save
    // never leaves the file without preferences.
    OSErr err = lv::replace_resource_with_copy(record, kPreferencesResourceType, kPreferencesResourceID);
    // The replacement stores its own copy, so this handle is disposed on success and failure
    // alike.
    DisposeHandle(record);
    if (err != noErr) {
        ShowOSErrorAlert(err);
        return err;
    }
    return noErr;
}

void LabelCustomSizeMenuItem()
{
    if (!gSecondSizeMenu)
        return;
    Str255 text;
    // The count snprintf returns becomes the Pascal length byte; a byte value needs three digits
    // at most.
    text[0] = UInt8(std::snprintf(reinterpret_cast<char*>(text + 1), 254, "%u", unsigned(gPreferencesRecord[1])));
    SetMenuItemText(gSecondSizeMenu, 20, text);
}
