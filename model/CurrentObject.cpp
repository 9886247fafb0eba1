#include "model/CurrentObject.h"

CurrentListState gCurrentList;
ActivationSettings gActivationSettings;
DocumentSelectionState gDocumentSelection;

namespace lv {

void reset_object_model_globals()
{
    gCurrentList = CurrentListState {};
    gActivationSettings = ActivationSettings {};
    gDocumentSelection = DocumentSelectionState {};
    gArcStartAngle = 225; // the arc settings' start-up values
    gArcExtent = 270;
    gArcThickness = 3000;
}

}
