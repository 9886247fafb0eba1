/*
 * Lets several objects share one place in the object list, with an AlternateStateRec holding a
 * handle to each. Normally one state is linked in, and switching gives its links to another state;
 * SyncAlternateStates then copies links and common flags to the remaining states and stores the
 * list. FlattenAlternateStates instead links the other states in temporarily, and
 * RestoreAlternateStates takes them out again. These two nest and must be called in pairs, since a
 * shared depth count decides which call does the work.
 */
#include "model/AlternateStates.h"
#include "model/ActiveObject.h"
#include "model/CurrentDocument.h"
#include "model/ImageSeries.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/WindowTable.h"
#include "styles/StyleServices.h"

// Number of flatten calls not yet matched by a restore.
SInt16 gFlattenDepth;
UInt8 gFlattenActive;

using lv::kind_of;
using lv::next_of;
using lv::prev_of;

namespace {

struct ShapeSettingsSave {
    SInt16 tweenIndex;
    UInt8 spikeWacky, inner, outer, sides, spikes, spikePercent;
    SInt16 polygonTween, polygonRotation;
    UInt8 variant, popup;
};
// There is a single save slot, which is enough because just the outermost flatten fills it and the
// matching restore reads it.
ShapeSettingsSave g_shapeSave;

bool has_series(ObjectRecHandle h)
{
    return h && *h && IsDrawableKind((*h)->type()) && (*h)->alternateStatesH && *(*h)->alternateStatesH;
}

// Takes the smaller of the stated count and what the handle can hold, so a wrong count cannot lead
// past the end. A 34-byte handle has room for (34 - 22) / 4 = 3 slots, so a stated count of 5
// gives 3; a negative count gives 0.
SInt32 slot_count(ObjectRecHandle h)
{
    TypedHandle<AlternateStateRec> s = (*h)->alternateStatesH;
    SInt32 count = (*s)->stateCount();
    SInt32 room = (GetHandleSize(s) - SInt32(kAlternateStateRecHeaderSize)) / 4;
    return count < 0 ? 0 : (count < room ? count : room);
}

// Does no range check: i must already be below slot_count(h). The result may be null, since slots
// can be empty.
ObjectRecHandle slot(ObjectRecHandle h, SInt32 i) { return (*(*h)->alternateStatesH)->states[i]; }

// Links state directly in front of h, and makes it the head if h was first. Repeated calls with
// the same h keep their order: adding A, then B, gives A, B, h.
void link_before(ObjectRecHandle state, ObjectRecHandle h)
{
    ObjectRecHandle p = prev_of(h);
    (*state)->PrevObjectRecH = p;
    (*state)->NextObjectRecH = h;
    (*h)->PrevObjectRecH = state;
    if (p)
        (*p)->NextObjectRecH = state;
    else
        gTopObjectHandle = state;
}

// Puts `replacement` into the place of `h` in the list.
void take_place(ObjectRecHandle h, ObjectRecHandle replacement)
{
    // Only the neighbours are redirected; the links inside h stay as they were. The replacement
    // also inherits the active flag and the series handle.
    ObjectRecHandle p = prev_of(h), n = next_of(h);
    (*replacement)->PrevObjectRecH = p;
    (*replacement)->NextObjectRecH = n;
    if (p)
        (*p)->NextObjectRecH = replacement;
    if (n)
        (*n)->PrevObjectRecH = replacement;
    (*replacement)->set_active((*h)->active());
    (*replacement)->alternateStatesH = (*h)->alternateStatesH;
    if (gTopObjectHandle == h)
        gTopObjectHandle = replacement;
    // This moves the current handle but loads no settings, so callers note beforehand whether h
    // was current and then call SetActiveObject.
    if (gCurObjectHandle == h)
        gCurObjectHandle = replacement;
}

void save_shape_settings()
{
    // The values are matched by position, so their order must follow the field order of
    // ShapeSettingsSave.
    g_shapeSave = { gCurTweenIndex, gCurSpikeWackyPercent, gCurInnerPointiness, gCurOuterPointiness, gCurNumOfSides,
        gCurNumOfSpikes, gCurSpikePerCent, gCurPolygonTweenIndex, gCurPolygonRotation, gCurPanelShapeVariant,
        gPolygonPopupSetting };
}

void restore_shape_settings()
{
    gCurTweenIndex = g_shapeSave.tweenIndex;
    gCurSpikeWackyPercent = g_shapeSave.spikeWacky;
    gCurInnerPointiness = g_shapeSave.inner;
    gCurOuterPointiness = g_shapeSave.outer;
    gCurNumOfSides = g_shapeSave.sides;
    gCurNumOfSpikes = g_shapeSave.spikes;
    gCurSpikePerCent = g_shapeSave.spikePercent;
    gCurPolygonTweenIndex = g_shapeSave.polygonTween;
    gCurPolygonRotation = g_shapeSave.polygonRotation;
    gCurPanelShapeVariant = g_shapeSave.variant;
    gPolygonPopupSetting = g_shapeSave.popup;
}

}

void FlattenAlternateStates()
{
    // A nested call skips the work and just raises the depth.
    if (!gFlattenActive && gFlattenDepth == 0) {
        if (!lv::list_is_empty()) {
            for (ObjectRecHandle h = gTopObjectHandle; h; h = next_of(h))
                (*h)->set_isTempFlattenedObject(0);
        }
        save_shape_settings();
        // States go in front of h, behind the walk, so the loop does not meet them again.
        for (ObjectRecHandle h = lv::list_is_empty() ? ObjectRecHandle() : gTopObjectHandle; h; h = next_of(h)) {
            if (!has_series(h) || (*h)->isTempFlattenedObject())
                continue;
            SInt32 n = slot_count(h);
            for (SInt32 i = 0; i < n; ++i) {
                ObjectRecHandle s = slot(h, i);
                // The object already in the list is one of its own states and must not be linked
                // twice.
                if (!s || s == h || !*s)
                    continue;
                link_before(s, h);
                (*s)->set_isTempFlattenedObject(1);
                (*s)->set_active((*h)->active());
            }
        }
    }
    gFlattenActive = 1;
    ++gFlattenDepth;
}

void RestoreAlternateStates()
{
    // An inner restore just lowers the depth, for example from 2 to 1; the list is unflattened by
    // the call that finds 1.
    if (!gFlattenActive || gFlattenDepth != 1) {
        if (gFlattenDepth > 0)
            --gFlattenDepth;
        return;
    }
    // The SetActiveObject calls below load other objects' settings over these globals, so they are
    // kept here and put back at the end.
    ObjectRecHandle active = gCurObjectHandle;
    UInt32 variant = gCurShapeToolVariant;
    SInt32 panelKind = gCurPanelShapeKind;
    UInt8 links[4] = { gLinkTopAndBot, gLinkLeftAndRight, gMirrorTopAndBot, gMirrorLeftAndRight };

    ObjectRecHandle keeper = nullptr;
    for (ObjectRecHandle h = GetLastObject(); h;) {
        // Read before UnlinkObject can change the links of h.
        ObjectRecHandle prev = prev_of(h);
        if (has_series(h) && (*h)->isTempFlattenedObject()) {
            UnlinkObject(h);
            (*h)->set_isTempFlattenedObject(0);
            if (keeper)
                SetActiveObject(keeper);
        } else {
            // Walking backwards meets an object before the states linked in front of it, so keeper
            // is normally that object by the time they are removed.
            keeper = h;
        }
        h = prev;
    }
    if (!lv::list_is_empty()) {
        for (ObjectRecHandle h = gTopObjectHandle; h; h = next_of(h))
            (*h)->set_isTempFlattenedObject(0);
    }
    // The active object may have been a state that was just unlinked, so it is exchanged for what
    // ResolveListObject returns.
    if (active && !lv::list_is_empty() && !ObjectIsInList(active))
        active = ResolveListObject(active);
    gCurObjectHandle = active;
    if (active && *active && (*active)->active() && !(*active)->deleted())
        SetActiveObject(active);

    // Has to follow the last SetActiveObject, whose loading would overwrite the restored values.
    restore_shape_settings();
    gFlattenActive = 0;
    gCurShapeToolVariant = variant;
    gCurPanelShapeKind = panelKind;
    gLinkTopAndBot = links[0];
    gLinkLeftAndRight = links[1];
    gMirrorTopAndBot = links[2];
    gMirrorLeftAndRight = links[3];
    if (gFlattenDepth > 0)
        --gFlattenDepth;
}

// Returns 1 only when a different state took the place. An index out of range or an empty slot
// gives 0 and changes nothing; asking for the state already shown also gives 0 but still redraws
// if invalidate is set.
SInt16 SwitchToAlternateState(ObjectRecHandle h, UInt32 index, Boolean invalidate)
{
    if (!has_series(h) || index >= UInt32(slot_count(h)))
        return 0;
    ObjectRecHandle target = slot(h, SInt32(index));
    if (!target || !*target)
        return 0;
    SInt16 result = 0;
    if (target != h) {
        // Must be read before take_place, which moves gCurObjectHandle to the target.
        bool wasActive = gCurObjectHandle == h;
        take_place(h, target);
        // Comes before SetActiveObject, which falls back to the head of the list for an object it
        // cannot find there.
        SyncAlternateStates(target);
        if (wasActive)
            SetActiveObject(target);
        result = 1;
    }
    if (invalidate)
        InvalidateWindowContent(gFrontDocumentWindow);
    return result;
}

SInt16 ShowAlternateState(ObjectRecHandle h, UInt32 index, Boolean invalidate)
{
    return SwitchToAlternateState(h, index, invalidate);
}

void GetAlternateStateIndex(ObjectRecHandle h, SInt32* count, SInt32* index)
{
    *count = 0;
    *index = 0;
    if (!has_series(h))
        return;
    SInt32 n = slot_count(h);
    // Series type 1 may have gaps, so its filled slots are counted: four slots with one empty give
    // 3. Other types count all slots. The index is a slot number in both cases.
    if ((*(*h)->alternateStatesH)->imageSeriesType() == 1) {
        for (SInt32 i = 0; i < n; ++i)
            *count += slot(h, i) ? 1 : 0;
    } else {
        *count = n;
    }
    *index = SInt32((*h)->altStateIndex);
}

// Moves one state on or back, wrapping at the ends. The result is 0 whether or not a switch took
// place.
SInt16 StepAlternateState(ObjectRecHandle h, Boolean backwards, Boolean invalidate)
{
    SInt32 count, i;
    GetAlternateStateIndex(h, &count, &i);
    if (count < 2)
        return 0;
    SInt32 n = slot_count(h), target = i;
    if ((*(*h)->alternateStatesH)->imageSeriesType() == 1) {
        for (SInt32 step = 1; step < n; ++step) {
            // Skips empty slots. Adding n keeps the backward remainder positive: from slot 0 of 4,
            // one step back is (-1 + 4) % 4 = 3.
            SInt32 k = backwards ? ((i - step) % n + n) % n : (i + step) % n;
            if (slot(h, k)) {
                target = k;
                break;
            }
        }
    } else {
        target = backwards ? (i == 0 ? n - 1 : i - 1) : (i + 1 >= n ? 0 : i + 1);
    }
    if (target != i)
        SwitchToAlternateState(h, UInt32(target), invalidate);
    return 0;
}

// Call after the links or common flags of a listed object change. It finds the head again by
// walking back from h, then brings the unlisted states in line with the listed one. A null h
// empties the list.
void SyncAlternateStates(ObjectRecHandle h)
{
    if (!h) {
        gTopObjectHandle = nullptr;
        gCurObjectHandle = nullptr;
    } else {
        ObjectRecHandle first = ResolveListObject(h);
        while (first && prev_of(first))
            first = prev_of(first);
        gTopObjectHandle = first;
        for (ObjectRecHandle o = GetLastObject(); o; o = prev_of(o)) {
            if (!has_series(o))
                continue;
            SInt32 n = slot_count(o);
            for (SInt32 i = 0; i < n; ++i) {
                ObjectRecHandle s = slot(o, i);
                if (!s || !*s)
                    continue;
                ObjectRec* so = *s;
                const ObjectRec* oo = *o;
                // With the same links and flags as the listed object, any state can later take its
                // place.
                so->alternateStatesH = oo->alternateStatesH;
                so->PrevObjectRecH = oo->PrevObjectRecH;
                so->NextObjectRecH = oo->NextObjectRecH;
                so->set_active(oo->active());
                so->set_hidden(oo->hidden());
                so->set_locked(oo->locked());
                so->set_deleted(oo->deleted());
                so->set_groupingLevel(oo->groupingLevel());
                so->set_urlIsAttached(oo->urlIsAttached());
                so->URLKey = oo->URLKey;
            }
        }
        for (ObjectRecHandle o = lv::list_is_empty() ? ObjectRecHandle() : gTopObjectHandle; o; o = next_of(o)) {
            if (!has_series(o))
                continue;
            AlternateStateRec* rec = *(*o)->alternateStatesH;
            // The record is shared by the whole series, so correcting it once through the listed
            // object serves each state.
            rec->targetGroupID = ValidatedSeriesID((*o)->imageSeriesType(), rec->targetGroupID);
        }
    }
    StoreListInControlBlock();
}

void RestoreSavedAlternateStates()
{
    for (ObjectRecHandle h = GetLastObject(); h;) {
        // Taken before the switch, after which h may no longer be the listed object.
        ObjectRecHandle prev = prev_of(h);
        if (has_series(h))
            SwitchToAlternateState(h, (*(*h)->alternateStatesH)->savedStateIndex & 0xFFFF, false);
        h = prev;
    }
}

// Switches type 1 series between the marker and its end marker to the given state. Members without
// a filled slot at that index keep their state, and no redraw is requested.
void SwitchGroupButtonStates(ObjectRecHandle beginMarker, UInt32 index)
{
    if (kind_of(beginMarker) != kGroupBeginMarker)
        return;
    unsigned level = (*beginMarker)->groupingLevel();
    for (ObjectRecHandle h = next_of(beginMarker); h;) {
        // The level must match too, so the end marker of a nested group does not stop the walk.
        if ((*h)->type() == kGroupEndMarker && (*h)->groupingLevel() == level)
            break;
        ObjectRecHandle next = next_of(h);
        if (has_series(h) && (*(*h)->alternateStatesH)->imageSeriesType() == 1 && index < UInt32(slot_count(h))
            && slot(h, SInt32(index)))
            SwitchToAlternateState(h, index, false);
        h = next;
    }
}

// Uses the same order as SwitchToAlternateState, but newObject need not come from the old object's
// series. Null or identical handles give 0 and leave the list alone.
SInt16 ReplaceObjectInList(ObjectRecHandle oldObject, ObjectRecHandle newObject)
{
    if (!oldObject || !newObject || oldObject == newObject)
        return 0;
    bool wasActive = gCurObjectHandle == oldObject;
    take_place(oldObject, newObject);
    SyncAlternateStates(newObject);
    if (wasActive)
        SetActiveObject(newObject);
    return 1;
}
