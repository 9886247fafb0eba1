// Small stateless helpers over the File Manager: parameter-block I/O, the default
// directory, catalog queries, names and references.
#pragma once

#include "platform/core/Memory.h"
#include "platform/files/Files.h"

#include <cstddef>

#pragma pack(push, 2)
// The program's file reply record, in the standard-file reply layout.
struct FileReplyRec {
    Boolean sfGood;
    Boolean sfReplacing;
    OSType sfType;
    FSSpec sfFile;
    ScriptCode sfScript;
    SInt16 sfFlags;
    Boolean sfIsFolder;
    Boolean sfIsVolume;
    SInt32 sfReserved1;
    SInt16 sfReserved2;
};
#pragma pack(pop)
static_assert(offsetof(FileReplyRec, sfFile) == 6);
static_assert(sizeof(FileReplyRec) == 88);

// Marker of the queries below that answer a 32-bit value.
constexpr UInt32 kFileHelperFailed = 0xFFFFFFFF;
// Largest count ReadFileBytesAt accepts.
constexpr SInt32 kMaxReadAtCount = 400000000;

// ---- Parameter-block I/O -------------------------------------------------------------------------

void SetupParamBlockFromReply(ParamBlockRec* pb, const FileReplyRec* reply);
OSErr WriteFileBytes(ParamBlockRec* pb, const void* buffer, SInt32 count);
// Reads at the mark. noErr only when all `count` bytes were read; a read that reaches
// the end of the file first answers eofErr, with the bytes read in pb->ioActCount and
// in *actualCount when given.
OSErr ReadFileBytes(ParamBlockRec* pb, void* buffer, SInt32 count, SInt32* actualCount = nullptr);
// Reads `count` bytes at an absolute offset. Answers false (status 0) for a count above
// kMaxReadAtCount and (status -2) for a null buffer; otherwise true with status 1 when all
// bytes were read, eofErr when the file ended first, or the error.
Boolean ReadFileBytesAt(ParamBlockRec* pb, SInt32 offset, void* buffer, SInt32 count, SInt16* status);
// Closes the file (the block's reference number becomes 0 whatever happens) and flushes
// its volume when the close succeeded.
OSErr CloseFileAndFlush(ParamBlockRec* pb);
// The open file's length, or 0 when it cannot be had.
SInt32 GetOpenFileLength(ParamBlockRec* pb);
OSErr FlushFileByRefNum(SInt16 refNum);

// ---- Default directory ---------------------------------------------------------------------------

OSErr SaveAndSetDefaultDirectory(SInt16 vRefNum, SInt32 dirID, SInt16* savedVRefNum, SInt32* savedDirID);
OSErr SetDefaultDirectory(SInt16 vRefNum, SInt32 dirID);

// ---- Queries -------------------------------------------------------------------------------------

UInt32 GetFolderModDate(SInt16 vRefNum, SInt32 dirID);
UInt32 GetFolderIDByName(SInt16 vRefNum, SInt32 parentDirID, ConstStr255Param name);
Boolean IsFolderSpec(const FSSpec* fileSpec);
OSErr GetSpecDirectoryID(const FSSpec* fileSpec, SInt32* dirID, Boolean* isFolder);
OSErr GetForkLengths(const FSSpec* fileSpec, SInt32* dataLength, SInt32* rsrcLength);
OSErr GetRefVolume(const FSRef* ref, SInt16* vRefNum);
// The running executable.
OSErr GetApplicationFSSpec(FSSpec* fileSpec);
OSErr GetApplicationName(StringPtr name);
Boolean IsFileOpen(const FSSpec* fileSpec);
OSErr TouchParentFolder(const FSSpec* fileSpec, Boolean flush);
void AppendFSSpecToHandle(Handle h, const FSSpec* fileSpec);
// Sets the content modification date to now, one second later than before when the
// clock has not moved, so that the date always changes.
OSErr TouchContentModDate(const FSRef* ref);

// ---- Names and references --------------------------------------------------------------------------

OSErr MakeFSSpecFixingRoot(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, FSSpec* fileSpec);
OSErr MakeFSRefFromParts(SInt16 vRefNum, SInt32 parentDirID, ConstStr255Param name, FSRef* ref);
// Mac Roman names <-> file-system names. The hint is accepted for the callers' sake;
// names are Mac Roman, and Unicode names are precomposed, as Linux names are.
OSErr PStringToUnicodeName(ConstStr255Param name, TextEncoding hint, HFSUniStr255* out);
OSErr UnicodeNameToPString(const HFSUniStr255* name, TextEncoding hint, StringPtr out);

// ---- Forwarders ------------------------------------------------------------------------------------

OSErr SpecOpenDataFork(const FSSpec* fileSpec, SInt8 permission, SInt16* refNum);
OSErr SpecOpenResourceFork(const FSSpec* fileSpec, SInt8 permission, SInt16* refNum);
OSErr SpecCreateFile(const FSSpec* fileSpec, OSType creator, OSType fileType, ScriptCode script);
OSErr SpecCreateFolder(const FSSpec* fileSpec, ScriptCode script, SInt32* createdDirID);
OSErr SpecDelete(const FSSpec* fileSpec);
OSErr SpecGetFinderInfo(const FSSpec* fileSpec, FInfo* info);
OSErr SpecSetFinderInfo(const FSSpec* fileSpec, const FInfo* info);
OSErr SpecLock(const FSSpec* fileSpec);
OSErr SpecUnlock(const FSSpec* fileSpec);
OSErr SpecRename(const FSSpec* fileSpec, ConstStr255Param newName);
OSErr SpecMoveTo(const FSSpec* fileSpec, const FSSpec* destFolder);
OSErr SpecExchangeFiles(const FSSpec* a, const FSSpec* b);
SInt16 SpecOpenResourceFile(const FSSpec* fileSpec, SInt8 permission);
void SpecCreateResourceFile(const FSSpec* fileSpec, OSType creator, OSType fileType, ScriptCode script);

// ---- Font-file classification ------------------------------------------------------------------------

// Whether the named file exists in the default directory (the query's real outcome).
Boolean GetBootVolumeFileInfo(ConstStr255Param name);
// Reads a whole file (named in the folder) into the caller's handle; false when it cannot
// be opened, sized (MemError memFullErr) or read completely.
Boolean ReadFileIntoHandle(SInt16 vRefNum, SInt32 dirID, ConstStr255Param name, Handle h);
