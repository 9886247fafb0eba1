// Finder comments and application lookup. There is no desktop database here: a comment
// is the item's extended attribute "user.xdg.comment" (the freedesktop.org comment that
// file managers show), and an application is found by a catalog search for files of
// type 'APPL' with its creator. The one volume counts as local, with a "database" as
// long as its file system keeps extended attributes.
#pragma once

#include "foundation/files/CatalogSearch.h"
#include "platform/files/Files.h"

constexpr SInt16 kMaxFinderCommentWrite = 200;

// The item's comment (empty with 0 when it has none and the volume keeps comments);
// paramErr for a null output, afpItemNotFound when the item cannot be read.
OSErr GetFinderComment(const FSSpec* fileSpec, Str255 comment);
OSErr GetFinderCommentByName(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, Str255 comment);
// Writes the comment cut to 200 bytes (an empty comment removes it); paramErr when the
// file system keeps no extended attributes.
OSErr SetFinderComment(const FSSpec* fileSpec, ConstStr255Param comment);
OSErr SetFinderCommentByName(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, ConstStr255Param comment);
// Copies the source's comment to the destination; no comment: 0 and nothing written.
OSErr CopyFinderComment(SInt16 srcVRefNum, SInt32 srcDirID, ConstStr255Param srcName, SInt16 dstVRefNum,
    SInt32 dstDirID, ConstStr255Param dstName);
OSErr CopyFinderCommentBySpec(const FSSpec* source, const FSSpec* dest);

// True for files of type 'APPL', 'appe', 'APPC' or 'APPD'.
Boolean IsApplicationSpec(const FSSpec* fileSpec);
SInt16 CountMountedVolumes();
SInt16 GetVolumeRefNumByIndex(SInt16 index);
Boolean IsLocalHFSVolumeByIndex(SInt16 index);
Boolean VolumeHasDesktopDatabase(SInt16 vRefNum);
// The first application with that creator (catalog search when `searchCatalog`), as its
// volume, folder and name; afpItemNotFound when there is none.
OSErr FindApplicationByCreatorOnVolume(ConstStr255Param volName, SInt16 vRefNum, OSType creator,
    Boolean searchCatalog, SInt16* foundVRefNum, SInt32* foundParID, StringPtr foundName);
Boolean FindApplicationOnVolume(OSType creator, SInt16 vRefNum, FSSpec* application);
Boolean FindApplicationOnAllVolumes(OSType creator, FSSpec* application);
// Name search until a match is an application (or the last match when the search ends).
Boolean FindApplicationByName(ConstStr255Param name, SInt16 vRefNum, FSSpec* application, Boolean partial);
Boolean FindApplicationByNameOnAllVolumes(ConstStr255Param name, FSSpec* application, Boolean partial);
// The application for the document's creator; the document's Finder information error,
// or afpItemNotFound.
OSErr FindApplicationForDocument(const FSSpec* document, FSSpec* application);
