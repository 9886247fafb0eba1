/*
 * Draws and runs a switch of fixed width in the middle of its view, with a static text on each
 * side. A click passes through the hit test, which picks a part from the mouse position, and then
 * through the hit step, which turns that part into a new control value; the value change asks for
 * a redraw, and the knob is placed from the value alone. The labels are siblings of the switch,
 * made on first need and laid out again when its bounds change. The create function depends on the
 * window global and the superview being in place before the frame is set.
 */
#include "views/framework/CustomTrackingControl.h"

#include "platform/toolbox/Appearance.h"
#include "views/framework/ControlSupport.h"

#include <iterator>

HIObjectClassRef gCustomTrackingControlClass = nullptr;
// Shared by all switches: it holds the window passed to the latest create call, and label creation
// tries it first.
WindowRef gCustomTrackingControlWindow = nullptr;

namespace {

// These codes carry a click from hit_test to hit, and the two side codes also tell set_data which
// label is meant.
constexpr ControlPartCode kLeftPart = 20, kRightPart = 21, kMiddlePart = 11;
// The middle is 60 wide: 6 of margin, the 48 of the track and 6 of margin again.
constexpr float kMiddle = 60, kTrack = 48, kKnob = 8;

// An event missing here does not reach the instance handler, so a new branch there needs its entry
// in this list.
const EventTypeSpec kEvents[] = {
    { kEventClassHIObject, kEventHIObjectInitialize },
    { kEventClassHIObject, kEventHIObjectDestruct },
    { kEventClassControl, kEventControlHitTest },
    { kEventClassControl, kEventControlHit },
    { kEventClassControl, kEventControlHiliteChanged },
    { kEventClassControl, kEventControlValueFieldChanged },
    { kEventClassControl, kEventControlDraw },
    { kEventClassControl, kEventControlSetData },
    { kEventClassControl, kEventControlBoundsChanged },
};

const PlainViewClass kClass { CFSTR("com.brellansoftware.CustomTrackingControl"), nullptr,
    sizeof(CustomTrackingControlData), CustomTrackingControlFactoryHandler, CustomTrackingControlEventHandler, kEvents,
    UInt32(std::size(kEvents)), &gCustomTrackingControlClass, &gCustomTrackingControlWindow };

// The label's style: only its justification, towards the switch.
struct LabelStyle {
    // The address of this struct goes to CreateStaticTextControl as its style record, so the order
    // and sizes of the fields must stay as they are.
    SInt16 flags;
    SInt16 font, size, style, mode, just;
    RGBColor foreColor, backColor;
};

// Runs once the base class has initialized the view, so each switch starts with the range 0 to 2;
// a two-state switch has its maximum lowered to 1 later, by the create function.
void three_positions(void* record)
{
    HIViewRef view = static_cast<CustomTrackingControlData*>(record)->view;
    SetControl32BitMinimum(view, 0);
    SetControl32BitMaximum(view, 2);
}

// Width left for each label: a view 200 wide gives (200 - 60) / 2 = 70.
float side_of(float width) { return (width - kMiddle) / 2; }

// Values 0 and 1 put the knob 6 from the left and right ends of the track, and 2 centres it. In a
// view 200 wide at x 0 the track starts at 76, so the knob lies at 82 for 0, at 76 + 34 = 110 for
// 1 and at 96 for 2.
CGRect knob_rect(const HIRect& b, SInt32 value)
{
    const float track = b.origin.x + side_of(b.size.width) + 6;
    const float offset = value == 0 ? 6 : value == 1 ? kTrack - kKnob - 6 : 20;
    return CGRectMake(track + offset, b.origin.y + 4, kKnob, b.size.height - 8);
}

// Answers the part under the mouse by writing it back into the event. The middle is the default,
// so the margins beside the track count as middle too: with a width of 200 the left part covers
// 70, the middle 60 and the right 70.
OSStatus hit_test(CustomTrackingControlData* data, EventRef event)
{
    HIPoint where {};
    GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where);
    const HIRect b = view_bounds(data->view);
    // A point outside the view is left unhandled, with no part set.
    if (!rect_holds(b, where))
        return eventNotHandledErr;
    const float s = side_of(b.size.width);
    ControlPartCode part = kMiddlePart;
    if (rect_holds(HIRectMake(b.origin.x, b.origin.y, s, b.size.height), where))
        part = kLeftPart;
    else if (rect_holds(HIRectMake(b.origin.x + b.size.width - s, b.origin.y, s, b.size.height), where))
        part = kRightPart;
    SetEventParameter(event, kEventParamControlPart, typeControlPartCode, sizeof part, &part);
    return noErr;
}

// A side part sets its own value directly and does nothing when that value is already set. The
// middle adds one, which visits the positions in the order left, right, centre in a three-state
// switch.
void hit(CustomTrackingControlData* data, EventRef event)
{
    ControlPartCode part = 0;
    GetEventParameter(event, kEventParamControlPart, typeControlPartCode, nullptr, sizeof part, nullptr, &part);
    const SInt16 value = GetControlValue(data->view);
    if (part == kLeftPart && value != 0) {
        SetControlValue(data->view, 0);
    } else if (part == kRightPart && value != 1) {
        SetControlValue(data->view, 1);
    } else if (part == kMiddlePart) {
        // At the maximum the value cannot grow: the middle goes round to the left.
        SetControlValue(data->view, SInt16(value + 1));
        // SetControlValue holds the value within the maximum, so an unchanged value means the end
        // was reached. With maximum 1, value 1 asks for 2, stays 1 and becomes 0; with maximum 2
        // the same happens from 2.
        if (GetControlValue(data->view) == value)
            SetControlValue(data->view, 0);
    }
}

void draw(CustomTrackingControlData* data, CGContextRef context)
{
    const HIRect b = view_bounds(data->view);
    if (IsControlHilited(data->view))
        CGContextSetRGBFillColor(context, 0.1, 0.1, 1.0, 0.3);
    else
        CGContextSetGrayFillColor(context, 0.5, 0.3);
    // The track goes first because the knob is painted over it, and both fills are translucent.
    CGContextFillRect(context, CGRectMake(b.origin.x + side_of(b.size.width) + 6, b.origin.y, kTrack, b.size.height));
    CGContextSetRGBFillColor(context, 0.1, 0.1, 0.1, 0.3);
    CGContextFillRect(context, knob_rect(b, GetControlValue(data->view)));
}

// Passes the data on to the label of the given part, under the same tag but as part 0 of the
// static text. Other parts are left to the next handler.
OSStatus set_data(CustomTrackingControlData* data, EventRef event)
{
    ControlPartCode part = 0;
    GetEventParameter(event, kEventParamControlPart, typeControlPartCode, nullptr, sizeof part, nullptr, &part);
    if (part != kLeftPart && part != kRightPart)
        return eventNotHandledErr;
    // A reference to the record's field, so the label stored by CreateCustomTrackingControlLabel
    // shows up here without another lookup.
    HIViewRef& label = part == kLeftPart ? data->leftLabel : data->rightLabel;
    if (!label) {
        const OSStatus err = CreateCustomTrackingControlLabel(data, part);
        if (!label)
            return paramErr;
        if (err)
            return err;
    }
    OSType tag = 0;
    SInt32 size = 0;
    void* buffer = nullptr;
    GetEventParameter(event, kEventParamControlDataTag, typeEnumeration, nullptr, sizeof tag, nullptr, &tag);
    GetEventParameter(event, kEventParamControlDataBufferSize, typeLongInteger, nullptr, sizeof size, nullptr, &size);
    GetEventParameter(event, kEventParamControlDataBuffer, typePtr, nullptr, sizeof buffer, nullptr, &buffer);
    const OSStatus err = SetControlData(label, 0, tag, size, buffer);
    HIViewSetNeedsDisplay(data->view, true);
    return err;
}

// Keeps the labels on both sides of the switch. The frame can be used for them unchanged because
// they share the switch's superview and so its coordinates.
OSStatus bounds_changed(CustomTrackingControlData* data, EventRef event)
{
    HIRect frame {};
    GetEventParameter(event, kEventParamCurrentBounds, typeHIRect, nullptr, sizeof frame, nullptr, &frame);
    const float s = side_of(frame.size.width);
    for (ControlPartCode part : { kLeftPart, kRightPart }) {
        if (!(part == kLeftPart ? data->leftLabel : data->rightLabel))
            if (OSStatus err = CreateCustomTrackingControlLabel(data, part))
                return err;
    }
    const HIRect left = HIRectMake(frame.origin.x, frame.origin.y, s, frame.size.height);
    // Measured back from the right edge: a frame at x 10 with width 200 puts the right label at 10
    // + 130 = 140.
    const HIRect right = HIRectMake(frame.origin.x + (frame.size.width - s), frame.origin.y, s, frame.size.height);
    HIViewSetFrame(data->leftLabel, &left);
    HIViewSetFrame(data->rightLabel, &right);
    HIViewSetNeedsDisplay(data->view, true);
    // The labels have been moved, but the event still goes on to the handlers after this one.
    return eventNotHandledErr;
}

}

OSStatus CreateCustomTrackingControlLabel(CustomTrackingControlData* data, ControlPartCode part)
{
    // Only a starting size; bounds_changed gives the label its real frame.
    const Rect start { 10, 10, 20, 20 };
    // The left label is flush right so that its text ends next to the switch, and the right one
    // starts next to it.
    const LabelStyle style { 0x0040, 0, 0, 0, 0, SInt16(part == kLeftPart ? teFlushRight : teFlushDefault), {}, {} };
    ControlRef label = nullptr;
    OSStatus err = CreateStaticTextControl(gCustomTrackingControlWindow, &start, nullptr, &style, &label);
    // The recorded window may not suit this switch, so a refusal leads to a second try with the
    // window that owns the view.
    if (err == paramErr)
        err = CreateStaticTextControl(GetControlOwner(data->view), &start, nullptr, &style, &label);
    if (!label)
        return paramErr;
    if (err)
        return err;
    // The label is stored in the record even when this step fails, and the error is answered
    // afterwards.
    err = HIViewAddSubview(HIViewGetSuperview(data->view), label);
    (part == kLeftPart ? data->leftLabel : data->rightLabel) = label;
    // The switch stays in front of its labels.
    HIViewSetZOrder(data->view, kHIViewZOrderAbove, nullptr);
    return err;
}

OSStatus CreateCustomTrackingControl(WindowRef window, HIViewRef parent, const HIRect* frame, CFStringRef left,
    CFStringRef right, Boolean threeState, HIViewRef* outView)
{
    HIViewRef view = nullptr;
    // The labels can already be created in here, as setting the frame may send a bounds change to
    // the new view.
    OSStatus err = create_plain_view(kClass, window, parent, frame, nullptr, nullptr, &view);
    if (outView)
        *outView = view;
    if (err || !view)
        return err;
    // The data is the string reference itself, hence its address and the size of a reference. It
    // arrives in set_data through the set-data event; a null string skips the step.
    if (left && (err = SetControlData(view, kLeftPart, kControlStaticTextCFStringTag, sizeof left, &left)))
        return err;
    if (right && (err = SetControlData(view, kRightPart, kControlStaticTextCFStringTag, sizeof right, &right)))
        return err;
    if (!threeState)
        SetControl32BitMaximum(view, 1);
    return noErr;
}

CFStringRef RegisterCustomTrackingControlClass() { return register_plain_view_class(kClass); }

OSStatus CustomTrackingControlFactoryHandler(EventHandlerCallRef, EventRef event, void*)
{
    return plain_view_factory(kClass, event);
}

OSStatus CustomTrackingControlEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    auto* data = static_cast<CustomTrackingControlData*>(userData);
    switch (GetEventClass(event)) {
    case kEventClassHIObject:
        return plain_view_lifecycle(callRef, event, data, three_positions, nullptr);
    case kEventClassControl:
        switch (GetEventKind(event)) {
        case kEventControlHitTest:
            return hit_test(data, event);
        case kEventControlHit:
            // The value is changed first and the event then reported as unhandled, so that
            // handlers further along still see the hit.
            hit(data, event);
            return eventNotHandledErr;
        case kEventControlHiliteChanged:
            HIViewSetNeedsDisplay(data->view, true);
            return eventNotHandledErr;
        case kEventControlValueFieldChanged:
            HIViewSetNeedsDisplay(data->view, true);
            return noErr;
        case kEventControlDraw: {
            CGContextRef context = nullptr;
            if (OSStatus err = plain_view_draw_context(event, &context))
                return err;
            draw(data, context);
            return noErr;
        }
        case kEventControlSetData:
            return set_data(data, event);
        case kEventControlBoundsChanged:
            return bounds_changed(data, event);
        }
        break;
    }
    return eventNotHandledErr;
}
