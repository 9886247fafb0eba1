// Resource Manager stand-in: classic resource files (the data file's resource fork lives
// in an AppleDouble sidecar "._name"; the program's own resources are compiled files),
// the chain of open resource files, and handles to resource data.
//
// Resource data is flipped to native order by the installed CoreEndian flipper of its
// type when it is read, and back to stored order when it is written.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/core/Memory.h"
#include "platform/files/Files.h"

#include <string>

using ResFileRefNum = SInt16;
using ResAttributes = SInt16;

enum : SInt16 {
    resSysHeap = 64,
    resPurgeable = 32,
    resLocked = 16,
    resProtected = 8,
    resPreload = 4,
    resChanged = 2,
};

enum : SInt16 {
    mapReadOnly = 128,
    mapCompact = 64,
    mapChanged = 32,
};

constexpr ResFileRefNum kResFileNotOpened = -1;
constexpr ResFileRefNum kSystemResFile = 0;

OSErr ResError();
ResFileRefNum CurResFile();
void UseResFile(ResFileRefNum refNum);
ResFileRefNum HomeResFile(Handle theResource);
void SetResLoad(Boolean load);

// Lookup through the chain of open files, from the current file down.
Handle GetResource(ResType theType, ResID theID);
Handle GetNamedResource(ResType theType, ConstStr255Param name);
Handle GetIndResource(ResType theType, SInt16 index);
SInt16 CountResources(ResType theType);
SInt16 CountTypes();
void GetIndType(ResType* theType, SInt16 index);
// Lookup in the current file only.
Handle Get1Resource(ResType theType, ResID theID);
Handle Get1NamedResource(ResType theType, ConstStr255Param name);
Handle Get1IndResource(ResType theType, SInt16 index);
SInt16 Count1Resources(ResType theType);
SInt16 Count1Types();
void Get1IndType(ResType* theType, SInt16 index);
ResID UniqueID(ResType theType);
ResID Unique1ID(ResType theType);

void GetResInfo(Handle theResource, ResID* theID, ResType* theType, Str255 name);
void SetResInfo(Handle theResource, ResID theID, ConstStr255Param name);
ResAttributes GetResAttrs(Handle theResource);
void SetResAttrs(Handle theResource, ResAttributes attrs);
long GetResourceSizeOnDisk(Handle theResource);
long GetMaxResourceSize(Handle theResource);
void LoadResource(Handle theResource);
void ReleaseResource(Handle theResource);
void DetachResource(Handle theResource);

void AddResource(Handle theData, ResType theType, ResID theID, ConstStr255Param name);
void ChangedResource(Handle theResource);
void RemoveResource(Handle theResource);
void WriteResource(Handle theResource);
void UpdateResFile(ResFileRefNum refNum);
SInt16 GetResFileAttrs(ResFileRefNum refNum);
void SetResFileAttrs(ResFileRefNum refNum, SInt16 attrs);

// Files: an FSSpec names a data file; its resource fork is the sidecar "._name".
void FSpCreateResFile(const FSSpec* fileSpec, OSType creator, OSType fileType, ScriptCode scriptTag);
ResFileRefNum FSpOpenResFile(const FSSpec* fileSpec, SInt8 permission);
OSErr FSCreateResourceFile(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
    UInt32 whichInfo, const void* catalogInfo, UniCharCount forkNameLength, const UniChar* forkName,
    FSRef* newRef, FSSpec* newSpec);
OSErr FSOpenResourceFile(const FSRef* ref, UniCharCount forkNameLength, const UniChar* forkName,
    SInt8 permissions, ResFileRefNum* refNum);
ResFileRefNum FSOpenResFile(const FSRef* ref, SInt8 permission);
void CloseResFile(ResFileRefNum refNum);

// 'STR#' lists: item `index` (1-based) of list `strListID`; an empty string when absent.
void GetIndString(Str255 theString, SInt16 strListID, SInt16 index);
// 'STR ' resources.
StringHandle GetString(SInt16 stringID);

namespace lv {
// The program's own resource file (Lettrovane.rsrc in the bundle folder), opened at the
// bottom of the chain on the Resource Manager's first use; kResFileNotOpened when missing.
ResFileRefNum application_resource_file();
// Closes and opens the program's resource file again (after the bundle folder changed).
void reopen_application_resources();
// Opens a resource file by path: its data fork (dataFork) or its "._name" resource fork.
// Sets ResError; kResFileNotOpened on failure.
ResFileRefNum open_resource_file(const std::string& path, bool dataFork, SInt8 permission);
}
