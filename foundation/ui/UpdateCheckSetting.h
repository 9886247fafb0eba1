// The preferences window's "check for updates at start-up" choice. The update checker
// keeps it; while the checker is not linked the choice reads as off and is not stored.
#pragma once

#include "foundation/UpwardCall.h"
#include "platform/core/MacTypes.h"

// Whether the update check runs at start-up.
Boolean UpdateCheckAtStartup();
// Stores the choice; the next start then checks (the last check date is cleared).
void SetUpdateCheckAtStartup(Boolean on);

namespace lv {
extern UpwardCall<Boolean()> update_check_at_startup_call;
extern UpwardCall<void(Boolean on)> set_update_check_at_startup_call;
}
