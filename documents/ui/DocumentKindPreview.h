// The preview the document setup dialog shows while its saved-setups popup (menu 299) is
// open: the application's menu tracking reports the item under the pointer here, and the
// setup of that item is applied to the dialog's record and drawn in its preview. When the
// popup closes without a choice the dialog puts its own setup back.
#pragma once

#include "platform/core/MacTypes.h"

