/*
 * Puts a ruler drawing into a window as a control whose look depends on one number, its kind.
 * CreateScrollerExtraView packs the kind into the initialization event, Initialize copies it into
 * the view, and Draw passes it to DrawRuler with the view's rectangle in the window. The same
 * number can be read or replaced later through the control data calls, which is how
 * GetScrollerExtraViewKind asks a view for it. A press gets the button part from HitTest and then
 * goes through Track.
 */
#include "views/ScrollerExtraView.h"

#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Events.h"
#include "shell/pageview/Rulers.h"
#include "views/framework/ControlSupport.h"
#include "views/framework/TView.h"

#include <cmath>
#include <cstring>

namespace {

// Serves twice, as the tag of the control data and as the type of the creation parameter. Both
// carry a UInt32, so a change of the field's type has to reach both ends.
constexpr ResType kKindTag = FOUR_CHAR_CODE("rKnd");
constexpr EventParamName kKindParam = FOUR_CHAR_CODE("sRVw");
// The part that HitTest reports for the whole view. The well part below is answered by GetRegion
// but is not returned by HitTest.
constexpr ControlPartCode kButtonPart = 10;
constexpr ControlPartCode kWellPart = 26;
bool g_registered = false;

class ScrollerExtraView : public TView {
public:
    explicit ScrollerExtraView(HIViewRef view)
        : TView(view)
    {
        // A change of size or kind is not among these flags, so BoundsChanged and SetData ask for
        // the redraw themselves.
        ChangeAutoInvalidateFlags(kAutoInvalidateOnActivate | kAutoInvalidateOnHilite | kAutoInvalidateOnEnable, 0);
    }

    ControlKind GetKind() override { return { FOUR_CHAR_CODE("cSwh"), FOUR_CHAR_CODE("cSwh") }; }
    // No keyboard focus: a ruler takes no keys and no drops.
    UInt32 GetBehaviors() override { return TView::GetBehaviors(); }

    OSStatus Initialize(TCarbonEvent& init) override
    {
        OSStatus err = TView::Initialize(init);
        // The kind is required: without the parameter the error goes back and the creation fails,
        // rather than leaving a view with the default kind 0.
        if (err == noErr)
            err = init.GetParameter(kKindParam, kKindTag, sizeof kind, &kind);
        return err;
    }

    OSStatus GetData(OSType tag, ControlPartCode part, Size bufferSize, Size* outSize, void* buffer) override
    {
        if (tag != kKindTag)
            return TView::GetData(tag, part, bufferSize, outSize, buffer);
        *outSize = sizeof kind;
        // A null buffer asks for the size alone, which has been set to 4 bytes by now.
        if (!buffer)
            return noErr;
        if (bufferSize != Size(sizeof kind))
            return errDataSizeMismatch;
        std::memcpy(buffer, &kind, sizeof kind);
        return noErr;
    }

    OSStatus SetData(OSType tag, ControlPartCode part, Size size, const void* data) override
    {
        if (tag != kKindTag)
            return TView::SetData(tag, part, size, data);
        if (!data)
            return noErr;
        // The size must match exactly, since the copy below reads 4 bytes whatever was passed; an
        // SInt16 of 2 bytes is refused.
        if (size != Size(sizeof kind))
            return errDataSizeMismatch;
        std::memcpy(&kind, data, sizeof kind);
        return Invalidate();
    }

    OSStatus GetRegion(ControlPartCode part, RgnHandle outRegion) override
    {
        Rect r = truncated_rect(Bounds());
        // The well is the bounds less 5 on each side: a view of 30 by 20 has a well of 20 by 10.
        if (part == kWellPart)
            InsetRect(&r, 5, 5);
        else if (part != kControlContentMetaPart && part != kControlStructureMetaPart && part != kButtonPart)
            return errInvalidPartCode;
        RectRgn(outRegion, &r);
        return noErr;
    }

    ControlPartCode HitTest(const HIPoint& where) override
    {
        return rect_holds(Bounds(), where) ? kButtonPart : ControlPartCode(kControlNoPart);
    }

    OSStatus GetOptimalBounds(HISize* outSize, float*) override
    {
        *outSize = { 30, 20 };
        return noErr;
    }
    // Writes the minimum alone; the maximum stays as the caller passed it.
    OSStatus GetSizeConstraints(HISize* outMinimum, HISize*) override
    {
        *outMinimum = { 20, 20 };
        return noErr;
    }
    OSStatus BoundsChanged(UInt32, const HIRect&, const HIRect&, RgnHandle) override { return Invalidate(); }

    // A press in the inner well that moves only lets go of the hilite; any other press
    // goes to the standard tracking.
    OSStatus Track(TCarbonEvent& event, ControlPartCode* outPart) override
    {
        HIPoint at {};
        if (event.GetHIPointParameter(kEventParamMouseLocation, &at) != noErr)
            return eventNotHandledErr;
        const Point where { SInt16(std::trunc(at.y)), SInt16(std::trunc(at.x)) };
        Rect well = truncated_rect(Bounds());
        InsetRect(&well, 5, 5);
        *outPart = kButtonPart;
        // PtInRect leaves out the right and bottom edges. In a 30 by 20 view at the origin the
        // well runs from 5 to 25 across, so an x of 24.9 truncates to 24 and is inside, while 25
        // is outside and goes to the standard tracking.
        if (!PtInRect(where, &well))
            return eventNotHandledErr;
        if (!press_in_well_moves(GetViewRef(), where))
            return eventNotHandledErr;
        Hilite(kControlNoPart);
        *outPart = kControlNoPart;
        return noErr;
    }

    // The rulers do their work in the content view's click interceptor; a click that
    // ends here does nothing (and makes no sound).
    OSStatus ControlHit(ControlPartCode, UInt32) override { return noErr; }

    void Draw(RgnHandle, CGContextRef) override
    {
        // The shell's ruler drawing works in the window port's (window-local) coordinates.
        HIRect frame = Bounds();
        HIViewConvertRect(&frame, GetViewRef(), nullptr);
        DrawRuler(GetOwner(), truncated_rect(frame), SInt16(kind));
    }

    UInt32 kind = 0;
};

OSStatus construct(HIViewRef view, TView** out)
{
    *out = new ScrollerExtraView(view);
    return noErr;
}

CFStringRef class_id() { return CFSTR("com.brellansoftware.scrollerextraview"); }

}

OSStatus CreateScrollerExtraView(WindowRef window, HIRect bounds, HIViewRef* outView, SInt16 variant)
{
    *outView = nullptr;
    EventRef init = TView::CreateInitializationEvent();
    if (!init)
        return eventInternalErr;
    const UInt32 kind = UInt32(variant);
    OSStatus err = SetEventParameter(init, kKindParam, kKindTag, sizeof kind, &kind);
    if (err == noErr && !g_registered) {
        err = TView::RegisterSubclass(class_id(), construct);
        // The class may exist already while the flag is still false, and that counts as success. A
        // real failure leaves the flag false, so the next call tries again.
        if (err == hiObjectClassExistsErr)
            err = noErr;
        g_registered = err == noErr;
    }
    if (err == noErr)
        err = HIObjectCreate(class_id(), init, outView);
    // Released before the error is looked at, so that success and failure both let go of the
    // event.
    ReleaseEvent(init);
    if (err != noErr)
        return err;
    // The frame is measured in the parent's coordinates, so the view is embedded before it is
    // placed. With a null window it stays without a parent and the caller has to embed it.
    if (window) {
        HIViewRef content = nullptr;
        HIViewFindByID(HIViewGetRoot(window), kHIViewWindowContentID, &content);
        HIViewAddSubview(content, *outView);
    }
    HIViewSetFrame(*outView, &bounds);
    SetControlCommandID(*outView, FOUR_CHAR_CODE("BEEP"));
    HIViewSetVisible(*outView, true);
    return noErr;
}

SInt32 GetScrollerExtraViewKind(HIViewRef view)
{
    UInt32 kind = 0;
    Size size = 0;
    if (GetControlData(view, 0, kKindTag, sizeof kind, &kind, &size) != noErr)
        return -1;
    return SInt32(kind);
}
