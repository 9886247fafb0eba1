#include "shell/MenuCommands.h"

#include "cocoa/CocoaServices.h"
#include "model/AlternateStates.h"
#include "model/CurrentObject.h"
#include "model/ObjectList.h"
#include "model/PathShapes.h"
#include "model/StateSeriesEditing.h"
#include "render/RenderServices.h"
#include "shell/WindowRefresh.h"

namespace {
SInt32 s_last = 0;

// Make paths: every selected styled object without a stored path becomes a path object,
// from the back of the list to the front.
void make_paths_of_selection()
{
    CloseCocoaTextEditor(true);
    lv::rebuild_selected_object_paths(true);
}
}

void HandleMenuCommand(SInt32 menuResult)
{
    s_last = menuResult;
    SInt16 menu = SInt16(menuResult >> 16);
    SInt16 item = SInt16(menuResult & 0xFFFF);
    if (menu == kObjectStatesMenuID)
        HandleObjectStatesMenu(item);
    else if (menu == kObjectMenuID && item == kObjectMenuMakePathsItem)
        make_paths_of_selection();
}

SInt32 lv::last_menu_command() { return s_last; }
