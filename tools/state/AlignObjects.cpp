/*
 * Shifts objects so that their edges, centres, baselines or gaps line up on each axis, and can
 * take the last such shift back. Participants are gathered with a snapshot of their bounds, sorted
 * separately for each axis, and moved first horizontally, then vertically. Targets come from the
 * snapshots, apart from text baselines, which are read live. Each offset stays in the object's
 * curLastAlign, which is what the revert works from. A group counts as one participant through its
 * outermost begin marker.
 */
#include "tools/state/AlignObjects.h"

#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectRegions.h"
#include "model/Undo.h"
#include "render/ObjectRendering.h"
#include "model/WindowRefresh.h"

#include <algorithm>
#include <vector>

using lv::kind_of;

namespace {

constexpr SInt32 kNoBaseline = -10000;

// `r` holds the bounds from the time of collection; move_entry does not update it.
struct Entry {
    ObjectRecHandle h;
    Rect r;
};

// Grouped objects do not take part by themselves: the begin marker at level 1 stands for the whole
// group, nested groups included. Admitting the members as well would move them twice.
bool takes_part(ObjectRecHandle h, bool all)
{
    if ((*h)->deleted() || !(all || (*h)->active()))
        return false;
    unsigned kind = kind_of(h);
    if (kind == kGroupBeginMarker)
        return (*h)->groupingLevel() == 1;
    return kind != kGroupEndMarker && (*h)->groupingLevel() == 0;
}

// A group's begin marker stands for its members' bounds.
Rect bounds_of(ObjectRecHandle h)
{
    if (kind_of(h) != kGroupBeginMarker)
        return (*h)->totalImageRect;
    // `any` makes the first member's rectangle the start of the union, so that the zero rectangle
    // never enters it. A group without members falls back to the marker's own rectangle.
    Rect u {};
    bool any = false;
    for (ObjectRecHandle o = lv::next_of(h); o; o = lv::next_of(o)) {
        unsigned k = kind_of(o);
        if (k == kGroupEndMarker && (*o)->groupingLevel() == 1)
            break;
        if (k == kGroupBeginMarker || k == kGroupEndMarker)
            continue;
        if (!any)
            u = (*o)->totalImageRect;
        else
            lv::unite_rect(u, (*o)->totalImageRect);
        any = true;
    }
    return any ? u : (*h)->totalImageRect;
}

SInt32 baseline(const Entry& e)
{
    if (kind_of(e.h) == kTextObject)
        if (TextObjectData* t = lv::text_data(e.h))
            return t->shape.botPt1.v;
    return e.r.bottom;
}

// For a group, everything after the begin marker moves, up to and including the end marker at
// level 1, each object with its alternate states. The begin marker's two rectangles are shifted
// separately because the walk starts behind it.
void move_entry(ObjectRecHandle h, SInt16 dh, SInt16 dv)
{
    if (kind_of(h) == kGroupBeginMarker) {
        for (ObjectRecHandle o = lv::next_of(h); o; o = lv::next_of(o)) {
            bool end = kind_of(o) == kGroupEndMarker && (*o)->groupingLevel() == 1;
            OffsetObject(o, dh, dv);
            lv::for_each_state(o, [&](ObjectRecHandle s) { OffsetObject(s, dh, dv); });
            if (end)
                break;
        }
        lv::offset_rect((*h)->totalImageRect, dh, dv);
        lv::offset_rect((*h)->rect, dh, dv);
        return;
    }
    OffsetObject(h, dh, dv);
    lv::for_each_state(h, [&](ObjectRecHandle s) { OffsetObject(s, dh, dv); });
}

std::vector<Entry> collect(bool all)
{
    std::vector<Entry> v;
    ObjectRecHandle last = gTopObjectHandle;
    while (last && lv::next_of(last))
        last = lv::next_of(last);
    for (ObjectRecHandle h = last; h; h = lv::prev_of(h))
        if (takes_part(h, all))
            v.push_back({ h, bounds_of(h) });
    return v;
}

template<typename Key>
void exchange_sort(std::vector<Entry>& v, Key key)
{
    for (size_t i = 0; i + 1 < v.size(); ++i)
        for (size_t j = i + 1; j < v.size(); ++j)
            if (key(v[j]) < key(v[i]))
                std::swap(v[i], v[j]);
}

SInt32 width(const Rect& r) { return SInt32(r.right) - r.left; }
SInt32 height(const Rect& r) { return SInt32(r.bottom) - r.top; }

}

namespace {

// forDocument: the alignment is the user's, in the current document, and is recorded for
// undo and redrawn; a preview of the sample objects is neither.
void align_objects(Boolean doAll, SInt32 horCode, SInt32 vertCode, bool forDocument)
{
    if (lv::list_is_empty())
        return;
    bool all = doAll;
    std::vector<Entry> xs = collect(all);
    // With fewer than two participants the whole list is tried. After the second check n is at
    // least 2, which the divisions by n - 1 below rely on.
    if (xs.size() < 2 && !all) {
        all = true;
        xs = collect(true);
    }
    if (xs.size() < 2)
        return;
    SInt32 n = SInt32(xs.size());
    SInt32 sumW = 0, sumH = 0;
    Rect u = xs[0].r;
    for (const Entry& e : xs) {
        sumW += width(e.r);
        sumH += height(e.r);
        lv::unite_rect(u, e.r);
    }
    SInt32 W = width(u), H = height(u);
    // The undo is prepared before the first object changes, but after the early returns, so that a
    // call with too few objects records nothing.
    if (forDocument)
        PrepareUndo(14, horCode, vertCode, all ? 1 : 0);
    // Every offset of an earlier alignment goes, so that taking this one back moves only
    // what it moved.
    for (ObjectRecHandle h = gTopObjectHandle; h; h = lv::next_of(h))
        (*h)->curLastAlign = { 0, 0 };

    // Each axis needs its own order, because distributing keeps the first and last entries in
    // place and spaces those between them.
    std::vector<Entry> hs = xs, vs = xs;
    exchange_sort(hs, [&](const Entry& e) {
        if (horCode == 2 || horCode == 5 || horCode == 7)
            return (SInt32(e.r.left) + e.r.right) / 2;
        if (horCode == 1 || horCode == 4)
            return SInt32(e.r.left);
        return SInt32(e.r.right);
    });
    auto vkey = [&](const Entry& e) {
        if (vertCode == 9 || vertCode == 13 || vertCode == 17)
            return SInt32(e.r.top);
        if (vertCode == 10 || vertCode == 14)
            return (SInt32(e.r.top) + e.r.bottom) / 2;
        if (vertCode == 11 || vertCode == 15)
            return baseline(e);
        return SInt32(e.r.bottom);
    };
    exchange_sort(vs, vkey);

    SInt32 acc = 0;
    for (SInt32 i = 0; i < n; ++i) {
        const Rect& r = hs[size_t(i)].r;
        bool inner = i > 0 && i < n - 1;
        SInt32 wf = width(hs.front().r), wl = width(hs.back().r), wi = width(r);
        SInt32 dh = 0;
        // Codes 4 to 7 move only the inner objects. For code 7 with W 300, sumW 180 and four
        // objects, the gap is 120 / 3 = 40; if the first is 60 wide, the second's left edge goes
        // to u.left + 60 + 40. The integer division drops any remainder.
        switch (horCode) {
        case 1: dh = u.left - r.left; break;
        case 2: dh = (SInt32(u.left) + u.right) / 2 - (SInt32(r.right) + r.left) / 2; break;
        case 3: dh = u.right - r.right; break;
        case 4: dh = inner ? u.left + i * ((W - wl) / (n - 1)) - r.left : 0; break;
        case 5: dh = inner ? u.left + wf / 2 + i * ((W - (wf + wl) / 2) / (n - 1)) - wi / 2 - r.left : 0; break;
        case 6: dh = inner ? u.left + wf + i * ((W - wf) / (n - 1)) - wi - r.left : 0; break;
        case 7: dh = inner ? u.left + acc + i * ((W - sumW) / (n - 1)) - r.left : 0; break;
        default: break;
        }
        acc += wi;
        (*hs[size_t(i)].h)->curLastAlign.h = SInt16(dh);
        move_entry(hs[size_t(i)].h, SInt16(dh), 0);
    }

    // The horizontal moves leave every vertical key as it was.
    SInt32 reference = hs.front().r.bottom;
    // The first text in horizontal order supplies the baseline for code 11; without a text, the
    // bottom of the first object does.
    for (const Entry& e : hs) {
        if (kind_of(e.h) == kTextObject) {
            SInt32 b = baseline(e);
            if (b != kNoBaseline)
                reference = b;
            break;
        }
    }
    SInt32 bFirst = vkey(vs.front()), bLast = vkey(vs.back());
    // The keys ascend, so the step is zero or negative and subtracting it goes down the page: keys
    // 100 and 400 with four objects give -100, and the second object's target is 200.
    SInt32 step = (bFirst - bLast) / (n - 1);
    acc = 0;
    for (SInt32 i = 0; i < n; ++i) {
        const Rect& r = vs[size_t(i)].r;
        bool inner = i > 0 && i < n - 1;
        SInt32 hf = height(vs.front().r), hl = height(vs.back().r), hi = height(r);
        SInt32 dv = 0;
        switch (vertCode) {
        case 9: dv = u.top - r.top; break;
        case 10: dv = (SInt32(u.top) + u.bottom) / 2 - (SInt32(r.bottom) + r.top) / 2; break;
        case 11: dv = reference - vkey(vs[size_t(i)]); break;
        case 12: dv = u.bottom - r.bottom; break;
        case 13: dv = inner ? u.top + i * ((H - hl) / (n - 1)) - r.top : 0; break;
        case 14: dv = inner ? u.top + hf / 2 + i * ((H - (hf + hl) / 2) / (n - 1)) - hi / 2 - r.top : 0; break;
        case 15: dv = inner ? bFirst - step * i - vkey(vs[size_t(i)]) : 0; break;
        case 16: dv = inner ? u.top + hf + i * ((H - hf) / (n - 1)) - hi - r.top : 0; break;
        case 17: dv = inner ? u.top + acc + i * ((H - sumH) / (n - 1)) - r.top : 0; break;
        default: break;
        }
        acc += hi;
        (*vs[size_t(i)].h)->curLastAlign.v = SInt16(dv);
        move_entry(vs[size_t(i)].h, 0, SInt16(dv));
    }
    if (forDocument)
        InvalidateFrontDocumentWindow(0);
}

}

void AlignSelectedObjects(Boolean doAll, SInt32 horCode, SInt32 vertCode)
{
    align_objects(doAll, horCode, vertCode, true);
}

void AlignSampleObjects(SInt32 horCode, SInt32 vertCode)
{
    align_objects(true, horCode, vertCode, false);
}

void RevertLastAlignment(Boolean doAll, Boolean invalidate)
{
    if (lv::list_is_empty())
        return;
    ObjectRecHandle last = gTopObjectHandle;
    while (lv::next_of(last))
        last = lv::next_of(last);
    // align_objects records a group's offset on its begin marker alone, so the members are skipped
    // here and move once, with the marker. Clearing the offset afterwards keeps a second call from
    // moving the object again.
    for (ObjectRecHandle h = last; h; h = lv::prev_of(h)) {
        Point back = (*h)->curLastAlign;
        if ((!doAll && !(*h)->active()) || (back.h == 0 && back.v == 0))
            continue;
        Rect before = bounds_of(h);
        move_entry(h, SInt16(-back.h), SInt16(-back.v));
        (*h)->curLastAlign = { 0, 0 };
        if (invalidate) {
            Rect after = bounds_of(h);
            InvalidateDocumentRect(&before);
            InvalidateDocumentRect(&after);
        }
    }
}
