// The preview the document setup dialog shows while its saved-setups popup (menu 299) is
// open: the application's menu tracking reports the item under the pointer here, and the
// setup of that item is applied to the dialog's record and drawn in its preview. When the
// popup closes without a choice the dialog puts its own setup back.
#pragma once

#include "platform/core/MacTypes.h"

// Applies saved-setups item `item` to the edited setup and draws the dialog's preview
// again while the dialog's popup is open; nothing otherwise, for another menu or for an
// item that is no setup.
void DrawDocumentKindPreview(SInt16 menuID, SInt16 item);
