/*
 * Draws small number buttons and runs two shared popup windows, each with one slider, that change
 * the numbers. Opening a popup loads the button's range and value through its binding and places
 * the window so that the thumb lands at the same spot whatever the value. Mouse positions then
 * become values that go back through the binding during the drag, and again at the end on some
 * paths. A record's vertical flag picks the primary or the secondary popup. Globals hold the
 * button being served and the tracking state, so build the popups and bind a button before opening
 * it.
 */
#include "views/SliderPopups.h"

#include "foundation/ui/BusyCursor.h"
#include "foundation/ui/WindowAlertResourceUtilities.h"
#include "model/PaletteNotices.h"
#include "palettes/PaletteServices.h"
#include "platform/core/Time.h"
#include "platform/files/Resources.h"
#include "platform/fonts/QuartzText.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Events.h"
#include "views/framework/ControlSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

HIObjectClassRef gVSliderPopupButtonClass = nullptr;
HIObjectClassRef gHSliderPopupButtonClass = nullptr;
WindowRef gPrimarySliderPopupWindow = nullptr;
WindowRef gSecondarySliderPopupWindow = nullptr;
Rect gPrimarySliderPopupRect = { 0, 0, 0, 0 };
Rect gSecondarySliderPopupRect = { 0, 0, 0, 0 };
ControlRef gPrimarySlider = nullptr;
ControlRef gSecondarySlider = nullptr;
ControlActionUPP gPrimarySliderActionUPP = nullptr;
ControlActionUPP gSecondarySliderActionUPP = nullptr;
// Set from the moment the mouse takes hold of a popup's slider until a popup is hidden. While it
// is set, values follow the mouse outside the popup too, and buttons draw the slider's value
// instead of the bound one.
UInt8 gSliderPopupTracking = 0;
// The view whose binding the slider now works for; it need not be a slider button. It is cleared
// when that button goes away.
HIViewRef gCurrentPopupButton = nullptr;
HIViewRef gLinkedSliderButton = nullptr;

namespace {

constexpr SInt16 kPrimaryDialogID = 4010, kSecondaryDialogID = 4013;
// The number drawn when no binding can supply one.
constexpr SInt32 kUnboundValue = 55;
constexpr UInt32 kReleaseCloseTicks = 60;

// From a button to its instance data. The entry must go when the view does, or lookups would
// return a pointer to data that is gone.
std::map<HIViewRef, SliderPopupButtonData*> g_records;
std::map<HIViewRef, SliderPopupBinding> g_bindings;

const PlainViewClass kVClass { CFSTR("com.brellansoftware.lettrovane.HICustomVSliderPopupButton"), nullptr,
    sizeof(SliderPopupButtonData), VSliderPopupButtonFactoryHandler, SliderPopupButtonEventHandler, kButtonViewEvents,
    UInt32(std::size(kButtonViewEvents)), &gVSliderPopupButtonClass, nullptr };
const PlainViewClass kHClass { CFSTR("com.brellansoftware.lettrovane.HICustomHSliderPopupButton"), nullptr,
    sizeof(SliderPopupButtonData), HSliderPopupButtonFactoryHandler, SliderPopupButtonEventHandler, kButtonViewEvents,
    UInt32(std::size(kButtonViewEvents)), &gHSliderPopupButtonClass, nullptr };

const SliderPopupBinding* binding_of(HIViewRef button)
{
    const auto it = g_bindings.find(button);
    return it == g_bindings.end() ? nullptr : &it->second;
}

WindowRef popup_window(bool primary) { return primary ? gPrimarySliderPopupWindow : gSecondarySliderPopupWindow; }
ControlRef popup_slider(bool primary) { return primary ? gPrimarySlider : gSecondarySlider; }
const Rect& popup_rect(bool primary) { return primary ? gPrimarySliderPopupRect : gSecondarySliderPopupRect; }

// The thumb's bounds with the slider at `value` (the value is left there).
Rect thumb_at(ControlRef slider, SInt32 value)
{
    // The thumb's region follows the value, so the slider has to be moved before it can be
    // measured; callers set the right value afterwards.
    SetControl32BitValue(slider, value);
    RgnHandle region = NewRgn();
    GetControlRegion(slider, kControlIndicatorPart, region);
    Rect r {};
    GetRegionBounds(region, &r);
    DisposeRgn(region);
    return r;
}

// The references let one body fill either set of globals. An early return leaves the slider unset,
// which the show, track and apply functions test before use.
void build_popup(bool primary)
{
    Rect& rect = primary ? gPrimarySliderPopupRect : gSecondarySliderPopupRect;
    WindowRef& window = primary ? gPrimarySliderPopupWindow : gSecondarySliderPopupWindow;
    ControlRef& slider = primary ? gPrimarySlider : gSecondarySlider;
    read_first_item_rect(primary ? kPrimaryDialogID : kSecondaryDialogID, &rect);
    const WindowAttributes attributes
        = kWindowHideOnSuspendAttribute | kWindowOpaqueForEventsAttribute | kWindowCompositingAttribute;
    if (CreateNewWindow(kHelpWindowClass, attributes, &rect, &window) != noErr)
        return;
    ChangeWindowAttributes(window, 0, kWindowNoShadowAttribute);
    EnsurePopupWindowGroup();
    SetWindowGroup(window, gPopupWindowGroup);
    // The slider fills the window, which stands at the origin of its own port.
    Rect sliderRect { 0, 0, SInt16(rect.bottom - rect.top), SInt16(rect.right - rect.left) };
    InsetRect(&sliderRect, 4, 4);
    // The sliders take their action procs at creation, so these must exist first. Value 50 and
    // range 0 to 60 last until a button's own are set on showing the popup.
    CreateSliderPopupActionProcs();
    if (CreateSliderControl(window, &sliderRect, 50, 0, 60, primary ? 1 : 0, 0, true,
            primary ? gPrimarySliderActionUPP : gSecondarySliderActionUPP, &slider)
        != noErr)
        return;
    const SInt16 small = 1;
    SetControlData(slider, 0, FOUR_CHAR_CODE("size"), sizeof small, &small);
    HIViewRef content = nullptr;
    HIViewFindByID(HIViewGetRoot(window), kHIViewWindowContentID, &content);
    // In a compositing window the slider has to sit in the content view to be drawn; it is moved
    // there when creation put it elsewhere.
    if (content && HIViewGetSuperview(slider) != content)
        HIViewAddSubview(content, slider);
    if (primary) {
        static const EventTypeSpec kTrack { kEventClassControl, kEventControlTrack };
        InstallControlEventHandler(slider, SliderPopupButtonEventHandler, 1, &kTrack, window, nullptr);
    }
    ShowControl(slider);
}

SInt32 bound_value(HIViewRef button)
{
    const SliderPopupBinding* b = binding_of(button);
    return b && b->read ? b->read(button) : kUnboundValue;
}

// Stores v by the button's binding and redraws the button it is linked with.
void store_value(HIViewRef button, SInt16 v, SliderPopupStore when, SliderPopupButtonData* record)
{
    if (const SliderPopupBinding* b = binding_of(button); b && b->store)
        b->store(button, v, when, record);
    if (gLinkedSliderButton)
        HIViewSetNeedsDisplay(gLinkedSliderButton, true);
}

void show_popup(WindowRef popup, const Point& anchor, bool objectPalette)
{
    if (!objectPalette) {
        EnsurePopupWindowGroup();
        SetWindowGroup(popup, gPopupWindowGroup);
        // The group's windows move and layer together, so this tie is dropped while one popup is
        // moved; otherwise the move would drag its companions along. It is tied again before the
        // popup is shown. Object palette popups leave the group as it is.
        ChangeWindowGroupAttributes(gPopupWindowGroup, 0, kWindowGroupAttrMoveTogether | kWindowGroupAttrLayerTogether);
    }
    BringToFront(popup);
    MoveWindow(popup, anchor.h, anchor.v, true);
    if (!objectPalette)
        ChangeWindowGroupAttributes(gPopupWindowGroup, kWindowGroupAttrMoveTogether | kWindowGroupAttrLayerTogether, 0);
    ShowWindow(popup);
    SetPort(GetWindowPort(popup));
}

// travel × fraction of the range, without dividing by an empty range.
SInt32 travel_share(SInt32 travel, SInt32 value, SInt32 minimum, SInt32 maximum)
{
    // Multiplying first keeps the fraction: travel -80 with value 25 of 0 to 100 gives -2000 / 100
    // = -20, where 25 / 100 alone would be 0.
    return maximum == minimum ? 0 : travel * (value - minimum) / (maximum - minimum);
}

// Events other than construction have nothing to record, so the general factory's answer is
// returned as it is. On construction the event's instance parameter holds the new data, whose view
// is the key for later lookups.
OSStatus factory(const PlainViewClass& cls, EventRef event, UInt8 vertical)
{
    const OSStatus err = plain_view_factory(cls, event);
    if (err || GetEventKind(event) != kEventHIObjectConstruct)
        return err;
    SliderPopupButtonData* data = nullptr;
    GetEventParameter(event, kEventParamHIObjectInstance, typeVoidPtr, nullptr, sizeof data, nullptr, &data);
    data->vertical = vertical;
    g_records[data->view] = data;
    return noErr;
}

void draw_button(SliderPopupButtonData* data, CGContextRef context)
{
    const HIRect b = view_bounds(data->view);
    const CGRect face = CGRectMake(b.origin.x + b.size.width - 36, b.origin.y + b.size.height - 16, 36, 16);
    // The face: a small bevelled well with the popup's triangle at its right.
    const bool pressed = GetControlHilite(data->view) != 0;
    CGContextSetGrayFillColor(context, pressed ? 0.75 : 0.97, 1);
    CGContextFillRect(context, face);
    CGContextSetGrayStrokeColor(context, 0.45, 1);
    CGContextSetLineWidth(context, 1);
    CGContextStrokeRect(context, CGRectInset(face, 0.5, 0.5));
    CGContextSetGrayFillColor(context, 0.25, 1);
    CGContextBeginPath(context);
    const CGFloat tx = face.origin.x + face.size.width - 9, ty = face.origin.y + 5;
    CGContextMoveToPoint(context, tx, ty);
    CGContextAddLineToPoint(context, tx + 6, ty);
    CGContextAddLineToPoint(context, tx + 3, ty + 6);
    CGContextClosePath(context);
    CGContextFillPath(context);
    SInt32 number;
    if (gSliderPopupTracking && popup_slider(data->vertical))
        number = GetControl32BitValue(popup_slider(data->vertical));
    else
        number = bound_value(data->view);
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%ld", long(number));
    CGContextSaveGState(context);
    // The view's y axis points down, so the text matrix is flipped, or the digits would stand on
    // their heads.
    CGContextSetTextMatrix(context, CGAffineTransformMakeScale(1, -1));
    CGContextSelectFont(context, "Helvetica", 9, kCGEncodingMacRoman);
    CGContextSetGrayFillColor(context, 0, 1);
    CGContextSetTextPosition(context, face.origin.x + 3, face.origin.y + 12);
    CGContextShowText(context, text, size_t(length));
    CGContextRestoreGState(context);
}

}

HIViewRef CreateSliderPopupButton(const Rect* bounds, UInt32 commandID, HIViewRef parent, Boolean vertical)
{
    return create_button_view(vertical ? kVClass : kHClass, bounds, commandID, parent);
}

CFStringRef RegisterVSliderPopupButtonClass() { return register_plain_view_class(kVClass); }
CFStringRef RegisterHSliderPopupButtonClass() { return register_plain_view_class(kHClass); }

OSStatus VSliderPopupButtonFactoryHandler(EventHandlerCallRef, EventRef event, void*) { return factory(kVClass, event, 1); }
OSStatus HSliderPopupButtonFactoryHandler(EventHandlerCallRef, EventRef event, void*) { return factory(kHClass, event, 0); }

void SetSliderPopupBinding(HIViewRef button, const SliderPopupBinding& binding) { g_bindings[button] = binding; }

SliderPopupButtonData* GetSliderPopupButtonData(HIViewRef button)
{
    const auto it = g_records.find(button);
    return it == g_records.end() ? nullptr : it->second;
}

void CreateSliderPopupActionProcs()
{
    if (!gPrimarySliderActionUPP)
        gPrimarySliderActionUPP = NewControlActionUPP(PrimarySliderActionProc);
    if (!gSecondarySliderActionUPP)
        gSecondarySliderActionUPP = NewControlActionUPP(SecondarySliderActionProc);
}

void CreatePrimarySliderPopupWindow() { build_popup(true); }
void CreateSecondarySliderPopupWindow() { build_popup(false); }

void HidePrimarySliderPopupWindow()
{
    // Cleared even without a window, so buttons go back to drawing their bound values.
    gSliderPopupTracking = 0;
    if (gPrimarySliderPopupWindow)
        HideWindow(gPrimarySliderPopupWindow);
}

void HideSecondarySliderPopupWindow()
{
    gSliderPopupTracking = 0;
    if (gSecondarySliderPopupWindow)
        HideWindow(gSecondarySliderPopupWindow);
}

void DrawPrimarySliderPopup()
{
    if (gPrimarySlider)
        Draw1Control(gPrimarySlider);
}

void DrawSecondarySliderPopup()
{
    if (gSecondarySlider)
        Draw1Control(gSecondarySlider);
}

SInt32 GetSliderPopupValue(Boolean primary)
{
    ControlRef slider = popup_slider(primary);
    return slider ? GetControl32BitValue(slider) : 0;
}

// Makes button the current one and loads its range and value. Without a binding this is 0 to 100
// at 55; a binding without a reader starts at its minimum. The current button is set even when
// there is no slider.
void ConfigureSliderForButton(HIViewRef button)
{
    gCurrentPopupButton = button;
    gLinkedSliderButton = nullptr;
    const SliderPopupBinding* b = binding_of(button);
    SInt32 minimum = 0, maximum = 100, value = kUnboundValue;
    if (b) {
        minimum = b->minimum;
        // A maximum below the minimum is raised to it, as std::clamp needs its low limit not above
        // its high one: 10 to 5 becomes 10 to 10.
        maximum = std::max(b->minimum, b->maximum);
        value = b->read ? b->read(button) : minimum;
        if (b->linked)
            gLinkedSliderButton = b->linked(button);
    }
    if (!gPrimarySlider)
        return;
    SetControl32BitMinimum(gPrimarySlider, minimum);
    SetControl32BitMaximum(gPrimarySlider, maximum);
    SetControl32BitValue(gPrimarySlider, std::clamp(value, minimum, maximum));
}

void ShowPrimarySliderPopupWindow(Point* anchor, HIViewRef button)
{
    ConfigureSliderForButton(button);
    if (!gPrimarySlider || !gPrimarySliderPopupWindow)
        return;
    const SInt32 v = GetControl32BitValue(gPrimarySlider);
    const SInt32 minimum = GetControl32BitMinimum(gPrimarySlider), maximum = GetControl32BitMaximum(gPrimarySlider);
    const SInt32 low = thumb_at(gPrimarySlider, minimum).top, high = thumb_at(gPrimarySlider, maximum).top;
    SetControl32BitValue(gPrimarySlider, v);
    const SInt32 travel = high - low;
    // Puts the thumb at one height whatever the value. With thumb tops 90 at the minimum and 10 at
    // the maximum, travel is -80; value 25 of 0 to 100 has share -20, so the window goes to anchor
    // - 60. The thumb stands 70 down in it, at anchor + 10, just where the maximum would put it.
    anchor->v = SInt16(anchor->v + travel - travel_share(travel, v, minimum, maximum));
    const SliderPopupBinding* b = binding_of(button);
    show_popup(gPrimarySliderPopupWindow, *anchor, b && b->objectPalette);
}

void ShowSecondarySliderPopupWindow(Point* anchor, HIViewRef button)
{
    ConfigureSliderForButton(button);
    if (!gSecondarySlider || !gSecondarySliderPopupWindow)
        return;
    // The secondary slider takes the range the binding gave the primary one.
    SetControl32BitMinimum(gSecondarySlider, GetControl32BitMinimum(gPrimarySlider));
    // ConfigureSliderForButton writes to the primary slider, so both popups have to be built
    // before this one is shown.
    SetControl32BitMaximum(gSecondarySlider, GetControl32BitMaximum(gPrimarySlider));
    SetControl32BitValue(gSecondarySlider, GetControl32BitValue(gPrimarySlider));
    const SInt32 v = GetControl32BitValue(gSecondarySlider);
    const SInt32 minimum = GetControl32BitMinimum(gSecondarySlider), maximum = GetControl32BitMaximum(gSecondarySlider);
    const SInt32 low = thumb_at(gSecondarySlider, minimum).left, high = thumb_at(gSecondarySlider, maximum).left;
    SetControl32BitValue(gSecondarySlider, v);
    anchor->v = SInt16(anchor->v + 16);
    // The same idea sideways: with thumb lefts 4 and 104, value 25 of 0 to 100 has share 25, the
    // window goes to anchor - 41 and the thumb, 29 into it, to anchor - 12. Value 0 gives anchor -
    // 16 + 4, the same place.
    anchor->h = SInt16(anchor->h - 16 - travel_share(high - low, v, minimum, maximum));
    show_popup(gSecondarySliderPopupWindow, *anchor, false);
}

// Called again as a drag goes on: the first call opens the popup, later ones find it visible and
// pass the mouse on to ApplySliderPopupValue.
void OpenSliderPopupForButton(SliderPopupButtonData* data)
{
    const bool primary = data->vertical != 0;
    WindowRef popup = popup_window(primary);
    if (!popup)
        return;
    if (IsWindowVisible(popup)) {
        SetPort(GetWindowPort(popup));
        Point mouse {};
        GetMouse(&mouse);
        ApplySliderPopupValue(mouse, data);
        return;
    }
    GrafPtr saved = nullptr;
    GetPort(&saved);
    WindowRef owner = GetControlOwner(data->view);
    HIRect frame = view_bounds(data->view);
    HIViewConvertRect(&frame, data->view, nullptr);
    Rect r = truncated_rect(frame);
    Rect content {};
    if (owner) {
        GetWindowBounds(owner, kWindowContentRgn, &content);
        OffsetRect(&r, content.left, content.top);
    }
    gPopupOpenTicks = TickCount();
    Point anchor { SInt16(r.bottom - 15), r.right };
    const SliderPopupBinding* b = binding_of(data->view);
    // For the object palette the anchor comes with the record, relative to the window's content,
    // and is moved to screen coordinates.
    if (b && b->objectPalette)
        anchor = { SInt16(data->anchor.v + content.top), SInt16(data->anchor.h + content.left) };
    SetPort(saved);
    if (primary)
        ShowPrimarySliderPopupWindow(&anchor, data->view);
    else
        ShowSecondarySliderPopupWindow(&anchor, data->view);
}

// Turns a mouse position in the popup's coordinates into a slider value and stores it live. Unless
// tracking is already on, the mouse must be within 16 pixels of the popup; from then on positions
// anywhere count, until hiding a popup clears the flag.
void ApplySliderPopupValue(Point mouse, SliderPopupButtonData* data)
{
    const bool primary = data->vertical != 0;
    ControlRef slider = popup_slider(primary);
    if (!slider)
        return;
    // The popup stands at its window's origin: its rectangle in its own port.
    const Rect& pr = popup_rect(primary);
    Rect grown { 0, 0, SInt16(pr.bottom - pr.top), SInt16(pr.right - pr.left) };
    InsetRect(&grown, -16, -16);
    if (gSliderPopupTracking || PtInRect(mouse, &grown)) {
        gSliderPopupTracking = 1;
        const SInt32 minimum = GetControl32BitMinimum(slider), maximum = GetControl32BitMaximum(slider);
        const SInt32 range = SInt16(maximum - minimum);
        // Measuring moves the slider to both ends and leaves it at the maximum, so the new value
        // must be set after this.
        const Rect low = thumb_at(slider, minimum), high = thumb_at(slider, maximum);
        SInt32 value;
        if (primary) {
            const SInt32 travel = high.top - low.top;
            // Adding half measures the mouse from the thumb's centre rather than its top. With
            // range 100, high.top 10, low.top 90 and half 5, a mouse at 15 makes the bracket 0,
            // the quotient 50 / -80 is 0, and value is the maximum.
            const SInt32 half = (high.bottom - high.top) / 2;
            // A slider without travel (no popup rectangle) stays at its minimum. The
            // thumb's centre at the maximum maps to the maximum, at the minimum to the
            // minimum, whichever way the slider runs.
            value = travel == 0 ? minimum : minimum + range - ((half + high.top - mouse.v) * range + range / 2) / travel;
        } else {
            const SInt32 travel = high.left - low.left;
            const SInt32 half = (high.right - high.left) / 2;
            value = travel == 0 ? minimum : minimum - ((half + low.left - mouse.h) * range + range / 2) / travel;
        }
        value = SInt16(value);
        const SInt32 travel = primary ? high.top - low.top : high.left - low.left;
        // More values than pixels: the drag moves in steps of five.
        if (range > std::abs(travel))
            while (value % 5 != 0)
                ++value;
        SetControl32BitValue(slider, value);
        // Read back, because the control clips what the mouse asked for beyond its ends.
        data->value = SInt16(GetControl32BitValue(slider));
    }
    if (!gSliderPopupTracking)
        return;
    data->view = gCurrentPopupButton;
    if (data->view)
        HIViewSetNeedsDisplay(data->view, true);
    store_value(data->view, data->value, kSliderStoreLive, data);
}

namespace {

// TrackControl calls this over and over while the mouse is down. For parts other than the thumb
// just the tracking flag is set and the mouse is not read.
void slider_action(bool primary, ControlPartCode part)
{
    gSliderPopupTracking = 1;
    if (part != kControlIndicatorPart)
        return;
    // GetMouse answers in the current port's coordinates, and ApplySliderPopupValue expects the
    // popup's.
    SetPort(GetWindowPort(popup_window(primary)));
    Point mouse {};
    GetMouse(&mouse);
    if (SliderPopupButtonData* record = GetSliderPopupButtonData(gCurrentPopupButton)) {
        ApplySliderPopupValue(mouse, record);
    } else if (gCurrentPopupButton) {
        // A view that is no slider button (the object list) drives the popup through a
        // tracking record of its own.
        SliderPopupButtonData temporary {};
        temporary.view = gCurrentPopupButton;
        // Picks the slider in ApplySliderPopupValue. The record ends with this call, so a store
        // function must not keep its address.
        temporary.vertical = primary;
        ApplySliderPopupValue(mouse, &temporary);
    }
    if (gCurrentPopupButton)
        HIViewSetNeedsDisplay(gCurrentPopupButton, true);
}

}

void PrimarySliderActionProc(ControlRef, ControlPartCode part) { slider_action(true, part); }
void SecondarySliderActionProc(ControlRef, ControlPartCode part) { slider_action(false, part); }

// Handles a click in an open popup, with where in the popup's coordinates, and answers 1 whatever
// happens. The final value is stored when the mouse is released on the slider and the value
// differs from before; live stores may already have been made during the drag.
SInt32 TrackSliderPopup(Point where, Boolean primary)
{
    WindowRef popup = popup_window(primary);
    ControlRef slider = popup_slider(primary);
    if (!popup || !slider)
        return 1;
    GrafPtr saved = nullptr;
    GetPort(&saved);
    SetPort(GetWindowPort(popup));
    const Rect& pr = popup_rect(primary);
    const Rect local { 0, 0, SInt16(pr.bottom - pr.top), SInt16(pr.right - pr.left) };
    bool changed = false;
    if (PtInRect(where, &local)) {
        const SInt32 old = GetControl32BitValue(slider);
        if (TrackControl(slider, where, primary ? gPrimarySliderActionUPP : gSecondarySliderActionUPP) != kControlNoPart) {
            if (primary) {
                HidePrimarySliderPopupWindow();
            } else {
                HidePopupWindowsExcept(nullptr, gSecondarySliderPopupWindow, nullptr);
                HideSecondarySliderPopupWindow();
            }
            changed = GetControl32BitValue(slider) != old;
        }
    }
    SetPort(saved);
    if (!changed)
        return 1;
    SliderPopupButtonData temporary {};
    SliderPopupButtonData* record = GetSliderPopupButtonData(gCurrentPopupButton);
    if (!record) {
        temporary.view = gCurrentPopupButton;
        record = &temporary;
    }
    store_value(gCurrentPopupButton, SInt16(GetControl32BitValue(slider)), kSliderStoreAfterPopupClick, record);
    RedrawWorkshopPreview(false);
    return 1;
}

OSStatus TrackSliderPopupButton(EventRef event, SliderPopupButtonData* record)
{
    HIPoint where {};
    OSStatus err = GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where);
    if (err) {
        gBusyCursorEnabled = 1;
        return err;
    }
    WindowRef owner = GetControlOwner(record->view);
    // A drag opens the popup (or moves its value once it is open).
    const bool in = follow_button_press(record->view, where, 0,
        [](void* data, MouseTrackingResult result, HIPoint) {
            if (result != kMouseTrackingMouseDragged)
                return;
            auto* r = static_cast<SliderPopupButtonData*>(data);
            OpenSliderPopupForButton(r);
            r->dragged = 1;
        },
        record);
    if (in) {
        // A short click leaves the popup it opened; a later release over the button closes it.
        if (TickCount() - gPopupOpenTicks > kReleaseCloseTicks) {
            HidePopupWindowsExcept(nullptr, owner, nullptr);
            RedrawWorkshopPreview(false);
        }
    } else if (gSecondarySliderPopupWindow && IsWindowVisible(gSecondarySliderPopupWindow)) {
        HidePopupWindowsExcept(nullptr, owner, nullptr);
        RedrawWorkshopPreview(false);
    } else if (gPrimarySliderPopupWindow && IsWindowVisible(gPrimarySliderPopupWindow) && gPrimarySlider) {
        // The primary popup gets a last store marked as on release, read from the slider before
        // the popups are hidden.
        store_value(record->view, SInt16(GetControl32BitValue(gPrimarySlider)), kSliderStoreOnRelease, record);
        HidePopupWindowsExcept(nullptr, owner, nullptr);
        RedrawWorkshopPreview(false);
    }
    SendControlRedrawEvent(1);
    HiliteControl(record->view, kControlNoPart);
    return answer_release_part(event, in);
}

OSStatus SliderPopupButtonEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    // On the primary popup's slider the handler is installed with the window as its data;
    // the slider's own tracking goes on.
    if (userData == gPrimarySliderPopupWindow && userData)
        return eventNotHandledErr;
    static const ButtonBehaviour kBehaviour {
        [](void* record, CGContextRef context) {
            auto* data = static_cast<SliderPopupButtonData*>(record);
            // The object palette's opacity button is part of its row and draws nothing.
            const SliderPopupBinding* b = binding_of(data->view);
            if (!(b && b->objectPalette))
                draw_button(data, context);
        },
        [](void* record, EventRef) {
            auto* data = static_cast<SliderPopupButtonData*>(record);
            if (!HidePopupWindowsExcept(popup_window(data->vertical), GetControlOwner(data->view), nullptr))
                OpenSliderPopupForButton(data);
            return OSStatus(eventNotHandledErr);
        },
        [](void* record, EventRef event) {
            auto* data = static_cast<SliderPopupButtonData*>(record);
            // A press works on a record of its own, so the button's value and dragged flag stay as
            // they were. With vertical 1 it drives the primary popup, for either class of button.
            SliderPopupButtonData press {};
            ControlRef control = nullptr;
            GetEventParameter(event, kEventParamDirectObject, typeControlRef, nullptr, sizeof control, nullptr, &control);
            press.view = control ? control : data->view;
            press.vertical = 1;
            press.value = 34;
            press.anchor = data->anchor;
            const OSStatus status = TrackSliderPopupButton(event, &press);
            if (press.dragged)
                HidePrimarySliderPopupWindow();
            return status;
        },
        [](void* record) {
            // The view is going away, so neither the maps nor the globals may keep it; a later
            // popup action would otherwise reach a dead view.
            HIViewRef view = static_cast<SliderPopupButtonData*>(record)->view;
            g_records.erase(view);
            g_bindings.erase(view);
            if (gCurrentPopupButton == view)
                gCurrentPopupButton = nullptr;
            if (gLinkedSliderButton == view)
                gLinkedSliderButton = nullptr;
        },
    };
    return button_view_event(kBehaviour, userData, callRef, event);
}

namespace lv {

void reset_slider_popups()
{
    // IsValidWindowPtr passes over windows that have already been closed. The sliders go with
    // their windows, so their globals are just cleared.
    for (WindowRef* w : { &gPrimarySliderPopupWindow, &gSecondarySliderPopupWindow }) {
        if (*w && IsValidWindowPtr(*w))
            DisposeWindow(*w);
        *w = nullptr;
    }
    gPrimarySlider = gSecondarySlider = nullptr;
    gPrimarySliderPopupRect = gSecondarySliderPopupRect = Rect { 0, 0, 0, 0 };
    gSliderPopupTracking = 0;
    gCurrentPopupButton = nullptr;
    gLinkedSliderButton = nullptr;
    // Bindings go but g_records stays: living buttons still need their records and take them out
    // themselves when they end. The popups have to be built and the buttons bound again before
    // use.
    g_bindings.clear();
}

}
