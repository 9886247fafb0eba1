/*
 * Manages the ids that tie objects with alternate states together. Type 1 series point by
 * targetGroupID into the table in gImageSeriesGroupList, where a bit marks an id as in use, while
 * new type 3 ids are found by looking at the objects alone. Purging clears table entries that no
 * type 1 object refers to, and compacting moves groups to lower free ids. count_series serves the
 * counts and several passes over the whole list, and walk_group the searches inside one group.
 */
#include "model/ImageSeries.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"

#include <cstring>

Handle gImageSeriesGroupList;

using lv::kind_of;

namespace {

// Ids start at 1 and entries take 8 bytes, so id 1 lies at bytes 24 to 31 and needs a list of at
// least 32 bytes. Null for an id out of range or a list that is missing or too short.
UInt8* entry(SInt32 id)
{
    if (!gImageSeriesGroupList || !*gImageSeriesGroupList || id < 1 || id > kImageSeriesGroupCount)
        return nullptr;
    Size offset = 16 + 8 * id;
    if (GetHandleSize(gImageSeriesGroupList) < offset + 8)
        return nullptr;
    return reinterpret_cast<UInt8*>(*gImageSeriesGroupList) + offset;
}

UInt16& first_word(UInt8* e) { return *reinterpret_cast<UInt16*>(e); }

bool is_series(ObjectRecHandle h) { return IsDrawableKind(kind_of(h)) && (*h)->alternateStatesH && *(*h)->alternateStatesH; }

// Call only after is_series has answered true, since nothing is checked here.
AlternateStateRec* series(ObjectRecHandle h) { return *(*h)->alternateStatesH; }

// A callback that always answers false turns this into a plain walk over the series objects, as in
// ValidateImageSeriesStates.
template<typename Fn>
SInt32 count_series(Fn&& fn)
{
    SInt32 n = 0;
    if (lv::list_is_empty())
        return 0;
    for (ObjectRecHandle h = gTopObjectHandle; h; h = lv::next_of(h)) {
        if (is_series(h) && fn(h))
            ++n;
    }
    return n;
}

}

Boolean IsImageSeriesGroupInUse(SInt32 id)
{
    UInt8* e = entry(id);
    return e && (first_word(e) & 0x8000);
}

// Takes the lowest free id and marks it in use at once; 0 means that no entry is free or the list
// is missing.
SInt16 AllocateImageSeriesGroupID()
{
    for (SInt16 id = 1; id <= kImageSeriesGroupCount; ++id) {
        UInt8* e = entry(id);
        if (e && !(first_word(e) & 0x8000)) {
            first_word(e) |= 0x8000;
            return id;
        }
    }
    return 0;
}

void PurgeUnusedImageSeriesGroups()
{
    for (SInt32 id = 1; id <= kImageSeriesGroupCount; ++id) {
        UInt8* e = entry(id);
        // Offsets grow with the id, so once one entry is missing the later ones are too.
        if (!e)
            return;
        bool used = count_series([id](ObjectRecHandle h) {
            return (*h)->imageSeriesType() == 1 && series(h)->targetGroupID == id;
        }) > 0;
        if (!used)
            std::memset(entry(id), 0, 8);
    }
}

// An id that fails becomes 0. Type 1 needs an entry in use, type 3 only an id in range, and other
// types keep their id.
UInt8 ValidatedSeriesID(unsigned seriesType, UInt8 id)
{
    if (id == 0)
        return 0;
    if (seriesType == 1)
        return (id <= kImageSeriesGroupCount && IsImageSeriesGroupInUse(id)) ? id : 0;
    if (seriesType == 3)
        return id <= kImageSeriesGroupCount ? id : 0;
    return id;
}

void ValidateImageSeriesStates()
{
    count_series([](ObjectRecHandle h) {
        AlternateStateRec* s = series(h);
        s->targetGroupID = ValidatedSeriesID((*h)->imageSeriesType(), s->targetGroupID);
        return false;
    });
}

SInt16 FindFreeImageSeriesGroupID()
{
    for (SInt16 id = 1;; ++id) {
        bool used = count_series([id](ObjectRecHandle h) {
            return (*h)->imageSeriesType() == 3 && series(h)->targetGroupID == id;
        }) > 0;
        // The search ends at 255, the largest id a UInt8 can hold, even if that one is taken.
        if (!used || id == 255)
            return id;
    }
}

SInt32 CountImageSeriesObjects()
{
    return count_series([](ObjectRecHandle h) {
        UInt8 id = series(h)->targetGroupID;
        return (*h)->imageSeriesType() == 1 && id >= 1 && id <= kImageSeriesGroupCount;
    });
}

SInt32 CountImageSeriesType3Objects()
{
    return count_series([](ObjectRecHandle h) { return (*h)->imageSeriesType() == 3; });
}

SInt32 CountSelectedSeriesObjects()
{
    return count_series([](ObjectRecHandle h) { return (*h)->active() != 0; });
}

SInt32 CountSelectedAnimationSeries()
{
    return count_series([](ObjectRecHandle h) { return (*h)->active() && (*h)->imageSeriesType() == 2; });
}

SInt32 CountSelectedTargetSeries()
{
    return count_series([](ObjectRecHandle h) { return (*h)->active() && (*h)->imageSeriesType() == 3; });
}

SInt32 GetNextFreeButtonIndex()
{
    SInt32 next = 0;
    count_series([&next](ObjectRecHandle h) {
        // The result is one above the highest index, so gaps stay open: 0, 1 and 4 give 5. Without
        // series objects it is 0.
        if (SInt32((*h)->buttonIndex()) + 1 > next)
            next = SInt32((*h)->buttonIndex()) + 1;
        return false;
    });
    return next;
}

unsigned GetAlternateSeriesType(ObjectRecHandle h) { return is_series(h) ? series(h)->imageSeriesType() : 0; }

TypedHandle<AlternateStateRec> GetAlternateStates(ObjectRecHandle h)
{
    return IsDrawableKind(kind_of(h)) ? (*h)->alternateStatesH : TypedHandle<AlternateStateRec>();
}

void CompactImageSeriesGroups()
{
    if (lv::list_is_empty())
        return;
    for (ObjectRecHandle h = gTopObjectHandle; h; h = lv::next_of(h)) {
        if (!is_series(h) || (*h)->imageSeriesType() != 1)
            continue;
        SInt32 g = series(h)->targetGroupID;
        // Reserves the lowest free id on trial. With 1 and 3 in use, an object of group 3 gets 2:
        // the entry is copied, all type 1 objects of group 3 are retargeted and entry 3 is
        // cleared.
        SInt16 f = AllocateImageSeriesGroupID();
        if (f == 0)
            continue;
        UInt8* from = entry(g);
        if (f < g && from) {
            std::memcpy(entry(f), from, 8);
            first_word(from) &= 0x7FFF;
            for (ObjectRecHandle o = gTopObjectHandle; o; o = lv::next_of(o)) {
                if (is_series(o) && (*o)->imageSeriesType() == 1 && series(o)->targetGroupID == g)
                    series(o)->targetGroupID = UInt8(f);
            }
            std::memset(entry(g), 0, 8);
        } else {
            // The trial id is not used, so its reservation is given back; otherwise such passes
            // would use up the free ids.
            first_word(entry(f)) &= 0x7FFF;
        }
    }
}

namespace {

// Calls fn(member) for the objects after the begin marker up to its end marker; stops
// when fn answers true. False for anything but a begin marker.
template<typename Fn>
bool walk_group(ObjectRecHandle from, unsigned level, Fn&& fn)
{
    // Nested groups are walked as well: their end markers have a different level and go to fn like
    // members.
    for (ObjectRecHandle o = from; o; o = lv::next_of(o)) {
        if (kind_of(o) == kGroupEndMarker && (*o)->groupingLevel() == level)
            return false;
        if (fn(o))
            return true;
    }
    return false;
}

}

Boolean GetGroupAlternateStates(ObjectRecHandle beginMarker, ObjectRecHandle* member, SInt16* stateIndex,
    SInt32* stateCount)
{
    *member = nullptr;
    if (kind_of(beginMarker) != kGroupBeginMarker)
        return false;
    // Reports the first member with states. Without one, member is null and the other two results
    // are untouched.
    return walk_group(lv::next_of(beginMarker), (*beginMarker)->groupingLevel(), [&](ObjectRecHandle o) {
        if (!is_series(o))
            return false;
        *member = o;
        *stateIndex = SInt16((*o)->altStateIndex & 0xFFFF);
        *stateCount = series(o)->stateCount();
        return true;
    });
}

Boolean GetGroupImageSeriesInfo(ObjectRecHandle beginMarker, SInt16* stateIndex, UInt8* seriesID)
{
    if (kind_of(beginMarker) != kGroupBeginMarker)
        return false;
    return walk_group(lv::next_of(beginMarker), (*beginMarker)->groupingLevel(), [&](ObjectRecHandle o) {
        if (!is_series(o) || (*o)->imageSeriesType() != 1)
            return false;
        *stateIndex = SInt16((*o)->altStateIndex & 0xFFFF);
        *seriesID = series(o)->targetGroupID;
        return true;
    });
}

Boolean FindGroupButtonStateObject(ObjectRecHandle h, SInt32 n, ObjectRecHandle* found)
{
    *found = nullptr;
    if (!h || !*h)
        return false;
    // A member carries its group's level; the begin marker starts the walk at its own.
    unsigned level = (*h)->groupingLevel();
    // From a member the walk goes toward the tail only, so members before h are not looked at.
    ObjectRecHandle from = kind_of(h) == kGroupBeginMarker ? lv::next_of(h) : h;
    return walk_group(from, level, [&](ObjectRecHandle o) {
        // A series with too few states is passed over: for n = 2, one with 2 states is skipped and
        // a later one with 4 can answer.
        if (!is_series(o) || (*o)->imageSeriesType() != 1 || n < 0 || n >= series(o)->stateCount())
            return false;
        ObjectRecHandle s = series(o)->states[n];
        if (!s || !*s)
            return false;
        *found = s;
        return true;
    });
}

// The retargeted members and the end marker get tempSavedFlag, but the begin marker does not.
// Without a matching end marker endMarker stays null, although the members met are already
// retargeted.
void RetargetGroupButtonSeries(ObjectRecHandle beginMarker, ObjectRecHandle* endMarker, UInt8 newID)
{
    *endMarker = nullptr;
    if (kind_of(beginMarker) != kGroupBeginMarker)
        return;
    unsigned level = (*beginMarker)->groupingLevel();
    for (ObjectRecHandle o = lv::next_of(beginMarker); o; o = lv::next_of(o)) {
        if (kind_of(o) == kGroupEndMarker && (*o)->groupingLevel() == level) {
            (*o)->set_tempSavedFlag(1);
            *endMarker = o;
            return;
        }
        if (is_series(o) && (*o)->imageSeriesType() == 1) {
            (*o)->set_tempSavedFlag(1);
            // The old id is kept only here, so a second call would overwrite it with the newID of
            // the first.
            series(o)->savedTargetGroupID = series(o)->targetGroupID;
            series(o)->targetGroupID = newID;
        }
    }
}
