// What earlier folders may call in shell/. A folder earlier in the subsystem order
// includes this header (or ShellTypes.h for record types), never the inner headers.
#pragma once

#include "foundation/files/ApplicationResourceFile.h"
#include "model/DocumentFileName.h"
#include "shell/window/DocumentWindowViews.h"
#include "text/FontLookup.h"
#include "model/HandleHitTests.h"
#include "foundation/Keyboard.h"
#include "shell/menus/MenuCommands.h"
#include "paths/ObjectShapeServices.h"
#include "model/PageViewState.h"
#include "shell/PaletteRefresh.h"
#include "foundation/PixelHitTest.h"
#include "shell/window/ProgressDialog.h"
#include "shell/pageview/Rulers.h"
#include "shell/pageview/ScalingScroller.h"
#include "foundation/SystemVersion.h"
#include "model/ObjectUndoHandles.h"
#include "model/WindowControlBlock.h"
#include "model/WindowRefresh.h"
#include "model/WindowTable.h"
