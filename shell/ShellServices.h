// What earlier folders may call in shell/. A folder earlier in the subsystem order
// includes this header (or ShellTypes.h for record types), never the inner headers.
#pragma once

#include "shell/startup/ApplicationResourceFile.h"
#include "shell/DocumentFileName.h"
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
#include "shell/startup/SystemVersion.h"
#include "shell/UndoServices.h"
#include "model/WindowControlBlock.h"
#include "model/WindowRefresh.h"
#include "model/WindowTable.h"
