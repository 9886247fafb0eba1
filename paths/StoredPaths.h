// Stored object paths: an object's CustomPathRecord (70 + 12 x n bytes) holds the nodes of
// a working path with the bounds they were drawn in; loading maps them into the object's
// current envelope.
//
// A record comes from documents, so it is outside input: before any node is read, the
// node count is checked against the block's size and every node kind against the node
// grammar (a move first, curves as control 1, control 2, curve end). A record that fails
// is refused and nothing is appended.
#pragma once

#include "paths/PathServices.h"  // what other folders call here is declared there

#include "model/ObjectRecords.h"
#include "paths/DistortionRec.h"
#include "paths/PathEngineState.h"
#include "paths/PathRecords.h"

#include <cstdint>
#include <span>

// noErr, or paramErr for a record that does not hold what its header claims.
OSErr ValidateCustomPathBytes(std::span<const UInt8> bytes);
OSErr ValidateCustomPathRecord(TypedHandle<CustomPathRecord> record);

SInt32 AppendNodeListToCustomPath(TypedHandle<CustomPathRecord> record);
// Appends the record's nodes to the working list mapped into the envelope. 1 when loaded
// (or the record is empty), 0 when the record is refused or no room could be had.
SInt32 LoadCustomPath(TypedHandle<CustomPathRecord> record, const DistortionRecF* envelope, ObjectRecHandle owner);
// Loads the active object's stored nodes straight into the integer list (rounded, not
// mapped through an envelope), splitting straight segments like LoadCustomPath. False
// when there is no active stored path, it is refused, or the list has no room for it.
Boolean CopyActiveObjectPathToQDOutline();
SInt32 SyncPathSelectionToObject(ObjectRecHandle object);
SInt32 SyncPathSelectionFromObject(ObjectRecHandle object);
SInt32 SetObjectPathFlags(ObjectRecHandle object, Boolean selected, Boolean focused);
// Sets both flags of every stored node of every panel object (kinds 9 and 10) with a
// stored path in the current document, walking from the back-most object to the front;
// text objects are left alone.
void SetObjectPathPointFlags(Boolean selected, Boolean focused);
