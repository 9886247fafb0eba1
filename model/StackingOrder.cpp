/*
 * Reorders the doubly linked object list and changes flags on selected objects or whole groups. An
 * object counts as selected when its active flag is set, and gTopObjectHandle is the head of the
 * list. Stacking commands unlink objects or runs of objects, relink them elsewhere and then have
 * the list stored in the control block. Locking, hiding, group links and the just-grown mark leave
 * the order alone; they walk the list between FlattenAlternateStates and RestoreAlternateStates,
 * which must stay paired.
 */
#include "model/StackingOrder.h"
#include "model/AlternateStates.h"
#include "model/CurrentDocument.h"
#include "model/ObjectAccess.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectList.h"
#include "model/Undo.h"
#include "model/WindowTable.h"
#include "render/RenderServices.h"

using lv::kind_of;
using lv::next_of;
using lv::prev_of;

namespace {

bool selected(ObjectRecHandle h) { return h && *h && (*h)->active(); }

// Expects h to be detached already. An empty list is recognized by list_is_empty, not by the head
// handle.
void link_as_head(ObjectRecHandle h)
{
    (*h)->PrevObjectRecH = nullptr;
    (*h)->NextObjectRecH = lv::list_is_empty() ? ObjectRecHandle() : gTopObjectHandle;
    if ((*h)->NextObjectRecH)
        (*(*h)->NextObjectRecH)->PrevObjectRecH = h;
    gTopObjectHandle = h;
}

void link_as_tail(ObjectRecHandle h)
{
    ObjectRecHandle last = GetLastObject();
    (*h)->NextObjectRecH = nullptr;
    (*h)->PrevObjectRecH = last;
    if (last)
        (*last)->NextObjectRecH = h;
    else
        gTopObjectHandle = h;
}

// Unlinks without touching the active object (the stacking commands keep it).
void detach(ObjectRecHandle h)
{
    // Saved because unlinking may change the active object; both branches below end with the saved
    // handle, even when it is h itself.
    ObjectRecHandle active = gCurObjectHandle;
    UnlinkObject(h);
    if (active != h)
        gCurObjectHandle = active;
    else
        gCurObjectHandle = h;
}

ObjectRecHandle nearest_selected_from_back()
{
    for (ObjectRecHandle h = GetLastObject(); h; h = prev_of(h)) {
        if (selected(h))
            return h;
    }
    return nullptr;
}

ObjectRecHandle nearest_selected_from_front()
{
    if (lv::list_is_empty())
        return nullptr;
    for (ObjectRecHandle h = gTopObjectHandle; h; h = next_of(h)) {
        if (selected(h))
            return h;
    }
    return nullptr;
}

void finish_stacking()
{
    InvalidateWindowContent(gFrontDocumentWindow);
    StoreListInControlBlock();
}

// The run [first, last] taken out of the list and relinked in front of `before` (or as the
// tail when before is null).
void move_run(ObjectRecHandle first, ObjectRecHandle last, ObjectRecHandle before)
{
    // The run's outer neighbors are joined first; the links inside the run are never touched.
    ObjectRecHandle p = prev_of(first), n = next_of(last);
    if (p)
        (*p)->NextObjectRecH = n;
    else
        gTopObjectHandle = n;
    if (n)
        (*n)->PrevObjectRecH = p;
    // Read only after the run is cut out. If `before` directly followed the run, its previous
    // object is now p; read earlier it would have been the run's own last object, and the run
    // would be linked to itself. `before` must not lie inside the run.
    ObjectRecHandle bp = before ? prev_of(before) : GetLastObject();
    (*first)->PrevObjectRecH = bp;
    (*last)->NextObjectRecH = before;
    if (bp)
        (*bp)->NextObjectRecH = first;
    else
        gTopObjectHandle = first;
    if (before)
        (*before)->PrevObjectRecH = last;
}

// A marker without a partner stands for itself, so the caller then moves or jumps just that one
// object.
ObjectRecHandle group_end_of(ObjectRecHandle begin)
{
    ObjectRecHandle end;
    return FindGroupEndMarker(begin, &end) ? end : begin;
}

ObjectRecHandle group_begin_of(ObjectRecHandle end)
{
    ObjectRecHandle begin;
    return FindGroupBeginMarker(end, &begin) ? begin : end;
}

// Walks from the head, raising the level before a begin marker is numbered and lowering it after
// an end marker is, so both markers share their members' level. From base 0, an object, a group
// with one member and another object get 0, 1, 1, 1, 0. A base of -1 puts a selected group's
// markers at 0; negative levels are stored as 0.
void renumber_selection(int base)
{
    int counter = base;
    if (lv::list_is_empty())
        return;
    for (ObjectRecHandle h = gTopObjectHandle; h; h = next_of(h)) {
        if (!selected(h))
            continue;
        if ((*h)->type() == kGroupBeginMarker)
            ++counter;
        (*h)->set_groupingLevel(unsigned(counter < 0 ? 0 : counter));
        if ((*h)->type() == kGroupEndMarker)
            --counter;
    }
}

}

void BringSelectionToFront()
{
    ObjectRecHandle first = nearest_selected_from_back();
    if (!first)
        return;
    // Repeatedly takes the back-most selected object to the head until the first one moved is
    // back-most again, which keeps the selection's own order. With B and D selected in A B C D: D
    // A B C, then B D A C, and then D comes up again and the loop ends.
    ObjectRecHandle h = first;
    do {
        detach(h);
        link_as_head(h);
        h = nearest_selected_from_back();
    } while (h && h != first);
    finish_stacking();
}

void SendSelectionToBack()
{
    ObjectRecHandle first = nearest_selected_from_front();
    if (!first)
        return;
    // The mirror image: the front-most selected object goes to the tail each time, so A B C D with
    // A and C selected ends as B D A C.
    ObjectRecHandle h = first;
    do {
        detach(h);
        link_as_tail(h);
        h = nearest_selected_from_front();
    } while (h && h != first);
    finish_stacking();
}

void BringSelectionForward()
{
    if (!nearest_selected_from_front())
        return;
    // Going from the head lets neighboring selected objects advance together: in a B C with B and
    // C selected, B passes a, then C finds a in front of it and passes it too, giving B C a. An
    // object at the head or behind a selected one stays.
    for (ObjectRecHandle h = gTopObjectHandle; h;) {
        ObjectRecHandle front = prev_of(h);
        if (!selected(h) || !front || selected(front)) {
            h = next_of(h);
            continue;
        }
        // An unselected group in front is jumped whole, and a selected group moves whole, from its
        // begin marker to its end marker.
        ObjectRecHandle jumpFirst = kind_of(front) == kGroupEndMarker ? group_begin_of(front) : front;
        ObjectRecHandle moveLast = kind_of(h) == kGroupBeginMarker ? group_end_of(h) : h;
        // Fetched before the move, which changes moveLast's next link; the walk goes on with what
        // used to follow the run.
        ObjectRecHandle after = next_of(moveLast);
        move_run(h, moveLast, jumpFirst);
        h = after;
    }
    finish_stacking();
}

void SendSelectionBackward()
{
    if (!nearest_selected_from_front())
        return;
    // Same scheme from the tail toward the head, so that selected neighbors step back together.
    for (ObjectRecHandle h = GetLastObject(); h;) {
        ObjectRecHandle back = next_of(h);
        if (!selected(h) || !back || selected(back)) {
            h = prev_of(h);
            continue;
        }
        ObjectRecHandle jumpLast = kind_of(back) == kGroupBeginMarker ? group_end_of(back) : back;
        ObjectRecHandle moveFirst = kind_of(h) == kGroupEndMarker ? group_begin_of(h) : h;
        ObjectRecHandle before = prev_of(moveFirst);
        // A null successor of jumpLast makes the run the new tail.
        move_run(moveFirst, h, next_of(jumpLast));
        h = before;
    }
    finish_stacking();
}

// Gives the selection the grouping levels of its new place, then puts it directly in front of
// target. A null target means the back of the list at level 0.
void MoveSelectionToListPosition(ObjectRecHandle target)
{
    if (!target) {
        SendSelectionToBack();
        renumber_selection(0);
        return;
    }
    if (!nearest_selected_from_front())
        return;
    int base;
    unsigned level = (*target)->groupingLevel();
    if (level == 0) {
        base = kind_of(target) == kGroupBeginMarker ? -1 : 0;
    } else if (IsStyledKind(kind_of(target)) && !(*target)->deleted()) {
        // Begin markers directly in front of the target are skipped to the outermost one, and the
        // base is the level outside it. With begin markers of level 1 and 2 before a target of
        // level 2, the base is 1 - 1 = 0. Without such markers the target's own level is used.
        ObjectRecHandle first = target;
        while (kind_of(prev_of(first)) == kGroupBeginMarker)
            first = prev_of(first);
        unsigned firstLevel = (*first)->groupingLevel();
        if (firstLevel && IsStyledKind(kind_of(first)) && !(*first)->deleted())
            base = int(firstLevel);
        else if (kind_of(first) == kGroupBeginMarker || kind_of(first) == kGroupEndMarker)
            base = int(firstLevel) - 1;
        else
            base = 0;
    } else {
        // In front of a begin marker the selection lies outside that group, hence one level less.
        base = int(level) - (kind_of(target) == kGroupBeginMarker ? 1 : 0);
    }
    renumber_selection(base);
    BringSelectionToFront();
    // The selection now forms the head of the list, so a selected tail means that everything is
    // selected and nothing has to pass it.
    if (!selected(GetLastObject())) {
        // Instead of moving the selection back, the unselected objects between it and the target
        // go to the head, nearest to the target first, which keeps their order: S x w T becomes w
        // S x T, then x w S T.
        for (ObjectRecHandle h = prev_of(target); h && !selected(h);) {
            ObjectRecHandle front = prev_of(h);
            detach(h);
            link_as_head(h);
            h = front;
        }
    }
    // The head may have changed again since BringSelectionToFront stored the list.
    StoreListInControlBlock();
}

// Moves one object whether or not it is selected. Unlike the selection commands it neither
// invalidates the window nor stores the list in the control block.
void MoveObjectToFrontOrBack(ObjectRecHandle h, Boolean toBack)
{
    h = ResolveListObject(h);
    if (CountObjects() < 2 || !ObjectIsInList(h))
        return;
    if ((!toBack && h == gTopObjectHandle) || (toBack && h == GetLastObject()))
        return;
    detach(h);
    if (toBack)
        link_as_tail(h);
    else
        link_as_head(h);
}

void LockOrUnlockSelection(Boolean lock)
{
    ResetUndo();
    // Unlocking first deselects everything, so the objects made active below are exactly those
    // that were locked. Locking deselects what it locks.
    InvalidateWindowContent(gFrontDocumentWindow);
    if (!lock)
        SelectAllObjects(false);
    FlattenAlternateStates();
    for (ObjectRecHandle h = GetLastObject(); h; h = prev_of(h)) {
        ObjectRec* r = *h;
        if (lock) {
            if (r->active()) {
                r->set_active(0);
                r->set_locked(1);
            }
        } else {
            if (r->locked())
                r->set_active(1);
            r->set_locked(0);
        }
    }
    RestoreAlternateStates();
    ApplyMarqueeSelection();
    InvalidateWindowContent(gFrontDocumentWindow);
}

void HideOrShowSelection(Boolean hide)
{
    InvalidateWindowContent(gFrontDocumentWindow);
    // Hiding also takes in the text containers that belong to the selection; showing starts from
    // an empty selection, so that just the reappearing objects end up selected.
    if (hide)
        ExtendSelectionToTextContainers();
    else
        SetAllObjectsSelected(false);
    FlattenAlternateStates();
    for (ObjectRecHandle h = GetLastObject(); h; h = prev_of(h)) {
        ObjectRec* r = *h;
        if (hide) {
            if (r->active()) {
                r->set_active(0);
                r->set_hidden(1);
            }
        } else {
            if (r->hidden())
                r->set_active(1);
            r->set_hidden(0);
        }
    }
    RestoreAlternateStates();
    InvalidateWindowContent(gFrontDocumentWindow);
}

void ApplyGroupURLToMembers(ObjectRecHandle beginMarker, Boolean clear)
{
    if (kind_of(beginMarker) != kGroupBeginMarker)
        return;
    FlattenAlternateStates();
    // Read before the loop, which writes to the begin marker too.
    UInt32 key = clear ? 0 : (*beginMarker)->URLKey;
    unsigned attached = clear ? 0 : (*beginMarker)->urlIsAttached();
    unsigned level = (*beginMarker)->groupingLevel();
    for (ObjectRecHandle h = beginMarker; h; h = next_of(h)) {
        (*h)->URLKey = key;
        (*h)->set_urlIsAttached(attached);
        // The level must match because nested groups have end markers of their own: for a group at
        // level 1, an end marker at level 2 is passed and the one at level 1 ends the walk, after
        // receiving the link itself.
        if ((*h)->type() == kGroupEndMarker && (*h)->groupingLevel() == level)
            break;
    }
    RestoreAlternateStates();
}

// Applies to every object in the list, selected or not, markers included.
void SetObjectsJustGrown(Boolean value)
{
    FlattenAlternateStates();
    if (!lv::list_is_empty()) {
        for (ObjectRecHandle h = gTopObjectHandle; h; h = next_of(h))
            (*h)->set_objectWasJustGrown(value ? 1 : 0);
    }
    RestoreAlternateStates();
}
