/*
 * Walks the doubly linked list of object records that starts at gTopObjectHandle, to find, count,
 * test, flag and unlink objects. A few small templates do the walking, and the finders, counters
 * and bulk setters hand them a lambda for the part that differs. Membership questions go through
 * ObjectIsInList, which tries a caller's snapshot, the objects near the head and a stamped index
 * before it walks the whole list. The tempFlag and marked bits serve as scratch storage shared by
 * the save, restore and marking functions, so a save holds only until something else writes the
 * same bit.
 */
#include "model/ObjectList.h"
#include "model/PageViewRecord.h"
#include "model/StableObjectList.h"

#include "render/RenderServices.h"
#include "model/WindowTable.h"
#include "model/ObjectAccess.h"

#include <algorithm>
#include <vector>

using lv::kind_of;
using lv::list_is_empty;
using lv::next_of;
using lv::prev_of;
using lv::rec;

namespace {

// Visits the list from the head; fn returns true to stop.
template<typename Fn>
ObjectRecHandle find_from_head(Fn&& fn)
{
    if (list_is_empty())
        return nullptr;
    for (ObjectRecHandle h = gTopObjectHandle; h; h = next_of(h)) {
        if (fn(h))
            return h;
    }
    return nullptr;
}

template<typename Fn>
void each_from_head(Fn&& fn)
{
    if (list_is_empty())
        return;
    // The forward link is read after fn returns, so fn must not free h. Unlinking h alone does no
    // harm here, since UnlinkObject leaves h's own links as they were.
    for (ObjectRecHandle h = gTopObjectHandle; h; h = next_of(h))
        fn(h);
}

// Finding the tail takes a full walk of its own, so this passes over the list twice. An empty list
// gives a null tail and fn is not called.
template<typename Fn>
void each_from_tail(Fn&& fn)
{
    for (ObjectRecHandle h = GetLastObject(); h; h = prev_of(h))
        fn(h);
}

template<typename Fn>
SInt32 count_if(Fn&& fn)
{
    SInt32 n = 0;
    each_from_head([&](ObjectRecHandle h) {
        if (fn(h))
            ++n;
    });
    return n;
}

// Writes the handle on failure too, so a finder that returns false leaves null in the caller's
// variable and not an earlier result.
Boolean found_result(ObjectRecHandle h, ObjectRecHandle* out)
{
    *out = h;
    return h ? true : false;
}

bool is_live(ObjectRecHandle h) { return h && *h && !(*h)->deleted(); }
bool is_selected(ObjectRecHandle h) { return h && *h && (*h)->active(); }

// Kinds 7 and 10 are circular by kind alone. Kinds 8 and 9 can carry a circle record as well, so
// for them the shape record decides.
bool has_circle_shape(ObjectRecHandle h)
{
    unsigned k = kind_of(h);
    if (k == kCircleTextObject || k == kCirclePanelObject)
        return true;
    if (k == kTextObject || k == kPanelObject) {
        PanelObjectData* d = lv::styled_prefix(h);
        return d && d->shape.IsCircleRec;
    }
    return false;
}

// Gives -1 when there is no panel data, a value that none of the shape kind tests below accepts.
SInt16 panel_shape_kind(ObjectRecHandle h)
{
    PanelObjectData* d = lv::panel_data(h);
    return d ? d->panelShapeKind : SInt16(-1);
}

// Reads through h unchecked, so callers test the kind first. The match is exact, including case
// and length.
bool name_equals(ObjectRecHandle h, const char* literal)
{
    const UniStr23& name = (*h)->objectName;
    UInt16 len = 0;
    while (literal[len])
        ++len;
    if (name.length != len)
        return false;
    for (UInt16 i = 0; i < len; ++i) {
        // The cast to UInt8 keeps a char above 127 from turning negative where char is signed,
        // which could never equal a Unicode unit.
        if (name.unicode[i] != UInt8(literal[i]))
            return false;
    }
    return true;
}

// The group-once counting rule shared by the selected, hidden and locked counts.
template<typename Bit>
SInt32 count_group_once(Bit&& bit)
{
    // A group counts once however many of its members carry the bit. One plain object, then a
    // begin marker, two members and an end marker, all with the bit, give 1 + 1 = 2. Objects
    // without the bit are skipped and leave insideCounted as it is, so the rule relies on the
    // outermost end marker carrying the bit along with its members.
    SInt32 n = 0;
    bool insideCounted = false;
    each_from_head([&](ObjectRecHandle h) {
        ObjectRec* r = *h;
        if (!bit(r))
            return;
        if (r->groupingLevel() == 0) {
            ++n;
            insideCounted = false;
        } else if (r->type() == kGroupEndMarker && r->groupingLevel() == 1) {
            // Only the level 1 end marker closes the run. The end marker of a nested group has a
            // higher level and falls to the branch below, so the outer group stays counted once.
            insideCounted = false;
        } else {
            if (!insideCounted)
                ++n;
            insideCounted = true;
        }
    });
    return n;
}

// Sets a bit on every object and, with `states`, on its alternate-state objects too.
template<typename Set>
void set_all(bool states, Set&& set)
{
    each_from_head([&](ObjectRecHandle h) {
        set(*h);
        if (states)
            lv::for_each_state(h, [&](ObjectRecHandle s) { set(*s); });
    });
}

bool text_has_fused_bit(ObjectRecHandle h)
{
    TextObjectData* t = lv::text_data(h);
    return t && (t->textFlags & 0x8000);
}


}

// ---- Traversal and list maintenance ------------------------------------------------

ObjectRecHandle GetLastObject()
{
    // The walk uses no stored tail, so each call costs the length of the list. Avoid calling it
    // inside a loop over the objects.
    if (list_is_empty())
        return nullptr;
    ObjectRecHandle h = gTopObjectHandle;
    while (next_of(h))
        h = next_of(h);
    return h;
}

namespace {
lv::StableObjectListScope* g_stableList = nullptr;
}

// Takes a sorted snapshot of the handle numbers so that contains() can search it by halves. The
// scope then becomes the one ObjectIsInList asks, with the previous one kept in m_outer.
lv::StableObjectListScope::StableObjectListScope()
    : m_top(gTopObjectHandle)
    , m_outer(g_stableList)
{
    each_from_head([&](ObjectRecHandle h) { m_refs.push_back(h.ref()); });
    std::sort(m_refs.begin(), m_refs.end());
    g_stableList = this;
}

// Puts back the scope that was current at construction, so nested scopes must end in the reverse
// order of their creation.
lv::StableObjectListScope::~StableObjectListScope() { g_stableList = m_outer; }

bool lv::StableObjectListScope::contains(ObjectRecHandle h) const
{
    // False here means that the snapshot cannot tell, not that h is absent. A changed head rules
    // out the whole snapshot. The caller must pass a handle that is not null, because *h is read
    // at once.
    if (gTopObjectHandle != m_top || !*h || !std::binary_search(m_refs.begin(), m_refs.end(), h.ref()))
        return false;
    // An unlinked object keeps its old back link, so that link alone proves nothing. The neighbour
    // must also still point forward to h, which UnlinkObject undoes on removal.
    ObjectRecHandle p = prev_of(h);
    return p ? (*p && (*p)->NextObjectRecH == h) : h == gTopObjectHandle;
}

namespace {

// Membership of the current list, taken by one walk and kept while no list link is written
// and the head stays the same. It is taken on the second question asked of an unchanged
// list, so a run of edits that each ask one question (a document being read, objects
// pasted one by one) walks as before instead of taking the index after every edit.
class ListMembershipIndex {
public:
    // 1 in the list, -1 when the index cannot tell (the caller walks).
    int lookup(ObjectRecHandle h)
    {
        // Suppose three questions follow one edit. The first notes the edit count and head and
        // returns -1, the second finds both unchanged and takes the index, and the third is
        // answered from it without a walk.
        if (!current()) {
            const UInt32 edits = lv::g_objectLinkEdits;
            if (!m_asked || m_askedEdits != edits || m_askedTop != gTopObjectHandle) {
                m_asked = true;
                m_askedEdits = edits;
                m_askedTop = gTopObjectHandle;
                return -1;
            }
            take();
        }
        // Checked in place as well, so that a link written around the counter (bytes
        // copied over a record) never gives a wrong yes: only an object of the index that
        // is still linked in place is answered from it; every other question walks.
        if (!*h || h.ref() >= m_stamps.size() || m_stamps[h.ref()] != m_stamp)
            return -1;
        ObjectRecHandle p = prev_of(h);
        const bool linked = p ? (*p && (*p)->NextObjectRecH == h) : h == gTopObjectHandle;
        return linked ? 1 : -1;
    }

private:
    // The head is compared separately because it is a global and not a link inside a record.
    bool current() const { return m_valid && m_edits == lv::g_objectLinkEdits && m_top == gTopObjectHandle; }
    // The members' handle numbers carry the current stamp; no clearing between takes.
    void take()
    {
        // Raising the stamp makes every older entry stale at once. Zero is the value of a slot
        // never stamped, so when the counter wraps to 0 the slots are cleared and counting
        // restarts at 1; otherwise unused slots would look like members.
        if (++m_stamp == 0) {
            std::fill(m_stamps.begin(), m_stamps.end(), 0);
            m_stamp = 1;
        }
        each_from_head([&](ObjectRecHandle o) {
            // Grows by half beyond what is needed, so that rising handle numbers do not force a
            // resize each time. Number 100 gives 100 + 50 + 1 = 151 slots, and the extra 1 makes
            // number 0 fit as well.
            if (o.ref() >= m_stamps.size())
                m_stamps.resize(std::size_t(o.ref()) + std::size_t(o.ref()) / 2 + 1, 0);
            m_stamps[o.ref()] = m_stamp;
        });
        m_edits = lv::g_objectLinkEdits;
        m_top = gTopObjectHandle;
        m_valid = true;
    }

    // Indexed by handle number. A slot equal to m_stamp means that the object was in the list at
    // the last take.
    std::vector<UInt32> m_stamps;
    // m_edits and m_top describe the list the index was taken from, while m_askedEdits and
    // m_askedTop describe the list at the last question that found the index out of date. Keeping
    // them apart lets lookup() tell a repeated question from the first one after an edit.
    UInt32 m_stamp = 0, m_edits = 0, m_askedEdits = 0;
    ObjectRecHandle m_top, m_askedTop;
    bool m_valid = false, m_asked = false;
};

ListMembershipIndex g_membership;

}

// The stages run from cheap to costly, and each may only answer yes. A no comes only after the
// complete walks at the end, so asking about an absent object is the slowest case.
Boolean ObjectIsInList(ObjectRecHandle h)
{
    if (!h)
        return false;
    if (g_stableList && g_stableList->contains(h))
        return true;
    // Objects near the head (the one just made, the head a deletion takes) are found at
    // once; the rest from the index.
    constexpr int kNearHead = 16;
    int steps = 0;
    for (ObjectRecHandle o = list_is_empty() ? nullptr : gTopObjectHandle; o && steps < kNearHead; o = next_of(o), ++steps) {
        if (o == h)
            return true;
    }
    if (g_membership.lookup(h) == 1)
        return true;
    // Most lookups are of objects of the list itself: found walking down from the top
    // once, where the walk from the end back would first go all the way down.
    for (ObjectRecHandle o = list_is_empty() ? nullptr : gTopObjectHandle; o; o = next_of(o)) {
        if (o == h)
            return true;
    }
    // Reached only when the forward walk found nothing. It follows the back links, so it can
    // differ from that walk only where the two directions of linking disagree.
    for (ObjectRecHandle o = GetLastObject(); o; o = prev_of(o)) {
        if (o == h)
            return true;
    }
    return false;
}

// Takes h out of the chain without freeing it or changing its own links. h must really be in the
// list: an object with neither neighbour is taken for the only one, and the head and current
// handles are then both cleared.
void UnlinkObject(ObjectRecHandle h)
{
    if (!h || !*h)
        return;
    ObjectRecHandle p = prev_of(h), n = next_of(h);
    // The tail has no following object whose back link needs mending, and the head stays, so one
    // write is enough. Returning here also keeps the write through n below from meeting a null n.
    if (p && !n) {
        (*p)->NextObjectRecH = nullptr;
        return;
    }
    if (!p && !n) {
        gTopObjectHandle = nullptr;
        gCurObjectHandle = nullptr;
        return;
    }
    (*n)->PrevObjectRecH = p;
    if (!p) {
        // Compared before the head is replaced, since afterwards the old head could no longer be
        // recognised. The current object moves on only if it was the head being removed.
        if (gTopObjectHandle == gCurObjectHandle)
            gCurObjectHandle = n;
        gTopObjectHandle = n;
    } else {
        (*p)->NextObjectRecH = n;
    }
}

// Turns an alternate-state object into the list object that holds it. A handle that is in the
// list, or that no object holds, comes back unchanged, so a result that is not null does not prove
// membership.
ObjectRecHandle ResolveListObject(ObjectRecHandle h)
{
    if (!h || h == gTopObjectHandle || ObjectIsInList(h))
        return h;
    ObjectRecHandle owner = find_from_head([&](ObjectRecHandle o) {
        if (!IsDrawableKind(kind_of(o)))
            return false;
        // The state visitor is given no way to stop early, so the answer is gathered with an or; a
        // plain assignment would let a later state overwrite a match.
        bool holds = false;
        lv::for_each_state(o, [&](ObjectRecHandle s) { holds = holds || s == h; });
        return holds;
    });
    return owner ? owner : h;
}

// ---- Finders -----------------------------------------------------------------------

Boolean GetFirstSelectedObject(ObjectRecHandle* found)
{
    return found_result(find_from_head([](ObjectRecHandle h) { return (*h)->active() != 0; }), found);
}

Boolean GetFirstTempFlaggedObject(ObjectRecHandle* found)
{
    return found_result(find_from_head([](ObjectRecHandle h) { return (*h)->tempFlag() != 0; }), found);
}

Boolean GetFirstSelectedPanel(ObjectRecHandle* found)
{
    return found_result(find_from_head([](ObjectRecHandle h) { return IsPanelKind(kind_of(h)) && (*h)->active(); }),
        found);
}

Boolean GetFirstPanelObject(ObjectRecHandle* found)
{
    return found_result(find_from_head([](ObjectRecHandle h) { return IsPanelKind(kind_of(h)); }), found);
}

Boolean GetFirstSelectedStyledObject(ObjectRecHandle* found)
{
    ObjectRecHandle h = find_from_head([](ObjectRecHandle o) { return IsStyledKind(kind_of(o)) && (*o)->active(); });
    // A text with a container is answered by its partner. The object returned may therefore be a
    // panel, and it need not be selected itself.
    if (h && IsContainedPureTypeText(h))
        h = (*h)->containerPartner;
    return found_result(h, found);
}

Boolean AnySelectedGroupedObject()
{
    return find_from_head([](ObjectRecHandle h) { return (*h)->active() && (*h)->groupingLevel() > 0; }) ? true
                                                                                                          : false;
}

Boolean FindGroupBeginMarker(ObjectRecHandle h, ObjectRecHandle* found)
{
    *found = nullptr;
    if (!h || !*h)
        return false;
    // The level tells the enclosing marker from nested ones: from a level 1 object, a level 2
    // marker on the way is passed over. The walk starts at h itself, so a begin marker finds
    // itself.
    unsigned level = (*h)->groupingLevel();
    for (ObjectRecHandle o = h; o; o = prev_of(o)) {
        if ((*o)->type() == kGroupBeginMarker && (*o)->groupingLevel() == level)
            return found_result(o, found);
    }
    return false;
}

Boolean FindGroupEndMarker(ObjectRecHandle h, ObjectRecHandle* found)
{
    *found = nullptr;
    if (!h || !*h)
        return false;
    // Mirrors FindGroupBeginMarker in the forward direction; an end marker finds itself.
    unsigned level = (*h)->groupingLevel();
    for (ObjectRecHandle o = h; o; o = next_of(o)) {
        if ((*o)->type() == kGroupEndMarker && (*o)->groupingLevel() == level)
            return found_result(o, found);
    }
    return false;
}

Boolean FindSelectedObjectAtPoint(Point pt, ObjectRecHandle* found)
{
    // The walk starts at the head, so where several selected objects cover the point, the one
    // nearest the head wins.
    return found_result(find_from_head([pt](ObjectRecHandle h) {
        unsigned k = kind_of(h);
        if (!(*h)->active() || k == kFrameObject || k == kGroupBeginMarker || k == kGroupEndMarker)
            return false;
        // For these objects the whole image rectangle counts as a hit, and the pixels are not
        // consulted.
        if ((*h)->weSubscribed() && (*h)->matchSizeAsInTextEditor())
            return lv::point_in_rect(pt, (*h)->totalImageRect);
        return HitTestObjectPixels(h, pt) != 0;
    }),
        found);
}

Boolean FindStyledObjectAtPoint(Point pt, ObjectRecHandle* found)
{
    return found_result(
        find_from_head([pt](ObjectRecHandle h) { return IsStyledKind(kind_of(h)) && HitTestObjectPixels(h, pt); }),
        found);
}

Boolean FindVisiblePanelAtPoint(Point pt, ObjectRecHandle* found)
{
    return found_result(find_from_head([pt](ObjectRecHandle h) {
        ObjectRec* r = *h;
        // The flag tests stand before the pixel test, so hidden, locked and deleted panels are
        // dropped without testing pixels.
        return IsPanelKind(r->type()) && !r->hidden() && !r->locked() && !r->deleted() && HitTestObjectPixels(h, pt);
    }),
        found);
}

Boolean GetFirstAnimationSeriesObject(ObjectRecHandle* found)
{
    return found_result(find_from_head([](ObjectRecHandle h) {
        return IsDrawableKind(kind_of(h)) && (*h)->alternateStatesH && (*h)->imageSeriesType() == 2;
    }),
        found);
}

// ---- Predicates --------------------------------------------------------------------

Boolean IsLiveStyledObject(ObjectRecHandle h) { return IsStyledKind(kind_of(h)) && is_live(h); }
Boolean IsLiveDrawableObject(ObjectRecHandle h) { return IsDrawableKind(kind_of(h)) && is_live(h); }
Boolean IsSelectedStyledObject(ObjectRecHandle h) { return IsLiveStyledObject(h) && is_selected(h); }
Boolean IsSelectedPanel(ObjectRecHandle h) { return IsPanelKind(kind_of(h)) && is_live(h) && is_selected(h); }

Boolean IsSelectedCirclePanel(ObjectRecHandle h)
{
    return kind_of(h) == kCirclePanelObject && is_live(h) && is_selected(h);
}

// This and the three tests after it accept kind 9 only, so a circle panel with the same
// panelShapeKind gets false.
Boolean IsPanelShapeKind0(ObjectRecHandle h) { return kind_of(h) == kPanelObject && panel_shape_kind(h) == 0; }
Boolean IsPanelShapeKind2(ObjectRecHandle h) { return kind_of(h) == kPanelObject && panel_shape_kind(h) == 2; }
Boolean IsPanelShapeKind3(ObjectRecHandle h) { return kind_of(h) == kPanelObject && panel_shape_kind(h) == 3; }
Boolean IsPanelShapeKind5(ObjectRecHandle h) { return kind_of(h) == kPanelObject && panel_shape_kind(h) == 5; }

Boolean IsPanelShapeKind1or11to13(ObjectRecHandle h)
{
    SInt16 k = panel_shape_kind(h);
    return kind_of(h) == kPanelObject && (k == 1 || (k >= 11 && k <= 13));
}

Boolean IsCirclePanelShapeKind0or2(ObjectRecHandle h)
{
    // Decided by the circle flag of shapeF and not by object kind 10. has_circle_shape reads the
    // other record, shape, so the two need not agree.
    PanelObjectData* d = lv::panel_data(h);
    return d && d->shapeF.IsCircleRec && (d->panelShapeKind == 0 || d->panelShapeKind == 2);
}

Boolean IsAlphaShapedImagePanel(ObjectRecHandle h)
{
    PanelObjectData* d = lv::panel_data(h);
    return kind_of(h) == kPanelObject && d && d->panelShapeKind == 0 && d->style.mainFillTextureType.fillKind() == 2
        && (*h)->shapeDefinedByMainFillAlpha();
}

// In this and the following predicates the kind test must stay first, because the tests after it
// read through the handle.
Boolean IsPathPanel(ObjectRecHandle h) { return IsPanelKind(kind_of(h)) && (*h)->customPathHandle; }
Boolean IsConvertedPicturePanel(ObjectRecHandle h) { return IsPanelKind(kind_of(h)) && (*h)->convertedPictObject(); }

Boolean IsGroupedContainerPanel(ObjectRecHandle h)
{
    return IsPanelKind(kind_of(h)) && (*h)->containerPartner && (*h)->groupingLevel() > 0;
}

Boolean HasCustomPath(ObjectRecHandle h) { return IsStyledKind(kind_of(h)) && (*h)->customPathHandle; }
Boolean IsTextOnPath(ObjectRecHandle h) { return IsTextKind(kind_of(h)) && (*h)->customPathHandle; }
Boolean IsPureTypeTextObject(ObjectRecHandle h) { return IsTextKind(kind_of(h)) && (*h)->canBeRenderedWithPureType(); }

Boolean IsContainedPureTypeText(ObjectRecHandle h)
{
    return IsPureTypeTextObject(h) && (*h)->containerPartner;
}

Boolean IsNonPureTypeText(ObjectRecHandle h) { return IsTextKind(kind_of(h)) && !(*h)->canBeRenderedWithPureType(); }
Boolean IsUnfusedPlainText(ObjectRecHandle h) { return IsNonPureTypeText(h) && !text_has_fused_bit(h); }
Boolean IsEditorSizedPlainText(ObjectRecHandle h) { return IsNonPureTypeText(h) && (*h)->matchSizeAsInTextEditor(); }
Boolean IsFusedTextObject(ObjectRecHandle h) { return IsTextKind(kind_of(h)) && text_has_fused_bit(h); }
Boolean IsMultiLineText(ObjectRecHandle h) { return IsTextKind(kind_of(h)) && (*h)->numLines > 1; }

// Looks only at the object directly after the marker, so the text must come first in its group.
Boolean IsTextContainerGroup(ObjectRecHandle h)
{
    return kind_of(h) == kGroupBeginMarker && IsContainedPureTypeText(next_of(h));
}

Boolean IsContainerGroupEnd(ObjectRecHandle h)
{
    if (kind_of(h) != kGroupEndMarker)
        return false;
    // The counterpart of IsTextContainerGroup: here the panel must stand directly before the end
    // marker. Changing the order of objects inside such a group breaks both tests.
    ObjectRecHandle p = prev_of(h);
    return IsPanelKind(kind_of(p)) && (*p)->containerPartner && (*p)->groupingLevel() > 0;
}

Boolean IsDocTemplateObject(ObjectRecHandle h)
{
    // The flag spares a name comparison for each object when there is no such object, and while it
    // is clear even a matching name gives false. The kind test protects the unchecked read in
    // name_equals.
    return gDocTemplateObjectExists && kind_of(h) && name_equals(h, "ZQX Document Template");
}

Boolean IsBoxFaceImageObject(ObjectRecHandle h)
{
    return gBoxFaceImageObjectExists && kind_of(h) && name_equals(h, "Box Face Image");
}

Boolean IsAlignmentTestObject(ObjectRecHandle h)
{
    return gAlignmentTestObjectExists && kind_of(h) && name_equals(h, "Alignment Test");
}

Boolean HasAlternateStates(ObjectRecHandle h) { return IsDrawableKind(kind_of(h)) && (*h)->alternateStatesH; }
Boolean IsButtonStateSeries(ObjectRecHandle h) { return HasAlternateStates(h) && (*h)->imageSeriesType() == 1; }
Boolean IsAnimationSeries(ObjectRecHandle h) { return HasAlternateStates(h) && (*h)->imageSeriesType() == 2; }
Boolean IsNumberedSeries(ObjectRecHandle h) { return HasAlternateStates(h) && (*h)->imageSeriesType() == 3; }

// ---- Selection-wide questions ------------------------------------------------------

SInt32 CountObjects() { return count_if([](ObjectRecHandle) { return true; }); }
// Counts every selected record, markers included. A selected group of two objects gives 4 here and
// 1 from CountSelectedObjects.
SInt32 CountSelectedObjectsPlain() { return count_if([](ObjectRecHandle h) { return (*h)->active() != 0; }); }
SInt32 CountSelectedObjects() { return count_group_once([](ObjectRec* r) { return r->active() != 0; }); }
SInt32 CountHiddenObjects() { return count_group_once([](ObjectRec* r) { return r->hidden() != 0; }); }
SInt32 CountLockedObjects() { return count_group_once([](ObjectRec* r) { return r->locked() != 0; }); }

SInt32 CountSelectedGroups()
{
    // Nested groups have begin markers of their own and are counted separately.
    return count_if([](ObjectRecHandle h) { return (*h)->active() && (*h)->type() == kGroupBeginMarker; });
}

SInt32 CountMarkedObjects(Boolean marked)
{
    return count_if([marked](ObjectRecHandle h) { return ((*h)->marked() != 0) == (marked != 0); });
}

SInt32 CountLiveObjects() { return count_if([](ObjectRecHandle h) { return is_live(h); }); }
SInt32 CountLiveStyledObjects() { return count_if([](ObjectRecHandle h) { return IsLiveStyledObject(h); }); }
SInt32 CountLiveDrawableObjects() { return count_if([](ObjectRecHandle h) { return IsLiveDrawableObject(h); }); }

SInt32 CountLiveDieCutObjects()
{
    return count_if([](ObjectRecHandle h) { return IsLiveStyledObject(h) && (*h)->isDieCutObject(); });
}

SInt32 CountSelectedTextObjects()
{
    return count_if([](ObjectRecHandle h) { return IsTextKind(kind_of(h)) && (*h)->active(); });
}

SInt32 CountSelectedShapeKind3Panels()
{
    return count_if([](ObjectRecHandle h) { return IsPanelShapeKind3(h) && (*h)->active(); });
}

// The list is walked from the head, so *first is the matching panel nearest to it, or null when
// the count is 0.
SInt32 FindSelectedShapeKind5Panels(ObjectRecHandle* first)
{
    *first = nullptr;
    return count_if([first](ObjectRecHandle h) {
        if (!IsPanelShapeKind5(h) || !(*h)->active())
            return false;
        if (!*first)
            *first = h;
        return true;
    });
}

// Adds up widths and heights and returns how many objects went into the sums; with nothing to add,
// all three are 0. Deleted objects never count, whatever the arguments.
SInt32 SumSelectedObjectSizes(SInt32* width, SInt32* height, Boolean all, Boolean groupOnce)
{
    *width = 0;
    *height = 0;
    SInt32 n = 0;
    each_from_tail([&](ObjectRecHandle h) {
        ObjectRec* r = *h;
        if (r->deleted())
            return;
        bool marker = r->type() == kGroupBeginMarker || r->type() == kGroupEndMarker;
        // With `all` set, neither selection nor the marker rule applies, so markers are added too
        // unless the next test drops them.
        if (!all && (!r->active() || (marker && !groupOnce)))
            return;
        // An outermost begin marker stands for its whole group through its own rectangle. An
        // ungrouped object 100 wide and such a marker 250 wide give a width of 350 and a count of
        // 2.
        if (groupOnce && !(r->groupingLevel() == 0 || (r->groupingLevel() == 1 && r->type() == kGroupBeginMarker)))
            return;
        *width += SInt32(r->totalImageRect.right) - r->totalImageRect.left;
        *height += SInt32(r->totalImageRect.bottom) - r->totalImageRect.top;
        ++n;
    });
    return n;
}

Boolean GroupHasCircleObject(ObjectRecHandle h)
{
    // A query: the outermost begin marker is only looked at, never selected.
    if (!h || !*h || (*h)->groupingLevel() == 0)
        return false;
    // Both walks stop only at a level 1 marker, so starting inside a nested group still covers the
    // whole outermost group. h may be any member or either marker.
    for (ObjectRecHandle o = h; o; o = prev_of(o)) {
        if (has_circle_shape(o))
            return true;
        if ((*o)->type() == kGroupBeginMarker && (*o)->groupingLevel() == 1)
            break;
    }
    for (ObjectRecHandle o = h; o; o = next_of(o)) {
        if (has_circle_shape(o))
            return true;
        if ((*o)->type() == kGroupEndMarker && (*o)->groupingLevel() == 1)
            break;
    }
    return false;
}

Boolean SelectionHasCircleObject()
{
    return find_from_head([](ObjectRecHandle h) { return (*h)->active() && has_circle_shape(h); }) ? true : false;
}

namespace {

// True when something is selected and every selected text gives the same key.
template<typename Key>
Boolean all_selected_texts_agree(Key&& key)
{
    // A selection without any text gives true, as nothing disagrees; only an empty selection gives
    // false. The handle also serves to deduce the type of the key.
    ObjectRecHandle any;
    if (!GetFirstSelectedObject(&any))
        return false;
    bool have = false, agree = true;
    decltype(key(any)) first {};
    each_from_head([&](ObjectRecHandle h) {
        if (!(*h)->active() || !IsTextKind(kind_of(h)))
            return;
        auto k = key(h);
        if (!have) {
            // Comparing each key with the first is enough, since keys that all equal the first
            // equal one another.
            first = k;
            have = true;
        } else if (!(k == first)) {
            agree = false;
        }
    });
    return agree;
}

struct FillSeriesKey {
    UInt16 type;
    unsigned useSpec;
    bool operator==(const FillSeriesKey&) const = default;
};

}

Boolean SelectedTextsAgreeOnCaps()
{
    // The shift keeps the two flags apart: all caps alone gives 2 and small caps alone gives 1, so
    // they do not compare as equal.
    return all_selected_texts_agree([](ObjectRecHandle h) { return ((*h)->allCaps() << 1) | (*h)->smallCaps(); });
}

Boolean SelectedTextsAgreeOnWackyResID()
{
    return all_selected_texts_agree([](ObjectRecHandle h) { return unsigned((*h)->zqExtraInfo.staticWackyResID); });
}

Boolean SelectedTextsAgreeOnFillSeries()
{
    return all_selected_texts_agree([](ObjectRecHandle h) {
        TextObjectData* t = lv::text_data(h);
        // A text without data gets the zero key, and so agrees with a text whose series type and
        // spec flag are both 0.
        return t ? FillSeriesKey { t->style.fillSeriesType, t->style.useFillSeriesSpec() } : FillSeriesKey {};
    });
}

// Group markers are not text, so selecting a whole group gives false even if it holds only text.
// Text on a path is allowed as long as at least one selected text has no path.
Boolean IsTextOnlySelectionWithPlainText()
{
    bool allText = true, anyPlain = false, any = false;
    each_from_head([&](ObjectRecHandle h) {
        if (!(*h)->active())
            return;
        any = true;
        if (!IsTextKind(kind_of(h)))
            allText = false;
        else if (!(*h)->customPathHandle)
            anyPlain = true;
    });
    return any && allText && anyPlain;
}

Boolean AnyObjectNeedsCacheRebuild()
{
    for (ObjectRecHandle h = GetLastObject(); h; h = prev_of(h)) {
        ObjectRec* r = *h;
        // The object itself counts only if it is styled and also needs its picture made. Its
        // alternate states are judged below by the cache flag alone.
        if (IsStyledKind(r->type()) && r->needsPictMade() && r->needsCacheReMade())
            return true;
        bool stateNeeds = false;
        lv::for_each_state(h, [&](ObjectRecHandle s) { stateNeeds = stateNeeds || (*s)->needsCacheReMade(); });
        if (stateNeeds)
            return true;
    }
    return false;
}

// ---- Bulk setters ------------------------------------------------------------------

void SetAllObjectsSelected(Boolean value)
{
    set_all(true, [value](ObjectRec* r) { r->set_active(value ? 1 : 0); });
}

void SaveSelectionInTempFlag()
{
    // Overwrites tempFlag on every listed object. Calling SetAllTempFlags before the restore would
    // lose the saved selection.
    set_all(false, [](ObjectRec* r) { r->set_tempFlag(r->active()); });
}

void RestoreSelectionFromTempFlag()
{
    set_all(true, [](ObjectRec* r) { r->set_active(r->tempFlag()); });
}

void SetAllTempFlags(Boolean value)
{
    set_all(true, [value](ObjectRec* r) { r->set_tempFlag(value ? 1 : 0); });
}

void SaveSelectionInMarked()
{
    // Uses a different bit from SaveSelectionInTempFlag, so both saves can be held at the same
    // time.
    set_all(false, [](ObjectRec* r) { r->set_marked(r->active()); });
}

void RestoreSelectionFromMarked()
{
    set_all(false, [](ObjectRec* r) { r->set_active(r->marked()); });
}

void SetAllMarks(Boolean value)
{
    set_all(true, [value](ObjectRec* r) { r->set_marked(value ? 1 : 0); });
}

void SetMarkOnSelection(Boolean value)
{
    set_all(false, [value](ObjectRec* r) {
        if (r->active())
            r->set_marked(value ? 1 : 0);
    });
}

void SetMarkOnGroup(ObjectRecHandle beginMarker, Boolean value)
{
    if (kind_of(beginMarker) != kGroupBeginMarker)
        return;
    unsigned level = (*beginMarker)->groupingLevel();
    for (ObjectRecHandle h = beginMarker; h; h = next_of(h)) {
        (*h)->set_marked(value ? 1 : 0);
        // The level test lets nested end markers pass, so the mark reaches both outer markers and
        // all between them. Without a matching end marker it runs on to the end of the list.
        if ((*h)->type() == kGroupEndMarker && (*h)->groupingLevel() == level)
            break;
    }
}

void UnmarkHiddenObjects()
{
    set_all(false, [](ObjectRec* r) {
        if (r->hidden())
            r->set_marked(0);
    });
}

void MarkDieCutObjects(Boolean flag)
{
    // Writes every object, so earlier marks are lost; a false flag marks exactly the objects that
    // are not die cut.
    set_all(false, [flag](ObjectRec* r) { r->set_marked(flag ? r->isDieCutObject() : !r->isDieCutObject()); });
}

void SetObjectsUndoApplies(Boolean value)
{
    set_all(true, [value](ObjectRec* r) { r->set_undoApplies(value ? 1 : 0); });
}

void SetObjectsDirty(Boolean value, Boolean selectedOnly)
{
    set_all(false, [=](ObjectRec* r) {
        if (!selectedOnly || r->active())
            r->set_dirty(value ? 1 : 0);
    });
}

void SetDirtyFromTempFlag()
{
    set_all(false, [](ObjectRec* r) { r->set_dirty(r->tempFlag()); });
}

void SetMeshContourFromTempFlag()
{
    set_all(false, [](ObjectRec* r) { r->set_meshContourSource(r->tempFlag()); });
}

void MarkObjectsDirtyByPaintType(Boolean selectedOnly)
{
    set_all(false, [selectedOnly](ObjectRec* r) {
        // Clears as well as sets: an object whose paint type already matches the current one
        // becomes not dirty, even if it was dirty before.
        if (!selectedOnly || r->active())
            r->set_dirty(r->paintType() != gCurPaintType);
    });
}

void SetPureTypeFlag(ObjectRecHandle h, Boolean value)
{
    if (IsTextKind(kind_of(h)))
        (*h)->set_canBeRenderedWithPureType(value ? 1 : 0);
}

void RelinkContainerPartners()
{
    each_from_head([](ObjectRecHandle h) {
        if (!IsTextKind(kind_of(h)) || !(*h)->containerPartner)
            return;
        // The old partner handle only shows that the text had a container; its value is not used.
        // The panel directly after the text becomes the partner, and both are made to point at
        // each other. If something else follows, the text keeps its old partner.
        ObjectRecHandle n = next_of(h);
        if (!IsPanelKind(kind_of(n)))
            return;
        (*h)->containerPartner = n;
        (*n)->containerPartner = h;
    });
}

void AdoptContainerRect(ObjectRecHandle h)
{
    // A text that already has a cache keeps its rectangles.
    if (!IsTextKind(kind_of(h)) || !(*h)->containerPartner || (*h)->objectCache)
        return;
    ObjectRecHandle partner = (*h)->containerPartner;
    if (!*partner)
        return;
    // The partner's plain rect goes into all three rectangles of the text, including
    // totalImageRect; the partner's own totalImageRect is not used.
    Rect r = (*partner)->rect;
    (*h)->rect = r;
    (*h)->totalImageRect = r;
    (*h)->actualRect = r;
}

namespace {
unsigned s_documentWindowInvalidations;
}

void InvalidateDocumentWindow(SInt32)
{
    WindowControlBlock* block = gCurDocControlBlock;
    // Without a current document nothing changes: the front window, the port and the counter all
    // stay as they were.
    if (!block)
        return;
    gFrontDocumentWindow = block->wWindow;
    SetPortToWindow(block->wWindow);
    Rect content;
    GetDocumentContentRect(block->wWindow, &content);
    // Counts the requests that reach a window, not the redraws that may follow from them.
    ++s_documentWindowInvalidations;
    InvalidateWindowContent(gFrontDocumentWindow);
}

namespace lv {
unsigned document_window_invalidation_count() { return s_documentWindowInvalidations; }
}
