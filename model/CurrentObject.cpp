#include "model/CurrentObject.h"

#include "documents/records/RecordServices.h"
#include "foundation/ResetRegistry.h"

CurrentListState gCurrentList;
ActivationSettings gActivationSettings;
DocumentSelectionState gDocumentSelection;

namespace lv {

void reset_object_model_globals()
{
    lv::reset_undo_snapshots();
    gCurrentList = CurrentListState {};
    gActivationSettings = ActivationSettings {};
    gDocumentSelection = DocumentSelectionState {};
    gArcStartAngle = 225; // the arc settings' start-up values
    gArcExtent = 270;
    gArcThickness = 3000;
    // The link lists of the last document opened go as well.
    DisposeDocumentLinkLists();
}
const lv::RegisterReset g_reset_object_model("object model", 80, reset_object_model_globals);

}
