/*
 * Routes valid saved-setups menu items to ApplySavedSetup.
 */
#include "documents/DocumentKindPreview.h"

#include "documents/PageSetupRecord.h"

void DrawDocumentKindPreview(SInt16 menuID, SInt16 item)
{
    // Items count from 1; 0 applies nothing.
    if (menuID != kSavedSetupsMenuID || item < 1)
        return;
    ApplySavedSetup(item, true);
}
