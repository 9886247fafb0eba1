#include "shell/events/MainEventLoop.h"
#include "shell/events/TextInputKeyHandler.h"

#include "cocoa/CocoaServices.h"
#include "foundation/ui/DialogAndControlUtilities.h"
#include "foundation/QDStateSavers.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectList.h"
#include "model/ObjectRegions.h"
#include "paths/PathServices.h"
#include "paths/PathEditing.h"
#include "platform/core/Time.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Menus.h"
#include "render/RenderServices.h"
#include "shell/events/AppleEventHandlers.h"
#include "shell/menus/DocumentCommands.h"
#include "shell/window/ErrorAlerts.h"
#include "foundation/Keyboard.h"
#include "shell/menus/MenuBar.h"
#include "shell/menus/MenuCommands.h"
#include "shell/menus/MenuEnabling.h"
#include "shell/pageview/PageZoom.h"
#include "shell/window/ProgressDialog.h"
#include "shell/startup/SessionEnd.h"
#include "shell/startup/UpdateChecker.h"
#include "model/WindowTable.h"
#include "shell/window/WindowUpdates.h"
#include "palettes/PaletteServices.h"
#include "tools/ToolServices.h"

WindowRef gEventWindow;
UInt8 gQuitRequested;
UInt8 gMenuSelectActive;
UInt16 gKeyMessage;
UInt8 gLetterKeyCodes[8] = { 34, 38, 40, 37, 46, 16, 4, 49 };
UInt32 gLastMemoryWarningTime;
UInt8 gForceMemoryWarning = 1;
SInt16 gGrowZoneCalls;
UInt8 gFontListChanged;
UInt8 gFontMenuSecondPass;
UInt8 gFontChangePending;

namespace {

constexpr SInt16 kViewMenu = 131;
constexpr SInt16 kObjectStatesMenu = 135;

constexpr SInt32 kDirectSelectionTool = 21;
constexpr UInt32 kMemoryAlertSpacing = 1800;

SInt32 menu_command(SInt16 menu, SInt16 item) { return SInt32(menu) << 16 | UInt16(item); }

bool is_front_document(WindowRef window)
{
    return window && gCurDocControlBlock && window == WindowOfBlock(gCurDocControlBlock)
        && window == FrontNonFloatingWindow();
}

void menu_bar_click()
{
    // The menus follow the state the last event left: Undo after a palette's edit.
    AdjustMenus();
    gMenuSelectActive = 1;
    const long result = MenuSelect(gCurrentEvent.where);
    gMenuSelectActive = 0;
    if (result >> 16)
        HandleMenuCommand(SInt32(result));
}

void content_click()
{
    // A window with no record of its own (the visualizer, a developer's demonstration)
    // answers its presses itself, in its views, whether or not a document is open: the
    // front document's record stands in for its own only while there is one.
    gWorkControlBlock = GetWindowControlBlock(gEventWindow);
    if (!gEventWindow || !IsValidWindowPtr(gEventWindow))
        return;
    if (!gWorkControlBlock) {
        // Only a window of the visualizer's kind or a document's kind answers this way;
        // dialogs, menus and the rest track their own presses.
        WindowClass cls = 0;
        if (GetWindowClass(gEventWindow, &cls) != noErr || (cls != kDocumentWindowClass && cls != kFloatingWindowClass))
            return;
    }
    if (gEventWindow != FrontNonFloatingWindow())
        SelectWindow(gEventWindow);
    HandleWindowContentClick(gEventWindow, &gCurrentEvent);
}

void drag_click()
{
    Rect limit;
    GetRegionBounds(GetGrayRgn(), &limit);
    InsetRect(&limit, 4, 4);
    limit.top = SInt16(limit.top + 20);
    DragWindow(gEventWindow, gCurrentEvent.where, &limit);
    gWorkControlBlock = gCurDocControlBlock;
    if (gCurDocControlBlock)
        SetPortToWindow(gCurDocControlBlock->wWindow);
}

void close_click()
{
    if (!GetWindowControlBlock(gEventWindow))
        return;
    if (!TrackGoAway(gEventWindow, gCurrentEvent.where)) {
        SelectWindow(gEventWindow);
        return;
    }
    if (gCurDocControlBlock && gEventWindow == WindowOfBlock(gCurDocControlBlock))
        CloseFrontDocument();
}

void arrow_key(char ch, UInt32 modifiers)
{
    const SInt16 step = IsKeyDown(kVK_Shift) || (modifiers & shiftKey) ? 10 : 1;
    SInt16 dh = 0, dv = 0;
    switch (ch) {
    case 28: dh = SInt16(-step); break;
    case 29: dh = step; break;
    case 30: dv = SInt16(-step); break;
    default: dv = step; break;
    }
    // The move makes invalid where the selection was and is now, with what it overlaps: a
    // nudge draws that again, not the whole page.
    MoveSelectedObjects(dh, dv, gEffectiveTool == kDirectSelectionTool, true);
}

void delete_key()
{
    if (gEffectiveTool == kDirectSelectionTool) {
        DeleteSelectedPathNodes();
    } else if (CountSelectedObjects() > 0) {
        PurgeDeletedObjects();
        ClearSelectedObjects(true);
        gFileIsDirty = 1; // closing asks about the objects taken away
    } else {
        CancelLonePenPoint();
    }
}

void show_memory_alert(SInt16 alertID)
{
    ShowAlertDelayed(alertID, 0);
    gMemoryWarning = 0;
}

// At most one deferred request a pass, in this order.
void run_deferred_request()
{
    if (gDocumentSetupPending) {
        gDocumentSetupPending = 0;
        HandleMenuCommand(menu_command(kFileMenuID, kFileDocumentSetupItem));
    } else if (gTextEditorCommandPending || gEditTextEditorCommandPending) {
        SendCommandEvent(FOUR_CHAR_CODE("COTE"), nullptr);
        gTextEditorCommandPending = 0;
        gEditTextEditorCommandPending = 0;
    } else if (gFontChangePending) {
        gFontChangePending = 0;
    }
}

}

void RunMainEventLoop()
{
    gQuitRequested = 0;
    while (!gQuitRequested) {
        RunEventLoopPass(20);
        lv::answer_session_manager();
        // The session ends: no one is left to answer a question, so the changed
        // documents are kept for the next start and the program quits.
        if (lv::session_end_requested()) {
            lv::keep_changed_documents_for_recovery();
            gQuitRequested = 1;
        }
    }
}

Boolean RunEventLoopPass(UInt32 sleep)
{
    RunIdleTasks();
    if (!WaitNextEvent(everyEvent, &gCurrentEvent, sleep, nullptr))
        return false;
    DispatchClassicEvent(&gCurrentEvent);
    return true;
}

namespace {

void dispatch_classic_event(const EventRecord* event)
{
    gCurrentEvent = *event;
    switch (event->what) {
    case mouseDown:
        HandleMouseDown();
        break;
    case mouseUp:
        RecordMouseUpTime();
        break;
    case keyDown:
    case autoKey:
        HandleKeyDown(&gCurrentEvent);
        break;
    case updateEvt:
        gEventWindow = lv::window_from_event_message(event->message);
        HandleUpdateEvent(gEventWindow);
        break;
    case activateEvt:
        gEventWindow = lv::window_from_event_message(event->message);
        HandleActivateEvent(gEventWindow);
        break;
    case kHighLevelEvent:
        // Open, print and quit from the command line, a second start or the Quit command.
        HandleHighLevelEvent(gCurrentEvent);
        break;
    default:
        break;
    }
}

const lv::InstallUpwardCall g_install_dispatch_classic_event(lv::dispatch_classic_event, dispatch_classic_event);

}

void HandleMouseDown()
{
    switch (FindWindow(gCurrentEvent.where, &gEventWindow)) {
    case inMenuBar: menu_bar_click(); break;
    case inContent: content_click(); break;
    case inDrag: drag_click(); break;
    case inGrow:
        if (GetWindowControlBlock(gEventWindow) && is_front_document(gEventWindow))
            HandleGrowWindow(gCurDocControlBlock);
        break;
    case inGoAway: close_click(); break;
    case inZoomIn:
    case inZoomOut:
        if (!GetWindowControlBlock(gEventWindow))
            break;
        if (gEventWindow == FrontNonFloatingWindow())
            HandleZoomWindow(FindWindow(gCurrentEvent.where, nullptr));
        else
            SelectWindow(gEventWindow);
        break;
    default:
        break;
    }
}

void HandleGrowWindow(WindowControlBlock* block)
{
    StSaveGWorld saved;
    SetPortToWindow(block->wWindow);
    InitCursor();
    const long size = GrowWindow(WindowOfBlock(block), gCurrentEvent.where, &block->wReservedRect);
    if (size)
        SizeWindow(WindowOfBlock(block), SInt16(size & 0xFFFF), SInt16(size >> 16), false);
}

void HandleZoomWindow(WindowPartCode part)
{
    if (!gCurDocControlBlock)
        return;
    StSaveGWorld saved;
    WindowRef window = WindowOfBlock(gCurDocControlBlock);
    SetPortToWindow(gCurDocControlBlock->wWindow);
    InitCursor();
    if (TrackBox(window, gCurrentEvent.where, part))
        ZoomWindow(window, part, false);
}

void HandleKeyDown(const EventRecord* event)
{
    gKeyMessage = UInt16(event->message & 0xFFFF);
    if (IsCocoaTextEditorVisible() && GetUserFocusWindow() == FrontWindow() && !FindWindowControlBlock(FrontWindow()))
        return;
    const char ch = char(event->message & charCodeMask);
    const UInt8 kc = UInt8((event->message & keyCodeMask) >> 8);
    // Return, Enter, Escape and Command-period close the open popup windows first.
    if (ClosePopupWindowsForKey(UInt8(ch), (event->modifiers & cmdKey) != 0))
        return;
    if (event->modifiers & cmdKey) {
        // A key equivalent is matched against the items as the state now enables them.
        AdjustMenus();
        if (ch == '=') {
            HandleMenuCommand(menu_command(kViewMenu, 4));
        } else if (ch == 28 || ch == 29) {
            HandleMenuCommand(menu_command(kObjectStatesMenu, ch == 28 ? 5 : 6));
        } else {
            // Option changes the typed letter; the menu code reads the key's own letter.
            if ((event->modifiers & optionKey) && kc == gLetterKeyCodes[5])
                gKeyMessage = UInt16((gKeyMessage & 0xFF00) | 'y');
            if ((event->modifiers & optionKey) && kc == gLetterKeyCodes[6])
                gKeyMessage = UInt16((gKeyMessage & 0xFF00) | 'h');
            if (const UInt32 result = MenuEvent(event))
                HandleMenuCommand(SInt32(result));
        }
        return;
    }
    // A PC keyboard has both: Backspace arrives as the Mac's Delete and Delete as its
    // forward delete, and either clears the selection.
    if (kc == kVK_Delete || kc == kVK_ForwardDelete)
        delete_key();
    else if (ch >= 28 && ch <= 31)
        arrow_key(ch, event->modifiers);
}

void RunIdleTasks()
{
    // Alerts asked for while the last event was handled are shown now, after it.
    lv::show_pending_delayed_alerts();
    lv::run_pending_controller_requests();
    CheckMemoryReserve();
    UpdateEffectiveTool();
    run_deferred_request();
    gUpdateChecker.deliverPendingOutcomes();
}

void UpdateEffectiveTool()
{
    if (gCurDocControlBlock && WindowOfBlock(gCurDocControlBlock) == FrontNonFloatingWindow()) {
        const bool command = IsKeyDown(kVK_Command);
        gEffectiveTool = command && (gCurrentTool == 10 || gCurrentTool == 8 || gCurrentTool == 7) ? 9
                                                                                                   : gCurrentTool;
    }
    gCancelLatched = 0;
}

void CheckMemoryReserve()
{
    if (!gMemoryReserve) {
        gMemoryReserve = NewHandle(100);
        if (!gMemoryReserve)
            gMemoryWarning = 3;
    }
    if (gMemoryWarning == 3) {
        const UInt32 now = TickCount();
        if (gForceMemoryWarning || now - gLastMemoryWarningTime > kMemoryAlertSpacing) {
            show_memory_alert(422);
            gLastMemoryWarningTime = now;
            gForceMemoryWarning = 0;
        }
    } else if (gMemoryWarning == 1 || gMemoryWarning == 2) {
        show_memory_alert(418);
    }
}

long GrowZoneProc(Size)
{
    if (gMemoryReserveSize > 0) {
        gMemoryWarning = 3;
        if (gMemoryReserve)
            DisposeHandle(gMemoryReserve);
        gMemoryReserve = nullptr;
        gMemoryReserveSize = 0;
        return 1;
    }
    if (++gGrowZoneCalls > 6) {
        if (gMemoryWarning == 0)
            gGrowZoneCalls = 0;
        gMemoryWarning = 3;
    }
    return 0;
}

// The US layout's codes: the key map of the toolbox is indexed by them on every layout.
void FindLetterKeyCodes()
{
    const UInt8 us[8] = { 34, 38, 40, 37, 46, 16, 4, 49 };
    for (int i = 0; i < 8; ++i)
        gLetterKeyCodes[i] = us[i];
}

void lv::reset_event_loop()
{
    gCurrentEvent = {};
    gEventWindow = nullptr;
    gQuitRequested = 0;
    gMenuSelectActive = 0;
    gMouseUpTime = 0;
    gKeyMessage = 0;
    if (gMemoryReserve)
        DisposeHandle(gMemoryReserve);
    gMemoryReserve = nullptr;
    gMemoryReserveSize = 100;
    gMemoryWarning = 0;
    gLastMemoryWarningTime = 0;
    gForceMemoryWarning = 1;
    gGrowZoneCalls = 0;
    gDocumentSetupPending = gFontListChanged = gFontMenuSecondPass = 0;
    gTextEditorCommandPending = gEditTextEditorCommandPending = gFontChangePending = 0;
}
