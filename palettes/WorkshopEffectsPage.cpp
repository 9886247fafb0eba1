/*
 * Runs the workshop page on which emboss, bevel, bump and gloss are switched on and edited.
 * BuildEffectsPage makes four overlaid panes, of which ShowCurrentEffectPane shows the one for
 * gWorkshopEffectKind. Checks and sliders write straight into gCurrentStyleSettings, and
 * RefreshEffectsPage carries the settings back into the controls. Effect kinds run from 1 to 4
 * while the control arrays run from 0, hence the kind - 1 throughout. The page must be built
 * before the other functions have controls to work on.
 */
#include "palettes/WorkshopEffectsPage.h"

#include "palettes/StyleWorkshop.h"
#include "palettes/StyleWorkshopWindow.h"
#include "palettes/WorkshopControls.h"
#include "palettes/WorkshopLayouts.h"
#include "palettes/WorkshopLiveApply.h"
#include "palettes/WorkshopOpacityButtons.h"
#include "palettes/WorkshopPages.h"
#include "platform/core/FixMath.h"
#include "views/CustomPopupButton.h"

// Null until the page is built and again after lv::forget_effects_page; RefreshEffectsPage does
// nothing while it is null.
ControlRef gEffectsPagePane = nullptr;
ControlRef gEffectChecks[4] = {};
ControlRef gEffectTabRadios[4] = {};
ControlRef gEffectPanes[4] = {};
ControlRef gEffectDepthSliders[4] = {};
ControlRef gEffectDepthTexts[4] = {};
HIViewRef gEffectForeButtons[4] = {}, gEffectBackButtons[4] = {};

namespace {

CurrentStyleSettings& s() { return gCurrentStyleSettings; }

// Returns a reference, so the same call reads the switch and sets it. Kind 3, labelled Bump on the
// page, is the texture effect in the settings.
UInt8& effect_bit(SInt32 kind)
{
    switch (kind) {
    case 1: return s().doEmboss;
    case 2: return s().doBevel;
    case 3: return s().doTexture;
    default: return s().doGloss;
    }
}

}

// The reference points into the current settings, so a write through it changes the style at once.
LightingRec& EffectRecord(SInt32 kind)
{
    ExtraStyleInfo& x = s().extraStyleInfo;
    switch (kind) {
    case 1: return x.embossRecord;
    case 2: return x.bevelRecord;
    case 3: return x.textureRecord;
    default: return x.glossRecord;
    }
}

namespace {

// Gloss keeps its width as a whole number, the other effects as a 16.16 Fixed that is rounded:
// 0x00028000, or 2.5, shows as 3. Only the highlight width is read, as the slider writes the same
// value to both widths.
SInt32 depth_of(SInt32 kind)
{
    const LightingRec& r = EffectRecord(kind);
    return kind == 4 ? r.glossInfo.glossWidth : FixRound(r.hiLightWidth);
}

// Runs after the box has toggled itself. Switching an effect on also brings its pane forward;
// switching it off leaves the shown pane alone, so its values can still be seen.
void take_check(SInt32 kind)
{
    if (WorkshopValue(gEffectChecks[kind - 1])) {
        effect_bit(kind) = 1;
        ValidateEffectDrawPriorities();
        if (gWorkshopEffectKind != UInt32(kind)) {
            gWorkshopEffectKind = UInt32(kind);
            ShowCurrentEffectPane();
        }
    } else {
        effect_bit(kind) = 0;
    }
}

OSStatus tab_radio_hit(EventHandlerCallRef, EventRef, void* userData)
{
    // The pointer carries the effect kind itself, 1 to 4, and is not an address.
    const auto kind = UInt32(reinterpret_cast<intptr_t>(userData));
    if (kind != gWorkshopEffectKind) {
        gWorkshopEffectKind = kind;
        ShowCurrentEffectPane();
    }
    return eventNotHandledErr;
}

// gEffectsPageRects does double duty: entry 0 is the frame of the tab area, and the entries from 1
// on are the emboss pane's layout. The other tables are read from entry 1 as well, so an index
// means the same in each up to entry 5.
const Rect* pane_rects(SInt32 kind)
{
    switch (kind) {
    case 1: return gEffectsPageRects;
    case 2: return gBevelPaneRects;
    case 3: return gBumpPaneRects;
    default: return gGlossPaneRects;
    }
}

// The captions of an effect pane, in the window's port: "Saturation" over its two
// saturation buttons and each one's name at its right.
OSStatus draw_effect_pane(EventHandlerCallRef, EventRef, void* userData)
{
    const auto kind = SInt32(reinterpret_cast<intptr_t>(userData));
    ControlRef pane = gEffectPanes[kind - 1];
    if (!pane)
        return noErr;
    const Rect at = WorkshopViewRectInWindow(pane);
    const Rect* r = pane_rects(kind);
    // The bump pane has its map button in entry 6, which pushes its two saturation buttons to 7
    // and 8. BuildEffectsPage makes the same choice, and the two must agree or the captions miss
    // the buttons.
    const Rect& hi = kind == 3 ? r[7] : r[6];
    const Rect& lo = kind == 3 ? r[8] : r[7];
    // The caption box is 16 high, so starting 16 above the button makes it end at the button's top
    // edge.
    DrawWorkshopCaption(395, SInt16(at.left + hi.left), SInt16(at.top + hi.top - 16), 100);
    DrawWorkshopCaption(396, SInt16(at.left + hi.right + 2), SInt16(at.top + hi.top + 1), 36);
    DrawWorkshopCaption(397, SInt16(at.left + lo.right + 2), SInt16(at.top + lo.top + 1), 36);
    return noErr;
}

}

void BuildEffectsPage(WindowRef window)
{
    const Rect page = gWorkshopPageRects[0];
    // The frame has the page's size but starts at 0, 0, because it is measured inside the page
    // container.
    gEffectsPagePane = MakeWorkshopPane(window, gWorkshopPageContainer,
        { 0, 0, SInt16(page.bottom - page.top), SInt16(page.right - page.left) });
    if (!gEffectsPagePane)
        return;
    const Rect tabs = gEffectsPageRects[0];
    static const char* const kNames[4] = { "Emboss", "Bevel", "Bump", "Gloss" };
    static const char* const kChecks[4] = { "EMCK", "BVCK", "BPCK", "GLCK" };
    static const EventTypeSpec kHit = { kEventClassControl, kEventControlHit };
    for (int k = 0; k < 4; ++k) {
        // Columns are 70 apart and the controls 68 wide, which leaves a gap of 2. The third column
        // (k = 2) starts 8 + 140 = 148 right of the tab area's edge.
        const SInt16 left = SInt16(tabs.left + 8 + 70 * k);
        gEffectChecks[k] = MakeWorkshopCheck(window, gEffectsPagePane,
            { SInt16(tabs.top - 56), left, SInt16(tabs.top - 38), SInt16(left + 68) }, kNames[k], WorkshopCommandID(kChecks[k]),
            effect_bit(k + 1));
        gEffectTabRadios[k] = MakeWorkshopRadio(window, gEffectsPagePane,
            { SInt16(tabs.top - 30), left, SInt16(tabs.top - 10), SInt16(left + 68) }, "Edit", 0, k == 0 ? 1 : 0);
        if (gEffectTabRadios[k])
            InstallControlEventHandler(gEffectTabRadios[k], tab_radio_hit, 1, &kHit,
                reinterpret_cast<void*>(intptr_t(k + 1)), nullptr);
    }
    const Rect content = { SInt16(tabs.top + 28), SInt16(tabs.left + 2), SInt16(tabs.bottom - 2), SInt16(tabs.right - 2) };
    // The tables are adjusted to the pane's origin before the loop below reads them, since
    // controls are placed relative to their pane. Entry 0 is not included, as it describes the tab
    // area and not a control in a pane.
    OffsetLayoutEntries(gEffectsPageRects, 1, 12, content.left, content.top);
    OffsetLayoutEntries(gBevelPaneRects, 1, 12, content.left, content.top);
    OffsetLayoutEntries(gBumpPaneRects, 1, 13, content.left, content.top);
    OffsetLayoutEntries(gGlossPaneRects, 1, 15, content.left, content.top);
    // One action serves the four sliders; EffectSliderAction tells them apart by comparing the
    // control.
    ControlActionUPP action = NewControlActionUPP(EffectSliderAction);
    for (SInt32 kind = 1; kind <= 4; ++kind) {
        ControlRef pane = MakeWorkshopPane(window, gEffectsPagePane, content);
        gEffectPanes[kind - 1] = pane;
        const Rect* r = pane_rects(kind);
        for (HIViewRef* button : { &gEffectForeButtons[kind - 1], &gEffectBackButtons[kind - 1] }) {
            // The loop walks over the addresses of two array slots, and the address tells which
            // swatch is being made. That choice settles the layout entry, the command and the role
            // together.
            const bool fore = button == &gEffectForeButtons[kind - 1];
            *button = CreateCustomPopupButton(fore ? &r[1] : &r[2], WorkshopCommandID(fore ? "EFHC" : "EFSC"), pane);
            if (*button) {
                CustomPopupButtonRole role;
                role.kind = fore ? kSwatchForeColor : kSwatchBackColor;
                role.page = 2;
                SetCustomPopupButtonRole(*button, role);
            }
        }
        MakeWorkshopText(window, pane, r[5], kind == 4 ? "Gloss width" : "Depth");
        gEffectDepthSliders[kind - 1] = MakeWorkshopSlider(window, pane, r[3], depth_of(kind), 0, 40, action);
        // Just a starting text; RefreshEffectsPage puts in the real depth.
        gEffectDepthTexts[kind - 1] = MakeWorkshopText(window, pane, r[4], "0 pt");
        if (kind == 3)
            MakeBumpMapButton(pane, r[6]);
        // The bump pane's map button takes the slot the other panes give their highlight.
        MakeEffectSaturationButtons(pane, kind == 3 ? r[7] : r[6], kind == 3 ? r[8] : r[7], kind);
        InstallWorkshopDrawHandler(pane, draw_effect_pane, reinterpret_cast<void*>(intptr_t(kind)));
    }
    ShowCurrentEffectPane();
    // Makers show what they create, so the finished page has to be hidden explicitly.
    ShowWorkshopControl(gEffectsPagePane, false);
}

// An effect kind outside 1 to 4 shows the emboss pane, without changing gWorkshopEffectKind. The
// other panes are hidden before the chosen one is shown, as they share one frame and would
// overlap. The radios are separate controls, so each is set here to keep exactly one on.
void ShowCurrentEffectPane()
{
    const UInt32 kind = gWorkshopEffectKind >= 1 && gWorkshopEffectKind <= 4 ? gWorkshopEffectKind : 1;
    SelectLightingRecForEffectKind();
    for (UInt32 k = 1; k <= 4; ++k) {
        if (k != kind)
            ShowWorkshopControl(gEffectPanes[k - 1], false);
        SetWorkshopValue(gEffectTabRadios[k - 1], k == kind ? 1 : 0);
    }
    ShowWorkshopControl(gEffectPanes[kind - 1], true);
}

void RefreshEffectsPage()
{
    // Page 2 is this one; the same number is given to the swatches as their role's page.
    if (gWorkshopPage != 2 || !gEffectsPagePane)
        return;
    // Every control of the page follows the loaded style, not only the emboss and bevel ones.
    for (SInt32 kind = 1; kind <= 4; ++kind) {
        SetWorkshopValue(gEffectChecks[kind - 1], effect_bit(kind));
        SetWorkshopValue(gEffectDepthSliders[kind - 1], depth_of(kind));
        SetWorkshopNumberText(gEffectDepthTexts[kind - 1], depth_of(kind), " pt");
        if (gEffectForeButtons[kind - 1])
            HIViewSetNeedsDisplay(gEffectForeButtons[kind - 1], true);
        if (gEffectBackButtons[kind - 1])
            HIViewSetNeedsDisplay(gEffectBackButtons[kind - 1], true);
    }
    SelectLightingRecForEffectKind();
    // The light dial's angles follow the record of the current effect, so they are copied after
    // that record has been selected.
    if (gWorkshopLightingRec) {
        gLightDialElevation = gWorkshopLightingRec->elevation;
        gLightDialAzimuth = gWorkshopLightingRec->azimuth;
    }
    ShowCurrentEffectPane();
}

// Returns true only when the effect was off and has been switched on here; an effect already on is
// left alone, and the page is not refreshed.
Boolean EnsureCurrentEffectOn()
{
    const SInt32 kind = gWorkshopEffectKind >= 1 && gWorkshopEffectKind <= 3 ? SInt32(gWorkshopEffectKind) : 4;
    if (effect_bit(kind))
        return false;
    effect_bit(kind) = 1;
    ValidateEffectDrawPriorities();
    RefreshEffectsPage();
    return true;
}

// The four priorities must be 1 to 4 with each used once. Each valid one sets its bit, and bits 1
// to 4 together make 0x1E. With 4, 3, 1, 1 the result is 0x1A, so bit 2 is missing and the whole
// set goes back to the defaults: emboss 4, bevel 3, texture 1, gloss 2. As there are four records,
// a duplicate or an out-of-range value always leaves a bit unset.
void ValidateEffectDrawPriorities()
{
    ExtraStyleInfo& x = s().extraStyleInfo;
    LightingRec* records[4] = { &x.embossRecord, &x.bevelRecord, &x.textureRecord, &x.glossRecord };
    unsigned seen = 0;
    for (LightingRec* r : records) {
        const unsigned p = r->drawPriority();
        if (p >= 1 && p <= 4)
            seen |= 1u << p;
    }
    if (seen == 0x1E)
        return;
    static const UInt16 kDefaults[4] = { 4, 3, 1, 2 };
    for (int i = 0; i < 4; ++i)
        records[i]->set_drawPriority(kDefaults[i]);
}

void TakeEmbossCheck() { take_check(1); }
void TakeBevelCheck() { take_check(2); }
void TakeBumpCheck() { take_check(3); }
void TakeGlossCheck() { take_check(4); }

void EffectSliderAction(ControlRef control, ControlPartCode part)
{
    // Only a drag of the slider's thumb counts; other parts are ignored.
    if (part != kControlIndicatorPart)
        return;
    for (SInt32 kind = 1; kind <= 4; ++kind) {
        if (control != gEffectDepthSliders[kind - 1])
            continue;
        if (gWorkshopEffectKind != UInt32(kind)) {
            gWorkshopEffectKind = UInt32(kind);
            SelectLightingRecForEffectKind();
        }
        EnsureCurrentEffectOn();
        const SInt32 v = GetControl32BitValue(control);
        LightingRec& r = EffectRecord(kind);
        if (kind == 4) {
            r.glossInfo.glossWidth = SInt16(v);
        } else {
            // Both edges get the same width, stored as Fixed: 12 becomes 0x000C0000. The slider's
            // range of 0 to 40 keeps the value well within what Fixed and SInt16 hold.
            r.hiLightWidth = Long2Fix(v);
            r.loLightWidth = Long2Fix(v);
        }
        SetWorkshopNumberText(gEffectDepthTexts[kind - 1], v, " pt");
        SetWorkshopValue(gEffectChecks[kind - 1], 1);
        RedrawWorkshopPreview(false);
    }
}

// Drops the references without disposing of the controls. The null pane then makes
// RefreshEffectsPage return early, and the shared setters skip null controls.
void lv::forget_effects_page()
{
    gEffectsPagePane = nullptr;
    // The comma after the first chain of assignments joins both chains into one statement, so the
    // loop covers the swatch buttons too.
    for (int k = 0; k < 4; ++k)
        gEffectChecks[k] = gEffectTabRadios[k] = gEffectPanes[k] = gEffectDepthSliders[k] = gEffectDepthTexts[k] = nullptr,
        gEffectForeButtons[k] = gEffectBackButtons[k] = nullptr;
}
