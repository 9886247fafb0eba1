/*
 * Turns the selected objects into groups and back, and keeps the marker rectangles in step with
 * the members. A group is only a begin and an end marker in the linked object list plus the
 * groupingLevel its members carry: grouping gathers the selection into one run, inserts both
 * markers and raises the levels, and ungrouping removes the outermost markers and lowers them.
 * Level 1 is the outermost group and nested groups have higher levels, which is how a walk tells a
 * group's own end marker from a nested one.
 */
#include "model/Grouping.h"
#include "model/ActiveObject.h"
#include "model/CurrentDocument.h"
#include "model/ObjectAccess.h"
#include "model/ObjectBounds.h"
#include "model/ObjectList.h"
#include "platform/quickdraw/Quickdraw.h"
#include "render/RenderServices.h"

using lv::kind_of;
using lv::next_of;
using lv::prev_of;

namespace {

bool is_marker(unsigned k) { return k == kGroupBeginMarker || k == kGroupEndMarker; }

void copy_to_states(ObjectRecHandle h)
{
    if (IsDrawableKind(kind_of(h)))
        lv::copy_list_flags_to_states(h);
}

ObjectRecHandle first_selected_from_head()
{
    ObjectRecHandle h;
    return GetFirstSelectedObject(&h) ? h : nullptr;
}

ObjectRecHandle last_selected()
{
    for (ObjectRecHandle h = GetLastObject(); h; h = prev_of(h)) {
        if ((*h)->active())
            return h;
    }
    return nullptr;
}

// Links `h` directly after `anchor`.
void link_after(ObjectRecHandle h, ObjectRecHandle anchor)
{
    // h must already be out of the list, because its old neighbours are not mended here. The head
    // needs no change, as nothing goes in before it.
    ObjectRecHandle n = next_of(anchor);
    (*h)->PrevObjectRecH = anchor;
    (*h)->NextObjectRecH = n;
    (*anchor)->NextObjectRecH = h;
    if (n)
        (*n)->PrevObjectRecH = h;
}

// The union of the non-marker objects from the begin marker to its end marker.
bool member_union(ObjectRecHandle begin, Rect* bounds, ObjectRecHandle* end)
{
    // bounds is written only when the result is true, and end stays null when no end marker of
    // this level follows.
    unsigned level = (*begin)->groupingLevel();
    bool any = false;
    *end = nullptr;
    for (ObjectRecHandle o = next_of(begin); o; o = next_of(o)) {
        if ((*o)->type() == kGroupEndMarker && (*o)->groupingLevel() == level) {
            *end = o;
            break;
        }
        // Nested markers are passed over but the members between them count, so outdated nested
        // marker rectangles cannot affect the result.
        if (is_marker((*o)->type()))
            continue;
        if (!any)
            *bounds = (*o)->totalImageRect;
        else
            lv::unite_rect(*bounds, (*o)->totalImageRect);
        any = true;
    }
    return any;
}

void set_marker_bounds(ObjectRecHandle m, const Rect& bounds)
{
    (*m)->rect = bounds;
    (*m)->totalImageRect = bounds;
    (*m)->actualRect = bounds;
    MapRect(&(*m)->actualRect, &gPageViewRect, &gPageRect);
}

}

// A begin marker goes directly before the anchor and an end marker directly after it. The marker
// is left active, so that the level pass in GroupSelection reaches it too. Returns null, with the
// list unchanged, when the record cannot be allocated.
ObjectRecHandle InsertGroupMarker(Boolean isBegin, ObjectRecHandle anchor)
{
    ObjectRecHandle m(NewHandleClear(sizeof(ObjectRec)));
    if (!m)
        return nullptr;
    Rect bounds;
    GetSelectedObjectsBounds(&bounds);
    (*m)->set_type(isBegin ? kGroupBeginMarker : kGroupEndMarker);
    (*m)->set_active(1);
    (*m)->magicNumber = kObjectMagicNumber;
    set_marker_bounds(m, bounds);
    if (isBegin) {
        if (anchor) {
            ObjectRecHandle p = prev_of(anchor);
            (*m)->PrevObjectRecH = p;
            (*m)->NextObjectRecH = anchor;
            (*anchor)->PrevObjectRecH = m;
            if (p)
                (*p)->NextObjectRecH = m;
            if (anchor == gTopObjectHandle)
                gTopObjectHandle = m;
        } else {
            ObjectRecHandle last = GetLastObject();
            if (last)
                link_after(m, last);
            else
                gTopObjectHandle = m;
        }
        ObjectRecHandle n = next_of(m);
        unsigned level = n ? (*n)->groupingLevel() : 0;
        // The marker takes the level outside its neighbour. Next to a begin marker of level 1 it
        // gets 0; GroupSelection then adds 1 to all selected objects, which makes the new group
        // level 1 and the old one level 2.
        if (n && (*n)->type() == kGroupBeginMarker && level > 0)
            --level;
        (*m)->set_groupingLevel(level);
    } else {
        if (anchor) {
            link_after(m, anchor);
        } else {
            (*m)->NextObjectRecH = lv::list_is_empty() ? ObjectRecHandle() : gTopObjectHandle;
            if ((*m)->NextObjectRecH)
                (*(*m)->NextObjectRecH)->PrevObjectRecH = m;
            gTopObjectHandle = m;
        }
        ObjectRecHandle p = prev_of(m);
        unsigned level = p ? (*p)->groupingLevel() : 0;
        if (p && (*p)->type() == kGroupEndMarker && level > 0)
            --level;
        (*m)->set_groupingLevel(level);
    }
    SaveDocStateToControlBlock(gCurDocControlBlock);
    return m;
}

void GroupSelection()
{
    if (lv::list_is_empty())
        return;
    ObjectRecHandle first = first_selected_from_head();
    ObjectRecHandle last = last_selected();
    if (!first || first == last)
        return;
    // Each pass puts the last selected object right behind first, until the object moved first is
    // the last one again. With A, C and E selected in A b C d E, the list becomes A E b C d and
    // then A C E b d, so the selected objects keep their order.
    ObjectRecHandle movedFirst = last;
    ObjectRecHandle L = last;
    do {
        ObjectRecHandle active = gCurObjectHandle;
        UnlinkObject(L);
        // If L was the current object it stays so; otherwise the value UnlinkObject leaves is
        // kept.
        gCurObjectHandle = active == L ? L : gCurObjectHandle;
        link_after(L, first);
        L = last_selected();
    } while (L && L != movedFirst);
    // The run now starts at `first`; its last member is the last selected object.
    ObjectRecHandle runEnd = last_selected();
    if (!InsertGroupMarker(true, first) || !InsertGroupMarker(false, runEnd))
        return;
    for (ObjectRecHandle h = GetLastObject(); h; h = prev_of(h)) {
        if (!(*h)->active())
            continue;
        (*h)->set_groupingLevel((*h)->groupingLevel() + 1);
        copy_to_states(h);
    }
    SaveDocStateToControlBlock(gCurDocControlBlock);
}

void UngroupSelection()
{
    for (ObjectRecHandle h = GetLastObject(); h;) {
        // Read before h is disposed of, since its links go with it.
        ObjectRecHandle prev = prev_of(h);
        if ((*h)->active() && is_marker((*h)->type()) && (*h)->groupingLevel() == 1) {
            UnlinkObject(h);
            DisposeHandle(h);
        }
        h = prev;
    }
    // Inner groups move out one level: selected markers of level 2 become level 1, where the next
    // ungrouping can remove them.
    for (ObjectRecHandle h = GetLastObject(); h; h = prev_of(h)) {
        if (!(*h)->active() || (*h)->groupingLevel() == 0)
            continue;
        (*h)->set_groupingLevel((*h)->groupingLevel() - 1);
        copy_to_states(h);
    }
    if (ObjectRecHandle first = first_selected_from_head()) {
        gCurObjectHandle = first;
        gCurDataHandle = (*first)->dataHandle;
    }
    SaveDocStateToControlBlock(gCurDocControlBlock);
}

void SelectGroupMembers(ObjectRecHandle h, Boolean select)
{
    if (!h || !*h || (*h)->groupingLevel() == 0)
        return;
    // Both walks start at h and stop after the level 1 marker on their side, so h may lie in a
    // nested group and the whole outermost group still gets the same state, markers included.
    for (ObjectRecHandle o = h; o; o = prev_of(o)) {
        (*o)->set_active(select ? 1 : 0);
        if ((*o)->type() == kGroupBeginMarker && (*o)->groupingLevel() == 1)
            break;
    }
    for (ObjectRecHandle o = h; o; o = next_of(o)) {
        (*o)->set_active(select ? 1 : 0);
        if ((*o)->type() == kGroupEndMarker && (*o)->groupingLevel() == 1)
            break;
    }
    gSelectedPanelHandle = nullptr;
    if (select)
        GetFirstSelectedPanel(&gSelectedPanelHandle);
}

void UpdateGroupMarkerBounds(ObjectRecHandle beginMarker)
{
    if (kind_of(beginMarker) != kGroupBeginMarker)
        return;
    Rect bounds;
    ObjectRecHandle end;
    // A group without members keeps its markers' rectangles.
    if (!member_union(beginMarker, &bounds, &end) || !end)
        return;
    set_marker_bounds(beginMarker, bounds);
    set_marker_bounds(end, bounds);
}

void UpdateGroupBounds()
{
    for (ObjectRecHandle h = GetLastObject(); h; h = prev_of(h)) {
        if ((*h)->type() == kGroupBeginMarker)
            UpdateGroupMarkerBounds(h);
    }
}

Boolean ActivateSingleSelectedObject()
{
    if (CountSelectedObjects() != 1)
        return false;
    ObjectRecHandle h = first_selected_from_head();
    if (!IsStyledKind(kind_of(h)))
        return false;
    gCurObjectHandle = h;
    return true;
}

// Passes over selected begin markers, however many are nested, and makes the first styled object
// behind them active. Another kind of selected object met first ends the search with false.
Boolean ActivateSingleSelectedGroupMember()
{
    if (CountSelectedObjects() != 1 || lv::list_is_empty())
        return false;
    bool afterBegin = false;
    for (ObjectRecHandle h = gTopObjectHandle; h; h = next_of(h)) {
        if (!(*h)->active())
            continue;
        unsigned k = (*h)->type();
        if (IsStyledKind(k)) {
            SetActiveObject(h);
            return true;
        }
        if (k == kGroupBeginMarker) {
            afterBegin = true;
            continue;
        }
        return false;
    }
    (void)afterBegin;
    return false;
}
