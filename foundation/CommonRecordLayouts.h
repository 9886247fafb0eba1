// Field tables of the small records that other stored records embed.
#pragma once

#include "foundation/StoredRecordFields.h"

namespace lv {
extern const RecordLayout kPointLayout;
extern const RecordLayout kRectLayout;
extern const RecordLayout kRGBColorLayout;
extern const RecordLayout kMyFixedPointLayout;
extern const RecordLayout kMyFixedRectLayout;
}
