/*
 * Turns a position along a strip of key arcs, plus a centre angle and a thickness from two
 * sliders, into the current arc settings, and writes them into a selected circle panel. Strip
 * moves arrive through the callbacks in g_frame, slider drags through slider_action and slider
 * releases through command_handler. TweenArcKeys picks two keys and InterpolateArcKeys blends them
 * into the shared gArc globals and gCurPanelShapeKind, reading the centre back from the angle
 * slider. That slider must therefore hold the wanted centre before a tween runs. SyncArcPalette
 * goes the other way, from settings to controls and index.
 */
#include "palettes/shapes/ArcPalette.h"

#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/SelectionQueries.h"
#include "palettes/shapes/ShapePaletteFrame.h"
#include "palettes/workshop/WorkshopControls.h"
#include "paths/PathEngineState.h"
#include "platform/core/FixMath.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/core/SafeMath.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

// Neighbouring keys bound the 100-step segments of the tween, but the segment from 300 to 400 uses
// keys 3 and 4 in its first half and 5 and 6 in its second. Each thickness is 9000, so the blended
// thickness, which acts as a ceiling, leaves slider values up to 9000 alone. Changing an extent
// also moves the indexes ArcTweenIndexFromSettings computes.
const ArcKey kArcKeys[kArcKeyCount] = {
    { 9000, 360, 0, 0, 0 },
    { 9000, 250, 0, 0, 0 },
    { 9000, 130, 0, 0, 0 },
    { 9000, 35, 0, 0, 0 },
    { 9000, 5, 0, 0, 0 },
    { 9000, 5, 0, 0, 0 },
    { 9000, 80, 0, 0, 2 },
    { 9000, 180, 0, 0, 2 },
    { 9000, 359, 0, 0, 2 },
};

ArcPaletteState gArcPalette;

namespace {

// Positions in g_frame.rects. The two preview entries go to the frame through its initializer; the
// others place the controls in CreateArcPalette.
enum : int {
    kAngleSliderRect = 3,
    kAngleTextRect = 4,
    kAngleLabelRect = 5,
    kThicknessSliderRect = 6,
    kThicknessTextRect = 7,
    kThicknessLabelRect = 8,
    kPreviewClipRect = 9,
    kPreviewShapeRect = 10,
};

constexpr UInt32 kSliderCommand = FOUR_CHAR_CODE("ARCS");

ControlRef& g_angleSlider = gArcPalette.controls.sliders[0];
ControlRef& g_angleText = gArcPalette.controls.texts[0];
ControlRef& g_angleLabel = gArcPalette.controls.labels[0];
ControlRef& g_thicknessSlider = gArcPalette.controls.sliders[1];
ControlRef& g_thicknessText = gArcPalette.controls.texts[1];
ControlRef& g_thicknessLabel = gArcPalette.controls.labels[1];

// The angle slider's value, or the remembered centre while there is no palette.
SInt16 angle_slider_value() { return g_angleSlider ? SInt16(GetControl32BitValue(g_angleSlider)) : gArcCenterAngle; }
SInt16 thickness_slider_value() { return g_thicknessSlider ? SInt16(GetControl32BitValue(g_thicknessSlider)) : gArcThickness; }

// FixRound(a − (a − b)·t) over whole numbers, the product in double and truncated.
SInt32 lerp_whole(SInt32 a, SInt32 b, Fixed t)
{
    // The operands must fit the 16-bit whole part of a Fixed, as degrees and the 9000 of the keys
    // do.
    const Fixed fa = Long2Fix(a), fb = Long2Fix(b);
    // Halfway from 360 to 250, t is 0x8000: the difference of 110 becomes 55 and the result is
    // 305.
    return FixRound(fa - lv::saturating_trunc<Fixed>((double(fa) - double(fb)) * double(t) / 65536.0));
}

void take_angles_from_slider()
{
    // The start depends on gArcExtent as well as the centre, so a new extent has to be in place
    // before this runs.
    gArcCenterAngle = angle_slider_value();
    gArcStartAngle = ArcStartForCenter(gArcExtent, gArcCenterAngle);
}

void show_thickness(SInt16 thickness)
{
    char text[16];
    // Hundredths of a percent are rounded to tenths: 1234 gives 123 and shows as 12.3, 1235 gives
    // 124 and shows as 12.4.
    const int tenths = (thickness + 5) / 10;
    std::snprintf(text, sizeof text, "%d.%d", tenths / 10, tenths % 10);
    if (g_thicknessText) {
        CFStringRef s = CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8);
        SetControlData(g_thicknessText, kControlEntireControl, kControlStaticTextCFStringTag, sizeof s, &s);
        CFRelease(s);
        HIViewSetNeedsDisplay(g_thicknessText, true);
    }
}

Rect cell_shape(const ShapePaletteFrame&, const Rect& cell)
{
    Rect r = cell;
    InsetRect(&r, 3, 3);
    return r;
}

void build_shape(const Rect& shape, bool canonical)
{
    // The start angle is swapped only while the outline is built, then put back, so drawing leaves
    // the settings unchanged. The canonical form centres the band on angle 0; the other uses the
    // current centre.
    const SInt16 savedStart = gArcStartAngle;
    gArcStartAngle = canonical ? SInt16((360 - gArcExtent / 2) % 360) : ArcStartForCenter(gArcExtent, gArcCenterAngle);
    // The band's square: a circle record is laid into a square.
    Rect square = shape;
    // The square takes the shorter side and is centred along the longer one: a 60 by 40 shape
    // gives a side of 40, moved in by 10 from the left.
    const SInt16 side = SInt16(std::min(shape.right - shape.left, shape.bottom - shape.top));
    square.left = SInt16(shape.left + (shape.right - shape.left - side) / 2);
    square.top = SInt16(shape.top + (shape.bottom - shape.top - side) / 2);
    square.right = SInt16(square.left + side);
    square.bottom = SInt16(square.top + side);
    BuildShapePreviewOutline(square, gCurPanelShapeKind, true);
    gArcStartAngle = savedStart;
}

void live_write_if_panel()
{
    ObjectRecHandle h = gCurObjectHandle;
    if (!h || !*h || !IsCirclePanelShapeKind0or2(h))
        return;
    take_angles_from_slider();
    WriteArcSettingsIntoPanel();
}

void index_changed(SInt32 index)
{
    gArcTweenIndex = UInt16(index);
    // Read before the tween, because a round-ended arc's smallest extent is worked out from the
    // thickness.
    gArcThickness = thickness_slider_value();
    TweenArcKeys(index);
    live_write_if_panel();
}

SInt32 current_index() { return gArcTweenIndex; }
// Computes the settings for an index without storing it in gArcTweenIndex or writing to a panel;
// index_changed does both.
void tween(SInt32 index)
{
    gArcThickness = thickness_slider_value();
    TweenArcKeys(index);
}

ShapePaletteFrame g_frame { 4007, 12, 377, kArcPaletteWindowKind, 7, 600, kPreviewClipRect, kPreviewShapeRect, tween, current_index,
    build_shape, cell_shape, index_changed, nullptr, {}, nullptr, nullptr, nullptr };

void slider_action(ControlRef control, ControlPartCode part)
{
    if (part != kControlIndicatorPart)
        return;
    gLiveSliderTracking = 1;
    take_angles_from_slider();
    const SInt16 thickness = thickness_slider_value();
    gArcTweenResult.thickness = thickness;
    gArcTweenResult.extent = gArcExtent;
    gArcTweenResult.startAngle = gArcStartAngle;
    gArcThickness = thickness;
    // The slider already stands at its new value, so false keeps the setters from setting it
    // again; they update the number and the globals.
    if (control == g_angleSlider)
        SetArcOrientation(gArcCenterAngle, false);
    else
        SetArcThickness(thickness, false);
    InvalidateShapePalette(g_frame);
    live_write_if_panel();
    DrawLiveShapePreview();
    gLiveSliderTracking = 0;
}

OSStatus pane_handler(EventHandlerCallRef, EventRef event, void*) { return HandleShapePaletteEvent(g_frame, event); }

OSStatus command_handler(EventHandlerCallRef, EventRef event, void*)
{
    if (ShapePaletteCommand(event) != kSliderCommand)
        return eventNotHandledErr;
    // A slider was let go: the tween runs again with its thickness and the panel is
    // rebuilt once more.
    ObjectRecHandle h = gCurObjectHandle;
    if (h && *h && IsCirclePanelShapeKind0or2(h)) {
        TweenArcKeys(gArcTweenIndex);
        take_angles_from_slider();
        WriteArcSettingsIntoPanel();
    }
    EndShapePaletteEdit();
    return noErr;
}

ControlRef make_slider(WindowRef window, const Rect& r, SInt32 value, SInt32 minimum, SInt32 maximum)
{
    ControlRef c = MakeWorkshopSlider(window, g_frame.pane, r, value, minimum, maximum, NewControlActionUPP(slider_action));
    // Both sliders carry the same command, so command_handler treats a release of either one
    // alike.
    if (c)
        SetControlCommandID(c, kSliderCommand);
    return c;
}

} // namespace

// An extent of 250 centred on 90 starts at (360 - 125) % 360 + 90 = 325. CurrentArcCenterAngle
// adds the same truncated half back, 325 + 125 = 450, and folds it to 90. A centre of 360 comes
// back as 0.
SInt16 ArcStartForCenter(SInt16 extent, SInt16 center) { return SInt16(((360 - extent / 2) % 360 + center) % 360); }

SInt16 CurrentArcCenterAngle() { return SInt16((gArcStartAngle + gArcExtent / 2) % 360); }

void InterpolateArcKeys(Fixed t, const ArcKey& a, const ArcKey& b)
{
    // The kind is not blended: the whole segment takes that of its far key.
    gCurPanelShapeKind = b.kind;
    SInt32 extent = lerp_whole(a.extent, b.extent, t);
    const SInt32 thickness = lerp_whole(a.thickness, b.thickness, t);
    gArcTweenResult.thickness = thickness;
    // The key thickness can lower the user's value but not raise it. This comes before the extent
    // floor below, which uses the result: 9000 / 125 keeps a kind 2 band at 72 degrees or more.
    if (thickness < gArcThickness)
        gArcThickness = SInt16(thickness);
    // A round-ended band is never shorter than its own ends.
    if (b.kind == 2)
        extent = std::max<SInt32>(extent, gArcThickness / 125);
    gArcTweenResult.extent = SInt16(extent);
    gArcTweenResult.kind = b.kind;
    gArcExtent = SInt16(extent);
    // The centre is held and the start derived from the new extent, so the band opens and closes
    // evenly about its centre.
    gArcCenterAngle = angle_slider_value();
    gArcStartAngle = gArcTweenResult.startAngle = ArcStartForCenter(gArcExtent, gArcCenterAngle);
}

void TweenArcKeys(SInt32 index)
{
    if (index < 0 || index > kArcTweenRange)
        return;
    // Each segment includes its upper end, where t is 1 and the far key is reached exactly. Index
    // 150 is halfway from key 1 to key 2: 250 down to 190 degrees.
    auto t_from = [&](SInt32 base) { return FixRatio(short(index - base), 100); };
    if (index <= 100)
        InterpolateArcKeys(t_from(0), kArcKeys[0], kArcKeys[1]);
    else if (index <= 200)
        InterpolateArcKeys(t_from(100), kArcKeys[1], kArcKeys[2]);
    else if (index <= 300)
        InterpolateArcKeys(t_from(200), kArcKeys[2], kArcKeys[3]);
    else if (index <= 400) {
        // The first half closes the plain arc, the second opens the round-ended one.
        const Fixed t = t_from(300);
        // Each half is stretched to a full 0 to 1 run. Index 325 has t = 0x4000, doubled to
        // 0x8000, which gives 20 degrees between 35 and 5. Index 350 has t = 0x8000 and already
        // falls in the second half, with kind 2.
        if (t <= 0x7FFF)
            InterpolateArcKeys(2 * t, kArcKeys[3], kArcKeys[4]);
        else
            InterpolateArcKeys(2 * (t - 0x8000), kArcKeys[5], kArcKeys[6]);
    } else if (index <= 500)
        InterpolateArcKeys(t_from(400), kArcKeys[6], kArcKeys[7]);
    else if (index <= 600)
        InterpolateArcKeys(t_from(500), kArcKeys[7], kArcKeys[8]);
    else
        InterpolateArcKeys(t_from(600), kArcKeys[8], kArcKeys[0]);
}

SInt16 ArcTweenIndexFromSettings()
{
    const SInt32 e = gArcExtent;
    const SInt32 K[kArcKeyCount] = { kArcKeys[0].extent, kArcKeys[1].extent, kArcKeys[2].extent, kArcKeys[3].extent,
        kArcKeys[4].extent, kArcKeys[5].extent, kArcKeys[6].extent, kArcKeys[7].extent, kArcKeys[8].extent };
    // The same extent can occur in both kinds, so the kind selects the half of the strip first. At
    // kind 2, 20 degrees gives 350 + (15 * 100 / 75) / 2 = 360; at kind 0 it gives 300 + (15 * 100
    // / 30) / 2 = 325.
    if (gCurPanelShapeKind > 1) {
        if (e < K[6])
            return SInt16(350 + ((e - K[5]) * 100 / (K[6] - K[5])) / 2);
        if (e >= K[7])
            return SInt16(e < K[8] ? (e - K[7]) * 100 / (K[8] - K[7]) + 500 : 600);
        return SInt16((e - K[6]) * 100 / (K[7] - K[6]) + 400);
    }
    if (e > K[1])
        return SInt16((K[0] - e) * 100 / (K[0] - K[1]));
    if (e > K[2])
        return SInt16((K[1] - e) * 100 / (K[1] - K[2]) + 100);
    if (e > K[3])
        return SInt16((K[2] - e) * 100 / (K[2] - K[3]) + 200);
    if (e > K[4])
        return SInt16(300 + ((K[3] - e) * 100 / (K[3] - K[4])) / 2);
    return 350;
}

void SetArcOrientation(SInt16 angle, Boolean setSlider)
{
    gArcCenterAngle = angle;
    gArcStartAngle = ArcStartForCenter(gArcExtent, angle);
    SetWorkshopNumberText(g_angleText, angle);
    if (setSlider && g_angleSlider) {
        SetControl32BitValue(g_angleSlider, angle);
        HIViewSetNeedsDisplay(g_angleSlider, true);
    }
    gArcTweenResult.extent = gArcExtent;
    gArcTweenResult.startAngle = gArcStartAngle;
}

void SetArcThickness(SInt16 thickness, Boolean setSlider)
{
    gArcThickness = thickness;
    show_thickness(thickness);
    if (setSlider && g_thicknessSlider) {
        SetControl32BitValue(g_thicknessSlider, thickness);
        HIViewSetNeedsDisplay(g_thicknessSlider, true);
    }
}

void SyncArcPalette(Boolean redraw)
{
    // The order matters: the tween at the end reads the centre from the slider, so the slider must
    // first be given the centre of the current settings, or its old position would replace them.
    SetArcOrientation(CurrentArcCenterAngle(), true);
    SetArcThickness(gArcThickness, true);
    gArcTweenIndex = UInt16(ArcTweenIndexFromSettings());
    TweenArcKeys(gArcTweenIndex);
    if (redraw)
        InvalidateShapePalette(g_frame);
}

bool WriteArcSettingsIntoPanel()
{
    ObjectRecHandle h = gCurObjectHandle;
    if (!h || !*h || !IsSelectedCirclePanel(h) || !IsCirclePanelShapeKind0or2(h))
        return false;
    PanelObjectData* p = lv::panel_data(h);
    if (!p)
        return false;
    // Preparing undo reloads the current settings from the panel: what is written is taken
    // first.
    const Point band = { gArcStartAngle, gArcExtent };
    const SInt16 thickness = gArcThickness;
    const SInt32 kind = gCurPanelShapeKind;
    PrepareShapePaletteUndo();
    // The panel is looked up again after undo has been prepared instead of keeping the earlier
    // pointer, and nothing is written if it is gone.
    if (!(p = lv::panel_data(h)))
        return false;
    gArcStartAngle = band.v;
    gArcExtent = band.h;
    gArcThickness = thickness;
    gCurPanelShapeKind = kind;
    // A Point carries the band: v is the start angle and h the extent.
    p->shape.topPt1 = band;
    p->shape.topPt2.v = thickness;
    // The band is the user's own now: the shape library's circle does not replace it.
    p->shape.customized = 1;
    p->panelShapeKind = SInt16(kind);
    FinishShapePaletteWrite();
    return true;
}

OSStatus CreateArcPalette()
{
    if (g_frame.window)
        return noErr;
    const OSStatus err = BuildShapePaletteWindow(g_frame, 2, pane_handler);
    if (err != noErr)
        return err;
    gArcPaletteWindow = g_frame.window;
    WindowRef window = g_frame.window;
    const Rect* r = g_frame.rects;
    g_angleSlider = make_slider(window, r[kAngleSliderRect], CurrentArcCenterAngle(), 0, 360);
    g_angleText = MakeWorkshopText(window, g_frame.pane, r[kAngleTextRect], "0");
    g_angleLabel = MakeShapePaletteLabel(window, g_frame.pane, r[kAngleLabelRect], 379);
    g_thicknessSlider = make_slider(window, r[kThicknessSliderRect], std::clamp<SInt16>(gArcThickness, 400, 9000), 400, 9000);
    g_thicknessText = MakeWorkshopText(window, g_frame.pane, r[kThicknessTextRect], "0");
    g_thicknessLabel = MakeShapePaletteLabel(window, g_frame.pane, r[kThicknessLabelRect], 378);
    InstallShapePaletteCommandHandler(window, command_handler);
    // Runs once the controls exist, replacing the "0" placeholders and deriving the index from the
    // current settings.
    SyncArcPalette(false);
    return noErr;
}

void RefreshArcPalette(Boolean invalidate)
{
    // Only the angle and thickness controls are brought up to date here; the index is not
    // recomputed and no tween runs.
    if (RefreshShapePaletteVisibility(g_frame, CountSelectedCirclePanels0or2(), invalidate)) {
        SetArcOrientation(CurrentArcCenterAngle(), true);
        SetArcThickness(gArcThickness, true);
    }
}

Boolean HandleArcPaletteClick(Point pt)
{
    if (PtInRect(pt, &g_frame.rects[kShapePaletteWellRect]))
        TrackShapeStrip(g_frame, pt);
    // A click outside the well is also answered with true, though it starts no tracking.
    return true;
}

void AdjustArcPaletteCursor(Point globalMouse) { AdjustShapePaletteCursor(g_frame, globalMouse); }

Boolean IsSingleArcPanelSelected() { return CountSelectedCirclePanels0or2() == 1; }

void lv::reset_arc_palette()
{
    DisposeShapePaletteWindow(g_frame);
    // Assigned in place, so the references bound to the record's fields stay valid. The window is
    // disposed of first, while the record still holds its controls.
    gArcPalette = {};
}
