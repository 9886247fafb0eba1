// Keeping the shadow's settings that hang on its fill type valid when the type changes:
// the in/out mode lives in shadowInOut for the flat types 1-4 and is encoded in
// threeDKind for the block (5) and zoom (6-8) types, and those two kinds are never cast.
#pragma once

#include "platform/core/MacTypes.h"

// Called right after the new shadowFillType was written into the current settings, with
// the type before it. A block type keeps threeDKind among the block sub-kinds (1-3), a
// zoom type among the zoom ones (4-6), with shadowInOut naming the same sub-kind (1-3) as
// the sub-kind popup shows it; a flat type keeps shadowInOut 1 or 2. Block and zoom
// shadows leave the cast shadow. Changes only threeDKind, shadowInOut and castShadow.
void AdjustFillSettingsForType(SInt16 previousType);
