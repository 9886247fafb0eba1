/*
 * Keeps one undo copy per object in its undoHandle, and refreshes the bounds of selected groups.
 * Saving replaces an earlier copy and sets the flags that describe it; discarding frees the copies
 * those flags mark as a shape or path edit and clears the flags with them. The handle belongs to
 * the object, so flags and handle must change together. The group routine works apart from this
 * and writes only to group markers.
 */
#include "model/ObjectUndoHandles.h"
#include "model/FixedGeometry.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "render/RenderServices.h"

#include <cstring>
#include <initializer_list>

void DiscardObjectUndoHandles()
{
    for (ObjectRecHandle h = GetLastObject(); h; h = (*h)->PrevObjectRecH) {
        ObjectRec* r = *h;
        // Copies flagged as neither shape nor path edit, or not flagged valid, are left alone.
        if (!IsStyledKind(r->type()) || !(r->undoIsShape() || r->undoIsPathEdit()) || !r->undoHandleIsValid())
            continue;
        if (r->undoHandle)
            DisposeHandle(r->undoHandle);
        // The record is read through its handle again, since a memory call has run in between.
        r = *h;
        r->undoHandle = nullptr;
        r->set_undoIsShape(0);
        r->set_undoIsPathEdit(0);
        r->set_undoHandleIsValid(0);
    }
}

void SaveObjectShapeForUndo(ObjectRecHandle h)
{
    PanelObjectData* d = lv::styled_prefix(h);
    if (!d)
        return;
    // The new block is allocated before the old one is freed, so when memory runs out the earlier
    // copy and its flags stay as they were.
    Handle copy = NewHandle(sizeof(DistortionRec));
    if (!copy)
        return;
    // The page shape, not the view shape: the undo maps it back into whatever view is
    // current then, so zooming in between cannot change what comes back.
    std::memcpy(*copy, &lv::styled_prefix(h)->docShape, sizeof(DistortionRec));
    if ((*h)->undoHandle)
        DisposeHandle((*h)->undoHandle);
    (*h)->undoHandle = copy;
    (*h)->set_undoIsShape(1);
    (*h)->set_undoHandleIsValid(1);
}

// Despite its name this joins rectangles, not paths. Nested members count towards the outer group,
// and a nested group whose end marker is selected is also handled on its own.
void UnionOfSelectedPaths()
{
    for (ObjectRecHandle end = GetLastObject(); end; end = (*end)->PrevObjectRecH) {
        if ((*end)->type() != kGroupEndMarker || !(*end)->active())
            continue;
        ObjectRecHandle begin;
        if (!FindGroupBeginMarker(end, &begin))
            continue;
        Rect bounds {};
        bool any = false;
        for (ObjectRecHandle o = (*begin)->NextObjectRecH; o && o != end; o = (*o)->NextObjectRecH) {
            if (!IsStyledKind((*o)->type()))
                continue;
            if (!any)
                bounds = (*o)->totalImageRect;
            else
                lv::unite_rect(bounds, (*o)->totalImageRect);
            any = true;
        }
        // A group without styled members keeps its markers' present rectangles.
        if (!any)
            continue;
        for (ObjectRecHandle m : { begin, end }) {
            (*m)->rect = bounds;
            (*m)->totalImageRect = bounds;
            MyFixedRect f;
            RectToFixedRect(&bounds, &f);
            // The union is in view space and actualRect in page space. In a view drawn at twice
            // the page's size, a width of 200 is stored as 100.
            MapFixedRect(&f, &gPageViewFixedRect, &gPageFixedRect);
            FixedRectToRect(&f, &(*m)->actualRect);
        }
    }
}
