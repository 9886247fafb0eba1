#include "shell/ShellReset.h"

#include "platform/toolbox/MacWindows.h"
#include "shell/MainEventLoop.h"
#include "shell/PageViewState.h"
#include "shell/PageZoom.h"
#include "shell/Rulers.h"
#include "shell/StartupSequence.h"
#include "shell/WindowTable.h"

void lv::reset_shell_globals()
{
    for (auto& block : gWindowTable) {
        if (WindowRef window = WindowOfBlock(&block))
            DisposeWindow(window);
    }
    reset_window_table();
    reset_event_loop();
    reset_page_zoom();
    reset_rulers();
    reset_startup_sequence();
    set_screens({}, {});
    gZoomPercent = 100;
    gDocPageSize = { 792, 612 };
    gRulersVisible = 1;
    gTrackingReferencePoint = {};
}
