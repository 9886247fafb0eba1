// The style workshop's main page: the fill-kind selector, the element tabs (fill, inline,
// outline) whose faces show each element's swatch, and the three element panes. Every
// value lives in the current style settings; the page only shows and edits them.
#pragma once

#include "palettes/workshop/WorkshopPaneState.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

// The main page's controls, fields of gWorkshopWindowState.
inline WorkshopPaneState& gMainPane = gWorkshopWindowState.mainPane;
inline ControlRef& gMainPagePane = gMainPane.pagePane;
// The element tabs of the main page (value 1 fill, 2 inline, 3 outline).
inline ControlRef& gElementTabs = gMainPane.elementTabs;
inline ControlRef& gFillPane = gMainPane.elementPanes[0];
inline ControlRef& gInlinePane = gMainPane.elementPanes[1];
inline ControlRef& gOutlinePane = gMainPane.elementPanes[2];
inline ControlRef (&gFillKindRadios)[4] = gWorkshopWindowState.mainPage.fillKindRadios;
inline ControlRef& gFillTypeMenuPopup = gMainPane.fillTypePopup;
inline ControlRef& gFillInOutPopup = gMainPane.inOutPopup;
inline ControlRef& gFillDirectionDial = gMainPane.directionDial;
inline ControlRef& gFillDirectionArrows = gMainPane.directionArrows;
inline ControlRef& gFillDirectionText = gMainPane.directionText;
inline ControlRef& gFillDirectionWell = gWorkshopWindowState.mainPage.directionWell;
inline ControlRef& gReverseCheck = gMainPane.reverseCheck;
inline ControlRef& gFillCheck = gMainPane.elementChecks[0];
inline ControlRef& gInlineCheck = gMainPane.elementChecks[1];
inline ControlRef& gOutlineCheck = gMainPane.elementChecks[2];
inline ControlRef& gFillFillRadio = gMainPane.fillFillRadio;
inline ControlRef& gFillStrokeRadio = gMainPane.fillStrokeRadio;
inline ControlRef& gInlineInnerRadio = gMainPane.inlineRadios[0];
inline ControlRef& gInlineCenterRadio = gMainPane.inlineRadios[1];
inline ControlRef& gInlineOuterRadio = gMainPane.inlineRadios[2];
inline ControlRef& gOutlineOuterRadio = gMainPane.outlineRadios[0];
inline ControlRef& gOutlineCenterRadio = gMainPane.outlineRadios[1];
// Width slider, readout and sample of each element (0 fill, 1 inline, 2 outline).
inline ControlRef (&gElementWidthSliders)[3] = gMainPane.widthSliders;
inline ControlRef (&gElementWidthTexts)[3] = gMainPane.widthTexts;
inline ControlRef (&gElementWidthPanes)[3] = gMainPane.widthPanes;
// Source check boxes of each element: shader, image, plain colour.
inline ControlRef (&gElementShaderChecks)[3] = gWorkshopWindowState.mainPage.shaderChecks;
inline ControlRef (&gElementTextureChecks)[3] = gWorkshopWindowState.mainPage.textureChecks;
inline ControlRef (&gElementUseColorChecks)[3] = gWorkshopWindowState.mainPage.useColorChecks;
// The swatch buttons of each element: its source (fill preview), shader, fore and back colour.
inline HIViewRef (&gElementKindButtons)[3] = gMainPane.kindButtons;
inline HIViewRef (&gElementShaderButtons)[3] = gWorkshopWindowState.mainPage.shaderButtons;
inline HIViewRef (&gElementForeButtons)[3] = gMainPane.foreButtons;
inline HIViewRef (&gElementBackButtons)[3] = gMainPane.backButtons;
// The blend direction the previews draw.
inline SInt16& gPreviewBlendDirection = gWorkshopWindowState.mainPage.previewBlendDirection;

void BuildMainPage(WindowRef window);
// The value (1-3) of element tabs made by the workshop; 1 for anything else.
SInt32 CurrentElementTabValue(ControlRef tabs);
void ShowCurrentElementPane();
void RefreshCurrentElementPane(Boolean refreshOnOff);
void RefreshFillKindRadios();
// The derived fill kind of an element: 1 colour, 2 blend (fill only), 3 shader, 4 image.
SInt32 ElementFillKind(SInt32 element);
void SelectMainFillKind(SInt32 kind);
void SwitchInlineKind(SInt32 kind);
void SwitchOutlineKind(SInt32 kind);
void EnsureCurrentElementOn();
// The part setting of an image fill of the image with this id: 258 + n for id -n up to
// 2000, n - 1 for album pictures (-2001 to -32500 and -32502 to -32766), else 1.
SInt16 PartSettingForImage(SInt32 imageID);

void ToggleFillElement();
void ToggleInlineElement();
void ToggleOutlineElement();
void TakeFillUseColorCheck();
void TakeFillShaderCheck();
void TakeFillTextureCheck();
void TakeInlineUseColorCheck();
void TakeInlineShaderCheck();
void TakeInlineTextureCheck();
void TakeOutlineUseColorCheck();
void TakeOutlineShaderCheck();
void TakeOutlineTextureCheck();
void RefreshFillSourceChecks();
void RefreshInlineSourceChecks();
void RefreshOutlineSourceChecks();
void SetFillStrokeRadios(SInt32 value);
void SetInlinePositionRadios(SInt32 value);
void SetOutlinePositionRadios(SInt32 value);
UInt8 GetReverseCheckValue();
void TakeFillTypeFromPopup();
void TakeInOutFromPopup();
void TakeDirectionFromDial();
// Sets a direction dial of the main or shadow page (and its arrows and readout) and the
// fill direction of its page.
void SetDirectionDialValue(HIViewRef dial, SInt32 value);
void DirectionArrowsAction(ControlRef control, ControlPartCode part);
void ElementWidthSliderAction(ControlRef control, ControlPartCode part);
// The width sliders' live action of a page: for the one of the three sliders that moved,
// beforeChange runs, the current element takes its thickness and its width readout pane
// shows it; the preview is redrawn.
void TakeElementWidthSlider(ControlRef control, ControlPartCode part, ControlRef const sliders[3],
    ControlRef const readouts[3], void (*beforeChange)());
// The readout text and slider of a main-page width pane; the out arguments are left as
// they are for any other view.
void GetElementWidthReadoutControls(HIViewRef pane, ControlRef* text, ControlRef* slider);

namespace lv {
// The window that held the pages is gone: every control reference is cleared.
void forget_workshop_pages();
}
