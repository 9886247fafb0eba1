/*
 * Loads the preferences record, colour list, styles and pattern tables into the program's globals
 * and writes them back, as chosen by a PreferenceParts set. OpenPreferencesFile finds or creates
 * the file, has ReadPreferenceParts do the work and closes it again. A new file is filled from the
 * defaults, and one whose record has another tag is deleted and made again in a second pass.
 * Resources are looked up in the current resource file, so code that switches files with
 * UseResFile must restore the former one.
 */
#include "shell/prefs/PreferencesFile.h"

#include "documents/DocumentServices.h"
#include "documents/records/PageSetupRecord.h"
#include "foundation/files/LibraryFiles.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "palettes/PaletteServices.h"
#include "render/RenderServices.h"
#include "foundation/files/ApplicationResourceFile.h"
#include "styles/PatternTables.h"
#include "foundation/PreferencesRecord.h"
#include "styles/StyleServices.h"
#include "styles/DocumentColorList.h"
#include "styles/ResolutionAndPreferences.h"
#include "tools/ToolServices.h"

#include <cstdio>
#include <cstring>
#include <string>

// Set when open_or_create makes and opens a new file, and cleared once OpenPreferencesFile has
// written the defaults, so they are written once.
UInt8 gPreferencesFileCreated;

namespace {

// ApplyHalftoneDefaults reads up to byte 15 + 23 * 2 = 61, so a shorter resource must not reach
// it.
constexpr Size kHalftoneDefaultsBytes = 62;
constexpr Size kEmptyColorListBytes = 46;

// `at` is a byte offset, not a word index: 42 means bytes 42 and 43. Copying avoids any need for
// alignment.
UInt16 record_word(std::size_t at)
{
    UInt16 w;
    std::memcpy(&w, gPreferencesRecord + at, 2);
    return w;
}

void set_record_word(std::size_t at, UInt16 w) { std::memcpy(gPreferencesRecord + at, &w, 2); }

// The tag at byte 12 tells a record of the current format from an older one.
OSType record_tag()
{
    OSType tag;
    std::memcpy(&tag, gPreferencesRecord + 12, 4);
    return tag;
}

// A resource of the current file only, at least `bytes` long; null otherwise.
Handle get_own_resource(ResType type, ResID id, Size bytes)
{
    Handle h = Get1Resource(type, id);
    // A resource that is too short counts as missing, because the callers copy or read a fixed
    // number of bytes from it.
    if (h && (!*h || GetHandleSize(h) < bytes)) {
        ReleaseResource(h);
        return nullptr;
    }
    return h;
}

// The program's own resource file (opened on the Resource Manager's first use, before
// start-up records it).
SInt16 application_file() { return gAppResFile > 0 ? gAppResFile : lv::application_resource_file(); }

// The same from the program's own file.
Handle get_application_resource(ResType type, ResID id, Size bytes)
{
    // The lookup covers the current file only, so the program's file is made current for this one
    // call. The caller releases the handle.
    const SInt16 saved = CurResFile();
    UseResFile(application_file());
    Handle h = get_own_resource(type, id, bytes);
    UseResFile(saved);
    return h;
}

// A file that is not a readable resource file is renamed "<name> (damaged)" (or with a
// number) so the user keeps it, and its place is free for a new file.
OSErr set_damaged_file_aside(const FSSpec& fileSpec)
{
    const std::string name = lv::pstring_to_std(fileSpec.name);
    for (int n = 1; n <= 20; ++n) {
        // The name is cut to 40 characters so that the longest suffix, \" (damaged 20)\" with 13,
        // gives 53 and fits the 63 characters of an FSSpec name.
        std::string aside = name.substr(0, 40) + (n == 1 ? " (damaged)" : " (damaged " + std::to_string(n) + ")");
        Str255 asideName;
        lv::set_pstring(asideName, aside);
        FSSpec probe;
        // fnfErr means that the name is free. Any other result moves on to the next number, and
        // after twenty the function gives up with dupFNErr.
        if (FSMakeFSSpec(fileSpec.vRefNum, fileSpec.parID, asideName, &probe) == fnfErr)
            return FSpRename(&fileSpec, asideName);
    }
    return dupFNErr;
}

ResFileRefNum open_or_create(const FSSpec& fileSpec, bool exists)
{
    if (!exists) {
        FSpCreateResFile(&fileSpec, kPreferencesCreator, kPreferencesFileType, 0);
        if (ResError() != noErr)
            return kResFileNotOpened;
        ResFileRefNum ref = FSpOpenResFile(&fileSpec, fsRdWrPerm);
        // The flag depends on the open, not just on the creation, since the defaults can be
        // written only into an open file.
        if (ref != kResFileNotOpened)
            gPreferencesFileCreated = 1;
        return ref;
    }
    return FSpOpenResFile(&fileSpec, fsRdWrPerm);
}

// Only looks whether the current file has a template of its own, under either type, and releases
// it at once. LoadDocTemplate gets 0 if there is one and 1 if not.
void load_doc_template()
{
    Handle own = Get1Resource(FOUR_CHAR_CODE("docX"), kDocTemplateResourceID);
    if (!own)
        own = Get1Resource(FOUR_CHAR_CODE("docC"), kDocTemplateResourceID);
    const bool inFile = own != nullptr;
    if (own)
        ReleaseResource(own);
    LoadDocTemplate(Boolean(inFile ? 0 : 1));
}

}

PreferenceParts PreferenceParts::reading(bool record, bool colours, bool styles, bool patterns)
{
    PreferenceParts p;
    p.flags[0] = record, p.flags[1] = colours, p.flags[2] = styles, p.flags[3] = patterns;
    return p;
}

// Uses flags[5] to flags[8], which ReadPreferenceParts tests as parts 6 to 9; the reading set uses
// flags[0] to flags[3], tested as parts 1 to 4.
PreferenceParts PreferenceParts::writing(bool record, bool colours, bool styles, bool patterns)
{
    PreferenceParts p;
    p.flags[5] = record, p.flags[6] = colours, p.flags[7] = styles, p.flags[8] = patterns;
    return p;
}

OSErr lv::preferences_file_spec(FSSpec* fileSpec)
{
    SInt16 vRef = 0;
    SInt32 dirID = 0;
    if (OSErr err = FindFolder(kOnSystemDisk, kPreferencesFolderType, kCreateFolder, &vRef, &dirID))
        return err;
    Str255 name;
    GetIndString(name, 256, kPreferencesFileNameMessage);
    // GetIndString gives an empty string when the resource is missing, and the built-in name then
    // takes its place.
    if (name[0] == 0)
        lv::set_pstring(name, "Lettrovane Preferences");
    const OSErr err = FSMakeFSSpec(vRef, dirID, name, fileSpec);
    // A file that does not exist yet is no error here: FSMakeFSSpec has filled in the
    // specification, and it can be used to create the file.
    return err == fnfErr ? OSErr(noErr) : err;
}

OSErr OpenPreferencesFile(const PreferenceParts& parts)
{
    gPreferencesRefNum = 0;
    FSSpec fileSpec;
    if (OSErr err = lv::preferences_file_spec(&fileSpec))
        return err;
    OSErr result = noErr;
    // The second pass runs only after a file with an outdated record was deleted, and it then
    // creates a new one.
    for (int pass = 1; pass <= 2; ++pass) {
        FSSpec probe;
        bool exists = FSMakeFSSpec(fileSpec.vRefNum, fileSpec.parID, fileSpec.name, &probe) == noErr;
        ResFileRefNum ref = open_or_create(fileSpec, exists);
        if (ref == kResFileNotOpened && exists) {
            // Not a resource file we can read: kept aside, and a new one made from the
            // defaults in its place.
            std::fprintf(stderr, "Lettrovane: the preferences file could not be read (error %d); it is kept as "
                                 "\"%s (damaged)\" and the defaults are used.\n",
                int(ResError()), lv::pstring_to_std(fileSpec.name).c_str());
            if (set_damaged_file_aside(fileSpec) != noErr)
                break;
            ref = open_or_create(fileSpec, false);
        }
        // If the open failed but ResError reports nothing, fnfErr stands in, so a failure is not
        // returned as success.
        result = ref == kResFileNotOpened ? (ResError() ? ResError() : OSErr(fnfErr)) : OSErr(noErr);
        if (result) {
            // Without a file the program still runs on its own defaults.
            if (parts.has(1) && record_tag() != kPreferencesTag) {
                // With the program's file current, LoadPreferencesRecord finds the record there at
                // once and skips the document template.
                const SInt16 saved = CurResFile();
                UseResFile(application_file());
                LoadPreferencesRecord();
                UseResFile(saved);
            }
            break;
        }
        gPreferencesRefNum = ref;
        if (OSErr err = ReadPreferenceParts(ref, parts); err && !result)
            result = err;
        // A new file gets all four parts, whichever ones the caller asked for. The halftone
        // defaults go into the record first so that they are written with it.
        if (gPreferencesFileCreated) {
            ApplyHalftoneDefaults();
            if (OSErr err = ReadPreferenceParts(ref, PreferenceParts::writing(true, true, true, true)); err && !result)
                result = err;
        }
        const bool current = record_tag() == kPreferencesTag;
        CloseResFile(ref);
        gPreferencesRefNum = 0;
        // Only the call that made the file writes the defaults into it.
        gPreferencesFileCreated = 0;
        // Without part 1 the record was not read, so its tag says nothing about this file.
        // Stopping at pass 2 prevents an endless loop if the new record lacks the tag too.
        if (!parts.has(1) || current || pass == 2)
            break;
        // A record of an older format: the file is made again from the defaults.
        if (OSErr err = FSpDelete(&fileSpec)) {
            result = err;
            break;
        }
    }
    return result;
}

OSErr ReadPreferenceParts(SInt16 refNum, const PreferenceParts& parts)
{
    const SInt16 saved = CurResFile();
    UseResFile(refNum);
    OSErr result = noErr;
    // Keeps the first error and lets the later parts run, so one failed write does not stop the
    // others.
    auto note = [&](OSErr err) {
        if (err && !result)
            result = err;
    };
    if (parts.has(1)) {
        LoadPreferencesRecord();
        GetDefaultWebLink(gDefaultWebLink, false);
    }
    if (parts.has(2))
        LoadColorListPreference();
    if (parts.has(3))
        LoadPreferenceStyles(gStyleSetID);
    if (parts.has(4))
        LoadPatternTablesPreference();
    if (parts.has(6)) {
        note(WritePreferencesRecordResource());
        note(WriteDocTemplateResource());
        note(SaveDefaultWebLink(gDefaultWebLink));
    }
    if (parts.has(7) && gColorList)
        note(WriteColorListResource(gColorList, kPreferencesColorListID));
    // The style sets live in the style library, not in this file; without an open library
    // there is nothing to write.
    if (parts.has(8) && gStyleLibraryRefNum != -1) {
        // The style library call runs with the caller's resource file current; the preferences
        // file is selected again for the pattern tables that follow.
        UseResFile(saved);
        note(LoadStyleResource(true, true));
        UseResFile(refNum);
    }
    if (parts.has(9))
        note(SavePatternTables());
    UseResFile(saved);
    return result;
}

// Tries the current file, then the program's own file, then builds a cleared record with tag and
// version. It returns 1 in each case, so the result does not tell which source was used.
SInt16 LoadPreferencesRecord()
{
    if (Handle h = get_own_resource(kPreferencesResourceType, kPreferencesResourceID, Size(kPreferencesRecordBytes))) {
        std::memcpy(gPreferencesRecord, *h, kPreferencesRecordBytes);
        ReleaseResource(h);
    } else {

        Handle defaults = get_application_resource(kPreferencesResourceType, kPreferencesResourceID,
            Size(kPreferencesRecordBytes));
        if (defaults) {
            std::memcpy(gPreferencesRecord, *defaults, kPreferencesRecordBytes);
            ReleaseResource(defaults);
        } else {
            // The program's own resources are missing too: a record of its own making.
            std::memset(gPreferencesRecord, 0, kPreferencesRecordBytes);
            // The tag lets this record pass the format test in OpenPreferencesFile.
            const OSType tag = kPreferencesTag;
            std::memcpy(gPreferencesRecord + 12, &tag, 4);
            const SInt32 version = 822;
            std::memcpy(gPreferencesRecord + 90, &version, 4);
        }
        // Reached only when the current file had no complete record; one that was read from it
        // keeps its own halftone values.
        ApplyHalftoneDefaults();
    }
    if (CurResFile() != application_file())
        load_doc_template();
    return 1;
}

SInt16 LoadColorListPreference()
{
    OSErr err = noErr;
    ColorListHandle list = ReadColorListResource(kPreferencesColorListID, &err);
    // Without a stored list, a cleared one of the minimum size is used.
    if (!list)
        list = ColorListHandle(NewHandleClear(kEmptyColorListBytes));
    if (!list)
        return 1; // out of memory: the list in use stays
    // The old list is disposed of only now that its replacement exists.
    if (gColorList)
        DisposeHandle(gColorList);
    gColorList = list;
    ValidateColorListScreens(gColorList);
    return 1;
}

SInt16 LoadPatternTablesPreference()
{
    InitPatternTable();
    LoadPatternTables(gPatternTable, 0);
    return 1;
}

void ApplyHalftoneDefaults()
{
    Handle h = get_application_resource(kHalftoneDefaultsType, kHalftoneDefaultsID, kHalftoneDefaultsBytes);
    if (h) {
        const UInt8* b = reinterpret_cast<const UInt8*>(*h);
        // Packs the low three bits of four bytes into one word, the first highest. Values 1, 2, 3
        // and 4 give 512 + 128 + 24 + 4 = 668.
        const UInt16 w38 = UInt16((b[3] & 7) << 9 | (b[5] & 7) << 6 | (b[7] & 7) << 3 | (b[9] & 7));
        set_record_word(38, w38);
        // Clears the top six bits for two more three-bit values and keeps the low ten. With 5 and
        // 3 the new bits are 0xAC00, so an old word of 0x0123 becomes 0xAD23.
        UInt16 w40 = UInt16(record_word(40) & ~0xFC00u);
        w40 |= UInt16((b[11] & 7) << 13 | (b[13] & 7) << 10);
        set_record_word(40, w40);
        // Copies 24 words, stored high byte first in the resource, to offsets 42 to 88. The last
        // one ends at byte 89, just before the version at 90.
        for (int i = 0; i < 24; ++i)
            set_record_word(42 + std::size_t(i) * 2, UInt16(b[14 + i * 2] << 8 | b[15 + i * 2]));
        ReleaseResource(h);
    }
    // These three changes are made even when the halftone resource is missing.
    set_record_word(18, UInt16(record_word(18) & ~2u));
    set_record_word(102, 0);
    set_record_word(104, 0);
}

// Forgets the file number and the creation flag; it does not close a file.
void lv::reset_preferences_file()
{
    gPreferencesRefNum = 0;
    gPreferencesFileCreated = 0;
}
