#include "model/PathShapes.h"

#include "model/CurrentObject.h"
#include "model/ObjectList.h"
#include "model/ObjectRegions.h"
#include "model/ShapeConversions.h"
#include "render/ObjectRendering.h"
#include "shell/ObjectShapeServices.h"
#include "shell/WindowRefresh.h"
#include "paths/PathNodeList.h"
#include "paths/ShapeEnvelopes.h"
#include "paths/StoredPaths.h"

#include <cstring>

namespace {

DistortionRecF* content_shapeF(ObjectRecHandle o, DistortionRec** shape)
{
    Handle data;
    std::memcpy(&data, &(*o)->dataHandle, sizeof data);
    unsigned kind = (*o)->type();
    if (!data || !*data)
        return nullptr;
    if ((kind == 9 || kind == 10) && GetHandleSize(data) >= Size(sizeof(PanelObjectData))) {
        auto* p = reinterpret_cast<PanelObjectData*>(*data);
        *shape = &p->shape;
        return &p->shapeF;
    }
    if ((kind == 7 || kind == 8) && GetHandleSize(data) >= Size(sizeof(TextObjectData))) {
        auto* t = reinterpret_cast<TextObjectData*>(*data);
        *shape = &t->shape;
        return &t->shapeF;
    }
    return nullptr;
}

}

SInt32 SetObjectShapeFromPath(ObjectRecHandle object, Boolean invalidate, SInt32 selectNode)
{
    if (selectNode >= 0 && selectNode < gPathNodeCount && GetPathNode(selectNode)) {
        SetAllPathNodesSelected(false);
        SetPathNodeSelected(selectNode, true);
    }
    auto record = TypedHandle<CustomPathRecord>(NewHandle(0));
    if (!record)
        return 1;
    if (!StoreNodeListInCustomPath(record)) {
        DisposeHandle(record);
        return 1;
    }
    MyFixedRect bounds = (*record)->bounds;
    FixedRectToRect(&bounds, &gSelectionRect);
    if (invalidate)
        ClearObjectMarks();
    if (!object) {
        DisposeHandle(record); // nothing takes the path
        return 1;
    }

    gCurObjectHandle = object;
    gCurDataHandle = (*object)->dataHandle;
    if ((*object)->customPathHandle)
        DisposeHandle((*object)->customPathHandle);
    (*object)->customPathHandle = record;
    DistortionRec* shape = nullptr;
    if (DistortionRecF* shapeF = content_shapeF(object, &shape)) {
        gCurDistortionF = *shapeF;
        gCurDistortionF.IsCircleRec = 0;
        InitDistortionRecF(&gCurDistortionF, &bounds);
        ConvertDistortionRecFToRec(&gCurDistortionF, &gCurDistortion);
        *shapeF = gCurDistortionF;
        *shape = gCurDistortion;
    } else {
        FixedRectToRect(&bounds, &gCurDistortion.boundsR);
    }
    RecalcObjectBounds(object);
    if (invalidate)
        MarkObjectChanged(object, true);
    (*object)->rect = gCurDistortion.boundsR;
    (*object)->totalImageRect = gSelectionRect;
    if (invalidate)
        InvalidateFrontDocumentWindow(0);
    return 1;
}
