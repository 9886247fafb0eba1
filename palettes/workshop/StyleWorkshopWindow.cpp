/*
 * Creates, shows, collapses and tears down the floating workshop window and switches among its
 * three pages. The constructor loads the layout rectangles, builds the panes and the selector from
 * them and shows the requested page; CreateStyleWorkshopWindow stores the object afterwards. A
 * click on the selector sets gRequestedWorkshopPage and goes through ShowWorkshopPage, which sets
 * page and element before reloading from the selection. Closing hides the window, so the same
 * object serves the next Show until lv::reset_style_workshop_window deletes it.
 */
#include "palettes/workshop/StyleWorkshopWindow.h"

#include "foundation/strings/MessageStrings.h"
#include "foundation/QDStateSavers.h"
#include "foundation/ResetRegistry.h"
#include "foundation/ui/WindowAndScreenUtilities.h"
#include "palettes/popups/ColorPopup.h"
#include "palettes/popups/FillTypePopup.h"
#include "palettes/popups/OpacityPopup.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "palettes/WindowBarWidgets.h"
#include "palettes/workshop/WorkshopCommands.h"
#include "palettes/workshop/WorkshopControls.h"
#include "palettes/workshop/WorkshopEffectsPage.h"
#include "palettes/workshop/WorkshopLayouts.h"
#include "palettes/workshop/WorkshopMainPage.h"
#include "palettes/workshop/WorkshopPages.h"
#include "palettes/workshop/WorkshopShadowPage.h"
#include "platform/cf/CFString.h"
#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Appearance.h"
#include "platform/toolbox/MenuEvents.h"
#include "platform/toolbox/Sound.h"
#include "views/CastShadowDrawer.h"
#include "shell/window/MenuTables.h"
#include "palettes/popups/PopupPlacement.h"

WorkshopWindowState gWorkshopWindowState;

namespace {

// Global position of the content's top-left when the window is made and when shown.
constexpr Point kBuiltAt = { 120, 100 };
constexpr Point kShownAt = { 142, 100 };

OSStatus WorkshopControlHandler(EventHandlerCallRef callRef, EventRef event, void* userData);

// What the cast-shadow drawer does in the workshop: it hangs on the workshop window with
// the layout of item list 616 and switches the shadow kind through the shadow page. The
// toolbar's items are bound by their own palettes.
void bind_view_clients()
{
    CastShadowDrawerClient drawer;
    drawer.layout = gCastShadowWindowRects;
    // Looked up on each call instead of captured, because binding happens inside the constructor,
    // before gStyleWorkshopWindow is set.
    drawer.workshopWindow = [] { return GetStyleWorkshopWindowRef(); };
    drawer.selectShadowType = [](SInt32 type) { HandleShadowKindRadio(type); };
    drawer.shadowPositionButton = [] { return gShadowPositionButton; };
    SetCastShadowDrawerClient(drawer);
}

SInt16 height(const Rect& r) { return SInt16(r.bottom - r.top); }
SInt16 width(const Rect& r) { return SInt16(r.right - r.left); }

Point content_size(WindowRef window)
{
    Rect r {};
    GetWindowPortBounds(window, &r);
    return { height(r), width(r) };
}

void draw_selector(CGContextRef context)
{
    if (!gPageSelectorButton || !context)
        return;
    const Rect frame = gWorkshopPageRects[1];
    const CGRect all = CGRectMake(0.5, 0.5, width(frame) - 1, height(frame) - 1);
    CGContextSetRGBFillColor(context, 0.96, 0.96, 0.96, 1);
    CGContextFillRect(context, all);
    const Rect& chosen = gPageSegmentRects[gRequestedWorkshopPage >= 0 && gRequestedWorkshopPage < 3 ? gRequestedWorkshopPage : 0];
    CGContextSetRGBFillColor(context, 0.55, 0.67, 0.86, 1);
    CGContextFillRect(context, CGRectMake(chosen.left, chosen.top, width(chosen), height(chosen)));
    CGContextSetRGBStrokeColor(context, 0.45, 0.45, 0.45, 1);
    CGContextSetLineWidth(context, 1);
    CGContextStrokeRect(context, all);
    for (int i = 1; i < 3; ++i) {
        const float x = gPageSegmentRects[i].left + 0.5f;
        CGContextMoveToPoint(context, x, 0);
        CGContextAddLineToPoint(context, x, height(frame));
        CGContextStrokePath(context);
    }
}

// The segment labels go through the theme text of the window's port.
void draw_selector_labels()
{
    if (!gPageSelectorButton)
        return;
    const Rect at = WorkshopViewRectInWindow(gPageSelectorButton);
    for (int i = 0; i < 3; ++i) {
        // Messages 362, 363 and 364. gMessageString is shared and refilled on each pass, so its
        // text is turned into a CFString at once.
        GetMessageString(SInt16(362 + i));
        CFStringRef s = CFStringCreateWithPascalString(nullptr, gMessageString, kCFStringEncodingMacRoman);
        Rect box = gPageSegmentRects[i];
        // Segment rectangles start at the pane's corner, while the text is drawn in window
        // coordinates, so each box is shifted by the pane's place in the window and 3 further
        // down.
        OffsetRect(&box, at.left, SInt16(at.top + 3));
        RGBColor ink = { 0, 0, 0 };
        if (i == gRequestedWorkshopPage)
            ink = { 0xFFFF, 0xFFFF, 0xFFFF };
        RGBForeColor(&ink);
        (void)DrawThemeTextBox(s, kThemeSystemFont, kThemeStateActive, false, &box, teCenter, nullptr); // a label that cannot be drawn leaves the segment plain
        CFRelease(s);
    }
    // The fore colour belongs to the port and outlives this method; without the reset, later
    // drawing there would inherit the last label's ink, which is white when page 2 is chosen.
    RGBColor black = { 0, 0, 0 };
    RGBForeColor(&black);
}

void draw_container(CGContextRef context)
{
    if (!context)
        return;
    const Rect r = gWorkshopPageRects[0];
    CGContextSetRGBFillColor(context, 0.91, 0.91, 0.91, 1);
    CGContextFillRect(context, CGRectMake(0, 0, width(r), height(r)));
    CGContextSetRGBStrokeColor(context, 0.6, 0.6, 0.6, 1);
    CGContextStrokeRect(context, CGRectMake(0.5, 0.5, width(r) - 1, height(r) - 1));
}

// Shared by the selector and the page container, which are told apart by comparing the user data.
// Events answered with eventNotHandledErr, hits among them, pass on to the next handler.
OSStatus WorkshopControlHandler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    // Click events carry no control: each control's handler has it as its user data.
    auto* control = static_cast<ControlRef>(userData);
    const UInt32 kind = GetEventKind(event);
    WindowRef window = control ? GetControlOwner(control) : nullptr;
    if (control == gPageSelectorButton) {
        if (kind == kEventControlDraw) {
            draw_selector(WorkshopDrawContext(event));
            draw_selector_labels();
            return noErr;
        }
        if (kind == kEventControlClick) {
            HidePopupWindowsExcept(nullptr, nullptr, nullptr);
            const SInt16 segment = PageSegmentAt(WorkshopClickPoint(gPageSelectorButton, event));
            if (segment < 0)
                return noErr;
            // A click on the page already chosen reopens a collapsed window and leaves a full one
            // as it is, without reloading the selection.
            if (segment == gRequestedWorkshopPage) {
                if (!WorkshopWindowIsFull())
                    ZoomWorkshopWindow(true);
                return noErr;
            }
            gRequestedWorkshopPage = segment;
            ShowWorkshopPage(window);
            return noErr;
        }
        return eventNotHandledErr;
    }
    if (control == gWorkshopPageContainer && kind == kEventControlDraw) {
        if (WorkshopWindowIsFull())
            draw_container(WorkshopDrawContext(event));
        return noErr;
    }
    (void)callRef;
    return eventNotHandledErr;
}

void install_control_handler(ControlRef control)
{
    static const EventTypeSpec kEvents[] = {
        { kEventClassControl, kEventControlClick },
        { kEventClassControl, kEventControlDraw },
        { kEventClassControl, kEventControlHit },
    };
    // The 3 must match the number of entries in kEvents. The control is passed a second time as
    // user data, which is how WorkshopControlHandler knows its control. A missing control or a
    // failed install gives a beep, and construction goes on.
    if (!control || InstallControlEventHandler(control, WorkshopControlHandler, 3, kEvents, control, nullptr) != noErr)
        SysBeep(1);
}

}

StyleWorkshopWindow::StyleWorkshopWindow()
    // A floating window: it stays above the documents it edits and carries no menu bar.
    : TWindow(kFloatingWindowClass,
          kWindowCloseBoxAttribute | kWindowVerticalZoomAttribute | kWindowCollapseBoxAttribute
              | kWindowCompositingAttribute | kWindowStandardHandlerAttribute,
          [] {
              // Static because its address leaves the lambda. In top, left, bottom, right order it
              // is 310 wide and 418 high, until the layout's size replaces it.
              static const Rect initial = { 320, 320, 738, 630 };
              return &initial;
          }())
{
    WindowRef window = GetWindowRef();
    if (!window)
        return;
    EnsurePopupWindowGroup();
    SetWindowGroup(window, gPopupWindowGroup);
    SetWindowActivationScope(window, kWindowActivationScopeIndependent);
    static const EventTypeSpec kMenuEnabling[] = { { kEventClassMenu, kEventMenuEnableItems } };
    RegisterForEvents(1, kMenuEnabling);
    LoadWorkshopLayouts();
    const Rect content = gWorkshopPageRects[2];
    if (width(content) > 0 && height(content) > 0)
        SizeWindow(window, width(content), height(content), false);
    MoveWindow(window, kBuiltAt.h, kBuiltAt.v, false);
    SetTitle(CFSTR("Style Workshop"));

    gWorkshopPageContainer = MakeWorkshopPane(window, nullptr, gWorkshopPageRects[0]);
    install_control_handler(gWorkshopPageContainer);
    BuildMainPage(window);
    BuildShadowPage(window);
    BuildEffectsPage(window);

    Rect selector = gWorkshopPageRects[1];
    // Moved to the origin so that the segments are in the selector's own coordinates. The middle
    // segment takes what the division by three leaves over: a width of 200 gives w = 66 and
    // segments 0-66, 66-134 and 134-200.
    OffsetRect(&selector, SInt16(-selector.left), SInt16(-selector.top));
    const SInt16 w = SInt16(width(selector) / 3);
    gPageSegmentWidth = w;
    gPageSegmentRects[0] = { selector.top, selector.left, selector.bottom, SInt16(selector.left + w) };
    gPageSegmentRects[1] = { selector.top, SInt16(selector.left + w), selector.bottom, SInt16(selector.right - w) };
    gPageSegmentRects[2] = { selector.top, SInt16(selector.right - w), selector.bottom, selector.right };
    gPageSelectorButton = MakeWorkshopPane(window, nullptr, gWorkshopPageRects[1]);
    install_control_handler(gPageSelectorButton);

    // gStyleWorkshopWindow is still unset while the constructor runs, so WorkshopWindowIsFull
    // answers true and no zoom is tried here.
    ShowWorkshopPage(window);
    CreateWindowBarMenuWidget(window, gPopupMenus[kWorkshopWidgetMenuSlot]);
    // The drawers are made with the workshop they slide out of.
    GetFillTypePopupWindow();
    GetColorPopupWindow();
    bind_view_clients();
    (void)RepositionWindowByMethod(window, nullptr, kWindowCascadeOnMainScreen); // a window that cannot cascade stays where it was put
    // Cascading may have moved the window, so the built position is set once more.
    MoveWindow(window, kBuiltAt.h, kBuiltAt.v, false);
}

// The pane references are globals and would outlive the controls they name, so they are cleared
// along with the window.
StyleWorkshopWindow::~StyleWorkshopWindow()
{
    gWorkshopPageContainer = nullptr;
    gPageSelectorButton = nullptr;
    lv::forget_workshop_pages();
}

void StyleWorkshopWindow::Close()
{
    HidePopupWindowsExcept(nullptr, nullptr, nullptr);
    CloseWorkshopDrawers();
    Hide();
}

// Loads the selection first so that the window appears with current content. RefreshEffectsPage
// runs whichever page is up, since a reload refreshes just the page in gWorkshopPage.
void StyleWorkshopWindow::Show()
{
    LoadWorkshopFromSelection();
    const Point at = StyleWorkshopShownAt();
    MoveWindow(GetWindowRef(), at.h, at.v, false);
    BringToFront(GetWindowRef());
    RefreshEffectsPage();
    TWindow::Show();
}

Point StyleWorkshopWindow::GetIdealSize()
{
    const Rect full = gWorkshopPageRects[2];
    Point size { height(full), width(full) };
    if (!WorkshopWindowIsFull())
        size.v = gWorkshopPageRects[0].top;
    return size;
}

Boolean StyleWorkshopWindow::UpdateCommandStatus(const HICommand& command)
{
    // The grow-box look of a window is the only command the workshop enables itself.
    if (command.commandID == FOUR_CHAR_CODE("TGRO")) {
        EnableMenuCommand(nullptr, command.commandID);
        return true;
    }
    return false;
}

Boolean StyleWorkshopWindow::HandleCommand(const HICommand& command)
{
    StSaveGWorld saved;
    SetPort(GetWindowPort(GetWindowRef()));
    return RouteWorkshopCommand(command.commandID);
}

OSStatus StyleWorkshopWindow::HandleEvent(EventHandlerCallRef callRef, TCarbonEvent& event)
{
    if (event.GetClass() == kEventClassMenu && event.GetKind() == kEventMenuEnableItems)
        return lv::enable_own_fill_options_menu(
            event, gPopupMenus[kWorkshopFillOptionsMenuSlot], UpdateFillOptionsMenuChecks);
    // Answered here so that the standard handler does not go on to dispose of the window, which
    // Close merely hides.
    if (event.GetClass() == kEventClassWindow && event.GetKind() == kEventWindowClose) {
        Close();
        return noErr;
    }
    return TWindow::HandleEvent(callRef, event);
}

void UpdateFillOptionsMenuChecks(MenuRef menu)
{
    if (menu && menu == gPopupMenus[kWorkshopFillOptionsMenuSlot])
        lv::mark_fill_options_menu(menu);
}

// Returns the existing window when there is one. A new object is stored after construction and on
// condition that it got a window, so a failed attempt leaves gStyleWorkshopWindow null and a later
// call tries again.
WindowRef CreateStyleWorkshopWindow()
{
    if (!gStyleWorkshopWindow) {
        auto* created = new StyleWorkshopWindow();
        if (created->GetWindowRef())
            gStyleWorkshopWindow = created;
        else
            delete created;
    }
    if (!gStyleWorkshopWindow)
        return nullptr;
    return gStyleWorkshopWindow->GetWindowRef();
}

// The wanted place is for the content, but staying clear of the tool palette concerns the whole
// structure with its frame. The structure is therefore shifted as if the content were already at
// kShownAt, and the answer of ClearOfToolPalette contributes its horizontal difference: a frame at
// left 98 that is moved to 150 turns h from 100 into 152. The vertical place is kept, and without
// usable bounds kShownAt is returned unchanged.
Point StyleWorkshopShownAt()
{
    Point at = kShownAt;
    WindowRef window = gStyleWorkshopWindow ? gStyleWorkshopWindow->GetWindowRef() : nullptr;
    Rect structure {}, content {};
    if (!window || GetWindowBounds(window, kWindowStructureRgn, &structure) != noErr
        || GetWindowBounds(window, kWindowContentRgn, &content) != noErr)
        return at;
    Rect placed = structure;
    OffsetRect(&placed, SInt16(at.h - content.left), SInt16(at.v - content.top));
    at.h = SInt16(at.h + ClearOfToolPalette(placed).left - placed.left);
    return at;
}

void ToggleStyleWorkshopWindow(Boolean showOnly)
{
    if (!gStyleWorkshopWindow) {
        if (!CreateStyleWorkshopWindow())
            return;
        gStyleWorkshopWindow->Show();
        return;
    }
    if (gStyleWorkshopWindow->IsVisible()) {
        if (!showOnly)
            gStyleWorkshopWindow->Close();
        return;
    }
    gStyleWorkshopWindow->Show();
}

// gWorkshopPage and gWorkshopElement are set before LoadWorkshopFromSelection, because the reload
// refreshes the page they name; the element pane is shown after it, with the new settings in
// place. An invalid page number returns with the drawers closed and the colour side back at fore,
// but with the page unchanged.
void ShowWorkshopPage(WindowRef window)
{
    CloseWorkshopDrawers();
    gColorPopupEditsFore = 1;
    ControlRef panes[3] = { gMainPagePane, gShadowPagePane, gEffectsPagePane };
    if (gRequestedWorkshopPage < 0 || gRequestedWorkshopPage > 2)
        return;
    for (int i = 0; i < 3; ++i)
        if (i != gRequestedWorkshopPage)
            ShowWorkshopControl(panes[i], false);
    ShowWorkshopControl(panes[gRequestedWorkshopPage], true);
    gWorkshopPage = UInt32(gRequestedWorkshopPage);
    // Tabs count from 1 and elements from 0, so tab 3 is element 2. The effects page reads no tabs
    // here and keeps the last element.
    if (gWorkshopPage == 0)
        gWorkshopElement = UInt32(CurrentElementTabValue(gElementTabs) - 1);
    else if (gWorkshopPage == 1)
        gWorkshopElement = UInt32(CurrentElementTabValue(gShadowElementTabs) - 1);
    LoadWorkshopFromSelection();
    if (gWorkshopPage == 0)
        ShowCurrentElementPane();
    else if (gWorkshopPage == 1)
        ShowShadowElementPane();
    else
        // Also without a selection: a style loaded while another page was shown.
        RefreshEffectsPage();
    if (gWorkshopPageContainer)
        HIViewSetNeedsDisplay(gWorkshopPageContainer, true);
    if (gPageSelectorButton)
        HIViewSetNeedsDisplay(gPageSelectorButton, true);
    if (window && !WorkshopWindowIsFull())
        ZoomWorkshopWindow(true);
}

// PtInRect leaves out the right and bottom edges, so with a segment border at 66, x = 66 belongs
// to the second segment and no point matches two.
SInt16 PageSegmentAt(Point local)
{
    for (SInt16 i = 0; i < 3; ++i)
        if (PtInRect(local, &gPageSegmentRects[i]))
            return i;
    return -1;
}

// No window counts as full, which keeps callers from zooming one that is not there.
Boolean WorkshopWindowIsFull()
{
    if (!gStyleWorkshopWindow || !gStyleWorkshopWindow->GetWindowRef())
        return true;
    const Point size = content_size(gStyleWorkshopWindow->GetWindowRef());
    return size.v >= height(gWorkshopPageRects[2]);
}

// Collapsing sets the height to the container's top, so what lies above the container stays
// visible. An empty layout skips the sizing.
void ZoomWorkshopWindow(Boolean full)
{
    if (!gStyleWorkshopWindow)
        return;
    const Rect all = gWorkshopPageRects[2];
    const SInt16 h = full ? height(all) : gWorkshopPageRects[0].top;
    if (width(all) > 0 && h > 0)
        SizeWindow(gStyleWorkshopWindow->GetWindowRef(), width(all), h, true);
}

void lv::reset_style_workshop_window()
{
    // The drawers go with the window they slide out of.
    reset_fill_type_popup();
    reset_color_popup();
    // Deleting null does nothing, so a reset before a window was made is allowed.
    delete gStyleWorkshopWindow;
    // The window's record, its pages' panes with it.
    gWorkshopWindowState = {};
}
// A floating window: gone before the shell closes the document windows and resets the
// other palettes.
const lv::RegisterReset g_reset_style_workshop_window("style workshop window", 45, lv::reset_style_workshop_window);
