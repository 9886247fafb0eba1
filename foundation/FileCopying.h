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
OSErr GetRealVolumeRefNum(SInt16 vRefNum, SInt16* realVRefNum);
OSErr CreateFileMinimal(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name);
// The last component of a colon path ("a:b:" gives "b"); notAFileErr for an absent or
// empty path, a lone colon, or a path ending in two colons.
OSErr GetLastPathComponent(const char* path, SInt32 length, StringPtr name);
// Cuts a name to at most maxLength bytes (Mac Roman has no multi-byte characters).
void TruncateNameAtCharBoundary(StringPtr destination, ConstStr255Param source, SInt16 maxLength);
// Free bytes of the volume holding a folder.
OSErr GetFreeBytes(SInt32 dirID, UInt64* freeBytes, UInt32* blockSize);
