// What earlier folders may call in shell/. A folder earlier in the subsystem order
// includes this header (or ShellTypes.h for record types), never the inner headers.
#pragma once

#include "shell/ApplicationResourceFile.h"
#include "shell/DocumentFileName.h"
#include "shell/DocumentWindowViews.h"
#include "shell/FontLookup.h"
#include "shell/HandleHitTests.h"
#include "shell/Keyboard.h"
#include "shell/MenuCommands.h"
#include "shell/ObjectShapeServices.h"
#include "shell/PageViewState.h"
#include "shell/PaletteRefresh.h"
#include "shell/PixelHitTest.h"
#include "shell/ProgressDialog.h"
#include "shell/Rulers.h"
#include "shell/ScalingScroller.h"
#include "shell/SystemVersion.h"
#include "shell/UndoServices.h"
#include "shell/WindowControlBlock.h"
#include "shell/WindowRefresh.h"
#include "shell/WindowTable.h"
