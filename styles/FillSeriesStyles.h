// Fill series ('filS' records of the fill and distortion library): a sequence of up to
// 15 colour or image swatches a text object paints its characters with. A text object's
// style names a series by its type; the swatches are cached in the object's content
// record so that drawing, saving and the fill-series controls need no library access.
#pragma once

#include "platform/core/Memory.h"
#include "platform/quickdraw/Quickdraw.h"

#pragma pack(push, 2)
struct FillSeriesEntry {
    UInt8 index;   // colour series: palette index, or colour list index with flag 0x80
    UInt8 flags;   // 0x80 colour list colour; 0x40 application image list image
    UInt16 rgb[3];
    UInt16 spare;
    SInt16 imageID;
};
static_assert(sizeof(FillSeriesEntry) == 12);

struct FillSeriesRecord {
    UInt16 word0;
    SInt16 seriesType; // 1-3 colour series, 4-6 image series; the resource id
    UInt16 placement;  // bits 15-10 offset, bits 9-0 start position
    UInt16 flags6;     // bit 15 repeat
    UInt32 long8;
    SInt16 swatchCount;
    UInt16 word14;
    FillSeriesEntry entries[15];
};
static_assert(sizeof(FillSeriesRecord) == 196);
#pragma pack(pop)

constexpr SInt16 kFillSeriesSwatches = 15;
enum : UInt8 {
    kFillSeriesColorListFlag = 0x80,
    kFillSeriesAppImageFlag = 0x40,
};

// The current series: a detached 'filS' resource or a record rebuilt from a text
// object; null when none. Replacing it disposes of the old one.
extern Handle gCurrentFillSeries;

// Switches the style of the text content record behind `content` to series `seriesType`
// (use-fill-series bit, fill kind 1, offset and start 0, repeat on) and loads the series
// into it. False for a missing or short record.
Boolean ApplyFillSeriesToStyle(Handle content, SInt16 seriesType);
// Loads 'filS' of the style's series type from the fill library into gCurrentFillSeries
// and the record's cache. A missing (or short) series leaves no current series and the
// cache as it was.
void LoadFillSeriesIntoText(Handle content);
// Makes gCurrentFillSeries from the text content record's style and cache.
void RebuildFillSeriesFromText(Handle content);
// Copies gCurrentFillSeries into the current fill-series settings.
void SyncFillSeriesControls();
// The colour of a swatch: with `fromColorList` the document colour list entry `index`
// (clamped to the list) converted from its colour model, else the palette colour table's
// entry index modulo 256 (the slot is kept when there is no table). Also the current
// swatch colour.
void RefreshFillSeriesSwatchColor(RGBColor* rgb, SInt16 index, Boolean fromColorList);
// Called by the document reader once a file is read; nothing to do.
void NoOpDocumentReadHook();

namespace lv {
void reset_fill_series();
}
