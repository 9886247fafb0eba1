/*
 * Keeps the style library in step across its resources, its two in-memory blocks and the two menus
 * that list the styles. Inserting and deleting change the resources first, then the blocks, then
 * the menus, and last write the preferences. The main and parallel libraries share one layout, a
 * header followed by StyleRecord entries, and are edited at the same index. The resource work runs
 * inside with_library_file, which selects the library file and restores the previous one. The user
 * patterns are saved here too, apart from that scheme.
 */
#include "palettes/StyleLibraryResources.h"

#include "documents/ui/StyleLibraryThumbnails.h"
#include "documents/records/StyleRecordUpgrade.h"
#include "model/CurrentObject.h"
#include "panels/PanelServices.h"
#include "platform/cf/CFString.h"
#include "platform/files/Resources.h"
#include "render/RectUtilities.h"
#include "foundation/files/LibraryFiles.h"
#include "shell/window/MenuTables.h"
#include "shell/prefs/PreferencesFile.h"
#include "styles/StyleLibrary.h"
#include "styles/StyleRecordRepair.h"

#include <algorithm>
#include <cstring>


namespace {
constexpr Size kEntryBytes = Size(sizeof(StyleRecord));
// Byte offsets at 8 bytes per pattern: 66 * 8 = 528, and the second list starts 64 patterns later,
// at 528 + 512 = 1040.
constexpr Size kUserPatternsFor103 = 528;  // pattern table entry 66 on
constexpr Size kUserPatternsFor100 = 1040; // pattern table entry 130 on
constexpr SInt16 kPatternsPerList = 64;

Size entry_offset(SInt32 index) { return kStyleLibraryHeaderBytes + Size(index) * kEntryBytes; }

// Reads in the machine's byte order and needs no alignment. It checks nothing: the caller must
// know that the handle reaches past `at`.
SInt16 read16(Handle h, Size at)
{
    SInt16 v;
    std::memcpy(&v, *h + at, sizeof v);
    return v;
}

void write16(Handle h, Size at, SInt16 v) { std::memcpy(*h + at, &v, sizeof v); }

// The header holds the count twice. StyleLibraryCount reads the second word, so both must change
// together.
void set_counts(Handle h, SInt16 count)
{
    write16(h, 0, count);
    write16(h, 2, count);
}

// The entries a block or resource really holds, whatever its count field says.
SInt16 held_entries(Handle h)
{
    if (!h || !*h || GetHandleSize(h) < kStyleLibraryHeaderBytes)
        return 0;
    // The division drops a partial last entry, and spare entries are counted as well. The cap
    // keeps the result within SInt16.
    return SInt16(std::min<Size>((GetHandleSize(h) - kStyleLibraryHeaderBytes) / kEntryBytes, 0x7FFF));
}

// Copies `count` entries of the source into the block, each brought to the current
// style form; entries the source does not hold are cleared.
void copy_entries(Handle block, Handle source, SInt16 count)
{
    // A null source has no entries, so it would clear all `count` entries; callers that want to
    // keep them must skip the call.
    const SInt16 available = std::min(held_entries(source), StyleLibraryCount(source));
    for (SInt16 i = 0; i < count; ++i) {
        auto* dest = reinterpret_cast<StyleRecord*>(*block + entry_offset(i));
        if (i >= available) {
            std::memset(dest, 0, kEntryBytes);
            continue;
        }
        // The conversion reads from a local copy, so its input and output never overlap. `dest`
        // points into the handle, so the block must not be resized before the conversion ends.
        StyleRecord stored;
        std::memcpy(&stored, *source + entry_offset(i), kEntryBytes);
        ConvertStyleRecordToCurrent(dest, &stored);
    }
}

// Gives the block room for `count` entries by making it, reusing it or replacing it. With a source
// the entries come from there, without one they stay. When memory runs out the old block is left
// unchanged.
OSErr ensure_block(Handle& block, SInt16 count, SInt16 spare, Handle source, bool cleared)
{
    const SInt16 total = SInt16(count + spare);
    const Size size = entry_offset(total);
    if (!block) {
        Handle made = cleared ? NewHandleClear(size) : NewHandle(size);
        if (!made)
            return memFullErr;
        // Only the header is cleared; the spare entries hold arbitrary bytes until something fills
        // them.
        if (!cleared)
            std::memset(*made, 0, kStyleLibraryHeaderBytes);
        if (source)
            copy_entries(made, source, count);
        set_counts(made, count);
        write16(made, kStyleLibraryCapacityOffset, total);
        block = made;
        return noErr;
    }
    const SInt16 capacity = std::min(read16(block, kStyleLibraryCapacityOffset), held_entries(block));
    // Reuse needs either the full size or room for more than `count` entries. For count 20 and
    // spare 10, a block of 25 entries is kept although 30 were asked for, while one of 20 entries
    // is replaced by one of 30.
    if (size <= GetHandleSize(block) || capacity > count) {
        if (source)
            copy_entries(block, source, std::min(count, held_entries(block)));
        set_counts(block, std::min(count, held_entries(block)));
        return noErr;
    }
    Handle grown = NewHandleClear(size);
    if (!grown)
        return memFullErr;
    if (source) {
        // The source supplies the entries, so just the old header is carried over.
        std::memcpy(*grown, *block, kStyleLibraryHeaderBytes);
        copy_entries(grown, source, count);
    } else {
        std::memcpy(*grown, *block, std::min(GetHandleSize(block), size));
    }
    set_counts(grown, count);
    write16(grown, kStyleLibraryCapacityOffset, total);
    // The old handle goes once the new block is complete. `block` refers to the caller's variable,
    // which then gets the new handle; other copies of the old handle are dead from here on.
    DisposeHandle(block);
    block = grown;
    return noErr;
}

// Runs `fn` with the library file current, restoring the previous file afterwards.
template<typename Fn>
auto with_library_file(Fn fn)
{
    const SInt16 saved = CurResFile();
    // With no library file open (-1), `fn` runs on whatever file is current.
    if (gStyleLibraryRefNum != -1)
        UseResFile(gStyleLibraryRefNum);
    // `fn` has to return its own error, because the UseResFile call that follows overwrites
    // ResError. An early return inside `fn` still comes back here, so the previous file is
    // restored.
    auto result = fn();
    UseResFile(saved);
    FlushOpenResourceFiles();
    return result;
}

// Writes the block into the resource: header, count entries and one cleared spare entry.
OSErr write_block(Handle resource, Handle block, bool stamp)
{
    const SInt16 count = StyleLibraryCount(block);
    const Size size = entry_offset(count + 1);
    SetHandleSize(resource, size);
    if (MemError())
        return MemError();
    // Also changes the in-memory block. The capacity stated here can exceed what the block holds,
    // so ensure_block takes the smaller of this field and held_entries.
    write16(block, kStyleLibraryCapacityOffset, std::max(read16(block, kStyleLibraryCapacityOffset), SInt16(count + 1)));
    std::memcpy(*block + kStyleLibraryMarkOffset, &kStyleLibraryMark, sizeof kStyleLibraryMark);
    // The version stamp is for the main library; the parallel one is written without it.
    if (stamp)
        for (SInt16 i = 0; i < count; ++i)
            reinterpret_cast<StyleRecord*>(*block + entry_offset(i))->styleVersion = kCurrentStyleVersion;
    // Only what the resource has room for: the block may hold spare entries beyond it.
    std::memcpy(*resource, *block, entry_offset(count));
    // With 12 styles the resource gets 12 entries, a cleared 13th and a capacity of 13, whatever
    // spare room the block has.
    std::memset(*resource + entry_offset(count), 0, kEntryBytes);
    write16(resource, kStyleLibraryCapacityOffset, SInt16(count + 1));
    ChangedResource(resource);
    if (ResError())
        return ResError();
    WriteResource(resource);
    return ResError();
}

MenuRef style_menu() { return gMenuHandles[kStyleLibraryMenuSlot]; }
MenuRef style_popup_menu() { return gPopupMenus[kStylePopupMenuSlot]; }

void set_item_name(MenuRef menu, MenuItemIndex item, const UInt8* pstring, SInt32 number)
{
    CFStringRef text;
    // A style without a name is listed by its number.
    if (pstring[0] == 0) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", int(number));
        text = CFStringCreateWithCString(nullptr, digits, kCFStringEncodingUTF8);
    } else {
        text = CFStringCreateWithBytes(nullptr, pstring + 1, std::min<CFIndex>(pstring[0], 31), kCFStringEncodingUTF8, false);
    }
    // Bytes that are not valid UTF-8, such as a character cut in two by the 31-byte limit, yield
    // no string. The question mark stands in, so that the item still gets a text.
    if (!text)
        text = CFStringCreateWithCString(nullptr, "?", kCFStringEncodingUTF8);
    (void)SetMenuItemTextWithCFString(menu, item, text); // a missing item keeps no name
    CFRelease(text);
}

// Inserts an item for the style after `after` (0 inserts at the top).
void insert_item(MenuRef menu, SInt16 after, const StyleRecord* style, SInt32 number)
{
    if (!menu || after < 0)
        return;
    // A position past the end appends: `after` 9 in a menu of 5 items gives item 6.
    const MenuItemIndex item = MenuItemIndex(std::min<SInt32>(after, CountMenuItems(menu)) + 1);
    // InsertMenuItem treats some characters as commands, so a neutral text goes in first and
    // set_item_name then sets the real name literally.
    const UInt8 placeholder[] = { 3, 'X', 'X', 'X' };
    InsertMenuItem(menu, placeholder, MenuItemIndex(item - 1));
    set_item_name(menu, item, style->styleName, number);
    SetItemCmd(menu, item, 0);
}

void delete_item(MenuRef menu, SInt16 item)
{
    if (menu && item >= 1 && item <= CountMenuItems(menu))
        DeleteMenuItem(menu, MenuItemIndex(item));
}

// Removes entry n from an in-memory block, shifting the later entries down.
void remove_block_entry(Handle block, SInt16 n)
{
    const SInt16 count = StyleLibraryCount(block);
    if (n < 0 || n >= count)
        return;
    // With 10 entries and n = 3, entries 4 to 9 move to 3 to 8 and slot 9 is cleared. The handle
    // keeps its size, so the capacity field stays as it is. A null block counts as empty and has
    // returned above.
    std::memmove(*block + entry_offset(n), *block + entry_offset(n + 1), Size(count - n - 1) * kEntryBytes);
    std::memset(*block + entry_offset(count - 1), 0, kEntryBytes);
    set_counts(block, SInt16(count - 1));
    write16(block, kStyleLibraryLastIndexOffset, n);
}

bool preferences_written() { return OpenPreferencesFile(PreferenceParts::writing(false, false, true, false)) == noErr; }
}

// The stated count, limited to what the handle can hold; null, purged or too short handles count
// as empty. Loops over entries rely on this limit to stay inside the block.
SInt16 StyleLibraryCount(Handle library)
{
    if (!library || !*library || GetHandleSize(library) < kStyleLibraryHeaderBytes)
        return 0;
    return std::clamp<SInt16>(read16(library, 2), 0, held_entries(library));
}

// Negative arguments count as 0. The main block is handled first, so an error from the parallel
// one can come back after the main block has already changed. A null source keeps the entries of
// an existing block.
OSErr EnsureStyleLibraryCapacity(SInt16 count, SInt16 spare, Handle sourceMain, Handle sourceParallel)
{
    count = std::max<SInt16>(count, 0);
    spare = std::max<SInt16>(spare, 0);
    if (OSErr err = ensure_block(gStyleLibrary, count, spare, sourceMain, true))
        return err;
    return ensure_block(gParallelStyleLibrary, count, spare, sourceParallel, false);
}

OSErr SaveStyleLibraryResources()
{
    // Neither resource is created here. A missing main resource or block is passed over, but a
    // missing parallel resource is an error.
    return with_library_file([] {
        OSErr result = noErr;
        if (Handle library = Get1Resource(kStyleLibraryResType, kStyleLibraryResID); library && gStyleLibrary) {
            LoadResource(library);
            if (ResError())
                return ResError();
            // A purgeable handle could be emptied while write_block allocates memory, so purging
            // is off until the write is done.
            HNoPurge(library);
            result = write_block(library, gStyleLibrary, true);
            HPurge(library);
            ReleaseResource(library);
            if (result)
                return result;
        }
        Handle parallel = Get1Resource(kStyleLibraryResType, kParallelStyleLibraryResID);
        // Get1Resource can find nothing and still leave ResError at noErr, hence the explicit
        // code.
        if (!parallel)
            return ResError() ? ResError() : OSErr(resNotFound);
        if (gParallelStyleLibrary) {
            HNoPurge(parallel);
            result = write_block(parallel, gParallelStyleLibrary, false);
            HPurge(parallel);
        }
        ReleaseResource(parallel);
        return result;
    });
}

Boolean InsertStyleResourceMenuItem(StyleRecord* style, SInt16 n)
{
    // A record from outside (a library file, the clipboard) whose fields index shader,
    // series or thumbnail lists past their ends never enters the library.
    if (!style || !ValidateStyleRecord(style))
        return false;
    // A name is at most 31 bytes.
    style->styleName[0] = std::min<UInt8>(style->styleName[0], 31);
    const bool stored = with_library_file([&] {
        auto insert_into = [&](Handle resource) -> bool {
            const SInt16 count = std::min(StyleLibraryCount(resource), held_entries(resource));
            // A negative n inserts at the front and one past the end appends: with 5 entries, n =
            // 9 becomes 5.
            const SInt16 at = std::clamp<SInt16>(n, 0, count);
            if (GetHandleSize(resource) > entry_offset(count))
                SetHandleSize(resource, entry_offset(count)); // the spare entry goes; a new one is written on save
            // With no search target and a length of 0, Munger inserts the record at the offset and
            // moves the later entries up by one.
            Munger(resource, long(entry_offset(at)), nullptr, 0, style, long(kEntryBytes));
            if (MemError())
                return false;
            set_counts(resource, SInt16(count + 1));
            write16(resource, kStyleLibraryCapacityOffset, SInt16(count + 1));
            write16(resource, kStyleLibraryLastIndexOffset, at);
            // Carries the limited position out to the menu code below, which must not use the raw
            // n.
            gCurStyleIndex = at;
            ChangedResource(resource);
            WriteResource(resource);
            return ResError() == noErr;
        };
        Handle library = Get1Resource(kStyleLibraryResType, kStyleLibraryResID);
        if (!library || !insert_into(library))
            return false;
        // Refills the main block from the enlarged resource, with 10 spare entries. The null
        // parallel source makes this call adjust the parallel block without copying entries; those
        // follow in the second call, once the parallel resource has been enlarged too.
        if (EnsureStyleLibraryCapacity(StyleLibraryCount(library), 10, library, nullptr))
            return false;
        ReleaseResource(library);
        if (Handle parallel = Get1Resource(kStyleLibraryResType, kParallelStyleLibraryResID)) {
            if (!insert_into(parallel))
                return false;
            if (EnsureStyleLibraryCapacity(StyleLibraryCount(gStyleLibrary), 10, nullptr, parallel))
                return false;
            ReleaseResource(parallel);
        }
        return true;
    });
    if (!stored)
        return false;
    const SInt16 at = gCurStyleIndex;
    // insert_item takes the item to insert after, hence the - 1: the style at index 0 lands
    // exactly on the first entry item. An unnamed style shows at + 1, so numbering starts at 1.
    insert_item(style_menu(), SInt16(at + kStyleMenuFirstEntryItem - 1), style, at + 1);
    insert_item(style_popup_menu(), SInt16(at + kStylePopupMenuFirstEntryItem - 1), style, at + 1);
    return preferences_written();
}

Boolean DeleteStyleResource(SInt16 n)
{
    const bool removed = with_library_file([&] {
        auto cut = [&](Handle resource) -> bool {
            const SInt16 count = std::min(StyleLibraryCount(resource), held_entries(resource));
            if (n < 0 || n >= count)
                return false;
            // Replaces one entry's bytes with a replacement of length 0, which closes the gap. The
            // replacement pointer must not be null, as Munger would then change nothing.
            Munger(resource, long(entry_offset(n)), nullptr, long(kEntryBytes), "", 0);
            set_counts(resource, SInt16(count - 1));
            // Capacity 13 with 12 entries becomes 12; a stated capacity of 5 would be raised to
            // 11, so it never falls below the new count.
            write16(resource, kStyleLibraryCapacityOffset,
                std::max<SInt16>(SInt16(read16(resource, kStyleLibraryCapacityOffset) - 1), SInt16(count - 1)));
            write16(resource, kStyleLibraryLastIndexOffset, n);
            ChangedResource(resource);
            WriteResource(resource);
            return ResError() == noErr;
        };
        Handle library = Get1Resource(kStyleLibraryResType, kStyleLibraryResID);
        if (!library)
            return false;
        // Runs before the cut, while n still refers to the entry being deleted.
        RemoveStyleThumbnailPicts(n, true, true);
        if (!cut(library))
            return false;
        ReleaseResource(library);
        if (Handle parallel = Get1Resource(kStyleLibraryResType, kParallelStyleLibraryResID)) {
            if (!cut(parallel))
                return false;
            ReleaseResource(parallel);
        }
        return true;
    });
    if (!removed)
        return false;
    // The blocks follow the resources, so the next save cannot write the entry back.
    remove_block_entry(gStyleLibrary, n);
    remove_block_entry(gParallelStyleLibrary, n);
    // The entry that moved into the gap becomes current. Deleting the last of 5 (n = 4) selects
    // index 3, and an empty library gives 0.
    gCurStyleIndex = std::clamp<SInt16>(n, 0, std::max<SInt16>(SInt16(StyleLibraryCount(gStyleLibrary) - 1), 0));
    delete_item(style_menu(), SInt16(n + kStyleMenuFirstEntryItem));
    delete_item(style_popup_menu(), SInt16(n + kStylePopupMenuFirstEntryItem));
    return preferences_written();
}

// Reuses the items from `first` on, appends missing ones and deletes the surplus. Everything after
// the last style is removed, so the styles must be the final section of the menu.
void BuildStyleLibraryMenu(MenuRef menu, SInt16 first)
{
    if (!menu || first < 1)
        return;
    const SInt16 count = StyleLibraryCount(gStyleLibrary);
    const UInt8 placeholder[] = { 3, 'X', 'X', 'X' };
    // A menu of 10 items with `first` 4 has 7 present. The value is negative when the menu ends
    // before item first - 1, and the loop then fills that gap as well.
    SInt32 present = SInt32(CountMenuItems(menu)) - first + 1;
    for (; present < count; ++present)
        AppendMenu(menu, placeholder);
    for (SInt16 i = 0; i < count; ++i)
        set_item_name(menu, MenuItemIndex(first + i), StyleLibraryEntry(gStyleLibrary, i)->styleName, i + 1);
    // Each deletion moves the later items down, so the same index is deleted until none is left
    // there.
    while (CountMenuItems(menu) >= first + count)
        DeleteMenuItem(menu, MenuItemIndex(first + count));
}

// Updates existing 'PAT#' resources and skips a missing one. GetResource searches all open
// resource files, not just the current one, and the data is written back to the file in which the
// resource was found.
void SavePatternResources()
{
    struct List {
        ResID id;
        Size offset;
    };
    for (const List& list : { List { 103, kUserPatternsFor103 }, List { 100, kUserPatternsFor100 } }) {
        Handle resource = GetResource(FOUR_CHAR_CODE("PAT#"), list.id);
        if (!resource || !gPatternTable)
            continue;
        HNoPurge(resource);
        const Size bytes = Size(kPatternsPerList) * Size(sizeof(Pattern));
        // Two bytes of count plus 64 * 8 = 512 bytes of patterns; the copy below needs this size,
        // so it runs only if the resize worked.
        SetHandleSize(resource, 2 + bytes);
        if (MemError() == noErr) {
            std::memcpy(*resource + 2, reinterpret_cast<const UInt8*>(gPatternTable) + list.offset, bytes);
            write16(resource, 0, kPatternsPerList);
            ChangedResource(resource);
            if (ResError() == noErr)
                WriteResource(resource);
        }
        HPurge(resource);
        ReleaseResource(resource);
    }
    FlushOpenResourceFiles();
}

void lv::reset_style_library_blocks()
{
    if (gStyleLibrary)
        DisposeHandle(gStyleLibrary);
    if (gParallelStyleLibrary)
        DisposeHandle(gParallelStyleLibrary);
    // Both handles must be null afterwards: ensure_block then makes new blocks instead of using
    // disposed ones.
    gStyleLibrary = gParallelStyleLibrary = nullptr;
}
