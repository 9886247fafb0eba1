#include "foundation/ResetRegistry.h"
#include "palettes/PaletteReset.h"
#include "shell/window/AboutWindow.h"
#include "shell/startup/ShellReset.h"

#include "cocoa/CocoaServices.h"
#include "palettes/PaletteServices.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/print/PrintQueues.h"
#include "shell/events/ApplicationEvents.h"
#include "shell/window/MenuItemPreview.h"
#include "text/FontLookup.h"
#include "shell/events/ClipboardPromises.h"
#include "shell/pageview/CreationFromDrags.h"
#include "shell/window/DialogFields.h"
#include "shell/menus/DocumentCommands.h"
#include "shell/events/DragAndDrop.h"
#include "shell/pageview/DrawingStateRoutines.h"
#include "shell/menus/EditCommands.h"
#include "shell/window/ExportSheet.h"
#include "shell/window/FontPanel.h"
#include "shell/LibraryResourceFiles.h"
#include "shell/events/MainEventLoop.h"
#include "shell/menus/MenuCommands.h"
#include "shell/pageview/MoverClicks.h"
#include "model/PageViewState.h"
#include "shell/pageview/PageViewDrawing.h"
#include "shell/pageview/PageZoom.h"
#include "shell/PaletteRefresh.h"
#include "shell/prefs/PreferencesFile.h"
#include "foundation/PreferencesRecord.h"
#include "shell/prefs/PreferencesWindow.h"
#include "shell/pageview/Rulers.h"
#include "paths/ShapePresets.h"
#include "shell/ShellUtilities.h"
#include "foundation/SplashWindow.h"
#include "foundation/strings/TextScriptConversion.h"
#include "shell/startup/StartupSequence.h"
#include "shell/startup/UpdateChecker.h"
#include "shell/menus/WindowCommands.h"
#include "model/WindowTable.h"
#include "views/ViewServices.h"

#include <cstring>

void lv::reset_shell_globals()
{
    gWindowSizeLimitRect = {};
    lv::g_printer_accepts_mime = lv::printer_accepts_mime;
    // The toolbar window has a record in the window table, but views/ keeps its own
    // pointer to it, and the next start-up reuses the window that pointer names: it goes
    // with that pointer, before the table's windows.
    reset_toolbars();
    for (auto& block : gWindowTable) {
        if (WindowRef window = WindowOfBlock(&block))
            DisposeWindow(window);
    }
    // The application's handlers go with the start-up that installed them.
    remove_application_event_handlers();
    // A timer left running would keep every later modal loop waiting for it.
    if (gApplicationTimer) {
        RemoveEventLoopTimer(gApplicationTimer);
        gApplicationTimer = nullptr;
    }
    gApplicationTimerInterval = 0.3;
    gMenuTrackingActive = 0;
    SetTrackingTimer(nullptr, false);
    // The Cocoa layer start-up began goes with it, its text editor and the text it held
    // among them.
    reset_cocoa_layer();
    if (gSplashWindow) {
        DisposeWindow(gSplashWindow);
        gSplashWindow = nullptr;
        gAboutWindow = nullptr;
    }
    dispose_about_stage();
    reset_window_table();
    reset_event_loop();
    reset_menu_commands();
    reset_export_sheet();
    reset_preferences_file();
    reset_library_resource_files();
    reset_shell_utilities();
    reset_dialog_fields();
    reset_text_script_conversion();
    std::memset(gPreferencesRecord, 0, sizeof gPreferencesRecord);
    reset_page_zoom();
    forget_kept_page_image();
    reset_rulers();
    reset_startup_sequence();
    reset_update_checker();
    reset_preferences_window();
    reset_creation_from_drags();
    reset_font_lookup();
    reset_font_panel_choice();
    reset_shape_presets();
    reset_edit_commands();
    reset_clipboard_promises();
    gClickPointInPage = {};
    set_screens({}, {});
    gZoomPercent = 100;
    gPageSize = { 792, 612 };
    gRulersVisible = 1;
    gTrackingReferencePoint = {};
    // The palettes' state (their windows went with the window table above).
    lv::reset_palette_globals();
    reset_palette_refresh();
}
const lv::RegisterReset g_reset_shell("shell", 50, lv::reset_shell_globals);
