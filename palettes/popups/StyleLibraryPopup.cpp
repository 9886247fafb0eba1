#include "palettes/popups/StyleLibraryPopup.h"

#include "foundation/ResetRegistry.h"
#include "foundation/QDStateSavers.h"
#include "model/CurrentObject.h"
#include "model/SelectionQueries.h"
#include "palettes/LibraryApply.h"
#include "palettes/objects/ObjectPaletteList.h"
#include "palettes/PaletteCursors.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "palettes/WindowBarWidgets.h"
#include "palettes/popups/PopupPlacement.h"
#include "palettes/workshop/WorkshopLayouts.h"
#include "palettes/workshop/WorkshopListServices.h"
#include "palettes/workshop/WorkshopPages.h"
#include "platform/toolbox/Appearance.h"
#include "platform/core/Time.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Debugging.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HITheme.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/Menus.h"
#include "shell/window/MenuTables.h"
#include "model/WindowTable.h"
#include "shell/pageview/PageViewEvents.h"
#include "styles/ColorUsage.h"
#include "styles/StyleLibrary.h"
#include "views/IconView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

StylesPopupState gStylesPopup;

namespace {

constexpr Rect kInitialContent = { 320, 320, 738, 630 };
constexpr double kTrackWait = 0.111;
// The window's bottom edge lies this far below the content of item 1.
constexpr SInt16 kBottomMargin = 18;

const EventTypeSpec kEvents[] = {
    { kEventClassWindow, kEventWindowClose },
    { kEventClassWindow, kEventWindowDrawContent },
    { kEventClassWindow, kEventWindowBoundsChanging },
    { kEventClassWindow, kEventWindowBoundsChanged },
    { kEventClassWindow, kEventWindowGetMinimumSize },
    { kEventClassWindow, kEventWindowGetMaximumSize },
    { kEventClassControl, kEventControlDraw },
};


WindowRef popup_window() { return gStylesPopupWindow ? gStylesPopupWindow->GetWindowRef() : nullptr; }

HIViewRef content_view(WindowRef window)
{
    HIViewRef content = nullptr;
    if (window && HIViewFindByID(HIViewGetRoot(window), kHIViewWindowContentID, &content) != noErr)
        content = nullptr;
    return content;
}

// The grid's bounds in the window's content coordinates.
HIRect list_rect_in_window(const StyleListData* list)
{
    HIRect r {};
    if (!list || !list->view)
        return r;
    HIViewGetBounds(list->view, &r);
    HIViewConvertRect(&r, list->view, content_view(GetControlOwner(list->view)));
    return r;
}

float visible_height(const StyleListData* list)
{
    HIRect r {};
    if (list && list->view)
        HIViewGetBounds(list->view, &r);
    return float(r.size.height);
}

SInt32 max_scroll(const StyleListData* list)
{
    return std::max<SInt32>(0, SInt32(float(list->rowCount) * list->cellHeight - visible_height(list)));
}

void set_hover(StyleListData* list, SInt16 index)
{
    if (index == gStyleListHoverIndex)
        return;
    gStyleListHoverIndex = index;
    // The grid highlights the entry under the pointer.
    list->hitIndex = index;
    if (list->view)
        HIViewSetNeedsDisplay(list->view, true);
}

// A style let go on: applied to the selected styled objects, or made the workshop's
// style. An empty cell (past the library) chooses nothing.
void choose_style(SInt16 n)
{
    if (n < 0 || n >= lv::library_count())
        return;
    gCurStyleIndex = n;
    if (CheckStyledSelection(n)) {
        ApplyLibraryStyleToSelection();
        // The press was tracked in the popup's port: the page is drawn again as a whole.
        if (gCurDocControlBlock)
            InvalidateWindowContent(gCurDocControlBlock->wWindow);
        return;
    }
    StyleRecord entry;
    std::memcpy(&entry, *gStyleLibrary + kStyleLibraryFirstEntry + Size(n) * Size(sizeof(StyleRecord)), sizeof entry);
    RefreshWorkshopFromStyle(&entry);
}

void report(const char* text)
{
    Str255 message {};
    message[0] = UInt8(std::min<std::size_t>(std::strlen(text), 255));
    std::memcpy(message + 1, text, message[0]);
    DebugStr(message);
}

}

ToolBarStylesPopup::ToolBarStylesPopup()
    : TWindow(kFloatingWindowClass,
          kWindowCloseBoxAttribute | kWindowResizableAttribute | kWindowCompositingAttribute
              | kWindowStandardHandlerAttribute | kWindowLiveResizeAttribute,
          &kInitialContent)
{
    WindowRef window = GetWindowRef();
    if (!window)
        return;
    SetTitle(CFSTR("Style Library"));
    SetWindowActivationScope(window, kWindowActivationScopeIndependent);
    (void)SetWindowGroup(window, GetWindowGroupOfClass(kFloatingWindowClass)); // the popup floats either way

    // Item 0 frames the grid's pane, item 1 the window; a missing list leaves them zero
    // and the window at its first size.
    LoadWorkshopLayout(kStylesPopupLayoutID, gStylesPopupRects, 2, kLayoutAsStored);
    Rect frame = gStylesPopupRects[1];
    frame.bottom = SInt16(frame.bottom - kBottomMargin);
    if (frame.right > frame.left && frame.bottom > frame.top)
        SizeWindow(window, SInt16(frame.right - frame.left), SInt16(frame.bottom - frame.top), false);

    (void)RegisterForEvents(UInt32(std::size(kEvents)), kEvents); // the base handling covers a window without them

    Rect paneBounds = gStylesPopupRects[0];
    if (EmptyRect(&paneBounds))
        GetWindowPortBounds(window, &paneBounds);
    if (CreateUserPaneControl(window, &paneBounds, kControlSupportsEmbedding, &gStyleListPane) == noErr && gStyleListPane) {
        static const EventTypeSpec kDraw { kEventClassControl, kEventControlDraw };
        (void)InstallControlEventHandler(gStyleListPane, StyleLibraryPaneHandler, 1, &kDraw, window,
            nullptr); // without it the pane only lacks its well; the handler goes with the pane
        CreateStyleListView(window, gStyleListPane);
        ResizeStyleListView(window);
    }
    if (MenuRef menu = gPopupMenus[kStylesPopupMenuSlot]) {
        (void)SetMenuItemCommandID(menu, kApplyLibraryStyleItem, kApplyLibraryStyleCommand); // a menu without them does nothing
        (void)SetMenuItemCommandID(menu, kShowLibraryStyleItem, kShowLibraryStyleCommand);
    }
    // The mini dot pops up menu 164. It goes into the grid's pane, behind the grid's
    // scroll view (which the grid's layout takes for the pane's first view); the two do
    // not meet, the dot lying right of the scroll bar.
    if (HIViewRef dot = CreateWindowBarMiniMenuWidget(window, gPopupMenus[kStylesPopupMenuSlot]); dot && gStyleListPane) {
        HIViewAddSubview(gStyleListPane, dot);
        (void)HIViewSetZOrder(dot, kHIViewZOrderBelow, nullptr); // a dot in front draws the same
    }
    (void)SetUserFocusWindow(window); // focus is a convenience; the popup works without it
    BringToFront(window);
}

ToolBarStylesPopup::~ToolBarStylesPopup()
{
    SetStyleLibraryAutoScroll(GetWindowRef(), false);
    if (gPopupWindows.floatingPalettes[4] == GetWindowRef())
        gPopupWindows.floatingPalettes[4] = nullptr;
    gStyleListPane = nullptr;
}

void ToolBarStylesPopup::Hide() { TWindow::Hide(); }

Boolean ToolBarStylesPopup::UpdateCommandStatus(const HICommand& command)
{
    switch (command.commandID) {
    case FOUR_CHAR_CODE("TGRO"):
        EnableMenuCommand(nullptr, command.commandID);
        return true;
    case kApplyLibraryStyleCommand:
    case kShowLibraryStyleCommand:
        if (!command.menu.menuRef)
            return true;
        if (command.commandID == kShowLibraryStyleCommand || CheckStyledSelection(gCurStyleIndex))
            EnableMenuItem(command.menu.menuRef, command.menu.menuItemIndex);
        else
            DisableMenuItem(command.menu.menuRef, command.menu.menuItemIndex);
        return true;
    default: return false;
    }
}

Boolean ToolBarStylesPopup::HandleCommand(const HICommand& command)
{
    StSaveGWorld saved;
    SetPort(GetWindowPort(GetWindowRef()));
    switch (command.commandID) {
    case FOUR_CHAR_CODE("BEEP"):
    case FOUR_CHAR_CODE("OBFC"): return true;
    case kApplyLibraryStyleCommand:
        if (CheckStyledSelection(gCurStyleIndex))
            choose_style(gCurStyleIndex);
        return true;
    case kShowLibraryStyleCommand:
        if (gCurStyleIndex >= 0 && gCurStyleIndex < lv::library_count()) {
            StyleRecord entry;
            std::memcpy(&entry, *gStyleLibrary + kStyleLibraryFirstEntry + Size(gCurStyleIndex) * Size(sizeof entry),
                sizeof entry);
            RefreshWorkshopFromStyle(&entry);
        }
        ToggleStyleWorkshopWindow(true);
        return true;
    default: return false;
    }
}

OSStatus ToolBarStylesPopup::HandleEvent(EventHandlerCallRef callRef, TCarbonEvent& event)
{
    if (event.GetClass() == kEventClassWindow) {
        switch (event.GetKind()) {
        case kEventWindowClose:
            Hide();
            return noErr;
        case kEventWindowBoundsChanged:
            // The grid follows the window's new size.
            ResizeStyleListView(GetWindowRef());
            break;
        default: break;
        }
    }
    return TWindow::HandleEvent(callRef, event);
}

void ToolBarStylesPopup::ShowBelowRect(const HIRect& r)
{
    WindowRef window = GetWindowRef();
    Rect structure {};
    GetWindowBounds(window, kWindowStructureRgn, &structure);
    const SInt32 half = (structure.right - structure.left) / 2;
    const SInt16 x = SInt16(std::trunc(r.origin.x + r.size.width * 0.5 - half));
    const SInt16 y = SInt16(std::trunc(r.origin.y + r.size.height));
    // The toolbar gives its button in the document window's coordinates; without a
    // document the rectangle is taken as global.
    WindowRef parent = gCurDocControlBlock ? WindowOfBlock(gCurDocControlBlock) : nullptr;
    if (!parent || PlaceWindow(window, parent, kWindowAtParentTopLeftOffset, x, y) != noErr)
        (void)MoveWindowStructure(window, x, y); // a window that cannot move is shown where it is
    // The whole popup, title bar included, stays on the screen.
    (void)ConstrainWindowToScreen(window, kWindowStructureRgn, kWindowConstrainStandardOptions, nullptr, nullptr); // a window off the screen still works
    // Kept on the screen, it may have come over the menu bar, or the tool palette in its
    // corner.
    MoveWindowBelowDocumentBars(window);
    RefreshStylesPopup(true);
    Show();
}

WindowRef CreateStylesPopupWindow()
{
    if (!gStylesPopupWindow) {
        auto* created = new ToolBarStylesPopup();
        if (created->GetWindowRef()) {
            gStylesPopupWindow = created;
            gPopupWindows.floatingPalettes[4] = created->GetWindowRef();
            SyncPaletteCursorWindows();
            BindStylesPopupToolbarItem();
        } else {
            delete created;
        }
    }
    return popup_window();
}

Boolean StylesPopupVisible() { return popup_window() && IsWindowVisible(popup_window()); }

void ToggleStylesPopup(const HIRect& r)
{
    if (!CreateStylesPopupWindow())
        return;
    if (StylesPopupVisible()) {
        gStylesPopupWindow->Hide();
        return;
    }
    HidePopupWindowsExcept(nullptr, nullptr, nullptr);
    BringToFront(popup_window());
    gStylesPopupWindow->ShowBelowRect(r);
    (void)SetUserFocusWindow(popup_window()); // focus is a convenience; the popup is shown either way
    gPopupOpenTicks = TickCount();
}

Boolean RefreshStylesPopup(Boolean invalidate)
{
    WindowRef window = popup_window();
    if (!window)
        return false;
    if (!invalidate)
        return IsWindowVisible(window);
    // The library may have grown or shrunk since the grid was last laid out.
    ResizeStyleListView(window);
    InvalidateWindowContent(window);
    if (gStyleListView)
        HIViewSetNeedsDisplay(gStyleListView, true);
    return true;
}

void HitTestStyleLibraryList(StyleListData* list, Point where, SInt16)
{
    if (!list || !list->view || list->cellWidth <= 0 || list->cellHeight <= 0)
        return;
    HIPoint p { float(where.h), float(where.v) };
    HIViewConvertPoint(&p, content_view(GetControlOwner(list->view)), list->view);
    HIRect b {};
    HIViewGetBounds(list->view, &b);
    if (p.x < b.origin.x || p.y < b.origin.y || p.x >= b.origin.x + b.size.width || p.y >= b.origin.y + b.size.height) {
        gStyleListInside = 0;
        return;
    }
    const SInt32 columns = std::max<SInt32>(1, SInt32(list->columnCount));
    const SInt32 column = std::min<SInt32>(SInt32((p.x - b.origin.x) / list->cellWidth), columns - 1);
    const SInt32 row = SInt32((p.y - b.origin.y) / list->cellHeight);
    const SInt32 firstRow = SInt32(list->originY / list->cellHeight);
    gStyleListInside = 1;
    set_hover(list, SInt16(std::clamp<SInt32>(column + (firstRow + row) * columns, -1, 32767)));
}

SInt16 TrackStyleLibraryClick(StyleListData* list, EventRef, SInt16 index, Boolean startedOutside)
{
    gStyleListHoverIndex = index;
    WindowRef window = popup_window();
    if (!window || !list || !list->view)
        return index;
    StSaveGWorld saved;
    SetPort(GetWindowPort(window));
    if (!StillDown())
        return index;
    const HIRect frame = list_rect_in_window(list);
    const Rect r { SInt16(frame.origin.y), SInt16(frame.origin.x), SInt16(frame.origin.y + frame.size.height),
        SInt16(frame.origin.x + frame.size.width) };
    gStyleListTrackEntered = !startedOutside;
    gStyleListInside = 0;
    for (;;) {
        Point p {};
        MouseTrackingResult result = 0;
        if (TrackMouseLocationWithOptions(GetWindowPort(window), 0, kTrackWait, &p, nullptr, &result) != noErr)
            break;
        if (PtInRect(p, &r)) {
            SetStyleLibraryAutoScroll(window, false);
            gStyleListTrackEntered = 1;
        } else if (gStyleListTrackEntered) {
            gAutoscrollStep = 0;
            if (r.top > p.v && list->originY > 0)
                gAutoscrollStep = -SInt32(list->cellHeight);
            else if (r.bottom < p.v && SInt32(list->originY) < max_scroll(list))
                gAutoscrollStep = SInt32(list->cellHeight);
            SetStyleLibraryAutoScroll(window, true);
        }
        if (result == kMouseTrackingMouseDragged || result == kMouseTrackingTimedOut) {
            HitTestStyleLibraryList(list, p, index);
        } else if (result == kMouseTrackingMouseUp) {
            HitTestStyleLibraryList(list, p, index);
            if (gStyleListInside)
                choose_style(gStyleListHoverIndex);
            break;
        } else if (result == kMouseTrackingUserCancelled) {
            break;
        }
    }
    PenSize(1, 1);
    ShowCursor();
    SetStyleLibraryAutoScroll(window, false);
    gAutoscrollStep = 0;
    return gStyleListHoverIndex;
}

void SetStyleLibraryAutoScroll(WindowRef window, Boolean on)
{
    if (on) {
        if (!gStyleListScrollTimer)
            (void)InstallEventLoopTimer(GetCurrentEventLoop(), 0, kTrackWait, StyleLibraryAutoScrollTimer, window,
                &gStyleListScrollTimer); // without a timer the grid only does not scroll by itself
        else
            (void)SetEventLoopTimerNextFireTime(gStyleListScrollTimer, 0); // the next tick comes on its own time otherwise
        return;
    }
    if (gStyleListScrollTimer) {
        (void)RemoveEventLoopTimer(gStyleListScrollTimer); // the timer is forgotten either way
        gStyleListScrollTimer = nullptr;
    }
}

void StyleLibraryAutoScrollTimer(EventLoopTimerRef, void*)
{
    StyleListData* list = gStyleListData;
    if (!list || !list->view)
        return;
    const SInt32 current = SInt32(list->originY);
    const SInt32 target = std::clamp<SInt32>(SInt32(list->originY + float(gAutoscrollStep)), 0, max_scroll(list));
    if (target == current)
        return;
    set_hover(list, SInt16(gStyleListHoverIndex + (target > current ? 1 : -1)));
    const CGPoint origin { 0, CGFloat(target) };
    SendScrollEventToView(&origin, list->view);
    list->originY = float(target);
    HIViewSetNeedsDisplay(list->view, true);
}

OSStatus StyleLibraryPaneHandler(EventHandlerCallRef, EventRef event, void*)
{
    if (GetEventClass(event) != kEventClassControl || GetEventKind(event) != kEventControlDraw || !gStyleListPane)
        return eventNotHandledErr;
    CGContextRef context = nullptr;
    if (GetEventParameter(event, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof context, nullptr, &context)
            != noErr
        || !context) {
        report(".GetEventParameter failed for kEventControlDraw");
        return eventNotHandledErr;
    }
    HIRect frame {};
    HIViewGetBounds(gStyleListPane, &frame);
    const HIRect well = HIRectMake(frame.origin.x + 8, frame.origin.y + 8, frame.size.width - 38, frame.size.height - 16);
    const HIThemeButtonDrawInfo info { 0, kThemeStateActive, 0, 0, 0 };
    (void)HIThemeDrawGenericWell(&well, &info, context, kHIThemeOrientationNormal); // a well that cannot be drawn leaves the plain background
    return eventNotHandledErr;
}

void HandleStylesPopupMenu(MenuItemIndex item)
{
    if (!gStylesPopupWindow)
        return;
    HICommand command {};
    switch (item) {
    case kApplyLibraryStyleItem: command.commandID = kApplyLibraryStyleCommand; break;
    case kShowLibraryStyleItem: command.commandID = kShowLibraryStyleCommand; break;
    default: return;
    }
    (void)gStylesPopupWindow->HandleCommand(command); // both commands are the popup's own
}

void AdjustStylesPopupMenu(MenuRef menu)
{
    if (!menu || !gStylesPopupWindow)
        return;
    for (MenuItemIndex item : { kApplyLibraryStyleItem, kShowLibraryStyleItem }) {
        HICommand command {};
        command.attributes = kHICommandFromMenu;
        command.menu.menuRef = menu;
        command.menu.menuItemIndex = item;
        command.commandID = item == kApplyLibraryStyleItem ? kApplyLibraryStyleCommand : kShowLibraryStyleCommand;
        (void)gStylesPopupWindow->UpdateCommandStatus(command); // answers whether it knew the command
    }
}

void BindStylesPopupToolbarItem()
{
    ToolbarClientActions actions = GetToolbarClientActions();
    actions.toggleStylesPopup = [](const HIRect* item) {
        if (item)
            ToggleStylesPopup(*item);
    };
    SetToolbarClientActions(actions);
}

namespace lv {

void reset_styles_popup()
{
    SetStyleLibraryAutoScroll(nullptr, false);
    if (gStylesPopupWindow && gPopupWindows.floatingPalettes[4] == gStylesPopupWindow->GetWindowRef())
        gPopupWindows.floatingPalettes[4] = nullptr;
    delete gStylesPopupWindow;
    gStylesPopup = StylesPopupState {};
}

}

// After the shell's reset, at the end of which the palettes' state was always cleared.
const lv::RegisterReset g_reset_styles_popup("style library popup", 54, lv::reset_styles_popup);
