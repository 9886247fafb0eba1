// Field tables of the style record and its parts.
#pragma once

#include "styles/StyleServices.h"  // what other folders call here is declared there

#include "foundation/StoredRecordFields.h"

namespace lv {
extern const RecordLayout kStarTweenDataLayout;
extern const RecordLayout kAuxStyleInfoLayout;
// The three forms of a lighting record, by the member of its union in use.
extern const RecordLayout kLightingRecBezierLayout;
extern const RecordLayout kLightingRecTextureLayout;
extern const RecordLayout kLightingRecGlossLayout;
extern const RecordLayout kExtraStyleInfoLayout;
extern const RecordLayout kOpacityInfoLayout;
extern const RecordLayout kShaderFillInfoLayout;
extern const RecordLayout kTileInfoLayout;
extern const RecordLayout kZQXColorSpecLayout;
extern const RecordLayout kDesignerExtraDataLayout;
}
