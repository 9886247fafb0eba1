// Finding files on the volume by name, by creator and type or by other catalog criteria.
// The file system offers no catalog search, so every request is served by a software
// search that walks the catalog (the user's home folder and what lies below it) folder by folder from a resumable position, optionally
// within a time limit, and reports a folder changed between two calls as catChangedErr.
#pragma once

#include "platform/files/Files.h"

#include <string>

// A catalog that changed between two calls of a resumed search; nothing found.
constexpr OSErr catChangedErr = -1304;
constexpr OSErr afpItemNotFound = -5012;

#pragma pack(push, 2)
// 16 bytes: a validity value, then the private position.
struct CatPositionRec {
    SInt32 initialize;
    SInt16 priv[6];
};
static_assert(sizeof(CatPositionRec) == 16);
#pragma pack(pop)

struct CSParam {
    StringPtr ioNamePtr = nullptr;
    SInt16 ioVRefNum = 0;
    FSSpecPtr ioMatchPtr = nullptr;
    SInt32 ioReqMatchCount = 0;
    SInt32 ioActMatchCount = 0;
    SInt32 ioSearchBits = 0;
    CInfoPBPtr ioSearchInfo1 = nullptr;
    CInfoPBPtr ioSearchInfo2 = nullptr;
    SInt32 ioSearchTime = 0; // milliseconds; 0 for no limit
    CatPositionRec ioCatPosition {};
    Ptr ioOptBuffer = nullptr;
    SInt32 ioOptBufSize = 0;
};
using CSParamPtr = CSParam*;

enum : SInt32 {
    fsSBPartialName = 0x0001,
    fsSBFullName = 0x0002,
    fsSBFlAttrib = 0x0004,
    fsSBFlFndrInfo = 0x0008,
    fsSBDrNmFls = 0x0010,
    fsSBFlLgLen = 0x0020,
    fsSBFlPyLen = 0x0040,
    fsSBFlRLgLen = 0x0080,
    fsSBFlRPyLen = 0x0100,
    fsSBFlCrDat = 0x0200,
    fsSBFlMdDat = 0x0400,
    fsSBFlBkDat = 0x0800,
    fsSBFlXFndrInfo = 0x1000,
    fsSBFlParID = 0x2000,
    fsSBNegate = 0x4000,
};

// The software search (there is no other); paramErr from the volume query is not met.
OSErr CatalogSearch(CSParamPtr pb);
// Walks the catalog as described above. 0 when it stopped early (enough matches or out of
// time; the block's position resumes after the last item tested), eofErr at the end of
// the catalog, catChangedErr when a folder on the resumed path changed, paramErr for a
// malformed request, memFullErr when the folder stack cannot grow.
OSErr SoftwareCatalogSearch(CSParamPtr pb, Boolean includeFiles);
// Files only, named `fileName` (containing it when `partial`). The position is kept
// between calls for the same volume until `newSearch`, another volume or a result other
// than 0 and catChangedErr.
OSErr SearchFilesByName(ConstStr255Param volName, SInt16 vRefNum, ConstStr255Param fileName, FSSpecPtr matches,
    SInt32 reqMatchCount, SInt32* actMatchCount, Boolean newSearch, Boolean partial);
// Files only, with that creator and type (0 = any); its own saved position.
OSErr SearchFilesByCreatorAndType(ConstStr255Param volName, SInt16 vRefNum, OSType creator, OSType fileType,
    FSSpecPtr matches, SInt32 reqMatchCount, SInt32* actMatchCount, Boolean newSearch);
// A work buffer of the wanted size rounded down to a multiple of 4096 (at least 4096);
// *actualSize 0 and no buffer on failure or without a size pointer.
Ptr GetSearchBuffer(SInt32 wantedSize, SInt32* actualSize);

namespace lv {
// The folder searches start from (the user's home folder when empty); resets to it.
void set_catalog_search_root(const std::string& folderPath);
void reset_catalog_search();
}
