// Copying files, with both forks, their Finder information and their lock.
#pragma once

#include "platform/files/Files.h"

constexpr SInt32 kDefaultCopyBufferSize = 16384;
constexpr SInt32 kMinimumCopyBufferSize = 512;

// Copies a file into a folder (named by its parent and name), under newName or its own
// name. dupFNErr when the destination exists (it is left untouched), dirNFErr when the
// destination is not a folder, dskFulErr when a preflight finds too little room. A copy
// that fails after the destination was created leaves no partial file.
OSErr CopyFileToFolder(const FSSpec* source, const FSSpec* destFolder, ConstStr255Param newName, void* buffer,
    SInt32 bufferSize, Boolean preflight);
OSErr CopyFileEngine(SInt16 srcVRefNum, SInt32 srcDirID, ConstStr255Param srcName, SInt16 dstVRefNum,
    SInt32 dstDirID, ConstStr255Param newName, void* buffer, SInt32 bufferSize, Boolean preflight);
// Copies one open fork into another through the buffer (multiples of 512 bytes when
// the buffer holds at least 512), after sizing the destination to the source.
OSErr CopyForkContents(SInt16 srcRefNum, SInt16 dstRefNum, void* buffer, SInt32 bufferSize);
// Copies Finder information and dates; with copyLock a locked source locks the copy.
OSErr CopyCatalogAttributes(SInt16 srcVRefNum, SInt32 srcDirID, ConstStr255Param srcName, SInt16 dstVRefNum,
    SInt32 dstDirID, ConstStr255Param dstName, Boolean copyLock);
OSErr GetItemCatalogInfo(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, CInfoPBRec* pb);
OSErr GetDirectoryIDOfItem(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, SInt32* itemDirID, Boolean* isFolder);
namespace lv {
// The directory ID of an item that must be a folder (dirNFErr for a file).
[[nodiscard]] OSErr folder_id_of_item(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, SInt32* folderID);
}
OSErr GetRealVolumeRefNum(SInt16 vRefNum, SInt16* realVRefNum);
OSErr CreateFileMinimal(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name);
// The last component of a colon path ("a:b:" gives "b"); notAFileErr for an absent or
// empty path, a lone colon, or a path ending in two colons.
OSErr GetLastPathComponent(const char* path, SInt32 length, StringPtr name);
// Cuts a name to at most maxLength bytes (Mac Roman has no multi-byte characters).
void TruncateNameAtCharBoundary(StringPtr destination, ConstStr255Param source, SInt16 maxLength);
// Free bytes of the volume holding a folder.
OSErr GetFreeBytes(SInt32 dirID, UInt64* freeBytes, UInt32* blockSize);

// Copying a folder tree. The filter (when given) answers whether an item is copied; the
// error callback (when given) is offered each failure with the operation (1 reading the
// next item, 4 copying a folder's attributes, 5 creating a folder, 6 copying a file) and
// answers whether to stop; without it the copy stops at the first failure. Links are
// not followed (a link is no folder and is copied as the file it reads as).
enum : SInt16 {
    kCopyErrorGetNextItem = 1,
    kCopyErrorCopyDirectoryAttributes = 4,
    kCopyErrorCreateDirectory = 5,
    kCopyErrorCopyFile = 6,
};
using CopyFilterProc = Boolean (*)(const CInfoPBRec* item, void* userData);
using CopyErrorProc = Boolean (*)(OSErr error, SInt16 operation, SInt16 srcVRefNum, SInt32 srcDirID,
    ConstStr255Param srcName, SInt16 dstVRefNum, SInt32 dstDirID, ConstStr255Param dstName, void* userData);

// The destination must be a folder (a whole volume is refused with paramErr); the copy
// is made in it under newName or the source folder's name (dupFNErr when taken).
OSErr CopyFolderTreeByName(SInt16 srcVRefNum, SInt32 srcDirID, ConstStr255Param srcName, SInt16 dstVRefNum,
    SInt32 dstDirID, ConstStr255Param dstName, ConstStr255Param newName, void* buffer, SInt32 bufferSize,
    Boolean preflight, CopyFilterProc filter, CopyErrorProc errorProc, void* userData);
OSErr CopyFolderTreeBySpec(const FSSpec* source, const FSSpec* destFolder, ConstStr255Param newName, void* buffer,
    SInt32 bufferSize, Boolean preflight);
OSErr CopyFolderTreeBySpecFiltered(const FSSpec* source, const FSSpec* destFolder, ConstStr255Param newName,
    void* buffer, SInt32 bufferSize, Boolean preflight, CopyFilterProc filter, CopyErrorProc errorProc,
    void* userData);
