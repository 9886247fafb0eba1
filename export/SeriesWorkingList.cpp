/*
 * Edits an object's state series as a plain list and turns that list into a new series record on
 * commit. Building fills the entries from the record's slots, adding and deleting change the
 * entries alone, and committing makes the copies, swaps the record and disposes of what was
 * dropped. Entries refer to each other by position, so each change of the list is followed by a
 * relink and a scroll of the strip.
 */
#include "export/SeriesWorkingList.h"

#include "model/ActiveObject.h"
#include "model/AlternateStateRec.h"
#include "model/AlternateStates.h"
#include "model/CurrentObject.h"
#include "model/ImageSeries.h"
#include "model/ObjectCreation.h"
#include "model/ObjectList.h"

#include <algorithm>

namespace {

SInt16 count_of(const SeriesWorkingList& list) { return SInt16(list.entries.size()); }

// Every owning entry is its own source; every pending copy names the owning entry of its
// state.
void relink(SeriesWorkingList* list)
{
    // Owning entries get their positions first, then the copies look theirs up. A deletion shifts
    // the later entries, so the old indexes cannot be kept: with entry 0 of three gone, the former
    // entry 2 has index 1.
    const SInt16 n = count_of(*list);
    for (SInt16 i = 0; i < n; ++i) {
        SeriesStateEntry& e = list->entries[std::size_t(i)];
        if (!e.pendingCopy)
            e.ownIndex = e.sourceIndex = i;
    }
    for (SeriesStateEntry& e : list->entries) {
        if (!e.pendingCopy)
            continue;
        e.ownIndex = -1;
        for (SInt16 i = 0; i < n; ++i)
            if (!list->entries[std::size_t(i)].pendingCopy && list->entries[std::size_t(i)].stateObject == e.stateObject) {
                e.sourceIndex = i;
                break;
            }
    }
}

TypedHandle<AlternateStateRec> series_of(ObjectRecHandle h)
{
    return h && *h ? (*h)->alternateStatesH : TypedHandle<AlternateStateRec> {};
}

// A copy of a state outside the list and outside every series.
ObjectRecHandle copy_of(ObjectRecHandle state)
{
    // The duplicate is expected at the top of the object list, where it is picked up and unlinked.
    // Its links and series record are cleared because they still belong to the original, and the
    // object active before is made active again.
    const ObjectRecHandle active = gCurObjectHandle;
    if (!DuplicateObject(state, 0, 0))
        return nullptr;
    ObjectRecHandle copy = gTopObjectHandle;
    UnlinkObject(copy);
    (*copy)->PrevObjectRecH = (*copy)->NextObjectRecH = nullptr;
    (*copy)->alternateStatesH = {};
    (*copy)->set_active(0);
    if (active)
        SetActiveObject(active);
    return copy;
}

}

void BuildSeriesWorkingList(SeriesWorkingList* list, ObjectRecHandle target, SeriesThumbnailMaker thumbnails)
{
    DisposeSeriesWorkingList(list);
    list->target = target;
    if (!target || !*target)
        return;
    TypedHandle<AlternateStateRec> r = series_of(target);
    if (!r || !*r) {
        SeriesStateEntry e;
        e.stateObject = target;
        e.duration = UInt16((*target)->durationSliderVal());
        e.preview = thumbnails ? thumbnails(target) : nullptr;
        list->entries.push_back(e);
        list->selected = list->initialSelected = 0;
        ScrollTargetSeriesStrip(list, 0);
        return;
    }
    SInt32 count = 0, shown = 0;
    GetAlternateStateIndex(target, &count, &shown);
    // The slot count is held to what the handle really contains, at 4 bytes a slot, so a record
    // whose count is too large is not read past its end.
    const SInt32 slots = std::min<SInt32>((*r)->stateCount(),
        SInt32((GetHandleSize(r) - Size(kAlternateStateRecHeaderSize)) / 4));
    ObjectRecHandle listObject = ResolveListObject(target);
    for (SInt32 i = 0; i < slots; ++i) {
        ObjectRecHandle s = (*r)->states[i];
        // Empty slots get no entry, so slot and entry numbers can differ: with slots A, empty, B
        // and slot 2 shown, B becomes entry 1 and that is the selection.
        if (!s || !*s)
            continue;
        SeriesStateEntry e;
        e.stateObject = s;
        e.duration = UInt16((*s)->durationSliderVal());
        if (thumbnails) {
            ShowAlternateState(listObject, UInt32(i), false);
            // Showing a state can put another object in the list, so the list object is looked up
            // again before the next state is shown.
            listObject = ResolveListObject(listObject);
            e.preview = thumbnails(s);
        }
        list->entries.push_back(e);
        if (i == shown)
            list->selected = SInt16(list->entries.size() - 1);
    }
    if (thumbnails)
        ShowAlternateState(listObject, UInt32(shown), false);
    relink(list);
    list->initialSelected = list->selected;
    ScrollTargetSeriesStrip(list, list->selected);
}

void ScrollTargetSeriesStrip(SeriesWorkingList* list, SInt16 entry)
{
    const SInt16 n = count_of(*list);
    if (entry < 0 || entry >= n)
        return;
    // The strip moves no further than it must. With ten entries and the strip at 0, entry 6 gives
    // first 3 and cells 3 to 6; an entry already in view leaves first as it is, and cells past the
    // end become -1.
    if (n <= kStripCells)
        list->first = 0;
    else if (entry < list->first)
        list->first = entry;
    else if (entry > list->first + 3)
        list->first = SInt16(entry - 3);
    list->cells[0] = list->first;
    for (SInt16 c = 1; c < kStripCells; ++c)
        list->cells[c] = list->first + c < n ? SInt16(list->first + c) : SInt16(-1);
}

void SelectSeriesEntry(SeriesWorkingList* list, SInt16 entry)
{
    // An empty list gives 0, and the scroll then returns without touching the strip.
    list->selected = std::clamp<SInt16>(entry, 0, SInt16(std::max<SInt16>(count_of(*list) - 1, 0)));
    ScrollTargetSeriesStrip(list, list->selected);
}

Boolean AddSeriesStateCopy(SeriesWorkingList* list)
{
    const SInt16 n = count_of(*list);
    if (n >= kMaxSeriesEntries || n == 0)
        return false;
    const SeriesStateEntry& from = list->entries[std::size_t(list->selected)];
    SeriesStateEntry e;
    e.pendingCopy = true;
    e.ownIndex = -1;
    e.duration = kDefaultFrameDuration;
    e.stateObject = from.stateObject;
    // A copy of a pending copy points at the owning entry, not at the other copy. The thumbnail is
    // left null, since two entries holding the same world would dispose of it twice.
    e.sourceIndex = from.pendingCopy ? from.sourceIndex : list->selected;
    // Appending can move the entries in memory, so everything needed from the selected one has
    // been read before this.
    list->entries.push_back(e);
    list->selected = n;
    relink(list);
    ScrollTargetSeriesStrip(list, list->selected);
    return true;
}

Boolean DeleteTargetSeriesEntry(SeriesWorkingList* list)
{
    const SInt16 n = count_of(*list);
    if (n < 2)
        return false;
    const std::size_t s = std::size_t(list->selected);
    SeriesStateEntry& gone = list->entries[s];
    if (!gone.pendingCopy) {
        // The first copy of the deleted state takes it over.
        for (SeriesStateEntry& e : list->entries)
            if (&e != &gone && e.pendingCopy && e.stateObject == gone.stateObject) {
                // The heir becomes an owner so that the remaining copies still have an owning
                // entry to refer to. The thumbnail moves with it, and the null left behind keeps
                // it from being disposed of below.
                e.pendingCopy = false;
                e.preview = gone.preview;
                gone.preview = nullptr;
                break;
            }
    }
    if (gone.preview)
        DisposeGWorld(gone.preview);
    list->entries.erase(list->entries.begin() + long(s));
    // The selection stays at the same position and so falls on the following entry; deleting the
    // last of four moves it from 3 to 2.
    if (list->selected >= n - 1)
        list->selected = SInt16(n - 2);
    relink(list);
    ScrollTargetSeriesStrip(list, list->selected);
    return true;
}

OSErr CommitSeriesWorkingList(SeriesWorkingList* list, unsigned seriesKind)
{
    const SInt16 n = count_of(*list);
    if (!list->target || !*list->target || n == 0)
        return paramErr;
    ObjectRecHandle listObject = ResolveListObject(list->target);
    TypedHandle<AlternateStateRec> old = series_of(listObject);
    Handle fresh = NewHandleClear(Size(AlternateStateRecSize(UInt32(n))));
    if (!fresh)
        return memFullErr;
    // The states of the new order: the copies are made first, so that a failure leaves
    // the document as it was.
    std::vector<ObjectRecHandle> states(std::size_t(n), nullptr);
    for (SInt16 i = 0; i < n; ++i) {
        const SeriesStateEntry& e = list->entries[std::size_t(i)];
        states[std::size_t(i)] = e.pendingCopy ? copy_of(e.stateObject) : e.stateObject;
        // When copy i fails, the copies made before it are disposed of. Owning entries are passed
        // over, because their states are still in use by the document.
        if (!states[std::size_t(i)]) {
            for (SInt16 k = 0; k < i; ++k)
                if (list->entries[std::size_t(k)].pendingCopy)
                    DisposeObject(states[std::size_t(k)]);
            DisposeHandle(fresh);
            return memFullErr;
        }
    }
    std::vector<ObjectRecHandle> oldStates;
    if (old && *old) {
        const SInt32 slots = std::min<SInt32>((*old)->stateCount(),
            SInt32((GetHandleSize(old) - Size(kAlternateStateRecHeaderSize)) / 4));
        for (SInt32 i = 0; i < slots; ++i)
            if ((*old)->states[i])
                oldStates.push_back((*old)->states[i]);
    } else {
        oldStates.push_back(listObject);
    }
    auto* rec = reinterpret_cast<AlternateStateRec*>(*fresh);
    if (old && *old) {
        rec->word0 = (*old)->word0;
        rec->targetGroupID = (*old)->targetGroupID;
        rec->loopingSliderVal = (*old)->loopingSliderVal;
    } else {
        rec->targetGroupID = seriesKind == 3 ? UInt8(FindFreeImageSeriesGroupID()) : 0;
        rec->loopingSliderVal = kDefaultLoopPosition;
    }
    rec->set_imageSeriesType(seriesKind);
    rec->numOfAlternateStates = UInt32(n);
    TypedHandle<AlternateStateRec> series(fresh);
    for (SInt16 i = 0; i < n; ++i)
        (*series)->states[i] = states[std::size_t(i)];
    // The selected state stands in the document in the list object's place; then every
    // state takes the new record and the list object's links.
    ObjectRecHandle shown = states[std::size_t(std::clamp<SInt16>(list->selected, 0, SInt16(n - 1)))];
    if (shown != listObject)
        ReplaceObjectInList(listObject, shown);
    // The states share one record handle, and a state's index is its position in the list. The
    // duration is cut to 7 bits.
    for (SInt16 i = 0; i < n; ++i) {
        ObjectRecHandle s = states[std::size_t(i)];
        (*s)->alternateStatesH = series;
        (*s)->altStateIndex = UInt32(i);
        (*s)->set_imageSeriesType(seriesKind);
        (*s)->set_durationSliderVal(list->entries[std::size_t(i)].duration & 0x7F);
    }
    SyncAlternateStates(shown);
    // A state missing from the new list loses its link to the old record before it is disposed of.
    // The record itself is freed once, after the states that stay have been given the new one.
    for (ObjectRecHandle s : oldStates)
        if (std::find(states.begin(), states.end(), s) == states.end()) {
            (*s)->alternateStatesH = {};
            DisposeObject(s);
        }
    if (old && *old)
        DisposeHandle(old);
    SetActiveObject(shown);
    list->target = shown;
    for (SInt16 i = 0; i < n; ++i) {
        SeriesStateEntry& e = list->entries[std::size_t(i)];
        e.stateObject = states[std::size_t(i)];
        e.pendingCopy = false;
    }
    relink(list);
    return noErr;
}

// The whole structure returns to its defaults, the target included, which is why building sets the
// target after calling this.
void DisposeSeriesWorkingList(SeriesWorkingList* list)
{
    for (SeriesStateEntry& e : list->entries)
        if (e.preview)
            DisposeGWorld(e.preview);
    *list = SeriesWorkingList {};
}
