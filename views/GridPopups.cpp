/*
 * Shows opacity masks and bump maps as two popup grids of five by five picture cells, with the
 * buttons that open them. Both run through the same functions, which take a Twin record holding
 * what differs, and the public functions at the end just pick the record. A press on a button
 * opens the popup and further dragging chooses cells; a press in the open popup is followed by its
 * own tracking loop. The chosen index is kept outside and is reached through the binding's read
 * and store functions. The window has to be built before a popup can open, and a binding has to be
 * set before a choice can be kept.
 */
#include "views/GridPopups.h"

#include "foundation/ui/BusyCursor.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "palettes/PaletteServices.h"
#include "platform/core/Time.h"
#include "platform/files/Resources.h"
#include "platform/quartz/CGImage.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Events.h"
#include "views/framework/ControlSupport.h"
#include "views/SegmentView.h"
#include "views/SliderPopups.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

HIObjectClassRef gOpacityMaskPopupButtonClass = nullptr;
HIObjectClassRef gBumpMapPopupButtonClass = nullptr;
WindowRef gOpacityMaskPopupWindow = nullptr;
WindowRef gBumpMapPopupWindow = nullptr;
// Filled from the dialog's first item when the window is built. After that the code here uses just
// its size, since show_popup moves the window without updating it.
Rect gOpacityMaskPopupRect = { 0, 0, 0, 0 };
Rect gBumpMapPopupRect = { 0, 0, 0, 0 };
Rect gOpacityMaskGridRect = { 0, 0, 0, 0 };
Rect gBumpMapGridRect = { 0, 0, 0, 0 };
// The index chosen when the press began. apply_at_point returns to it when the pointer is over no
// cell, so dragging off the grid undoes the choice.
SInt16 gOpacityMaskIndexAtPress = 0;
SInt16 gBumpMapIndexAtPress = 0;
// Set by the first point that lands inside the popup. While it is set, points outside the popup
// are handled too.
UInt8 gOpacityMaskTracking = 0;
UInt8 gBumpMapTracking = 0;

namespace {

// Also the number of rows, so valid indices run from 0 to 24.
constexpr SInt16 kColumns = 5;
// About one second. A popup open longer than this closes on release; after a quicker click it
// stays open for a second click.
constexpr UInt32 kReleaseCloseTicks = 60;

// What tells the twins apart.
struct Twin {
    GridPopupKind kind;
    SInt16 dialogID;
    const char* picture;
    SInt16 cellWidth, cellHeight;
    SInt16 faceWidth, faceHeight;
    SInt16 cellWindowLeft;  // added to the face's left edge for the cell window
    Point gridOffset;       // where the chosen cell's top-left lands in the button
    SInt16 anchorUp;        // the popup's anchor above the button's bottom
    WindowRef* window;
    Rect* popupRect;
    Rect* gridRect;
    SInt16* indexAtPress;
    UInt8* tracking;
};

// Indexed by GridPopupKind, as are the three arrays below, so the enumerators must be 0 and 1 in
// the order of these entries. Point lists v before h: the bump map's { -3, -1 } means 3 up and 1
// left.
Twin g_twins[2] = {
    { kOpacityMaskGrid, 4012, "OpacityMaskGrid.png", 35, 34, 42, 31, -1, { -4, -4 }, 30, &gOpacityMaskPopupWindow,
        &gOpacityMaskPopupRect, &gOpacityMaskGridRect, &gOpacityMaskIndexAtPress, &gOpacityMaskTracking },
    { kBumpMapGrid, 4015, "BumpMapGrid.png", 37, 37, 50, 28, 0, { -3, -1 }, 27, &gBumpMapPopupWindow, &gBumpMapPopupRect,
        &gBumpMapGridRect, &gBumpMapIndexAtPress, &gBumpMapTracking },
};

GridPopupBinding g_bindings[2];
// Loaded on first use and kept through reset_grid_popups.
CGImageRef g_pictures[2] = { nullptr, nullptr };
ControlRef g_panes[2] = { nullptr, nullptr };
// For each mask button, the start and end opacity buttons to redraw with it. Either may be null.
std::map<HIViewRef, std::pair<HIViewRef, HIViewRef>> g_maskPanes;

const PlainViewClass kMaskClass { CFSTR("com.brellansoftware.lettrovane.HICustomOpacityMaskPopupButton"), nullptr,
    sizeof(GridPopupButtonData), OpacityMaskPopupButtonFactoryHandler, OpacityMaskPopupButtonEventHandler, kButtonViewEvents,
    UInt32(std::size(kButtonViewEvents)), &gOpacityMaskPopupButtonClass, nullptr };
const PlainViewClass kBumpClass { CFSTR("com.brellansoftware.lettrovane.HICustomBumpMapPopupButton"), nullptr,
    sizeof(GridPopupButtonData), BumpMapPopupButtonFactoryHandler, BumpMapPopupButtonEventHandler, kButtonViewEvents,
    UInt32(std::size(kButtonViewEvents)), &gBumpMapPopupButtonClass, nullptr };

// Without a read function the answer is 0, the first cell.
SInt16 current_index(const Twin& t)
{
    const GridPopupBinding& b = g_bindings[t.kind];
    return b.read ? b.read() : 0;
}

bool live_preview(const Twin& t)
{
    const GridPopupBinding& b = g_bindings[t.kind];
    return b.livePreview && b.livePreview();
}

CGImageRef picture(const Twin& t)
{
    // A load that gives null is not remembered, so the next draw tries again.
    if (!g_pictures[t.kind])
        g_pictures[t.kind] = LoadBundlePNGImage(t.picture);
    return g_pictures[t.kind];
}

// The same size moved to the origin, as window-local points need. Rect is ordered top, left,
// bottom, right, so the height comes before the width.
Rect local_rect(const Rect& r) { return { 0, 0, SInt16(r.bottom - r.top), SInt16(r.right - r.left) }; }

// The cell of index i in the grid drawn over `grid`.
CGRect cell_rect(const Twin& t, const Rect& grid, SInt16 i)
{
    // Cells count from 0, row by row: index 7 is column 2, row 1, which for the 35 by 34 mask
    // cells starts 70 across and 34 down.
    const SInt16 column = SInt16(i % kColumns), row = SInt16(i / kColumns);
    return CGRectMake(grid.left + t.cellWidth * column, grid.top + t.cellHeight * row, t.cellWidth, t.cellHeight);
}

// The popup's content: the whole grid and a red frame around the chosen cell.
OSStatus draw_popup(EventHandlerCallRef, EventRef event, void* twin)
{
    const Twin& t = *static_cast<const Twin*>(twin);
    CGContextRef context = nullptr;
    if (GetEventParameter(event, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof context, nullptr, &context))
        return eventNotHandledErr;
    const Rect grid = local_rect(*t.popupRect);
    draw_image_upright(context, CGRectMake(0, 0, grid.right, grid.bottom), picture(t));
    const SInt16 index = current_index(t);
    // An index outside 0 to 24 draws the grid with no frame.
    if (index >= 0 && index < kColumns * kColumns) {
        CGContextSetRGBStrokeColor(context, 1, 0, 0, 1);
        CGContextSetLineWidth(context, 3);
        // The 3-point line is centred on the inset edge, so the frame reaches 1 point outside the
        // cell and 2 points into it.
        CGContextStrokeRect(context, CGRectInset(cell_rect(t, grid, index), 0.5, 0.5));
    }
    return noErr;
}

// Makes the window hidden at the size of the dialog's first item; show_popup places and shows it
// later. If creation fails there is no pane either.
void build_popup(Twin& t)
{
    read_first_item_rect(t.dialogID, t.popupRect);
    const WindowAttributes attributes
        = kWindowHideOnSuspendAttribute | kWindowOpaqueForEventsAttribute | kWindowCompositingAttribute;
    if (CreateNewWindow(kHelpWindowClass, attributes, t.popupRect, t.window) != noErr)
        return;
    // The last argument lists attributes to clear, so this lets the window have its shadow.
    ChangeWindowAttributes(*t.window, 0, kWindowNoShadowAttribute);
    // Must come before the next line, which reads gPopupWindowGroup.
    EnsurePopupWindowGroup();
    SetWindowGroup(*t.window, gPopupWindowGroup);
    // A pane over the whole window draws the grid.
    const Rect local = local_rect(*t.popupRect);
    // A reference, so the new control lands directly in g_panes, where redraw_popup looks for it.
    ControlRef& pane = g_panes[t.kind];
    if (CreateUserPaneControl(*t.window, &local, 0, &pane) != noErr)
        return;
    static const EventTypeSpec kDraw { kEventClassControl, kEventControlDraw };
    // The handler keeps the pointer to the record, which is sound because t is an entry of the
    // static table and outlives the pane.
    InstallControlEventHandler(pane, draw_popup, 1, &kDraw, &t, nullptr);
    ShowControl(pane);
}

void redraw_popup(const Twin& t)
{
    if (g_panes[t.kind])
        HIViewSetNeedsDisplay(g_panes[t.kind], true);
}

// Chooses the cell under a point in the popup's local coordinates, stores it and redraws the popup
// and the button it was opened from.
void apply_at_point(Twin& t, Point where)
{
    const Rect local = local_rect(*t.popupRect);
    // The first point has to fall inside the popup; until one does, nothing changes.
    if (!*t.tracking && !PtInRect(where, &local))
        return;
    *t.tracking = 1;
    *t.gridRect = local;
    // The top-left cell, from which FindGridCell takes the cell size.
    Rect cell { local.top, local.left, SInt16(local.top + t.cellHeight), SInt16(local.left + t.cellWidth) };
    SInt16 column = 0, row = 0;
    // Stays in force when FindGridCell finds no cell. Otherwise row and column are capped at 4:
    // column 5 of row 2 gives 5 * 2 + 4 = 14.
    SInt16 index = *t.indexAtPress;
    // A point beyond the fifth column or row still chooses the last one.
    if (FindGridCell(where, &cell, t.gridRect, &column, &row))
        index = SInt16(kColumns * std::min<SInt16>(row, 4) + std::min<SInt16>(column, 4));
    // Storing just on a change keeps a drag within one cell from setting the same value again and
    // again.
    if (index != current_index(t) && g_bindings[t.kind].store)
        g_bindings[t.kind].store(index);
    redraw_popup(t);
    if (gCurrentPopupButton)
        HIViewSetNeedsDisplay(gCurrentPopupButton, true);
}

// The anchor is the global position of the window's top-left corner.
void show_popup(Twin& t, Point* anchor, HIViewRef button)
{
    if (!*t.window)
        return;
    // The group normally moves as one. The attribute is cleared around MoveWindow so that placing
    // this popup does not drag the group's other windows along, then set again.
    if (gPopupWindowGroup)
        ChangeWindowGroupAttributes(gPopupWindowGroup, 0, kWindowGroupAttrMoveTogether);
    MoveWindow(*t.window, anchor->h, anchor->v, true);
    if (gPopupWindowGroup)
        ChangeWindowGroupAttributes(gPopupWindowGroup, kWindowGroupAttrMoveTogether, 0);
    ShowWindow(*t.window);
    SetPort(GetWindowPort(*t.window));
    gCurrentPopupButton = button;
}

// Has two roles. With the popup hidden it places and shows it; with the popup already visible it
// chooses the cell under the mouse. Repeated calls during one drag therefore open first and choose
// afterwards. The answer is 1 in either case.
SInt32 open_for_button(Twin& t, HIViewRef button)
{
    if (!*t.window)
        return 1;
    if (IsWindowVisible(*t.window)) {
        // GetMouse answers in the current port's coordinates, so the popup's port has to be set
        // first.
        SetPort(GetWindowPort(*t.window));
        Point mouse {};
        GetMouse(&mouse);
        apply_at_point(t, mouse);
        if (t.kind == kBumpMapGrid && live_preview(t))
            RedrawWorkshopPreview(false);
        return 1;
    }
    HIRect frame = view_bounds(button);
    HIViewConvertRect(&frame, button, nullptr);
    Rect content {};
    if (WindowRef owner = GetControlOwner(button))
        GetWindowBounds(owner, kWindowContentRgn, &content);
    // The popup's left edge meets the button's right edge, and its top lies anchorUp above the
    // button's bottom. With a bottom of 120.6 and a content top of 44, the mask popup's top is 120
    // + 44 - 30 = 134.
    const SInt16 bottom = SInt16(std::trunc(frame.origin.y + frame.size.height) + content.top);
    const SInt16 right = SInt16(std::trunc(frame.origin.x + frame.size.width) + content.left);
    gCurrentPopupButton = button;
    // Starts the time that both tracking functions compare on release. Later calls in the same
    // drag return earlier and leave it alone.
    gPopupOpenTicks = TickCount();
    Point anchor { SInt16(bottom - t.anchorUp), right };
    show_popup(t, &anchor, button);
    return 1;
}

// Opens the mask popup and redraws the pane's opacity buttons, whose values a new mask
// resets.
void open_mask_and_refresh(HIViewRef button)
{
    open_for_button(g_twins[kOpacityMaskGrid], button);
    const auto it = g_maskPanes.find(button);
    // A button with no registered pane has nothing more to redraw.
    if (it == g_maskPanes.end())
        return;
    for (HIViewRef v : { it->second.first, it->second.second })
        if (v)
            HIViewSetNeedsDisplay(v, true);
}

void open_from_button(Twin& t, HIViewRef button)
{
    if (t.kind == kOpacityMaskGrid)
        open_mask_and_refresh(button);
    else
        open_for_button(t, button);
}

// Follows a press inside the open popup until release. The point is local to the popup window; a
// press outside it changes no choice and leaves the window open.
SInt32 track_popup(Twin& t, Point where)
{
    if (!*t.window)
        return 1;
    // The caller's port is put back at the end, because tracking needs the popup's own port.
    GrafPtr saved = nullptr;
    GetPort(&saved);
    SetPort(GetWindowPort(*t.window));
    *t.indexAtPress = current_index(t);
    const Rect local = local_rect(*t.popupRect);
    if (PtInRect(where, &local)) {
        apply_at_point(t, where);
        for (;;) {
            Point pt {};
            MouseTrackingResult result = 0;
            // On an error the loop ends with the original press point still in where, and that
            // point is applied below.
            if (TrackMouseLocation(GetWindowPort(*t.window), &pt, &result) != noErr)
                break;
            // A cancelled press is treated like a release: its last point is applied.
            if (result == kMouseTrackingMouseUp || result == kMouseTrackingUserCancelled) {
                where = pt;
                break;
            }
            if (result == kMouseTrackingMouseDragged) {
                apply_at_point(t, pt);
                if (t.kind == kBumpMapGrid && live_preview(t))
                    RedrawWorkshopPreview(false);
            }
        }
        apply_at_point(t, where);
        // Measured from the opening, not from this press.
        if (TickCount() - gPopupOpenTicks > kReleaseCloseTicks)
            HidePopupWindowsExcept(nullptr, nullptr, nullptr);
        // Done for both kinds, whether or not live preview is on, so the preview shows the final
        // choice.
        RedrawWorkshopPreview(false);
    }
    SetPort(saved);
    return 1;
}

// The face: a small bevelled well with the popup's triangle, showing the chosen cell of
// the grid through its window.
void draw_button(const Twin& t, HIViewRef view, CGContextRef context)
{
    const HIRect b = view_bounds(view);
    const CGFloat right = std::trunc(b.origin.x + b.size.width), bottom = std::trunc(b.origin.y + b.size.height);
    // The face sits in the view's bottom right corner, whatever the view's size.
    const CGRect face = CGRectMake(right - t.faceWidth, bottom - t.faceHeight, t.faceWidth, t.faceHeight);
    const bool pressed = GetControlHilite(view) != 0;
    CGContextSetGrayFillColor(context, pressed ? 0.7 : 0.95, 1);
    CGContextFillRect(context, face);
    CGContextSetGrayStrokeColor(context, 0.45, 1);
    CGContextSetLineWidth(context, 1);
    CGContextStrokeRect(context, CGRectInset(face, 0.5, 0.5));
    CGContextSetGrayFillColor(context, 0.25, 1);
    CGContextBeginPath(context);
    const CGFloat tx = right - 9, ty = face.origin.y + face.size.height / 2 - 2;
    CGContextMoveToPoint(context, tx, ty);
    CGContextAddLineToPoint(context, tx + 6, ty);
    CGContextAddLineToPoint(context, tx + 3, ty + 5);
    CGContextClosePath(context);
    CGContextFillPath(context);
    // Leaves 11 points at the right for the triangle. For the mask's 42 by 31 face the window is
    // 28 by 27, starting 1 across and 2 down.
    const CGRect window = CGRectInset(
        CGRectMake(face.origin.x + t.cellWindowLeft, face.origin.y, face.size.width - t.cellWindowLeft - 11, face.size.height),
        2, 2);
    const SInt16 index = current_index(t);
    const SInt16 column = SInt16(index % kColumns), row = SInt16(index / kColumns);
    // All zeros until the popup window is built, so the picture has no size before then.
    const Rect grid = local_rect(*t.popupRect);
    // The chosen cell's top-left lands at the grid offset in the face.
    const CGFloat x = face.origin.x + t.gridOffset.h - t.cellWidth * column;
    // The whole grid is shifted and the clip hides the rest. For mask index 7 the picture starts
    // at -4 - 70 = -74 across and -4 - 34 = -38 down from the face, which puts that cell's corner
    // at -4, -4.
    const CGFloat y = face.origin.y + t.gridOffset.v - t.cellHeight * row;
    CGContextSaveGState(context);
    CGContextClipToRect(context, window);
    draw_image_upright(context, CGRectMake(x, y, grid.right, grid.bottom), picture(t));
    CGContextRestoreGState(context);
}

// Follows a press that began on the button. Each drag step goes through open_from_button, so the
// popup opens if it is hidden and otherwise takes the cell under the mouse.
OSStatus track_button(Twin& t, HIViewRef view, EventRef event)
{
    HIPoint where {};
    OSStatus err = GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where);
    if (err)
        return err;
    *t.indexAtPress = current_index(t);
    // Carries the twin and view to the callback, which captures nothing. It lives on this stack
    // frame, so it is valid just for the duration of the call.
    struct Press {
        Twin* twin;
        HIViewRef view;
    } press { &t, view };
    const bool in = follow_button_press(view, where, 0,
        [](void* data, MouseTrackingResult result, HIPoint) {
            if (result == kMouseTrackingMouseDragged)
                open_from_button(*static_cast<Press*>(data)->twin, static_cast<Press*>(data)->view);
        },
        &press);
    // When the press ends in the button, a quick click leaves the popup open. Otherwise the popup
    // closes at once, however short the press was.
    if (in) {
        if (TickCount() - gPopupOpenTicks > kReleaseCloseTicks)
            HidePopupWindowsExcept(nullptr, nullptr, nullptr);
    } else if (*t.window && IsWindowVisible(*t.window)) {
        HidePopupWindowsExcept(nullptr, nullptr, nullptr);
        RedrawWorkshopPreview(false);
    }
    // Null is possible here, since closing the popups or destroying the button may have cleared
    // it.
    if (t.kind == kOpacityMaskGrid && current_index(t) != *t.indexAtPress && gCurrentPopupButton)
        HIViewSetNeedsDisplay(gCurrentPopupButton, true);
    // draw_button paints the pressed shade while the hilite is not zero.
    HiliteControl(view, kControlNoPart);
    return answer_release_part(event, in);
}

// The kind is a template parameter so that the lambdas can name their twin without capturing, and
// each kind gets a static behaviour table of its own.
template <GridPopupKind kind>
OSStatus button_event(EventHandlerCallRef callRef, EventRef event, void* record)
{
    static const ButtonBehaviour kBehaviour {
        [](void* r, CGContextRef context) { draw_button(g_twins[kind], static_cast<GridPopupButtonData*>(r)->view, context); },
        [](void* r, EventRef) {
            Twin& t = g_twins[kind];
            // Opens the popup just when HidePopupWindowsExcept answers false. The event is then
            // reported as not handled, so that its normal processing goes on.
            if (!HidePopupWindowsExcept(*t.window, nullptr, nullptr))
                open_from_button(t, static_cast<GridPopupButtonData*>(r)->view);
            return OSStatus(eventNotHandledErr);
        },
        [](void* r, EventRef event) { return track_button(g_twins[kind], static_cast<GridPopupButtonData*>(r)->view, event); },
        [](void* r) {
            HIViewRef view = static_cast<GridPopupButtonData*>(r)->view;
            // Drops both references to the view so that later redraws cannot reach it. For a
            // button that was never registered the erase does nothing.
            g_maskPanes.erase(view);
            if (gCurrentPopupButton == view)
                gCurrentPopupButton = nullptr;
        },
    };
    return button_view_event(kBehaviour, record, callRef, event);
}

}

// Replaces the whole binding and redraws nothing; the caller has to refresh a visible button or
// popup.
void SetGridPopupBinding(GridPopupKind kind, const GridPopupBinding& binding) { g_bindings[kind] = binding; }

void SetOpacityMaskPaneButtons(HIViewRef maskButton, HIViewRef startButton, HIViewRef endButton)
{
    // A second call for the same button replaces the pair.
    g_maskPanes[maskButton] = { startButton, endButton };
}

HIViewRef CreateOpacityMaskPopupButton(const Rect* bounds, UInt32 commandID, HIViewRef parent)
{
    return create_button_view(kMaskClass, bounds, commandID, parent);
}

HIViewRef CreateBumpMapPopupButton(const Rect* bounds, UInt32 commandID, HIViewRef parent)
{
    return create_button_view(kBumpClass, bounds, commandID, parent);
}

CFStringRef RegisterOpacityMaskPopupButtonClass() { return register_plain_view_class(kMaskClass); }
CFStringRef RegisterBumpMapPopupButtonClass() { return register_plain_view_class(kBumpClass); }

OSStatus OpacityMaskPopupButtonFactoryHandler(EventHandlerCallRef, EventRef event, void*)
{
    return plain_view_factory(kMaskClass, event);
}

OSStatus BumpMapPopupButtonFactoryHandler(EventHandlerCallRef, EventRef event, void*)
{
    return plain_view_factory(kBumpClass, event);
}

OSStatus OpacityMaskPopupButtonEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    return button_event<kOpacityMaskGrid>(callRef, event, userData);
}

OSStatus BumpMapPopupButtonEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    return button_event<kBumpMapGrid>(callRef, event, userData);
}

void CreateOpacityMaskPopupWindow() { build_popup(g_twins[kOpacityMaskGrid]); }
void CreateBumpMapPopupWindow() { build_popup(g_twins[kBumpMapGrid]); }
void DrawOpacityMaskPopupWindow() { redraw_popup(g_twins[kOpacityMaskGrid]); }
void DrawBumpMapPopupWindow() { redraw_popup(g_twins[kBumpMapGrid]); }
void ApplyOpacityMaskAtPoint(Point where) { apply_at_point(g_twins[kOpacityMaskGrid], where); }
void ApplyBumpMapAtPoint(Point where) { apply_at_point(g_twins[kBumpMapGrid], where); }
void ShowOpacityMaskPopupWindow(Point* anchor, HIViewRef button) { show_popup(g_twins[kOpacityMaskGrid], anchor, button); }
void ShowBumpMapPopupWindow(Point* anchor, HIViewRef button) { show_popup(g_twins[kBumpMapGrid], anchor, button); }
// Unlike a press on the button, this does not redraw the pane's opacity buttons.
SInt32 OpenOpacityMaskPopupForButton(HIViewRef button) { return open_for_button(g_twins[kOpacityMaskGrid], button); }
SInt32 OpenBumpMapPopupForButton(HIViewRef button) { return open_for_button(g_twins[kBumpMapGrid], button); }
SInt32 TrackOpacityMaskPopup(Point where) { return track_popup(g_twins[kOpacityMaskGrid], where); }
SInt32 TrackBumpMapPopup(Point where) { return track_popup(g_twins[kBumpMapGrid], where); }

namespace lv {

// Returns both twins to their state before building. The windows must be built and the bindings
// set again before further use; the loaded pictures and the registered classes stay.
void reset_grid_popups()
{
    for (Twin& t : g_twins) {
        // The pointer is checked as well as tested for null, since the window may already have
        // been disposed of elsewhere.
        if (*t.window && IsValidWindowPtr(*t.window))
            DisposeWindow(*t.window);
        *t.window = nullptr;
        // The pane went with its window, so just the reference is cleared.
        g_panes[t.kind] = nullptr;
        *t.popupRect = *t.gridRect = Rect { 0, 0, 0, 0 };
        *t.indexAtPress = 0;
        *t.tracking = 0;
        g_bindings[t.kind] = {};
    }
    g_maskPanes.clear();
}

}
