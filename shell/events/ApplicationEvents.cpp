#include "shell/events/ApplicationEvents.h"

#include "cocoa/CocoaServices.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/PaletteNotices.h"
#include "palettes/PaletteServices.h"
#include "platform/toolbox/CharacterPalette.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/FontChooser.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/MenuEvents.h"
#include "platform/toolbox/Menus.h"
#include "shell/menus/DocumentCommands.h"
#include "shell/window/FontPanel.h"
#include "shell/menus/MenuBar.h"
#include "shell/menus/MenuCommands.h"
#include "shell/menus/MenuEnabling.h"
#include "shell/window/MenuItemPreview.h"
#include "shell/pageview/PageViewLayout.h"
#include "shell/prefs/PreferencesWindow.h"
#include "shell/events/TextInputKeyHandler.h"
#include "shell/startup/UpdateChecker.h"
#include "model/WindowTable.h"

#include <algorithm>
#include <iterator>

UInt8 gMenuTrackingActive;

namespace {

const EventTypeSpec kMenuEvents[] = { { kEventClassMenu, kEventMenuBeginTracking },
    { kEventClassMenu, kEventMenuEndTracking }, { kEventClassMenu, kEventMenuOpening },
    { kEventClassMenu, kEventMenuClosed }, { kEventClassMenu, kEventMenuTargetItem },
    { kEventClassMenu, kEventMenuEnableItems } };
const EventTypeSpec kApplicationEvents[] = { { kEventClassCommand, kEventCommandProcess },
    { kEventClassFont, kEventFontSelection }, { kEventClassTextInput, kEventTextInputUnicodeForKeyEvent },
    { kEventClassApplication, kEventAppActivated }, { kEventClassApplication, kEventAppDeactivated } };
const EventTypeSpec kWindowEvents[] = {
    { kEventClassWindow, kEventWindowBoundsChanged },
    { kEventClassWindow, kEventWindowFocusAcquired },
};

// The popup menus of the fill-type popup window itself: it stays open only for these.
constexpr MenuID kFillTypeOwnMenus[] = { 160, 149 };

// The window that stays open while a menu opens: for a popup menu, the window whose
// control opened it, which is where the pointer pressed that control; the fill-type popup
// window only for its own menus. A menu of the bar keeps none.
WindowRef menu_owner_window(EventRef event, MenuRef menu)
{
    UInt32 context = 0;
    if (GetEventParameter(event, kEventParamMenuContext, typeUInt32, nullptr, sizeof context, nullptr, &context)
            != noErr
        || !(context & kMenuContextPopUp))
        return nullptr;
    Point mouse {};
    GetGlobalMouse(&mouse);
    WindowRef owner = nullptr;
    (void)FindWindow(mouse, &owner); // no window there: none is kept
    const MenuID id = GetMenuID(menu);
    if (owner && owner == gFillTypePopupWindow
        && std::find(std::begin(kFillTypeOwnMenus), std::end(kFillTypeOwnMenus), id) == std::end(kFillTypeOwnMenus))
        return nullptr;
    return owner;
}

// A menu about to show brings its items in line with the selection, the document and the
// tool: the enabling routine of that menu runs. Where the menus as a whole take another
// state (no document, a window that is not a document in front, the Shaper editing), all
// of them are brought up to date together, as after a command.
void enable_menu_items(MenuRef menu)
{
    // The object menu follows the active object, whichever window is in front.
    if (menu && menu == gPopupMenus[kObjectPopupMenuSlot]) {
        UpdateObjectPaletteMenu();
        return;
    }
    WindowControlBlock* front = GetWindowControlBlock(FrontNonFloatingWindow());
    if (!front || front->wWindowKind != kDocumentWindowKind || !gCurDocControlBlock || gShaperEditing) {
        if (menu == gPopupMenus[10])
            CheckPopupMenuItem4();
        else
            AdjustMenus();
        return;
    }
    const MenuSelectionState s = lv::menu_selection_state(true);
    if (menu == gMenuHandles[kFileMenuSlot])
        AdjustFileMenu(s.selectedCount, s.liveCount, s.selectionMode);
    else if (menu == gMenuHandles[kEditMenuSlot])
        AdjustEditMenu(s.selectedCount, s.liveCount, s.selectionMode);
    else if (menu == gMenuHandles[kShapeOptionsMenuSlot])
        AdjustShapeOptionsMenu(s.selectedCount, s.liveCount, s.selectionMode);
    else if (menu == gMenuHandles[kObjectMenuSlot])
        AdjustObjectMenu(s.selectedCount, s.liveCount, s.selectionMode);
    else if (menu == gMenuHandles[kViewMenuSlot])
        AdjustViewMenu(s.selectedCount, s.liveCount, s.selectionMode);
    else if (menu == gMenuHandles[kTextEffectsMenuSlot])
        AdjustTextEffectsMenu(s.selectedCount, s.liveCount, s.selectionMode);
    else if (menu == gMenuHandles[kFontMenuSlot])
        AdjustFontMenu(s.selectedCount);
    else if (menu == gPopupMenus[10])
        CheckPopupMenuItem4();
}

}

namespace {
EventHandlerRef s_installed[3] {};
}

OSStatus InstallApplicationEventHandlers()
{
    lv::remove_application_event_handlers();
    if (OSStatus err = InstallApplicationEventHandler(HandleMenuTrackingEvent, 6, kMenuEvents, nullptr, &s_installed[0]))
        return err;
    InstallApplicationEventHandler(HandleApplicationEvent, ItemCount(std::size(kApplicationEvents)), kApplicationEvents,
        nullptr, &s_installed[1]);
    gApplicationTimerInterval = 0.3;
    InstallEventLoopTimer(GetMainEventLoop(), 0, gApplicationTimerInterval, ApplicationTimerProc, nullptr, &gApplicationTimer);
    return InstallApplicationEventHandler(HandleApplicationWindowEvent, 2, kWindowEvents, nullptr, &s_installed[2]);
}

void lv::remove_application_event_handlers()
{
    for (EventHandlerRef& handler : s_installed) {
        if (handler)
            RemoveEventHandler(handler);
        handler = nullptr;
    }
}

// Menu tracking, of the bar's menus and of popup menus alike, drives the menu item
// preview: the item under the pointer shows its preview, a menu opening or closing hides
// it, and a menu opening closes the popup windows but the one its popup menu belongs to.
OSStatus HandleMenuTrackingEvent(EventHandlerCallRef, EventRef event, void*)
{
    const UInt32 kind = GetEventKind(event);
    MenuRef menu = nullptr;
    switch (kind) {
    case kEventMenuEndTracking:
        gMenuTrackingActive = 0;
        ClearMenuItemPreviewState();
        return eventNotHandledErr;
    case kEventMenuBeginTracking:
    case kEventMenuOpening:
    case kEventMenuClosed:
    case kEventMenuTargetItem:
    case kEventMenuEnableItems:
        if (OSStatus err = GetEventParameter(event, kEventParamDirectObject, typeMenuRef, nullptr, sizeof menu, nullptr, &menu))
            return err;
        break;
    default:
        return eventNotHandledErr;
    }
    switch (kind) {
    case kEventMenuBeginTracking:
        ClearMenuItemPreviewState();
        gMenuTrackingActive = 1;
        return eventNotHandledErr;
    case kEventMenuOpening: {
        HideMenuItemPreview(true);
        WindowRef hidden = nullptr;
        HidePopupWindowsExcept(nullptr, menu_owner_window(event, menu), &hidden);
        return eventNotHandledErr;
    }
    case kEventMenuClosed:
        HideMenuItemPreview(false);
        return eventNotHandledErr;
    case kEventMenuEnableItems:
        // The window whose control opened a popup menu marks its own menus; the others
        // are enabled here.
        if (WindowRef owner = menu_owner_window(event, menu); owner
            && SendEventToEventTargetWithOptions(event, GetWindowEventTarget(owner), kEventTargetDontPropagate) == noErr)
            return noErr;
        enable_menu_items(menu);
        return noErr;
    default: {
        MenuItemIndex item = 0;
        if (OSStatus err = GetEventParameter(event, kEventParamMenuItemIndex, typeMenuItemIndex, nullptr, sizeof item, nullptr, &item))
            return err;
        ShowMenuItemPreview(menu, SInt16(item));
        return noErr;
    }
    }
}

// New and Close as HI commands (from the desktop or a script); the text editor's own
// commands ('COTE' opens it on the new or selected text) go to the editor; other items of
// the menu bar run as menu commands; Quit goes on to the standard handler, which turns
// it into the quit Apple event.
OSStatus HandleApplicationEvent(EventHandlerCallRef callRef, EventRef event, void*)
{
    // A key no window took: Return, Enter, Escape and Command-period close the popup
    // windows whichever window has the keyboard.
    if (GetEventClass(event) == kEventClassTextInput)
        return HandleTextInputKeyEvent(callRef, event);
    if (GetEventClass(event) == kEventClassApplication)
        return HandleApplicationActivation(GetEventKind(event));
    // The font panel's choices come to the application whichever window has the focus.
    if (GetEventClass(event) == kEventClassFont)
        return GetEventKind(event) == kEventFontSelection ? HandleFontPanelSelection(event) : eventNotHandledErr;
    HICommand command {};
    if (GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr, &command))
        return eventNotHandledErr;
    switch (command.commandID) {
    case kHICommandNew:
        NewDocument(false);
        return noErr;
    case kHICommandClose:
        CloseFrontDocument();
        return noErr;
    case FOUR_CHAR_CODE("pref"):
        TogglePreferencesFloater();
        return noErr;
    case FOUR_CHAR_CODE("sCUP"):
        gUpdateChecker.checkForUpdates();
        return noErr;
    case FOUR_CHAR_CODE("PRGT"):
        (void)RunProgressTest(); // the steps it showed are only for tests
        return noErr;
    case FOUR_CHAR_CODE("CIRV"):
        ShowCircleViewWindow();
        return noErr;
    case FOUR_CHAR_CODE("SHCP"):
        // A colour button released over itself opens the shared colour panel on the
        // colour the workshop edits; holding the button opens the colour popup instead.
        ShowColorPanelForWorkshop();
        return noErr;
    default:
        break;
    }
    // The character palette is the system's: its command goes on to the standard handler,
    // from the menu bar as from the toolbar.
    if (command.commandID == kHICommandShowCharacterPalette)
        return eventNotHandledErr;
    if (HandleCocoaTextEditorCommand(command.commandID) == noErr)
        return noErr;
    // A menu item chosen in the menu bar (or by its key there) is the menu command it names.
    if (command.menu.menuRef && command.menu.menuItemIndex) {
        HandleMenuCommand(SInt32(GetMenuID(command.menu.menuRef)) << 16 | command.menu.menuItemIndex);
        return noErr;
    }
    return eventNotHandledErr;
}

// The program became the active one: the arrow cursor. Another program became active: the
// popup windows close. Both go on to the other handlers (the Cocoa layer's sets the
// floaters' levels).
OSStatus HandleApplicationActivation(UInt32 kind)
{
    if (kind == kEventAppActivated) {
        (void)SetThemeCursor(kThemeArrowCursor); // a theme cursor is always there
    } else if (kind == kEventAppDeactivated) {
        WindowRef hidden = nullptr;
        (void)HidePopupWindowsExcept(nullptr, nullptr, &hidden); // none shown hides none
    }
    return eventNotHandledErr;
}

OSStatus HandleApplicationWindowEvent(EventHandlerCallRef, EventRef event, void*)
{
    WindowRef window = nullptr;
    if (OSStatus err = GetEventParameter(event, kEventParamDirectObject, typeWindowRef, nullptr, sizeof window, nullptr, &window))
        return err;
    if (GetEventKind(event) == kEventWindowFocusAcquired)
        return HandleWindowFocusAcquired(window);
    return eventNotHandledErr;
}

OSStatus HandleWindowFocusAcquired(WindowRef window)
{
    WindowControlBlock* block = FindWindowControlBlock(window);
    if (!block)
        return eventNotHandledErr;
    if (block->wWindowKind == kDocumentWindowKind || block->wWindowKind == 0) {
        WindowControlBlock* const before = gCurDocControlBlock;
        MakeDocumentCurrent(block, true);
        // Another document in front: the palettes and the workshop show its selection,
        // and what they change next goes to its objects, not to the one left behind.
        if (gCurDocControlBlock != before)
            RefreshAllPalettes();
    }
    return eventNotHandledErr;
}

// The font generation joins as the font menus do; a pending animated preview draws its
// next frame.
