// The records of the document contents file ("ZQDoc.zqx"): the 512-byte header, the
// fixed block of each object record by kind, and the small records of the variable parts
// (the saved TextEdit state, the render-cache header, the data chunk header and the
// document font list).
#pragma once

#include "foundation/BitWord.h"
#include "model/ObjectRecords.h"
#include "platform/core/MacTypes.h"
#include "render/RenderTypes.h"
#include "model/VisualizerSettings.h"

#include <cstddef>

constexpr UInt32 kDocumentFileHeaderSize = 512;
constexpr UInt32 kDocumentFileVersion = 822;
constexpr int kGuideCount = 36;

constexpr UInt32 kObjectFileBlockCommonSize = 220;
constexpr UInt32 kTextObjectFileBlockSize = 1816;
constexpr UInt32 kPanelObjectFileBlockSize = 1436;
constexpr UInt32 kImageObjectFileBlockSize = 488;

constexpr UInt32 kDataChunkHeaderSize = 16;
constexpr UInt32 kDocumentFontListHeaderSize = 10;
constexpr UInt32 kDocumentFontListEntrySize = 260;

#pragma pack(push, 2)

struct DocumentFileHeader {
    SInt16 pageSize[2]; // height, width at 100 percent
    UInt16 flags;
    SInt16 objectCount;
    UInt32 fileVersion;
    SInt16 scaledPageSize[2];
    UInt32 zoomPercent;
    SInt16 paperSize[2];
    SInt16 paperOrigin[2]; // v, h
    SInt16 horGuides[kGuideCount]; // -1 = empty slot
    SInt16 vertGuides[kGuideCount];
    UInt8 guidesAreVisible;
    UInt8 snapToGuides;
    UInt8 guidesAreLocked;
    UInt8 reserved175;
    SInt16 screenDepth;
    SInt16 rulerOriginOffset[2]; // v, h
    UInt32 extraBlockSize;
    VisualizerSettings visualizerSettings;

    LV_BITFIELD(flags, 0x8000, cachesNotStored)
    LV_BITFIELD(flags, 0x4000, exportWholePage)
    LV_BITFIELD(flags, 0x2000, rasterExportOption)
    LV_BITFIELD(flags, 0x1C00, pictExportKind)
    LV_BITFIELD(flags, 0x0200, visualizerVisible)
};

// The TextEdit state of a text object (32 bytes).
struct StoredTextEditState {
    Rect destRect;
    Rect viewRect;
    SInt16 lineHeight;
    SInt16 fontAscent;
    SInt16 just;
    SInt16 crOnly;
    SInt16 txFont;
    UInt8 txFace;
    UInt8 pad27;
    SInt16 txMode;
    SInt16 txSize;
};

// The 220 bytes every object record starts with.
struct ObjectFileBlock {
    ObjectRec objectRec; // with the replacements the writer makes (lengths, flags)
    UInt32 recordLength;
    UInt32 kindDataLength;
};

struct TextObjectFileBlock {
    ObjectFileBlock common;
    SInt16 textLength;
    TextObjectData content;
    StoredTextEditState teState;
    UInt32 styleRunLength;
    UInt32 fontListLength;
    UInt32 legacyPartLength; // 0 in this version
    UInt32 rtfdLength;
};

struct PanelObjectFileBlock {
    ObjectFileBlock common;
    PanelObjectData content;
};

struct ImageObjectFileBlock {
    ObjectFileBlock common;
    UInt32 dataLength;
    UInt8 name[256]; // Str255, written empty
    UInt32 reserved480;
    UInt32 reserved484;
};

struct DataChunkHeader {
    UInt8 reserved[12];
    UInt32 dataLength;
};

struct DocumentFontListEntry {
    UInt16 zero;
    SInt16 fontNumber;
    UInt8 fontName[256]; // Str255
};

struct DocumentFontList {
    UInt32 totalLength;
    UInt32 zero;
    SInt16 count;
    DocumentFontListEntry entries[1];
};

#pragma pack(pop)

// The size of the fixed block of an object record of `kind` (220 for kinds without tail).
constexpr UInt32 ObjectFileBlockSize(unsigned kind)
{
    if (kind == 7 || kind == 8)
        return kTextObjectFileBlockSize;
    if (kind == 9 || kind == 10)
        return kPanelObjectFileBlockSize;
    if (kind == 20 || kind == 21)
        return kImageObjectFileBlockSize;
    return kObjectFileBlockCommonSize;
}

static_assert(sizeof(DocumentFileHeader) == kDocumentFileHeaderSize);
static_assert(offsetof(DocumentFileHeader, fileVersion) == 8);
static_assert(offsetof(DocumentFileHeader, zoomPercent) == 16);
static_assert(offsetof(DocumentFileHeader, horGuides) == 28);
static_assert(offsetof(DocumentFileHeader, vertGuides) == 100);
static_assert(offsetof(DocumentFileHeader, guidesAreVisible) == 172);
static_assert(offsetof(DocumentFileHeader, screenDepth) == 176);
static_assert(offsetof(DocumentFileHeader, rulerOriginOffset) == 178);
static_assert(offsetof(DocumentFileHeader, extraBlockSize) == 182);
static_assert(offsetof(DocumentFileHeader, visualizerSettings) == 186);
static_assert(sizeof(StoredTextEditState) == 32);
static_assert(offsetof(StoredTextEditState, txFace) == 26);
static_assert(sizeof(ObjectFileBlock) == kObjectFileBlockCommonSize);
static_assert(offsetof(ObjectFileBlock, recordLength) == 212);
static_assert(offsetof(ObjectFileBlock, kindDataLength) == 216);
static_assert(sizeof(TextObjectFileBlock) == kTextObjectFileBlockSize);
static_assert(offsetof(TextObjectFileBlock, content) == 222);
static_assert(offsetof(TextObjectFileBlock, teState) == 1768);
static_assert(offsetof(TextObjectFileBlock, styleRunLength) == 1800);
static_assert(offsetof(TextObjectFileBlock, rtfdLength) == 1812);
static_assert(sizeof(PanelObjectFileBlock) == kPanelObjectFileBlockSize);
static_assert(offsetof(PanelObjectFileBlock, content) == 220);
static_assert(sizeof(ImageObjectFileBlock) == kImageObjectFileBlockSize);
static_assert(offsetof(ImageObjectFileBlock, name) == 224);
static_assert(offsetof(ImageObjectFileBlock, reserved480) == 480);
static_assert(sizeof(DataChunkHeader) == kDataChunkHeaderSize);
static_assert(sizeof(DocumentFontListEntry) == kDocumentFontListEntrySize);
static_assert(offsetof(DocumentFontList, entries) == kDocumentFontListHeaderSize);
