// Field tables of the object record, its parts and the content records.
#pragma once

#include "foundation/StoredRecordFields.h"

namespace lv {
extern const RecordLayout kZQObjAuxInfoLayout;
extern const RecordLayout kAlternateStateRecTop96BitsLayout;
// The 22-byte header of an AlternateStateRec (its slots are handles, never stored).
extern const RecordLayout kAlternateStateRecHeaderLayout;

// The object record as it is held in memory and carried in picture comments. Its `aux`
// part is read as ZQObjAuxInfo for styled kinds (7-10) and as the Fixed rectangle
// displayRect_F for every other kind: the two views convert differently.
extern const RecordLayout kObjectRecStyledLayout;
extern const RecordLayout kObjectRecPlainLayout;
// The object record inside an object record of the contents file, where some reference
// slots carry lengths and flags instead (path length at 100, RTFD length at 192, the
// alternate-state and partner flags at 56 and 184).
extern const RecordLayout kObjectRecFileStyledLayout;
extern const RecordLayout kObjectRecFilePlainLayout;

extern const RecordLayout kTextObjectDataLayout;
extern const RecordLayout kPanelObjectDataLayout;
extern const RecordLayout kUndoRecordLayout;

const RecordLayout& ObjectRecLayoutForKind(unsigned kind);
const RecordLayout& ObjectFileRecLayoutForKind(unsigned kind);
}
