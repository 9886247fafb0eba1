/*
 * Unites object rectangles into bounds for the selection, the whole document, groups and
 * alternate-state series. The queries walk the object list, pick members by flags, kind, level or
 * button index, and feed their totalImageRect to an Accumulator. Results differ when nothing
 * qualifies: the selection query writes an empty rectangle, while the document, button and group
 * queries leave the caller's rectangle alone, so callers of those must initialise it.
 */
#include "model/ObjectBounds.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "model/FixedGeometry.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "render/RenderServices.h"

#include <algorithm>

using lv::kind_of;
using lv::next_of;
using lv::prev_of;
using lv::unite_rect;

namespace {

// Starts the result with the first rectangle, unites the later ones.
struct Accumulator {
    Rect result {};
    // Without this flag the zero rectangle would join the union: adding (50, 50, 80, 80) to it
    // would give (0, 0, 80, 80).
    bool any = false;
    void add(const Rect& r)
    {
        if (!any)
            result = r;
        else
            unite_rect(result, r);
        any = true;
    }
};

bool is_marker(unsigned k) { return k == kGroupBeginMarker || k == kGroupEndMarker; }

// for_each_state passes over h itself, so callers that want its own rectangle add it separately.
void add_states(ObjectRecHandle h, Accumulator& acc)
{
    lv::for_each_state(h, [&](ObjectRecHandle s) { acc.add((*s)->totalImageRect); });
}

}

Boolean GetSelectedObjectsBounds(Rect* bounds)
{
    Accumulator acc;
    for (ObjectRecHandle h = GetLastObject(); h; h = prev_of(h)) {
        ObjectRec* r = *h;
        if (!r->active() || r->deleted() || is_marker(r->type()))
            continue;
        Rect box = r->totalImageRect;
        ObjectRecHandle partner = r->containerPartner;
        // A rotated container panel turns about the centre of its partner text's rectangle, not
        // its own, so its unrotated box would misstate the area it covers.
        if (IsGroupedContainerPanel(h) && r->rotateDegrees != 0 && IsContainedPureTypeText(partner)) {
            Point center;
            GetRectCenter(&center, (*partner)->totalImageRect);
            Rect turned;
            RotatedRectBounds(&box, r->rotateDegrees, &turned, center);
            box = turned;
        }
        acc.add(box);
    }
    *bounds = acc.any ? acc.result : Rect {};
    return acc.any;
}

void UnionObjectBounds(Rect* bounds, Boolean all, Boolean includeFrames)
{
    Accumulator acc;
    bool insideGroup = false;
    for (ObjectRecHandle h = gTopObjectHandle && *gTopObjectHandle ? gTopObjectHandle : nullptr; h; h = next_of(h)) {
        ObjectRec* r = *h;
        if ((!all && !r->active()) || (r->type() == kFrameObject && !includeFrames))
            continue;
        // Level 0 lies outside any group. For levels 0, 1, 1, 1 (end marker), 0 the first object
        // counts, then the group's first entry, the member after it is passed over, the marker
        // closes the group and the last object counts.
        if (r->groupingLevel() == 0) {
            acc.add(r->totalImageRect);
            insideGroup = false;
        } else if (r->type() == kGroupEndMarker && r->groupingLevel() == 1) {
            insideGroup = false;
        } else if (!insideGroup) {
            acc.add(r->totalImageRect);
            insideGroup = true;
        } else if (IsContainedPureTypeText(h) || (IsGroupedContainerPanel(h) && r->rotateDegrees != 0)) {
            Rect turned;
            RotatedRectBoundsAboutCenter(&r->totalImageRect, r->rotateDegrees, &turned);
            acc.add(turned);
        }
    }
    if (acc.any)
        *bounds = acc.result;
}

void GetObjectBoundsWithStates(ObjectRecHandle h, Rect* bounds)
{
    Accumulator acc;
    acc.add((*h)->totalImageRect);
    add_states(h, acc);
    *bounds = acc.result;
}

void UnionAlternateStateBounds(ObjectRecHandle h, Rect* bounds)
{
    Accumulator acc;
    acc.add((*h)->totalImageRect);
    // Without states of its own and with the global flag off, h contributes just its own rectangle
    // and the list is not walked.
    if (HasAlternateStates(h) || gUnionAllSeriesBounds) {
        unsigned button = (*h)->buttonIndex();
        for (ObjectRecHandle o = gTopObjectHandle && *gTopObjectHandle ? gTopObjectHandle : nullptr; o; o = next_of(o)) {
            if (!HasAlternateStates(o))
                continue;
            // The global flag takes in each series object together with its states, whatever its
            // button. Otherwise only the states of objects sharing h's button index are added, not
            // those objects' own rectangles.
            if (gUnionAllSeriesBounds) {
                acc.add((*o)->totalImageRect);
                add_states(o, acc);
            } else if ((*o)->buttonIndex() == button) {
                add_states(o, acc);
            }
        }
    }
    *bounds = acc.result;
}

void GetFirstStateBounds(ObjectRecHandle h, Rect* bounds)
{
    *bounds = (*h)->totalImageRect;
    TypedHandle<AlternateStateRec> states = (*h)->alternateStatesH;
    // The size test makes sure the block really reaches the first slot before it is read. If any
    // test fails, the object's own rectangle set above remains the answer.
    if (states && *states && (*states)->stateCount() > 0
        && GetHandleSize(states) >= SInt32(AlternateStateRecSize(1))) {
        ObjectRecHandle first = (*states)->states[0];
        if (first && *first)
            *bounds = (*first)->totalImageRect;
    }
}

void UnionButtonFirstStateBounds(SInt32 buttonIndex, Rect* bounds)
{
    Accumulator acc;
    for (ObjectRecHandle o = gTopObjectHandle && *gTopObjectHandle ? gTopObjectHandle : nullptr; o; o = next_of(o)) {
        if (!HasAlternateStates(o) || SInt32((*o)->buttonIndex()) != buttonIndex)
            continue;
        Rect r;
        GetFirstStateBounds(o, &r);
        acc.add(r);
    }
    if (acc.any)
        *bounds = acc.result;
}

void UnionGroupMemberBounds(ObjectRecHandle beginMarker, Rect* bounds, ObjectRecHandle* endMarker)
{
    *endMarker = nullptr;
    if (kind_of(beginMarker) != kGroupBeginMarker)
        return;
    Accumulator acc;
    unsigned level = (*beginMarker)->groupingLevel();
    for (ObjectRecHandle o = next_of(beginMarker); o; o = next_of(o)) {
        // The matching end marker has the begin marker's level, so end markers of nested groups
        // are passed over while the members of those groups still count. If none matches, the walk
        // runs to the end of the list and *endMarker stays null.
        if ((*o)->type() == kGroupEndMarker && (*o)->groupingLevel() == level) {
            *endMarker = o;
            break;
        }
        if (!is_marker((*o)->type()))
            acc.add((*o)->totalImageRect);
    }
    if (acc.any)
        *bounds = acc.result;
}

void BoundsOfFourPoints(Rect* bounds, Point a, Point b, Point c, Point d)
{
    bounds->top = std::min({ a.v, b.v, c.v, d.v });
    bounds->left = std::min({ a.h, b.h, c.h, d.h });
    bounds->bottom = std::max({ a.v, b.v, c.v, d.v });
    bounds->right = std::max({ a.h, b.h, c.h, d.h });
}

Boolean MatchesCachedObjectBounds(ObjectRecHandle h, const MyFixedRect* bounds)
{
    // Both the object and its bounds must agree, so a cached object whose bounds have changed no
    // longer matches.
    return h == gCachedBoundsObject && EqualFixedRect(bounds, &gCachedObjectBoundsF);
}

Boolean IsCacheBypassMode() { return gObjectCacheMode == 1; }
