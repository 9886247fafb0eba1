#include "cocoa/ColorPanelBridge.h"

#include "cocoa/text/PlainFunctionBridge.h"
#include "cocoa/TextEditorWindow.h"
#include "cocoa/TypesettingPalette.h"
#include "cocoa/ZQTextView.h"
#include "cocoa/text/ZQController.h"
#include "model/SelectionQueries.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectKinds.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "palettes/workshop/WorkshopLiveApply.h"
#include "platform/toolbox/ColorPanel.h"
#include "foundation/PreferencesRecord.h"
#include "styles/CurrentStyleSettings.h"

#include <algorithm>

namespace {

unsigned s_updates = 0;

bool active_styled_object_selected()
{
    ObjectRecHandle h = gCurObjectHandle;
    return IsStyledKind(lv::kind_of(h)) && (*h)->active() && !(*h)->deleted();
}

// The colour slot the workshop's page and element choose; null on the effects page.
CurrentColorSlot* workshop_slot(bool fore)
{
    const int part = CurrentWorkshopPart();
    if (part < 0)
        return nullptr;
    CurrentStylePart& p = gCurrentStyleSettings.parts[part];
    return fore ? &p.fore : &p.back;
}

// Workshop previews that wait for the mouse's release ask for a panel that does too.
bool previews_follow_the_mouse() { return (gPreferencesRecord[18] & 0x04) == 0; }

} // namespace

void SetColorPanelTarget(UInt32 target)
{
    if (target > 3) {
        if (IsCocoaTextEditorVisible())
            target = kColorPanelTargetTextEditor;
        else if (target != 5)
            target = active_styled_object_selected() ? kColorPanelTargetStyle : kColorPanelTargetNothing;
    }
    // The visualizer keeps no colour target of its own yet, so there is none to clear.
    gColorPanelTarget = target;
}

UInt32 GetColorPanelTarget() { return gColorPanelTarget; }

Boolean ApplyColorPanelColorToTarget(const RGBColor* color, SInt32, Boolean convert)
{
    if (gColorPanelTarget == kColorPanelTargetNothing)
        return false;
    if (gColorPanelTarget != kColorPanelTargetStyle || !color)
        return true;
    const bool fore = gColorPopupEditsFore != 0;
    if (gWorkshopPage == 2) {
        if (LightingRec* lighting = gWorkshopLightingRec)
            (fore ? lighting->hiLightColor : lighting->loLightColor) = *color;
        return true;
    }
    CurrentColorSlot* slot = workshop_slot(fore);
    if (!slot)
        return true;
    // A colour-list colour is given up for the panel's colour only when asked to; it is
    // otherwise kept and only its display colour follows.
    if (slot->isSpot && !convert)
        return true;
    slot->isSpot = 0;
    slot->isSpec = 1;
    slot->specType = 1;
    slot->colorSpec.rgbColor = *color;
    slot->rgb = *color;
    slot->tint = 100;
    (fore ? gForeColorKind : gBackColorKind) = 0;
    return true;
}

void ResolveColorByMode(RGBColor* out, SInt32 mode, const ColorModeRecord& r)
{
    if (!out)
        return;
    switch (mode) {
    case 1:
        *out = { r.red, r.green, r.blue };
        break;
    case 2: {
        auto channel = [&](UInt16 c) { return UInt16(~UInt16(std::min<UInt32>(UInt32(c) + r.amount, 65535))); };
        *out = { channel(r.red), channel(r.green), channel(r.blue) };
        break;
    }
    default:
        *out = { 0, 0, 0 };
        break;
    }
}

void SetColorPanelFromColorSpec(UInt8 fore)
{
    ++s_updates;
    if (!NSColorPanel::sharedColorPanelExists() || !NSColorPanel::sharedColorPanel().isVisible())
        return;
    RGBColor color { 0, 0, 0 };
    if (gWorkshopPage == 2) {
        if (const LightingRec* lighting = gWorkshopLightingRec)
            color = fore ? lighting->hiLightColor : lighting->loLightColor;
    } else if (const CurrentColorSlot* slot = workshop_slot(fore != 0)) {
        if (slot->isSpec && (slot->specType == 1 || slot->specType == 2)) {
            const bool cmyk = slot->specType == 2;
            const ColorModeRecord record = cmyk
                ? ColorModeRecord { slot->colorSpec.cmykColor.cyan, slot->colorSpec.cmykColor.magenta,
                      slot->colorSpec.cmykColor.yellow, slot->colorSpec.cmykColor.black }
                : ColorModeRecord { slot->colorSpec.rgbColor.red, slot->colorSpec.rgbColor.green,
                      slot->colorSpec.rgbColor.blue, 0 };
            ResolveColorByMode(&color, slot->specType, record);
        } else {
            // Palette and colour-list colours show as they draw.
            color = slot->rgb;
        }
    }
    NSColorPanel::sharedColorPanel().setColor(color, 1.0f);
}

void ShowColorPanelForWorkshop()
{
    // The panel now edits what the workshop or the editor edits, not a series well.
    lv::typesetting_deactivate_color_well();
    SetColorPanelTarget(1000);
    NSColorPanel& panel = NSColorPanel::sharedColorPanel();
    panel.setChangeHandler(ChangeColorViaNotification);
    panel.setShowsAlpha(true);
    panel.setContinuous(previews_follow_the_mouse());
    panel.makeKeyAndOrderFront();
    SetColorPanelFromColorSpec(gColorPopupEditsFore);
}

namespace {

// The editor's text takes the colour over its selection, or as the typing colour at a
// caret. A plain text selected beside it stops drawing its fill series, so that the
// colour given to its letters shows.
void color_editor_selection(const RGBColor& color)
{
    const ZQController* c = ZQController::sharedZQController();
    if (!IsCocoaTextEditorVisible() || (c && c->textEditorIsOpening))
        return;
    ObjectRecHandle plain = nullptr;
    if (GetFirstSelectedPlainText(&plain) && plain && *plain)
        if (TextObjectData* t = lv::text_data(plain))
            t->style.set_useFillSeriesSpec(0);
    ZQTextStorage* text = lv::cocoa_text_editor_text();
    ZQTextView* view = lv::cocoa_text_view();
    if (!text || !view)
        return;
    const NSColor ns { color.red / 65535.0, color.green / 65535.0, color.blue / 65535.0, 1.0 };
    NSRange range = lv::cocoa_text_editor_selection();
    range.location = std::min<UInt32>(range.location, text->length());
    range.length = std::min<UInt32>(range.length, text->length() - range.location);
    if (range.length == 0) {
        TextAttributes typing = view->typingAttributes();
        typing.foregroundColor = ns;
        view->setTypingAttributes(typing);
        return;
    }
    text->beginEditing();
    text->modifyAttributes(range, [&](TextAttributes& a) { a.foregroundColor = ns; });
    text->endEditing();
    RedrawCocoaTextEditor();
}

} // namespace

void ChangeColorViaNotification(const RGBColor& color)
{
    switch (gColorPanelTarget) {
    case kColorPanelTargetTextEditor:
        color_editor_selection(color);
        return;
    case kColorPanelTargetStyle: {
        // A fill-series well of the typesetting palette takes the colour before the
        // active object's style does.
        SInt32 well = -1;
        if (colorChangeIsForFillSeries(&well)) {
            // The series colour is the text's own, not the workshop's: the text redraws
            // itself, and the workshop's settings stay off the object.
            (void)applyFillSeriesColorChange(gCurObjectHandle, &color, 1.0f, well);
            return;
        }
        if (!active_styled_object_selected())
            return;
        // The user picked this colour: it replaces a colour-list colour too, which would
        // otherwise only be shown until the next reload.
        if (!ApplyColorPanelColorToTarget(&color, 1, true))
            return;
        // The workshop's swatches redraw and the active object takes the colour, undoably.
        RedrawWorkshopPreview(false);
        return;
    }
    default:
        // The visualizer keeps its own target; the others store nothing.
        return;
    }
}

unsigned lv::color_panel_update_count() { return s_updates; }

void lv::reset_color_panel_bridge()
{
    s_updates = 0;
    gColorPanelTarget = 0;
    if (NSColorPanel::sharedColorPanelExists())
        lv::reset_shared_color_panel();
}
