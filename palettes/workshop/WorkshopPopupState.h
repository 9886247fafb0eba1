// The style workshop's fill-type and colour popups as the workshop's swatch buttons use
// them: the popups' windows and state, the current element's colours and fill, and the
// workshop's reactions to a press.
#pragma once

#include "palettes/workshop/StyleWorkshop.h"

#include "platform/core/MacTypes.h"
#include "platform/quartz/CGContext.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

class TWindow;

extern TWindow* gFillTypePopup;
extern WindowRef gFillTypePopupWindow;
// The low 16 bits: the fill kind under the pointer.
extern SInt32 gFillTypePopupSelection;
extern WindowRef gPopupMenuOwnerWindow;
// The fill-type grid's rectangle in the popup window.
extern Rect gFillTypePopupGridRect;
extern WindowRef gColorPopupWindow;
extern UInt8 gPopupColorIsFore;
extern SInt16 gPopupColorIndex;
extern UInt8 gForeColorHasTint, gBackColorHasTint;

SInt16 GetCurrentForeColorIndex();
SInt16 GetCurrentBackColorIndex();
SInt16 GetCurrentEffectForeColorIndex();
SInt16 GetCurrentEffectBackColorIndex();
void EnsureMainElementEnabled();
void EnsureShadowElementEnabled();
Boolean EnsureEffectOptionsBuilt(Boolean build);
// The swatch under the point (the popup window's own coordinates) becomes the element's
// setting; `close` closes the popups when it was chosen already.
void TrackFillTypePopupClick(Point pt, SInt16 kind, Boolean close);
// True while the popup shows a tab other than the swatches.
Boolean FillTypePopupGridHidden();
// A release over the grid: the element of the current page takes its texture from the
// setting chosen.
void CommitFillTypeForElement0(SInt16 current, SInt16 kind);
void CommitFillTypeForElement1(SInt16 current, SInt16 kind);
void CommitFillTypeForElement2(SInt16 current, SInt16 kind);

namespace lv {
void reset_workshop_popup_state();
}
