#include "model/PathShapes.h"

#include "model/CurrentObject.h"
#include "model/ObjectList.h"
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

void SetObjectShapeFromPath(ObjectRecHandle object, Boolean, SInt32 markIndex)
{
    for (SInt32 i = 0; i < gPathNodeCount; ++i) {
        PathNode* n = GetPathNode(i);
        n->flags = UInt16(i == markIndex ? (n->flags | kPathNodeMark) : (n->flags & ~kPathNodeMark));
    }
    auto record = TypedHandle<CustomPathRecord>(NewHandle(0));
    if (!record)
        return;
    if (!StoreNodeListInCustomPath(record)) {
        DisposeHandle(record);
        return;
    }
    if ((*object)->customPathHandle)
        DisposeHandle((*object)->customPathHandle);
    (*object)->customPathHandle = record;
    DistortionRec* shape = nullptr;
    if (DistortionRecF* shapeF = content_shapeF(object, &shape)) {
        MyFixedRect b = (*record)->bounds;
        Rect box { FixRound(b.top), FixRound(b.left), FixRound(b.bottom), FixRound(b.right) };
        NewDistortionRecs(shape, shapeF, false, &box);
        shapeF->boundsF = b;
        InitDistortionRecF(shapeF, &b);
    }
    (*object)->set_dirty(1);
}

SInt32 CountSelectedPathObjects()
{
    SInt32 n = 0;
    for (ObjectRecHandle o = gTopObjectHandle; o; o = (*o)->NextObjectRecH)
        n += ((*o)->active() && HasCustomPath(o)) ? 1 : 0;
    return n;
}
