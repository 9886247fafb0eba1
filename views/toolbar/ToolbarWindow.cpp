/*
 * Creates, places and runs the program's floating toolbar window, held in gToolbarWindow.
 * CreateToolbarWindow makes it, has its toolbar set up, cuts its content to zero height and docks
 * it. While the user drags it, ToolbarWindowEventHandler corrects the proposed position through
 * SnapToolbarWindowTop. When the drag ends, ConstrainToolbarWindowToScreen applies the bounds from
 * GetToolbarWindowFitBounds and moves the documents on that screen below a docked toolbar. Docked
 * means that the structure top equals the top of the usable area exactly, which is the position
 * the snap produces.
 */
#include "views/toolbar/ToolbarWindow.h"

#include "model/CurrentObject.h"
#include "palettes/PaletteServices.h"
#include "platform/toolbox/HIToolbar.h"
#include "shell/window/FontPanel.h"
#include "foundation/ui/TextInputKeyCall.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"
#include "views/framework/ControlSupport.h"
#include "views/toolbar/Toolbars.h"

#include <algorithm>

// Null until CreateToolbarWindow succeeds, and null again after lv::reset_toolbars, so callers
// have to expect a missing window.
WindowRef gToolbarWindow;

namespace {

// Rect lists top, left, bottom, right: this is 1600 wide and 348 high at (20, 22). The height does
// not last, since creation sizes the content to zero.
constexpr Rect kInitialBounds { 22, 20, 370, 1620 };
constexpr SInt16 kMagnetBand = 16;

#define EV(c, k) { FOUR_CHAR_CODE(c), k }
// Class and kind of the events the window handler is installed for. Those without a case in
// ToolbarWindowEventHandler end in eventNotHandledErr there, which leaves them to the standard
// handling.
const EventTypeSpec kWindowEvents[] = {
    EV("cmds", 1), EV("cntl", 4), EV("cntl", 3), EV("cntl", 151), EV("keyb", 1), EV("font", 2),
    EV("wind", 1), EV("wind", 1000), EV("wind", 2), EV("wind", 37), EV("wind", 81), EV("wind", 82),
    EV("wind", 200), EV("wind", 201), EV("wind", 22), EV("wind", 24), EV("wind", 23), EV("wind", 73),
    EV("wind", 72), EV("wind", 1002), EV("wind", 88), EV("wind", 89), EV("wind", 5), EV("wind", 6),
    EV("wind", 26), EV("wind", 27), EV("wind", 30), EV("wind", 31), EV("wind", 32), EV("wind", 150),
    EV("wind", 78), EV("wind", 40), EV("mous", 5), EV("mous", 1), EV("mous", 2), EV("text", 7),
    EV("tdac", 2), EV("tdac", 3), EV("tdac", 4), EV("tdac", 5), EV("tdac", 1), EV("tdac", 6),
    EV("tdac", 7), EV("text", 1), EV("text", 2), EV("text", 3), EV("text", 4), EV("text", 6),
};
#undef EV
static_assert(std::size(kWindowEvents) == 48);

// Shared area of two rectangles. Columns 0 to 100 and 50 to 150 over the same 20 rows give 50 * 20
// = 1000. Both sides must be positive before they are multiplied: two rectangles apart in both
// directions have two negative sides, whose product would pass for an area.
long overlap(const Rect& a, const Rect& b)
{
    const long w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// The screen (index into lv::screen_rects) that holds most of the rectangle; 0 when none.
std::size_t greatest_screen(const Rect& r)
{
    const std::vector<Rect> screens = lv::screen_rects();
    std::size_t best = 0;
    // Starting below zero lets the first screen win even with an overlap of 0, and the strict
    // comparison keeps the earlier screen on a tie.
    long area = -1;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        if (overlap(r, screens[i]) > area) {
            area = overlap(r, screens[i]);
            best = i;
        }
    }
    return best;
}

// The structure region takes in the toolbar, while the content region of this window has no
// height. Docking tests and screen choice therefore use the structure.
Rect structure_bounds(WindowRef w)
{
    Rect r {};
    GetWindowBounds(w, kWindowStructureRgn, &r);
    return r;
}

// Blocks without a window are ruled out first, as the table is walked whole and a block need not
// have one.
bool is_document_block(const WindowControlBlock& block)
{
    return block.wWindow && block.wWindowKind == kDocumentWindowKind;
}

}

// With a limit of 22, a proposed top of 37 or of 5 becomes 22, while 38 is the first value left
// alone. The sum is computed as int, so a limit near the top of the SInt16 range does not wrap.
SInt16 SnapToolbarWindowTop(SInt16 proposedTop, SInt16 limit)
{
    return proposedTop < limit + kMagnetBand ? limit : proposedTop;
}

// Safe to call again: an existing window is kept, and the docking at the end is left out, so a
// window the user has dragged away is not pulled back to the main screen. After a failed creation
// gToolbarWindow is still null and the next call tries again.
WindowRef CreateToolbarWindow()
{
    const bool created = !gToolbarWindow;
    if (created) {
        WindowRef window = nullptr;
        const OSStatus err = CreateCustomWindow(nullptr, kFloatingWindowClass,
            kWindowStandardHandlerAttribute | kWindowCompositingAttribute, &kInitialBounds, &window);
        if (gCurrentWindow)
            gCurrentWindow->wWindow = Ref32<OpaqueWindowPtr> { lv::window_reference(window) };
        if (err || !window) {
            report_to_debugger("CreateNewWindow failed!");
            return nullptr;
        }
        // Has to be set before the steps below, which work on the global;
        // ConstrainToolbarWindowToScreen would return at once without it.
        gToolbarWindow = window;
        // The window has no close box (closed, nothing in the program would show it again)
        // and no title bar: it is dragged by its toolbar strip between the items.
        lv::show_without_window_frame(window);
        const HISize minimum { 520, 12 }, maximum { 3200, 52 };
        SetWindowResizeLimits(window, &minimum, &maximum);
        InstallWindowEventHandler(window, ToolbarWindowEventHandler, std::size(kWindowEvents), kWindowEvents, window,
            nullptr);
    }
    SetUpToolWindowToolbar(gToolbarWindow);
    if (!IsWindowVisible(gToolbarWindow)) {
        // The window takes the height of its toolbar before it is shown: shown at the tall
        // rectangle it was made with and made short at once, a window manager can answer
        // the first size after the second, and the toolbar stays tall over the documents.
        const Rect s = structure_bounds(gToolbarWindow);
        SizeWindow(gToolbarWindow, SInt16(s.right - s.left), 0, false);
        BringToFront(gToolbarWindow);
        ShowWindow(gToolbarWindow);
    }
    // The toolbar is drawn by a view of its own under the root view. The window handler is
    // installed on that view too, for its draw event, with the window as user data because the
    // handler casts that pointer to a WindowRef.
    for (HIViewRef v = HIViewGetFirstSubview(HIViewGetRoot(gToolbarWindow)); v; v = HIViewGetNextView(v)) {
        if (HIObjectIsOfClass(v, kHIToolbarViewClassID)) {
            static const EventTypeSpec kDraw[] = { { kEventClassControl, kEventControlDraw } };
            InstallControlEventHandler(v, ToolbarWindowEventHandler, 1, kDraw, gToolbarWindow, nullptr);
            break;
        }
    }
    // Runs on each call, so a window that was already visible, and skipped the block above, is cut
    // to zero content height as well. The width is kept.
    const Rect s = structure_bounds(gToolbarWindow);
    SizeWindow(gToolbarWindow, SInt16(s.right - s.left), 0, true);
    if (created) {
        // A new toolbar window starts docked at the top of the main screen, so that it
        // covers no document window's title bar or rulers: they move below it.
        const std::vector<Rect> work = lv::screen_work_rects();
        if (!work.empty()) {
            // Moves the window without resizing it. From left 20, top 60 to a usable area starting
            // at 0, 22 the offset is -20, -38. This must come before the constrain call, which
            // finds the window docked when the two tops are equal and then widens it and moves the
            // documents.
            Rect docked = structure_bounds(gToolbarWindow);
            OffsetRect(&docked, SInt16(work.front().left - docked.left), SInt16(work.front().top - docked.top));
            SetWindowBounds(gToolbarWindow, kWindowStructureRgn, &docked);
        }
        ConstrainToolbarWindowToScreen();
    }
    return gToolbarWindow;
}

// Needs an existing toolbar window. The rectangle starts as the current content bounds, so top and
// bottom stay as they are and just the horizontal extent changes. Without any screen it returns
// false with the current bounds.
Boolean GetToolbarWindowFitBounds(Rect* bounds)
{
    GetWindowBounds(gToolbarWindow, kWindowContentRgn, bounds);
    const std::vector<Rect> work = lv::screen_work_rects();
    if (work.empty())
        return false;
    const Rect structure = structure_bounds(gToolbarWindow);
    // The index comes from the full screen rectangles but is used on the usable ones, so it is
    // clamped to the last entry in case that list is shorter.
    const Rect available = work[std::min(work.size() - 1, greatest_screen(structure))];
    // Docked: the window's top edge (its toolbar's, with no title bar) on the top of the
    // usable area, where the snap below puts it.
    if (structure.top == available.top) {
        bounds->left = available.left;
        bounds->right = available.right;
        return true;
    }
    // Away from the top the window is 1000 wide from its left edge: a left of 250 gives a right of
    // 1250.
    bounds->right = SInt16(bounds->left + 1000);
    return false;
}

// outBounds is filled even when the answer is false: with the current structure bounds, or with
// zeros when there is no window. When docked, its left and right are replaced by those of the
// usable area.
Boolean IsToolbarAtScreenTop(Rect* outBounds)
{
    Rect bounds {};
    if (gToolbarWindow)
        bounds = structure_bounds(gToolbarWindow);
    if (outBounds)
        *outBounds = bounds;
    if (!gToolbarWindow || !IsWindowVisible(gToolbarWindow))
        return false;
    const std::vector<Rect> work = lv::screen_work_rects();
    if (work.empty())
        return false;
    const Rect& available = work[std::min(work.size() - 1, greatest_screen(bounds))];
    if (bounds.top != available.top)
        return false;
    if (outBounds) {
        outBounds->left = available.left;
        outBounds->right = available.right;
    }
    return true;
}

// Called after creation and at the end of a drag. The docked state is taken before the bounds are
// set and is passed to reserve_top_band in both cases, so the band also learns that the window has
// left the top.
void ConstrainToolbarWindowToScreen()
{
    if (!gToolbarWindow)
        return;
    Rect fit {};
    const bool docked = GetToolbarWindowFitBounds(&fit);
    SetWindowBounds(gToolbarWindow, kWindowContentRgn, &fit);
    // Docked, the window keeps its band: the window manager's maximising and placing, and
    // the program's tiling and stacking, keep the other windows below it.
    lv::reserve_top_band(gToolbarWindow, docked);
    if (!docked)
        return;
    const std::vector<Rect> screens = lv::screen_rects();
    const std::size_t screen = greatest_screen(structure_bounds(gToolbarWindow));
    if (screen >= screens.size())
        return;
    // The room for documents is the full screen cut off at the toolbar's lower edge. The structure
    // is read again here because SetWindowBounds above may have changed it.
    Rect below = screens[screen];
    below.top = structure_bounds(gToolbarWindow).bottom;
    for (WindowControlBlock& block : gWindowTable) {
        if (!is_document_block(block))
            continue;
        WindowRef w = lv::window_from_reference(block.wWindow.ref);
        // Documents that lie mostly on another screen stay where they are.
        if (!w || greatest_screen(structure_bounds(w)) != screen)
            continue;
        // A window taller than the room below the toolbar is shortened to fit it; its own
        // bounds-changed handling lays its views out for the new size.
        ConstrainWindowToScreen(w, kWindowContentRgn, kWindowConstrainMayResize | kWindowConstrainMoveRegardlessOfFit,
            &below, nullptr);
        InvalidateWindowContent(w);
    }
}

// Serves both the window and its toolbar view. Returning eventNotHandledErr lets the standard
// handling go on, while noErr ends the event here, so the choice of result decides whether the
// system still acts.
OSStatus ToolbarWindowEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    auto window = static_cast<WindowRef>(userData);
    const UInt32 cls = GetEventClass(event), kind = GetEventKind(event);
    // Stays null when the direct object is not a control, which the draw case tests before using
    // it.
    ControlRef control = nullptr;
    GetEventParameter(event, kEventParamDirectObject, typeControlRef, nullptr, sizeof control, nullptr, &control);
    UInt32 attributes = 0;
    GetEventParameter(event, kEventParamAttributes, typeUInt32, nullptr, sizeof attributes, nullptr, &attributes);
    switch (cls) {
    case kEventClassCommand:
        if (kind == kEventCommandProcess) {
            HICommand command {};
            const OSStatus err
                = GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr, &command);
            if (err)
                return err;
            // This command is the one CreateToolbarItem gives to the fonts item in Toolbars.cpp.
            if (command.commandID == FOUR_CHAR_CODE("fnts"))
                ShowFontPanel();
            return noErr;  // commands in this window are consumed
        }
        break;
    case kEventClassControl:
        if (kind == kEventControlDraw && control) {
            CGContextRef context = nullptr;
            if (GetEventParameter(event, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof context, nullptr,
                    &context)
                != noErr) {
                report_to_debugger("GetEventParameter failed for kEventControlDraw");
                return eventNotHandledErr;
            }
            HIRect bounds;
            HIViewGetBounds(control, &bounds);
            // Lays an opaque white ground first; the next handler then draws the toolbar over it.
            // In the reverse order the fill would cover the items.
            CGContextSetRGBFillColor(context, 1, 1, 1, 1);
            CGContextFillRect(context, CGRectMake(bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height));
            return CallNextEventHandler(callRef, event);
        }
        break;
    case kEventClassFont:
        if (kind == 2)
            return HandleFontPanelSelection(event);
        break;
    case kEventClassTextInput:
        (void)HandleTextInputKeyEvent(callRef, event);  // the window goes on with its own handling
        return eventNotHandledErr;
    case kEventClassWindow:
        if (kind == kEventWindowBoundsChanged) {
            (void)CallNextEventHandler(callRef, event);  // the standard handling is all there is
            return eventNotHandledErr;
        }
        if (kind == kEventWindowDragCompleted) {
            // The snap has already put a window dropped near the top exactly on the edge, so the
            // equality test for docking holds here.
            ConstrainToolbarWindowToScreen();
            return eventNotHandledErr;
        }
        if (kind == kEventWindowBoundsChanging) {
            HidePopupWindowIfFront(window);
            // A change of size alone is not corrected; snapping applies when the origin moves.
            if (!(attributes & kWindowBoundsChangeOriginChanged))
                return eventNotHandledErr;
            Rect proposed {};
            GetEventParameter(event, kEventParamCurrentBounds, typeQDRectangle, nullptr, sizeof proposed, nullptr,
                &proposed);
            const Rect structure = structure_bounds(window);
            Rect content {};
            GetWindowBounds(window, kWindowContentRgn, &content);
            const std::vector<Rect> work = lv::screen_work_rects();
            const std::size_t screen = greatest_screen(structure);
            const SInt16 top = screen < work.size() ? work[screen].top : 0;
            // The proposed rectangle is a content rectangle, so the limit is the usable top plus
            // the height between structure and content top. With a usable top of 22 and 40 pixels
            // of toolbar the limit is 62: a proposed top of 70 becomes 62, and the structure lands
            // on 22.
            const SInt16 limit = SInt16(top + (content.top - structure.top));
            const SInt16 snapped = SnapToolbarWindowTop(proposed.top, limit);
            // Shifting the whole rectangle keeps its height. The result goes back into the event,
            // and noErr tells the window manager to use it.
            OffsetRect(&proposed, 0, SInt16(snapped - proposed.top));
            SetEventParameter(event, kEventParamCurrentBounds, typeQDRectangle, sizeof proposed, &proposed);
            return noErr;
        }
        break;
    case kEventClassMouse:
        if (kind == kEventMouseDown)
            return CallNextEventHandler(callRef, event);
        break;
    default:
        break;
    }
    return eventNotHandledErr;
}

// A hidden window is shown whatever the argument is. For a visible one, false hides it, so
// repeated calls with false toggle it, and true leaves it as it is.
void ShowToolbarWindow(Boolean keepVisible)
{
    if (!gToolbarWindow)
        return;
    if (!IsWindowVisible(gToolbarWindow)) {
        BringToFront(gToolbarWindow);
        ShowWindow(gToolbarWindow);
    } else if (!keepVisible) {
        HideWindow(gToolbarWindow);
    }
}

// Carries the toolbar along with the current document, and ignores other windows. A nonzero dv or
// dh is used directly; otherwise the shift is the difference of the two origins. From left 100,
// top 80 to left 130, top 60 the toolbar moves by 30 and -20. Mind the order: dv comes before dh
// here, but OffsetRect takes the horizontal shift first.
void MoveToolbarWindowWithDocument(WindowRef window, const Rect* newBounds, const Rect* oldBounds, SInt16 dv, SInt16 dh)
{
    if (!gToolbarWindow || !IsWindowVisible(gToolbarWindow) || !window || !IsWindowVisible(window))
        return;
    WindowControlBlock* block = FindWindowControlBlock(window);
    if (!block || block != gCurDocControlBlock || block->wWindowKind != kDocumentWindowKind)
        return;
    Rect bounds = structure_bounds(gToolbarWindow);
    if (dv || dh) {
        OffsetRect(&bounds, dh, dv);
    } else {
        if (!newBounds || !oldBounds
            || (newBounds->top == oldBounds->top && newBounds->left == oldBounds->left
                && newBounds->bottom == oldBounds->bottom && newBounds->right == oldBounds->right))
            return;
        OffsetRect(&bounds, SInt16(newBounds->left - oldBounds->left), SInt16(newBounds->top - oldBounds->top));
    }
    SetWindowBounds(gToolbarWindow, kWindowStructureRgn, &bounds);
}

Boolean HandleToolbarWindowEditCommand(SInt16)
{
    if (!gToolbarWindow || !IsWindowVisible(gToolbarWindow))
        return false;
    const HIViewID id { FOUR_CHAR_CODE("zqTX"), 1 };
    HIViewRef view = nullptr;
    if (HIViewFindByID(HIViewGetRoot(gToolbarWindow), id, &view) != noErr || !view)
        return false;
    // A text view there would take undo, cut, copy, paste and clear; the toolbar window
    // never holds one.
    return false;
}

// Marks the content view for redrawing and returns; the drawing happens later, when the system
// next updates the window.
void InvalidateToolbarWindow()
{
    if (!gToolbarWindow)
        return;
    HIViewRef content = nullptr;
    if (HIViewFindByID(HIViewGetRoot(gToolbarWindow), kHIViewWindowContentID, &content) == noErr)
        HIViewSetNeedsDisplay(content, true);
}

// The size is kept and the origin shifted: a button at x 40 with the content left at 250 gives
// 290. outBounds is not written when the result is false.
Boolean ToolbarButtonBoundsOnScreen(const HIRect* button, HIRect* outBounds)
{
    Rect content {};
    if (!button || !outBounds || !gToolbarWindow || GetWindowBounds(gToolbarWindow, kWindowContentRgn, &content) != noErr)
        return false;
    *outBounds = *button;
    outBounds->origin.x += content.left;
    outBounds->origin.y += content.top;
    return true;
}
