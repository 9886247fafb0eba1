// Field table of the visualizer settings record.
#pragma once

#include "foundation/StoredRecordFields.h"

namespace lv {
extern const RecordLayout kVisualizerSettingsLayout;
}
