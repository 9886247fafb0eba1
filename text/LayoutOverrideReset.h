// The reset of the layout overrides' state (the demonstration layout and the spacing
// unit), apart from the overrides themselves so that resetting needs no font types.
#pragma once

namespace lv {
// Disposes of the demonstration state and puts the spacing unit back to 12.
void reset_layout_override_globals();
}
