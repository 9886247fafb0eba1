/*
 * Copies files with both forks, and whole folder trees, on top of the File Manager calls.
 * CopyFileToFolder turns the destination into a folder ID and hands over to CopyFileEngine, which
 * creates the new file, moves each fork through CopyForkContents and then adds the comment and
 * attributes. The tree functions lead to CopyFolderTreeByName, which checks everything, creates
 * the top folder and lets copy_folder_items recurse, calling CopyFileEngine for each file. One
 * buffer, the caller's or one made by CopyBuffer, serves the whole operation. Room is checked
 * before anything is created, and for a tree only once, at the top.
 */
#include "foundation/files/FileCopying.h"

#include "foundation/files/DesktopDatabase.h"
#include "foundation/files/FileHelpers.h"

#include "platform/core/Memory.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/FileSystem.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr SInt32 kTransferUnit = 512;

// Rounds up by integer division: 513 bytes in units of 512 give (513 + 511) / 512 = 2 units, so
// 1024, while 0 stays 0. A unit of 0 returns the bytes unchanged instead of dividing by zero.
UInt64 rounded_up(UInt64 bytes, UInt64 unit) { return unit ? (bytes + unit - 1) / unit * unit : bytes; }

// Supplies a copy buffer when the caller gives none: the default size, else the minimum;
// released when the copy ends.
class CopyBuffer {
public:
    CopyBuffer() = default;
    // Not copyable, because two owners of one pointer would dispose it twice.
    CopyBuffer(const CopyBuffer&) = delete;
    CopyBuffer& operator=(const CopyBuffer&) = delete;
    ~CopyBuffer()
    {
        // Only memory allocated by supply() is released; a buffer given by the caller is never
        // stored in m_own and stays the caller's.
        if (m_own)
            DisposePtr(m_own);
    }
    // False when no buffer was given and none could be had.
    bool supply(void** buffer, SInt32* size)
    {
        // A given buffer is taken with its size unchecked; CopyForkContents later refuses a size
        // of zero or less with paramErr.
        if (*buffer)
            return true;
        // The larger size is tried first. The caller's variables are written only once an
        // allocation has succeeded.
        for (SInt32 tried : { kDefaultCopyBufferSize, kMinimumCopyBufferSize }) {
            if ((m_own = NewPtr(tried))) {
                *buffer = m_own;
                *size = tried;
                return true;
            }
        }
        return false;
    }

private:
    Ptr m_own = nullptr;
};

// The room a file takes on a volume of `blockSize` blocks, each fork rounded up to whole
// transfer units, then to whole blocks.
UInt64 size_on_disk(UInt64 dataLength, UInt64 resourceLength, UInt32 blockSize)
{
    // With 4096-byte blocks, a data fork of 700 bytes becomes 1024 and then 4096; an empty
    // resource fork adds 0, so the file counts as 4096.
    return rounded_up(rounded_up(dataLength, kTransferUnit), blockSize)
        + rounded_up(rounded_up(resourceLength, kTransferUnit), blockSize);
}

// Holds the open fork references of one file copy, with 0 meaning not open. The destructor closes
// whatever is left on every return path, so code that closes a reference itself must also set it
// to 0, or it would be closed twice.
struct OpenForks {
    SInt16 srcData = 0, srcRsrc = 0, dstData = 0, dstRsrc = 0;
    ~OpenForks()
    {
        for (SInt16 ref : { srcData, srcRsrc, dstData, dstRsrc })
            if (ref)
                FSClose(ref);
    }
};
}

// Looks an item up by name inside dirID (index 0), or, with a null or empty name, describes the
// folder dirID itself (index -1). The block is cleared first, so no field is left from an earlier
// use.
OSErr GetItemCatalogInfo(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, CInfoPBRec* pb)
{
    // The call needs a writable name, so the constant argument is copied here, length byte
    // included.
    static Str255 nameBuffer;
    *pb = {};
    if (name && name[0]) {
        std::memcpy(nameBuffer, name, std::size_t(name[0]) + 1);
        pb->ioFDirIndex = 0;
    } else {
        nameBuffer[0] = 0;
        pb->ioFDirIndex = -1;
    }
    pb->ioNamePtr = nameBuffer;
    pb->ioVRefNum = vRefNum;
    pb->ioDirID = dirID;
    OSErr err = PBGetCatInfoSync(pb);
    // The name buffer is shared by all calls, so no pointer to it leaves with the block. A caller
    // that reuses the block must set its own name pointer first, as CopyCatalogAttributes does.
    pb->ioNamePtr = nullptr;
    return err;
}

// For a folder the result is its own ID, which the catalogue call puts in ioDirID over the value
// passed in; for a file it is the ID of the folder that holds it. Both cases return noErr, so
// callers must look at isFolder. On an error the outputs are not written.
OSErr GetDirectoryIDOfItem(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, SInt32* itemDirID, Boolean* isFolder)
{
    CInfoPBRec pb;
    OSErr err = GetItemCatalogInfo(vRefNum, dirID, name, &pb);
    if (err != noErr)
        return err;
    *isFolder = (pb.ioFlAttrib & kioFlAttribDirMask) != 0;
    *itemDirID = *isFolder ? pb.ioDirID : pb.ioFlParID;
    return noErr;
}

// With dirNFErr, folderID has already received the file's parent folder, so it may be used only
// after noErr.
OSErr lv::folder_id_of_item(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, SInt32* folderID)
{
    Boolean isFolder;
    OSErr err = GetDirectoryIDOfItem(vRefNum, dirID, name, folderID, &isFolder);
    if (err == noErr && !isFolder)
        err = dirNFErr;
    return err;
}

// Every reference number maps to the one volume number used here; the first argument is ignored.
OSErr GetRealVolumeRefNum(SInt16, SInt16* realVRefNum)
{
    *realVRefNum = kLVVolumeRefNum;
    return noErr;
}

// Creates an empty file without setting type or creator; in a file copy those arrive later with
// CopyCatalogAttributes. An existing name comes back as an error, which CopyFileEngine relies on
// to leave that file alone.
OSErr CreateFileMinimal(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name)
{
    HParamBlockRec pb;
    Str255 copy;
    std::memcpy(copy, name, std::size_t(name[0]) + 1);
    pb.ioNamePtr = copy;
    pb.ioVRefNum = vRefNum;
    pb.ioDirID = dirID;
    return PBHCreateSync(&pb);
}

// An ID without a path and a volume whose space cannot be read both give nsvErr, and the outputs
// then stay unwritten.
OSErr GetFreeBytes(SInt32 dirID, UInt64* freeBytes, UInt32* blockSize)
{
    std::string path = lv::path_of_directory_id(dirID);
    lv::VolumeSpace space;
    if (path.empty() || !lv::volume_space_of(path, &space))
        return nsvErr;
    *freeBytes = space.free;
    *blockSize = space.block;
    return noErr;
}

OSErr CopyForkContents(SInt16 srcRefNum, SInt16 dstRefNum, void* buffer, SInt32 bufferSize)
{
    if (!buffer || bufferSize <= 0)
        return paramErr;
    SInt32 length;
    OSErr err = GetEOF(srcRefNum, &length);
    // Setting the length first makes a lack of room show before any bytes move, and cuts off
    // anything longer that the destination held.
    if (err == noErr)
        err = SetEOF(dstRefNum, length);
    if (err == noErr)
        err = SetFPos(srcRefNum, fsFromStart, 0);
    if (err == noErr)
        err = SetFPos(dstRefNum, fsFromStart, 0);
    if (err != noErr)
        return err;
    // A 1300-byte buffer is used as 1024 bytes (1300 - 276) to keep transfers in whole units; a
    // 100-byte buffer is used in full.
    SInt32 transfer = bufferSize >= kTransferUnit ? bufferSize - bufferSize % kTransferUnit : bufferSize;
    for (;;) {
        SInt32 count = transfer;
        // FSRead changes count to the bytes it really delivered, and the last read can bring data
        // together with eofErr. The data is therefore written before readErr is examined. A
        // 2500-byte fork with 1024-byte transfers moves 1024, 1024 and 452 bytes, and the eofErr
        // of the third read ends the copy as noErr.
        OSErr readErr = FSRead(srcRefNum, &count, buffer);
        OSErr writeErr = noErr;
        if (count > 0)
            writeErr = FSWrite(dstRefNum, &count, buffer);
        // When both calls fail, the write error is the one reported.
        if (writeErr != noErr)
            return writeErr;
        if (readErr != noErr)
            return readErr == eofErr ? OSErr(noErr) : readErr;
    }
}

// Reads the source's catalogue block, points the same block at the destination and writes it back,
// so whatever is not changed in between carries over. An empty dstName means the folder dstDirID
// itself.
OSErr CopyCatalogAttributes(SInt16 srcVRefNum, SInt32 srcDirID, ConstStr255Param srcName, SInt16 dstVRefNum,
    SInt32 dstDirID, ConstStr255Param dstName, Boolean copyLock)
{
    CInfoPBRec pb;
    OSErr err = GetItemCatalogInfo(srcVRefNum, srcDirID, srcName, &pb);
    if (err != noErr)
        return err;
    // The source's flags are kept now, because the block is about to describe the destination.
    bool locked = pb.ioFlAttrib & kioFlAttribLockedMask;
    bool folder = pb.ioFlAttrib & kioFlAttribDirMask;
    Str255 name = { 0 };
    if (dstName && dstName[0])
        std::memcpy(name, dstName, std::size_t(dstName[0]) + 1);
    pb.ioNamePtr = name;
    pb.ioVRefNum = dstVRefNum;
    pb.ioDirID = dstDirID;
    pb.ioFDirIndex = name[0] ? 0 : -1;
    // The Finder places the copy anew.
    pb.ioFlFndrInfo.fdFlags &= ~kHasBeenInited;
    if ((err = PBSetCatInfoSync(&pb)))
        return err;
    // The lock goes on last, so the copy is still unlocked while its attributes are written.
    if (copyLock && locked) {
        HParamBlockRec lock;
        lock.ioNamePtr = name;
        lock.ioVRefNum = dstVRefNum;
        lock.ioDirID = dstDirID;
        err = PBHSetFLockSync(&lock);
        // A folder that cannot be locked does not count as a failure; a file that cannot be locked
        // does.
        if (folder)
            err = noErr;
    }
    return err;
}

// The checks, the buffer and the opening of the source all come before the destination is created,
// so an early failure leaves nothing behind. From the creation on, every error goes through
// fail(), which removes the new file.
OSErr CopyFileEngine(SInt16 srcVRefNum, SInt32 srcDirID, ConstStr255Param srcName, SInt16 dstVRefNum,
    SInt32 dstDirID, ConstStr255Param newName, void* buffer, SInt32 bufferSize, Boolean preflight)
{
    Str255 sourceName;
    std::memcpy(sourceName, srcName, std::size_t(srcName[0]) + 1);
    HParamBlockRec info;
    info.ioNamePtr = sourceName;
    info.ioVRefNum = srcVRefNum;
    info.ioDirID = srcDirID;
    OSErr err;

    if (preflight) {
        UInt64 freeBytes;
        UInt32 blockSize;
        if ((err = GetFreeBytes(dstDirID, &freeBytes, &blockSize)))
            return err;
        if ((err = PBHGetFInfoSync(&info)))
            return err;
        UInt64 need = size_on_disk(UInt64(info.ioFlLgLen), UInt64(info.ioFlRLgLen), blockSize);
        // Both sides are compared in whole 512-byte units, and exactly enough room passes: a need
        // of 4096 is 8 units, so 4096 free bytes do and 4095 (7 units) do not.
        if (freeBytes / kTransferUnit < need / kTransferUnit)
            return dskFulErr;
    }

    CInfoPBRec folder;
    if ((err = GetItemCatalogInfo(dstVRefNum, dstDirID, nullptr, &folder)))
        return err;
    if (!(folder.ioFlAttrib & kioFlAttribDirMask))
        return dirNFErr;

    // Declared before the forks, so that on return the forks are closed first and the buffer is
    // released after them.
    CopyBuffer owner;
    if (!owner.supply(&buffer, &bufferSize))
        return memFullErr;

    FSSpec srcSpec;
    if ((err = FSMakeFSSpec(srcVRefNum, srcDirID, sourceName, &srcSpec)))
        return err;
    OpenForks forks;
    if ((err = FSpOpenDF(&srcSpec, fsRdPerm, &forks.srcData)))
        return err;

    // A null or empty newName keeps the source's name, as FSMakeFSSpec returned it.
    Str255 destName;
    if (newName && newName[0])
        std::memcpy(destName, newName, std::size_t(newName[0]) + 1);
    else
        std::memcpy(destName, srcSpec.name, std::size_t(srcSpec.name[0]) + 1);
    if ((err = CreateFileMinimal(dstVRefNum, dstDirID, destName)))
        return err; // dupFNErr: the existing file is left as it is

    FSSpec dstSpec;
    FSMakeFSSpec(dstVRefNum, dstDirID, destName, &dstSpec);
    // To be used only after CreateFileMinimal has succeeded: earlier, the name could belong to a
    // file this copy did not make, and deleting it would destroy that file. The destination forks
    // are closed before the deletion; the source forks are left to the destructor of OpenForks.
    auto fail = [&](OSErr e) {
        for (SInt16* ref : { &forks.dstData, &forks.dstRsrc }) {
            if (*ref)
                FSClose(*ref);
            *ref = 0;
        }
        FSpDelete(&dstSpec);
        return e;
    };

    // The lengths are read here in any case, since the preflight that also fills this block is
    // optional.
    if ((err = PBHGetFInfoSync(&info)))
        return fail(err);
    // An empty fork is neither opened nor copied; the newly created file already has it empty.
    bool hasData = info.ioFlLgLen > 0, hasRsrc = info.ioFlRLgLen > 0;
    if (hasData && (err = FSpOpenDF(&dstSpec, fsWrPerm, &forks.dstData)))
        return fail(err);
    if (hasRsrc && (err = FSpOpenRF(&dstSpec, fsWrPerm, &forks.dstRsrc)))
        return fail(err);
    if (hasData) {
        if ((err = CopyForkContents(forks.srcData, forks.dstData, buffer, bufferSize)))
            return fail(err);
        // The close can still report a failed write, so its result counts. The reference is zeroed
        // before the test, which keeps fail() and the destructor from closing it again.
        err = FSClose(forks.dstData);
        forks.dstData = 0;
        if (err)
            return fail(err);
    }
    FSClose(forks.srcData);
    forks.srcData = 0;
    if (hasRsrc) {
        if ((err = FSpOpenRF(&srcSpec, fsRdPerm, &forks.srcRsrc)))
            return fail(err);
        if ((err = CopyForkContents(forks.srcRsrc, forks.dstRsrc, buffer, bufferSize)))
            return fail(err);
        err = FSClose(forks.dstRsrc);
        forks.dstRsrc = 0;
        if (err)
            return fail(err);
    }
    // The comment and the attributes are best effort: the copy itself is complete.
    (void)CopyFinderComment(srcVRefNum, srcDirID, sourceName, dstVRefNum, dstDirID, destName);
    // Done after the forks are written and closed, because writing later would replace the copied
    // modification date, and the copy may be locked from here on.
    CopyCatalogAttributes(srcVRefNum, srcDirID, sourceName, dstVRefNum, dstDirID, destName, true);
    return noErr;
}

OSErr CopyFileToFolder(const FSSpec* source, const FSSpec* destFolder, ConstStr255Param newName, void* buffer,
    SInt32 bufferSize, Boolean preflight)
{
    SInt32 folderID;
    Boolean isFolder;
    OSErr err = GetSpecDirectoryID(destFolder, &folderID, &isFolder);
    if (err != noErr)
        return err;
    // For a file, GetSpecDirectoryID gives the parent folder's ID, so without this test the copy
    // would land beside that file.
    if (!isFolder)
        return dirNFErr;
    return CopyFileEngine(source->vRefNum, source->parID, source->name, destFolder->vRefNum, folderID, newName,
        buffer, bufferSize, preflight);
}

OSErr GetLastPathComponent(const char* path, SInt32 length, StringPtr name)
{
    if (!path || length <= 0)
        return notAFileErr;
    std::string_view p(path, std::size_t(length));
    if (p == ":" || (p.size() >= 2 && p.substr(p.size() - 2) == "::"))
        return notAFileErr;
    // One trailing colon only marks a folder, so "a:b:" becomes "a:b" and the part after the last
    // remaining colon is "b". A path without a colon is taken whole.
    if (p.back() == ':')
        p.remove_suffix(1);
    auto colon = p.rfind(':');
    std::string_view last = colon == std::string_view::npos ? p : p.substr(colon + 1);
    if (last.empty())
        return notAFileErr;
    lv::set_pstring(name, last);
    return noErr;
}

void TruncateNameAtCharBoundary(StringPtr destination, ConstStr255Param source, SInt16 maxLength)
{
    if (!destination || !source)
        return;
    // A negative maxLength is raised to 0 before the conversion, where it would turn into a huge
    // unsigned number; the result is then an empty name. A 40-byte name with a limit of 31 keeps
    // its first 31 bytes.
    std::size_t n = std::min<std::size_t>(source[0], std::size_t(std::max<SInt16>(maxLength, 0)));
    // memmove lets a name be cut in place, with source and destination the same string.
    std::memmove(destination + 1, source + 1, n);
    destination[0] = UInt8(n);
}

// ---- Folder trees ----------------------------------------------------------------------------

namespace {

// The settings of one tree copy, passed by reference through all levels of the recursion, so that
// stopped, once set, is seen by the loops of the outer folders too.
struct TreeCopy {
    void* buffer;
    SInt32 bufferSize;
    CopyFilterProc filter;
    CopyErrorProc errorProc;
    void* userData;
    bool stopped = false;
};

// Offers a failure to the error callback; true when the copy goes on.
bool go_on_after(TreeCopy& copy, OSErr err, SInt16 operation, SInt32 srcDirID, ConstStr255Param srcName,
    SInt32 dstDirID, ConstStr255Param dstName)
{
    // The callback's true means stop, the reverse of this function's own result. Without a
    // callback each failure stops the copy.
    if (!copy.errorProc
        || copy.errorProc(err, operation, kLVVolumeRefNum, srcDirID, srcName, kLVVolumeRefNum, dstDirID, dstName,
            copy.userData)) {
        copy.stopped = true;
        return false;
    }
    return true;
}

// Walks the items of one folder by index from 1 and copies each into dstDirID, calling itself for
// subfolders. Each failure is offered to go_on_after: either the item is skipped or the error is
// returned.
OSErr copy_folder_items(TreeCopy& copy, SInt32 srcDirID, SInt32 dstDirID)
{
    for (SInt16 index = 1; !copy.stopped; ++index) {
        // A fresh block for each item, because the call replaces ioDirID with the item's own ID
        // and would otherwise list the wrong folder next time.
        CInfoPBRec pb;
        Str255 name = { 0 };
        pb.ioNamePtr = name;
        pb.ioDirID = srcDirID;
        pb.ioFDirIndex = index;
        OSErr err = PBGetCatInfoSync(&pb);
        // Running past the last item is the normal end of the loop.
        if (err == fnfErr)
            return noErr;
        if (err != noErr) {
            if (!go_on_after(copy, err, kCopyErrorGetNextItem, srcDirID, name, dstDirID, nullptr))
                return err;
            continue;
        }
        // Refusing a folder leaves out everything inside it, since the recursion below is never
        // reached.
        if (copy.filter && !copy.filter(&pb, copy.userData))
            continue;
        if (!(pb.ioFlAttrib & kioFlAttribDirMask)) {
            err = CopyFileEngine(kLVVolumeRefNum, srcDirID, name, kLVVolumeRefNum, dstDirID, nullptr, copy.buffer,
                copy.bufferSize, false);
            if (err != noErr && !go_on_after(copy, err, kCopyErrorCopyFile, srcDirID, name, dstDirID, name))
                return err;
            continue;
        }
        SInt32 childSrc = pb.ioDirID;
        FSSpec childSpec;
        SInt32 childDst = 0;
        // Here fnfErr is the wanted answer, as it means the name is free. An existing item becomes
        // dupFNErr: folders are not merged.
        err = FSMakeFSSpec(kLVVolumeRefNum, dstDirID, name, &childSpec);
        if (err == fnfErr)
            err = FSpDirCreate(&childSpec, 0, &childDst);
        else if (err == noErr)
            err = dupFNErr;
        if (err != noErr) {
            if (!go_on_after(copy, err, kCopyErrorCreateDirectory, srcDirID, name, dstDirID, name))
                return err;
            continue;
        }
        // An error from a deeper level was already offered to the callback there, so it is passed
        // up without asking again.
        if ((err = copy_folder_items(copy, childSrc, childDst)))
            return err;
        (void)CopyFinderComment(kLVVolumeRefNum, srcDirID, name, kLVVolumeRefNum, dstDirID, name); // best effort
        // Follows the contents, because adding items to the folder would change its modification
        // date again.
        err = CopyCatalogAttributes(kLVVolumeRefNum, srcDirID, name, kLVVolumeRefNum, dstDirID, name, true);
        if (err != noErr && !go_on_after(copy, err, kCopyErrorCopyDirectoryAttributes, srcDirID, name, dstDirID, name))
            return err;
    }
    return noErr;
}

// Bytes a tree needs, each fork rounded to 512-byte units and then to blocks.
UInt64 tree_size(SInt32 dirID, UInt32 blockSize)
{
    // Folders count only through their contents, and the filter plays no part in the sum. A file
    // with 700 data bytes and 100 resource bytes adds 8192 with 4096-byte blocks, one block for
    // each fork.
    UInt64 total = 0;
    for (SInt16 index = 1;; ++index) {
        CInfoPBRec pb;
        Str255 name = { 0 };
        pb.ioNamePtr = name;
        pb.ioDirID = dirID;
        pb.ioFDirIndex = index;
        if (PBGetCatInfoSync(&pb) != noErr)
            return total;
        if (pb.ioFlAttrib & kioFlAttribDirMask)
            total += tree_size(pb.ioDirID, blockSize);
        else
            total += size_on_disk(UInt64(pb.ioFlLgLen), UInt64(pb.ioFlRLgLen), blockSize);
    }
}

}

OSErr CopyFolderTreeByName(SInt16 srcVRefNum, SInt32 srcDirID, ConstStr255Param srcName, SInt16 dstVRefNum,
    SInt32 dstDirID, ConstStr255Param dstName, ConstStr255Param newName, void* buffer, SInt32 bufferSize,
    Boolean preflight, CopyFilterProc filter, CopyErrorProc errorProc, void* userData)
{
    if (dstDirID == fsRtParID && (!dstName || dstName[0] == 0))
        return paramErr; // never rename or fill a whole volume
    SInt32 sourceID, destID;
    OSErr err = lv::folder_id_of_item(srcVRefNum, srcDirID, srcName, &sourceID);
    if (err != noErr)
        return err;
    if ((err = lv::folder_id_of_item(dstVRefNum, dstDirID, dstName, &destID)))
        return err;

    // Supplied once here; otherwise CopyFileEngine would allocate and release a buffer for every
    // file.
    CopyBuffer owner;
    if (!owner.supply(&buffer, &bufferSize))
        return memFullErr;

    if (preflight) {
        UInt64 freeBytes;
        UInt32 blockSize;
        if ((err = GetFreeBytes(destID, &freeBytes, &blockSize)))
            return err;
        if (freeBytes < tree_size(sourceID, blockSize))
            return dskFulErr;
    }

    // Looks the source up by its ID, which yields its real name and parent even when srcName was
    // empty. Both are needed below, for the default name and for the attributes.
    CInfoPBRec top;
    Str255 sourceName = { 0 };
    top.ioNamePtr = sourceName;
    top.ioDirID = sourceID;
    top.ioFDirIndex = -1;
    if ((err = PBGetCatInfoSync(&top)))
        return err;
    Str255 name;
    if (newName && newName[0])
        std::memcpy(name, newName, std::size_t(newName[0]) + 1);
    else
        std::memcpy(name, sourceName, std::size_t(sourceName[0]) + 1);
    FSSpec copySpec;
    // Only fnfErr, a free name, lets the copy proceed.
    err = FSMakeFSSpec(dstVRefNum, destID, name, &copySpec);
    if (err == noErr)
        return dupFNErr;
    if (err != fnfErr)
        return err;
    SInt32 copyID;
    if ((err = FSpDirCreate(&copySpec, 0, &copyID)))
        return err;

    TreeCopy copy { buffer, bufferSize, filter, errorProc, userData };
    // A tree copy that stops part way is not removed, unlike a single file. The top folder still
    // gets its attributes, and the error of the items is the one returned.
    err = copy_folder_items(copy, sourceID, copyID);
    CopyCatalogAttributes(kLVVolumeRefNum, top.ioFlParID, sourceName, dstVRefNum, destID, name, true);
    return err;
}

// With neither filter nor callback, everything is copied and the first failure ends the copy.
OSErr CopyFolderTreeBySpec(const FSSpec* source, const FSSpec* destFolder, ConstStr255Param newName, void* buffer,
    SInt32 bufferSize, Boolean preflight)
{
    return CopyFolderTreeBySpecFiltered(source, destFolder, newName, buffer, bufferSize, preflight, nullptr, nullptr,
        nullptr);
}

OSErr CopyFolderTreeBySpecFiltered(const FSSpec* source, const FSSpec* destFolder, ConstStr255Param newName,
    void* buffer, SInt32 bufferSize, Boolean preflight, CopyFilterProc filter, CopyErrorProc errorProc,
    void* userData)
{
    return CopyFolderTreeByName(source->vRefNum, source->parID, source->name, destFolder->vRefNum, destFolder->parID,
        destFolder->name, newName, buffer, bufferSize, preflight, filter, errorProc, userData);
}
