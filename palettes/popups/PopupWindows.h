// The transient windows of the palettes (slider popups, the opacity-mask and bump-map
// popups, the colour and fill-type drawers, the opacity toolbar popup) and the floating
// palettes, with the common calls that hide them when the user turns to something else.
#pragma once

#include "platform/toolbox/MacWindows.h"

// The windows, each null until its own code makes it, and their group. One record with one
// reset (lv::reset_popup_windows).
struct PopupWindowSet {
    WindowRef primarySliderPopup;
    WindowRef secondarySliderPopup;
    WindowRef opacityMaskPopup;
    WindowRef bumpMapPopup;
    WindowRef colorPopup;
    WindowRef fillTypePopup;
    WindowRef opacityToolbarPopup;
    WindowRef objectPalette;
    // The floating palettes in the order they are tested: the corner, star, arc and
    // polygon palettes, the style library popup and two spare places.
    WindowRef floatingPalettes[7];
    // The group of every popup window; null until EnsurePopupWindowGroup makes it.
    WindowGroupRef group;
    // TickCount at the last opening of a popup window.
    UInt32 openTicks;
};
extern PopupWindowSet gPopupWindows;

inline WindowGroupRef& gPopupWindowGroup = gPopupWindows.group;
inline UInt32& gPopupOpenTicks = gPopupWindows.openTicks;
void EnsurePopupWindowGroup();

// True when any of the windows above is visible.
Boolean AnyPopupWindowVisible();
// Hides every visible transient window and floating palette except `except`; true when
// `window` was among those hidden. The first palette hidden goes to *outHidden.
Boolean HidePopupWindowsExcept(WindowRef window, WindowRef except, WindowRef* outHidden);
// With a document open and the window visible: the document window hides every popup;
// the object palette hides the primary slider popup.
void HidePopupWindowIfFront(WindowRef window);
// Hides the fill-type drawer and closes the colour drawer.
void CloseWorkshopDrawers();
// The workshop's cast-shadow drawer is open: an object drag then moves the shadow.
Boolean CastShadowDrawerVisible();
// The live-update preference (bit 10, mask 0x400, of the flags word at byte 18 of the
// preferences record): while it is set, a control being dragged redraws the selected
// object at every step; while it is clear, only at the release.
Boolean GetPreferenceFlag10();

namespace lv {
void reset_popup_windows();
}
