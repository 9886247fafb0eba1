// File Manager stand-in: FSSpec and FSRef over paths, forks, catalog information,
// parameter-block I/O and the user's folders.
//
// The file system is one volume (kLVVolumeRefNum, named "Root" in colon paths). Folders
// get 32-bit directory IDs on first use (the root is 2, its parent 1); an FSRef names an
// item by such an ID. IDs name paths: an item moved behind this layer's back is no
// longer found under its old ID. Mac
// names are Mac Roman and may contain '/', which is stored as ':' on disk; names on
// disk are UTF-8. A file's resource fork and Finder information live in the AppleDouble
// sidecar "._name" beside it; "._" items are never listed.
//
// A file is "locked" when its owner may not write it. Dates are seconds since 1904.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/core/MacErrors.h"

#include <string>

constexpr SInt16 kLVVolumeRefNum = -100;
constexpr SInt32 fsRtParID = 1;
constexpr SInt32 fsRtDirID = 2;

#pragma pack(push, 2)
struct FSSpec {
    SInt16 vRefNum;
    SInt32 parID;
    Str63 name;
};
static_assert(sizeof(FSSpec) == 70);
using FSSpecPtr = FSSpec*;

// Opaque reference to an existing item.
struct FSRef {
    UInt8 hidden[80];
};
static_assert(sizeof(FSRef) == 80);

struct HFSUniStr255 {
    UInt16 length;
    UniChar unicode[255];
};
static_assert(sizeof(HFSUniStr255) == 512);

struct FInfo {
    OSType fdType;
    OSType fdCreator;
    UInt16 fdFlags;
    Point fdLocation;
    SInt16 fdFldr;
};
static_assert(sizeof(FInfo) == 16);

#pragma pack(pop)

enum : UInt16 {
    kHasBeenInited = 0x0100,
};

enum : SInt8 {
    fsCurPerm = 0,
    fsRdPerm = 1,
    fsWrPerm = 2,
    fsRdWrPerm = 3,
    fsRdWrShPerm = 4,
};

// ---- Parameter blocks ----------------------------------------------------------------
// The fields the program fills; one record serves the I/O, file and catalog forms.

enum : SInt16 {
    fsAtMark = 0,
    fsFromStart = 1,
    fsFromLEOF = 2,
    fsFromMark = 3,
    noCacheMask = 0x0020,
};

// Attribute bits of ioFlAttrib.
enum : SInt8 {
    kioFlAttribLockedMask = 0x01,
    kioFlAttribDirMask = 0x10,
    kioFlAttribFileOpenMask = static_cast<SInt8>(0x80),
};

struct ParamBlockRec {
    void* ioCompletion = nullptr;
    OSErr ioResult = 0;
    StringPtr ioNamePtr = nullptr;
    SInt16 ioVRefNum = 0;
    // I/O
    SInt16 ioRefNum = 0;
    SInt8 ioVersNum = 0;
    SInt8 ioPermssn = 0;
    Ptr ioBuffer = nullptr;
    SInt32 ioReqCount = 0;
    SInt32 ioActCount = 0;
    SInt16 ioPosMode = 0;
    SInt32 ioPosOffset = 0;
    SInt32 ioMisc = 0; // logical end of file for GetEOF/SetEOF
    // File and catalog information
    SInt16 ioFDirIndex = 0; // 0 by name, -1 the directory itself, n > 0 the n-th item
    SInt8 ioFlAttrib = 0;
    SInt32 ioDirID = 0;     // in: the folder; out (folders): the folder's own ID
    SInt32 ioFlParID = 0;   // out: the item's parent ID (ioDrParID for folders)
    FInfo ioFlFndrInfo {};
    SInt32 ioFlLgLen = 0;   // data fork logical length
    SInt32 ioFlRLgLen = 0;  // resource fork logical length
    UInt32 ioFlCrDat = 0;
    UInt32 ioFlMdDat = 0;   // also a folder's modification date
    UInt16 ioDrNmFls = 0;   // items in a folder
    SInt8 ioACAccess = 0;   // caller's access to a folder (low three bits)
};
using CInfoPBRec = ParamBlockRec;
using HParamBlockRec = ParamBlockRec;
using ParmBlkPtr = ParamBlockRec*;
using CInfoPBPtr = ParamBlockRec*;
using HParmBlkPtr = ParamBlockRec*;

// I/O on an open fork (ioRefNum). Reads that reach the end of the fork answer eofErr
// with ioActCount the bytes read.
OSErr PBReadSync(ParmBlkPtr pb);
OSErr PBWriteSync(ParmBlkPtr pb);
OSErr PBCloseSync(ParmBlkPtr pb);
OSErr PBGetEOFSync(ParmBlkPtr pb);
OSErr PBSetEOFSync(ParmBlkPtr pb);
OSErr PBGetFPosSync(ParmBlkPtr pb);
OSErr PBSetFPosSync(ParmBlkPtr pb);
OSErr PBFlushFileSync(ParmBlkPtr pb);
OSErr PBFlushVolSync(ParmBlkPtr pb);
// Opening by ioVRefNum, ioDirID and ioNamePtr with ioPermssn.
OSErr PBHOpenSync(HParmBlkPtr pb);
OSErr PBHOpenDFSync(HParmBlkPtr pb);
OSErr PBHOpenRFSync(HParmBlkPtr pb);
OSErr PBHCreateSync(HParmBlkPtr pb);
OSErr PBHDeleteSync(HParmBlkPtr pb);
OSErr PBHGetFInfoSync(HParmBlkPtr pb);
OSErr PBHSetFLockSync(HParmBlkPtr pb);
OSErr PBHRstFLockSync(HParmBlkPtr pb);
// Catalog information by name (ioFDirIndex 0), of the folder itself (-1) or of the n-th
// item of the folder ioDirID (n > 0; fnfErr after the last). Items are in name order.
OSErr PBGetCatInfoSync(CInfoPBPtr pb);
// Writes ioFlFndrInfo, ioFlMdDat (as the modification time) and ioFlCrDat.
OSErr PBSetCatInfoSync(CInfoPBPtr pb);

OSErr FSRead(SInt16 refNum, SInt32* count, void* buffer);
OSErr FSWrite(SInt16 refNum, SInt32* count, const void* buffer);
OSErr FSClose(SInt16 refNum);
OSErr GetEOF(SInt16 refNum, SInt32* logEOF);
OSErr SetEOF(SInt16 refNum, SInt32 logEOF);
OSErr GetFPos(SInt16 refNum, SInt32* filePos);
OSErr SetFPos(SInt16 refNum, SInt16 posMode, SInt32 posOff);
OSErr FlushVol(ConstStr63Param volName, SInt16 vRefNum);

// ---- Default directory -----------------------------------------------------------------

OSErr HGetVol(StringPtr volName, SInt16* vRefNum, SInt32* dirID);
OSErr HSetVol(ConstStr63Param volName, SInt16 vRefNum, SInt32 dirID);

// ---- FSSpec calls ------------------------------------------------------------------------

// Names the item `fileName` in folder dirID (a colon path may name an item further down;
// an empty name names the folder itself). noErr when it exists, fnfErr when only its
// parent exists (the FSSpec is still filled), dirNFErr otherwise. "." and ".." are no names
// (bdNamErr).
OSErr FSMakeFSSpec(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, FSSpec* fileSpec);
OSErr FSpOpenDF(const FSSpec* fileSpec, SInt8 permission, SInt16* refNum);
OSErr FSpOpenRF(const FSSpec* fileSpec, SInt8 permission, SInt16* refNum);
// Creates an empty file (dupFNErr when the name is taken) with its type and creator.
OSErr FSpCreate(const FSSpec* fileSpec, OSType creator, OSType fileType, ScriptCode scriptTag);
OSErr FSpDirCreate(const FSSpec* fileSpec, ScriptCode scriptTag, SInt32* createdDirID);
// Deletes a file (with its sidecar) or an empty folder; fLckdErr for a locked item,
// fBsyErr for a folder that is not empty.
OSErr FSpDelete(const FSSpec* fileSpec);
OSErr FSpGetFInfo(const FSSpec* fileSpec, FInfo* fndrInfo);
OSErr FSpSetFInfo(const FSSpec* fileSpec, const FInfo* fndrInfo);
OSErr FSpSetFLock(const FSSpec* fileSpec);
OSErr FSpRstFLock(const FSSpec* fileSpec);
OSErr FSpRename(const FSSpec* fileSpec, ConstStr255Param newName);
OSErr FSpCatMove(const FSSpec* source, const FSSpec* dest);
// Swaps the contents (both forks and Finder information) of two files.
OSErr FSpExchangeFiles(const FSSpec* source, const FSSpec* dest);

// ---- FSRef calls ---------------------------------------------------------------------------

enum : UInt32 {
    kFSCatInfoNone = 0,
    kFSCatInfoTextEncoding = 0x00000001,
    kFSCatInfoNodeFlags = 0x00000002,
    kFSCatInfoVolume = 0x00000004,
    kFSCatInfoParentDirID = 0x00000008,
    kFSCatInfoNodeID = 0x00000010,
    kFSCatInfoCreateDate = 0x00000020,
    kFSCatInfoContentMod = 0x00000040,
    kFSCatInfoFinderInfo = 0x00000800,
    kFSCatInfoDataSizes = 0x00004000,
    kFSCatInfoRsrcSizes = 0x00008000,
    kFSCatInfoGettableInfo = 0x0003FFFF,
};

enum : UInt16 {
    kFSNodeLockedMask = 0x0001,
    kFSNodeIsDirectoryMask = 0x0010,
};

struct FSCatalogInfo {
    UInt16 nodeFlags;
    SInt16 volume;
    UInt32 parentDirID;
    UInt32 nodeID;
    UTCDateTime createDate;
    UTCDateTime contentModDate;
    UInt8 finderInfo[16];
    UInt64 dataLogicalSize;
    UInt64 rsrcLogicalSize;
};

OSErr FSpMakeFSRef(const FSSpec* source, FSRef* newRef);
OSErr FSMakeFSRefUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
    TextEncoding textEncodingHint, FSRef* newRef);
OSErr FSGetCatalogInfo(const FSRef* ref, UInt32 whichInfo, FSCatalogInfo* catalogInfo, HFSUniStr255* outName,
    FSSpec* fsSpec, FSRef* parentRef);
// Sets the node flags' lock bit, the Finder information and the content modification date.
OSErr FSSetCatalogInfo(const FSRef* ref, UInt32 whichInfo, const FSCatalogInfo* catalogInfo);
OSErr FSDeleteObject(const FSRef* ref);
OSErr FSCompareFSRefs(const FSRef* ref1, const FSRef* ref2);
OSErr FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 maxPathSize);
OSErr FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory);
OSErr FSCreateDirectoryUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
    UInt32 whichInfo, const FSCatalogInfo* catalogInfo, FSRef* newRef, FSSpec* newSpec, UInt32* newDirID);

// Catalog iterators over one folder's items (kFSIterateFlat only). Items are taken in
// name order from a listing made when the iterator opens; items deleted since are
// skipped. FSGetCatalogInfoBulk answers errFSNoMoreItems with the last batch or after it.
using FSIterator = struct LVIterator*;
enum : OptionBits {
    kFSIterateFlat = 0,
    kFSIterateSubtree = 1,
    kFSIterateDelete = 2,
};
OSErr FSOpenIterator(const FSRef* container, OptionBits iteratorFlags, FSIterator* iterator);
OSErr FSCloseIterator(FSIterator iterator);
OSErr FSGetCatalogInfoBulk(FSIterator iterator, ItemCount maximumObjects, ItemCount* actualObjects,
    Boolean* containerChanged, UInt32 whichInfo, FSCatalogInfo* catalogInfos, FSRef* refs, FSSpec* fileSpecs,
    HFSUniStr255* names);

// Current UTC time as an UTCDateTime (seconds since 1904, 1/65536 second fractions).
OSErr GetUTCDateTime(UTCDateTime* out);

// ---- Folders ---------------------------------------------------------------------------------

enum : SInt16 {
    kOnSystemDisk = -32768,
    kOnAppropriateDisk = -32767,
    kSystemDomain = -32766,
    kLocalDomain = -32765,
    kNetworkDomain = -32764,
    kUserDomain = -32763,
};
enum : OSType {
    kDocumentsFolderType = FOUR_CHAR_CODE("docs"),
    kApplicationSupportFolderType = FOUR_CHAR_CODE("asup"),
    kPreferencesFolderType = FOUR_CHAR_CODE("pref"),
    kTemporaryFolderType = FOUR_CHAR_CODE("temp"),
    kChewableItemsFolderType = FOUR_CHAR_CODE("flnt"),
    kDesktopFolderType = FOUR_CHAR_CODE("desk"),
    kFontsFolderType = FOUR_CHAR_CODE("font"),
};
constexpr Boolean kCreateFolder = true;
constexpr Boolean kDontCreateFolder = false;

// The user's folders are the XDG folders: Documents (XDG_DOCUMENTS_DIR), Application
// Support ($XDG_DATA_HOME), Preferences ($XDG_CONFIG_HOME), the desktop, Fonts (the
// user's fonts folder that fontconfig reads, $XDG_DATA_HOME/fonts), and the
// program's private temporary folder (made once per run with mkdtemp, mode 0700).
// fnfErr when the folder is missing and not to be created.
OSErr FindFolder(SInt16 vRefNum, OSType folderType, Boolean createFolder, SInt16* foundVRefNum, SInt32* foundDirID);
OSErr FSFindFolder(SInt16 vRefNum, OSType folderType, Boolean createFolder, FSRef* foundRef);

// ---- Linux side ---------------------------------------------------------------------------------

namespace lv {
// The path of an item named by a fileSpec (the item need not exist).
std::string path_from_spec(const FSSpec& fileSpec);
// The FSSpec of a path (the item need not exist, its folder must): noErr, fnfErr or dirNFErr.
[[nodiscard]] OSErr spec_from_path(const std::string& path, FSSpec* fileSpec);
std::string path_from_ref(const FSRef& ref);
[[nodiscard]] OSErr ref_from_path(const std::string& path, FSRef* ref);
// The path of a folder ID, or "" when unknown.
std::string path_of_directory_id(SInt32 dirID);
// The ID of a folder path (registered on first use).
SInt32 directory_id_of_path(const std::string& path);
// Sidecar path ("._name" beside the file).
std::string sidecar_path(const std::string& path);
// Name conversions between a Mac Roman name and an on-disk name component.
std::string disk_name_from_mac(std::string_view macName);
std::string mac_name_from_disk(std::string_view diskName);
// Overrides the XDG folders, for tests: an empty string restores the default.
// Removes the private temporary folders ("lettrovane-*") under `base` that belong to
// runs no longer alive: their owner file's lock is free (or, with no owner file, the
// folder is old). Answers how many went. Called when a run makes its own folder.
int remove_dead_temporary_folders(const std::string& base);
void set_folder_override(OSType folderType, const std::string& path);
// Writes bytes to a file safely: a temporary file in the same folder, flushed, then
// renamed over the old one. A failure leaves the old file as it was.
[[nodiscard]] OSErr write_file_atomically(const std::string& path, std::string_view bytes);
// Reads a whole regular file; a final symbolic link is followed only when asked. A file
// larger than maxSize is refused with ioErr from its size, before anything is read.
[[nodiscard]] OSErr read_whole_file(const std::string& path, std::string* out, bool followLinks = false,
    std::size_t maxSize = std::size_t(-1));
}

namespace lv {
// Deletes everything inside a folder, depth first, never following a symbolic link (a
// link is removed, not its target). Locked items are unlocked first. Stops at the first
// item that cannot be deleted and answers its error; what was deleted stays deleted.
[[nodiscard]] OSErr delete_folder_contents(const std::string& folderPath);
// Copies a file's data, resource fork and Finder information to a new path, writing
// each safely; the destination must not exist (dupFNErr).
[[nodiscard]] OSErr copy_file_with_forks(const std::string& from, const std::string& to);
}
