// Field table of a colour list entry.
#pragma once

#include "foundation/StoredRecordFields.h"

namespace lv {
extern const RecordLayout kColorListRecordLayout;
}
