// The program's folders (its folder in Documents, the library folder and its two
// subfolders in the support folder), colon paths, and the bundle's location.
//
// The folders are delivered in the bundle folder's "For Library App Support Folder/"
// and installed when missing. An outdated library folder is brought up to date without
// losing the user's additions: items the user added stay, missing items are copied, and
// an item the bundle delivers replaces the installed one only after that one was kept in
// the backup folder beside the library folder.
#pragma once

#include "platform/core/Memory.h"
#include "platform/files/Files.h"

#include <cstdio>

struct ProgramFolderRef;

constexpr SInt16 kFolderNamesListID = 271;
constexpr SInt16 kDocumentsFolderNameItem = 1;
constexpr SInt16 kLibraryFolderNameItem = 2;
constexpr SInt16 kLibraryCheckFileNameItem = 4;
constexpr SInt16 kLibrarySubfolder10Item = 10;
constexpr SInt16 kLibrarySubfolder11Item = 11;
// The style-library resource whose record version tells whether the library is current.
constexpr ResType kLibraryCheckResourceType = FOUR_CHAR_CODE("STYL");
constexpr ResID kLibraryCheckResourceID = 27000;

extern SInt16 gDocumentsFolderVRefNum;
extern SInt32 gDocumentsFolderDirID;
extern FSRef gDocumentsFolderRef;
extern FSRef gAppDocumentsFolderRef;
extern FSSpec gAppDocumentsFolderSpec;
extern FSRef gLibraryFolderRef;
extern FSSpec gLibraryFolderSpec;
extern FSRef gLibrarySubfolder10Ref;
extern FSSpec gLibrarySubfolder10Spec;
extern FSRef gLibrarySubfolder11Ref;
extern FSSpec gLibrarySubfolder11Spec;
// 1 after the library folder was installed or updated from the bundle in this run.
extern UInt8 gLibraryFolderInstalled;

// The directory ID of the program's folder in Documents (installed when missing), or -1;
// the FSSpec receives the Documents folder's volume and ID.
SInt32 FindOrInstallDocumentsFolder(FSSpec* documentsFolder);
// The directory ID of the library folder (installed or updated when needed), or -1; the
// fileSpec receives the support folder's volume and ID.
SInt32 FindOrInstallLibraryFolder(FSSpec* supportFolder);
// Puts the bundle's copy of one file of the library folder in place of the installed one,
// which is missing or would not open; a file there is first kept as it is among the
// replaced items. fnfErr when the bundle has no such file.
OSErr RestoreLibraryFileFromBundle(const FSSpec* file);
SInt32 FindLibrarySubfolder10(FSSpec* libraryFolder);
SInt32 FindLibrarySubfolder11(FSSpec* libraryFolder);

// Full colon path ("Root:home:user:file", folders end in a colon) in a new handle; the
// item itself need not exist.
OSErr GetFullPathOfSpec(const FSSpec* fileSpec, SInt16* length, Handle* path);
OSErr GetFullPathOfItem(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, SInt16* length, Handle* path);
// The item a full colon path names; nsvErr (fileSpec cleared) when the volume is unknown.
OSErr SpecFromFullPath(SInt16 length, const void* path, FSSpec* fileSpec);
OSErr ItemFromFullPath(SInt16 length, const void* path, SInt16* vRefNum, SInt32* parID, StringPtr name);

// The bundle folder (share/lettrovane/).
OSErr GetBundleFSSpec(FSSpec* fileSpec);
// The bundle folder's name in a new 512-byte block (DisposePtr), or null.
HFSUniStr255* GetBundleName();
// Opens a file of the folder that holds the bundle folder; the name must be a single
// path component. Null on any failure.
std::FILE* OpenFileBesideBundle(const char* fileName, const char* mode);

// The open dialog's folder buttons: the subfolders of the program's Documents folder.
// The walk callback fills the titles; the dialog's hook puts them on its buttons.
struct FileReplyRec;
constexpr SInt16 kFirstFolderButtonItem = 14;
constexpr SInt16 kMaxFolderButtons = 8;
constexpr SInt16 kFolderButtonTitleLength = 12;
struct FolderButtonList {
    void* dialog = nullptr;
    FileReplyRec* reply = nullptr;
    SInt16 buttonCount = 1;    // buttons filled so far plus one
    SInt16 firstButtonItem = kFirstFolderButtonItem;
    SInt16 entryCount = 1;     // entry 0 is the program's Documents folder itself
    SInt16 vRefNum = 0;
    SInt32 dirIDs[kMaxFolderButtons + 1] = {};
    Str31 titles[kMaxFolderButtons] = {}; // title of button item firstButtonItem + i
};
// Folder-walk callback (depth 1 over the program's Documents folder).
void AddFolderButtonForItem(const CInfoPBRec* item, Boolean* quitFlag, void* list);
// Points the reply into the subfolder of button `index` (item number minus 14); false
// when the index names no listed subfolder.
Boolean SelectFolderButton(SInt16 index, FolderButtonList* list);

// The name cut before its first full stop, then to 22 characters, into the global
// buffer (and into `record` when given).
StringPtr MakeShortBaseName(ConstStr255Param name, StringPtr record);
extern Str63 gShortBaseName;
extern StringPtr gShortBaseNamePtr;
