// Whether the older dialogs pair their popup menus with system popup buttons in place of
// their own drawing. The start-up survey of the system sets it; nothing clears it.
#pragma once

#include "platform/core/MacTypes.h"

extern Boolean gUseSystemControls;
