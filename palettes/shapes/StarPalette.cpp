/*
 * Five sliders and a strip of key stars edit the star fields of the current style settings, and a
 * selected star panel follows the edits. Slider values pass through set_setting, which clamps and
 * stores them and refreshes g_shown, the copy the pictures are drawn from; strip positions arrive
 * through index_changed. Both paths run TweenStarKeys and reach WriteStarSettingsIntoPanel when
 * the active object is a selected star panel. Window building, drawing and mouse tracking belong
 * to the shared frame code, which calls back through g_frame. Until CreateStarPalette has made the
 * sliders, reading them changes nothing.
 */
#include "palettes/shapes/StarPalette.h"

#include "model/ActiveObject.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "paths/PolygonShape.h"
#include "palettes/shapes/ShapePaletteFrame.h"
#include "palettes/WindowBarWidgets.h"
#include "palettes/workshop/WorkshopControls.h"
#include "paths/ShapeOutlines.h"
#include "shell/window/MenuTables.h"
#include "platform/core/FixMath.h"
#include "platform/quickdraw/Quickdraw.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/StyleSettingsRules.h"

#include <algorithm>
#include <iterator>

StarPaletteState gStarPalette;

namespace {

constexpr int kSliderCount = 5;
// The five slider triples fill layout entries 3 to 17, so the preview entries start at 18.
constexpr int kPreviewClipRect = 18;
constexpr int kPreviewShapeRect = 19;
constexpr UInt32 kSliderCommand = FOUR_CHAR_CODE("STRS");

struct SliderSpec {
    int rect;        // slider; value text and label follow
    SInt16 minimum, maximum;
    SInt16 label;
};
// The row number is the index used by setting, set_setting and the control arrays, so reordering
// rows means changing those switches too.
constexpr SliderSpec kSliders[kSliderCount] = {
    { 3, 3, 100, 370 },    // spikes
    { 6, 1, 99, 371 },     // spike percentage
    { 9, -100, 100, 372 }, // wacky percentage
    { 12, 1, 100, 373 },   // inner pointiness
    { 15, 1, 100, 374 },   // outer pointiness
};

static_assert(kSliderCount <= kMaxShapePaletteSliders);
// These are references into gStarPalette, so clearing that record in lv::reset_star_palette clears
// these arrays as well.
ControlRef (&g_sliders)[kMaxShapePaletteSliders] = gStarPalette.controls.sliders;
ControlRef (&g_texts)[kMaxShapePaletteSliders] = gStarPalette.controls.texts;
ControlRef (&g_labels)[kMaxShapePaletteSliders] = gStarPalette.controls.labels;

CurrentStyleSettings& s() { return gCurrentStyleSettings; }

// The star the palette's controls show. Its pictures are drawn from this copy, not from
// the current settings as they are at drawing time: loading another object's style (when
// another palette opens, or when the document redraws) replaces the current star fields,
// and a rectangle's zero spikes would draw as a triangle beside sliders that say otherwise.
struct ShownStar {
    bool valid = false;
    UInt8 spikes = 0, percent = 0;
    SInt8 wacky = 0;
    UInt8 inner = 0, outer = 0;
    SInt16 tweenIndex = 0;
    Fixed innerSharpness = 0, outerSharpness = 0;

    static ShownStar of(const CurrentStyleSettings& c)
    {
        // The values are positional and must follow the order in which the fields are declared.
        return { true, c.numOfSpikes, c.spikePerCent, c.spikeWackyPercent, c.innerPointiness, c.outerPointiness,
            c.starTweenIndex, c.starTween[2], c.starTween[3] };
    }
    void apply_to(CurrentStyleSettings& c) const
    {
        c.numOfSpikes = spikes;
        c.spikePerCent = percent;
        c.spikeWackyPercent = wacky;
        c.innerPointiness = inner;
        c.outerPointiness = outer;
        c.starTweenIndex = tweenIndex;
        c.starTween[2] = innerSharpness;
        c.starTween[3] = outerSharpness;
    }
};
// Stays invalid until a setting or the strip index is first set; until then the pictures use the
// current settings directly.
ShownStar g_shown;

void remember_shown() { g_shown = ShownStar::of(gCurrentStyleSettings); }

SInt16 setting(int i)
{
    switch (i) {
    case 0: return s().numOfSpikes;
    case 1: return s().spikePerCent;
    case 2: return s().spikeWackyPercent;
    case 3: return s().innerPointiness;
    default: return s().outerPointiness;
    }
}

// Clamping to the row's range comes first, which also makes the narrowing casts lossless. A
// pointiness is kept twice, as a percentage and as a Fixed fraction: 50 gives FixRatio(50, 100),
// which is 0.5.
void set_setting(int i, SInt16 n)
{
    const SliderSpec& slider = kSliders[i];
    n = std::clamp(n, slider.minimum, slider.maximum);
    switch (i) {
    case 0: s().numOfSpikes = UInt8(n); MakeSpikeCountEven(); break;
    case 1: s().spikePerCent = UInt8(n); break;
    case 2: s().spikeWackyPercent = SInt8(n); MakeSpikeCountEven(); break;
    case 3: s().innerPointiness = UInt8(n); s().starInnerSharpness = s().starTween[2] = FixRatio(n, 100); break;
    default: s().outerPointiness = UInt8(n); s().starOuterSharpness = s().starTween[3] = FixRatio(n, 100); break;
    }
    remember_shown();
}

// Shows the value read back after storing, not the one asked for: 150 for the spike percentage is
// stored and shown as 99. Pass setSlider as false when the slider itself is the source of the
// value.
void set_with_text(int i, SInt16 n, Boolean setSlider)
{
    set_setting(i, n);
    const SInt16 shown = setting(i);
    SetWorkshopNumberText(g_texts[i], shown);
    if (setSlider && g_sliders[i]) {
        SetControl32BitValue(g_sliders[i], shown);
        HIViewSetNeedsDisplay(g_sliders[i], true);
    }
}

void store_tool_settings()
{
    const SInt16 values[kStarSettingCount] = { s().starTweenIndex, s().numOfSpikes, s().spikePerCent,
        s().spikeWackyPercent, s().innerPointiness, s().outerPointiness, 5 };
    std::copy(std::begin(values), std::end(values), gStarSettings);
    gCurPanelShapeKind = 5;
}

// The side is the smallest of the preview's width and height, the cell's width less 4 and the
// strip's height less 20, but at least 4. With a 100 by 100 preview, a cell 40 wide and a strip 60
// high it is 36, centred across the cell and starting 16 below the strip's top.
Rect cell_shape(const ShapePaletteFrame& frame, const Rect& cell)
{
    const Rect& shape = frame.rects[kPreviewShapeRect];
    const Rect& strip = frame.rects[kShapePaletteStripRect];
    // The key stars take the preview's size where the cell has room for it.
    const SInt16 side = SInt16(std::max(4, std::min({ shape.right - shape.left, shape.bottom - shape.top,
                                               cell.right - cell.left - 4, strip.bottom - strip.top - 20 })));
    const SInt16 left = SInt16((cell.left + cell.right - side) / 2), top = SInt16(strip.top + 16);
    return { top, left, SInt16(top + side), SInt16(left + side) };
}

// Lends the shown star to the current settings while the outline is built, then restores them, so
// drawing does not disturb the star fields of whichever object is loaded. The canonical flag makes
// no difference to a star.
void build_shape(const Rect& shape, bool)
{
    if (!g_shown.valid) {
        BuildShapePreviewOutline(shape, kShapeStar, false);
        return;
    }
    // The shown star for the build only; the tween coefficients the strip set stay.
    const ShownStar current = ShownStar::of(gCurrentStyleSettings);
    g_shown.apply_to(gCurrentStyleSettings);
    BuildShapePreviewOutline(shape, kShapeStar, false);
    current.apply_to(gCurrentStyleSettings);
}

// Prefers the shown star's index, so the marker agrees with the pictures even after another
// object's style was loaded.
SInt32 current_index() { return g_shown.valid ? g_shown.tweenIndex : s().starTweenIndex; }
void tween(SInt32 index) { TweenStarKeys(index); }

void index_changed(SInt32 index)
{
    s().starTweenIndex = SInt16(index);
    gStarSettings[kStarSettingTween] = SInt16(index);
    TweenStarKeys(index);
    // Has to follow the index and the tween: current_index and build_shape read this copy, and
    // would otherwise keep showing the previous position.
    remember_shown();
    if (LiveEditTargetsPanel(IsPanelShapeKind5))
        WriteStarSettingsIntoPanel();
}

// Eleven cells leave ten steps between the first and last cell centres, so neighbouring key stars
// are 1100 / 10 = 110 index units apart. The trailing empty members are filled in by
// BuildShapePaletteWindow.
ShapePaletteFrame g_frame { 4003, 21, 406, kStarPaletteWindowKind, 11, 1100, kPreviewClipRect, kPreviewShapeRect, tween, current_index,
    build_shape, cell_shape, index_changed, nullptr, {}, nullptr, nullptr, nullptr };

void slider_action(ControlRef control, ControlPartCode part)
{
    if (part != kControlIndicatorPart)
        return;
    // Must stay set until the panel has been rebuilt, since outline building reads it; any early
    // return added below has to clear it.
    gLiveSliderTracking = 1;
    ReadStarSliders();
    for (int i = 0; i < kSliderCount; ++i)
        if (control == g_sliders[i])
            set_with_text(i, SInt16(GetControl32BitValue(control)), false);
    TweenStarKeys(s().starTweenIndex);
    store_tool_settings();
    InvalidateShapePalette(g_frame);
    // Only a selected star panel follows the sliders.
    if (LiveEditTargetsPanel(IsPanelShapeKind5))
        WriteStarSettingsIntoPanel();
    gLiveSliderTracking = 0;
}

OSStatus pane_handler(EventHandlerCallRef, EventRef event, void*)
{
    // The current settings may belong to another object by now, so they are taken from the sliders
    // again before the strip is tracked and starts changing them.
    if (GetEventKind(event) == kEventControlClick) {
        ReadStarSliders();
        TweenStarKeys(s().starTweenIndex);
        store_tool_settings();
    }
    return HandleShapePaletteEvent(g_frame, event);
}

// A slider sends its command once the mouse is released, which closes the edit gesture that the
// live action wrote under. Other commands are passed on.
OSStatus command_handler(EventHandlerCallRef, EventRef event, void*)
{
    if (ShapePaletteCommand(event) != kSliderCommand)
        return eventNotHandledErr;
    EndShapePaletteEdit();
    return noErr;
}

} // namespace

// Every value goes through set_setting, so the shown star is updated too; the value texts are not.
void ReadStarSliders()
{
    for (int i = 0; i < kSliderCount; ++i)
        if (g_sliders[i])
            set_setting(i, SInt16(GetControl32BitValue(g_sliders[i])));
}

// These setters neither run the tween nor touch the panel; a caller that needs either does it
// afterwards.
void SetStarSpikeCount(SInt16 n, Boolean setSlider) { set_with_text(0, n, setSlider); }
void SetStarSpikePercent(SInt16 n, Boolean setSlider) { set_with_text(1, n, setSlider); }
void SetStarWackyPercent(SInt16 n, Boolean setSlider) { set_with_text(2, n, setSlider); }
void SetStarInnerPointiness(SInt16 n, Boolean setSlider) { set_with_text(3, n, setSlider); }
void SetStarOuterPointiness(SInt16 n, Boolean setSlider) { set_with_text(4, n, setSlider); }

void SyncStarSettingsFromPalette()
{
    ReadStarSliders();
    TweenStarKeys(s().starTweenIndex);
    store_tool_settings();
}

bool WriteStarSettingsIntoPanel()
{
    ObjectRecHandle h = gCurObjectHandle;
    if (!h || !*h || !IsSelectedPanel(h) || !IsPanelShapeKind5(h))
        return false;
    PanelObjectData* p = lv::panel_data(h);
    if (!p)
        return false;
    // Preparing undo reloads the current settings from the panel: what is written is taken
    // first, and the settings are put back.
    const CurrentStyleSettings edited = s();
    PrepareShapePaletteUndo();
    // The data pointer is fetched again, because the one taken before undo was prepared is not
    // relied on afterwards.
    if (!(p = lv::panel_data(h)))
        return false;
    StyleRecord& style = p->style;
    style.numOfSpikes = edited.numOfSpikes;
    style.spikePerCent = edited.spikePerCent;
    style.set_numOfSides(edited.numOfSides);
    style.starTweenData.set_tweenIndex(unsigned(edited.starTweenIndex));
    style.starTweenData.spikeWackyPercent = edited.spikeWackyPercent;
    // The panel stores pointiness as percentages; the Fixed sharpness values stay in the current
    // settings.
    style.starTweenData.innerPointiness = edited.innerPointiness;
    style.starTweenData.set_outerPointiness(edited.outerPointiness);
    FinishShapePaletteWrite();
    return true;
}

OSStatus CreateStarPalette()
{
    // Repeated calls are harmless: an existing window is kept and reported as success.
    if (g_frame.window)
        return noErr;
    const OSStatus err = BuildShapePaletteWindow(g_frame, 1, pane_handler);
    if (err != noErr)
        return err;
    gStarPaletteWindow = g_frame.window;
    WindowRef window = g_frame.window;
    for (int i = 0; i < kSliderCount; ++i) {
        const SliderSpec& slider = kSliders[i];
        const Rect* r = g_frame.rects + slider.rect;
        // The current settings can lie outside the slider's range, as with a rectangle's zero
        // spikes, which start this slider at 3.
        g_sliders[i] = MakeWorkshopSlider(window, g_frame.pane, r[0], std::clamp(setting(i), slider.minimum, slider.maximum),
            slider.minimum, slider.maximum, NewControlActionUPP(slider_action));
        if (g_sliders[i])
            SetControlCommandID(g_sliders[i], kSliderCommand);
        g_texts[i] = MakeWorkshopText(window, g_frame.pane, r[1], "0");
        g_labels[i] = MakeShapePaletteLabel(window, g_frame.pane, r[2], slider.label);
    }
    InstallShapePaletteCommandHandler(window, command_handler);
    CreateWindowBarMenuWidget(window, gPopupMenus[kStarPaletteWidgetMenuSlot]);
    // Replaces the placeholder texts, and comes after the loop because set_with_text skips sliders
    // that do not exist yet.
    UpdateStarPalette(false);
    return noErr;
}

// With no star panel selected the palette falls back to preset 0; otherwise the first selected one
// becomes active and its settings are shown. Writing each setting back to itself clamps it and
// renews the shown star.
void UpdateStarPalette(Boolean redraw)
{
    ObjectRecHandle first = nullptr;
    if (FindSelectedShapeKind5Panels(&first) == 0 || !first)
        ApplyStarPreset(0);
    else
        SetActiveObject(first);
    for (int i = 0; i < kSliderCount; ++i)
        set_with_text(i, setting(i), true);
    TweenStarKeys(s().starTweenIndex);
    if (redraw)
        InvalidateShapePalette(g_frame);
}

void RefreshStarPalette(Boolean invalidate)
{
    ObjectRecHandle first = nullptr;
    // Controls are touched only while the palette stays shown with exactly one star panel. Going
    // downwards handles the spike count last, after the wacky row has run MakeSpikeCountEven.
    if (RefreshShapePaletteVisibility(g_frame, FindSelectedShapeKind5Panels(&first), invalidate))
        for (int i = kSliderCount - 1; i >= 0; --i)
            set_with_text(i, setting(i), true);
}

Boolean HandleStarPaletteClick(Point pt)
{
    if (!PtInRect(pt, &g_frame.rects[kShapePaletteWellRect]))
        return false;
    TrackShapeStrip(g_frame, pt);
    return true;
}

void AdjustStarPaletteCursor(Point globalMouse) { AdjustShapePaletteCursor(g_frame, globalMouse); }

Boolean IsSingleStarPanelSelected()
{
    ObjectRecHandle first = nullptr;
    return FindSelectedShapeKind5Panels(&first) == 1;
}

// The window goes first, taking its controls with it, and only then are the references to them
// cleared. An emptied g_shown sends drawing back to the current settings.
void lv::reset_star_palette()
{
    DisposeShapePaletteWindow(g_frame);
    gStarPalette = {};
    g_shown = {};
}
