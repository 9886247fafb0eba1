// Keeping the shadow's in/out mode where its fill type expects it when the type changes:
// in shadowInOut for the flat types 1-4, encoded in threeDKind for the block (5) and zoom
// (6-8) types (2 or 5 mean mode 2, 3 or 6 mode 3).
#pragma once

#include "platform/core/MacTypes.h"

// Called right after the new shadowFillType was written into the current settings, with
// the type before it. From a flat type the in/out mode is encoded into threeDKind and
// shadowInOut is left alone, so going back to a flat type finds it as it was; between block
// and zoom threeDKind moves into the new family; back to a flat type shadowInOut is
// brought into 1-2. A block or zoom type falls back to the plain type 1 when the shadow
// fill is off or drawn as a stroke. Changes only threeDKind, shadowInOut and shadowFillType.
void AdjustShadowFillSettings(SInt16 previousType);

// The block or zoom sub-kind (1-3) that threeDKind encodes, as the sub-kind popup shows it.
SInt16 ShadowSubKind(SInt16 threeDKind);
