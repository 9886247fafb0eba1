/*
 * Returns the shell's shared state to its starting values. Windows and timers are released before
 * the tables and globals that refer to them are reset.
 */
#include "shell/ShellReset.h"

#include "platform/toolbox/MacWindows.h"
#include "shell/ApplicationEvents.h"
#include "shell/MainEventLoop.h"
#include "shell/PageViewState.h"
#include "shell/PageZoom.h"
#include "shell/Rulers.h"
#include "shell/StartupSequence.h"
#include "shell/WindowCommands.h"
#include "shell/WindowTable.h"

void lv::reset_shell_globals()
{
    // The windows are found through the table, so this must come before reset_window_table, after
    // which they could no longer be reached from here.
    for (auto& block : gWindowTable) {
        if (WindowRef window = WindowOfBlock(&block))
            DisposeWindow(window);
    }
    // A timer left running would keep every later modal loop waiting for it.
    if (gApplicationTimer) {
        RemoveEventLoopTimer(gApplicationTimer);
        gApplicationTimer = nullptr;
    }
    SetTrackingTimer(nullptr, false);
    reset_window_table();
    reset_event_loop();
    reset_page_zoom();
    reset_rulers();
    reset_startup_sequence();
    set_screens({}, {});
    gZoomPercent = 100;
    gPageSize = { 792, 612 };
    gRulersVisible = 1;
    gTrackingReferencePoint = {};
}
