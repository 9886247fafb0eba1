// File Manager internals shared by the files layer (not for program folders).
#pragma once

#include "platform/files/Files.h"
#include "platform/files/SafeWrite.h"

#include <string>
#include <vector>

namespace lv {

// The name the one volume shows in colon paths and as the root folder's name.
constexpr const char* kLVVolumeName = "Root";

// The one place errno values become OSErr codes.
OSErr os_error_from_errno(int e);

// The fault a test's hook asks of a step (an errno), or 0.
int injected_file_fault(FileStep step, const std::string& path);
// fsync of an open file or folder, through the fault hook; an errno or 0.
int flush_descriptor(int fd, const std::string& path);
// The same for a folder by path.
int sync_folder(const std::string& path);

// The program's private temporary folder (kTemporaryFolderType), made when first asked
// for; "" when there is none.
std::string temporary_items_folder();

// The FSRef and the FSSpec of an item a call has just made, each only when asked for.
[[nodiscard]] OSErr describe_new_item(const std::string& path, FSRef* newRef, FSSpec* newSpec);

// A folder ID plus a Mac name (a colon path is allowed) as a path.
[[nodiscard]] OSErr resolve_item(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, std::string* out);

struct ItemInfo {
    bool isDirectory = false;
    bool isSymlink = false;
    bool locked = false;
    bool isOpen = false;
    SInt64 dataLength = 0;
    SInt64 rsrcLength = 0;
    UInt32 modDate = 0;
    UInt32 createDate = 0;
    UInt8 finderInfo[16] {};
};
// Catalog facts of an item, without following a final symbolic link.
[[nodiscard]] OSErr item_info(const std::string& path, ItemInfo* info);
// The names in a folder, in order, without sidecars; afpAccessDenied when unreadable.
[[nodiscard]] OSErr list_folder(const std::string& path, std::vector<std::string>* names);

}
