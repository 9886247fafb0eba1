/*
 * Keeps one pane of a tabbed window in view. Installation shows the current pane at once, and
 * later hits on the tab control reach the same switching routine through the handler. That routine
 * records the tab value it acted on, which lets the handler pass over hits that leave the value
 * unchanged. The record is one global, shared by the windows that install the handler.
 */
#include "views/TabPanes.h"

#include <algorithm>
#include <iterator>

SInt32 gTabPaneIDs[4] = { 3, 129, 130, 131 };
SInt32 gLastTabValue = 1;

namespace {
constexpr OSType kTabSignature = FOUR_CHAR_CODE("tabs");
constexpr SInt32 kTabControlID = 128;
}

void InstallTabPaneSwitching(WindowRef window)
{
    const ControlID id { kTabSignature, kTabControlID };
    ControlRef tabs = nullptr;
    if (GetControlByID(window, &id, &tabs) != noErr || !tabs)
        return;
    static const EventTypeSpec kHit { kEventClassControl, kEventControlHit };
    InstallControlEventHandler(tabs, TabControlHitHandler, 1, &kHit, nullptr, nullptr);
    gLastTabValue = GetControlValue(tabs);
    ShowSelectedTabPane(tabs);
}

OSStatus TabControlHitHandler(EventHandlerCallRef, EventRef event, void*)
{
    ControlRef control = nullptr;
    if (GetEventParameter(event, kEventParamDirectObject, typeControlRef, nullptr, sizeof control, nullptr, &control)
        || !control)
        return eventNotHandledErr;
    ControlID id {};
    GetControlID(control, &id);
    // Only the number names the tab control: the signature is not compared.
    if (id.id != kTabControlID || GetControlValue(control) == gLastTabValue)
        return eventNotHandledErr;
    ShowSelectedTabPane(control);
    return noErr;
}

void ShowSelectedTabPane(ControlRef tabControl)
{
    const SInt32 value = GetControlValue(tabControl);
    gLastTabValue = value;
    WindowRef window = GetControlOwner(tabControl);
    ControlRef selected = nullptr;
    // The leading count is clamped to 0..3, so a wrong count cannot index past the four-entry
    // table.
    const SInt32 count = std::clamp<SInt32>(gTabPaneIDs[0], 0, SInt32(std::size(gTabPaneIDs)) - 1);
    for (SInt16 i = 1; i <= count; ++i) {
        const ControlID id { kTabSignature, gTabPaneIDs[i] };
        ControlRef pane = nullptr;
        if (GetControlByID(window, &id, &pane) != noErr || !pane)
            continue;
        // With value 2, panes 129 and 131 are hidden and disabled here, while 130 is kept back
        // until after the loop, so it appears only once the others are gone.
        if (i == value) {
            selected = pane;
        } else {
            SetControlVisibility(pane, false, false);
            DisableControl(pane);
        }
    }
    if (selected) {
        EnableControl(selected);
        SetControlVisibility(selected, true, true);
    }
    Draw1Control(tabControl);
}

namespace lv {

void reset_tab_panes() { gLastTabValue = 1; }

}
