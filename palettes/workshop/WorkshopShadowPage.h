// The style workshop's shadow page: the shadow on/off switch, the four shadow kinds
// (drop, cast, block, zoom) with their default settings, the shadow fill type, and the
// element tabs with the shadow's fill, inline and outline panes.
#pragma once

#include "palettes/workshop/WorkshopPaneState.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

// The shadow page's controls, fields of gWorkshopWindowState.
inline WorkshopPaneState& gShadowPane = gWorkshopWindowState.shadowPane;
inline ControlRef& gShadowPagePane = gShadowPane.pagePane;
inline ControlRef& gShadowElementTabs = gShadowPane.elementTabs;
inline ControlRef& gShadowFillPane = gShadowPane.elementPanes[0];
inline ControlRef& gShadowInlinePane = gShadowPane.elementPanes[1];
inline ControlRef& gShadowOutlinePane = gShadowPane.elementPanes[2];
inline ControlRef& gShadowOnOffCheck = gWorkshopWindowState.shadowPage.onOffCheck;
// "Shadow Position...": opens and closes the cast shadow drawer.
inline ControlRef& gShadowPositionButton = gWorkshopWindowState.shadowPage.positionButton;
inline ControlRef (&gShadowKindRadios)[4] = gWorkshopWindowState.shadowPage.kindRadios;
// The pictures of the four kinds beside their radio buttons.
inline ControlRef (&gShadowKindImageViews)[4] = gWorkshopWindowState.shadowPage.kindImageViews;
inline ControlRef& gShadowFillTypePopup = gShadowPane.fillTypePopup;
inline ControlRef& gShadowInOutPopup = gShadowPane.inOutPopup;
inline ControlRef& gShadowSubKindPopup = gWorkshopWindowState.shadowPage.subKindPopup;
inline ControlRef& gShadowDirectionDial = gShadowPane.directionDial;
inline ControlRef& gShadowDirectionArrows = gShadowPane.directionArrows;
inline ControlRef& gShadowDirectionText = gShadowPane.directionText;
inline ControlRef& gShadowReverseCheck = gShadowPane.reverseCheck;
inline ControlRef (&gShadowElementChecks)[3] = gShadowPane.elementChecks;
inline ControlRef (&gShadowWidthSliders)[3] = gShadowPane.widthSliders;
inline ControlRef (&gShadowWidthTexts)[3] = gShadowPane.widthTexts;
// The width readout panes beside the width sliders (the sample and the text's setter).
inline ControlRef (&gShadowWidthPanes)[3] = gShadowPane.widthPanes;
// The zoom shadow's scale (1-200 percent) and density (1-100 percent), on the fill pane.
inline ControlRef& gShadowScaleSlider = gWorkshopWindowState.shadowPage.scaleSlider;
inline ControlRef& gShadowDensitySlider = gWorkshopWindowState.shadowPage.densitySlider;
inline ControlRef (&gShadowColorRadios)[3] = gWorkshopWindowState.shadowPage.colorRadios;
inline ControlRef (&gShadowImageRadios)[3] = gWorkshopWindowState.shadowPage.imageRadios;
inline ControlRef& gShadowFillFillRadio = gShadowPane.fillFillRadio;
inline ControlRef& gShadowFillStrokeRadio = gShadowPane.fillStrokeRadio;
inline ControlRef (&gShadowInlineRadios)[3] = gShadowPane.inlineRadios; // inner, centre, outer
inline ControlRef (&gShadowOutlineRadios)[2] = gShadowPane.outlineRadios; // outer, centre
inline HIViewRef (&gShadowKindButtons)[3] = gShadowPane.kindButtons;
inline HIViewRef (&gShadowForeButtons)[3] = gShadowPane.foreButtons;
inline HIViewRef (&gShadowBackButtons)[3] = gShadowPane.backButtons;
// The offset dial of the cast shadow settings window, once that window is built.
inline HIViewRef& gShadowOffsetDial = gWorkshopWindowState.shadowPage.offsetDial;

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
