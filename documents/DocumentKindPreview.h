// The preview the document setup dialog shows while its saved-setups popup (menu 299) is
// open: the setup under the pointer applied to the dialog's record and its preview.
//
// LV_STANDIN("documents") FIXME: the least the menu item preview needs; the setup dialog completes it (its popup sends no item events yet).
#pragma once

#include "platform/core/MacTypes.h"

// Applies saved-setups item `item` to the current setup and draws the dialog's preview
// again; nothing for another menu or an item that is no setup.
void DrawDocumentKindPreview(SInt16 menuID, SInt16 item);
