/*
 * Reads and writes the default web link as a 'STR ' resource, looked up in one file at a time.
 * Reading tries the current resource file, then the program's own, then falls back to a built-in
 * address. Saving works on whichever file is current, so the caller must have chosen it
 * beforehand.
 */
#include "tools/DefaultWebLink.h"

#include "platform/core/Memory.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "shell/ApplicationResourceFile.h"
#include "shell/ErrorAlerts.h"
#include "shell/PreferencesFile.h"
#include "shell/PreferencesRecord.h"

#include <cstring>

Str255 gDefaultWebLink = { 0 };

namespace {

constexpr ResType kStringType = FOUR_CHAR_CODE("STR ");
constexpr const char* kBuiltInLink = "https://www.example.com/";

// The length byte must fit the block: "abc" needs 4 bytes, and a block of 3 with that length byte
// is turned down with `out` untouched.
bool copy_string(Handle h, Str255 out)
{
    if (!h || !*h || GetHandleSize(h) < 1)
        return false;
    const UInt8 length = UInt8(**h);
    if (GetHandleSize(h) < Size(length) + 1)
        return false;
    std::memcpy(out, *h, std::size_t(length) + 1);
    return true;
}

bool record_is_current()
{
    OSType tag;
    std::memcpy(&tag, gPreferencesRecord + 12, sizeof tag);
    return tag == kPreferencesTag;
}

}

void GetDefaultWebLink(Str255 link, Boolean factory)
{
    if (!factory && record_is_current()) {
        Handle own = Get1Resource(kStringType, kDefaultWebLinkID);
        const bool found = copy_string(own, link);
        if (own)
            ReleaseResource(own);
        if (found)
            return;
    }
    const SInt16 saved = CurResFile();
    // Get1Resource searches just the current file, so the program's file is made current for this
    // one lookup and the caller's is put back at once.
    UseResFile(gAppResFile > 0 ? gAppResFile : lv::application_resource_file());
    Handle shipped = Get1Resource(kStringType, kDefaultWebLinkID);
    UseResFile(saved);
    const bool found = copy_string(shipped, link);
    if (shipped)
        ReleaseResource(shipped);
    if (!found)
        lv::set_pstring(link, kBuiltInLink);
}

void SaveDefaultWebLink(ConstStr255Param link)
{
    if (!link || link[0] == 0)
        return;
    const Size bytes = Size(link[0]) + 1;
    Handle stored = Get1Resource(kStringType, kDefaultWebLinkID);
    if (stored) {
        // Changed in place: the stored link is never gone while the new one is written.
        SetHandleSize(stored, bytes);
        if (MemError() != noErr) {
            ReleaseResource(stored);
            ShowOSErrorAlert(memFullErr);
            return;
        }
        // Dereferenced only after the resize, which may have moved the block.
        std::memcpy(*stored, link, std::size_t(bytes));
        ChangedResource(stored);
    } else {
        stored = NewHandle(bytes);
        if (!stored) {
            ShowOSErrorAlert(memFullErr);
            return;
        }
        std::memcpy(*stored, link, std::size_t(bytes));
        AddResource(stored, kStringType, kDefaultWebLinkID, reinterpret_cast<const UInt8*>("\0"));
        // Until AddResource succeeds the handle is an ordinary one, freed with DisposeHandle;
        // afterwards it belongs to the file and is let go with ReleaseResource.
        if (OSErr err = ResError()) {
            DisposeHandle(stored);
            ShowOSErrorAlert(err);
            return;
        }
    }
    WriteResource(stored);
    // Read before the release, whose own result would replace it.
    const OSErr err = ResError();
    ReleaseResource(stored);
    if (err)
        ShowOSErrorAlert(err);
}

void lv::reset_default_web_link() { gDefaultWebLink[0] = 0; }
