// Deleting folders and everything in them, depth first. Symbolic links inside a tree
// are removed as links; what they point at is never touched.
#pragma once

#include "platform/files/Files.h"

// dirNFErr (nothing deleted) when the item is not a folder; otherwise the contents,
// then the folder (unlocked first). The first failure is answered; what was deleted
// stays deleted.
OSErr DeleteFolderAndContents(const FSRef* folder);
OSErr DeleteFolderContents(const FSRef* folder);
// A file, or a folder with its contents; paramErr for a null reference.
OSErr DeleteObjectAndContents(const FSRef* item);
// The same by volume, directory ID and name (an empty or null name: the folder itself).
OSErr DeleteDirectoryByName(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name);
OSErr DeleteDirectoryContentsByName(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name);
