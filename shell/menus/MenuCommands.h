// The menu command dispatcher: every menu choice, command key and synthesised command
// becomes an action here, then the menu bar is unhighlighted and the menus adjusted.
#pragma once

#include "foundation/MenuCommandCalls.h"
#include "foundation/MenuCommandIDs.h"
#include "platform/core/MacTypes.h"

// 1 while an export command's sheet runs.
extern UInt8 gExportInProgress;

// Set at the start of every command to whether Option is held.
extern UInt8 gOptionKeyDown;
// Open-mode flags read by the open path.
extern UInt8 gOpenAsTemplateFlag;
extern UInt8 gImportFlag;
extern UInt8 gImportObjectsFlag;


namespace lv {
// The last command dispatched (0 before any), for tests.
SInt32 last_menu_command();
void reset_menu_commands();
}
