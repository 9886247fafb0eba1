// Whether the older dialogs show system controls in place of their own drawing. The
// start-up survey of the system sets it; nothing clears it.
//
// LV_STANDIN("shell") FIXME: the least the dialogs' popup objects need; the start-up
// survey completes it.
#pragma once

#include "platform/core/MacTypes.h"

extern Boolean gUseSystemControls;
