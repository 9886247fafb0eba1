#include "render/SelectionServices.h"

#include "foundation/AlertRequests.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "model/CurrentObject.h"
#include "model/Grouping.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "paths/PathNodeList.h"
#include "render/page/SelectionFeedbackState.h"
#include "render/ToolPredicates.h"
#include "model/WindowTable.h"
#include "tools/state/ToolTypes.h"

namespace {

bool selectable(const ObjectRec* r) { return !r->hidden() && !r->locked() && !r->deleted(); }

enum : SInt16 { kNothingSelectedAlert = 431, kSeveralSelectedAlert = 432, kEmptyDocumentAlert = 433 };

}

void SelectAllObjects(Boolean select)
{
    if (!select) {
        SetAllObjectsSelected(false);
        return;
    }
    if (lv::list_is_empty())
        return;
    // A deleted object waits only for undo; selecting it would bring it into the next
    // command unseen.
    for (ObjectRecHandle h = gTopObjectHandle; h; h = lv::next_of(h)) {
        ObjectRec* r = *h;
        r->set_active(selectable(r) ? 1 : 0);
        lv::for_each_state(h, [&](ObjectRecHandle s) { (*s)->set_active(r->active()); });
    }
}

SInt32 ApplyMarqueeSelection()
{
    ObjectRecHandle h = gCurObjectHandle;
    if (!h || !*h || !ObjectIsInList(h))
        return 0;
    if (!selectable(*h))
        return 0;
    (*h)->set_active(1);
    if (!IsPathEditingTool() || !HasCustomPath(h) || EmptyRect(&gWorkRect))
        return 0;
    // The marquee picks the points of the object's stored path; the path is stored back
    // with the current-point mark on its first node.
    const Rect marquee = gWorkRect;
    if (!LoadObjectPathForEditing(h, nullptr))
        return 0;
    SelectPathPointsInRect(&marquee, true, false);
    if (gPathNodeCount > 0 && lv::store_path_and_reload(h, 0) < 0)
        return 0;
    gWorkRect = (*h)->totalImageRect;
    return 1;
}

void SelectObjectsInMarquee()
{
    if (lv::list_is_empty())
        return;
    for (ObjectRecHandle h = gTopObjectHandle; h; h = lv::next_of(h)) {
        const unsigned kind = (*h)->type();
        if (kind == kGroupBeginMarker || kind == kGroupEndMarker || !selectable(*h))
            continue;
        Rect meet {};
        if (!SectRect(&(*h)->totalImageRect, &gWorkRect, &meet))
            continue;
        if (kind == kFrameObject) {
            // A marquee in the middle of a line's box does not reach the line.
            Rect inner = (*h)->totalImageRect;
            InsetRect(&inner, 4, 4);
            if (IsRectInsideRect(&gWorkRect, &inner))
                continue;
        }
        (*h)->set_active(1);
        SelectGroupMembers(h, true);
    }
}

void ExplainSingleSelectionRequired()
{
    SInt16 alert = 0;
    if (lv::list_is_empty())
        alert = kEmptyDocumentAlert;
    else if (const SInt32 count = CountSelectedObjects(); count == 0)
        alert = kNothingSelectedAlert;
    else if (count > 1)
        alert = kSeveralSelectedAlert;
    if (alert)
        ShowAlertDelayed(alert, 0);
}
