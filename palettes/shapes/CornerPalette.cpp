/*
 * Turns a position along a strip of key corners into a corner percentage and a panel shape kind,
 * and writes both into the selected panel. A checkbox chooses between two key sets, plain and
 * S-curve, which have the same percentages but different kinds. Strip moves come in through
 * index_changed and the checkbox through command_handler; both refresh gRoundRectUseSCurve before
 * TweenCornerKeys, which uses it to pick the set. The results go to shared globals that the number
 * text, the preview and WriteCornerSettingsIntoPanel read, so a tween has to run before any of
 * these.
 */
#include "palettes/shapes/CornerPalette.h"

#include "foundation/strings/MessageStrings.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/SelectionQueries.h"
#include "palettes/shapes/ShapePaletteFrame.h"
#include "palettes/workshop/WorkshopControls.h"
#include "paths/ShapeOutlines.h"
#include "platform/core/FixMath.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/core/SafeMath.h"
#include "paths/ObjectShapeServices.h"

#include <algorithm>
#include <iterator>

namespace {
// Percentages are held as 16.16 Fixed, so 50 is stored as 50 * 65536.
constexpr CornerKey key(long value, UInt16 kind) { return { Fixed(value * 65536), kind }; }
}

// Both sets fall from 100 to 10 in one kind and rise from 10 to 100 in another. With equal values
// at equal positions, switching sets at a given index changes the kind but not the percentage.
const CornerKey kCornerKeys[kCornerKeyCount] = { key(100, 1), key(50, 1), key(33, 1), key(10, 1), key(10, 11),
    key(33, 11), key(50, 11), key(100, 11) };
const CornerKey kSCurveCornerKeys[kCornerKeyCount] = { key(100, 12), key(50, 12), key(33, 12), key(10, 12), key(10, 13),
    key(33, 13), key(50, 13), key(100, 13) };

CornerPaletteState gCornerPalette;
UInt16& gRoundRectTweenIndex = gCornerPalette.tweenIndex;
UInt8& gRoundRectUseSCurve = gCornerPalette.useSCurve;
RoundRectSettings& gRoundRectSettings = gCornerPalette.settings;
WindowRef& gCornerPaletteWindow = gCornerPalette.controls.window;
// An alias of a field in gActivationSettings, not part of gCornerPalette: each tween writes there,
// and resetting the palette record does not clear it.
UInt8& gRoundRectCornerPercent = gActivationSettings.panelShapeOption;

namespace {

enum : int {
    kValueTextRect = 3,
    kLabelRect = 4,
    kSCurveCheckRect = 5,
    kPreviewClipRect = 6,
    kPreviewShapeRect = 7,
    kContentRect = 8,
};

ControlRef& g_valueText = gCornerPalette.controls.texts[0];
ControlRef& g_label = gCornerPalette.controls.labels[0];
ControlRef& g_sCurveCheck = gCornerPalette.controls.check;

// a − (a − b)·t, the product in double and truncated toward zero.
Fixed lerp(Fixed a, Fixed b, Fixed t)
{
    return a - lv::saturating_trunc<Fixed>((double(a) - double(b)) * double(t) / 65536.0);
}

// Steps 2-4 of the tween over one key set: false for an index past the set.
bool tween_keys(const CornerKey (&keys)[kCornerKeyCount], UInt16 index, CornerKey& out)
{
    if (index >= kCornerTweenRange)
        return false;
    // The hundreds select the near key and the rest gives t. After the last key the far key wraps
    // round to the first. The range check above is what keeps s inside the array.
    const int s = index / 100;
    const CornerKey& a = keys[s];
    const CornerKey& b = keys[(s + 1) % kCornerKeyCount];
    const Fixed t = FixRatio(short(index - 100 * s), 100);
    // Within one kind the value is blended directly: index 150 lies halfway from 50 to 33 and
    // gives 41.5.
    if (a.kind == b.kind) {
        out = { lerp(a.value, b.value, t), b.kind };
        return true;
    }
    // Between two kinds the corner shrinks to nothing and grows again as the other kind.
    const Fixed t2 = 2 * t;
    // In the plain set, index 325 has t2 = 0x8000 and shrinks 10 to 5 in kind 1. Index 350 has t2
    // = 0x10000, so the second branch starts kind 11 at 0, and index 375 has grown it to 5.
    if (t2 <= 0xFFFF)
        out = { a.value - lv::saturating_trunc<Fixed>(double(a.value) * double(t2) / 65536.0), a.kind };
    else
        out = { lv::saturating_trunc<Fixed>(double(b.value) * double(t2 - 0x10000) / 65536.0), b.kind };
    return true;
}

Rect cell_shape(const ShapePaletteFrame& frame, const Rect& cell)
{
    // The key corners take the preview's size where the cell has room for it.
    const Rect& shape = frame.rects[kPreviewShapeRect];
    const Rect& strip = frame.rects[kShapePaletteStripRect];
    // Width and height shrink to the room available but not below 4. The height leaves 18 above
    // and 4 below within the strip, so a strip 70 high allows at most 48.
    const SInt16 w = SInt16(std::max(4, std::min(shape.right - shape.left, cell.right - cell.left - 4)));
    const SInt16 h = SInt16(std::max(4, std::min(shape.bottom - shape.top, strip.bottom - strip.top - 22)));
    const SInt16 top = SInt16(strip.top + 18), left = SInt16(cell.left + 2);
    return { top, left, SInt16(top + h), SInt16(left + w) };
}

void build_shape(const Rect& shape, bool)
{
    // The tweened percentage is lent to the outline through the global corner radius, clamped to a
    // byte, and the old radius is put back afterwards so that drawing does not change it.
    const UInt8 savedRadius = gCurCornerRadius;
    gCurCornerRadius = UInt8(std::clamp<int>(FixRound(gCornerTweenResult.value), 0, 255));
    BuildShapePreviewOutline(shape, gCurPanelShapeKind, false);
    gCurCornerRadius = savedRadius;
}

void show_value()
{
    SetWorkshopNumberText(g_valueText, gRoundRectCornerPercent);
}

void index_changed(SInt32 index)
{
    gRoundRectTweenIndex = UInt16(index);
    // The checkbox is read before the tween because it decides which key set the index is looked
    // up in.
    gRoundRectUseSCurve = UInt8(WorkshopValue(g_sCurveCheck) ? 1 : 0);
    TweenCornerKeys(gRoundRectTweenIndex);
    gRoundRectSettings.tweenIndex = gRoundRectTweenIndex;
    show_value();
    // The selected panel follows the strip as it moves.
    if (LiveEditTargetsPanel(IsPanelShapeKind1or11to13))
        WriteCornerSettingsIntoPanel();
}

SInt32 current_index() { return gRoundRectTweenIndex; }
// Tweens without storing the index or touching the panel; index_changed does that.
void tween(SInt32 index) { TweenCornerKeys(UInt16(index)); }

ShapePaletteFrame g_frame { 4005, 9, 375, kCornerPaletteWindowKind, 8, 700, kPreviewClipRect, kPreviewShapeRect, tween, current_index,
    build_shape, cell_shape, index_changed, nullptr, {}, nullptr, nullptr, nullptr };

OSStatus pane_handler(EventHandlerCallRef, EventRef event, void*) { return HandleShapePaletteEvent(g_frame, event); }

OSStatus command_handler(EventHandlerCallRef, EventRef event, void*)
{
    if (ShapePaletteCommand(event) != FOUR_CHAR_CODE("CSCV"))
        return eventNotHandledErr;
    gRoundRectUseSCurve = UInt8(WorkshopValue(g_sCurveCheck) ? 1 : 0);
    ObjectRecHandle h = gCurObjectHandle;
    // With a suitable panel, the same index is tweened again in the other key set and written as
    // one bracketed edit. Without one, only the flag, the number and the drawing are refreshed.
    if (h && *h && IsPanelShapeKind1or11to13(h)) {
        TweenCornerKeys(gRoundRectTweenIndex);
        BeginShapePaletteEdit();
        WriteCornerSettingsIntoPanel();
        EndShapePaletteEdit();
    }
    show_value();
    InvalidateShapePalette(g_frame);
    return noErr;
}

} // namespace

void TweenCornerKeys(UInt16 index)
{
    if (gRoundRectUseSCurve) {
        TweenSCurveCornerKeys(index);
        // build_shape reads its size from gCornerTweenResult whichever set is in use, so the
        // S-curve value is copied there.
        gCornerTweenResult.value = gSCurveTweenResult.value;
        gRoundRectSettings.value = gSCurveTweenResult.value;
        gRoundRectCornerPercent = UInt8(FixRound(gSCurveTweenResult.value));
        return;
    }
    CornerKey r {};
    // An index past the set leaves the previous settings as they were.
    if (!tween_keys(kCornerKeys, index, r))
        return;
    gCurPanelShapeKind = r.kind;
    gCornerTweenResult = r;
    gRoundRectSettings.kind = r.kind;
    gRoundRectSettings.value = r.value;
    gRoundRectCornerPercent = UInt8(FixRound(r.value));
}

void TweenSCurveCornerKeys(UInt16 index)
{
    CornerKey r {};
    if (!tween_keys(kSCurveCornerKeys, index, r))
        return;
    gCurPanelShapeKind = r.kind;
    gSCurveTweenResult.value = r.value;
    gRoundRectCornerPercent = UInt8(FixRound(r.value));
}

void ApplyRoundRectPreset(SInt32 n)
{
    struct Preset {
        UInt16 kind, tween;
    };
    static constexpr Preset kPresets[16] = { { 1, 300 }, { 1, 270 }, { 1, 210 }, { 1, 150 }, { 11, 400 }, { 11, 425 },
        { 11, 480 }, { 11, 525 }, { 12, 292 }, { 12, 218 }, { 12, 170 }, { 12, 144 }, { 13, 408 }, { 13, 488 },
        { 13, 512 }, { 1, 0 } };
    // Both entries are stored even when n is out of range, so a -1 from a popup is recorded while
    // the corner settings stay unchanged.
    gRoundRectPresetIndex[0] = gRoundRectPresetIndex[1] = n;
    if (n < 0 || n >= SInt32(std::size(kPresets)))
        return;
    // Only the kind and the strip position are set here; the percentage follows with the next
    // TweenCornerKeys. In the plain set, position 210 is a tenth of the way from 33 to 10, which
    // gives 30.7 and is rounded to 31.
    gCurPanelShapeKind = kPresets[n].kind;
    gRoundRectSettings.kind = kPresets[n].kind;
    gRoundRectTweenIndex = gRoundRectSettings.tweenIndex = kPresets[n].tween;
    gRoundRectSettings.reserved = 0;
}

void SyncCornerSettingsFromPalette()
{
    // Without a palette there is no checkbox, and the remembered flag is used instead.
    if (g_sCurveCheck)
        gRoundRectUseSCurve = UInt8(WorkshopValue(g_sCurveCheck) ? 1 : 0);
    TweenCornerKeys(gRoundRectTweenIndex);
    gRoundRectSettings.tweenIndex = gRoundRectTweenIndex;
}

bool WriteCornerSettingsIntoPanel()
{
    ObjectRecHandle h = gCurObjectHandle;
    if (!h || !*h || !IsSelectedPanel(h) || !IsPanelShapeKind1or11to13(h))
        return false;
    PanelObjectData* p = lv::panel_data(h);
    if (!p)
        return false;
    // Preparing undo reloads the current settings from the panel: what is written is taken
    // first.
    const UInt8 percent = gRoundRectCornerPercent, sCurve = gRoundRectUseSCurve;
    const SInt32 kind = gCurPanelShapeKind;
    const UInt16 index = gRoundRectTweenIndex;
    PrepareShapePaletteUndo();
    // Looked up again because preparing undo may have changed what the earlier pointer referred
    // to.
    if (!(p = lv::panel_data(h)))
        return false;
    // The percentage occupies the low byte and the high byte is kept: 0x1200 with 50 percent
    // becomes 0x1232.
    p->panelFlags = UInt16((p->panelFlags & 0xFF00) | percent);
    p->panelShapeKind = SInt16(kind);
    p->style.set_roundRectTweenIndex(index);
    p->style.set_roundRectsUseSCurveCorners(sCurve);
    FinishShapePaletteWrite();
    return true;
}

OSStatus CreateCornerPalette()
{
    if (g_frame.window)
        return noErr;
    const OSStatus err = BuildShapePaletteWindow(g_frame, 0, pane_handler);
    if (err != noErr)
        return err;
    gCornerPaletteWindow = g_frame.window;
    WindowRef window = g_frame.window;
    const Rect* r = g_frame.rects;
    g_valueText = MakeWorkshopText(window, g_frame.pane, r[kValueTextRect], "0");
    g_label = MakeShapePaletteLabel(window, g_frame.pane, r[kLabelRect], 451);
    // The result is not used directly: the checkbox title comes from ShapePaletteText() in the
    // next statement, so the two calls belong together in this order.
    GetMessageString(450);
    g_sCurveCheck = MakeWorkshopCheck(window, g_frame.pane, r[kSCurveCheckRect], ShapePaletteText(), FOUR_CHAR_CODE("CSCV"),
        gRoundRectUseSCurve);
    InstallShapePaletteCommandHandler(window, command_handler);
    // Tweens from the remembered index and replaces the "0" placeholder with the real percentage.
    UpdateCornerPalette(false);
    return noErr;
}

void UpdateCornerPalette(Boolean redraw)
{
    TweenCornerKeys(gRoundRectTweenIndex);
    show_value();
    if (redraw)
        InvalidateShapePalette(g_frame);
}

void RefreshCornerPalette(Boolean invalidate)
{
    if (RefreshShapePaletteVisibility(g_frame, CountSelectedPanelsOfKind1or11to13(), invalidate)) {
        // The checkbox follows the current flag here, the reverse of index_changed, where the flag
        // follows the checkbox. No tween runs.
        SetWorkshopValue(g_sCurveCheck, gRoundRectUseSCurve);
        show_value();
    }
}

Boolean HandleCornerPaletteClick(Point pt)
{
    // Unlike the arc palette's handler, this one answers false for a click outside the well.
    if (!PtInRect(pt, &g_frame.rects[kShapePaletteWellRect]))
        return false;
    TrackShapeStrip(g_frame, pt);
    return true;
}

void AdjustCornerPaletteCursor(Point globalMouse) { AdjustShapePaletteCursor(g_frame, globalMouse); }

Boolean IsSingleCornerPanelSelected() { return CountSelectedPanelsOfKind1or11to13() == 1; }

void lv::reset_corner_palette()
{
    DisposeShapePaletteWindow(g_frame);
    // Assigning in place keeps the references to the record's fields valid; the window goes first,
    // while its controls are still recorded.
    gCornerPalette = {};
}
