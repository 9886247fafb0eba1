// The commands of an object's state-badge popup, which a click on the badge in the page
// view runs. The object menu's commands carry them out and install themselves in the
// slot; with nothing installed a choice does nothing.
#pragma once

#include "foundation/UpwardCall.h"
#include "model/ObjectKinds.h"

// Items: 1 edits the link, 2 runs the series command, 3 and above show a state; 0 or
// less does nothing. `compact`: the menu listed only the filled slots of the state table.
void HandleObjectPopupItem(ObjectRecHandle h, SInt16 item, UInt8 compact);

namespace lv {
extern UpwardCall<void(ObjectRecHandle h, SInt16 item, UInt8 compact)> handle_object_popup_item;
}
