/*
 * Dispatches the four-character commands of the workshop's controls to the page operations and
 * keeps the fill, outline and inline stroke modes consistent with each other. Most helpers choose
 * between main and shadow settings by gWorkshopPage at the moment of the call, not by the command
 * that arrived. The stroke setters write the settings first, then the radios, then refresh the
 * page, and last, if asked, apply the result to the active object.
 */
#include "palettes/workshop/WorkshopCommands.h"

#include "cocoa/CocoaServices.h"
#include "model/SelectionQueries.h"
#include "palettes/popups/ColorPopup.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/workshop/WorkshopPopupState.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "palettes/workshop/StyleWorkshopWindow.h"
#include "palettes/workshop/WorkshopControls.h"
#include "palettes/workshop/WorkshopEffectsPage.h"
#include "palettes/workshop/WorkshopLiveApply.h"
#include "palettes/workshop/WorkshopMainPage.h"
#include "palettes/workshop/WorkshopShadowPage.h"

namespace {

// Packs the first character into the highest byte, so "SHOF" gives 0x53484F46. The array length of
// 5 admits only four characters plus the terminator, and constexpr lets the result serve as a case
// label.
constexpr UInt32 cmd(const char (&c)[5])
{
    return (UInt32(UInt8(c[0])) << 24) | (UInt32(UInt8(c[1])) << 16) | (UInt32(UInt8(c[2])) << 8) | UInt32(UInt8(c[3]));
}

// Any page but 0 counts as the shadow side in the helpers below, the effects page included.
bool main_page() { return gWorkshopPage == 0; }

CurrentStyleSettings& s() { return gCurrentStyleSettings; }

// These accessors return references, so assigning to the call writes straight into the current
// page's field.
UInt8& fill_is_stroke() { return main_page() ? s().fillIsStroke : s().shadowFillIsStroke; }
UInt8& outline_is_stroke() { return main_page() ? s().outlineIsStroke : s().shadowOutlineIsStroke; }
SInt32& inline_stroke_type() { return main_page() ? s().inlineStrokeType : s().shadowInlineStrokeType; }
SInt16 fill_setting() { return s().parts[main_page() ? kPartMainFill : kPartShadowFill].partValue; }

void refresh_after_stroke_change()
{
    // The tabs are tested for null, so this may run before they exist.
    if (main_page()) {
        if (gElementTabs)
            HIViewSetNeedsDisplay(gElementTabs, true);
        RefreshCurrentElementPane(true);
    } else {
        if (gShadowElementTabs)
            HIViewSetNeedsDisplay(gShadowElementTabs, true);
        RefreshShadowPageControls(true);
    }
}

void apply() { ApplyTileSettingsToActiveObject(true); }

// With shadow fill type 5 the outline and inline setters return before touching settings, radios
// or the object.
bool shadow_block() { return !main_page() && s().shadowFillType == 5; }

// The outline centred on the edge goes with a centred inline; off, a fill that is off
// no longer draws as a stroke either.
void set_outline_stroke(bool on)
{
    outline_is_stroke() = on ? 1 : 0;
    // Switching off leaves the inline type alone. The fill's stroke flag is cleared only when the
    // fill setting is 0; a fill that is on keeps drawing as a stroke.
    if (on)
        inline_stroke_type() = 1;
    else if (fill_setting() == 0)
        fill_is_stroke() = 0;
}

void effect_image(ControlRef check, void (*take)())
{
    // The check is set before its handler runs, so a click on the image takes the same route as
    // ticking the check, whatever its state was.
    SetWorkshopValue(check, 1);
    take();
}

}

void SetFillIsStroke(Boolean on, Boolean doApply)
{
    if (on) {
        // Shadow types above 4 fall back to 1, while 4 is kept. This also ends the type 5 block on
        // the outline and inline setters.
        if (!main_page() && s().shadowFillType > 4)
            s().shadowFillType = 1;
        // A stroked fill brings the centred outline and centred inline with it; the three are set
        // together.
        outline_is_stroke() = 1;
        fill_is_stroke() = 1;
        inline_stroke_type() = 1;
        SInt16& thickness = s().parts[main_page() ? kPartMainFill : kPartShadowFill].thickness;
        // A width of 0 or 41 becomes 1, while 40 is kept.
        if (thickness == 0 || thickness > 40)
            thickness = 1;
    } else {
        // Only the fill flag is cleared; the outline and inline stay centred as they were.
        fill_is_stroke() = 0;
    }
    if (main_page())
        SetFillStrokeRadios(on ? 1 : 0);
    else
        SetShadowFillStrokeRadios(on ? 1 : 0);
    refresh_after_stroke_change();
    if (doApply)
        apply();
}

void SetOutlineIsStroke(Boolean on, Boolean doApply)
{
    if (shadow_block())
        return;
    set_outline_stroke(on);
    if (main_page())
        SetOutlinePositionRadios(on ? 1 : 0);
    else
        SetShadowOutlinePositionRadios(on ? 1 : 0);
    refresh_after_stroke_change();
    if (doApply)
        apply();
}

void SetInlineStrokeType(SInt32 type, Boolean doApply)
{
    if (shadow_block())
        return;
    // Type 1 centres both outline and inline; types 0 and 2 take the outline off centre.
    set_outline_stroke(type == 1);
    // The helper can only write 1 to the inline type, so the other values are stored here.
    if (type != 1)
        inline_stroke_type() = type;
    if (main_page()) {
        SetOutlinePositionRadios(type == 1 ? 1 : 0);
        SetInlinePositionRadios(type);
    } else {
        SetShadowInlinePositionRadios(type);
    }
    refresh_after_stroke_change();
    if (doApply)
        apply();
}

void ReverseCurrentFill()
{
    // Pages above 1 have no blend to reverse.
    if (gWorkshopPage > 1)
        return;
    const bool mainPage = main_page();
    const SInt16 type = mainPage ? s().mainFillType : s().shadowFillType;
    SInt16& direction = mainPage ? s().mainFillDirection : s().shadowFillDirection;
    if (type == 2) {
        // Half a turn, wrapped at a full circle: 0 becomes 180 and 270 becomes 90. Each call turns
        // the blend again.
        direction = SInt16((direction + 180) % 360);
        if (mainPage) {
            if (gElementTabs)
                HIViewSetNeedsDisplay(gElementTabs, true);
            RefreshCurrentElementPane(false);
        } else {
            if (gShadowElementTabs)
                HIViewSetNeedsDisplay(gShadowElementTabs, true);
            RefreshShadowPageControls(false);
        }
    } else if (type == 4) {
        // Unlike the directed blend, this follows the state of the reverse check, so a repeated
        // call with the same check gives the same value.
        const bool reversed = mainPage ? GetReverseCheckValue() != 0 : IsShadowReverseChecked();
        (mainPage ? s().mainInOut : s().shadowInOut) = reversed ? 2 : 1;
    } else {
        // Other fill types leave early and so skip the preview redraw.
        return;
    }
    RedrawWorkshopPreview(false);
}

void RefreshWorkshopPageView(Boolean value)
{
    // The effects page has no branch of its own and takes the shadow one.
    if (gWorkshopPage == 0) {
        if (gElementTabs)
            HIViewSetNeedsDisplay(gElementTabs, true);
        RefreshCurrentElementPane(value);
    } else {
        if (gShadowElementTabs)
            HIViewSetNeedsDisplay(gShadowElementTabs, true);
        RefreshShadowPageControls(value);
    }
}

void SyncWorkshopAfterSliderPopup(WindowRef owner)
{
    // Popups owned by other windows are ignored, and the null test must stay ahead of the
    // GetWindowRef call.
    if (!gStyleWorkshopWindow || owner != gStyleWorkshopWindow->GetWindowRef())
        return;
    if (gWorkshopPage == 0)
        EnsureCurrentElementOn();
    else if (gWorkshopPage == 1)
        SyncShadowPageAfterEdit();
}

void SetElementSettingFromColorChoice(Boolean a, Boolean b)
{
    // Only a set with b clear gives 2; both set, or a clear, gives 1.
    const SInt16 value = a && !b ? 2 : 1;
    gCurElementSettingCache = value;
    SetCurrentElementSetting(value);
}

Boolean RouteWorkshopCommand(UInt32 command)
{
    // The text container being edited hands its partner over first, so the edit lands
    // on the object that draws.
    ActivateTextContainerPartner();
    switch (command) {
    // The toggle stores the new state first; apply then carries it to the active object.
    case cmd("OFOO"): ToggleFillElement(); apply(); return true;
    case cmd("OINL"): ToggleInlineElement(); apply(); return true;
    case cmd("OOUT"): ToggleOutlineElement(); apply(); return true;
    case cmd("SFOO"): HandleShadowFillCheck(); apply(); return true;
    case cmd("SINL"): HandleShadowInlineCheck(); apply(); return true;
    case cmd("SOUT"): HandleShadowOutlineCheck(); apply(); return true;
    case cmd("OFUC"): TakeFillUseColorCheck(); return true;
    case cmd("OFSH"): TakeFillShaderCheck(); return true;
    case cmd("OFTI"): TakeFillTextureCheck(); return true;
    case cmd("OIUC"): TakeInlineUseColorCheck(); return true;
    case cmd("OISH"): TakeInlineShaderCheck(); return true;
    case cmd("OITI"): TakeInlineTextureCheck(); return true;
    case cmd("OOUC"): TakeOutlineUseColorCheck(); return true;
    case cmd("OOSH"): TakeOutlineShaderCheck(); return true;
    case cmd("OOTI"): TakeOutlineTextureCheck(); return true;
    // The first argument is the element: 0 fill, 1 inline, 2 outline. The second is false for the
    // BA codes and true for the TI ones.
    case cmd("SFBA"): HandleShadowSourceRadio(0, false); return true;
    case cmd("SFTI"): HandleShadowSourceRadio(0, true); return true;
    case cmd("SIBA"): HandleShadowSourceRadio(1, false); return true;
    case cmd("SITI"): HandleShadowSourceRadio(1, true); return true;
    case cmd("SOBA"): HandleShadowSourceRadio(2, false); return true;
    case cmd("SOTI"): HandleShadowSourceRadio(2, true); return true;
    // Both pages' codes share a case because the setter itself looks at gWorkshopPage.
    case cmd("OFKF"): case cmd("SFKF"): SetFillIsStroke(false, true); return true;
    case cmd("OFKS"): case cmd("SFKS"): SetFillIsStroke(true, true); return true;
    case cmd("OIKI"): case cmd("SIKI"): SetInlineStrokeType(0, true); return true;
    case cmd("OIKC"): case cmd("SIKC"): SetInlineStrokeType(1, true); return true;
    case cmd("OIKO"): case cmd("SIKO"): SetInlineStrokeType(2, true); return true;
    case cmd("OOKC"): case cmd("SOKC"): SetOutlineIsStroke(true, true); return true;
    case cmd("OOKO"): case cmd("SOKO"): SetOutlineIsStroke(false, true); return true;
    case cmd("MFKC"): SelectMainFillKind(1); return true;
    case cmd("MFKB"): SelectMainFillKind(2); return true;
    case cmd("MFKP"): SelectMainFillKind(3); return true;
    case cmd("MFKI"): SelectMainFillKind(4); return true;
    // The main page's arrows and dial carry 'MFDR'; the shadow page's their own 'SFDR'.
    case cmd("MFDR"): TakeDirectionFromDial(); return true;
    case cmd("SFDR"): HandleShadowDirectionDial(); return true;
    case cmd("SHOF"): HandleShadowOffsetDial(); return true;
    case cmd("REVS"): ReverseCurrentFill(); return true;
    case cmd("SWFP"):
        // The shader is switched off and the new type stored before the page is refreshed, so the
        // pane, radios and checks reload from finished settings.
        s().shaderFillInfo.set_fillShader_OnOff(0);
        s().mainFillType = SInt16(WorkshopValue(gFillTypeMenuPopup));
        TakeFillTypeFromPopup();
        RefreshWorkshopPageView(true);
        RefreshFillKindRadios();
        RefreshFillSourceChecks();
        return true;
    case cmd("SWIO"):
        // The popup's value is its item number, counted from 1, and is stored as it stands.
        s().mainInOut = SInt16(WorkshopValue(gFillInOutPopup));
        TakeInOutFromPopup();
        RefreshWorkshopPageView(true);
        return true;
    case cmd("SSFP"): HandleShadowFillTypePopup(); RefreshShadowPageControls(true); return true;
    case cmd("SSIO"): case cmd("SIOS"): HandleShadowSubKindPopup(); RefreshShadowPageControls(true); return true;
    case cmd("SHOO"): HandleShadowOnOffCheck(); return true;
    case cmd("SHPS"): HandleShadowPositionButton(); return true;
    case cmd("SHDP"): HandleShadowKindRadio(1); return true;
    case cmd("SHCT"): HandleShadowKindRadio(2); return true;
    case cmd("SHBK"): HandleShadowKindRadio(3); return true;
    case cmd("SHZM"): HandleShadowKindRadio(4); return true;
    // The index into gEffectChecks must match the handler beside it: 0 emboss, 1 bevel, 2 bump, 3
    // gloss.
    case cmd("EMIC"): effect_image(gEffectChecks[0], TakeEmbossCheck); apply(); return true;
    case cmd("BVIC"): effect_image(gEffectChecks[1], TakeBevelCheck); apply(); return true;
    case cmd("BPIC"): effect_image(gEffectChecks[2], TakeBumpCheck); apply(); return true;
    case cmd("GLIC"): effect_image(gEffectChecks[3], TakeGlossCheck); apply(); return true;
    case cmd("EMCK"): TakeEmbossCheck(); apply(); return true;
    case cmd("BVCK"): TakeBevelCheck(); apply(); return true;
    case cmd("BPCK"): TakeBumpCheck(); apply(); return true;
    case cmd("GLCK"): TakeGlossCheck(); apply(); return true;
    case cmd("SHCP"): ShowColorPanelForWorkshop(); return true;
    // Claimed with no action, so these codes are not passed on.
    case cmd("BEEP"): case cmd("OBBC"): case cmd("OBFC"): case cmd("SSFO"): return true;
    // By now the text container partner has been activated even for a command that is not the
    // workshop's.
    default: return false;
    }
}
