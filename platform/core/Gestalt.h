// Gestalt: what the system offers, answered for the selectors the program asks about.
#pragma once

#include "platform/core/MacTypes.h"

enum : OSType {
    gestaltMenuMgrAttr = FOUR_CHAR_CODE("menu"),
    gestaltQuickdrawVersion = FOUR_CHAR_CODE("qd  "),
    gestaltATSUFeatures = FOUR_CHAR_CODE("uisf"),
};
enum : SInt32 {
    gestaltMenuMgrPresentMask = 1 << 0,
    // The application menu holds Quit and the preferences, as our menu bar does.
    gestaltMenuMgrAquaLayoutMask = 1 << 1,
    // QuickDraw with Quartz contexts over its ports (QDBeginCGContext).
    gestaltQuickdrawVersionWithCGContexts = 0x0400,
    // Text layouts offer direct access to their lines' layout records.
    gestaltATSUDirectAccess = 1 << 4,
};

// gestaltUndefSelectorErr (and 0) for a selector the system does not know.
OSErr Gestalt(OSType selector, SInt32* response);
