// The preference flags the palettes read: bit 10 of the preferences' flag word asks that
// the workshop's controls apply their value to the object while the mouse still drags
// them (the preferences window's "hot updates" box and item 7 of the object menu).
#pragma once

#include "platform/core/MacTypes.h"

Boolean GetPreferenceFlag10();
