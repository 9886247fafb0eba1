#include "shell/MenuCommands.h"

#include "model/AlternateStates.h"
#include "model/CurrentObject.h"
#include "model/StateSeriesEditing.h"

namespace {
SInt32 s_last = 0;
}

void HandleMenuCommand(SInt32 menuResult)
{
    s_last = menuResult;
    SInt16 menu = SInt16(menuResult >> 16);
    SInt16 item = SInt16(menuResult & 0xFFFF);
    if (menu == kObjectStatesMenuID)
        HandleObjectStatesMenu(item);
}

SInt32 lv::last_menu_command() { return s_last; }
