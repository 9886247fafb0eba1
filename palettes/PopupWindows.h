// The popup windows' window group and their hiding, as the popup views use them.
//
// LV_STANDIN("palettes") FIXME: the least the popup views need; the palettes complete it with their own popup windows (mask, bump, tool and palette popups).
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/toolbox/MacWindows.h"

// The group of every popup window; null until EnsurePopupWindowGroup makes it.
extern WindowGroupRef gPopupWindowGroup;
// TickCount at the last opening of a popup window.
extern UInt32 gPopupOpenTicks;

void EnsurePopupWindowGroup();
// Hides the slider popups (except `except`), then the bump-map and opacity-mask popups and
// the fill-type and colour popups; true when `target` was the popup hidden first (never
// for a slider popup).
Boolean HidePopupWindowsExcept(WindowRef target, WindowRef except, WindowRef* outHidden);

namespace lv {
void reset_popup_windows();
}
