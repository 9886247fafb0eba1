/*
 * Small wrappers that spare callers the filling of File Manager parameter blocks; most build a
 * block on the stack and make one synchronous call. The read, write, length and close helpers
 * instead work on a block the caller keeps, whose ioRefNum, set when the file was opened, ties the
 * calls together. ReadFileIntoHandle shows the order: open, ask the length, read, close. Names are
 * copied into local buffers where the call wants a writable string. The later parts convert names
 * between Mac Roman and UTF-16 and forward FSSpec calls under other names.
 */
#include "foundation/files/FileHelpers.h"

#include "foundation/files/FileCopying.h"
#include "platform/core/MacRoman.h"
#include "platform/core/PascalStrings.h"
#include "platform/core/Time.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Resources.h"

#include <algorithm>
#include <climits>
#include <cstring>

// ---- Parameter-block I/O -------------------------------------------------------------------------

void SetupParamBlockFromReply(ParamBlockRec* pb, const FileReplyRec* reply)
{
    // The block points at the name inside the reply instead of copying it, so the reply must stay
    // alive as long as the block is in use.
    pb->ioCompletion = nullptr;
    pb->ioNamePtr = const_cast<StringPtr>(reply->sfFile.name);
    pb->ioVRefNum = reply->sfFile.vRefNum;
    pb->ioVersNum = 0;
    pb->ioDirID = reply->sfFile.parID;
}

OSErr WriteFileBytes(ParamBlockRec* pb, const void* buffer, SInt32 count)
{
    pb->ioCompletion = nullptr;
    // Writing starts at the current mark, so successive calls place their data one after another.
    pb->ioPosMode = fsAtMark;
    pb->ioBuffer = static_cast<Ptr>(const_cast<void*>(buffer));
    pb->ioReqCount = count;
    return PBWriteSync(pb);
}

OSErr ReadFileBytes(ParamBlockRec* pb, void* buffer, SInt32 count, SInt32* actualCount)
{
    pb->ioCompletion = nullptr;
    pb->ioPosMode = fsAtMark;
    pb->ioPosOffset = 0;
    pb->ioBuffer = static_cast<Ptr>(buffer);
    pb->ioReqCount = count;
    OSErr err = PBReadSync(pb);
    // Filled on errors too: after eofErr the caller can still learn how many bytes arrived. A null
    // pointer means the count is not wanted.
    if (actualCount)
        *actualCount = pb->ioActCount;
    return err;
}

// Gives two answers. The result tells whether a read was attempted at all; status is 1 for
// success, 0 for a count above the limit, -2 for a missing buffer, and otherwise the read's error.
// A read past the end thus returns true with eofErr in status, so callers must check status as
// well.
Boolean ReadFileBytesAt(ParamBlockRec* pb, SInt32 offset, void* buffer, SInt32 count, SInt16* status)
{
    if (count > kMaxReadAtCount) {
        *status = 0;
        return false;
    }
    if (!buffer) {
        *status = -2;
        return false;
    }
    pb->ioCompletion = nullptr;
    pb->ioBuffer = static_cast<Ptr>(buffer);
    pb->ioReqCount = count;
    // The offset counts from the start of the file, so the result does not depend on where earlier
    // reads left the mark.
    pb->ioPosMode = fsFromStart;
    pb->ioPosOffset = offset;
    OSErr err = PBReadSync(pb);
    *status = err == noErr ? 1 : err;
    return true;
}

OSErr CloseFileAndFlush(ParamBlockRec* pb)
{
    pb->ioCompletion = nullptr;
    OSErr err = PBCloseSync(pb);
    // Cleared even when the close fails, so the block cannot later reach another file that was
    // given the same number.
    pb->ioRefNum = 0;
    // Flushes the volume named by the block's ioVRefNum, which must therefore still be set. The
    // flush result is not reported.
    if (err == noErr)
        PBFlushVolSync(pb);
    return err;
}

SInt32 GetOpenFileLength(ParamBlockRec* pb)
{
    // PBGetEOF returns the length in ioMisc. A failure gives 0, the same as an empty file.
    return PBGetEOFSync(pb) == noErr ? pb->ioMisc : 0;
}

OSErr FlushFileByRefNum(SInt16 refNum)
{
    ParamBlockRec pb;
    pb.ioRefNum = refNum;
    return PBFlushFileSync(&pb);
}

// ---- Default directory ---------------------------------------------------------------------------

OSErr SaveAndSetDefaultDirectory(SInt16 vRefNum, SInt32 dirID, SInt16* savedVRefNum, SInt32* savedDirID)
{
    // If the current default cannot be read, it is not changed either, so there is never a change
    // without saved values to go back to. Passing those to SetDefaultDirectory restores it.
    OSErr err = HGetVol(nullptr, savedVRefNum, savedDirID);
    if (err == noErr)
        err = HSetVol(nullptr, vRefNum, dirID);
    return err;
}

OSErr SetDefaultDirectory(SInt16 vRefNum, SInt32 dirID) { return HSetVol(nullptr, vRefNum, dirID); }

// ---- Queries -------------------------------------------------------------------------------------

UInt32 GetFolderModDate(SInt16 vRefNum, SInt32 dirID)
{
    CInfoPBRec pb;
    Str63 name = { 0 };
    pb.ioNamePtr = name;
    pb.ioVRefNum = vRefNum;
    pb.ioDirID = dirID;
    // Index -1 asks about the folder dirID itself; the name is then only a place for the call to
    // write to.
    pb.ioFDirIndex = -1;
    if (PBGetCatInfoSync(&pb) != noErr)
        return kFileHelperFailed;
    return pb.ioFlMdDat;
}

// A file of that name counts as a failure just like a missing item. On success ioDirID no longer
// holds the parent passed in but the ID of the folder found.
UInt32 GetFolderIDByName(SInt16 vRefNum, SInt32 parentDirID, ConstStr255Param name)
{
    CInfoPBRec pb;
    Str255 copy;
    std::memcpy(copy, name, std::size_t(name[0]) + 1);
    pb.ioNamePtr = copy;
    pb.ioVRefNum = vRefNum;
    pb.ioDirID = parentDirID;
    pb.ioFDirIndex = 0;
    if (PBGetCatInfoSync(&pb) != noErr || !(pb.ioFlAttrib & kioFlAttribDirMask))
        return kFileHelperFailed;
    return UInt32(pb.ioDirID);
}

Boolean IsFolderSpec(const FSSpec* fileSpec)
{
    // An item whose parent is fsRtParID is the root of a volume, which is a folder, so no lookup
    // is needed.
    if (fileSpec->parID == fsRtParID)
        return true;
    Str63 name;
    // Cut to 31 characters, the longest file name HFS allows.
    lv::set_pstring(name, lv::pstring_view(fileSpec->name), 31);
    CInfoPBRec pb;
    pb.ioNamePtr = name;
    pb.ioVRefNum = fileSpec->vRefNum;
    pb.ioDirID = fileSpec->parID;
    pb.ioFDirIndex = 0;
    return PBGetCatInfoSync(&pb) == noErr && (pb.ioFlAttrib & kioFlAttribDirMask);
}

// For a file this still returns noErr, with the ID of its parent folder, so isFolder must be
// checked before dirID is taken as the item's own.
OSErr GetSpecDirectoryID(const FSSpec* fileSpec, SInt32* dirID, Boolean* isFolder)
{
    return GetDirectoryIDOfItem(fileSpec->vRefNum, fileSpec->parID, fileSpec->name, dirID, isFolder);
}

OSErr GetForkLengths(const FSSpec* fileSpec, SInt32* dataLength, SInt32* rsrcLength)
{
    HParamBlockRec pb;
    Str63 name;
    // Copies the whole fixed-size name field, whatever length its first byte gives.
    std::memcpy(name, fileSpec->name, sizeof name);
    pb.ioNamePtr = name;
    pb.ioVRefNum = fileSpec->vRefNum;
    pb.ioDirID = fileSpec->parID;
    pb.ioFDirIndex = 0;
    pb.ioVersNum = 0;
    OSErr err = PBHGetFInfoSync(&pb);
    // The outputs keep their old values when the lookup fails.
    if (err == noErr) {
        *dataLength = pb.ioFlLgLen;
        *rsrcLength = pb.ioFlRLgLen;
    }
    return err;
}

OSErr GetRefVolume(const FSRef* ref, SInt16* vRefNum)
{
    if (!vRefNum)
        return paramErr;
    FSCatalogInfo info;
    OSErr err = FSGetCatalogInfo(ref, kFSCatInfoVolume, &info, nullptr, nullptr, nullptr);
    if (err == noErr)
        *vRefNum = info.volume;
    return err;
}

namespace {
std::string executable_path()
{
    return lv::running_program_path();
}
}

OSErr GetApplicationFSSpec(FSSpec* fileSpec)
{
    // An empty path means the running program could not be located, reported as procNotFound.
    std::string path = executable_path();
    if (path.empty())
        return procNotFound;
    return lv::spec_from_path(path, fileSpec);
}

OSErr GetApplicationName(StringPtr name)
{
    std::string path = executable_path();
    if (path.empty())
        return procNotFound;
    // The part after the last slash is the name, so "/usr/bin/tool" gives "tool". Without a slash,
    // npos + 1 wraps to 0 and the whole string is kept.
    lv::set_pstring(name, lv::mac_name_from_disk(path.substr(path.rfind('/') + 1)), 31);
    return noErr;
}

// False also when the lookup fails, so it does not prove that the file exists.
Boolean IsFileOpen(const FSSpec* fileSpec)
{
    CInfoPBRec pb;
    Str63 name;
    std::memcpy(name, fileSpec->name, sizeof name);
    pb.ioNamePtr = name;
    pb.ioVRefNum = fileSpec->vRefNum;
    pb.ioDirID = fileSpec->parID;
    pb.ioFDirIndex = 0;
    return PBGetCatInfoSync(&pb) == noErr && (pb.ioFlAttrib & kioFlAttribFileOpenMask);
}

// Reads the folder's full catalogue block, changes the modification date and writes the block
// back. Without the read, the other attributes would be overwritten with whatever a new block
// contains.
OSErr TouchParentFolder(const FSSpec* fileSpec, Boolean flush)
{
    CInfoPBRec pb;
    Str63 name = { 0 };
    pb.ioNamePtr = name;
    pb.ioVRefNum = fileSpec->vRefNum;
    pb.ioDirID = fileSpec->parID;
    pb.ioFDirIndex = -1;
    OSErr err = PBGetCatInfoSync(&pb);
    if (err != noErr)
        return err;
    UTCDateTime now;
    GetUTCDateTime(&now);
    pb.ioFlMdDat = now.lowSeconds;
    // The read wrote its results into the same block, so the fields that select the folder are set
    // again.
    pb.ioNamePtr = name;
    pb.ioDirID = fileSpec->parID;
    pb.ioFDirIndex = -1;
    err = PBSetCatInfoSync(&pb);
    if (err == noErr && flush)
        err = FlushVol(nullptr, fileSpec->vRefNum);
    return err;
}

void AppendFSSpecToHandle(Handle h, const FSSpec* fileSpec)
{
    if (!h || !fileSpec)
        return;
    Size size = GetHandleSize(h);
    // Only whole records count. If a record took 70 bytes, a handle of 150 would be treated as
    // 140, and the new record would overwrite the 10 leftover bytes.
    Size whole = size - size % Size(sizeof(FSSpec));
    SetHandleSize(h, whole + Size(sizeof(FSSpec)));
    if (MemError() != noErr)
        return;
    // Resizing may move the block, so the handle is dereferenced only now.
    std::memcpy(*h + whole, fileSpec, sizeof(FSSpec));
}

OSErr TouchContentModDate(const FSRef* ref)
{
    FSCatalogInfo info;
    OSErr err = FSGetCatalogInfo(ref, kFSCatInfoNodeFlags | kFSCatInfoContentMod, &info, nullptr, nullptr, nullptr);
    if (err != noErr)
        return err;
    UTCDateTime now;
    if ((err = GetUTCDateTime(&now)))
        return err;
    // Packs the three parts into one number, 16 bits of high seconds, 32 of low seconds and 16 of
    // fraction, so dates compare as plain integers and one second is 0x10000.
    auto ticks = [](const UTCDateTime& d) {
        return (UInt64(d.highSeconds) << 48) | (UInt64(d.lowSeconds) << 16) | d.fraction;
    };
    // Never earlier than, nor equal to, the stored date: a change must always show. The
    // margin covers the fraction's rounding through the file system's nanoseconds.
    UInt64 stored = ticks(info.contentModDate);
    // With a stored date of exactly 100 seconds, a clock up to 2/65536 of a second later still
    // gives 101 seconds; from 3/65536 on, the clock's own time is used.
    if (ticks(now) <= stored + 2) {
        UInt64 later = stored + 0x10000; // one second on
        now.highSeconds = UInt16(later >> 48);
        now.lowSeconds = UInt32(later >> 16);
        now.fraction = UInt16(later);
    }
    info.contentModDate = now;
    // Only the content date is named in the mask, so nothing else read into info is written back.
    return FSSetCatalogInfo(ref, kFSCatInfoContentMod, &info);
}

// ---- Names and references --------------------------------------------------------------------------

OSErr MakeFSSpecFixingRoot(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, FSSpec* fileSpec)
{
    OSErr err = FSMakeFSSpec(vRefNum, dirID, name, fileSpec);
    // Gives a volume root the parent ID that other code, such as IsFolderSpec, tests for.
    if (err == noErr && fileSpec->parID == 0)
        fileSpec->parID = fsRtParID;
    return err;
}

OSErr MakeFSRefFromParts(SInt16 vRefNum, SInt32 parentDirID, ConstStr255Param name, FSRef* ref)
{
    if (!ref)
        return paramErr;
    FSSpec fileSpec;
    // An FSRef can only refer to an existing item, so fnfErr is a failure here, although it would
    // be acceptable when naming a new file.
    OSErr err = FSMakeFSSpec(vRefNum, parentDirID, name, &fileSpec);
    if (err != noErr)
        return err;
    return FSpMakeFSRef(&fileSpec, ref);
}

// The encoding argument is ignored and the name is read as Mac Roman. A null or empty name is no
// error and gives length 0.
OSErr PStringToUnicodeName(ConstStr255Param name, TextEncoding, HFSUniStr255* out)
{
    if (!out)
        return paramErr;
    out->length = 0;
    if (!name || name[0] == 0)
        return noErr;
    std::u16string text = lv::mac_roman_to_utf16(lv::pstring_view(name));
    out->length = UInt16(std::min<std::size_t>(text.size(), 255));
    std::copy_n(text.begin(), out->length, out->unicode);
    return noErr;
}

OSErr UnicodeNameToPString(const HFSUniStr255* name, TextEncoding, StringPtr out)
{
    // Cleared first, so that a missing input name leaves an empty string and not old contents.
    if (out)
        out[0] = 0;
    if (!name || !out)
        return paramErr;
    if (name->length == 0)
        return noErr;
    // The length field is limited to the 255 units the array holds, so a larger value cannot lead
    // to reading past its end.
    std::u16string_view text(reinterpret_cast<const char16_t*>(name->unicode), std::min<UInt16>(name->length, 255));
    lv::set_pstring(out, lv::utf16_to_mac_roman(text));
    return noErr;
}

// ---- Forwarders ------------------------------------------------------------------------------------

OSErr SpecOpenDataFork(const FSSpec* fileSpec, SInt8 permission, SInt16* refNum) { return FSpOpenDF(fileSpec, permission, refNum); }
OSErr SpecOpenResourceFork(const FSSpec* fileSpec, SInt8 permission, SInt16* refNum) { return FSpOpenRF(fileSpec, permission, refNum); }
// The creator comes before the file type, and both are OSType, so the compiler does not notice
// when they are swapped.
OSErr SpecCreateFile(const FSSpec* fileSpec, OSType creator, OSType fileType, ScriptCode script)
{
    return FSpCreate(fileSpec, creator, fileType, script);
}
OSErr SpecCreateFolder(const FSSpec* fileSpec, ScriptCode script, SInt32* createdDirID)
{
    return FSpDirCreate(fileSpec, script, createdDirID);
}
OSErr SpecDelete(const FSSpec* fileSpec) { return FSpDelete(fileSpec); }
OSErr SpecGetFinderInfo(const FSSpec* fileSpec, FInfo* info) { return FSpGetFInfo(fileSpec, info); }
OSErr SpecSetFinderInfo(const FSSpec* fileSpec, const FInfo* info) { return FSpSetFInfo(fileSpec, info); }
OSErr SpecLock(const FSSpec* fileSpec) { return FSpSetFLock(fileSpec); }
OSErr SpecUnlock(const FSSpec* fileSpec) { return FSpRstFLock(fileSpec); }
OSErr SpecRename(const FSSpec* fileSpec, ConstStr255Param newName) { return FSpRename(fileSpec, newName); }
OSErr SpecMoveTo(const FSSpec* fileSpec, const FSSpec* destFolder) { return FSpCatMove(fileSpec, destFolder); }
OSErr SpecExchangeFiles(const FSSpec* a, const FSSpec* b) { return FSpExchangeFiles(a, b); }
// Returns a resource file reference, not an error code as most of these forwarders do; -1 means
// the file could not be opened.
SInt16 SpecOpenResourceFile(const FSSpec* fileSpec, SInt8 permission) { return FSpOpenResFile(fileSpec, permission); }
void SpecCreateResourceFile(const FSSpec* fileSpec, OSType creator, OSType fileType, ScriptCode script)
{
    FSpCreateResFile(fileSpec, creator, fileType, script);
}

// ---- Font-file classification ------------------------------------------------------------------------

Boolean GetBootVolumeFileInfo(ConstStr255Param name)
{
    HParamBlockRec pb;
    Str255 copy;
    std::memcpy(copy, name, std::size_t(name[0]) + 1);
    pb.ioNamePtr = copy;
    pb.ioFDirIndex = 0;
    return PBHGetFInfoSync(&pb) == noErr;
}

// Replaces the handle's contents with the file's data fork. The handle is resized before the read,
// so after a failure its old contents must not be relied on.
Boolean ReadFileIntoHandle(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, Handle h)
{
    HParamBlockRec pb;
    Str255 copy;
    std::memcpy(copy, name, std::size_t(name[0]) + 1);
    pb.ioNamePtr = copy;
    pb.ioVRefNum = vRefNum;
    pb.ioDirID = dirID;
    pb.ioPermssn = fsRdPerm;
    if (PBHOpenSync(&pb) != noErr)
        return false;
    SInt32 length = GetOpenFileLength(&pb);
    SetHandleSize(h, length);
    bool ok = MemError() == noErr;
    if (ok) {
        // The read gets a plain pointer into the handle's block, which must not move until the
        // read is done.
        HLock(h);
        ok = ReadFileBytes(&pb, *h, length) == noErr;
        HUnlock(h);
    }
    // Reached whether or not the read worked, so the file does not stay open; the close result
    // does not affect the answer.
    CloseFileAndFlush(&pb);
    return ok;
}
