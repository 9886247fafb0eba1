// The document colour list: named colours that spot colour slots refer to by position,
// kept as one process-wide block (an i16 count and 44-byte entries) and in 'CUCL'
// resources.
//
// Lists read from files are outside input: a list whose count does not fit its block is
// refused before any entry is read, and a colour index outside the list is clamped to
// the list (or refused where nothing sensible can be answered).
#pragma once

#include "styles/StyleServices.h"  // what other folders call here is declared there

#include "platform/core/Memory.h"
#include "styles/ColorListRecord.h"

#include <span>

// IDs 1-255 are unique within a list, and the 12-bit link index names positions: a list
// never holds more entries than both allow.
constexpr SInt16 kMaxColorListEntries = 255;

// noErr, or paramErr when the count is negative, above the maximum or beyond the block.
OSErr ValidateColorListBytes(std::span<const UInt8> bytes);
OSErr ValidateColorList(ColorListHandle list);
SInt16 ColorListCount(ColorListHandle list);

void ColorListRecordToRGB(const ColorListRecord* record, RGBColor* rgb);
// n beyond the list is taken as the last entry, below 0 as the first; an empty list
// gives black.
void GetColorListRGB(RGBColor* rgb, SInt16 n);
void GetColorListComponents(UInt16 components[4], SInt16 n);
Boolean GetColorListName(SInt16 n, Str255 name);

SInt16 FindColorByName(ConstStr255Param name, ColorListHandle list);
SInt16 FindColorByValue(const ColorListRecord* record, ColorListHandle list);
// The first entry with the same name (ignoring case and marks) and the same colour.
SInt16 FindColorByNameAndValue(const ColorListRecord* record, ColorListHandle list);
Boolean EqualColorListRecords(const ColorListRecord* a, const ColorListRecord* b);
SInt16 FindColorByID(ColorListHandle list, UInt8 id);

// 0, the memory error, or paramErr when the list is full.
OSErr AppendColorListRecord(SInt16 linkIndex, SInt16 model, UInt16 c0, UInt16 c1, UInt16 c2, UInt16 c3,
    ConstStr255Param name);
OSErr AppendColorListEntry(ColorListHandle list, const ColorListRecord* record);
void DeleteColorListEntry(SInt16 n);
Boolean ReplaceColorListRecord(SInt16 n, const ColorListRecord* record);

// IDs: a fresh ID is searched among the 255 values once; when every value is taken the
// entry gets 0 (no ID) instead of searching for ever.
void AssignColorID(ColorListHandle list, SInt16 n);
void AssignColorListIDs(ColorListHandle list);
void ValidateColorListScreens(ColorListHandle list);

// Reads ('CUCL', id) through the current chain as a detached, validated block (null and
// the error when it is missing or damaged).
ColorListHandle ReadColorListResource(ResID id, OSErr* err);

// Merges a document's stored list into gColorList: map[j] receives the position of stored
// entry j. Entries are matched on name and colour, then on colour alone; anything else is
// appended, so a document never takes a different local colour of the same name. Returns
// the result of the last append attempted (0 when none).
OSErr MergeDocumentColorList(ColorListHandle stored, SInt16* map);
// Reads the document list of the current resource file, merges it and renumbers the spot
// slots of the objects just read.
OSErr LoadDocumentColorList();

Boolean EqualRGBColors(const RGBColor* a, const RGBColor* b);
Boolean IsWhiteRGB(const RGBColor* c);
void RGBColorDistance(const RGBColor* a, const RGBColor* b, SInt32* distance);
Boolean RGBColorsWithinTolerance(SInt32 tolerance, const RGBColor* a, const RGBColor* b);

// The entries the current document uses, each with its position as link index (a block
// with count 0 when none is used). Returns the memory error of a failed append.
OSErr BuildUsedColorList(ColorListHandle* block);
// Writes the used entries as ('CUCL', kCUCLDocumentID) into the resource file.
OSErr SaveDocumentColorList(SInt16 resourceFile);
