/*
 * Lets the user drag a light around a shaded sphere. A press runs a tracking loop that feeds mouse
 * points to the shared display, which turns them into the global elevation and azimuth; drawing
 * reads those two angles back, so they, not the view, hold the light. On release the angles go
 * either into the style record of the effect being edited or, for the view registered as the
 * cast-shadow trackball, into a cast-shadow update. Because one display serves the views, each
 * draw first gives it that view's bounds and the current light.
 */
#include "views/TrackBallControl.h"

#include "foundation/ui/BusyCursor.h"
#include "palettes/PaletteServices.h"
#include "platform/core/Time.h"
#include "platform/toolbox/Events.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/StyleRecord.h"
#include "views/CastShadowOverlay.h"
#include "views/framework/ControlSupport.h"
#include "views/LiveOverlay.h"
#include "views/SliderPopups.h"
#include "views/TrackballDisplay.h"

#include <cmath>

HIObjectClassRef gTrackBallControlClass = nullptr;
WindowRef gTrackBallControlWindow = nullptr;
CShadingTrackballDisplay* gTrackBallDisplay = nullptr;
HIViewRef gCastShadowTrackBallView = nullptr;

namespace {

constexpr ControlPartCode kTrackballPart = 11;
constexpr UInt32 kReleaseCloseTicks = 60;

const EventTypeSpec kEvents[] = {
    { kEventClassHIObject, kEventHIObjectInitialize },
    { kEventClassHIObject, kEventHIObjectDestruct },
    { kEventClassControl, kEventControlHitTest },
    { kEventClassControl, kEventControlHit },
    { kEventClassControl, kEventControlHiliteChanged },
    { kEventClassControl, kEventControlClick },
    { kEventClassControl, kEventControlTrack },
    { kEventClassControl, kEventControlValueFieldChanged },
    { kEventClassControl, kEventControlDraw },
    { kEventClassControl, kEventControlSetData },
    { kEventClassControl, kEventControlBoundsChanged },
};

const PlainViewClass kClass { CFSTR("com.brellansoftware.TrackBallControl"), nullptr, sizeof(TrackBallControlData),
    TrackBallControlFactoryHandler, TrackBallControlEventHandler, kEvents, UInt32(std::size(kEvents)),
    &gTrackBallControlClass, &gTrackBallControlWindow };

void ensure_display()
{
    if (gTrackBallDisplay)
        return;
    const Rect r { 100, 100, 167, 167 };
    gTrackBallDisplay = new CShadingTrackballDisplay(&r, 0, 90 << 16, 90 << 16);
}

void draw(HIViewRef view, CGContextRef context)
{
    // A trackball made without its strings draws nothing rather than a missing display.
    if (!gTrackBallDisplay)
        return;
    const HIRect b = view_bounds(view);
    Rect r = truncated_rect(b);
    OffsetRect(&r, -1, -1);
    gTrackBallDisplay->SetBounds(&r);
    SetTrackballLightAngles(gTrackBallDisplay, 0, gLightElevation, gLightAzimuth);
    // Draw copies pixels that are already rendered, so the shader has to run here, after the light
    // is set and before Draw.
    RenderSphereShader(&gTrackBallDisplay->shader);
    gTrackBallDisplay->Draw(&r, context);
    Rect ring = truncated_rect(b);
    InsetRect(&ring, 18, 18);
    CGContextSetRGBStrokeColor(context, 0, 0, 0, 0.6);
    CGContextSetLineWidth(context, 3);
    CGContextStrokeEllipseInRect(context,
        CGRectMake(ring.left, ring.top, ring.right - ring.left, ring.bottom - ring.top));
}

// The released light goes into the effect the workshop shows: emboss, bevel and texture
// lights take the azimuth, the gloss light both angles.
void store_light()
{
    ExtraStyleInfo& extra = gCurrentStyleSettings.extraStyleInfo;
    switch (gWorkshopEffectKind) {
    case 1:
        extra.embossRecord.azimuth = gLightAzimuth;
        break;
    case 2:
        extra.bevelRecord.azimuth = gLightAzimuth;
        break;
    case 3:
        extra.textureRecord.azimuth = gLightAzimuth;
        break;
    // Any kind other than 1, 2 or 3 is treated as gloss, the one record here that also takes the
    // elevation.
    default:
        extra.glossRecord.azimuth = gLightAzimuth;
        extra.glossRecord.elevation = gLightElevation;
        break;
    }
    EnsureEffectOptionsBuilt(1);
    RedrawWorkshopPreview(false);
}

}

// Runs one drag from press to release; if the mouse location cannot be read, that error is
// returned and no drag starts. The angles change in the globals during the drag and are stored
// only after it ends.
OSStatus TrackTrackBallControl(EventRef event, TrackBallControlData* record)
{
    HIPoint where {};
    OSStatus err = GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where);
    if (err)
        return err;
    HIViewRef view = record->view;
    ensure_display();
    struct Drag {
        HIViewRef view;
        Rect bounds;
    } drag { view, truncated_rect(view_bounds(view)) };
    const bool castShadow = view == gCastShadowTrackBallView;
    // A Point lists v before h, so y goes first: a press at x 40.7, y 12.3 becomes { 12, 40 }.
    gTrackBallDisplay->BeginDrag({ SInt16(std::trunc(where.y)), SInt16(std::trunc(where.x)) }, castShadow, &drag.bounds);
    // The light follows the mouse also outside the view.
    const bool in = follow_button_press(view, where, 0,
        [](void* data, MouseTrackingResult result, HIPoint p) {
            auto* d = static_cast<Drag*>(data);
            const Point at { SInt16(std::trunc(p.y)), SInt16(std::trunc(p.x)) };
            // A mouse-down result restarts the drag at its point; any other result turns the light
            // by the movement since the last point.
            if (result == kMouseTrackingMouseDown) {
                gTrackBallDisplay->BeginDrag(at, true, &d->bounds);
            } else {
                gTrackBallDisplay->ContinueDrag(at);
                HIViewSetNeedsDisplay(d->view, true);
                if (d->view == gCastShadowTrackBallView)
                    RefreshCastShadowDial(gCastShadowHotUpdates);
            }
        },
        &drag);
    // A release more than 60 ticks (about a second) after gPopupOpenTicks closes the popup
    // windows; a quicker one leaves them open. With 1000 recorded, a release at 1060 keeps them
    // and one at 1061 closes them.
    if (TickCount() - gPopupOpenTicks > kReleaseCloseTicks)
        HidePopupWindowsExcept(nullptr, nullptr, nullptr);
    if (castShadow) {
        UpdateCastShadowFromLight();
        RefreshCastShadowDial(true);
    } else
        store_light();
    HiliteControl(view, 0);
    return answer_release_part(event, in);
}

OSStatus CreateTrackBallControl(WindowRef window, HIViewRef parent, const HIRect* frame, CFStringRef first,
    CFStringRef second, Boolean threeState, HIViewRef* outView)
{
    HIViewRef view = nullptr;
    OSStatus err = create_plain_view(kClass, window, parent, frame, nullptr, nullptr, &view);
    if (outView)
        *outView = view;
    if (err || !view)
        return err;
    // The event handler does not read the string; receiving part 20 or 21 is what makes the shared
    // display. With both strings null, the view stays blank until something else has made one.
    if (first)
        SetControlData(view, 20, FOUR_CHAR_CODE("cfst"), sizeof first, &first);
    if (second)
        SetControlData(view, 21, FOUR_CHAR_CODE("cfst"), sizeof second, &second);
    // Replaces the 0 to 2 range set by the class's own handler, so a two-state control ends up
    // with 0 to 1.
    SetControl32BitMinimum(view, 0);
    SetControl32BitMaximum(view, threeState ? 2 : 1);
    return noErr;
}

CFStringRef RegisterTrackBallControlClass() { return register_plain_view_class(kClass); }

OSStatus TrackBallControlFactoryHandler(EventHandlerCallRef, EventRef event, void*)
{
    return plain_view_factory(kClass, event);
}

OSStatus TrackBallControlEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData)
{
    auto* data = static_cast<TrackBallControlData*>(userData);
    switch (GetEventClass(event)) {
    case kEventClassHIObject:
        return plain_view_lifecycle(
            callRef, event, data,
            [](void* r) {
                HIViewRef view = static_cast<TrackBallControlData*>(r)->view;
                SetControl32BitMinimum(view, 0);
                SetControl32BitMaximum(view, 2);
            },
            [](void* r) {
                // Drops the global along with its view, so that later comparisons cannot match a
                // dead reference.
                if (gCastShadowTrackBallView == static_cast<TrackBallControlData*>(r)->view)
                    gCastShadowTrackBallView = nullptr;
            });
    case kEventClassControl:
        switch (GetEventKind(event)) {
        case kEventControlHitTest: {
            // Any point of the view starts a drag, also the corners outside the ring.
            const ControlPartCode part = kTrackballPart;
            SetEventParameter(event, kEventParamControlPart, typeControlPartCode, sizeof part, &part);
            HIViewSetNeedsDisplay(data->view, true);
            return noErr;
        }
        case kEventControlHit:
            return eventNotHandledErr;
        // Redraws but answers unhandled, so that other handlers still see the change.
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
            draw(data->view, context);
            return noErr;
        }
        case kEventControlSetData: {
            ControlPartCode part = 0;
            GetEventParameter(event, kEventParamControlPart, typeControlPartCode, nullptr, sizeof part, nullptr, &part);
            if (part != 20 && part != 21)
                return eventNotHandledErr;
            ensure_display();
            return noErr;
        }
        case kEventControlClick: {
            // The cast-shadow trackball shows its drag live on the page.
            const bool live = data->view == gCastShadowTrackBallView && BeginLiveOverlay();
            const OSStatus status = TrackTrackBallControl(event, data);
            if (live)
                EndLiveOverlay();
            return status;
        }
        case kEventControlTrack:
            return TrackTrackBallControl(event, data);
        }
        break;
    }
    return eventNotHandledErr;
}

namespace lv {

// With the display pointer null again, the next ensure_display builds a new one; a view drawn
// before that paints nothing.
void reset_trackball_globals()
{
    delete gTrackBallDisplay;
    gTrackBallDisplay = nullptr;
    gCastShadowTrackBallView = nullptr;
    gTrackBallControlWindow = nullptr;
}

}
