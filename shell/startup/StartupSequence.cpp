#include "shell/startup/StartupSequence.h"
#include "documents/DocumentPackage.h"
#include "foundation/files/SupportFolder.h"
#include "model/CurrentObject.h"

#include "cocoa/CocoaServices.h"
#include "documents/DocumentServices.h"
#include "model/PaletteNotices.h"
#include "palettes/PaletteServices.h"
#include "render/RenderServices.h"
#include "styles/StyleServices.h"
#include "styles/ColorPalettes.h"
#include "shell/window/AboutWindow.h"
#include "shell/events/AppleEventHandlers.h"
#include "shell/window/MenuItemPreview.h"
#include "shell/events/ApplicationEvents.h"
#include "foundation/DeviceWorlds.h"
#include "foundation/files/ApplicationResourceFile.h"
#include "shell/menus/DocumentCommands.h"
#include "shell/window/DocumentWindow.h"
#include "platform/toolbox/Events.h"
#include "foundation/Keyboard.h"
#include "shell/LibraryResourceFiles.h"
#include "platform/files/Bundle.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/Processes.h"
#include "foundation/ui/BusyCursor.h"
#include "shell/menus/MenuBar.h"
#include "shell/menus/MenuEnabling.h"
#include "shell/pageview/PageZoom.h"
#include "shell/prefs/PreferencesFile.h"
#include "shell/prefs/PreferencesWindow.h"
#include "shell/pageview/Rulers.h"
#include "paths/ShapePresets.h"
#include "shell/ShellUtilities.h"
#include "foundation/SplashWindow.h"
#include "shell/startup/SystemSurvey.h"
#include "foundation/SystemVersion.h"
#include "shell/startup/UpdateChecker.h"
#include "text/FontUtilities.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"
#include "foundation/QDStateSavers.h"
#include "platform/core/PascalStrings.h"
#include "views/ViewServices.h"
#include "shell/window/EventLoopState.h"
#include "foundation/PreferencesRecord.h"

#include <cstdio>
#include <cstring>
#include "documents/records/RecordServices.h"

namespace {
bool s_done = false;
bool s_firstDocumentHidden = false;
// The screen colour table start-up loaded, disposed of by the reset while it is still the
// program's.
CTabHandle s_loadedColorTable = nullptr;

void note_keys_held_at_launch()
{
    gVisualizerDisabledByKeys = IsKeyDown(kVK_Control) && IsKeyDown(kVK_Command) && !IsKeyDown(kVK_Option)
        && !IsKeyDown(kVK_Shift);
}
// The program's own resources (its alerts, menus and strings) are missing, so no alert
// can be shown: the reason goes to the terminal instead, naming where they were looked for.
[[noreturn]] void stop_without_resources()
{
    const std::string folder = lv::bundle_directory();
    if (folder.empty())
        std::fprintf(stderr,
            "Lettrovane cannot start: its resource folder (share/lettrovane beside the program) was not "
            "found. Reinstall the program, or in a build tree build the lettrovane_resources target.\n");
    else
        std::fprintf(stderr,
            "Lettrovane cannot start: its resource file \"%s\" could not be opened in %s. Reinstall the "
            "program, or in a build tree build the lettrovane_resources target.\n",
            lv::kApplicationResourceFileName, folder.c_str());
    ExitToShell();
}

// A library that cannot be opened is told in an alert and on the terminal, where it is
// still seen when the alert cannot be.
[[noreturn]] void stop_for_library_problem(SInt16 problem)
{
    Str255 message;
    lv::library_problem_message(problem, message);
    if (message[0] > 0)
        std::fprintf(stderr, "Lettrovane cannot start: %.*s\n", int(message[0]), reinterpret_cast<const char*>(message + 1));
    else
        std::fprintf(stderr, "Lettrovane cannot start: its libraries could not be opened (problem %d).\n", int(problem));
    ReportLibraryProblem(problem);
    ExitToShell();
}

[[noreturn]] void stop_with_alert(SInt16 alert)
{
    InitCursor();
    StopBusyCursor();
    StopAlert(alert, nullptr);
    ExitToShell();
}
}

namespace {
// The splash's ground just left of its status line, where the line is erased to: the
// picture's colour there rather than the port's white.
RGBColor splash_ground(CGrafPtr port)
{
    PixMapHandle pm = GetPortPixMap(port);
    Rect bounds {};
    GetPortBounds(port, &bounds);
    const SInt16 h = 12, v = 309;
    if (!pm || GetPixDepth(pm) != 32 || v >= bounds.bottom - bounds.top || h >= bounds.right - bounds.left)
        return RGBColor { 0xFFFF, 0xFFFF, 0xFFFF };
    const auto* row = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm)) + std::size_t(v) * GetPixRowBytes(pm);
    const UInt32 pixel = reinterpret_cast<const UInt32*>(row)[h];
    return RGBColor { UInt16(((pixel >> 16) & 0xFF) * 257), UInt16(((pixel >> 8) & 0xFF) * 257), UInt16((pixel & 0xFF) * 257) };
}
}

void lv::show_startup_status(const char* text, StatusDrawing how)
{
    if (!gSplashWindow)
        return;
    Str255 line {};
    lv::set_pstring(line, text);
    // The splash's port stands for the current port of the steps that draw their status
    // before anything else could have taken it.
    StSaveGWorld saved(GetWindowPort(gSplashWindow));
    StSaveColors colours;
    const RGBColor ground = splash_ground(GetWindowPort(gSplashWindow));
    RGBBackColor(&ground);
    if (how == StatusDrawing::splashVisible)
        DrawSplashStatusText(line, true, false);
    else
        DrawStatusTextInPort(line, true, false);
}

SInt16 lv::startup_requirement_alert(UInt16 systemVersionBCD, bool mediaPresent, SInt16 screenDepth)
{
    if (systemVersionBCD < 0x1042)
        return kSystemTooOldAlert;
    if (!mediaPresent)
        return kNoMediaSupportAlert;
    if (screenDepth != 1 && screenDepth < 8)
        return kScreenDepthAlert;
    return 0;
}

void RunStartupSequence()
{
    if (s_done)
        return;
    s_done = true;
    gAppResFile = lv::application_resource_file();
    if (gAppResFile == kResFileNotOpened)
        stop_without_resources();
    // Resources of the program's own types are stored big-endian: the Resource Manager
    // converts them through these flippers on every read and write.
    InstallResourceTypeFlippers();
    // The fonts' set-up is the slowest single step of the first drawing: it runs beside the
    // checks below, and the splash's text waits only for what is left of it.
    lv::start_loading_fonts();
    // The private folder of the documents' working copies: without it nothing can be saved.
    if (!CreateTemporaryFolder())
        std::fprintf(stderr, "Lettrovane: the temporary folder could not be made; documents cannot be saved.\n");
    ResetDragLimitRect();
    SurveySystemCapabilities();
    // The displays' renderers are surveyed when something first asks whether the
    // visualizer may run (IsGPUCapable): the survey loads the GL driver, a fifth of
    // start-up, for a visualizer or GL view the user may never open.
    gRendererCount = kRenderersNotSurveyed;
    // Before any window exists, so reading the keys handles no window's events.
    note_keys_held_at_launch();
    // The program's folders and its six libraries; without them it cannot run.
    if (!CreateSupportFolder())
        std::fprintf(stderr, "Lettrovane: the support folder could not be made.\n");
    if (const SInt16 problem = OpenLibraryResourceFiles())
        stop_for_library_problem(problem);
    if (const SInt16 alert = lv::startup_requirement_alert(gSystemVersionBCD, gQuickTimePresent, GetMainScreenDepth()))
        stop_with_alert(alert);
    LoadCursors();
    // The splash: the About window, open until the windows stand.
    ShowAboutWindow(true);
    lv::show_startup_status("Opening Libraries...", lv::StatusDrawing::splashPort);
    // The run edits a copy of the style library; a clean quit takes the edits into it.
    if (OpenStyleLibraryWorkingCopy() != noErr)
        stop_with_alert(kLibraryCopyAlert);
    // The working path arrays at their full size and the limits of a window's growth.
    InitWorkingBuffers();
    lv::show_startup_status("Checking Network...", lv::StatusDrawing::splashPort);
    lv::show_startup_status("Checking System...", lv::StatusDrawing::splashPort);
    // Open, print and quit arrive as Apple events from here on (the command line's files
    // wait on the queue until the event loop runs).
    InstallAppleEventHandlers();
    InstallApplicationEventHandlers();
    // The menu item preview window is made hidden, once; without it menus show no previews.
    (void)CreateMenuItemPreviewWindow();
    // The preferences record, the document template and the colour list; nothing is
    // written back at start-up (a first start writes the new file's defaults).
    (void)OpenPreferencesFile(PreferenceParts::reading(true, true, true, true)); // runs on the defaults when it fails
    BuildMenus();
    lv::show_startup_status("Loading Resources...", lv::StatusDrawing::splashPort);
    // The styles were loaded before the menus existed.
    RebuildStyleLibraryMenus();
    LoadShapeDefaults();
    lv::show_startup_status("Finishing Startup...", lv::StatusDrawing::splashVisible);
    LoadMeasurementUnit();
    // Saving and exporting offer the default document name until the user names a file.
    InitDefaultNameStrings();
    // New text takes the system font until the user chooses one.
    SetDefaultFontPanelFont(true);
    LoadGuideColor();
    ClearAllGuides();
    lv::show_startup_status("Checking Printer...", lv::StatusDrawing::splashVisible);
    // The toolbar window, built first, takes its room at the top of the screen.
    gToolbarShown = 1;
    gToolbarHeight = 52;
    ComputeScreenRects();
    lv::show_startup_status("Building Windows...", lv::StatusDrawing::splashVisible);
    // The screen colour table gives the style's table colours (numbers 8 and up) their
    // meaning: without it every plain palette colour reads back as black.
    if (LoadColorTable(gScreenColorTableID, true, nullptr)) {
        s_loadedColorTable = gScreenColorTable;
        gScreenColorTableID = UpdateScreenDepth();
    }
    // Worlds of every depth, and how 8-bit worlds store black, before any window draws.
    if (OSErr err = CreateProbeWorlds())
        std::fprintf(stderr, "Lettrovane: the offscreen worlds could not be made (error %d).\n", int(err));
    CreateDocumentWindow(kToolbarWindowKind, true);
    // The texture-range window (and the GL context its view makes) is not built here: the
    // first GL view, or the Developer menu, builds it when it is first wanted.
    CreateDocumentWindow(kDocumentWindowKind, false);
    if (gCurDocControlBlock) {
        gFrontDocumentWindow = gCurDocControlBlock->wWindow;
        // The setup is for the untitled document the user sees: one kept hidden for named
        // files is closed unseen, and is never the one set up.
        if (!s_firstDocumentHidden) {
            ShowWindow(WindowOfBlock(gCurDocControlBlock));
            lv::request_startup_document_setup();
        }
        UpdatePageGeometryFromSetup();
        InvalidateWindowContent(gCurDocControlBlock->wWindow);
    }
    lv::show_startup_status("Checking Libraries...", lv::StatusDrawing::splashVisible);
    CreateDocumentWindow(kToolPaletteWindowKind, false);
    // The style library popup is made hidden; the toolbar's style button shows it.
    CreateDocumentWindow(kStylesPopupWindowKind, false);
    for (SInt16 kind : { kSecondarySliderPopupWindowKind, kPrimarySliderPopupWindowKind, kOpacityMaskPopupWindowKind,
             kBumpMapPopupWindowKind })
        CreateDocumentWindow(kind, false);
    gWorkControlBlock = gCurDocControlBlock;
    if (gToolPaletteWindow) {
        // Where it covers neither a menu title nor the page, above the document.
        PlacePaletteWindow(gToolPaletteWindow);
        ShowWindow(gToolPaletteWindow);
        DrawToolPalette();
    }
    lv::show_startup_status("Starting Normal Operation...", lv::StatusDrawing::splashPort);
    AdjustMenus();
    StartCocoaLayer();
    if (gSplashWindow) {
        DisposeWindow(gSplashWindow);
        gSplashWindow = nullptr;
        gAboutWindow = nullptr;
    }
    gUpdateChecker.awakeFromNib();
}

void lv::keep_first_document_hidden(bool hidden) { s_firstDocumentHidden = hidden; }

void lv::request_startup_document_setup()
{
    if (SetupDialogShownAtStartup())
        gDocumentSetupPending = 1;
}

void lv::reset_startup_sequence()
{
    s_done = false;
    s_firstDocumentHidden = false;
    if (s_loadedColorTable && gScreenColorTable == s_loadedColorTable) {
        DisposeCTable(gScreenColorTable);
        gScreenColorTable = nullptr;
    }
    s_loadedColorTable = nullptr;
}
