// Keeping the shadow's in/out mode where the new shadow fill type expects it: in
// shadowInOut for the flat types 1-4, encoded in threeDKind for types 5-8.
#pragma once

#include "platform/core/MacTypes.h"

// Called right after the new shadowFillType was written into the current settings, with
// the type before it; changes only threeDKind, shadowInOut and shadowFillType.
void AdjustShadowFillSettings(SInt16 previousType);
