#include "palettes/PopupWindows.h"

#include "palettes/WorkshopPopupState.h"
#include "views/GridPopups.h"
#include "views/SliderPopups.h"

WindowGroupRef gPopupWindowGroup = nullptr;
UInt32 gPopupOpenTicks = 0;

void EnsurePopupWindowGroup()
{
    if (gPopupWindowGroup)
        return;
    if (CreateWindowGroup(kWindowGroupAttrMoveTogether | kWindowGroupAttrLayerTogether | kWindowGroupAttrSharedActivation
                | kWindowGroupAttrHideOnCollapse,
            &gPopupWindowGroup)
        == noErr)
        SetWindowGroupParent(gPopupWindowGroup, GetWindowGroupOfClass(kFloatingWindowClass));
}

Boolean HidePopupWindowsExcept(WindowRef target, WindowRef except, WindowRef* outHidden)
{
    if (gSecondarySliderPopupWindow && gSecondarySliderPopupWindow != except)
        HideSecondarySliderPopupWindow();
    if (gPrimarySliderPopupWindow && gPrimarySliderPopupWindow != except)
        HidePrimarySliderPopupWindow();
    WindowRef hidden = nullptr;
    for (WindowRef popup : { gBumpMapPopupWindow, gOpacityMaskPopupWindow, gFillTypePopupWindow, gColorPopupWindow }) {
        if (popup && popup != except && IsWindowVisible(popup)) {
            HideWindow(popup);
            if (!hidden)
                hidden = popup;
        }
    }
    if (outHidden)
        *outHidden = hidden;
    return target && target == hidden;
}

namespace lv {

void reset_popup_windows()
{
    if (gPopupWindowGroup)
        ReleaseWindowGroup(gPopupWindowGroup);
    gPopupWindowGroup = nullptr;
    gPopupOpenTicks = 0;
}

}
