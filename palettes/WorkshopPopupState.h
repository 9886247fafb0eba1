// The style workshop's fill-type and colour popups as the workshop's swatch buttons use
// them: the popups' windows and state, the current element's colours and fill, and the
// workshop's reactions to a press.
//
// LV_STANDIN("palettes") FIXME: the fill-type and colour popups are not built yet: their windows stay null and
// their tracking and commits are only recorded. The element and effect answers are the workshop's own.
#pragma once

#include "palettes/StyleWorkshop.h"

#include "platform/core/MacTypes.h"
#include "platform/quartz/CGContext.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

#include <vector>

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
void TrackFillTypePopupClick(Point pt, SInt16 kind, Boolean flag);
Boolean FillTypePopupGridHidden();
void CommitFillTypeForElement0(SInt16 current, SInt16 kind);
void CommitFillTypeForElement1(SInt16 current, SInt16 kind);
void CommitFillTypeForElement2(SInt16 current, SInt16 kind);

namespace lv {
// The fill kinds committed since the last reset, as element * 100 + kind (tests).
const std::vector<SInt32>& committed_fill_kinds();
// How often the pointer was followed in the open fill-type popup (tests).
int fill_type_popup_tracks();
void reset_workshop_popup_state();
}
