#include "shell/LibraryResourceFiles.h"

#include "documents/DocumentServices.h"
#include "foundation/files/FileCopying.h"
#include "foundation/files/FileHelpers.h"
#include "foundation/files/ProgramFolders.h"
#include "palettes/PaletteServices.h"
#include "palettes/StyleLibraryResources.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/Processes.h"
#include "platform/toolbox/Sound.h"
#include "foundation/files/ApplicationResourceFile.h"
#include "shell/menus/MenuBar.h"
#include "foundation/PreferencesRecord.h"
#include "styles/StyleRecord.h"
#include "styles/StyleServices.h"
#include "styles/StyleLibrary.h"
#include "styles/DefaultStyleSet.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>
#include "documents/records/RecordServices.h"
#include "styles/StyleRecordRepair.h"

FSSpec gStyleLibraryCopySpec {};
FSSpec gStyleLibrarySpec {};
Handle gDefaultStyleSet = nullptr;

namespace {

constexpr SInt16 kLibraryProblemAlert = 424;
constexpr SInt16 kLibraryInUseAlert = 492;
constexpr SInt16 kFolderProblemSuffixItem = 9;
constexpr SInt16 kLibraryProblemSuffixItem = 12;
constexpr SInt16 kSpareStyleSlots = 10;
constexpr Size kEntryBytes = Size(sizeof(StyleRecord));

struct LibraryRow {
    SInt16 nameItem;
    SInt16* refNum;
    SInt32 minimumVersion;
};

// In the order they are opened; the error code of a row is its name item.
const LibraryRow kLibraries[] = {
    { 4, &gStyleLibraryRefNum, 5 },
    { 5, &gLibraryRefNum5, 5 },
    { 6, &gLibraryRefNum6, 7 },
    { 7, &gImageLibraryRefNum2, 5 },
    { 8, &gLibraryRefNum8, 5 },
    { 3, &gImageLibraryRefNum, 5 },
};

SInt16 application_file() { return gAppResFile > 0 ? gAppResFile : lv::application_resource_file(); }

// The library file's own 'LVer' 128 first long, or -1.
SInt32 library_version()
{
    Handle h = Get1Resource(kLibraryVersionType, kLibraryVersionID);
    if (!h)
        return -1;
    SInt32 version = -1;
    if (*h && GetHandleSize(h) >= 4)
        std::memcpy(&version, *h, sizeof version);
    ReleaseResource(h);
    return version;
}

// Opens the row's file: 0, or the row's code (for item 5 the open's error when the file is
// open for writing elsewhere or locked). `unreadable` is set when the file would not open
// as a resource file at all; one open elsewhere or locked is not, being the user's own.
SInt16 open_library_file(const LibraryRow& row, const FSSpec& fileSpec, bool* unreadable)
{
    *unreadable = false;
    const ResFileRefNum ref = FSpOpenResFile(&fileSpec, fsRdWrPerm);
    if (ref == kResFileNotOpened) {
        const OSErr err = ResError();
        const bool inUse = err == opWrErr || err == permErr;
        *unreadable = !inUse;
        return row.nameItem == 5 && inUse ? err : row.nameItem;
    }
    *row.refNum = ref;
    const SInt16 saved = CurResFile();
    UseResFile(ref);
    const SInt32 version = library_version();
    UseResFile(saved);
    return version >= row.minimumVersion ? 0 : row.nameItem;
}

SInt16 open_library(const LibraryRow& row, SInt32 libraryID)
{
    Str255 name;
    GetIndString(name, kFolderNamesListID, row.nameItem);
    if (name[0] == 0)
        return row.nameItem;
    name[0] = std::min<UInt8>(name[0], row.nameItem == 4 ? 61 : 63);
    FSSpec fileSpec;
    const OSErr found = FSMakeFSSpec(0, libraryID, name, &fileSpec);
    if (found != noErr && found != fnfErr)
        return row.nameItem;
    if (row.nameItem == 4)
        gStyleLibrarySpec = fileSpec;
    bool unreadable = true;
    const SInt16 result = found == noErr ? open_library_file(row, fileSpec, &unreadable) : row.nameItem;
    // A library that is missing, or damaged so that it does not open, would stop every
    // start from here on: the program's own copy takes its place (a damaged file is kept
    // as it is among the replaced items) and is opened instead. A library of too old a
    // format, or one open for writing elsewhere or locked, is refused as it is.
    if (unreadable && RestoreLibraryFileFromBundle(&fileSpec) == noErr)
        return open_library_file(row, fileSpec, &unreadable);
    return result;
}

SInt32 style_stamp()
{
    SInt32 stamp;
    std::memcpy(&stamp, gPreferencesRecord + kStyleFormatStampOffset, sizeof stamp);
    return stamp;
}

void set_style_stamp(SInt32 stamp) { std::memcpy(gPreferencesRecord + kStyleFormatStampOffset, &stamp, sizeof stamp); }

SInt16 set_count(Handle set)
{
    if (!set || !*set || GetHandleSize(set) < kStyleSetHeaderBytes)
        return 0;
    SInt16 stated;
    std::memcpy(&stated, *set + 2, sizeof stated);
    const Size room = (GetHandleSize(set) - kStyleSetHeaderBytes) / kEntryBytes;
    return SInt16(std::clamp<Size>(stated, 0, room));
}

// A library whose styles this program cannot read: the user is told which library, and
// the program ends without touching it.
[[noreturn]] void unreadable_style_library()
{
    ReportLibraryProblem(4);
    ExitToShell();
}

void remove_every(ResType type, ResID id)
{
    while (Handle h = Get1Resource(type, id)) {
        RemoveResource(h);
        if (ResError() != noErr)
            break;
        DisposeHandle(h);
    }
}

// Adds a copy of the default set to the current file under `id`; the copy stays in the
// file's map and is written at once.
void add_default_set(ResID id)
{
    if (!gDefaultStyleSet)
        return;
    Handle copy = gDefaultStyleSet;
    if (HandToHand(&copy) != noErr)
        return;
    AddResource(copy, kStyleSetType, id, reinterpret_cast<const UInt8*>("\0"));
    if (ResError() != noErr) {
        DisposeHandle(copy);
        return;
    }
    WriteResource(copy);
    ReleaseResource(copy);
}

// The entries of a set stored before the current style format (older records).
bool set_is_outdated(Handle set)
{
    SInt16 version;
    std::memcpy(&version, *set + kStyleSetHeaderBytes, sizeof version);
    return version < kCurrentStyleVersion;
}

// The set `id` of the current file, checked; a missing or empty set, or with `test` one
// of an older format, is made again from the defaults. Null when none can be had.
Handle read_set(ResID id, bool test)
{
    Handle set = Get1Resource(kStyleSetType, id);
    if (set && set_count(set) > 0 && !lv::style_set_is_readable(set)) {
        ReleaseResource(set);
        unreadable_style_library();
    }
    if (set && (set_count(set) == 0 || (test && set_is_outdated(set)))) {
        ReleaseResource(set);
        remove_every(kStyleSetType, id);
        set = nullptr;
    }
    if (!set) {
        add_default_set(id);
        set = Get1Resource(kStyleSetType, id);
    }
    return set;
}

void repair_record(StyleRecord* s)
{
    if (s->mainFillTileInfo.numHorTiles > 60)
        InitStyleRecordExtension(s);
    if (s->mainFillTextureType.fillKind() == 2 && s->mainFillImage > 0) {
        const SInt32 n = s->mainFill - 258;
        // An image of the built-in list is named by its place in the list; any other
        // image is gone, so the part falls back to a pattern fill.
        if (n >= 0 && n < 28)
            s->mainFillImage = -n;
        else
            s->mainFillTextureType.set_fillKind(1);
    }
}

void repair_block(Handle block)
{
    if (!block || GetHandleSize(block) < kStyleSetHeaderBytes)
        return;
    const SInt16 count = set_count(block);
    repair_record(reinterpret_cast<StyleRecord*>(*block + kStyleSetSlotMinusOne));
    for (SInt16 i = 0; i < count; ++i)
        repair_record(reinterpret_cast<StyleRecord*>(*block + kStyleSetHeaderBytes + Size(i) * kEntryBytes));
}

// Without a style library the program still draws with its own defaults.
void load_defaults_only()
{
    if (gDefaultStyleSet)
        (void)SetStyleLibraryContents(set_count(gDefaultStyleSet), kSpareStyleSlots, gDefaultStyleSet, gDefaultStyleSet);
}

void keep_default_set()
{
    if (gDefaultStyleSet)
        DisposeHandle(gDefaultStyleSet);
    gDefaultStyleSet = nullptr;
    const SInt16 saved = CurResFile();
    UseResFile(application_file());
    Handle defaults = Get1Resource(kStyleSetType, kDefaultStyleSetID);
    UseResFile(saved);
    if (defaults && set_count(defaults) > 0) {
        DetachResource(defaults);
        gDefaultStyleSet = defaults;
        return;
    }
    if (defaults)
        ReleaseResource(defaults);
    // The program's resource file lacks its defaults: the same set, made here.
    gDefaultStyleSet = NewDefaultStyleSet();
}

}

void lv::library_problem_message(SInt16 code, Str255 message)
{
    GetIndString(message, kFolderNamesListID, code);
    Str255 suffix;
    GetIndString(suffix, kFolderNamesListID, code <= 2 ? kFolderProblemSuffixItem : kLibraryProblemSuffixItem);
    const std::size_t room = std::min<std::size_t>(suffix[0], std::size_t(255 - message[0]));
    std::memcpy(message + 1 + message[0], suffix + 1, room);
    message[0] = UInt8(message[0] + room);
}

void ReportLibraryProblem(SInt16 code)
{
    if (code == 0)
        return;
    if (code == opWrErr || code == permErr) {
        StopAlert(kLibraryInUseAlert, nullptr);
        return;
    }
    Str255 message;
    lv::library_problem_message(code, message);
    ParamText(message, nullptr, nullptr, nullptr);
    StopAlert(kLibraryProblemAlert, nullptr);
}

bool lv::style_set_is_readable(Handle set)
{
    if (!set || !*set || GetHandleSize(set) < kStyleSetHeaderBytes + 2)
        return false;
    SInt16 version;
    std::memcpy(&version, *set + kStyleSetHeaderBytes, sizeof version);
    return version >= kOldestLibraryStyleVersion && version <= kNewestLibraryStyleVersion;
}

SInt16 OpenLibraryResourceFiles()
{
    FSSpec folder;
    if (FindOrInstallDocumentsFolder(&folder) < 0)
        return 1;
    const SInt32 libraryID = FindOrInstallLibraryFolder(&folder);
    if (libraryID < 0)
        return 2;
    if (FindLibrarySubfolder10(&folder) < 0)
        return 10;
    if (FindLibrarySubfolder11(&folder) < 0)
        return 11;
    SInt16 savedVRefNum = 0;
    SInt32 savedDirID = 0;
    (void)SaveAndSetDefaultDirectory(kLVVolumeRefNum, libraryID, &savedVRefNum, &savedDirID); // names below carry the folder
    SInt16 result = 0;
    for (const LibraryRow& row : kLibraries) {
        if (*row.refNum != -1)
            continue; // already open from an earlier call
        if ((result = open_library(row, libraryID)) != 0)
            break;
    }
    (void)SetDefaultDirectory(savedVRefNum, savedDirID); // restoring the caller's default changes nothing on failure
    return result;
}

void CloseLibraryResourceFiles()
{
    for (const LibraryRow& row : kLibraries)
        if (*row.refNum != -1) {
            CloseResFile(*row.refNum);
            *row.refNum = -1;
        }
}

Boolean IsStyleLibraryCopyValid(const FSSpec* copySpec)
{
    if (gStyleLibraryRefNum == -1)
        return false;
    SInt16 savedVRefNum = 0;
    SInt32 savedDirID = 0;
    if (copySpec)
        (void)SaveAndSetDefaultDirectory(copySpec->vRefNum, copySpec->parID, &savedVRefNum, &savedDirID);
    const SInt16 saved = CurResFile();
    UseResFile(gStyleLibraryRefNum);
    const SInt32 version = library_version();
    UseResFile(saved);
    if (copySpec)
        (void)SetDefaultDirectory(savedVRefNum, savedDirID);
    return version >= 5;
}

void RebuildStyleLibraryMenus()
{
    BuildStyleLibraryMenu(gMenuHandles[kStyleLibraryMenuSlot], kStyleMenuFirstEntryItem);
    BuildStyleLibraryMenu(gPopupMenus[kStylePopupMenuSlot], kStylePopupMenuFirstEntryItem);
    // The dialogs' style library popup (menu 295) lists the styles from item 3 too.
    BuildStyleLibraryMenu(gColorTableMenus[1], kStylePopupMenuFirstEntryItem);
}

namespace {

SInt16 load_preference_styles(SInt16 setID)
{
    keep_default_set();
    if (gStyleLibraryRefNum == -1) {
        load_defaults_only();
        return 1;
    }
    const SInt16 saved = CurResFile();
    UseResFile(gStyleLibraryRefNum);
    // Until the preferences say the sets were tested, sets of an older format are made
    // again from the defaults (a user's current sets are kept whatever the stamp says).
    const bool test = style_stamp() < kStyleFormatStamp;
    Handle main = read_set(setID, test);
    Handle parallel = read_set(SInt16(setID + kParallelStyleSetOffset), test);
    if (main) {
        const SInt16 count = set_count(main);
        const SInt16 have = parallel ? std::min(set_count(parallel), count) : 0;
        if (SetStyleLibraryContents(count, kSpareStyleSlots, main, have > 0 ? parallel : main) == noErr && have > 0
            && have < count) {
            // The thumbnail set runs parallel to the main one: entries it lacks are the
            // main set's own.
            std::memcpy(*gParallelStyleLibrary + kStyleSetHeaderBytes + Size(have) * kEntryBytes,
                *gStyleLibrary + kStyleSetHeaderBytes + Size(have) * kEntryBytes,
                std::size_t(Size(count - have) * kEntryBytes));
        }
        set_style_stamp(kStyleFormatStamp);
    } else {
        load_defaults_only();
    }
    if (main)
        ReleaseResource(main);
    if (parallel)
        ReleaseResource(parallel);
    repair_block(gStyleLibrary);
    repair_block(gParallelStyleLibrary);
    RebuildStyleLibraryMenus();
    PurgeUnusedStyleThumbnails();
    UseResFile(saved);
    FlushOpenResourceFiles();
    return 1;
}

const lv::InstallUpwardCall g_install_load_preference_styles(lv::load_preference_styles, load_preference_styles);

constexpr SInt32 kLibraryCopyBufferSize = 2 * 1024 * 1024;
constexpr SInt32 kOldestStyleLibraryVersion = 5;

bool file_exists(const FSSpec& fileSpec)
{
    FInfo info {};
    return FSpGetFInfo(&fileSpec, &info) == noErr;
}

// A library file that opens and carries a format this program reads.
bool is_sound_library(const FSSpec& fileSpec)
{
    const ResFileRefNum ref = FSpOpenResFile(&fileSpec, fsRdPerm);
    if (ref == kResFileNotOpened)
        return false;
    const SInt16 saved = CurResFile();
    UseResFile(ref);
    const SInt32 version = library_version();
    UseResFile(saved);
    CloseResFile(ref);
    return version >= kOldestStyleLibraryVersion;
}

void close_style_library()
{
    if (gStyleLibraryRefNum != -1) {
        CloseResFile(gStyleLibraryRefNum);
        gStyleLibraryRefNum = -1;
    }
}

}

OSErr OpenStyleLibraryWorkingCopy()
{
    if (gStyleLibrarySpec.name[0] == 0)
        return fnfErr;
    close_style_library();
    FSSpec copy = gStyleLibrarySpec;
    lv::set_pstring(copy.name, lv::pstring_to_std(gStyleLibrarySpec.name) + "_T", 63);
    if (file_exists(copy)) {
        // A run that did not quit left its edits here: they are kept when the copy is a
        // sound library (the copy then holds the old library), and the copy goes.
        if (is_sound_library(copy))
            (void)FSpExchangeFiles(&copy, &gStyleLibrarySpec); // a failed exchange keeps the library as it was
        if (OSErr err = FSpDelete(&copy))
            return err;
    }
    std::vector<char> buffer;
    try {
        buffer.resize(std::size_t(kLibraryCopyBufferSize));
    } catch (const std::bad_alloc&) {
        return memFullErr;
    }
    FSSpec folder = gStyleLibrarySpec;
    folder.name[0] = 0;
    OSErr err = CopyFileToFolder(&gStyleLibrarySpec, &folder, copy.name, buffer.data(), kLibraryCopyBufferSize, false);
    if (err)
        return err;
    gStyleLibraryCopySpec = copy;
    const ResFileRefNum ref = FSpOpenResFile(&gStyleLibraryCopySpec, fsRdWrPerm);
    if (ref == kResFileNotOpened)
        return ResError() ? ResError() : OSErr(fnfErr);
    gStyleLibraryRefNum = ref;
    return noErr;
}

OSErr ExchangeStyleLibraryWorkingCopy()
{
    if (gStyleLibraryCopySpec.name[0] == 0 || gStyleLibraryRefNum == -1)
        return fnfErr;
    const bool valid = IsStyleLibraryCopyValid(&gStyleLibraryCopySpec);
    // Written out and closed first, so the exchange moves what the run edited.
    close_style_library();
    if (!valid)
        return mapReadErr;
    OSErr err = FSpExchangeFiles(&gStyleLibraryCopySpec, &gStyleLibrarySpec);
    if (err)
        return err;
    if (FSpDelete(&gStyleLibraryCopySpec) != noErr)
        SysBeep(1);
    gStyleLibraryCopySpec = {};
    return noErr;
}

void lv::reset_library_resource_files()
{
    CloseLibraryResourceFiles();
    gStyleLibrarySpec = {};
    gStyleLibraryCopySpec = {};
    gStyleSetID = kFirstStyleSetID;
    // The sets loaded from the library go with it.
    if (gStyleLibrary)
        DisposeHandle(gStyleLibrary);
    gStyleLibrary = nullptr;
    if (gParallelStyleLibrary)
        DisposeHandle(gParallelStyleLibrary);
    gParallelStyleLibrary = nullptr;
    if (gDefaultStyleSet)
        DisposeHandle(gDefaultStyleSet);
    gDefaultStyleSet = nullptr;
}
