/*
 * Keeps the palette list's shared record and views, and looks up the opacity for the row last hit,
 * falling back to the template when that row has no object.
 */
#include "views/lists/ObjectListRecord.h"

#include "model/CurrentDocument.h"
#include "model/ObjectRegions.h"

ObjectListData* gObjectListData = nullptr;
HIViewRef gObjectListScrollView = nullptr;
HIViewRef gObjectListScrollBar = nullptr;
SInt32 gObjectListObjectCount = 0;
UInt8 gObjectListSliderTracking = 0;

HIViewRef GetObjectListView() { return gObjectListData ? gObjectListData->listView : nullptr; }

SInt32 GetObjectListSelectionOpacity()
{
    if (!gObjectListData)
        return 0;
    // Looked up again from the row index on each call, so hitObject follows changes in stacking
    // order.
    gObjectListData->hitObject = FindObjectByZOrderIndex(SInt32(gObjectListData->hitIndex));
    if (ObjectRecHandle h = gObjectListData->hitObject)
        return SInt32((*h)->opacity());
    return SInt16(gCurDocTemplate.foldUpDescription.templateOpacity & 0xFFFF);
}

namespace lv {

void reset_object_list_record()
{
    // Clears the pointers without freeing anything.
    gObjectListData = nullptr;
    gObjectListScrollView = nullptr;
    gObjectListScrollBar = nullptr;
    gObjectListObjectCount = 0;
    gObjectListSliderTracking = 0;
}

}
