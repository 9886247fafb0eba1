/*
 * Tells whether a popup of gPopupWindows is showing, and hides popups in a fixed order. The tests
 * go through `visible`, which takes a null window as hidden, so unset fields of the set need no
 * check of their own.
 */
#include "palettes/PopupWindows.h"

#include "model/CurrentObject.h"
#include "shell/WindowControlBlock.h"

PopupWindowSet gPopupWindows {};

namespace {
bool visible(WindowRef w) { return w && IsWindowVisible(w); }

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
    const PopupWindowSet& p = gPopupWindows;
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

Boolean HidePopupWindowsExcept(WindowRef window, WindowRef except, WindowRef* outHidden)
{
    PopupWindowSet& p = gPopupWindows;
    bool hitGiven = false;
    auto hide = [&](WindowRef w) {
        // hide_unless must run first: a window that was already hidden, or is spared by `except`,
        // does not count as a hit.
        if (hide_unless(w, except) && w == window)
            hitGiven = true;
    };
    hide(p.secondarySliderPopup);
    hide(p.primarySliderPopup);
    hide(p.bumpMapPopup);
    hide(p.opacityMaskPopup);
    // The first visible floating palette, the opacity toolbar popup tested first.
    WindowRef hidden = nullptr;
    if (hide_unless(p.opacityToolbarPopup, except))
        hidden = p.opacityToolbarPopup;
    // The loop ends with the first window hidden, so one call hides at most one of the opacity
    // toolbar popup and the seven palettes, while the four popups above are all hidden.
    for (int i = 0; i < 7 && !hidden; ++i)
        if (hide_unless(p.floatingPalettes[i], except))
            hidden = p.floatingPalettes[i];
    if (outHidden)
        *outHidden = hidden;
    // True when this call hid `window`. A null `window` gives false, since a null window is never
    // hidden.
    return hitGiven || (hidden && hidden == window);
}

void HidePopupWindowIfFront(WindowRef window)
{
    if (!gCurDocControlBlock || !visible(window))
        return;
    // The document's own window triggers the full hiding pass with nothing spared; the object
    // palette takes down just the primary slider popup.
    if (window == lv::window_from_reference(gCurDocControlBlock->wWindow.ref))
        HidePopupWindowsExcept(nullptr, nullptr, nullptr);
    else if (window == gPopupWindows.objectPalette && visible(gPopupWindows.primarySliderPopup))
        HideWindow(gPopupWindows.primarySliderPopup);
}

void CloseWorkshopDrawers()
{
    // Closing a drawer changes nothing in the document: no media import runs here.
    if (visible(gPopupWindows.fillTypePopup))
        HideWindow(gPopupWindows.fillTypePopup);
    if (visible(gPopupWindows.colorPopup))
        HideWindow(gPopupWindows.colorPopup);
}

void lv::reset_popup_windows() { gPopupWindows = {}; }
