/*
 * Makes the popup buttons that edit opacity, its mask, fuzziness, noise, effect saturation and the
 * bump texture, and carries their values to and from the current style settings. The slider
 * buttons share one set of callbacks, so a callback finds what it edits by looking its button up
 * in the global button tables. Reads come straight from the part or effect record. A store limits
 * or checks the value, writes it and then applies the settings to the active object. Lookups work
 * only once the tables are filled, and lv::forget_opacity_rows empties them.
 */
#include "palettes/workshop/WorkshopOpacityButtons.h"

#include "palettes/workshop/StyleWorkshop.h"
#include "palettes/workshop/WorkshopCommands.h"
#include "palettes/workshop/WorkshopControls.h"
#include "palettes/workshop/WorkshopEffectsPage.h"
#include "palettes/workshop/WorkshopLiveApply.h"
#include "views/GridPopups.h"
#include "views/SliderPopups.h"

ElementOpacityButtons gElementOpacityRows[6];
HIViewRef gBumpMapButton = nullptr;
HIViewRef gEffectSaturationButtons[4][2] = {};

namespace {

// The order must match the views array in which_of, whose index is used as one of these values.
enum Which : SInt32 { kStart = 0, kEnd, kFuzziness, kNoise };

// The effect kind (1-4) whose saturation `button` edits, with 0 for the highlight and 1
// for the shade; 0 when it is no saturation button.
SInt32 saturation_kind(HIViewRef button, SInt32* shade)
{
    // Slots without a button are null, so a null button is refused or it would match the first
    // empty slot. A match at [2][1] gives kind 3 and shade 1; without a match *shade keeps the
    // caller's value.
    for (SInt32 k = 0; k < 4; ++k)
        for (SInt32 s = 0; s < 2; ++s)
            if (button && gEffectSaturationButtons[k][s] == button) {
                *shade = s;
                return k + 1;
            }
    return 0;
}

// Null while CurrentWorkshopPart is negative, so callers test the result before using it.
CurrentStylePart* edited_part()
{
    const int part = CurrentWorkshopPart();
    return part < 0 ? nullptr : &gCurrentStyleSettings.parts[part];
}

// Which of the four slider buttons of a row `button` is, and its row; -1 for none.
SInt32 which_of(HIViewRef button, const ElementOpacityButtons** row = nullptr)
{
    for (const ElementOpacityButtons& r : gElementOpacityRows) {
        const HIViewRef views[4] = { r.start, r.end, r.fuzziness, r.noise };
        for (SInt32 k = 0; k < 4; ++k)
            if (button && views[k] == button) {
                if (row)
                    *row = &r;
                return k;
            }
    }
    return -1;
}

SInt32 read_value(HIViewRef button)
{
    SInt32 shade = 0;
    // Saturation buttons are tried first. Any other button goes to the row lookup, where an
    // unknown one yields -1 and reads as 0.
    if (const SInt32 kind = saturation_kind(button, &shade)) {
        const LightingRec& r = EffectRecord(kind);
        return shade ? r.loLightSaturation : r.hiLightSaturation;
    }
    return ReadOpacityRowValue(which_of(button));
}

// Without a mask the opacity is one value: start and end move together.
HIViewRef linked_button(HIViewRef button)
{
    const ElementOpacityButtons* row = nullptr;
    const SInt32 which = which_of(button, &row);
    const CurrentStylePart* p = edited_part();
    // The row stays null for a button outside the opacity rows, such as a saturation button, which
    // therefore has no partner.
    if (!row || !p || p->opacity.maskIndex() != 0)
        return nullptr;
    return which == kStart ? row->end : which == kEnd ? row->start : nullptr;
}

// The workshop's edit is taken by the selected object at once, the element switched on
// first so that what is edited is drawn.
void apply_edit(HIViewRef button)
{
    SyncWorkshopAfterSliderPopup(button ? GetControlOwner(button) : nullptr);
    ApplyTileSettingsToActiveObject(true);
}

// A saturation edit switches its effect on first, so that what is edited is drawn.
bool store_saturation(HIViewRef button, SInt16 v)
{
    SInt32 shade = 0;
    const SInt32 kind = saturation_kind(button, &shade);
    if (!kind)
        return false;
    // The current effect is switched on only if it is the one this button belongs to; otherwise
    // just the value is stored.
    if (gWorkshopEffectKind == UInt32(kind))
        (void)EnsureCurrentEffectOn(); // true only says the effect was off until now
    LightingRec& r = EffectRecord(kind);
    (shade ? r.loLightSaturation : r.hiLightSaturation) = v < 0 ? 0 : v > 100 ? 100 : v;
    apply_edit(button);
    return true;
}

// The opacity start or end goes through the element's editing copy, stored back whole:
// without a mask the opacity is one value, so start and end move together.
void store_opacity_value(SInt32 which, UInt16 value)
{
    // Loading comes first because the whole copy is written back: without it, values left from an
    // earlier edit would overwrite the element's opacity.
    LoadOpacityForEditing();
    OpacityInfo& o = gOpacityBeingEdited;
    // With mask 0, storing 40 as the start gives 40 and 40; with mask 5 the end keeps its value.
    if (o.maskIndex() == 0) {
        o.set_startValue(value);
        o.set_endValue(value);
    } else if (which == kStart) {
        o.set_startValue(value);
    } else {
        o.set_endValue(value);
    }
    StoreOpacityFromEditing();
}

void store_value(HIViewRef button, SInt16 v, SliderPopupStore, SliderPopupButtonData*)
{
    // A saturation store has already applied itself, so the edit must not be applied again below.
    if (store_saturation(button, v))
        return;
    CurrentStylePart* p = edited_part();
    if (!p)
        return;
    // The limits are tested while the value is still signed: -5 becomes 0, whereas converting
    // first would give 65531 and then 100.
    const UInt16 value = UInt16(v < 0 ? 0 : v > 100 ? 100 : v);
    switch (which_of(button)) {
    case kStart:
    case kEnd:
        store_opacity_value(which_of(button), value);
        break;
    case kFuzziness: p->fuzziness = SInt16(value); break;
    case kNoise: p->noise.set_noiseValue(value); break;
    // An unknown button leaves before apply_edit, so nothing is applied.
    default: return;
    }
    apply_edit(button);
}

// All slider buttons, saturation included, get the same 0 to 100 range and callbacks. Null is
// returned if the button could not be made, and the table slot then stays empty.
HIViewRef slider_button(HIViewRef pane, const Rect& r, const char* command)
{
    HIViewRef button = CreateSliderPopupButton(&r, WorkshopCommandID(command), pane, true);
    if (!button)
        return nullptr;
    SliderPopupBinding binding;
    binding.minimum = 0;
    binding.maximum = 100;
    binding.read = read_value;
    binding.store = store_value;
    binding.linked = linked_button;
    SetSliderPopupBinding(button, binding);
    return button;
}

SInt16 read_mask()
{
    const CurrentStylePart* p = edited_part();
    return p ? SInt16(p->opacity.maskIndex()) : 0;
}

// A new mask ramps from opaque to clear; no mask is opaque throughout.
void store_mask(SInt16 index)
{
    CurrentStylePart* p = edited_part();
    // An index outside 0 to 24 is ignored, not limited to the nearest one.
    if (!p || index < 0 || index > 24)
        return;
    LoadOpacityForEditing();
    // Every pick resets the ramp: mask 5 gives start 100 and end 0, mask 0 gives 100 and 100,
    // which keeps both ends equal as the linked buttons expect.
    gOpacityBeingEdited.set_maskIndex(UInt16(index));
    gOpacityBeingEdited.set_startValue(100);
    gOpacityBeingEdited.set_endValue(index == 0 ? 100 : 0);
    StoreOpacityFromEditing();
    // The store callback receives only an index, so the button comes from the global popup state.
    apply_edit(gCurrentPopupButton);
}

LightingRec& bump_record() { return gCurrentStyleSettings.extraStyleInfo.textureRecord; }

// Only the low 16 bits of the image ID are reported, read as a signed number.
SInt16 read_bump() { return SInt16(bump_record().bumpTexture.imageID & 0xFFFF); }

void store_bump(SInt16 index)
{
    if (index < 0 || index > 24)
        return;
    bump_record().bumpTexture.imageID = index;
    if (gWorkshopEffectKind == 3)
        (void)EnsureCurrentEffectOn(); // true only says the bump was off until now
    ApplyTileSettingsToActiveObject(true);
}

}

SInt32 ReadOpacityRowValue(SInt32 which)
{
    const CurrentStylePart* p = edited_part();
    if (!p)
        return 0;
    switch (which) {
    case kStart: return SInt32(p->opacity.startValue());
    case kEnd: return SInt32(p->opacity.endValue());
    case kFuzziness: return p->fuzziness;
    case kNoise: return SInt32(p->noise.noiseValue());
    default: return 0;
    }
}

void MakeElementOpacityRow(HIViewRef pane, const Rect* r, SInt32 first, SInt32 row, const char* const commands[5])
{
    if (row < 0 || row >= 6 || !pane)
        return;
    ElementOpacityButtons& b = gElementOpacityRows[row];
    b.mask = CreateOpacityMaskPopupButton(&r[first], WorkshopCommandID(commands[0]), pane);
    b.start = slider_button(pane, r[first + 1], commands[1]);
    b.end = slider_button(pane, r[first + 2], commands[2]);
    b.fuzziness = slider_button(pane, r[first + 3], commands[3]);
    b.noise = slider_button(pane, r[first + 4], commands[4]);
    // This has to follow the making of the start and end buttons, since their references are
    // handed over here.
    if (b.mask)
        SetOpacityMaskPaneButtons(b.mask, b.start, b.end);
    BindWorkshopGridPopups();
}

void DrawOpacityRowCaptions(const Rect* r, SInt32 first, const Rect& at)
{
    const Rect& start = r[first + 1];
    DrawWorkshopCaption(393, SInt16(at.left + start.left), SInt16(at.top + start.top - 16), 80);
    static const SInt16 kNames[4] = { 145, 146, 132, 133 };
    // Captions sit 2 to the right of each button and 1 below its top; the end and noise captions
    // get the wider 42, the others 26.
    for (SInt32 k = 0; k < 4; ++k) {
        const Rect& b = r[first + 1 + k];
        DrawWorkshopCaption(kNames[k], SInt16(at.left + b.right + 2), SInt16(at.top + b.top + 1), k % 2 ? 42 : 26);
    }
}

void MakeBumpMapButton(HIViewRef pane, const Rect& r)
{
    if (pane)
        gBumpMapButton = CreateBumpMapPopupButton(&r, WorkshopCommandID("OBBM"), pane);
    BindWorkshopGridPopups();
}

void MakeEffectSaturationButtons(HIViewRef pane, const Rect& hi, const Rect& lo, SInt32 kind)
{
    if (!pane || kind < 1 || kind > 4)
        return;
    gEffectSaturationButtons[kind - 1][0] = slider_button(pane, hi, "OOIO");
    gEffectSaturationButtons[kind - 1][1] = slider_button(pane, lo, "OOOO");
}

// Bindings are made per grid, not per button, so repeating this call for each new row sets the
// same callbacks again.
void BindWorkshopGridPopups()
{
    GridPopupBinding mask;
    mask.read = read_mask;
    mask.store = store_mask;
    SetGridPopupBinding(kOpacityMaskGrid, mask);
    GridPopupBinding bump;
    bump.read = read_bump;
    bump.store = store_bump;
    SetGridPopupBinding(kBumpMapGrid, bump);
}

void lv::forget_opacity_rows()
{
    // Only the references are cleared; no control is disposed of here. Later lookups then find no
    // button.
    for (ElementOpacityButtons& r : gElementOpacityRows)
        r = {};
    gBumpMapButton = nullptr;
    for (auto& pair : gEffectSaturationButtons)
        pair[0] = pair[1] = nullptr;
}
