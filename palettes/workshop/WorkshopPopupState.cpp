/*
 * Defines the globals that describe the fill-type and colour popups, and the thin entry points
 * that hand a popup's press or colour request on to the workshop's own functions. The two plain
 * colour getters also record whether the colour just read has a tint. reset_workshop_popup_state
 * returns the globals to the values they start with.
 */
#include "palettes/workshop/WorkshopPopupState.h"

#include "palettes/popups/ColorPopup.h"
#include "palettes/popups/FillChoices.h"
#include "palettes/popups/FillTypePopup.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "palettes/workshop/WorkshopColorExchange.h"
#include "palettes/workshop/WorkshopEffectsPage.h"
#include "palettes/workshop/WorkshopMainPage.h"
#include "palettes/workshop/WorkshopShadowPage.h"

TWindow* gFillTypePopup = nullptr;
WindowRef gFillTypePopupWindow = nullptr;
SInt32 gFillTypePopupSelection = 0;
WindowRef gPopupMenuOwnerWindow = nullptr;
Rect gFillTypePopupGridRect = { 0, 0, 0, 0 };
WindowRef gColorPopupWindow = nullptr;
UInt8 gPopupColorIsFore = 0;
SInt16 gPopupColorIndex = -1;
UInt8 gForeColorHasTint = 0, gBackColorHasTint = 0;

// The colour readers fill in the kind and tint of the colour as well.
SInt16 GetCurrentForeColorIndex()
{
    // The read has to come first, since the next line tests the kind it leaves behind; the other
    // way round the flag would describe the colour read before.
    const SInt16 index = ReadCurrentForeColor();
    gForeColorHasTint = gForeColorKind == 1;
    return index;
}

SInt16 GetCurrentBackColorIndex()
{
    const SInt16 index = ReadCurrentBackColor();
    gBackColorHasTint = gBackColorKind == 1;
    return index;
}

// Unlike the two getters above, these leave the tint flags as they were.
SInt16 GetCurrentEffectForeColorIndex() { return ReadCurrentForeColor(); }
SInt16 GetCurrentEffectBackColorIndex() { return ReadCurrentBackColor(); }
void EnsureMainElementEnabled() { EnsureCurrentElementOn(); }
void EnsureShadowElementEnabled() { SyncShadowPageAfterEdit(); }
Boolean EnsureEffectOptionsBuilt(Boolean) { return EnsureCurrentEffectOn(); }

void TrackFillTypePopupClick(Point pt, SInt16 kind, Boolean close)
{
    // The pressed kind goes into the shared cache first, so code that reads the cache during the
    // hit finds it there.
    gCurElementSettingCache = kind;
    HitSwatchGrid(pt, kind, close);
}

Boolean FillTypePopupGridHidden() { return gFillTypeTab != 0; }
void CommitFillTypeForElement0(SInt16 current, SInt16 kind) { SyncFillTextureFromSetting(current, kind); }
void CommitFillTypeForElement1(SInt16 current, SInt16 kind) { SyncInlineTextureFromSetting(current, kind); }
void CommitFillTypeForElement2(SInt16 current, SInt16 kind) { SyncOutlineTextureFromSetting(current, kind); }

namespace lv {

void reset_workshop_popup_state()
{
    // The popups' own resets run while the globals below still hold their old values.
    reset_fill_type_popup();
    reset_color_popup();
    gFillTypePopup = nullptr;
    gFillTypePopupWindow = nullptr;
    gFillTypePopupSelection = 0;
    gPopupMenuOwnerWindow = nullptr;
    gFillTypePopupGridRect = { 0, 0, 0, 0 };
    gColorPopupWindow = nullptr;
    gPopupColorIsFore = 0;
    gPopupColorIndex = -1;
    gForeColorHasTint = gBackColorHasTint = 0;
}

}
