/*
 * Draws a control whose well shows an RGB colour and lets the user change it by click, space bar
 * or drag and drop. The colour lives in one field: Initialize fills it from the creation event,
 * SetData, DragReceive and ControlHit replace it, and DrawSwatch paints it. Changes made by the
 * user also send the control's command to the application, while SetData only redraws. Tag,
 * parameter name and drag cache are reached through virtual methods, so a derived class can use
 * its own while sharing the rest. CreateOfClass must put the colour into the event before the
 * object is created, because Initialize runs during creation.
 */
#include "views/ColorSwatch.h"

#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/ColorPicker.h"
#include "platform/toolbox/MacWindows.h"
#include "views/framework/ControlSupport.h"

#include <cstring>

namespace {

CFStringRef class_id() { return CFSTR("com.brellansoftware.lettrovane.ColorSwatch"); }
constexpr ResType kColorTag = FOUR_CHAR_CODE("colr");
constexpr EventParamName kColorParam = FOUR_CHAR_CODE("sClr");
constexpr EventParamType kColorType = FOUR_CHAR_CODE("cRGB");
constexpr ControlPartCode kButtonPart = 10;
constexpr ControlPartCode kWellPart = 26;
bool g_registered = false;

// Shared by the swatches that don't override DragCache, and by the static GetDragColor. It holds a
// single drag, so asking about another one replaces the answer.
ColorDragCache g_cache;

// Declared ahead because GetDragColor and GetOwnDragColor call it before its definition further
// down.
Boolean read_drag_color(DragRef drag, RGBColor* outColor, ResType tag, ColorDragCache& cache);

// The well is the bounds less 5 points on each side: a 30 by 20 swatch has a 20 by 10 well.
// GetRegion repeats the 5 for kWellPart, so the two must change together.
Rect well_of(const HIRect& bounds)
{
    Rect r = truncated_rect(bounds);
    InsetRect(&r, 5, 5);
    return r;
}

// A QuickDraw Rect holds four edges and a CGRect an origin and a size, hence the subtractions.
CGRect cg(const Rect& r) { return CGRectMake(r.left, r.top, r.right - r.left, r.bottom - r.top); }

}

ColorSwatch::ColorSwatch(HIViewRef view)
    : TView(view)
{
    // The face's greys depend on activation and hilite, so changes of these must cause a redraw
    // without a call to Invalidate.
    ChangeAutoInvalidateFlags(kAutoInvalidateOnActivate | kAutoInvalidateOnHilite | kAutoInvalidateOnEnable, 0);
}

OSStatus ColorSwatch::Create(WindowRef window, const HIRect* frame, RGBColor color, HIViewRef* outView)
{
    return CreateOfClass(class_id(), &g_registered, Construct, kColorParam, window, frame, color, outView);
}

// Registers the class if needed, creates the view and places it in the window. On an early failure
// outView stays null, unless HIObjectCreate itself has written to it.
OSStatus ColorSwatch::CreateOfClass(CFStringRef classID, bool* registered, OSStatus (*construct)(HIViewRef, TView**),
    EventParamName colorParam, WindowRef window, const HIRect* frame, RGBColor color, HIViewRef* outView)
{
    *outView = nullptr;
    EventRef init = TView::CreateInitializationEvent();
    if (!init)
        return eventInternalErr;
    // The colour travels as raw RGBColor bytes. The name given here must be the one that the
    // class's ColorParam answers, or Initialize won't find the colour.
    OSStatus err = SetEventParameter(init, colorParam, kColorType, sizeof color, &color);
    if (err == noErr)
        err = register_tview_once(registered, classID, construct);
    if (err == noErr)
        err = HIObjectCreate(classID, init, outView);
    // The event is released on success and failure alike, before the error is looked at;
    // HIObjectCreate has finished with it by then.
    ReleaseEvent(init);
    if (err)
        return err;
    // A null window is allowed: the view is then created and sized but has no parent, and the
    // caller has to embed it.
    if (window) {
        ControlRef root = nullptr;
        GetRootControl(window, &root);
        HIViewAddSubview(root, *outView);
    }
    HIViewSetFrame(*outView, frame);
    return noErr;
}

OSStatus ColorSwatch::Construct(HIViewRef view, TView** outInstance)
{
    *outInstance = new ColorSwatch(view);
    return noErr;
}

ResType ColorSwatch::ColorTag() const { return kColorTag; }

EventParamName ColorSwatch::ColorParam() const { return kColorParam; }

ColorDragCache& ColorSwatch::DragCache() { return g_cache; }

ControlKind ColorSwatch::GetKind() { return { FOUR_CHAR_CODE("cSwh"), FOUR_CHAR_CODE("cSwh") }; }

// Without these two bits the Control Manager would not offer the swatch keyboard focus or drags,
// and SetFocusPart and the drag methods would have nothing to answer.
UInt32 ColorSwatch::GetBehaviors() { return TView::GetBehaviors() | kControlSupportsFocus | kControlSupportsDragAndDrop; }

OSStatus ColorSwatch::Initialize(TCarbonEvent& init)
{
    OSStatus err = TView::Initialize(init);
    if (err)
        return err;
    // Reads the parameter into the field directly. Both interfaces are activated even if this
    // fails, and the error is returned afterwards.
    err = init.GetParameter(ColorParam(), kColorType, sizeof color, &color);
    ActivateInterface(kInterfaceDragAndDrop);
    ActivateInterface(kInterfaceKeyboardFocus);
    return err;
}

// Answers the colour under the class's own tag and leaves other tags to TView. A null buffer is a
// size query: it gets the size, 6 bytes, and noErr. Otherwise the buffer must be exactly that
// size; a larger one is refused too.
OSStatus ColorSwatch::GetData(OSType tag, ControlPartCode part, Size bufferSize, Size* outSize, void* buffer)
{
    if (tag != ColorTag())
        return TView::GetData(tag, part, bufferSize, outSize, buffer);
    *outSize = sizeof color;
    if (!buffer)
        return noErr;
    if (bufferSize != Size(sizeof color))
        return errDataSizeMismatch;
    std::memcpy(buffer, &color, sizeof color);
    return noErr;
}

// Takes a colour of exactly 6 bytes under the class's tag. Null data counts as success and changes
// nothing. No command is sent, so an application that sets the colour while handling the command
// doesn't trigger itself again.
OSStatus ColorSwatch::SetData(OSType tag, ControlPartCode part, Size size, const void* data)
{
    if (tag != ColorTag())
        return TView::SetData(tag, part, size, data);
    if (!data)
        return noErr;
    if (size != Size(sizeof color))
        return errDataSizeMismatch;
    std::memcpy(&color, data, sizeof color);
    return Invalidate();
}

// The button part, the content and the structure all cover the full bounds; only the well is
// smaller. Other parts are refused with errInvalidPartCode, and outRegion is left untouched.
OSStatus ColorSwatch::GetRegion(ControlPartCode part, RgnHandle outRegion)
{
    Rect r = truncated_rect(Bounds());
    if (part == kWellPart)
        InsetRect(&r, 5, 5);
    else if (part != kControlContentMetaPart && part != kControlStructureMetaPart && part != kButtonPart)
        return errInvalidPartCode;
    RectRgn(outRegion, &r);
    return noErr;
}

ControlPartCode ColorSwatch::HitTest(const HIPoint& where)
{
    // The well is never answered as a part here, even for a point inside it. Track makes that
    // distinction itself.
    return rect_holds(Bounds(), where) ? kButtonPart : ControlPartCode(kControlNoPart);
}

OSStatus ColorSwatch::GetOptimalBounds(HISize* outSize, float*)
{
    *outSize = { 30, 20 };
    return noErr;
}

OSStatus ColorSwatch::GetSizeConstraints(HISize* outMinimum, HISize*)
{
    *outMinimum = { 20, 20 };
    return noErr;
}

OSStatus ColorSwatch::BoundsChanged(UInt32, const HIRect&, const HIRect&, RgnHandle) { return Invalidate(); }

// A small bevel button (pressed while hilited, ringed while it has the focus or a colour
// drag is over it) with the colour well inside.
void ColorSwatch::Draw(RgnHandle, CGContextRef context) { DrawSwatch(context, true); }

void ColorSwatch::DrawSwatch(CGContextRef context, bool ring)
{
    const Rect button = truncated_rect(Bounds());
    const bool pressed = GetHilite() == kButtonPart;
    const bool active = IsActive();
    // The pressed grey wins over the active and inactive ones.
    CGContextSetGrayFillColor(context, pressed ? 0.62 : (active ? 0.93 : 0.97), 1);
    CGContextFillRect(context, cg(button));
    CGContextSetGrayStrokeColor(context, active ? 0.4 : 0.65, 1);
    CGContextSetLineWidth(context, 1);
    // A line of width 1 is centred on its path, so the half-point inset keeps it wholly inside the
    // bounds.
    CGContextStrokeRect(context, CGRectInset(cg(button), 0.5, 0.5));
    // QuickDraw components run from 0 to 65535 and Quartz ones from 0 to 1; 32768 becomes about
    // 0.5.
    CGContextSetRGBFillColor(context, color.red / 65535.0, color.green / 65535.0, color.blue / 65535.0, 1);
    CGContextFillRect(context, cg(well_of(Bounds())));
    if (ring && (focusPart == kButtonPart || dragHilite)) {
        Rect ring = button;
        InsetRect(&ring, 2, 2);
        CGContextSetRGBStrokeColor(context, 0.239, 0.502, 1.0, 1);
        CGContextSetLineWidth(context, 2);
        CGContextStrokeRect(context, CGRectInset(cg(ring), 1, 1));
    }
}

// Decides between a drag and an ordinary click. A press outside the well, or one for which
// press_in_well_moves answers false, returns eventNotHandledErr so that normal button tracking can
// go on. Otherwise the drag runs here and the part becomes kControlNoPart, so that no click
// follows and the picker stays closed.
OSStatus ColorSwatch::Track(TCarbonEvent& event, ControlPartCode* outPart)
{
    Point where {};
    if (event.GetPointParameter(kEventParamMouseLocation, &where) != noErr)
        return eventNotHandledErr;
    const Rect well = well_of(Bounds());
    *outPart = kButtonPart;
    if (!PtInRect(where, &well))
        return eventNotHandledErr;
    if (!press_in_well_moves(GetViewRef(), where))
        return eventNotHandledErr;
    // The pressed look is removed first, since DragColor doesn't return until the drag has ended.
    Hilite(kControlNoPart);
    DragColor(event);
    *outPart = kControlNoPart;
    return noErr;
}

// Runs a whole drag of the current colour, with a 10 by 10 framed patch as its image. If the
// flavour, the offscreen world or the drag image fails, there is no tracking, but what was created
// is still disposed of.
void ColorSwatch::DragColor(TCarbonEvent& event)
{
    DragRef drag = nullptr;
    if (NewDrag(&drag) != noErr)
        return;
    GWorldPtr image = nullptr;
    const Rect imageRect { 0, 0, 10, 10 };
    if (AddDragItemFlavor(drag, 1, ColorTag(), &color, sizeof color, 0) == noErr
        && NewGWorld(&image, 16, &imageRect, nullptr, nullptr, 0) == noErr) {
        CGrafPtr savedPort = nullptr;
        GDHandle savedDevice = nullptr;
        // Drawing into the offscreen world changes the current port and device, so both are saved
        // here and put back before tracking.
        GetGWorld(&savedPort, &savedDevice);
        SetGWorld(image, nullptr);
        RGBForeColor(&color);
        PaintRect(&imageRect);
        ForeColor(blackColor);
        FrameRect(&imageRect);
        SetGWorld(savedPort, savedDevice);
        HIPoint at {};
        event.GetHIPointParameter(kEventParamMouseLocation, &at);
        HIViewConvertPoint(&at, GetViewRef(), nullptr);
        Rect content {};
        GetWindowBounds(GetOwner(), kWindowContentRgn, &content);
        // The image is centred under the mouse.
        const Point offset { SInt16(at.y + content.top - 5), SInt16(at.x + content.left - 5) };
        if (SetDragImage(drag, GetGWorldPixMap(image), nullptr, offset, kDragOpaqueTranslucency) == noErr) {
            RgnHandle region = NewRgn();
            TrackDrag(drag, nullptr, region);
            DisposeRgn(region);
        }
        // TrackDrag returns only when the drag is over, so the image is no longer needed here.
        DisposeGWorld(image);
    }
    DisposeDrag(drag);
}

Boolean ColorSwatch::GetDragColor(DragRef drag, RGBColor* outColor)
{
    return read_drag_color(drag, outColor, kColorTag, g_cache);
}

Boolean ColorSwatch::GetOwnDragColor(DragRef drag, RGBColor* outColor)
{
    return read_drag_color(drag, outColor, ColorTag(), DragCache());
}

namespace {

Boolean read_drag_color(DragRef drag, RGBColor* outColor, ResType tag, ColorDragCache& cache)
{
    // A repeated question about the same drag is answered from the cache, failures included. In
    // that case outColor is written even when the answer is false, and is then normally black.
    if (drag == cache.drag) {
        *outColor = cache.color;
        return cache.result;
    }
    // The failure is stored before the search starts, so each early return below leaves a
    // remembered false behind.
    cache = { drag, { 0, 0, 0 }, false };
    UInt16 items = 0;
    if (CountDragItems(drag, &items) != noErr)
        return false;
    // Drag items and flavours are numbered from 1, so both loops include their upper limit.
    for (UInt16 i = 1; i <= items; ++i) {
        DragItemRef item = 0;
        UInt16 flavors = 0;
        if (GetDragItemReferenceNumber(drag, i, &item) != noErr || CountDragItemFlavors(drag, item, &flavors) != noErr)
            return false;
        for (UInt16 f = 1; f <= flavors; ++f) {
            FlavorType type = 0;
            Size size = 0;
            if (GetFlavorType(drag, item, f, &type) != noErr)
                return false;
            // A flavour with the right tag but another size is passed over and the search goes on,
            // whereas an error while reading the data ends it.
            if (type != tag || GetFlavorDataSize(drag, item, type, &size) != noErr || size != Size(sizeof(RGBColor)))
                continue;
            if (GetFlavorData(drag, item, type, &cache.color, &size, 0) != noErr)
                return false;
            cache.result = true;
            *outColor = cache.color;
            return true;
        }
    }
    return false;
}

}

bool ColorSwatch::DragEnter(DragRef drag)
{
    RGBColor carried {};
    dragHilite = GetOwnDragColor(drag, &carried);
    if (dragHilite) {
        const Boolean accept = true;
        // This parameter tells the Control Manager that the swatch wants the drag; without it the
        // later drag events would not arrive.
        if (EventRef current = GetCurrentEvent())
            SetEventParameter(current, kEventParamControlWouldAcceptDrop, typeBoolean, sizeof accept, &accept);
        Invalidate();
    }
    return dragHilite;
}

bool ColorSwatch::DragLeave(DragRef)
{
    if (dragHilite) {
        Invalidate();
        dragHilite = false;
    }
    return true;
}

// Looks the colour up again, normally from the cache filled by DragEnter. The highlight is cleared
// here so that the ring goes away with the drop, and the command goes out last, when the new
// colour can already be read.
OSStatus ColorSwatch::DragReceive(DragRef drag)
{
    RGBColor carried {};
    if (!GetOwnDragColor(drag, &carried))
        return dragNotAcceptedErr;
    color = carried;
    dragHilite = false;
    Invalidate();
    SendColorCommand();
    return noErr;
}

OSStatus ColorSwatch::ControlHit(ControlPartCode, UInt32)
{
    Str255 prompt;
    const char* text = "Choose a color.";
    // The picker takes a Pascal string: the first byte holds the length, here 15, and the text
    // follows without a terminator.
    prompt[0] = UInt8(std::strlen(text));
    std::memcpy(prompt + 1, text, prompt[0]);
    RGBColor chosen = color;
    // The point (-1, -1) leaves the dialog's position to the picker. The result goes to a copy, so
    // cancelling keeps the colour and sends no command.
    if (!GetColor(Point { -1, -1 }, prompt, &color, &chosen))
        return noErr;
    color = chosen;
    const OSStatus err = Invalidate();
    SendColorCommand();
    return err;
}

// Focus moving forwards or backwards enters only if the swatch doesn't have it yet and
// focusEverything is set. A swatch that already has it answers kControlNoPart, which lets the
// focus move on. Asking for the button part directly works in either case.
OSStatus ColorSwatch::SetFocusPart(ControlPartCode wanted, RgnHandle, Boolean focusEverything, ControlPartCode* outActual)
{
    ControlPartCode part = kControlNoPart;
    if (wanted == kButtonPart
        || ((wanted == kControlFocusNextPart || wanted == kControlFocusPrevPart) && focusPart == 0 && focusEverything))
        part = kButtonPart;
    if (part != focusPart) {
        focusPart = part;
        if (OSStatus err = Invalidate())
            return err;
    }
    *outActual = focusPart;
    return noErr;
}

OSStatus ColorSwatch::TextInput(TCarbonEvent& event)
{
    if (event.GetKind() != kEventTextInputUnicodeForKeyEvent)
        return eventNotHandledErr;
    UniChar c = 0;
    if (event.GetParameter(kEventParamTextInputSendText, typeUnicodeText, sizeof c, &c) != noErr || c != ' ')
        return eventNotHandledErr;
    // A simulated click takes the same route as the mouse, so the space bar also ends in
    // ControlHit.
    HIViewSimulateClick(GetViewRef(), kButtonPart, 0, nullptr);
    return noErr;
}

// Sends the control's command ID straight to the application's event target, and does nothing if
// the ID can't be read. Listeners must fetch the colour themselves, since the command doesn't
// carry it.
void ColorSwatch::SendColorCommand()
{
    HICommand command {};
    if (GetControlCommandID(GetViewRef(), &command.commandID) != noErr)
        return;
    EventRef event = nullptr;
    if (CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess, GetCurrentEventTime(), kEventAttributeNone, &event)
        != noErr)
        return;
    SetEventParameter(event, kEventParamDirectObject, typeHICommand, sizeof command, &command);
    SendEventToEventTarget(event, GetApplicationEventTarget());
    ReleaseEvent(event);
}

OSStatus GetColorSwatchColor(ControlRef swatch, RGBColor* outColor)
{
    Size size = 0;
    // Uses the fixed tag of this class, so it doesn't reach the colour of a derived swatch that
    // answers another ColorTag.
    return GetControlData(swatch, 0, kColorTag, sizeof *outColor, outColor, &size);
}

OSStatus SetColorSwatchColor(ControlRef swatch, RGBColor color)
{
    return SetControlData(swatch, 0, kColorTag, sizeof color, &color);
}

namespace lv {

// Makes the next question read its drag afresh, even if its reference equals the one remembered.
void reset_color_swatch_drag_cache() { g_cache = {}; }

}
