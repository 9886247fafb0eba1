/*
 * Lets the user choose the fore or back colour of the current style element, either from a 16 by
 * 16 grid of table colours or from a scrolling list of named colours with a tint. ShowColorPopup
 * records which side is edited, then the window reads the current colour and opens on the matching
 * tab. Control events arrive in PopupControlHandler, which paints the panes or passes clicks to
 * ChooseGridColor and ChooseListColor; these store kind and index and commit the choice to the
 * style. gColorPopupIndex is shared by both tabs, so it means nothing without the colour kind: a
 * table entry for kind 0, a list row for kind 1. gCurElementSettingCache must be refreshed before
 * a choice is committed, because the commit branches on it.
 */
#include "palettes/popups/ColorPopup.h"

#include "foundation/strings/MessageStrings.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "foundation/QDStateSavers.h"
#include "palettes/PaletteRedraw.h"
#include "palettes/popups/PopupDrawers.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "palettes/WindowBarWidgets.h"
#include "palettes/workshop/WorkshopColorExchange.h"
#include "palettes/workshop/WorkshopCommands.h"
#include "palettes/workshop/WorkshopControls.h"
#include "palettes/workshop/WorkshopLayouts.h"
#include "palettes/workshop/WorkshopLiveApply.h"
#include "palettes/workshop/WorkshopMainPage.h"
#include "palettes/workshop/WorkshopPopupState.h"
#include "palettes/workshop/WorkshopShadowPage.h"
#include "platform/cf/CFString.h"
#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Appearance.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Sound.h"
#include "render/ColorTableEntry.h"
#include "shell/window/MenuTables.h"
#include "foundation/PreferencesRecord.h"
#include "styles/ColorSlots.h"
#include "styles/DocumentColorList.h"
#include "views/framework/ControlSupport.h"
#include "views/SliderPopups.h"

#include <algorithm>
#include <cstdio>

ColorPopupState gColorPopup;

namespace {

// Both waits are tracking timeouts in seconds. The list's also paces its auto-scroll: with a still
// pointer outside the list, 0.111 gives about nine rows a second.
constexpr double kGridWait = 0.011;
constexpr double kListWait = 0.111;
// Sixteen cells of 9 pixels make 144, and a margin of 2 on either side makes 148. ColorGridCellAt
// and ColorGridCellRect rely on the same figures.
constexpr SInt16 kGridSide = 148;

SInt16 width(const Rect& r) { return SInt16(r.right - r.left); }
SInt16 height(const Rect& r) { return SInt16(r.bottom - r.top); }

// Kind 0 is a grid colour and kind 1 a list colour. Check it before using gColorPopupIndex, since
// the same number can name one of each.
UInt8 edited_kind() { return gColorPopupEditsFore ? gForeColorKind : gBackColorKind; }

// A missing list counts as empty, so the loops over rows draw nothing and the row functions refuse
// the click.
SInt16 list_count() { return gColorList && *gColorList ? ColorListCount(gColorList) : 0; }

SInt16 read_current()
{
    return gColorPopupEditsFore ? ReadCurrentForeColorInOffscreenPort() : ReadCurrentBackColorInOffscreenPort();
}

void update_rgb(SInt16 n)
{
    if (gColorPopupEditsFore)
        UpdateCurrentElementForeRGB(n);
    else
        UpdateCurrentElementBackRGB(n);
}

void show_tint(bool on)
{
    ShowWorkshopControl(gColorTintSlider, on);
    ShowWorkshopControl(gColorPopup.tintLabel, on);
}

void redraw()
{
    // This only marks the views; the painting happens later, in their draw events. Controls that
    // are not there yet are passed over.
    for (ControlRef c : { gColorPopup.gridPane, gColorPopup.listPane, gColorPopup.well, gColorListView })
        if (c)
            HIViewSetNeedsDisplay(c, true);
}

// ---- Drawing -------------------------------------------------------------------------

CGRect cg(const Rect& r, const Rect& origin)
{
    // Layout rectangles are in window coordinates, while a pane's context starts at the pane's own
    // corner. A cell at 14 in a pane whose left edge is 10 is drawn at 4.
    return CGRectMake(r.left - origin.left, r.top - origin.top, width(r), height(r));
}

void set_fill(CGContextRef context, const RGBColor& c)
{
    CGContextSetRGBFillColor(context, c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0, 1);
}

// The standard 256-colour table's entry: a 6 x 6 x 6 cube from white, then ramps of red,
// green, blue and grey towards black. Shown when the program has no screen table.
RGBColor standard_entry(SInt16 i)
{
    // These steps leave out the multiples of 0x3333, which the cube already holds for pure red,
    // green, blue and grey.
    static const UInt16 kRamp[10] = { 0xEEEE, 0xDDDD, 0xBBBB, 0xAAAA, 0x8888, 0x7777, 0x5555, 0x4444, 0x2222, 0x1111 };
    // Red changes slowest and blue fastest: entry 37 gives 0xCCCC, 0xFFFF, 0xCCCC. The cube's last
    // colour, black, would be entry 215; it is kept for 255 instead, so the ramps start at 215.
    if (i < 215)
        return { UInt16((5 - i / 36) * 0x3333), UInt16((5 - i / 6 % 6) * 0x3333), UInt16((5 - i % 6) * 0x3333) };
    if (i >= 255)
        return { 0, 0, 0 };
    // Entry 238 is 23 past the start, so it falls in ramp 2 at step 3, which is blue 0xAAAA.
    const int ramp = (i - 215) / 10, step = (i - 215) % 10;
    const UInt16 v = kRamp[step];
    switch (ramp) {
    case 0:
        return { v, 0, 0 };
    case 1:
        return { 0, v, 0 };
    case 2:
        return { 0, 0, v };
    default:
        return { v, v, v };
    }
}

void draw_grid(CGContextRef context)
{
    if (!context || !IsControlVisible(gColorPopup.gridPane))
        return;
    const Rect pane = WorkshopViewRectInWindow(gColorPopup.gridPane);
    CGContextSetGrayFillColor(context, 1, 1);
    CGContextFillRect(context, cg(gColorGridRect, pane));
    for (SInt16 i = 0; i < 256; ++i) {
        RGBColor c {};
        // The fallback is decided entry by entry, so a table that answers for only some entries
        // still fills the whole grid.
        if (GetCustomColorTableEntry(&c, i) != 0)
            c = standard_entry(i);
        set_fill(context, c);
        CGContextFillRect(context, cg(ColorGridCellRect(i), pane));
    }
    CGContextSetGrayStrokeColor(context, 0.45, 1);
    CGContextStrokeRect(context, CGRectInset(cg(gColorGridRect, pane), 0.5, 0.5));
    // A list colour's index is a row number and would frame an unrelated cell, hence the test of
    // the kind.
    if (edited_kind() == 0 && gColorPopupIndex >= 0 && gColorPopupIndex < 256) {
        Rect frame = ColorGridCellRect(gColorPopupIndex);
        frame.top -= 1;
        frame.left -= 1;
        frame.bottom += 2;
        frame.right += 2;
        CGContextSetRGBStrokeColor(context, 0.1, 0.35, 0.95, 1);
        CGContextSetLineWidth(context, 2);
        CGContextStrokeRect(context, CGRectInset(cg(frame, pane), 1, 1));
        CGContextSetLineWidth(context, 1);
    }
}

void draw_readout()
{
    // Both tab panes call this, so the line reads the same place on either tab. It draws with
    // QuickDraw in window coordinates, unlike the grid, and erases the old text first because a
    // shorter one would not cover it.
    const Rect item = gColorPopupLayout[1];
    Rect box = { item.top, item.left, SInt16(item.top + 15), item.right };
    EraseRect(&box);
    // Two bits of the preferences choose the notation for grid colours; list colours show their
    // name whatever the bits say.
    const std::string text = ColorReadoutText(edited_kind() == 1, gColorPopupIndex, UInt16(gPreferencesRecord[35] & 0x60));
    CFStringRef s = CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingMacRoman);
    ForeColor(blackColor);
    (void)DrawThemeTextBox(s, kThemeSmallSystemFont, kThemeStateActive, false, &box, teCenter, nullptr); // an empty readout is harmless
    CFRelease(s);
}

void draw_well(CGContextRef context)
{
    if (!context)
        return;
    // The tab number doubles as the colour kind. Painting the well therefore also writes the kind
    // and index back to the current element, so a redraw of this pane is not free of side effects.
    if (gColorPopupTab == 0 || gColorPopupTab == 1) {
        SetCurrentColorKind(gColorPopupEditsFore, UInt8(gColorPopupTab));
        SetCurrentElementColor(gColorPopupEditsFore, gColorPopupIndex);
    }
    update_rgb(gColorPopupIndex);
    (void)read_current();
    HIRect hb {};
    HIViewGetBounds(gColorPopup.well, &hb);
    const CGRect b = CGRectMake(hb.origin.x, hb.origin.y, hb.size.width, hb.size.height);
    CGContextSetGrayFillColor(context, 0.85, 1);
    CGContextFillRect(context, b);
    CGContextSetGrayStrokeColor(context, 0.45, 1);
    CGContextStrokeRect(context, CGRectInset(b, 0.5, 0.5));
    const CGRect inside = CGRectInset(b, 4, 4);
    if (edited_kind() == 1) {
        // A list colour is shown twice, at full strength on the left and at the chosen tint on the
        // right, for comparison.
        RGBColor full {}, tinted {};
        TintRGBColor(&full, gColorPopupIndex, 100);
        TintRGBColor(&tinted, gColorPopupIndex, gColorTintPercent);
        // The left half is cut to whole pixels so the seam stays sharp, and the right half takes
        // the rest: a width of 41 splits into 20 and 21.
        const float half = float(int(inside.size.width) / 2);
        set_fill(context, full);
        CGContextFillRect(context, CGRectMake(inside.origin.x, inside.origin.y, half, inside.size.height));
        set_fill(context, tinted);
        CGContextFillRect(context, CGRectMake(inside.origin.x + half, inside.origin.y, inside.size.width - half, inside.size.height));
    } else {
        set_fill(context, gColorPopupRGB);
        CGContextFillRect(context, inside);
    }
}

void draw_list(CGContextRef context)
{
    if (!context || !gColorListView || !HIViewIsVisible(gColorListView))
        return;
    HIRect hb {};
    HIViewGetBounds(gColorListView, &hb);
    const CGRect b = CGRectMake(hb.origin.x, hb.origin.y, hb.size.width, hb.size.height);
    CGContextSetGrayFillColor(context, 1, 1);
    CGContextFillRect(context, b);
    const SInt16 count = list_count();
    // The first row may be partly scrolled away. With a scroll of two and a half rows, drawing
    // starts at row 2 with y half a row above the top.
    const SInt16 first = SInt16(gColorPopup.listScroll / kColorListRowHeight);
    const bool chosen = edited_kind() == 1;
    for (SInt16 i = first; i < count; ++i) {
        const float y = i * kColorListRowHeight - gColorPopup.listScroll;
        if (y > b.size.height)
            break;
        if (chosen && i == gColorPopupIndex) {
            CGContextSetRGBFillColor(context, 0.75, 0.83, 0.95, 1);
            CGContextFillRect(context, CGRectMake(0, y, b.size.width, kColorListRowHeight));
        }
        RGBColor c {};
        GetColorListRGB(&c, i);
        set_fill(context, c);
        CGContextFillRect(context, CGRectMake(3, y + 2, 24, kColorListRowHeight - 4));
        CGContextSetGrayStrokeColor(context, 0.4, 1);
        CGContextStrokeRect(context, CGRectMake(3.5f, y + 2.5f, 23, kColorListRowHeight - 5));
    }
    CGContextSetGrayStrokeColor(context, 0.45, 1);
    CGContextStrokeRect(context, CGRectInset(b, 0.5, 0.5));
}

// The names go through the theme text of the window's port.
void draw_list_names()
{
    if (!gColorListView || !HIViewIsVisible(gColorListView))
        return;
    // The theme text is placed in window coordinates, so the pane's position is added here, where
    // draw_list works from zero. Both must compute rows from the same scroll, or names and
    // swatches drift apart.
    const Rect at = WorkshopViewRectInWindow(gColorListView);
    const SInt16 count = list_count();
    for (SInt16 i = SInt16(gColorPopup.listScroll / kColorListRowHeight); i < count; ++i) {
        const SInt16 y = SInt16(at.top + i * kColorListRowHeight - gColorPopup.listScroll);
        if (y >= at.bottom)
            break;
        Str255 name {};
        if (!GetColorListName(i, name))
            continue;
        CFStringRef s = CFStringCreateWithPascalString(nullptr, name, kCFStringEncodingMacRoman);
        // The text starts at 32, clear of the swatch that ends at 27, and its box is cut at the
        // pane's bottom so the last name does not run over what lies below.
        Rect box = { SInt16(y + 1), SInt16(at.left + 32), SInt16(std::min<int>(y + 15, at.bottom)), SInt16(at.right - 2) };
        (void)DrawThemeTextBox(s, kThemeSmallSystemFont, kThemeStateActive, false, &box, teFlushLeft, nullptr); // an unnamed row keeps its swatch
        CFRelease(s);
    }
}

void sync_list_bar()
{
    if (!gColorPopup.listBar || !gColorListView)
        return;
    HIRect hb {};
    HIViewGetBounds(gColorListView, &hb);
    const CGRect b = CGRectMake(hb.origin.x, hb.origin.y, hb.size.width, hb.size.height);
    // The maximum is the part of the list that does not fit: 480 pixels of rows in a view of 130
    // give 350. A list that fits gives 0, which leaves nothing to scroll.
    const SInt32 range = std::max<SInt32>(0, SInt32(list_count() * kColorListRowHeight - b.size.height));
    // The maximum goes in before the value, because a control limits its value to the range it has
    // at that moment.
    SetControl32BitMaximum(gColorPopup.listBar, range);
    SetControlViewSize(gColorPopup.listBar, SInt32(b.size.height));
    SetControl32BitValue(gColorPopup.listBar, SInt32(gColorPopup.listScroll));
}

void list_bar_action(ControlRef bar, ControlPartCode part)
{
    // Dragging the thumb matches none of the parts below; the bar tracks live, so its value is
    // already the new position and passes straight through. Arrows move by one row and page clicks
    // by eight.
    SInt32 v = GetControl32BitValue(bar);
    const SInt32 step = SInt32(kColorListRowHeight);
    if (part == kControlUpButtonPart)
        v -= step;
    else if (part == kControlDownButtonPart)
        v += step;
    else if (part == kControlPageUpPart)
        v -= 8 * step;
    else if (part == kControlPageDownPart)
        v += 8 * step;
    SetColorListScroll(float(std::clamp<SInt32>(v, 0, GetControl32BitMaximum(bar))));
}

// ---- Clicks -------------------------------------------------------------------------

void track_list(ControlRef control, EventRef event)
{
    // The row under the press is chosen at once, before any tracking, so a quick click that is
    // already released still counts.
    Point local = WorkshopClickPoint(control, event);
    HIRect hb {};
    HIViewGetBounds(control, &hb);
    const CGRect b = CGRectMake(hb.origin.x, hb.origin.y, hb.size.width, hb.size.height);
    ChooseListColor(ColorListRowAt(local.v, gColorPopup.listScroll));
    if (!StillDown())
        return;
    const Rect at = WorkshopViewRectInWindow(control);
    for (;;) {
        MouseTrackingResult result = 0;
        Point p {};
        if (TrackMouseLocationWithOptions(nullptr, 0, kListWait, &p, nullptr, &result) != noErr)
            break;
        // Cancelling ends the tracking but does not undo: the last row chosen stays.
        if (result == kMouseTrackingUserCancelled)
            break;
        // Outside the list the rows scroll towards the pointer, one a tick.
        const float y = float(p.v - at.top);
        if (y < 0)
            SetColorListScroll(gColorPopup.listScroll - kColorListRowHeight);
        else if (y >= b.size.height)
            SetColorListScroll(gColorPopup.listScroll + kColorListRowHeight);
        // The position is limited to the view, so a pointer above or below picks the edge row that
        // scrolling has just brought in. ChooseListColor ignores a repeated row, so a still
        // pointer does not commit again.
        ChooseListColor(ColorListRowAt(std::clamp<float>(y, 0, b.size.height - 1), gColorPopup.listScroll));
        // Tested after the choice, so the row where the button is released is the one that stays.
        if (result == kMouseTrackingMouseUp)
            break;
    }
}

// One handler serves all the panes and tells them apart by userData, which must be the control it
// is installed on. Events it does not deal with are answered as not handled, so they can travel
// on.
OSStatus PopupControlHandler(EventHandlerCallRef, EventRef event, void* userData)
{
    auto* control = static_cast<ControlRef>(userData);
    const UInt32 kind = GetEventKind(event);
    if (kind == kEventControlDraw) {
        CGContextRef context = WorkshopDrawContext(event);
        if (control == gColorPopup.tabs) {
            static const SInt16 kTitles[2] = { 360, 361 };
            DrawPopupTabs(context, gColorPopupLayout[0], 2, gColorPopupTab);
            DrawPopupTabTitles(gColorPopupLayout[0], kTitles, 2, gColorPopupTab, 0);
        } else if (control == gColorPopup.gridPane) {
            draw_grid(context);
            draw_readout();
        } else if (control == gColorPopup.well) {
            draw_well(context);
        } else if (control == gColorListView) {
            draw_list(context);
            draw_list_names();
        } else if (control == gColorPopup.listPane) {
            draw_readout();
        } else {
            return eventNotHandledErr;
        }
        return noErr;
    }
    if (kind != kEventControlClick)
        return eventNotHandledErr;
    // While the drawer is moving, clicks are swallowed: noErr ends their handling here.
    if (gColorDrawerMoving)
        return noErr;
    if (control == gColorPopup.tabs) {
        const SInt32 tab = PopupTabAt(gColorPopupLayout[0], 2, WorkshopClickPoint(control, event));
        if (tab >= 0 && tab != gColorPopupTab) {
            gColorPopupTab = tab;
            ShowColorPopupTab();
        }
        return noErr;
    }
    if (control == gColorPopup.gridPane) {
        // The count starts at 1 so that an event without a click count is treated as a single
        // click.
        UInt32 clicks = 1;
        GetEventParameter(event, kEventParamClickCount, typeUInt32, nullptr, sizeof clicks, nullptr, &clicks);
        const SInt16 current = read_current();
        // Read before tracking starts, because dragging commits colours through ChooseGridColor,
        // and CommitColorChoice tests this value.
        gCurElementSettingCache = GetCurrentElementSetting();
        const SInt16 chosen = TrackColorGrid(PopupClickPointInWindow(control, event), current, clicks > 1);
        // Tracking applies a colour only when the pointer moves to another cell, so this call is
        // what applies a plain click. After a drag it repeats the last cell.
        if (chosen >= 0)
            ChooseGridColor(chosen);
        return noErr;
    }
    if (control == gColorListView) {
        track_list(control, event);
        return noErr;
    }
    if (control == gColorPopup.listPane)
        SysBeep(0);
    return eventNotHandledErr;
}

void install(ControlRef control) { InstallPopupControlHandler(control, PopupControlHandler); }

SInt32 read_tint(HIViewRef) { return gColorTintPercent; }

void store_tint(HIViewRef, SInt16 v, SliderPopupStore, SliderPopupButtonData*)
{
    // The tint is kept both for the popup and for the edited side, from which
    // SyncColorPopupToCurrentColor reads it back.
    gColorTintPercent = std::clamp<SInt16>(v, 0, 100);
    (gColorPopupEditsFore ? gForeColorTint : gBackColorTint) = gColorTintPercent;
    // A tint belongs to list colours only, so moving the slider makes the edited colour one of
    // that kind.
    SetCurrentColorKind(gColorPopupEditsFore, 1);
    SetCurrentElementColor(gColorPopupEditsFore, gColorPopupIndex);
    update_rgb(gColorPopupIndex);
    redraw();
    RedrawWorkshopPreview(false);
}

}

// ---- The window ----------------------------------------------------------------------

ColorPopupWindow::ColorPopupWindow()
    : TWindow(kFloatingWindowClass, kWindowCompositingAttribute | kWindowStandardHandlerAttribute,
          [] {
              // The base constructor takes a pointer, so the rectangle is static and outlives the
              // lambda. It is also the size the window keeps if the layout holds no content
              // bounds.
              static const Rect initial = { 320, 320, 610, 510 };
              return &initial;
          }())
{
    WindowRef window = GetWindowRef();
    if (!window)
        return;
    gColorPopupWindow = window;
    EnsurePopupWindowGroup();
    // The group has to exist before the window can join it, so EnsurePopupWindowGroup comes first.
    SetWindowGroup(window, gPopupWindowGroup);
    SetWindowActivationScope(window, kWindowActivationScopeIndependent);
    LoadWorkshopLayout(640, gColorPopupLayout, 5, kLayoutAsStored);
    const Rect anchor = gColorPopupLayout[1];
    // Half the width left over beside the grid: an anchor 190 wide leaves 42, so 21 on each side.
    // An odd pixel goes to the left, since the grid is measured from the right edge.
    const SInt16 shift = SInt16((width(anchor) - kGridSide) / 2);
    // The grid sits in the first tab's pane, centred above the readout line.
    gColorGridRect = { SInt16(anchor.top - kGridSide - 8), SInt16(anchor.right - kGridSide - shift),
        SInt16(anchor.top - 8), SInt16(anchor.right - shift) };
    const Rect content = gColorPopupLayout[4];
    if (width(content) > 0 && height(content) > 0)
        SizeWindow(window, width(content), height(content), false);
    SetTitle(CFSTR("Colour"));

    gColorPopup.well = MakeWorkshopPane(window, nullptr, gColorPopupLayout[2]);
    install(gColorPopup.well);
    const Rect tint = gColorPopupLayout[3];
    ControlRef root = nullptr;
    GetRootControl(window, &root);
    gColorTintSlider = CreateSliderPopupButton(&tint, WorkshopCommandID("CTNT"), root, false);
    if (gColorTintSlider) {
        SliderPopupBinding binding;
        binding.minimum = 0;
        binding.maximum = 100;
        binding.read = read_tint;
        binding.store = store_tint;
        SetSliderPopupBinding(gColorTintSlider, binding);
    }
    const Rect well = gColorPopupLayout[2];
    gColorPopup.tintLabel = MakeWorkshopText(window, nullptr,
        { SInt16(tint.bottom - 15), SInt16(well.right + 3), tint.bottom, SInt16(tint.left - 3) }, "Tint %");

    gColorPopup.tabs = MakeWorkshopPane(window, nullptr, gColorPopupLayout[0]);
    install(gColorPopup.tabs);
    Rect panes = gColorPopupLayout[0];
    // Both tab panes start 22 pixels down, which leaves the row of tabs uncovered and clickable.
    panes.top = SInt16(panes.top + 22);
    gColorPopup.gridPane = MakeWorkshopPane(window, nullptr, panes);
    install(gColorPopup.gridPane);
    Rect list = panes;
    list.bottom = SInt16(list.bottom - 1);
    gColorPopup.listPane = MakeWorkshopPane(window, nullptr, list);
    install(gColorPopup.listPane);
    // These are coordinates inside the list pane, not the window. The 20 pixels at the right hold
    // the scroll bar: in a pane 180 wide the list ends at 160 and the bar runs from 161 to 176,
    // leaving the same margin of 4 as elsewhere.
    const Rect listFrame = { 4, 4, SInt16(height(list) - 4), SInt16(width(list) - 20) };
    gColorListView = MakeWorkshopPane(window, gColorPopup.listPane, listFrame);
    const ControlID id = { FOUR_CHAR_CODE("ZQCL"), FOUR_CHAR_CODE("HICV") };
    if (gColorListView && SetControlID(gColorListView, &id) != noErr)
        report_to_debugger("SetControlID failed!");
    install(gColorListView);
    static ControlActionUPP barAction = NewControlActionUPP(list_bar_action);
    Rect bar = { listFrame.top, SInt16(listFrame.right + 1), listFrame.bottom, SInt16(listFrame.right + 16) };
    // The bar is made in the window but its rectangle is meant for the list pane, so it only lies
    // correctly, and is shown and hidden with the list, once it is moved in there.
    if (CreateScrollBarControl(window, &bar, 0, 0, 0, 0, true, barAction, &gColorPopup.listBar) == noErr)
        HIViewAddSubview(gColorPopup.listPane, gColorPopup.listBar);
    // Comes after both panes are made, since it shows one and hides the other.
    ShowColorPopupTab();
    CreateWindowBarMenuWidget(window, gPopupMenus[kColorPopupWidgetMenuSlot]);
}

ColorPopupWindow::~ColorPopupWindow()
{
    // The controls go with the window, so every handle kept to them is cleared; the functions
    // above test these for null before use.
    gColorPopupWindow = nullptr;
    gColorPopup.tabs = gColorPopup.gridPane = gColorPopup.listPane = gColorPopup.well = gColorPopup.tintLabel = gColorPopup.listBar = nullptr;
    gColorTintSlider = nullptr;
    gColorListView = nullptr;
}

void ColorPopupWindow::Show()
{
    // The order matters: other drawers close first, then the current colour is read, then the tab
    // that fits its kind is set, and only then does the drawer open, so it never appears with the
    // previous colour's tab.
    CloseWorkshopDrawers();
    SyncColorPopupToCurrentColor();
    gColorPopupTab = edited_kind() == 1 ? 1 : 0;
    ShowColorPopupTab();
    OpenPopupDrawer(GetWindowRef(), 170, { 120, 420 });
}

void ColorPopupWindow::Hide() { HideWindow(GetWindowRef()); }

Boolean ColorPopupWindow::UpdateCommandStatus(const HICommand& command)
{
    return EnablePopupGrowCommand(command);
}

Boolean ColorPopupWindow::HandleCommand(const HICommand& command)
{
    StSaveGWorld saved;
    SetPort(GetWindowPort(GetWindowRef()));
    return HandlePopupBeepCommands(command);
}

OSStatus ColorPopupWindow::HandleEvent(EventHandlerCallRef callRef, TCarbonEvent& event)
{
    // Closing only hides the window, and noErr keeps the base class from handling the close
    // itself. The controls and the scroll position survive until the next opening.
    if (event.GetClass() == kEventClassWindow && event.GetKind() == kEventWindowClose) {
        Hide();
        return noErr;
    }
    return TWindow::HandleEvent(callRef, event);
}

WindowRef GetColorPopupWindow()
{
    return MakePopupOnce(gColorPopup.window);
}

void ShowColorPopup(Boolean fore)
{
    if (!GetColorPopupWindow())
        return;
    // Must be set before Show, because everything read there depends on the side being edited. If
    // the window cannot be made, the side is left as it was.
    gColorPopupEditsFore = fore ? 1 : 0;
    gColorPopup.window->Show();
}

void SyncColorPopupToCurrentColor()
{
    // The index is read first, since the RGB update is made from it. The tint slider is shown only
    // for a list colour.
    gColorPopupIndex = read_current();
    update_rgb(gColorPopupIndex);
    gColorTintPercent = gColorPopupEditsFore ? gForeColorTint : gBackColorTint;
    show_tint(edited_kind() == 1);
    sync_list_bar();
    redraw();
}

void ShowColorPopupTab()
{
    ShowWorkshopControl(gColorPopup.gridPane, gColorPopupTab == 0);
    ShowWorkshopControl(gColorPopup.listPane, gColorPopupTab == 1);
    // The bar is brought up to date whenever the list appears, so its range fits the number of
    // colours there are now.
    if (gColorPopupTab == 1)
        sync_list_bar();
    if (gColorPopup.tabs)
        HIViewSetNeedsDisplay(gColorPopup.tabs, true);
}

// Writes a choice into the current style. The caller must have set the kind, index and
// gCurElementSettingCache already; an unchanged index is dropped unless force is set.
void CommitColorChoice(SInt16 previous, SInt16 chosen, Boolean force, Boolean isFore)
{
    if (previous == chosen && !force)
        return;
    bool changed = false;
    const int part = CurrentWorkshopPart();
    if (part >= 0) {
        CurrentStylePart& p = gCurrentStyleSettings.parts[part];
        // A part of fill kind 2 is switched to kind 1 when a colour is chosen. For element 0 the
        // page's own fill type, main or shadow, has to follow, or the two records would disagree.
        if (p.fillInfo.fillKind() == 2) {
            p.fillInfo.set_fillKind(1);
            changed = true;
            if (gWorkshopElement == 0)
                (gWorkshopPage == 0 ? gCurrentStyleSettings.mainFillType : gCurrentStyleSettings.shadowFillType) = 1;
        }
    }
    // An element that already has a setting, and whose fill kind did not change, needs only its
    // colour values refreshed. During a drag this is the usual path after the first commit, which
    // leaves the cache at 1 or 2.
    if (gCurElementSettingCache != 0 && !changed) {
        update_rgb(chosen);
        return;
    }
    SetElementSettingFromColorChoice(changed, isFore);
    // The result is 2 only when the fill kind was switched while the back colour is edited; in the
    // other cases it is 1.
    gCurElementSettingCache = changed && !isFore ? 2 : 1;
    SetCurrentElementSetting(SInt16(gCurElementSettingCache));
    if (gWorkshopPage == 1)
        EnsureShadowOn(true);
    update_rgb(chosen);
    RefreshCurrentElementPane(true);
}

SInt16 ColorGridCellAt(Point p)
{
    if (!PtInRect(p, &gColorGridRect))
        return -1;
    // A point on the border is pulled inwards to the nearest cell instead of being refused. With
    // the grid's left edge at 20, a press at 20 moves to 24, which is 2 pixels into column 0.
    Rect inner = gColorGridRect;
    InsetRect(&inner, 4, 4);
    p.h = std::clamp<SInt16>(p.h, inner.left, SInt16(inner.right - 1));
    p.v = std::clamp<SInt16>(p.v, inner.top, SInt16(inner.bottom - 1));
    const Rect cells = { SInt16(gColorGridRect.top + 2), SInt16(gColorGridRect.left + 2), SInt16(gColorGridRect.top + 2 + 144),
        SInt16(gColorGridRect.left + 2 + 144) };
    Rect cell = { 0, 0, 9, 9 };
    SInt16 column = 0, row = 0;
    if (!FindGridCell(p, &cell, &cells, &column, &row))
        return -1;
    // Cells are numbered along the rows, so row 2, column 5 is 37. ColorGridCellRect undoes this
    // sum and must change with it.
    return SInt16(16 * std::clamp<SInt16>(row, 0, 15) + std::clamp<SInt16>(column, 0, 15));
}

Rect ColorGridCellRect(SInt16 index)
{
    const SInt16 row = SInt16(index / 16), column = SInt16(index % 16);
    const SInt16 top = SInt16(gColorGridRect.top + 2 + 9 * row), left = SInt16(gColorGridRect.left + 2 + 9 * column);
    // Cells repeat every 9 pixels but are 8 wide, which leaves a white line between them. Index 37
    // starts 20 below and 47 to the right of the grid's corner.
    return { top, left, SInt16(top + 8), SInt16(left + 8) };
}

void ChooseGridColor(SInt16 chosen)
{
    const Boolean fore = gColorPopupEditsFore;
    // Choosing the same cell again must still commit, so a different previous index is made up.
    // For cell 0 it is -1, which serves because the number is only compared.
    const SInt16 previous = gColorPopupIndex == chosen ? SInt16(chosen - 1) : gColorPopupIndex;
    gColorPopupIndex = chosen;
    SetCurrentColorKind(fore, 0);
    SetCurrentElementColor(fore, chosen);
    update_rgb(chosen);
    CommitColorChoice(previous, chosen, false, fore);
    show_tint(false);
    redraw();
    RedrawWorkshopPreview(false);
    RefreshCurrentElementPane(false);
}

void ChooseListColor(SInt16 index)
{
    const SInt16 count = list_count();
    if (count <= 0 || index < 0)
        return;
    // A row past the end becomes the last one, while an empty list or a negative row has been
    // refused above.
    index = std::min<SInt16>(index, SInt16(count - 1));
    // The kind is tested too: row 5 of the list is a new colour when the current one is entry 5 of
    // the grid.
    if (index == gColorPopupIndex && edited_kind() == 1)
        return;
    const Boolean fore = gColorPopupEditsFore;
    gCurElementSettingCache = GetCurrentElementSetting();
    const SInt16 previous = gColorPopupIndex;
    gColorPopupIndex = index;
    gColorTintPercent = fore ? gForeColorTint : gBackColorTint;
    // A stored tint of 0 or less is raised to 100, full strength, both in the popup and for the
    // edited side. A tint of 40 is kept, so it carries over from one list colour to the next.
    if (gColorTintPercent <= 0)
        gColorTintPercent = (fore ? gForeColorTint : gBackColorTint) = 100;
    SetCurrentColorKind(fore, 1);
    SetCurrentElementColor(fore, index);
    update_rgb(index);
    // Forced, because the previous index may come from the grid and happen to equal the new row.
    CommitColorChoice(previous, index, true, fore);
    show_tint(true);
    redraw();
    RedrawWorkshopPreview(false);
}

SInt16 TrackColorGrid(Point p, SInt16 current, Boolean doubleClick)
{
    gColorPopupIndex = current;
    // A press outside the cells falls back to the current colour, so the result is negative only
    // if that is.
    SInt16 chosen = ColorGridCellAt(p);
    if (chosen < 0)
        chosen = current;
    // The button is already up: no colour is applied here, and the caller applies the returned
    // one. A double click also closes the popups.
    if (!StillDown()) {
        if (doubleClick)
            HidePopupWindowsExcept(nullptr, nullptr, nullptr);
        return chosen;
    }
    for (;;) {
        MouseTrackingResult result = 0;
        Point at = p;
        if (TrackMouseLocationWithOptions(nullptr, 0, kGridWait, &at, nullptr, &result) != noErr)
            break;
        if (result == kMouseTrackingUserCancelled)
            break;
        // Off the grid this is -1 and the last cell stays chosen, so the pointer may leave and
        // come back during a drag.
        const SInt16 n = ColorGridCellAt(at);
        if (n >= 0 && n != chosen) {
            chosen = n;
            // The colour follows the pointer.
            ChooseGridColor(n);
        }
        if (result == kMouseTrackingMouseUp)
            break;
    }
    PenNormal();
    ShowCursor();
    if (doubleClick)
        HidePopupWindowsExcept(nullptr, nullptr, nullptr);
    return chosen;
}

std::string ColorReadoutText(Boolean isListColour, SInt16 index, UInt16 format)
{
    if (isListColour) {
        Str255 name {};
        // A list colour without a name gives an empty text. Otherwise the first byte of the name
        // is its length and is left out.
        if (!GetColorListName(index, name))
            return {};
        return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
    }
    const unsigned long r = gColorPopupRGB.red, g = gColorPopupRGB.green, b = gColorPopupRGB.blue;
    char text[64];
    // The 16-bit values are scaled by whole division, which cuts off the remainder: 32768 reads
    // 50%, 127 or 7F, while 65535 reaches exactly 100%, 255 or FF.
    if (format == 0x40)
        std::snprintf(text, sizeof text, "R: %1lu%%  G: %1lu%%  B: %1lu%%", r * 100 / 65535, g * 100 / 65535, b * 100 / 65535);
    else if (format == 0x20)
        std::snprintf(text, sizeof text, "R: %1lu  G: %1lu  B: %1lu", r * 255 / 65535, g * 255 / 65535, b * 255 / 65535);
    else
        std::snprintf(text, sizeof text, "HTML: #%02lX%02lX%02lX", r * 255 / 65535, g * 255 / 65535, b * 255 / 65535);
    return text;
}

SInt16 ColorListRowAt(float y, float scroll)
{
    const SInt16 count = list_count();
    if (count <= 0)
        return -1;
    // The fraction is dropped at the end: half a row down with two rows scrolled away gives 2.5,
    // so row 2. Positions beyond either end give the first or last row, and an empty list gives
    // -1, which ChooseListColor ignores.
    const float row = (y + scroll) / kColorListRowHeight;
    if (row < 0)
        return 0;
    return SInt16(std::min<float>(row, float(count - 1)));
}

void SetColorListScroll(float scroll)
{
    // The limit is worked out here on each call, so callers may pass a position past either end,
    // as the drag in track_list does. Without a list view it is 0 and the list returns to the top.
    float limit = 0;
    if (gColorListView) {
        HIRect hb {};
        HIViewGetBounds(gColorListView, &hb);
        const CGRect b = CGRectMake(hb.origin.x, hb.origin.y, hb.size.width, hb.size.height);
        limit = std::max(0.0f, float(list_count() * kColorListRowHeight - b.size.height));
    }
    gColorPopup.listScroll = std::clamp(scroll, 0.0f, limit);
    if (gColorPopup.listBar)
        SetControl32BitValue(gColorPopup.listBar, SInt32(gColorPopup.listScroll));
    if (gColorListView)
        HIViewSetNeedsDisplay(gColorListView, true);
}

float ColorListScroll() { return gColorPopup.listScroll; }

void lv::reset_color_popup()
{
    // The window takes its controls with it.
    delete gColorPopup.window;
    // Cleared after the delete, not before: the window's destructor still writes to this record,
    // and the pointer to the deleted window must not remain in it.
    gColorPopup = ColorPopupState {};
}
