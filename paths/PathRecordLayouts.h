// Field tables of the envelope and path records.
#pragma once

#include "paths/PathServices.h"  // what other folders call here is declared there

#include "foundation/StoredRecordFields.h"

namespace lv {
extern const RecordLayout kPathNodeLayout;
extern const RecordLayout kQDOutlineNodeLayout;
extern const RecordLayout kStoredPathNodeLayout;
// The 70-byte header of a CustomPathRecord; the stored nodes follow it.
extern const RecordLayout kCustomPathHeaderLayout;
}
