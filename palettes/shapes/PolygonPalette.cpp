/*
 * Keeps the polygon settings in gCurrentStyleSettings in step with the palette's strip and
 * sliders, the shared tween and the selected panel. The strip reports through index_changed and
 * the sliders through slider_action; both store the new value, compute the tween, show the numbers
 * and then write into the panel when one of the right kind is selected. The window, strip drawing
 * and tracking come from the shape palette frame, which calls back through the functions listed in
 * g_frame. Presets and the creation tool use the same settings and tween without needing the
 * window.
 */
#include "palettes/shapes/PolygonPalette.h"

#include "documents/records/PolygonSides.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "paths/PolygonShape.h"
#include "palettes/shapes/ShapePaletteFrame.h"
#include "palettes/workshop/WorkshopControls.h"
#include "paths/PolygonTween.h"
#include "paths/ShapeOutlines.h"
#include "platform/core/FixMath.h"
#include "platform/quickdraw/Quickdraw.h"
#include "styles/CurrentStyle.h"
#include "styles/CurrentStyleSettings.h"

#include <algorithm>
#include <cmath>

PolygonPaletteState gPolygonPalette;

namespace {

// In the layout each slider's rectangle is followed by its number text at index + 1 and its label
// at index + 2.
constexpr int kSidesSlider = 3;
constexpr int kRotationSlider = 6;
constexpr int kPreviewClipRect = 9;
constexpr int kPreviewShapeRect = 10;
// Key polygons lie 100 index steps apart, so nine keys span 8 x 100 = 800.
constexpr SInt32 kStripRange = 800;
constexpr UInt32 kSliderCommand = FOUR_CHAR_CODE("PLYS");

ControlRef& g_sides = gPolygonPalette.controls.sliders[0];
ControlRef& g_rotation = gPolygonPalette.controls.sliders[1];
ControlRef& g_sidesText = gPolygonPalette.controls.texts[0];
ControlRef& g_rotationText = gPolygonPalette.controls.texts[1];
ControlRef& g_sidesLabel = gPolygonPalette.controls.labels[0];
ControlRef& g_rotationLabel = gPolygonPalette.controls.labels[1];

CurrentStyleSettings& s() { return gCurrentStyleSettings; }

// The settings hold whole degrees and the tween takes 16.16 fixed point, so 45 becomes 45 x 65536.
Fixed rotation() { return Long2Fix(s().polygonRotation); }

// The key polygons are drawn square in their cells, 17 pixels in from the top and bottom.
Rect cell_shape(const ShapePaletteFrame&, const Rect& cell)
{
    // A cell 74 pixels high gives a side of 40. The minimum of 4 keeps a drawable square when the
    // cell is too low for its margins.
    const SInt16 side = SInt16(std::max(4, cell.bottom - cell.top - 34));
    const SInt16 left = SInt16((cell.left + cell.right - side) / 2), top = SInt16(cell.top + 17);
    return { top, left, SInt16(top + side), SInt16(left + side) };
}

// The strip's cells and marker stand upright; the large preview shows the rotation.
void build_shape(const Rect& shape, bool canonical)
{
    // This overrides the rotation of the tween computed just before, so the frame must call tween
    // first and build_shape second.
    gPolygonTween.rotation = canonical ? 0 : rotation();
    BuildShapePreviewOutline(shape, kShapePolygon, false);
}

SInt32 current_index() { return s().polygonTweenIndex; }
void tween(SInt32 index) { ComputePolygonTween(SInt16(index), rotation()); }

void show_texts()
{
    SetWorkshopNumberText(g_sidesText, s().numOfSides);
    SetWorkshopNumberText(g_rotationText, s().polygonRotation);
}

void set_sliders()
{
    // The sliders do not exist until the window has been built, and a slider that could not be
    // made stays null.
    if (g_sides)
        SetControl32BitValue(g_sides, std::clamp<SInt32>(s().numOfSides, 3, 18));
    if (g_rotation)
        SetControl32BitValue(g_rotation, std::clamp<SInt32>(s().polygonRotation, 0, 360));
}

void index_changed(SInt32 index)
{
    // The index is stored first because UpdatePolygonPaletteTexts computes the tween from the
    // stored value. The panel is written last, from the finished settings.
    s().polygonTweenIndex = SInt16(index);
    UpdatePolygonPaletteTexts(false);
    set_sliders();
    if (LiveEditTargetsPanel(IsPanelShapeKind3))
        WritePolygonSettingsIntoPanel();
}

ShapePaletteFrame g_frame { 4016, 12, 376, kPolygonPaletteWindowKind, kPolygonTweenKeyCount, kStripRange, kPreviewClipRect,
    kPreviewShapeRect, tween, current_index, build_shape, cell_shape, index_changed, nullptr, {}, nullptr, nullptr,
    nullptr };

void slider_action(ControlRef control, ControlPartCode part)
{
    // Only dragging the thumb is handled here; other parts of the slider change nothing.
    if (part != kControlIndicatorPart)
        return;
    // The flag is up just while this one step of the drag is applied, so every path past this
    // point has to reach the line that clears it.
    gLiveSliderTracking = 1;
    if (control == g_sides) {
        s().numOfSides = UInt8(std::clamp<SInt32>(GetControl32BitValue(g_sides), 3, 18));
        // A side count from the slider is exact: the tween sits on it.
        s().polygonTweenIndex = PolygonTweenIndexForSides(s().numOfSides);
    } else if (control == g_rotation) {
        s().polygonRotation = SInt16(std::clamp<SInt32>(GetControl32BitValue(g_rotation), 0, 360));
    }
    // Unlike index_changed, this does not set the sliders, because the new value has just been
    // read from one of them.
    UpdatePolygonPaletteTexts(false);
    InvalidateShapePalette(g_frame);
    if (LiveEditTargetsPanel(IsPanelShapeKind3))
        WritePolygonSettingsIntoPanel();
    gLiveSliderTracking = 0;
}

OSStatus pane_handler(EventHandlerCallRef, EventRef event, void*) { return HandleShapePaletteEvent(g_frame, event); }

OSStatus command_handler(EventHandlerCallRef, EventRef event, void*)
{
    if (ShapePaletteCommand(event) != kSliderCommand)
        return eventNotHandledErr;
    // Writes made during one drag share a single undo snapshot. Ending the edit when the slider
    // sends its command lets the next drag take its own.
    EndShapePaletteEdit();
    return noErr;
}

// A popup choice: the side count and the rotation in degrees, which may be fractional, as in the
// octagon's 22.5.
struct Preset {
    UInt8 sides;
    double rotation;
};
constexpr Preset kPresets[kPolygonPresetCount] = { { 3, 0 }, { 3, 180 }, { 3, 90 }, { 3, 270 }, { 4, 45 }, { 4, 0 },
    { 5, 0 }, { 5, 180 }, { 6, 30 }, { 6, 0 }, { 7, 180 }, { 7, 0 }, { 8, 22.5 }, { 8, 0 }, { 9, 20 }, { 5, 0 } };

} // namespace

OSStatus CreatePolygonPalette()
{
    // The window is built once, so calling this again while it exists succeeds and does nothing.
    if (g_frame.window)
        return noErr;
    const OSStatus err = BuildShapePaletteWindow(g_frame, 3, pane_handler);
    if (err != noErr)
        return err;
    gPolygonPaletteWindow = g_frame.window;
    WindowRef window = g_frame.window;
    // The rectangles are filled in by BuildShapePaletteWindow, so no control can be placed before
    // that call has succeeded.
    const Rect* r = g_frame.rects;
    ControlActionUPP action = NewControlActionUPP(slider_action);
    g_sides = MakeWorkshopSlider(window, g_frame.pane, r[kSidesSlider], std::clamp<SInt32>(s().numOfSides, 3, 18), 3,
        18, action);
    g_rotation = MakeWorkshopSlider(window, g_frame.pane, r[kRotationSlider],
        std::clamp<SInt32>(s().polygonRotation, 0, 360), 0, 360, action);
    for (ControlRef slider : { g_sides, g_rotation })
        if (slider)
            SetControlCommandID(slider, kSliderCommand);
    g_sidesText = MakeWorkshopText(window, g_frame.pane, r[kSidesSlider + 1], "0");
    g_sidesLabel = MakeShapePaletteLabel(window, g_frame.pane, r[kSidesSlider + 2], 430);
    g_rotationText = MakeWorkshopText(window, g_frame.pane, r[kRotationSlider + 1], "0");
    g_rotationLabel = MakeShapePaletteLabel(window, g_frame.pane, r[kRotationSlider + 2], 431);
    InstallShapePaletteCommandHandler(window, command_handler);
    // Replaces the placeholder zeros with the current numbers.
    UpdatePolygonPaletteTexts(false);
    return noErr;
}

void UpdatePolygonPaletteTexts(Boolean redraw)
{
    // The tween is computed before the numbers are shown. Callers that pass false look after the
    // sliders and the redraw themselves.
    ComputePolygonTween(s().polygonTweenIndex, rotation());
    show_texts();
    if (redraw) {
        set_sliders();
        InvalidateShapePalette(g_frame);
    }
}

void RefreshPolygonPalette(Boolean invalidate)
{
    // False means the palette is not shown or has just been hidden, so there is nothing to bring
    // up to date.
    if (RefreshShapePaletteVisibility(g_frame, CountSelectedShapeKind3Panels(), invalidate)) {
        UpdatePolygonPaletteTexts(false);
        set_sliders();
    }
}

Boolean PolygonPaletteClick(Point pt)
{
    // The point is in the palette window's own coordinates.
    if (!g_frame.window || !PtInRect(pt, &g_frame.rects[kShapePaletteWellRect]))
        return false;
    TrackShapeStrip(g_frame, pt);
    return true;
}

void SyncPolygonTweenFromPalette()
{
    // Without a slider the stored setting stands, so the creation tool gets its tween even when
    // the palette was never opened.
    if (g_sides)
        s().numOfSides = UInt8(std::clamp<SInt32>(GetControl32BitValue(g_sides), 3, 18));
    if (g_rotation)
        s().polygonRotation = SInt16(std::clamp<SInt32>(GetControl32BitValue(g_rotation), 0, 360));
    gPolygonTween.sides = s().numOfSides;
    ComputePolygonTween(s().polygonTweenIndex, rotation());
    gPolygonTween.tweenIndex = s().polygonTweenIndex;
}

void ApplyPolygonPreset(SInt32 n)
{
    // Both entries take n before it is checked. A negative n changes nothing else.
    gPolygonPresetIndex[0] = gPolygonPresetIndex[1] = n;
    if (n >= 0 && n < kPolygonPresetCount) {
        const Preset& p = kPresets[n];
        gCurPanelShapeKind = kShapePolygon;
        s().numOfSides = p.sides;
        s().polygonTweenIndex = PolygonTweenIndexForSides(p.sides);
        ComputePolygonTween(s().polygonTweenIndex, X2Fix(p.rotation));
    }
    // The setting holds whole degrees, so the preset of 22.5 is stored as 23 while the tween keeps
    // the fraction.
    if (n >= 0)
        s().polygonRotation = SInt16(FixRound(gPolygonTween.rotation));
}

bool WritePolygonSettingsIntoPanel()
{
    ObjectRecHandle h = gCurObjectHandle;
    if (!h || !*h || !IsSelectedPanel(h) || !IsPanelShapeKind3(h) || !lv::panel_data(h))
        return false;
    // Preparing undo reloads the current settings from the panel: what is written is taken
    // first, and the settings are put back.
    const CurrentStyleSettings edited = s();
    PrepareShapePaletteUndo();
    s() = edited;
    // The panel data is fetched again after the undo step, so no pointer is held across a call
    // that may touch the object.
    PanelObjectData* p = lv::panel_data(h);
    if (!p)
        return false;
    // The tween is computed again from the saved values, since the undo step may have left it on
    // the panel's old shape, and the rebuild below follows.
    ComputePolygonTween(edited.polygonTweenIndex, Long2Fix(edited.polygonRotation));
    StyleRecord& style = p->style;
    style.set_numOfSides(s().numOfSides);
    style.designerExtraData.set_polygonTweenIndex(unsigned(edited.polygonTweenIndex));
    style.designerExtraData.set_polygonRotation(unsigned(edited.polygonRotation));
    FinishShapePaletteWrite();
    return true;
}

void lv::reset_polygon_palette()
{
    DisposeShapePaletteWindow(g_frame);
    // The control references at the top of the file point into this record, so clearing it also
    // nulls them and later slider updates do nothing.
    gPolygonPalette = {};
}
