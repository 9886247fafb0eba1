// What earlier folders may call in shell/. A folder earlier in the subsystem order
// includes this header (or ShellTypes.h for record types), never the inner headers.
#pragma once

#include "foundation/files/ApplicationResourceFile.h"
#include "model/DocumentFileName.h"
#include "shell/window/DocumentWindowViews.h"
#include "text/FontLookup.h"
#include "shell/pageview/HandleHitTests.h"
#include "shell/window/Keyboard.h"
#include "shell/menus/MenuCommands.h"
#include "paths/ObjectShapeServices.h"
#include "shell/pageview/PageViewState.h"
#include "shell/PaletteRefresh.h"
#include "shell/pageview/PixelHitTest.h"
#include "shell/window/ProgressDialog.h"
#include "shell/pageview/Rulers.h"
#include "shell/pageview/ScalingScroller.h"
#include "foundation/SystemVersion.h"
#include "model/ObjectUndoHandles.h"
#include "shell/window/WindowControlBlock.h"
#include "shell/window/WindowRefresh.h"
#include "shell/window/WindowTable.h"
