// The style workshop's shadow page: the shadow on/off switch, the four shadow kinds
// (drop, cast, block, zoom) with their default settings, the shadow fill type, and the
// element tabs with the shadow's fill, inline and outline panes.
#pragma once

#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

extern ControlRef gShadowPagePane;
extern ControlRef gShadowElementTabs;
extern ControlRef gShadowFillPane, gShadowInlinePane, gShadowOutlinePane;
extern ControlRef gShadowOnOffCheck;
// "Shadow Position...": opens and closes the cast shadow drawer.
extern ControlRef gShadowPositionButton;
extern ControlRef gShadowKindRadios[4];
// The pictures of the four kinds beside their radio buttons.
extern ControlRef gShadowKindImageViews[4];
extern ControlRef gShadowFillTypePopup, gShadowInOutPopup, gShadowSubKindPopup;
extern ControlRef gShadowDirectionDial, gShadowDirectionArrows, gShadowDirectionText, gShadowReverseCheck;
extern ControlRef gShadowElementChecks[3];
extern ControlRef gShadowWidthSliders[3];
extern ControlRef gShadowWidthTexts[3];
// The width readout panes beside the width sliders (the sample and the text's setter).
extern ControlRef gShadowWidthPanes[3];
// The zoom shadow's scale (1-200 percent) and density (1-100 percent), on the fill pane.
extern ControlRef gShadowScaleSlider, gShadowDensitySlider;
extern ControlRef gShadowColorRadios[3], gShadowImageRadios[3];
extern ControlRef gShadowFillFillRadio, gShadowFillStrokeRadio;
extern ControlRef gShadowInlineRadios[3];   // inner, centre, outer
extern ControlRef gShadowOutlineRadios[2];  // outer, centre
extern HIViewRef gShadowKindButtons[3], gShadowForeButtons[3], gShadowBackButtons[3];
// The offset dial of the cast shadow settings window, once that window is built.
extern HIViewRef gShadowOffsetDial;

void BuildShadowPage(WindowRef window);
void ShowShadowElementPane();
void RefreshShadowPageControls(Boolean syncFillCheck);
// Applies a shadow kind's defaults; false when the kind was already current.
Boolean SetShadowKind(SInt32 kind);
void HandleShadowKindRadio(SInt32 kind);
void SyncShadowKindRadios();
void HandleShadowOnOffCheck();
void HandleShadowFillCheck();
void HandleShadowInlineCheck();
void HandleShadowOutlineCheck();
// The colour (image false) or image radio of an element's pane was clicked.
void HandleShadowSourceRadio(SInt32 element, Boolean image);
void HandleShadowDirectionDial();
// The cast shadow window's offset dial: the shadow's offset angle follows it.
void HandleShadowOffsetDial();
void HandleShadowFillTypePopup();
// The fill type popup's choice: the shadow's offset, density, softness and light go with
// the kind the type makes (on the shadow page), and a stroked shadow stays a plain one.
void TakeShadowFillType(SInt16 type);
void HandleShadowSubKindPopup();
void SetShadowFillStrokeRadios(SInt32 value);
void SetShadowOutlinePositionRadios(SInt32 value);
void SetShadowInlinePositionRadios(SInt32 value);
Boolean IsShadowReverseChecked();
// The shadow element being edited is switched on, and the shadow with it.
void SyncShadowPageAfterEdit();
// Keeps a shadow being edited visible: a shadow with no part on gets its fill (with the
// drop defaults when `forKind`), a shadow switched off is switched on, each taking the
// main parts' stroke settings. Answers whether anything changed.
Boolean EnsureShadowOn(Boolean forKind);
// Sets the shadow page's dial state when the dial is its own; false for other dials.
Boolean SetShadowDirectionDialValue(HIViewRef dial, SInt32 value);
void ShadowDirectionArrowsAction(ControlRef control, ControlPartCode part);
void ShadowWidthSliderAction(ControlRef control, ControlPartCode part);
// The readout text and slider of a shadow width pane; the out arguments are left as they
// are for any other view.
void GetShadowWidthReadoutControls(HIViewRef pane, ControlRef* text, ControlRef* slider);
// The scale and density sliders while they are dragged: the zoom shadow follows at once.
void ShadowZoomSliderAction(ControlRef control, ControlPartCode part);
// The "Shadow Position..." button: the fill-type drawer closes, or else the cast shadow
// drawer opens or closes.
void HandleShadowPositionButton();

namespace lv {
void forget_shadow_page();
}
