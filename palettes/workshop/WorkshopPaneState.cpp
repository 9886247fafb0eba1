/*
 * Helpers that work on whichever pane record they are given, so the main and shadow pages can
 * share them.
 */
#include "palettes/workshop/WorkshopPaneState.h"

#include "palettes/workshop/WorkshopControls.h"

void lv::set_pane_fill_stroke_radios(const WorkshopPaneState& pane, SInt32 value)
{
    // Each radio is set by comparison, so a value other than 0 or 1 clears both.
    SetWorkshopValue(pane.fillFillRadio, value == 0 ? 1 : 0);
    SetWorkshopValue(pane.fillStrokeRadio, value == 1 ? 1 : 0);
}

void lv::set_pane_inline_position_radios(const WorkshopPaneState& pane, SInt32 value)
{
    for (SInt32 i = 0; i < 3; ++i)
        SetWorkshopValue(pane.inlineRadios[i], value == i ? 1 : 0);
}

void lv::set_pane_outline_position_radios(const WorkshopPaneState& pane, SInt32 value)
{
    for (SInt32 i = 0; i < 2; ++i)
        SetWorkshopValue(pane.outlineRadios[i], value == i ? 1 : 0);
}

void lv::pane_width_readout_controls(const WorkshopPaneState& page, HIViewRef readout, ControlRef* text, ControlRef* slider)
{
    // The null test keeps a null readout from matching a pane that has not been built.
    for (SInt32 e = 0; readout && e < 3; ++e) {
        if (readout != page.widthPanes[e])
            continue;
        *text = page.widthTexts[e];
        *slider = page.widthSliders[e];
    }
}
