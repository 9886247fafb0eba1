/*
 * Walks the folder tree depth first and copies the items that meet a request's criteria into the
 * caller's FSSpec array. The two file searches build a request and hand it to run_search, which
 * restores the saved position, runs the walk and stores the new position. A position records
 * little more than a stack depth, while the folders still to be finished stay on one stack shared
 * by both searches. A search can therefore be resumed only while that stack still holds what its
 * last call left there.
 */
#include "foundation/files/CatalogSearch.h"

#include "foundation/ResetRegistry.h"
#include "foundation/files/FileCopying.h"
#include "platform/core/MacRoman.h"
#include "platform/core/Memory.h"
#include "platform/core/PascalStrings.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

#pragma pack(push, 2)
// A folder whose listing is unfinished: `index` is the next item to look at, and `modDate` is the
// folder's date when the walk entered it. The index means something only while that date stands,
// since a changed folder may number its items differently.
struct SearchDirEntry {
    UInt32 modDate;
    SInt32 dirID;
    SInt16 index;
};
#pragma pack(pop)

constexpr SInt32 kStackGrowth = 20;

// One stack for the whole run, reused by every software search.
Handle searchDirStack;
SInt32 stackDepth = 0;

// An all-zero position has `initialize` 0, which the walk takes as a request to start at the root.
struct SavedPosition {
    SInt16 vRefNum = 0;
    CatPositionRec position {};
};
std::string searchRoot;

// The folder a search starts from: the user's home folder, since the one volume is the
// whole file system and the user's items live below it.
SInt32 root_dir_id()
{
    std::string root = searchRoot;
    if (root.empty()) {
        const char* home = std::getenv("HOME");
        root = home && *home ? home : "/";
    }
    // "/" maps straight to the root's fixed ID; other paths need a lookup.
    return root == "/" ? fsRtDirID : lv::directory_id_of_path(root);
}

// Each kind of search resumes from its own position, but both positions refer to the same stack.
SavedPosition nameSearch;
SavedPosition creatorTypeSearch;

SInt32 stack_capacity()
{
    return searchDirStack ? SInt32(GetHandleSize(searchDirStack) / Size(sizeof(SearchDirEntry))) : 0;
}

// Adds an entry, creating the stack on first use and growing it by 20 entries when one free slot
// is left: with room for 20, the push at depth 19 first makes room for 40.
OSErr push(UInt32 modDate, SInt32 dirID, SInt16 index)
{
    if (!searchDirStack) {
        searchDirStack = NewHandle(kStackGrowth * Size(sizeof(SearchDirEntry)));
        if (!searchDirStack)
            return memFullErr;
    }
    if (stackDepth >= stack_capacity() - 1) {
        SetHandleSize(searchDirStack, (stack_capacity() + kStackGrowth) * Size(sizeof(SearchDirEntry)));
        if (MemError() != noErr)
            return memFullErr;
    }
    // The handle is dereferenced only now because resizing may have moved its block.
    reinterpret_cast<SearchDirEntry*>(*searchDirStack)[stackDepth++] = {modDate, dirID, index};
    return noErr;
}

// False on an empty stack, which the walk reads as the end of the catalog and a resumed search as
// an unusable position.
bool pop(SearchDirEntry* entry)
{
    if (stackDepth <= 0)
        return false;
    *entry = reinterpret_cast<SearchDirEntry*>(*searchDirStack)[--stackDepth];
    return true;
}

// The folder's modification date, or false when it is gone.
bool folder_mod_date(SInt16 vRefNum, SInt32 dirID, UInt32* modDate)
{
    CInfoPBRec pb {};
    pb.ioVRefNum = vRefNum;
    pb.ioDirID = dirID;
    // Index -1 asks for the folder `dirID` itself, not for an item inside it.
    pb.ioFDirIndex = -1;
    if (PBGetCatInfoSync(&pb) != noErr)
        return false;
    *modDate = pb.ioFlMdDat;
    return true;
}

// Ties a position to its volume through the reference number and the root's creation date. The
// result is never 0, because 0 in a position means a new search: reference -1 with date 0 gives -1
// + 0 + 1 = 0, which becomes 1.
SInt32 validity_sum(SInt16 vRefNum)
{
    CInfoPBRec pb {};
    pb.ioVRefNum = vRefNum;
    pb.ioDirID = fsRtDirID;
    pb.ioFDirIndex = -1;
    // Clean-up: an unreadable root leaves the creation date 0, and the sum still marks the volume.
    (void)PBGetCatInfoSync(&pb);
    const SInt32 sum = SInt32(UInt32(vRefNum) + pb.ioFlCrDat + 1u);
    return sum == 0 ? 1 : sum;
}

std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

template <typename T> bool in_range(T value, T low, T high) { return value >= low && value <= high; }

// Compares bit by bit where the mask has ones, so a zero mask byte accepts any value.
// SearchFilesByCreatorAndType uses this to leave a type or creator open.
bool finder_info_matches(const FInfo& item, const FInfo& value, const FInfo& mask)
{
    UInt8 a[16], b[16], m[16];
    std::memcpy(a, &item, 16);
    std::memcpy(b, &value, 16);
    std::memcpy(m, &mask, 16);
    for (int i = 0; i < 16; ++i)
        if ((a[i] ^ b[i]) & m[i])
            return false;
    return true;
}

// The checked request: `pattern` is the name already in upper case, so it is converted once and
// not for each item. `pb` is borrowed and must outlive the walk.
struct Request {
    const CSParam* pb;
    bool files;
    bool folders;
    std::string pattern;
};

// The criteria are joined by "and", and a failed one skips the rest. fsSBNegate inverts only that
// joint result: an item of a kind the request excludes is rejected before it, negated or not.
bool item_matches(const Request& r, const CInfoPBRec& item, ConstStr255Param name)
{
    const bool isFolder = (item.ioFlAttrib & kioFlAttribDirMask) != 0;
    if ((isFolder && !r.folders) || (!isFolder && !r.files))
        return false;
    const SInt32 bits = r.pb->ioSearchBits;
    const CInfoPBRec* lo = r.pb->ioSearchInfo1;
    const CInfoPBRec* hi = r.pb->ioSearchInfo2;
    bool match = true;
    if (bits & fsSBPartialName)
        match = name[0] <= 63 && upper(lv::pstring_view(name)).find(r.pattern) != std::string::npos;
    // Ignores case but tells accented letters from plain ones.
    if (match && (bits & fsSBFullName))
        match = EqualString(name, r.pb->ioNamePtr, false, true);
    // Only bits set in the second record's attributes count. With the folder bit set there and
    // clear in the first record, a folder differs in that bit and fails, while a file passes.
    if (match && (bits & fsSBFlAttrib))
        match = ((item.ioFlAttrib ^ lo->ioFlAttrib) & hi->ioFlAttrib) == 0;
    if (match && (bits & fsSBFlFndrInfo))
        match = finder_info_matches(item.ioFlFndrInfo, lo->ioFlFndrInfo, hi->ioFlFndrInfo);
    if (match && (bits & fsSBDrNmFls))
        match = in_range(item.ioDrNmFls, lo->ioDrNmFls, hi->ioDrNmFls);
    // One test serves both length bits, and it compares the logical length; the resource fork
    // below is handled alike.
    if (match && (bits & (fsSBFlLgLen | fsSBFlPyLen)))
        match = in_range(item.ioFlLgLen, lo->ioFlLgLen, hi->ioFlLgLen);
    if (match && (bits & (fsSBFlRLgLen | fsSBFlRPyLen)))
        match = in_range(item.ioFlRLgLen, lo->ioFlRLgLen, hi->ioFlRLgLen);
    if (match && (bits & fsSBFlCrDat))
        match = in_range(item.ioFlCrDat, lo->ioFlCrDat, hi->ioFlCrDat);
    if (match && (bits & fsSBFlMdDat))
        match = in_range(item.ioFlMdDat, lo->ioFlMdDat, hi->ioFlMdDat);
    if (match && (bits & fsSBFlParID))
        match = in_range(item.ioFlParID, lo->ioFlParID, hi->ioFlParID);
    // No backup dates and no extended Finder information are kept: those criteria hold.
    return (bits & fsSBNegate) ? !match : match;
}

// Checks the request and settles whether files, folders or both are wanted. The walk relies on it
// for non-null pointers, so it must run before any item is tested.
OSErr validate(const CSParam* pb, Request* r)
{
    const SInt32 bits = pb->ioSearchBits;
    if (!pb->ioMatchPtr || !pb->ioSearchInfo1)
        return paramErr;
    // A name search needs no second record; the other criteria read it as an upper bound or a
    // mask.
    if ((bits & ~(fsSBPartialName | fsSBFullName | fsSBNegate)) && !pb->ioSearchInfo2)
        return paramErr;
    if (bits & (fsSBPartialName | fsSBFullName)) {
        if (!pb->ioNamePtr || pb->ioNamePtr[0] < 1 || pb->ioNamePtr[0] > 63)
            return paramErr;
    }
    r->files = r->folders = true;
    if (bits & fsSBFlAttrib) {
        const SInt8 mask = pb->ioSearchInfo2->ioFlAttrib;
        if (mask & ~(kioFlAttribLockedMask | kioFlAttribDirMask))
            return paramErr;
        // The folder bit in the mask narrows the search to one kind, chosen by the same bit in the
        // first record. Without it both kinds stay in, and the kind-specific criteria below are
        // refused.
        if (mask & kioFlAttribDirMask) {
            const bool folders = (pb->ioSearchInfo1->ioFlAttrib & kioFlAttribDirMask) != 0;
            r->files = !folders;
            r->folders = folders;
        }
        if ((mask & kioFlAttribLockedMask) && r->folders)
            return paramErr;
    }
    // An item count exists only for folders and fork lengths only for files, so the other kind
    // must have been excluded first.
    if ((bits & fsSBDrNmFls) && r->files)
        return paramErr;
    if ((bits & (fsSBFlLgLen | fsSBFlPyLen | fsSBFlRLgLen | fsSBFlRPyLen)) && r->folders)
        return paramErr;
    if (bits & (fsSBPartialName | fsSBFullName))
        r->pattern = upper(lv::pstring_view(pb->ioNamePtr));
    r->pb = pb;
    return noErr;
}

// Saves the depth alone; the entries stay on the stack, and the next call pops the top one to find
// its place.
void write_position(CSParam* pb, SInt32 validity)
{
    pb->ioCatPosition.initialize = validity;
    std::memset(pb->ioCatPosition.priv, 0, sizeof pb->ioCatPosition.priv);
    pb->ioCatPosition.priv[0] = SInt16(UInt16(stackDepth));
}

OSErr run_search(CSParamPtr pb, ConstStr255Param volName, SInt16 vRefNum, SavedPosition* saved, Boolean newSearch)
{
    SInt16 realVRefNum = 0;
    if (OSErr err = GetRealVolumeRefNum(volName && volName[0] ? SInt16(0) : vRefNum, &realVRefNum))
        return err;
    // A position belongs to the volume it was made on; clearing it makes the walk start at the
    // root.
    if (newSearch || saved->vRefNum != realVRefNum)
        saved->position = {};
    pb->ioVRefNum = realVRefNum;
    pb->ioCatPosition = saved->position;
    SInt32 bufferSize = 0;
    pb->ioOptBuffer = GetSearchBuffer(16384, &bufferSize);
    pb->ioOptBufSize = bufferSize;
    const OSErr result = CatalogSearch(pb);
    // Matches made before a failure are not reported, whereas those found before the end of the
    // catalog (eofErr) keep their count.
    if (result != noErr && result != eofErr)
        pb->ioActMatchCount = 0;
    // After any other result, eofErr included, the position is cleared, so a further call starts
    // from the root even without `newSearch`.
    if (result == noErr || result == catChangedErr) {
        saved->vRefNum = realVRefNum;
        saved->position = pb->ioCatPosition;
    } else {
        *saved = {};
    }
    // The buffer belongs to this call and is released before the block goes back to the caller;
    // having none is not an error.
    if (pb->ioOptBuffer)
        DisposePtr(pb->ioOptBuffer);
    pb->ioOptBuffer = nullptr;
    return result;
}

// Files only (the folder bit in the attribute mask, clear in the value) matching `bits`.
OSErr search_files(ConstStr255Param volName, SInt16 vRefNum, ConstStr255Param name, SInt32 bits, CInfoPBRec* low,
    CInfoPBRec* mask, FSSpecPtr matches, SInt32 reqMatchCount, SInt32* actMatchCount, Boolean newSearch,
    SavedPosition* saved)
{
    // These two lines overwrite the callers' attribute fields, which makes validate drop folders.
    mask->ioFlAttrib = kioFlAttribDirMask;
    low->ioFlAttrib = 0;
    CSParam pb;
    pb.ioNamePtr = const_cast<StringPtr>(name);
    pb.ioMatchPtr = matches;
    pb.ioReqMatchCount = reqMatchCount;
    pb.ioSearchBits = fsSBFlAttrib | bits;
    pb.ioSearchInfo1 = low;
    pb.ioSearchInfo2 = mask;
    const OSErr result = run_search(&pb, volName, vRefNum, saved, newSearch);
    if (actMatchCount)
        *actMatchCount = pb.ioActMatchCount;
    return result;
}

} // namespace

OSErr CatalogSearch(CSParamPtr pb)
{
    return SoftwareCatalogSearch(pb, true);
}

// The second argument has no effect: files and folders are selected by the attribute criterion in
// the block.
OSErr SoftwareCatalogSearch(CSParamPtr pb, Boolean /*includeFiles*/)
{
    using Clock = std::chrono::steady_clock;
    const bool timed = pb->ioSearchTime > 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(pb->ioSearchTime);

    Request request;
    if (OSErr err = validate(pb, &request))
        return err;
    pb->ioActMatchCount = 0;
    const SInt32 validity = validity_sum(pb->ioVRefNum);

    SInt32 dirID = root_dir_id();
    SInt16 index = 1;
    UInt32 modDate = 0;
    if (pb->ioCatPosition.initialize == 0) {
        // Drops whatever an earlier search left on the stack.
        stackDepth = 0;
        if (!folder_mod_date(pb->ioVRefNum, dirID, &modDate))
            return nsvErr;
    } else {
        if (pb->ioCatPosition.initialize != validity)
            return catChangedErr;
        // Limiting the depth to the capacity keeps an outdated position from reading beyond the
        // handle. Once the stack is released the capacity is 0, pop fails and the result is
        // paramErr.
        stackDepth = std::min<SInt32>(UInt16(pb->ioCatPosition.priv[0]), stack_capacity());
        SearchDirEntry top {};
        if (!pop(&top))
            return paramErr;
        // Only the folder being resumed is checked here; those above it are checked as the walk
        // returns to them.
        UInt32 now = 0;
        if (!folder_mod_date(pb->ioVRefNum, top.dirID, &now) || now != top.modDate)
            return catChangedErr;
        dirID = top.dirID;
        index = top.index;
        modDate = top.modDate;
    }

    // One item per pass, a folder before its contents. If the root holds folder A (with file x)
    // and then file b, the order is A, x, b: entering A pushes the root with index 2, and running
    // out of items in A pops it again.
    for (;;) {
        Str255 name;
        CInfoPBRec item {};
        item.ioVRefNum = pb->ioVRefNum;
        item.ioDirID = dirID;
        item.ioFDirIndex = index;
        item.ioNamePtr = name;
        // A failed lookup counts as the end of this folder, so the walk goes back to the parent.
        if (PBGetCatInfoSync(&item) != noErr) {
            SearchDirEntry up {};
            if (!pop(&up))
                return eofErr;
            UInt32 now = 0;
            if (!folder_mod_date(pb->ioVRefNum, up.dirID, &now) || now != up.modDate)
                return catChangedErr;
            dirID = up.dirID;
            index = up.index;
            modDate = up.modDate;
            continue;
        }
        if (item_matches(request, item, name)) {
            // The caller's array needs room for ioReqMatchCount entries, as the walk stops once
            // that many are stored.
            FSSpec& match = pb->ioMatchPtr[pb->ioActMatchCount++];
            match.vRefNum = pb->ioVRefNum;
            match.parID = dirID;
            lv::set_pstring(match.name, lv::pstring_view(name), 63);
        }
        if (item.ioFlAttrib & kioFlAttribDirMask) {
            // The parent is saved with the index after this folder; saving the folder's own index
            // would enter it again on return.
            if (OSErr err = push(modDate, dirID, SInt16(index + 1)))
                return err;
            dirID = item.ioDirID;
            index = 1;
            modDate = item.ioFlMdDat;
        } else {
            ++index;
        }
        // Tested after the move to the next item, so the position never repeats the one just
        // tested. Even a call whose time has run out gets one item further.
        if (pb->ioActMatchCount >= pb->ioReqMatchCount || (timed && Clock::now() >= deadline)) {
            if (OSErr err = push(modDate, dirID, index))
                return err;
            write_position(pb, validity);
            return noErr;
        }
    }
}

OSErr SearchFilesByName(ConstStr255Param volName, SInt16 vRefNum, ConstStr255Param fileName, FSSpecPtr matches,
    SInt32 reqMatchCount, SInt32* actMatchCount, Boolean newSearch, Boolean partial)
{
    CInfoPBRec low {};
    CInfoPBRec mask {};
    return search_files(volName, vRefNum, fileName, partial ? fsSBPartialName : fsSBFullName, &low, &mask, matches,
        reqMatchCount, actMatchCount, newSearch, &nameSearch);
}

OSErr SearchFilesByCreatorAndType(ConstStr255Param volName, SInt16 vRefNum, OSType creator, OSType fileType,
    FSSpecPtr matches, SInt32 reqMatchCount, SInt32* actMatchCount, Boolean newSearch)
{
    CInfoPBRec low {};
    CInfoPBRec mask {};
    // Type and creator have full masks unless they are 0; with both 0, every file matches.
    low.ioFlFndrInfo.fdType = fileType;
    low.ioFlFndrInfo.fdCreator = creator;
    mask.ioFlFndrInfo.fdType = fileType ? 0xFFFFFFFF : 0;
    mask.ioFlFndrInfo.fdCreator = creator ? 0xFFFFFFFF : 0;
    return search_files(volName, vRefNum, nullptr, fsSBFlFndrInfo, &low, &mask, matches, reqMatchCount, actMatchCount,
        newSearch, &creatorTypeSearch);
}

// *actualSize can differ from the wanted size, so callers must go by it.
Ptr GetSearchBuffer(SInt32 wantedSize, SInt32* actualSize)
{
    if (!actualSize)
        return nullptr;
    // 10000 becomes 8192, and 1000 would become 0 but is raised to 4096.
    auto rounded = [](long size) { return SInt32(std::max<long>(4096, size / 4096 * 4096)); };
    SInt32 size = rounded(wantedSize);
    Ptr buffer = NewPtr(size);
    if (!buffer && wantedSize > 4096) {
        // The second try leaves 32768 bytes free: with 50000 free, 17232 remain and 16384 are
        // requested.
        size = rounded(FreeMem() - 32768);
        buffer = NewPtr(size);
    }
    *actualSize = buffer ? size : 0;
    return buffer;
}

// The positions go together with the stack, because they are only depths into it.
void lv::reset_catalog_search()
{
    if (searchDirStack)
        DisposeHandle(searchDirStack);
    searchDirStack = nullptr;
    stackDepth = 0;
    nameSearch = {};
    creatorTypeSearch = {};
    searchRoot.clear();
}
const lv::RegisterReset g_reset_catalog_search("catalog search", 390, lv::reset_catalog_search);

// Takes effect when a search next starts afresh; a resumed one continues from the folders on its
// stack.
void lv::set_catalog_search_root(const std::string& folderPath)
{
    searchRoot = folderPath;
}
