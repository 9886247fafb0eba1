// The distortion library: 'WaCk' records that shake the characters of a text object.
//
// A record is big-endian in the file (native once the Resource Manager's flipper has run):
// an i16 frame count n, then n frames of 16 bytes, each four corner displacements (v, h
// as i16) in the order top-left, top-right, bottom-left, bottom-right. A first word of -1,
// -2 or -3 marks a record without frames.
#pragma once

#include "platform/core/MacTypes.h"
#include "documents/records/RecordServices.h"
#include "model/ObjectRecords.h"
#include "platform/core/Memory.h"

constexpr ResType kDistortionLibraryType = FOUR_CHAR_CODE("WaCk");

// Loads the object's distortion into the current distortion settings: its level and
// offset, the menu item (1 for ids up to 1000, id - 999 above), the record's frame count
// (1 when the record is missing) and the phase (offset modulo the count; 0 for a record
// whose first word is below 1). Null selects menu item 1.
void LoadWackySettingsFromObject(ObjectRecHandle object);
