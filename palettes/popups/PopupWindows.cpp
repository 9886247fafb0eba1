/*
 * Keeps track of the popup windows and hides or tests them as a set. Some windows are made by
 * their views, so popups() first copies those views' references into gPopupWindows; the functions
 * here that show, test or hide members of the set call it before they read a slot.
 * HidePopupWindowsExcept does the main work, and HidePopupWindowIfFront uses it for the document
 * window.
 */
#include "palettes/popups/PopupWindows.h"

#include "foundation/ResetRegistry.h"
#include "model/CurrentObject.h"
#include "palettes/workshop/WorkshopPopupState.h"
#include "shell/prefs/PreferencesWindow.h"
#include "model/WindowControlBlock.h"
#include "views/CastShadowDrawer.h"
#include "views/GridPopups.h"
#include "views/SliderPopups.h"


PopupWindowSet gPopupWindows {};

void EnsurePopupWindowGroup()
{
    // Made once; later calls find the group and return. Its parent is the group of the floating
    // class, so the popups are layered with the floating windows.
    if (gPopupWindowGroup)
        return;
    if (CreateWindowGroup(kWindowGroupAttrMoveTogether | kWindowGroupAttrLayerTogether | kWindowGroupAttrSharedActivation
                | kWindowGroupAttrHideOnCollapse,
            &gPopupWindowGroup)
        == noErr)
        SetWindowGroupParent(gPopupWindowGroup, GetWindowGroupOfClass(kFloatingWindowClass));
}

namespace {
// The slider, grid and drawer popups are made by their views, which keep their own
// references; the set follows them.
PopupWindowSet& popups()
{
    PopupWindowSet& p = gPopupWindows;
    auto follow = [](WindowRef& slot, WindowRef made) {
        // A view without a window leaves the slot as it was, so a known reference is not wiped.
        if (made)
            slot = made;
    };
    follow(p.primarySliderPopup, gPrimarySliderPopupWindow);
    follow(p.secondarySliderPopup, gSecondarySliderPopupWindow);
    follow(p.opacityMaskPopup, gOpacityMaskPopupWindow);
    follow(p.bumpMapPopup, gBumpMapPopupWindow);
    follow(p.fillTypePopup, gFillTypePopupWindow);
    follow(p.colorPopup, gColorPopupWindow);
    return p;
}

bool visible(WindowRef w) { return w && IsWindowVisible(w); }

// True only when this call hid the window; null, hidden and excepted windows give false.
bool hide_unless(WindowRef w, WindowRef except)
{
    if (!visible(w) || w == except)
        return false;
    HideWindow(w);
    return true;
}
}

Boolean AnyPopupWindowVisible()
{
    const PopupWindowSet& p = popups();
    const WindowRef order[] = { p.opacityToolbarPopup, p.floatingPalettes[0], p.colorPopup, p.primarySliderPopup,
        p.secondarySliderPopup, p.fillTypePopup, p.opacityMaskPopup, p.bumpMapPopup };
    for (WindowRef w : order)
        if (visible(w))
            return true;
    // Palette 0 was already tested in the list above.
    for (int i = 1; i < 7; ++i)
        if (visible(p.floatingPalettes[i]))
            return true;
    return false;
}

// Hides all six slider, mask, map, fill and colour popups, but at most one from the opacity popup
// and the floating palettes. `except` stays as it is, `outHidden` receives that one window or
// null, and the result tells whether `window` was among those hidden.
Boolean HidePopupWindowsExcept(WindowRef window, WindowRef except, WindowRef* outHidden)
{
    PopupWindowSet& p = popups();
    bool hitGiven = false;
    auto hide = [&](WindowRef w) {
        // hide_unless has to come first in the condition: it does the hiding, for every window and
        // not just the given one.
        if (hide_unless(w, except) && w == window)
            hitGiven = true;
    };
    hide(p.secondarySliderPopup);
    hide(p.primarySliderPopup);
    hide(p.bumpMapPopup);
    hide(p.opacityMaskPopup);
    hide(p.fillTypePopup);
    hide(p.colorPopup);
    // The first visible floating palette, the opacity toolbar popup tested first.
    WindowRef hidden = nullptr;
    if (hide_unless(p.opacityToolbarPopup, except))
        hidden = p.opacityToolbarPopup;
    // Stops at the first one hidden: with the opacity popup just hidden, no palette is touched.
    for (int i = 0; i < 7 && !hidden; ++i)
        if (hide_unless(p.floatingPalettes[i], except))
            hidden = p.floatingPalettes[i];
    if (outHidden)
        *outHidden = hidden;
    // Tested for null first, or a null `window` would match when nothing was hidden.
    return hitGiven || (hidden && hidden == window);
}

// Tests that the window is visible, not that it is in front. The document's window takes the
// popups with it, the object palette only the primary slider popup; without a document nothing
// happens.
void HidePopupWindowIfFront(WindowRef window)
{
    if (!gCurDocControlBlock || !visible(window))
        return;
    // Called for its effect on gPopupWindows, which is read directly below.
    popups();
    if (window == lv::window_from_reference(gCurDocControlBlock->wWindow.ref))
        HidePopupWindowsExcept(nullptr, nullptr, nullptr);
    else if (window == gPopupWindows.objectPalette && visible(gPopupWindows.primarySliderPopup))
        HideWindow(gPopupWindows.primarySliderPopup);
}

void CloseWorkshopDrawers()
{
    // Closing a drawer changes nothing in the document: no media import runs here.
    popups();
    if (visible(gPopupWindows.fillTypePopup))
        HideWindow(gPopupWindows.fillTypePopup);
    if (visible(gPopupWindows.colorPopup))
        HideWindow(gPopupWindows.colorPopup);
}

Boolean CastShadowDrawerVisible() { return gCastShadowWindow && IsWindowVisible(gCastShadowWindow); }

// Releases the group and forgets the windows; it neither hides nor closes them.
void lv::reset_popup_windows()
{
    if (gPopupWindowGroup)
        ReleaseWindowGroup(gPopupWindowGroup);
    gPopupWindows = {};
}

// After the shell's reset, which closes the windows.
const lv::RegisterReset g_reset_popup_windows("popup windows", 56, lv::reset_popup_windows);

// The preferences window owns the flag word's layout; the palettes only ask.
Boolean GetPreferenceFlag10() { return HotUpdatesWhileMouseTracking(); }
