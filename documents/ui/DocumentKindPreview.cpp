#include "documents/ui/DocumentKindPreview.h"

#include "documents/ui/DocumentSetupDialog.h"
#include "documents/records/PageSetupRecord.h"

void DrawDocumentKindPreview(SInt16 menuID, SInt16 item)
{
    // Menu 299 belongs to the setup dialog: without its popup open there is no record
    // being edited to preview in.
    if (menuID != kSavedSetupsMenuID || item < 1 || !SavedSetupsPopupTracked())
        return;
    ChooseSavedSetupItem(menuID, item);
}
