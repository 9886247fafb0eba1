// What earlier folders may call in tools/. A folder earlier in the subsystem order
// includes this header, never the inner headers.
#pragma once

#include "tools/PathPointSelection.h"
#include "tools/PathCuttingTools.h"
#include "tools/PathNodeMarks.h"
#include "tools/state/ToolTypes.h"
#include "tools/AlignPalette.h"
#include "tools/OptionsDialog.h"
#include "tools/GuideTracking.h"
#include "tools/OverlayWindow.h"
#include "tools/PenPaths.h"
#include "tools/RotateAngleDialog.h"
#include "tools/RotateTracking.h"
#include "tools/ShaperHandleState.h"
#include "tools/SubpathCrossings.h"
#include "foundation/geometry/AnchorAngle.h"
#include "tools/CreationTracking.h"
#include "tools/SelectionTracking.h"
#include "tools/PasteAttributes.h"
#include "tools/PoofAnimation.h"
