/*
 * Builds, extends and takes apart the records that join several objects as states of one another,
 * and runs the menu commands behind this. One state stands in the linked object list while the
 * others stay outside; a shared record has a slot for each, and they point back to it. A command
 * checks the selection, runs a dialog and passes the choice to the add, remove and apply routines.
 * These can put another object in the list or free the record, so later steps call
 * ResolveListObject and read the series afresh. Type 1 series have fixed slots; types 2 and 3 grow
 * at the end.
 */
#include "model/StateSeriesEditing.h"
#include "model/ActiveObject.h"
#include "model/AlternateStates.h"
#include "model/CurrentDocument.h"
#include "model/ObjectAccess.h"
#include "model/ObjectCreation.h"
#include "model/ObjectList.h"
#include "model/ImageSeries.h"
#include "model/MemoryEstimates.h"
#include "model/StateSeriesCalls.h"
#include "model/Grouping.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

using lv::kind_of;

namespace {

// Bytes that must stay free beside a copy. With 3,000,000 bytes in one pool and 2,000,000 in the
// other, memory_allows accepts only an object that needs less than 1,000,000.
constexpr SInt64 kMemoryReserve = 4000000;

// Whether the free memory, measured now, leaves room to render another copy of h in full.
// The estimate is compared at full width: both pools together can hold more than a 32-bit
// count, and a huge object must not pass for one of 2 GB.
// The estimate loads h's style; the active object is put back so that a state outside the
// list is never left active.
bool memory_allows(ObjectRecHandle h)
{
    // A pool above INT32_MAX is recorded as INT32_MAX, because a plain cast could turn it negative
    // and make memory look exhausted.
    gFreeMemAtLastCheck = SInt32(std::min<long>(FreeMem(), INT32_MAX));
    gTempFreeMemAtLastCheck = SInt32(std::min<long>(TempFreeMem(), INT32_MAX));
    const SInt64 available = SInt64(gFreeMemAtLastCheck) + gTempFreeMemAtLastCheck - kMemoryReserve;
    ObjectRecHandle active = gCurObjectHandle;
    const SInt64 need = lv::object_render_memory(h, true);
    if (active && active != gCurObjectHandle)
        SetActiveObject(active);
    return need < available;
}

// A missing or empty record counts as zero slots, so loops and size tests built on this need no
// null check of their own.
SInt32 slot_count(TypedHandle<AlternateStateRec> r) { return r && *r ? (*r)->stateCount() : 0; }

// Decides, before anything is allocated, whether a state of this type fits h. Type 1 needs an
// empty slot from 1 to 3 and either no series yet or one of type 1; slot 0 belongs to the object
// the series began with. For types 2 and 3 the index is ignored, and only an existing type 1
// series is refused.
bool may_add(ObjectRecHandle h, unsigned type, UInt32 index)
{
    if (!IsDrawableKind(kind_of(h)) || type < 1 || type > 3)
        return false;
    TypedHandle<AlternateStateRec> r = (*h)->alternateStatesH;
    if (type == 1) {
        if (index > 3 || index == 0)
            return false;
        // The type test guards the slot read: a type 1 record is created with four slots, so
        // indexes 1 to 3 lie inside it, while a record of another type may be shorter.
        if (r && *r && ((*r)->imageSeriesType() != 1 || (*r)->states[index]))
            return false;
    } else if (r && *r && (*r)->imageSeriesType() == 1) {
        return false;
    }
    return true;
}

// The series record ready for a new state; the slot to fill in *index. Null when memory
// runs out (the series is then as it was).
TypedHandle<AlternateStateRec> prepare_record(ObjectRecHandle h, unsigned type, UInt32* index)
{
    TypedHandle<AlternateStateRec> r = (*h)->alternateStatesH;
    if (r && *r) {
        // The four slots exist already and may_add found the wanted one empty, so *index stays as
        // the caller gave it.
        if (type == 1)
            return r;
        // Other series grow by one slot at the end: a record of three is resized for four and
        // *index becomes 3. The count is raised only after the resize has succeeded, so it does
        // not run ahead of the block.
        UInt32 count = UInt32(slot_count(r)) + 1;
        SetHandleSize(r, Size(AlternateStateRecSize(count)));
        if (MemError() != noErr)
            return TypedHandle<AlternateStateRec>();
        (*r)->numOfAlternateStates = count;
        (*r)->states[count - 1] = nullptr;
        *index = count - 1;
        return r;
    }
    // A new type 1 record has slot 0 for h and three more to fill; the other types start with h
    // and one free slot. The cleared allocation leaves unused slots null, which is how an empty
    // slot is recognised.
    UInt32 count = type == 1 ? 4 : 2;
    TypedHandle<AlternateStateRec> fresh(NewHandleClear(Size(AlternateStateRecSize(count))));
    if (!fresh)
        return fresh;
    (*fresh)->numOfAlternateStates = count;
    (*fresh)->set_imageSeriesType(type);
    (*fresh)->states[0] = h;
    (*h)->altStateIndex = 0;
    if (type != 1)
        *index = 1;
    // The record is not attached to h yet; file_state does that when it stores the state.
    return fresh;
}

// Stores state in the prepared slot and attaches the record to owner. The closing loop rewrites
// record and type in the filled slots, so adding a type 3 state to a type 2 series retags the
// older states as well.
void file_state(ObjectRecHandle owner, TypedHandle<AlternateStateRec> r, ObjectRecHandle state, unsigned type,
    UInt32 index)
{
    (*r)->set_imageSeriesType(type);
    (*r)->states[index] = state;
    (*state)->altStateIndex = index;
    (*owner)->alternateStatesH = r;
    SInt32 n = slot_count(r);
    for (SInt32 i = 0; i < n; ++i) {
        ObjectRecHandle s = (*r)->states[i];
        if (s && *s) {
            (*s)->alternateStatesH = r;
            (*s)->set_imageSeriesType(type);
        }
    }
}

// Takes h out of the list without disposing it. The previously active object is made active again,
// unless it was h itself; then whatever UnlinkObject left active stands.
void detach_from_list(ObjectRecHandle h)
{
    ObjectRecHandle active = gCurObjectHandle;
    UnlinkObject(h);
    if (active != h)
        gCurObjectHandle = active;
    StoreListInControlBlock();
}

}

// Files a full duplicate of h in its series while h keeps its place in the list. The checks come
// before the duplicate is made, and a later failure disposes it again.
SInt16 AddAlternateState(ObjectRecHandle h, unsigned seriesType, UInt32 index)
{
    if (!h || !*h || !may_add(h, seriesType, index) || !memory_allows(h))
        return 0;
    if (!DuplicateObject(h, 0, 0))
        return 0;
    // The duplicate arrives as the new top of the list, so its handle must be taken before
    // detach_from_list unlinks it.
    ObjectRecHandle copy = gTopObjectHandle;
    detach_from_list(copy);
    TypedHandle<AlternateStateRec> r = prepare_record(h, seriesType, &index);
    if (!r) {
        DisposeObject(copy);
        SetActiveObject(ResolveListObject(h));
        return 0;
    }
    // The copy is given the neighbours of h although they do not point back to it: it stays
    // outside the list but carries the place of h.
    SetActiveObject(ResolveListObject(h));
    (*copy)->PrevObjectRecH = (*h)->PrevObjectRecH;
    (*copy)->NextObjectRecH = (*h)->NextObjectRecH;
    file_state(h, r, copy, seriesType, index);
    return 1;
}

// Moves an existing object from the list into the series of owner. Nothing is duplicated, so there
// is no memory_allows test here.
SInt16 AddObjectAsAlternateState(ObjectRecHandle newState, ObjectRecHandle owner, unsigned seriesType, UInt32 index)
{
    if (!newState || !owner || newState == owner || !ObjectIsInList(newState) || !may_add(owner, seriesType, index))
        return 0;
    // The record is prepared while newState is still linked; if that fails, newState simply
    // remains an ordinary listed object.
    TypedHandle<AlternateStateRec> r = prepare_record(owner, seriesType, &index);
    if (!r)
        return 0;
    detach_from_list(newState);
    SetActiveObject(ResolveListObject(owner));
    file_state(owner, r, newState, seriesType, index);
    return 1;
}

// Disposes the state in slot index and closes or empties the slot. *listObject tells the caller
// which object to go on with: h itself after a refusal, otherwise the object now in the list,
// which is a different one when the shown state was removed.
SInt16 RemoveAlternateState(ObjectRecHandle h, ObjectRecHandle* listObject, UInt32 index, Boolean invalidate)
{
    *listObject = h;
    if (!h || !*h || !IsDrawableKind(kind_of(h)) || slot_count((*h)->alternateStatesH) < 2)
        return 0;
    TypedHandle<AlternateStateRec> r = (*h)->alternateStatesH;
    bool button = (*r)->imageSeriesType() == 1;
    SInt32 count = slot_count(r);
    if ((button && (index < 1 || index > 3)) || SInt32(index) >= count || !(*r)->states[index])
        return 0;
    ObjectRecHandle state = (*r)->states[index];
    // A listed state must first give its place to another one, or its disposal would take the
    // series out of the list. The owner is resolved only after this step because the step can
    // change it.
    if (ObjectIsInList(state))
        StepAlternateState(state, false, invalidate);
    ObjectRecHandle owner = ResolveListObject(h);
    if (owner == state) {
        // The state could not step away (no other state is shown): keep the series.
        return 0;
    }
    (*state)->alternateStatesH = nullptr;
    // The state has let go of the record beforehand, since the remaining states still share it.
    DisposeObject(state);
    bool dissolve;
    if (button) {
        (*r)->states[index] = nullptr;
        // Fixed slots are emptied in place: removing state 1 leaves state 2 in slot 2. The series
        // ends once slots 1 to 3 are all empty.
        dissolve = !(*r)->states[1] && !(*r)->states[2] && !(*r)->states[3];
    } else {
        // Closes the gap. With four slots and index 1, the two handles in slots 2 and 3 move to 1
        // and 2, and the count drops to 3.
        std::memmove(&(*r)->states[index], &(*r)->states[index + 1], sizeof(ObjectRecHandle) * size_t(count - index - 1));
        --count;
        (*r)->numOfAlternateStates = UInt32(count);
        // The states that moved need their new slot numbers; those before index keep theirs.
        for (SInt32 i = SInt32(index); i < count; ++i) {
            if (ObjectRecHandle s = (*r)->states[i]; s && *s)
                (*s)->altStateIndex = UInt32(i);
        }
        // The record may shrink only after the move, or the handle in the last slot would be cut
        // off.
        SetHandleSize(r, Size(AlternateStateRecSize(UInt32(count))));
        dissolve = count <= 1;
    }
    // A single remaining object is no series. Its reference is cleared before the record is freed,
    // so it is not left holding a stale handle.
    if (dissolve) {
        (*owner)->altStateIndex = 0;
        (*owner)->alternateStatesH = nullptr;
        DisposeHandle(r);
    }
    *listObject = owner;
    return 1;
}

namespace {

// Tests both the record handle and the block behind it, so a caller may dereference the record
// right after a true result.
bool has_series(ObjectRecHandle h) { return h && *h && (*h)->alternateStatesH && *(*h)->alternateStatesH; }

// Copying stopped at slot i. A button-state series keeps its four slots (the later ones
// stay empty), so that every reader may index slots 0-3; other series end at slot i.
void cut_series_short(TypedHandle<AlternateStateRec> r, SInt32 i)
{
    if ((*r)->imageSeriesType() == 1)
        return;
    (*r)->numOfAlternateStates = UInt32(i);
    SetHandleSize(r, Size(AlternateStateRecSize(UInt32(i))));
}

// Empty slots do not count, so a four-slot record holding nothing but the copy gives false.
bool has_other_state(TypedHandle<AlternateStateRec> r, ObjectRecHandle copy)
{
    for (SInt32 i = 0; i < slot_count(r); ++i)
        if ((*r)->states[i] && (*r)->states[i] != copy)
            return true;
    return false;
}

}

SInt16 DuplicateAlternateStates(ObjectRecHandle source, ObjectRecHandle copy, SInt32 dh, SInt32 dv)
{
    // Each duplicate made below enters at the top of the list before it is detached, so the
    // present head is kept here and put back at the end.
    ObjectRecHandle head = gTopObjectHandle;
    if (IsDrawableKind(kind_of(source)) && has_series(source) && copy && *copy && copy != source) {
        TypedHandle<AlternateStateRec> from = (*source)->alternateStatesH;
        SInt32 count = slot_count(from);
        TypedHandle<AlternateStateRec> r(NewHandleClear(Size(AlternateStateRecSize(UInt32(count > 0 ? count : 0)))));
        if (r) {
            // Only the header is taken over. The slots stay null until a state of the new series
            // is ready, so the two series do not share objects.
            std::memcpy(static_cast<void*>(*r), *from, kAlternateStateRecHeaderSize);
            (*copy)->alternateStatesH = r;
            unsigned type = (*r)->imageSeriesType();
            if (type == 3 || (*copy)->imageSeriesType() == 3) {
                // The copy joins no existing target series: it takes the first free number.
                (*copy)->alternateStatesH = nullptr;
                (*r)->targetGroupID = UInt8(FindFreeImageSeriesGroupID());
                (*copy)->alternateStatesH = r;
            } else if ((*source)->imageSeriesType() == 1 || type == 1) {
                UInt8 sourceID = (*from)->targetGroupID;
                // Entries of 8 bytes start 16 bytes into the group list, so number 3 lies at byte
                // 40. When the source's number is in use, its 8 bytes are copied into the new
                // entry.
                SInt16 id = gImageSeriesGroupList ? AllocateImageSeriesGroupID() : 0;
                if (id != 0 && (sourceID == 0 || !IsImageSeriesGroupInUse(sourceID))) {
                    // Copying a free entry frees the new one: the copy is unnumbered.
                    UInt8* entry = reinterpret_cast<UInt8*>(*gImageSeriesGroupList) + 16 + 8 * id;
                    std::memset(entry, 0, 8);
                    id = 0;
                } else if (id != 0) {
                    UInt8* base = reinterpret_cast<UInt8*>(*gImageSeriesGroupList);
                    std::memcpy(base + 16 + 8 * id, base + 16 + 8 * sourceID, 8);
                }
                (*r)->targetGroupID = UInt8(id);
            }
            // Going slot by slot keeps the numbering of the source: the copy lands where the
            // source stood, empty slots stay empty and the other states are duplicated.
            for (SInt32 i = 0; i < count; ++i) {
                ObjectRecHandle s = (*from)->states[i];
                ObjectRecHandle placed = nullptr;
                if (s == source) {
                    placed = copy;
                } else if (s && *s) {
                    // Memory is measured again for each state because the duplicates made so far
                    // have used some of it.
                    if (!memory_allows(s) || !DuplicateObject(s, SInt16(dh), SInt16(dv))) {
                        cut_series_short(r, i);
                        break;
                    }
                    placed = gTopObjectHandle;
                    detach_from_list(placed);
                    SetActiveObject(source);
                }
                (*r)->states[i] = placed;
                if (placed) {
                    (*placed)->altStateIndex = UInt32(i);
                    (*placed)->alternateStatesH = r;
                }
            }
            // A series cut short to the copy alone is no series.
            if (!has_other_state(r, copy)) {
                for (SInt32 i = 0; i < slot_count(r); ++i)
                    if (ObjectRecHandle s = (*r)->states[i]; s && s != copy)
                        DisposeObject(s);
                (*copy)->alternateStatesH = nullptr;
                (*copy)->altStateIndex = 0;
                DisposeHandle(r);
            }
        }
    }
    gTopObjectHandle = head;
    SyncAlternateStates(head);
    return 1;
}

namespace {

void add_and_show(ObjectRecHandle h, UInt32 n)
{
    // After a failed add there is no new state in slot n to switch to.
    if (AddAlternateState(h, 1, n))
        SwitchToAlternateState(ResolveListObject(h), n, false);
}

}

// Works through slots 1 to 3 and finally shows state show. If a slot has both flags set, its
// content decides: an empty slot is filled, a filled one is removed. An object with a series of
// another type is made active and otherwise left alone.
SInt16 ConfigureButtonStates(ObjectRecHandle h, UInt32 show, Boolean add1, Boolean add2, Boolean add3,
    Boolean remove1, Boolean remove2, Boolean remove3)
{
    if (!h || !*h || !IsDrawableKind(kind_of(h)))
        return 1;
    // Element 0 is a filler, so the slot number indexes both arrays directly.
    const Boolean add[] = { false, add1, add2, add3 };
    const Boolean remove[] = { false, remove1, remove2, remove3 };
    SetActiveObject(h);
    if (has_series(h) && (*(*h)->alternateStatesH)->imageSeriesType() != 1)
        return 1;
    for (UInt32 n = 1; n <= 3; ++n) {
        // Read anew in each pass, since the previous one may have created the record, freed it or
        // put another object in the list.
        TypedHandle<AlternateStateRec> r = has_series(h) ? (*h)->alternateStatesH : TypedHandle<AlternateStateRec>();
        bool filled = r && (*r)->states[n];
        if (add[n] && !filled) {
            add_and_show(h, n);
            h = ResolveListObject(h);
        } else if (remove[n] && filled) {
            ObjectRecHandle out = h;
            RemoveAlternateState(h, &out, n, true);
            // A different result means the shown state was removed; h may be the object just
            // disposed, so the work goes on with its successor.
            if (out != h) {
                h = out;
                SetActiveObject(h);
            }
        }
    }
    if (has_series(h))
        SwitchToAlternateState(ResolveListObject(h), show, false);
    InvalidateDocumentWindow(0);
    return 1;
}

namespace {

// Shared ending of the animation and target commands: shows the chosen state, dissolves a series
// with fewer than two slots and numbers a target series that has no group yet. An object without a
// series is only made active and redrawn.
void apply_series_choice(ObjectRecHandle h, UInt32 index, unsigned type)
{
    if (!h || !*h || !IsDrawableKind(kind_of(h)) || !has_series(h)) {
        if (h && *h)
            SetActiveObject(h);
        InvalidateDocumentWindow(0);
        return;
    }
    SetActiveObject(h);
    if ((*(*h)->alternateStatesH)->imageSeriesType() != type)
        return;
    ObjectRecHandle shown = ResolveListObject(h);
    SwitchToAlternateState(shown, index, false);
    // The switch can list another state, so the object is resolved again before its record is
    // read.
    shown = ResolveListObject(shown);
    TypedHandle<AlternateStateRec> r = (*shown)->alternateStatesH;
    if (slot_count(r) < 2) {
        (*shown)->alternateStatesH = nullptr;
        (*shown)->set_imageSeriesType(0);
        (*shown)->altStateIndex = 0;
        DisposeHandle(r);
    } else if (type == 3 && (*r)->targetGroupID == 0) {
        (*r)->targetGroupID = UInt8(FindFreeImageSeriesGroupID());
    }
    InvalidateDocumentWindow(0);
}

}

SInt16 ApplyAnimationSeriesChoice(ObjectRecHandle h, UInt32 index)
{
    apply_series_choice(h, index, 2);
    return 1;
}

SInt16 ApplyTargetSeriesChoice(ObjectRecHandle h, UInt32 index)
{
    apply_series_choice(h, index, 3);
    return 1;
}

namespace {

// Shows the alert after the current event; false so that the command ends.
bool refuse(SInt16 alert)
{
    ShowCocoaAlertDelayed(alert, 0);
    return false;
}

void configure_from(ObjectRecHandle h, const SeriesDialogChoice& c)
{
    ConfigureButtonStates(h, c.show, c.add[1], c.add[2], c.add[3], c.remove[1], c.remove[2], c.remove[3]);
}

// The button-state dialog over a group: every member with a button-state series follows
// the choices; the group is selected again with its marker active.
void edit_group_button_states(ObjectRecHandle begin)
{
    SeriesDialogChoice c;
    if (!RunButtonStatesDialog(begin, &c))
        return;
    unsigned level = (*begin)->groupingLevel();
    // Members are gathered before the first one is changed, because configuring can replace an
    // object in the list and break the walk along next_of.
    std::vector<ObjectRecHandle> members;
    for (ObjectRecHandle o = lv::next_of(begin); o; o = lv::next_of(o)) {
        // Only an end marker of the same level closes the group, so members of nested groups are
        // included.
        if (kind_of(o) == kGroupEndMarker && (*o)->groupingLevel() == level)
            break;
        if (IsDrawableKind(kind_of(o)) && has_series(o) && (*(*o)->alternateStatesH)->imageSeriesType() == 1)
            members.push_back(o);
    }
    for (ObjectRecHandle m : members)
        configure_from(m, c);
    SelectGroupMembers(begin, true);
    SetActiveObject(begin);
}

bool group_has_button_series(ObjectRecHandle begin)
{
    SInt16 index;
    UInt8 id;
    return GetGroupImageSeriesInfo(begin, &index, &id);
}

// Picks the dialog by series type. An object without a series gets the button dialog if buttonOnly
// is set and the animation dialog otherwise; with buttonOnly, types 2 and 3 are left alone.
void edit_states(ObjectRecHandle h, bool buttonOnly)
{
    SetActiveObject(h);
    if (kind_of(h) == kGroupBeginMarker) {
        if (group_has_button_series(h))
            edit_group_button_states(h);
        return;
    }
    if (!IsDrawableKind(kind_of(h)))
        return;
    unsigned type = has_series(h) ? (*(*h)->alternateStatesH)->imageSeriesType() : 0;
    SeriesDialogChoice c;
    if (buttonOnly && type != 0 && type != 1)
        return;
    if (type == 1 || (buttonOnly && type == 0)) {
        if (RunButtonStatesDialog(h, &c))
            configure_from(h, c);
    } else if (type == 3) {
        if (RunTargetSeriesDialog(h, &c))
            ApplyTargetSeriesChoice(h, c.show);
    } else if (RunAnimationFramesDialog(h, &c)) {
        // A new animation: the frames the dialog asked for are added first.
        for (UInt32 n = 1; n <= 3; ++n)
            if (c.add[n])
                AddAlternateState(ResolveListObject(h), 2, n);
        ApplyAnimationSeriesChoice(ResolveListObject(h), c.show);
    }
}

void step_selected(bool backwards)
{
    // Collected first because stepping exchanges objects in the list; one that an earlier step has
    // taken out is skipped below.
    std::vector<ObjectRecHandle> selected;
    for (ObjectRecHandle o = GetLastObject(); o; o = lv::prev_of(o))
        if ((*o)->active() && IsStyledKind(kind_of(o)))
            selected.push_back(o);
    for (ObjectRecHandle o : selected) {
        if (!ObjectIsInList(o))
            continue;
        SetActiveObject(o);
        StepAlternateState(o, backwards, true);
    }
    InvalidateDocumentWindow(0);
}

// Since refuse returns false, a failed test both queues its alert and ends the command. The third
// alert is for a single selected object with a series of another type; one without a series goes
// on and can get a new one.
void edit_series_of_kind(unsigned type, SInt16 noObjects, SInt16 noSelection, SInt16 wrongKind)
{
    SInt32 w, hgt;
    if (CountLiveObjects() <= 0 && !refuse(noObjects))
        return;
    if (SumSelectedObjectSizes(&w, &hgt, false, true) <= 0 && !refuse(noSelection))
        return;
    SInt32 ofKind = type == 2 ? CountSelectedAnimationSeries() : CountSelectedTargetSeries();
    if (ofKind != 1 && CountSelectedSeriesObjects() == 1 && CountSelectedObjects() == 1 && !refuse(wrongKind))
        return;
    ObjectRecHandle h;
    if (!GetFirstSelectedObject(&h))
        return;
    SetActiveObject(h);
    if (!IsDrawableKind(kind_of(h)))
        return;
    if (has_series(h) && (*(*h)->alternateStatesH)->imageSeriesType() != type)
        return;
    SeriesDialogChoice c;
    bool confirmed = type == 2 ? RunAnimationFramesDialog(h, &c) : RunTargetSeriesDialog(h, &c);
    if (!confirmed)
        return;
    // For types 2 and 3 AddAlternateState appends and ignores n, so the flags merely say how many
    // states to add.
    for (UInt32 n = 1; n <= 3; ++n)
        if (c.add[n])
            AddAlternateState(ResolveListObject(h), type, n);
    h = ResolveListObject(h);
    // Without a series, because none was requested or each add failed, there is nothing to apply.
    if (!has_series(h))
        return;
    if (type == 2)
        ApplyAnimationSeriesChoice(h, c.show);
    else
        ApplyTargetSeriesChoice(h, c.show);
}

}

void HandleObjectStatesMenu(SInt16 item)
{
    switch (item) {
    case 1:
    case 8: {
        bool button = item == 8;
        // Items 1 and 8 need exactly one selected object. An empty selection gives alert 460 for
        // item 8 but 469 for item 1; several objects give 469 for both.
        if (CountLiveObjects() <= 0 && !refuse(button ? 459 : 467))
            return;
        SInt32 selected = CountSelectedObjects();
        if (button && selected == 0 && !refuse(460))
            return;
        if (selected != 1 && !refuse(469))
            return;
        ObjectRecHandle h;
        if (GetFirstSelectedObject(&h))
            edit_states(h, button);
        break;
    }
    case 5:
    case 6:
        step_selected(item == 5);
        break;
    case 25:
        edit_series_of_kind(2, 463, 464, 465);
        break;
    case 44:
        edit_series_of_kind(3, 455, 456, 457);
        break;
    case kStorePresetItem:
        (void)StoreObjectPresetCommand(); // a failed store has shown its error
        break;
    default:
        // The other items are the object presets of the effects library.
        if (lv::is_object_preset_item(item))
            (void)ApplyObjectPreset(item); // a preset that cannot be read changes nothing
        break;
    }
}
