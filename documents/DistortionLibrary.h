// The distortion library: 'WaCk' records that shake the characters of a text object.
//
// A record is big-endian in the file (native once the Resource Manager's flipper has run):
// an i16 frame count n, then n frames of 16 bytes, each four corner displacements (v, h
// as i16) in the order top-left, top-right, bottom-left, bottom-right. A first word of -1,
// -2 or -3 marks a record without frames.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/core/Memory.h"

constexpr ResType kDistortionLibraryType = FOUR_CHAR_CODE("WaCk");
constexpr Size kDistortionRecordHeaderSize = 2;
constexpr Size kDistortionRecordFrameSize = 16;

// Stores the 'WaCk' resource of `id` from the open resource files (the effects library
// among them) in *record: nil for id 0 or when there is none. Always 0. The handle is the
// Resource Manager's; the caller releases it with ReleaseResource.
OSErr GetDistortionLibraryRecord(SInt16 id, Handle* record);

// The number of whole frames the record really holds: its count word, limited to what
// the block's size has room for; 0 for a nil record or one without frames.
SInt32 CountDistortionRecordFrames(Handle record);
