// The menu command dispatcher: every menu choice, command key and synthesised command
// becomes an action here, then the menu bar is unhighlighted and the menus adjusted.
#pragma once

#include "documents/OpenModeFlags.h"
#include "foundation/MenuCommandCalls.h"
#include "foundation/MenuCommandIDs.h"
#include "platform/core/MacTypes.h"

// 1 while an export command's sheet runs.
extern UInt8 gExportInProgress;

// Set at the start of every command to whether Option is held.
extern UInt8 gOptionKeyDown;
// The open-mode flags (gOpenAsTemplateFlag, gImportFlag, gImportObjectsFlag) are the
// open path's: documents/OpenModeFlags.h.


namespace lv {
// The last command dispatched (0 before any), for tests.
SInt32 last_menu_command();
void reset_menu_commands();
}
