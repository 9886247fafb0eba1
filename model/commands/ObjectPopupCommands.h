// The commands of an object's state-badge popup: editing the object's web link, running
// its series command and showing one of its alternate states.
#pragma once

#include "model/ObjectKinds.h"

constexpr SInt16 kWebLinkStringListID = 273;
constexpr SInt16 kDefaultWebLinkItem = 11;

// The link text being edited; shared with the Object menu's web link command.
extern Str255 gWebLinkBuffer;
// Whether the object had (before the edit) or has (after it) a link attached.
extern UInt8 gWebLinkAttached;

// Items: 1 edits the link, 2 runs the series command, 3 and above show a state; 0 or
// less does nothing. `compact`: the menu listed only the filled slots of the state table.
void HandleObjectPopupItem(ObjectRecHandle h, SInt16 item, UInt8 compact);
