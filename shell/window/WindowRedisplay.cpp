// The window layer's side of the redisplay requests the engine makes (model/WindowTable.h,
// model/WindowRefresh.h): a window's content view marked for display, and the main
// screen's depth.
#include "model/WindowRefresh.h"
#include "model/WindowTable.h"
#include "platform/toolbox/HIView.h"
#include "foundation/ScreenDepth.h"

namespace {

void invalidate_window_content(WindowRef window)
{
    HIViewRef content = nullptr;
    if (window && HIViewFindByID(HIViewGetRoot(window), kHIViewWindowContentID, &content) == noErr && content)
        HIViewSetNeedsDisplay(content, true);
}

SInt16 main_screen_depth() { return GetMainScreenDepth(); }

}

const lv::InstallUpwardCall g_install_invalidate_window_content(lv::invalidate_window_content, invalidate_window_content);
const lv::InstallUpwardCall g_install_main_screen_depth(lv::main_screen_depth, main_screen_depth);
