// The commands of an object's state-badge popup: editing the object's web link, running
// its series command and showing one of its alternate states (HandleObjectPopupItem,
// shell/pageview/ObjectPopupCalls.h).
#pragma once

#include "model/ObjectKinds.h"
#include "shell/pageview/ObjectPopupCalls.h"

constexpr SInt16 kWebLinkStringListID = 273;
constexpr SInt16 kDefaultWebLinkItem = 11;

// The link text being edited; shared with the Object menu's web link command.
extern Str255 gWebLinkBuffer;
// Whether the object had (before the edit) or has (after it) a link attached.
extern UInt8 gWebLinkAttached;

