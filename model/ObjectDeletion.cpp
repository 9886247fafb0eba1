/*
 * Removes objects from the document's list, either by disposing them or by flagging them deleted
 * so that undo can bring them back. Disposal goes through DeleteObject, which unlinks the object,
 * settles its series, clears the globals that name it, frees it and saves the document state, in
 * that order; DeleteTextObjectWithContainer also unlinks and disposes two group markers itself.
 * The passes that delete by flag or type share delete_while, which works between
 * FlattenAlternateStates and RestoreAlternateStates and then repairs the active object.
 * ClearSelectedObjects disposes nothing and only sets flags.
 */
#include "model/ObjectDeletion.h"

#include "model/ActiveObject.h"
#include "model/CurrentDocument.h"
#include "styles/StyleServices.h"
#include "cocoa/text/CocoaTypes.h"
#include "model/AlternateStates.h"
#include "model/ImageFills.h"
#include "model/ObjectAccess.h"
#include "model/ObjectCreation.h"
#include "model/ObjectList.h"
#include "foundation/BusyCursorState.h"
#include "model/Undo.h"
#include "model/PaletteNotices.h"
#include "paths/PathServices.h"
#include "model/WindowTable.h"
#include "foundation/ToolSelection.h"

// While this is zero, RemovePageSizeDummyObjects returns at once and leaves the marks as they are.
Boolean gPageSizeDummyExists;

using lv::kind_of;
using lv::next_of;
using lv::prev_of;

namespace {

// Takes the object out of its series: its slot is emptied; when no list object still
// holds the series, the states left outside the list go with it and the record is freed.
void leave_series(ObjectRecHandle h)
{
    TypedHandle<AlternateStateRec> record = (*h)->alternateStatesH;
    if (!IsDrawableKind(kind_of(h)) || !record || !*record)
        return;
    SInt32 count = (*record)->stateCount();
    // The stored count is limited to the slots the block can hold, at 4 bytes each. With 12 bytes
    // after the header and a count of 5, only 3 slots are visited.
    SInt32 room = (GetHandleSize(record) - SInt32(kAlternateStateRecHeaderSize)) / 4;
    if (count > room)
        count = room;
    for (SInt32 i = 0; i < count; ++i) {
        if ((*record)->states[i] == h)
            (*record)->states[i] = nullptr;
    }
    (*h)->alternateStatesH = nullptr;
    // The object's own slot and link are already cleared here, so the answer depends on the other
    // list objects alone.
    if (lv::series_is_held(record, h)) {
        // Inside the bracket the series lives on; when the shown state goes, one of the
        // others stays in the list as the shown one.
        if (!(*h)->isTempFlattenedObject()) {
            for (ObjectRecHandle o = gTopObjectHandle; o; o = next_of(o)) {
                // Only the first flattened member found is turned into the shown state; the break
                // keeps the rest flattened.
                if (o != h && Handle((*o)->alternateStatesH) == Handle(record) && (*o)->isTempFlattenedObject()) {
                    (*o)->set_isTempFlattenedObject(0);
                    break;
                }
            }
        }
        return;
    }
    for (SInt32 i = 0; i < count; ++i) {
        ObjectRecHandle s = (*record)->states[i];
        // Slot and back link are cleared before the disposal, so neither the record nor the state
        // still names the other when the state is freed. States that are in the list are left
        // alone.
        if (s && s != h && *s && !ObjectIsInList(s)) {
            (*record)->states[i] = nullptr;
            (*s)->alternateStatesH = nullptr;
            DisposeObject(s);
        }
    }
    // The record goes last because the loop above still reads its slots.
    DisposeHandle(record);
}

// `activeGone` says that the active object was deleted: the handle left in
// gCurObjectHandle (the list head, filled in by the document-state save) is then no
// choice of the user's and the fallback order applies.
void make_active_object_valid(bool activeGone)
{
    if (!activeGone && gCurObjectHandle && ObjectIsInList(gCurObjectHandle))
        return;
    // Fallback order: the first selected object, then the list head, then null for an empty list.
    ObjectRecHandle selected;
    if (GetFirstSelectedObject(&selected))
        gCurObjectHandle = selected;
    else
        gCurObjectHandle = lv::list_is_empty() ? ObjectRecHandle() : gTopObjectHandle;
    UpdateActiveContentHandle();
}

// Deletes the list objects that pass the test, one at a time. The test gets the record itself, not
// the handle, and should depend only on the record's contents.
template<typename Test>
void delete_while(Test&& test)
{
    FlattenAlternateStates();
    bool activeGone = false;
    // Each round searches again from the list head, because DeleteObject may free further states
    // along with the one found and a saved next handle could be stale.
    for (;;) {
        ObjectRecHandle found = nullptr;
        if (!lv::list_is_empty()) {
            for (ObjectRecHandle h = gTopObjectHandle; h && !found; h = next_of(h)) {
                if (test(*h))
                    found = h;
            }
        }
        if (!found)
            break;
        // This has to be noted before DeleteObject, which clears gCurObjectHandle and then saves
        // the document state, after which the handle no longer tells that the active object was
        // lost.
        if (found == gCurObjectHandle)
            activeGone = true;
        DeleteObject(found);
    }
    make_active_object_valid(activeGone);
    RestoreAlternateStates();
    StoreListInControlBlock();
}

// Accepts null, so the neighbours of an object can be passed without a check at the list ends.
void select(ObjectRecHandle h)
{
    if (h && *h)
        (*h)->set_active(1);
}

}

bool lv::series_is_held(Handle record, ObjectRecHandle except)
{
    if (lv::list_is_empty())
        return false;
    for (ObjectRecHandle o = gTopObjectHandle; o; o = next_of(o)) {
        if (o != except && Handle((*o)->alternateStatesH) == record)
            return true;
    }
    return false;
}

SInt16 DeleteObject(ObjectRecHandle h)
{
    if (lv::list_is_empty() || !h)
        return 0;
    // When the handle is not itself in the list, the list object it resolves to is the one
    // deleted, so from here on target is used and not h.
    ObjectRecHandle target = ObjectIsInList(h) ? h : ResolveListObject(h);
    // A handle that is neither in the list nor a state of a list object is refused.
    if (!ObjectIsInList(target))
        return 0;
    if (gEditorTargetObject == target)
        gEditorTargetObject = nullptr;
    // Unlinking comes before leave_series, which walks the list to decide whether the series still
    // has a holder.
    UnlinkObject(target);
    if (!lv::list_is_empty())
        gNewContentHandle = (*gTopObjectHandle)->dataHandle;
    leave_series(target);
    if (gCurObjectHandle == target) {
        // The active object is gone: callers choose another, but never a freed one.
        gCurObjectHandle = nullptr;
        gCurDataHandle = nullptr;
    }
    DisposeObject(target);
    SaveDocStateToControlBlock(gCurDocControlBlock);
    return 1;
}

void DeleteAllObjects()
{
    FlattenAlternateStates();
    // The head is read anew for each call, and the loop ends when DeleteObject returns 0 for the
    // empty list.
    while (DeleteObject(gTopObjectHandle))
        ;
    RestoreAlternateStates();
    StoreListInControlBlock();
}

void PurgeDeletedObjects()
{
    delete_while([](ObjectRec* r) { return r->deleted() != 0; });
}

void DeleteDirtyObjects()
{
    delete_while([](ObjectRec* r) { return r->dirty() != 0; });
}

void DeleteMarkedObjects()
{
    delete_while([](ObjectRec* r) { return r->marked() != 0; });
}

void DeleteJustGrownObjects()
{
    delete_while([](ObjectRec* r) { return r->objectWasJustGrown() != 0; });
}

void DeleteUndoAppliesObjects()
{
    delete_while([](ObjectRec* r) { return r->undoApplies() != 0; });
}

void DeleteGroupMarkers()
{
    delete_while([](ObjectRec* r) { return r->type() == kGroupBeginMarker || r->type() == kGroupEndMarker; });
    if (lv::list_is_empty())
        return;
    // With the markers gone no group is left, so the remaining objects and their states return to
    // level 0.
    for (ObjectRecHandle h = gTopObjectHandle; h; h = next_of(h)) {
        (*h)->set_groupingLevel(0);
        lv::for_each_state(h, [](ObjectRecHandle s) { (*s)->set_groupingLevel(0); });
    }
}

void RemovePageSizeDummyObjects()
{
    if (!gPageSizeDummyExists)
        return;
    // Old marks must go first, since DeleteMarkedObjects below would delete those objects along
    // with the dummies.
    SetAllMarks(false);
    static const char kName[] = "Page Size Dummy Object";
    for (ObjectRecHandle h = GetLastObject(); h; h = prev_of(h)) {
        const UniStr23& n = (*h)->objectName;
        // The name has 22 characters without the terminator, and each is compared as one Unicode
        // unit. A longer name that merely starts the same way does not match.
        bool same = n.length == 22;
        for (int i = 0; same && i < 22; ++i)
            same = n.unicode[i] == UInt8(kName[i]);
        if (same)
            (*h)->set_marked(1);
    }
    DeleteMarkedObjects();
}

void ExtendSelectionToTextContainers()
{
    if (lv::list_is_empty())
        return;
    for (ObjectRecHandle h = gTopObjectHandle; h; h = next_of(h)) {
        if (!(*h)->active() || !(*h)->containerPartner)
            continue;
        ObjectRecHandle partner = (*h)->containerPartner;
        if (!*partner)
            continue;
        // The expected list order is begin marker, text, panel, end marker. From a text, the begin
        // marker is therefore sought just before it and the end marker just after its partner.
        if (IsTextKind(kind_of(h))) {
            select(partner);
            if (kind_of(prev_of(h)) == kGroupBeginMarker)
                select(prev_of(h));
            ObjectRecHandle after = next_of(partner);
            if (kind_of(after) == kGroupEndMarker) {
                select(after);
                // Continues the walk behind the end marker, as the pair has been dealt with.
                h = after;
            }
        } else if (IsPanelKind(kind_of(h))) {
            // Seen from the panel the text lies ahead, so the begin marker is sought before the
            // partner and the end marker after the panel.
            select(partner);
            if (kind_of(prev_of(partner)) == kGroupBeginMarker)
                select(prev_of(partner));
            if (kind_of(next_of(h)) == kGroupEndMarker)
                select(next_of(h));
        }
    }
}

SInt16 DeleteTextObjectWithContainer(ObjectRecHandle text)
{
    if (!IsTextKind(kind_of(text)))
        return 0;
    SetAllObjectsSelected(false);
    (*text)->set_active(1);
    if (IsContainedPureTypeText(text) && (*text)->groupingLevel() > 0) {
        // Selects from the text back to the level 1 begin marker, then forward to the level 1 end
        // marker, so the whole outermost group becomes active. The level changes below rely on
        // this selection.
        for (ObjectRecHandle o = text; o; o = prev_of(o)) {
            (*o)->set_active(1);
            if ((*o)->type() == kGroupBeginMarker && (*o)->groupingLevel() == 1)
                break;
        }
        for (ObjectRecHandle o = text; o; o = next_of(o)) {
            (*o)->set_active(1);
            if ((*o)->type() == kGroupEndMarker && (*o)->groupingLevel() == 1)
                break;
        }
        GetFirstSelectedPanel(&gCurrentContainerPanel);
        ObjectRecHandle begin, end;
        if (FindGroupBeginMarker(text, &begin) && FindGroupEndMarker(begin, &end)) {
            int entries = 0;
            for (ObjectRecHandle o = begin; o; o = next_of(o)) {
                ++entries;
                if (o == end)
                    break;
            }
            ObjectRecHandle partner = (*text)->containerPartner;
            // The count includes both markers, so 4 means the group holds just the text and one
            // other object. Without the text such a group has no purpose, and its markers are
            // removed.
            if (entries == 4 && partner) {
                UnlinkObject(begin);
                DisposeObject(begin);
                UnlinkObject(end);
                DisposeObject(end);
                for (ObjectRecHandle o = GetLastObject(); o; o = prev_of(o)) {
                    if (!(*o)->active())
                        continue;
                    // An object at level 1 drops to 0. One already at 0 stays there, since the
                    // unsigned subtraction would wrap around.
                    unsigned level = (*o)->groupingLevel();
                    (*o)->set_groupingLevel(level ? level - 1 : 0);
                    lv::for_each_state(o, [o](ObjectRecHandle s) {
                        (*s)->set_groupingLevel((*o)->groupingLevel());
                        (*s)->set_active((*o)->active());
                        (*s)->set_hidden((*o)->hidden());
                        (*s)->set_locked((*o)->locked());
                        (*s)->set_deleted((*o)->deleted());
                    });
                }
                (*partner)->containerPartner = nullptr;
                // The partner becomes active before the text is deleted, so DeleteObject does not
                // find the text in gCurObjectHandle and leaves this choice in place.
                gCurObjectHandle = partner;
            }
        }
    }
    SInt16 result = DeleteObject(text);
    if (!gCurObjectHandle || !ObjectIsInList(gCurObjectHandle))
        gCurObjectHandle = lv::list_is_empty() ? ObjectRecHandle() : gTopObjectHandle;
    return result;
}

void ClearSelectedObjects(Boolean toMover)
{
    StartBusyCursor();
    FlattenAlternateStates();
    // Comes before the loop, which overwrites the deleted and undoApplies flags of the whole list.
    PrepareUndo(kUndoClear, 0, 8, 0);
    ExtendSelectionToTextContainers();
    for (ObjectRecHandle h = GetLastObject(); h; h = prev_of(h)) {
        ObjectRec* r = *h;
        // The selection is read before it is cleared, and both flags are written for unselected
        // objects too. Afterwards undoApplies therefore marks exactly the objects of this Clear.
        bool clear = r->active();
        r->set_active(0);
        r->set_deleted(clear);
        r->set_undoApplies(clear);
        if (clear && gPathNodeList.loadedObject == Handle(h)) {
            // The path engine must not go on naming an object that a purge will dispose.
            ResetPathNodeList();
            gPathNodeList.loadedObject = nullptr;
            // Clears bits 12 to 14 and keeps the others: 0xF123 becomes 0x8123.
            gPathNodeList.stateFlags &= UInt16(~0x7000);
        }
    }
    if (toMover) {
        if (gCurrentTool != kMoverTool) {
            gCurrentTool = kMoverTool;
            gEffectiveTool = kMoverTool;
            DrawToolPalette();
        }
        RefreshAllPalettes();
        InvalidateWindowContent(gFrontDocumentWindow);
    }
    RestoreAlternateStates();
    SaveDocStateToControlBlock(gCurDocControlBlock);
    StopBusyCursor();
    if (lv::object_list_is_open()) {
        BumpDocumentChangeCount();
        SendControlRedrawEvent(1);
    }
}
