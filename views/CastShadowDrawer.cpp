/*
 * Builds a drawer of controls over the current style settings and carries values both ways between
 * them. BuildCastShadowWindow makes the window and controls once, then opens or closes the drawer
 * on each call; it needs a client with a layout set beforehand. SyncCastShadowControls copies
 * settings into controls, and CastShadowSliderAction copies a moved slider back, marks the dial
 * and, with Hot Updates on, redraws the page. The event handler brackets each slider drag with a
 * live overlay, so the page is redrawn inside it and the object has its final settings before it
 * closes.
 */
#include "views/CastShadowDrawer.h"

#include "model/ActiveObject.h"
#include "model/CurrentObject.h"
#include "palettes/PaletteServices.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/StyleAngleRotation.h"
#include "views/CastShadowOverlay.h"
#include "views/LiveOverlay.h"
#include "views/RotationDials.h"
#include "views/TrackBallControl.h"

#include <cmath>

WindowRef gCastShadowWindow;
ControlRef gCastShadowPane;
ControlRef gShadowDistanceSlider;
ControlRef gLightDistanceSlider;
ControlRef gTiltSlider;
ControlRef gUseCastShadowCheckBox;
ControlRef gFlipContourCheckBox;
ControlRef gHotUpdatesCheckBox;

namespace {

ControlRef g_positionText;
// A copy of the client's struct, but the layout is only pointed to: the rectangles must outlive
// the drawer, which still reads them for its size limits.
CastShadowDrawerClient g_client;

// Light distances are 16.16 fixed point, and the slider carries the raw number: 90112 / 65536 =
// 1.375.
constexpr SInt32 kLightDistanceMinimum = 90112;   // 1.375
constexpr SInt32 kLightDistanceMaximum = 786432;  // 12.0

// The values index the client's layout array, so their order must match the order of its
// rectangles; kHotUpdatesItem, the last, is index 12.
enum LayoutItem {
    kContentItem = 0, kDialItem, kDistanceSliderItem, kValueTextItem, kPositionTextItem, kTrackBallItem,
    kUseCastShadowItem, kLightDistanceTextItem, kLightDistanceSliderItem, kTiltTextItem, kTiltSliderItem,
    kFlipContourItem, kHotUpdatesItem,
};

// Does not test the pointer. BuildCastShadowWindow refuses to build without a layout, and that
// check has to stay ahead of build_drawer.
const Rect& layout(LayoutItem item) { return g_client.layout[item]; }

HIRect hirect(LayoutItem item) { return lv::hirect_from_rect(layout(item)); }

void set_mini(ControlRef control)
{
    const UInt16 size = kControlSizeMini;
    SetControlData(control, 0, kControlSizeTag, sizeof size, &size);
}

// With no pane the control simply stays where its creation put it, directly in the window.
void into_pane(ControlRef control)
{
    if (control && gCastShadowPane)
        EmbedControl(control, gCastShadowPane);
}

// Asks the client on each call instead of keeping the control, and gives null when the client
// supplied no function.
ControlRef shadow_position_button() { return g_client.shadowPositionButton ? g_client.shadowPositionButton() : nullptr; }

void hilite_button(ControlPartCode part)
{
    if (ControlRef button = shadow_position_button())
        HiliteControl(button, part);
}

// Gives null on failure. The slider globals can therefore be null even while the drawer exists,
// which is why their users test them.
ControlRef make_slider(LayoutItem item, SInt32 minimum, SInt32 maximum, SInt32 value)
{
    ControlRef slider = nullptr;
    const Rect& r = layout(item);
    // Five tick marks, with live tracking on: the action procedure runs during the drag and not
    // just at its end.
    if (CreateSliderControl(gCastShadowWindow, &r, value, minimum, maximum, kControlSliderDoesNotPoint, 5, true,
            CastShadowSliderAction, &slider)
            != noErr
        || !slider)
        return nullptr;
    static const EventTypeSpec kSliderEvents[] = { { kEventClassControl, kEventControlTrack },
        { kEventClassControl, kEventControlClick }, { kEventClassControl, kEventControlDraw },
        { kEventClassControl, kEventControlHit } };
    // The handler sits on the slider itself so that it receives the track event before the
    // standard tracking and can wrap it. Of these kinds it acts on Track alone and passes the
    // others on.
    InstallControlEventHandler(slider, CastShadowWindowEventHandler, std::size(kSliderEvents), kSliderEvents,
        gCastShadowWindow, nullptr);
    set_mini(slider);
    into_pane(slider);
    return slider;
}

ControlRef make_check_box(LayoutItem item, CFStringRef title, SInt32 value, UInt32 command)
{
    ControlRef box = nullptr;
    const Rect& r = layout(item);
    // The last true before the result makes the box turn itself over on a click; the Toggle
    // functions then write the setting's value into it, so box and setting agree.
    if (CreateCheckBoxControl(gCastShadowWindow, &r, title, value, true, &box) != noErr || !box)
        return nullptr;
    SetControlCommandID(box, command);
    set_mini(box);
    into_pane(box);
    return box;
}

ControlRef make_text(LayoutItem item, CFStringRef text, bool inPane)
{
    ControlRef control = nullptr;
    const Rect& r = layout(item);
    if (CreateStaticTextControl(gCastShadowWindow, &r, text, nullptr, &control) != noErr)
        return nullptr;
    // Without inPane the text stays directly in the window and outside the pane, as the value text
    // does.
    if (inPane)
        into_pane(control);
    return control;
}

SInt32 current_light_distance() { return gCurrentStyleSettings.lightDistance; }

// Reports failure only by leaving gCastShadowWindow null, which the caller tests.
void build_drawer()
{
    Rect bounds = layout(kContentItem);
    // Works on a copy: the window is made 10 units taller than the content rectangle, while the
    // pane below keeps the layout's own height.
    bounds.bottom = SInt16(bounds.bottom + 10);
    if (CreateNewWindow(kDrawerWindowClass,
            kWindowResizableAttribute | kWindowCompositingAttribute | kWindowStandardHandlerAttribute
                | kWindowLiveResizeAttribute,
            &bounds, &gCastShadowWindow)
        != noErr)
        return;
    ChangeWindowAttributes(gCastShadowWindow, kWindowStandardHandlerAttribute, 0);
    EnsurePopupWindowGroup();
    SetWindowGroup(gCastShadowWindow, gPopupWindowGroup);
    SetWindowActivationScope(gCastShadowWindow, kWindowActivationScopeIndependent);
    static const EventTypeSpec kWindowEvents[] = { { kEventClassWindow, kEventWindowDrawerOpening },
        { kEventClassWindow, kEventWindowDrawerOpened }, { kEventClassWindow, kEventWindowDrawerClosing },
        { kEventClassWindow, kEventWindowDrawerClosed }, { kEventClassWindow, kEventWindowBoundsChanged },
        { kEventClassWindow, kEventWindowGetMinimumSize }, { kEventClassWindow, kEventWindowGetMaximumSize },
        { kEventClassMouse, kEventMouseDown } };
    InstallWindowEventHandler(gCastShadowWindow, CastShadowWindowEventHandler, std::size(kWindowEvents), kWindowEvents,
        nullptr, nullptr);
    if (g_client.workshopWindow)
        SetDrawerParent(gCastShadowWindow, g_client.workshopWindow());
    SetDrawerOffsets(gCastShadowWindow, -14.0f, 0.0f);
    SetDrawerPreferredEdge(gCastShadowWindow, kWindowEdgeRight);

    const Rect& pane = layout(kContentItem);
    // The pane must support embedding, or into_pane could not put the controls in it.
    CreateUserPaneControl(gCastShadowWindow, &pane, kControlSupportsEmbedding, &gCastShadowPane);
    // The data is the procedure pointer itself, passed by address. It is read from the client only
    // here, so a client set after the build does not change how the pane is drawn.
    if (gCastShadowPane && g_client.drawWellPane)
        SetControlData(gCastShadowPane, 0, kControlUserPaneDrawProcTag, sizeof g_client.drawWellPane,
            &g_client.drawWellPane);
}

// Returns the trackball's status alone. Any other control that could not be made leaves its global
// null and the build goes on.
OSStatus build_controls()
{
    const HIRect trackballFrame = hirect(kTrackBallItem);
    const OSStatus trackball = CreateTrackBallControl(gCastShadowWindow, gCastShadowPane, &trackballFrame, CFSTR("Vinn"),
        CFSTR("Vout"), false, &gCastShadowTrackBallView);
    if (gCastShadowTrackBallView)
        ShowControl(gCastShadowTrackBallView);

    const HIRect dialFrame = hirect(kDialItem);
    if (CreateShadowOffsetAngleView(&gCastShadowDial, &dialFrame, gCastShadowWindow) == noErr && gCastShadowDial) {
        // Making the dial drew its sample with the active object's settings: load them again.
        SetActiveObject(gCurObjectHandle);
        const ControlID id { FOUR_CHAR_CODE("dial"), 3 };
        SetControlID(gCastShadowDial, &id);
        into_pane(gCastShadowDial);
        SetControlCommandID(gCastShadowDial, FOUR_CHAR_CODE("SHOF"));
        ShowControl(gCastShadowDial);
    }

    // The setting is a float and the slider holds whole numbers, so the distance is rounded: 7.5
    // shows as 8.
    gShadowDistanceSlider = make_slider(kDistanceSliderItem, 0, 200,
        SInt32(std::lroundf(gCurrentStyleSettings.shadowOffsetDistance)));
    gLightDistanceSlider = make_slider(kLightDistanceSliderItem, kLightDistanceMinimum, kLightDistanceMaximum,
        current_light_distance());
    gTiltSlider = make_slider(kTiltSliderItem, 0, 200, gCurrentStyleSettings.perspectiveBalance);

    gUseCastShadowCheckBox = make_check_box(kUseCastShadowItem, CFSTR("Use Cast Shadow"),
        gCurrentStyleSettings.castShadow, FOUR_CHAR_CODE("CSUC"));
    gFlipContourCheckBox = make_check_box(kFlipContourItem, CFSTR("Flip Contour"), gCurrentStyleSettings.flipContour,
        FOUR_CHAR_CODE("CSTF"));
    gHotUpdatesCheckBox = make_check_box(kHotUpdatesItem, CFSTR("Hot Updates"), gCastShadowHotUpdates,
        FOUR_CHAR_CODE("CSHU"));

    // The control has to be stored first, because UpdateCastShadowValueText returns at once while
    // the global is null.
    gCastShadowValueText = make_text(kValueTextItem, CFSTR(""), false);
    UpdateCastShadowValueText();
    g_positionText = make_text(kPositionTextItem, CFSTR("Click & Drag On Shadow To Position"), true);
    make_text(kLightDistanceTextItem, CFSTR("Light Distance"), true);
    make_text(kTiltTextItem, CFSTR("Tilt"), true);
    if (gCastShadowPane)
        ShowControl(gCastShadowPane);
    return trackball;
}

// Writes a slider's new value into the settings; false when it did not change.
bool store_slider_value(ControlRef control)
{
    const SInt32 v = GetControl32BitValue(control);
    if (control == gShadowDistanceSlider) {
        // Compares with the rounded setting, so a stored 12.4 and a slider at 12 count as equal
        // and the fraction survives until the slider really moves.
        if (v == SInt32(std::lroundf(gCurrentStyleSettings.shadowOffsetDistance)))
            return false;
        gCurrentStyleSettings.shadowOffsetDistance = float(v);
        // Of the three sliders only this one changes a number in the value text, so only it
        // rewrites the text.
        MakeStyleAngleRotation();
        UpdateCastShadowValueText();
        return true;
    }
    if (control == gLightDistanceSlider) {
        if (v == current_light_distance())
            return false;
        gCurrentStyleSettings.lightDistance = v;
        return true;
    }
    if (control == gTiltSlider) {
        if (v == SInt32(gCurrentStyleSettings.perspectiveBalance))
            return false;
        gCurrentStyleSettings.perspectiveBalance = UInt16(v);
        return true;
    }
    return false;
}

}

void SetCastShadowDrawerClient(const CastShadowDrawerClient& client)
{
    // The drawer keeps its first layout; a client that gives none keeps the known one.
    const Rect* known = g_client.layout;
    // Replaces the whole struct, so the old layout pointer has to be read beforehand. The function
    // members get no such treatment: a null one in the new client takes effect.
    g_client = client;
    if (!g_client.layout)
        g_client.layout = known;
}

void MarkCastShadowPreview(Boolean update)
{
    if (!gCastShadowDial)
        return;
    HIViewSetNeedsDisplay(gCastShadowDial, true);
    if (update)
        HIViewRender(gCastShadowDial);
}

OSStatus BuildCastShadowWindow()
{
    // Loads the light direction ahead of the build, which creates the trackball;
    // SyncCastShadowControls loads it again for the calls that build nothing.
    gLightElevation = gCurrentStyleSettings.castShadowElevation;
    gLightAzimuth = gCurrentStyleSettings.castShadowAzimuth;
    OSStatus result = noErr;
    if (!gCastShadowWindow) {
        if (!g_client.layout)
            return paramErr;
        build_drawer();
        // The window is still null after a failure, so the next call tries to build again.
        if (!gCastShadowWindow)
            return memFullErr;
        // Runs on the building call only. Later calls leave result at noErr, whatever the
        // trackball's creation gave.
        result = build_controls();
    }
    // Needed on every call, since the settings may have changed after the controls were built or
    // last shown.
    SyncCastShadowControls();
    UpdateCastShadowValueText();
    // Only a fully open drawer is closed. One that is closed, opening or closing takes the other
    // branch and is opened.
    if (GetDrawerState(gCastShadowWindow) == kWindowDrawerOpen) {
        CloseWorkshopDrawers();
        // The workshop's own closing knows nothing of this drawer yet.
        CloseDrawer(gCastShadowWindow, false);
        hilite_button(kControlNoPart);
    } else {
        CloseWorkshopDrawers();
        MarkCastShadowPreview(false);
        hilite_button(kControlButtonPart);
        OpenDrawer(gCastShadowWindow, kWindowEdgeRight, false);
        // The opening is synchronous, so this marks the dial again once the drawer is out.
        MarkCastShadowPreview(false);
    }
    return result;
}

// Copies settings to controls only. Setting a value from code does not call a slider's action
// procedure, so nothing is written back. The Hot Updates box and the value text are not touched:
// the first is kept by its own toggle, the second by UpdateCastShadowValueText.
void SyncCastShadowControls()
{
    gLightElevation = gCurrentStyleSettings.castShadowElevation;
    gLightAzimuth = gCurrentStyleSettings.castShadowAzimuth;
    if (gUseCastShadowCheckBox)
        SetControl32BitValue(gUseCastShadowCheckBox, gCurrentStyleSettings.castShadow ? 1 : 0);
    if (gFlipContourCheckBox)
        SetControl32BitValue(gFlipContourCheckBox, gCurrentStyleSettings.flipContour ? 1 : 0);
    if (gShadowDistanceSlider)
        SetControl32BitValue(gShadowDistanceSlider, SInt32(std::lroundf(gCurrentStyleSettings.shadowOffsetDistance)));
    if (gCastShadowDial)
        SetControl32BitValue(gCastShadowDial, SInt32(std::lroundf(gCurrentStyleSettings.shadowOffsetAngle)));
    if (gLightDistanceSlider)
        SetControl32BitValue(gLightDistanceSlider, current_light_distance());
    if (gTiltSlider)
        SetControl32BitValue(gTiltSlider, gCurrentStyleSettings.perspectiveBalance);
}

void CastShadowSliderAction(ControlRef control, ControlPartCode part)
{
    // Only a drag of the indicator counts; other parts change no setting.
    if (part != kControlIndicatorPart)
        return;
    if (control != gShadowDistanceSlider && control != gLightDistanceSlider && control != gTiltSlider)
        return;
    EnsureShadowElementEnabled();
    // Live tracking can call again with the same value; stopping here spares the dial and the page
    // a redraw.
    if (!store_slider_value(control))
        return;
    MarkCastShadowPreview(false);
    // With Hot Updates off only the dial follows the drag, and the object gets the settings from
    // the track handler at the release.
    if (gCastShadowHotUpdates)
        UpdateCastShadowLiveOverlay();
}

// Serves both the drawer window and its sliders, so the event class is tested along with the kind.
OSStatus CastShadowWindowEventHandler(EventHandlerCallRef callRef, EventRef event, void*)
{
    const UInt32 cls = GetEventClass(event), kind = GetEventKind(event);
    if (cls == kEventClassControl && kind == kEventControlTrack) {
        // The standard tracking runs inside a live overlay of the page; without Hot
        // Updates the active object takes the settings once, at the release.
        if (LiveOverlayOpen() || !BeginLiveOverlay())
            return eventNotHandledErr;
        // Runs the whole drag and returns at the release; CastShadowSliderAction is called from
        // within it. Its result is passed on, as eventNotHandledErr here could start the tracking
        // a second time.
        const OSStatus result = CallNextEventHandler(callRef, event);
        if (!gCastShadowHotUpdates) {
            MakeStyleAngleRotation();
            ApplyTileSettingsToActiveObject(0, false);
        }
        EndLiveOverlay();
        return result;
    }
    if (cls == kEventClassWindow && kind == kEventWindowDrawerClosed) {
        // Clears the highlight however the drawer came to close, and leaves the event to other
        // handlers.
        hilite_button(kControlNoPart);
        return eventNotHandledErr;
    }
    // Minimum and maximum get the same answer, which fixes the drawer's size.
    if (cls == kEventClassWindow && (kind == kEventWindowGetMinimumSize || kind == kEventWindowGetMaximumSize)) {
        const Rect& r = layout(kContentItem);
        // A Point holds the vertical value first, so the height comes before the width.
        const Point size { SInt16(r.bottom - r.top), SInt16(r.right - r.left) };
        SetEventParameter(event, kEventParamDimensions, typeQDPoint, sizeof size, &size);
        return noErr;
    }
    return eventNotHandledErr;
}

void ToggleCastShadowHotUpdates()
{
    gCastShadowHotUpdates = !gCastShadowHotUpdates;
    if (gHotUpdatesCheckBox)
        SetControl32BitValue(gHotUpdatesCheckBox, gCastShadowHotUpdates ? 1 : 0);
}

void ToggleUseCastShadow()
{
    const bool on = !gCurrentStyleSettings.castShadow;
    if (gUseCastShadowCheckBox)
        SetControl32BitValue(gUseCastShadowCheckBox, on ? 1 : 0);
    // With a client the setting is not written here but left to its type switch; without one it is
    // set directly.
    if (g_client.selectShadowType)
        g_client.selectShadowType(on ? 2 : 1);
    else
        gCurrentStyleSettings.castShadow = on;
    MarkCastShadowPreview(false);
}

void ToggleFlipContour()
{
    gCurrentStyleSettings.flipContour = !gCurrentStyleSettings.flipContour;
    if (gFlipContourCheckBox)
        SetControl32BitValue(gFlipContourCheckBox, gCurrentStyleSettings.flipContour ? 1 : 0);
    MarkCastShadowPreview(false);
    // Goes into the active object at once, whether or not Hot Updates is on.
    ApplyTileSettingsToActiveObject(1, false);
}

void lv::reset_cast_shadow_drawer()
{
    // Disposing of the window disposes of its controls too, so below they are only forgotten. The
    // dial and the value text are globals of the overlay code and are cleared by
    // lv::reset_cast_shadow_overlay.
    if (gCastShadowWindow && IsValidWindowPtr(gCastShadowWindow))
        DisposeWindow(gCastShadowWindow);
    gCastShadowWindow = nullptr;
    gCastShadowPane = nullptr;
    gShadowDistanceSlider = gLightDistanceSlider = gTiltSlider = nullptr;
    gUseCastShadowCheckBox = gFlipContourCheckBox = gHotUpdatesCheckBox = nullptr;
    g_positionText = nullptr;
    // This drops the layout as well: BuildCastShadowWindow gives paramErr until a client is set
    // again.
    g_client = {};
}
