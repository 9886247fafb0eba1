/*
 * Small operations on the current document: edge and rectangle geometry, and finders, counters,
 * bulk flag setters and insertion for the doubly linked object list that starts at
 * gTopObjectHandle. Most list questions pass a predicate to first_from_head, last_from_tail or
 * count_where, which handle the empty list and the walk; functions that change records loop
 * themselves. Walks stop at a null handle or a null master pointer. Objects with alternate states
 * keep copies of their list fields in each state, so a change to those fields has to be copied on
 * to the states. The drawing and style helpers work on the active object, the current style
 * settings and the front document window instead.
 */
#include "model/ObjectListUtilities.h"

#include "foundation/geometry/FixedPoint.h"
#include "foundation/MeasurementUnits.h"
#include "foundation/strings/MessageStrings.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "foundation/QDStateSavers.h"
#include "model/AlternateStates.h"
#include "model/CurrentDocument.h"
#include "model/ActiveObject.h"
#include "model/FixedGeometry.h"
#include "model/ObjectList.h"
#include "model/PageViewRecord.h"
#include "model/Undo.h"
#include "model/ObjectAccess.h"
#include "model/ObjectWebLinks.h"
#include "model/ShapeOperations.h"
#include "paths/PathServices.h"
#include "platform/core/MacRoman.h"
#include "platform/core/TextEdit.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/Sound.h"
#include "foundation/OutputState.h"
#include "render/RenderServices.h"
#include "model/WindowTable.h"
#include "model/ObjectUndoHandles.h"
#include "foundation/SystemVersion.h"
#include "platform/toolbox/MacWindows.h"
#include "foundation/ToolSelection.h"
#include "styles/StyleServices.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <cstdint>
#include <cstring>

// Height correction used by MapFixedRectToViewAt as numerator over denominator; 100 over 100
// leaves heights unchanged.
AspectRatioPair gAspectRatioPair = { 100, 100 };
// The shape part holds something to map only while hasShape is set; the rect is mapped either way.
SavedShapeRecord gSavedShapeRecord;

namespace {

// The sums are made in 32 bits so that two large 16-bit coordinates cannot overflow. The shift
// rounds toward minus infinity: 0 and 5 give 2, 0 and -5 give -3.
Point mid(Point a, Point b)
{
    return Point { SInt16((SInt32(a.v) + b.v) >> 1), SInt16((SInt32(a.h) + b.h) >> 1) };
}

// Undoes mid(base, x) when p is its result. An odd sum lost its half in mid, so the coordinate can
// come back one lower: base 0 and x 5 give midpoint 2, which doubles to 4.
Point doubled_from(Point base, Point p)
{
    return Point { SInt16(base.v + 2 * (SInt32(p.v) - base.v)), SInt16(base.h + 2 * (SInt32(p.h) - base.h)) };
}

// Splits the cubic p0 c1 c2 p3 at its middle by repeated midpoints: the first half is
// p0, c1, c2, p3 afterwards; the second half's controls and end go into the _B points.
void split_edge(Point& p0, Point& c1, Point& c2, Point& p3, Point& c1B, Point& c2B, Point& p3B)
{
    // All midpoints are taken from the original points before any output is written, because c1,
    // c2 and p3 are both input and output. On one axis, 0 8 16 24 gives the halves 0 4 8 12 and 12
    // 16 20 24.
    Point m01 = mid(p0, c1);
    Point m12 = mid(c1, c2);
    Point m23 = mid(c2, p3);
    Point m012 = mid(m01, m12);
    Point m123 = mid(m12, m23);
    Point middle = mid(m012, m123);
    // The old end has to be saved here, before p3 becomes the middle point.
    p3B = p3;
    c1B = m123;
    c2B = m23;
    c1 = m01;
    c2 = m012;
    p3 = middle;
}

// Reverses split_edge from the outer controls alone: c1 is stretched away from the start and c2B
// away from the final end. The second half's first control is not needed, as it follows from the
// others.
void collapse_edge(Point p0, Point& c1, Point& c2, Point& p3, Point c2B, Point p3B)
{
    c1 = doubled_from(p0, c1);
    c2 = doubled_from(p3B, c2B);
    p3 = p3B;
}

// Gives the front-most match. The out parameter is cleared before the empty test, so a false
// result comes with a null handle, and the predicate may dereference its argument because only
// live master pointers reach it.
template<typename Pred>
Boolean first_from_head(ObjectRecHandle* found, Pred pred)
{
    *found = nullptr;
    if (lv::list_is_empty())
        return false;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h)) {
        if (pred(h)) {
            *found = h;
            return true;
        }
    }
    return false;
}

// The mirror of first_from_head: it gives the match nearest the tail. There is no stored tail, so
// each call first walks the whole list forward to find it.
template<typename Pred>
Boolean last_from_tail(ObjectRecHandle* found, Pred pred)
{
    *found = nullptr;
    if (lv::list_is_empty())
        return false;
    ObjectRecHandle tail = gTopObjectHandle;
    while (lv::next_of(tail))
        tail = lv::next_of(tail);
    for (ObjectRecHandle h = tail; h && *h; h = lv::prev_of(h)) {
        if (pred(h)) {
            *found = h;
            return true;
        }
    }
    return false;
}

}

// On entry out is the frame to fit into; on return it is the fitted rectangle with one corner at
// the anchor, extending toward the dragged point. With anchor.h 10, dragged.h 50 and a fitted
// width of 30 the sides are 10 and 40. A dragged coordinate equal to the anchor's counts as left
// or up.
void ConstrainRectToAspect(Rect* out, const Rect* reference, Point anchor, Point dragged)
{
    Rect fitted = *reference;
    const Rect frame = *out;
    FitRectProportionallyInRect(&fitted, &frame);
    SInt16 w = SInt16(fitted.right - fitted.left);
    SInt16 h = SInt16(fitted.bottom - fitted.top);
    if (dragged.h > anchor.h) {
        out->left = anchor.h;
        out->right = SInt16(anchor.h + w);
    } else {
        out->right = anchor.h;
        out->left = SInt16(anchor.h - w);
    }
    if (dragged.v > anchor.v) {
        out->top = anchor.v;
        out->bottom = SInt16(anchor.v + h);
    } else {
        out->bottom = anchor.v;
        out->top = SInt16(anchor.v - h);
    }
}

// Not a pure query: when the URL list is missing or the keyed item is empty, the object's
// urlIsAttached bit is cleared, so later calls and CountObjectsWithURL no longer count it. The url
// is an empty string whenever the result is false.
Boolean GetObjectURL(ObjectRecHandle h, Str255 url)
{
    url[0] = 0;
    if (!h || !*h || !(*h)->urlIsAttached())
        return false;
    if (!gObjectURLList) {
        (*h)->set_urlIsAttached(0);
        return false;
    }
    // Only the low 16 bits of the key serve as the list index.
    GetStringListItem(gObjectURLList, SInt16((*h)->URLKey & 0xFFFF), url);
    if (url[0] == 0) {
        (*h)->set_urlIsAttached(0);
        return false;
    }
    return true;
}

// Compares build direction, the first top point, the height of the second top point and the
// bounds. Records that differ only in other fields count as equal.
Boolean EqualCircleShape(const DistortionRec* a, const DistortionRec* b)
{
    return a->buildFromTop == b->buildFromTop && a->topPt1.v == b->topPt1.v && a->topPt1.h == b->topPt1.h
        && a->topPt2.v == b->topPt2.v && a->boundsR.top == b->boundsR.top && a->boundsR.left == b->boundsR.left
        && a->boundsR.bottom == b->boundsR.bottom && a->boundsR.right == b->boundsR.right;
}

// The old layout is the first 48 bytes of the present one, and fields beyond them start as zero.
// The source must have 48 readable bytes and must not overlap out, which is cleared first.
void UpgradeOldDistortionRec(DistortionRec* out, const void* oldRecord)
{
    std::memset(out, 0, sizeof(DistortionRec));
    std::memcpy(out, oldRecord, 48);
}

void ResetStyleTints(StyleRecord* style)
{
    for (int slot = 0; slot < 12; ++slot)
        style->slotColorInfo(slot).set_tint(100);
}

// The doubleBeziers bit tells whether the edges are stored as two halves. Testing it first
// matters: a second collapse would double the control points again. The _B points keep their old
// values and have no meaning once the bit is clear.
void CollapseDoubleBeziers(DistortionRec* r)
{
    if (!r->doubleBeziers())
        return;
    r->set_doubleBeziers(0);
    collapse_edge(r->topPt1, r->topCtlPt1, r->topCtlPt2, r->topPt2, r->topCtlPt2_B, r->topPt2_B);
    collapse_edge(r->botPt1, r->botCtlPt1, r->botCtlPt2, r->botPt2, r->botCtlPt2_B, r->botPt2_B);
}

// Replaces the top and bottom edges by two half curves each without changing their course, apart
// from rounding to whole coordinates. An already split record is left alone, since splitting again
// would overwrite the second halves.
void SplitEdgesIntoDoubleBeziers(DistortionRec* r)
{
    if (r->doubleBeziers())
        return;
    split_edge(r->topPt1, r->topCtlPt1, r->topCtlPt2, r->topPt2, r->topCtlPt1_B, r->topCtlPt2_B, r->topPt2_B);
    split_edge(r->botPt1, r->botCtlPt1, r->botCtlPt2, r->botPt2, r->botCtlPt1_B, r->botCtlPt2_B, r->botPt2_B);
    r->set_doubleBeziers(1);
}

// Corrects the height by the aspect ratio, maps from page to view coordinates, then puts the top
// left corner at the given point. The last step keeps the result within the page view, so the
// corner can end up somewhere other than the requested point.
void MapFixedRectToViewAt(Rect* out, const MyFixedRect* r, Point at)
{
    MyFixedRect corrected = *r;
    // Unsigned subtraction wraps instead of overflowing, and the product below is made in 64 bits,
    // since a Fixed height times 100 can exceed 32. With a ratio of 200 over 100 a height of 3.0
    // becomes 6.0.
    Fixed height = Fixed(UInt32(corrected.bottom) - UInt32(corrected.top));
    SInt32 den = gAspectRatioPair.denominator ? gAspectRatioPair.denominator : 1;
    corrected.bottom = Fixed(UInt32(corrected.top) + UInt32(SInt32(SInt64(height) * gAspectRatioPair.numerator / den)));
    Rect rounded;
    FixedRectToRect(&corrected, &rounded);
    // Must come before MapRect, which reads the page and view rectangles this call brings up to
    // date.
    RecomputePageViewRects();
    MapRect(&rounded, &gPageRect, &gPageViewRect);
    OffsetRect(&rounded, SInt16(at.h - rounded.left), SInt16(at.v - rounded.top));
    MoveRectInsideRect(&rounded, &gPageViewRect);
    *out = rounded;
}

// src must not point at the saved rect itself: that rect is mapped first, and the shape would then
// be mapped from the changed rectangle.
void MapSavedShapeRecord(const Rect* src, const Rect* dst)
{
    MapRect(&gSavedShapeRecord.rect, src, dst);
    if (gSavedShapeRecord.hasShape)
        MapDistortion(&gSavedShapeRecord.shape, *src, *dst);
}

// For a circle panel of shape kind 2 the limit is 125 per unit of n, capped at 9000: 40 gives
// 5000, and from 72 on the cap holds. Everything else gets the full 9000.
SInt32 CirclePanelArcLimit(SInt32 n)
{
    if (lv::kind_of(gCurObjectHandle) != kCirclePanelObject || gCurPanelShapeKind != 2)
        return 9000;
    return std::min<SInt64>(SInt64(n) * 125, 9000);
}

// Gives the opposite turn as a value from 0 to 359: 90 becomes 270, -90 becomes 90 and 450 becomes
// 270. The outer remainder turns 360 into 0 for whole turns.
void ReverseAngleDegrees(SInt16* angle)
{
    SInt32 a = *angle;
    *angle = SInt16(a < 0 ? (-a) % 360 : (360 - a % 360) % 360);
}

Boolean DocShowsConstructionOverlay()
{
    unsigned kind = gCurDocTemplate.docSetupDocKind;
    return !gCurDocTemplate.templateIsHidden() && (kind == 5 || kind == 6 || kind == 8);
}

Boolean IsFoldUpDocKind() { return gCurDocTemplate.docSetupDocKind == 5 || gCurDocTemplate.docSetupDocKind == 6; }
Boolean IsTemplateOnlyPrintPass() { return gTemplateOnlyPrintPass != 0; }
// The version is binary coded decimal, so 0x1050 reads as 10.5.0 and an ordinary comparison orders
// versions correctly.
Boolean IsPrintingOnOldSystem() { return gPrintingInProgress && gSystemVersionBCD < 0x1050; }

Boolean IsDocumentControlBlock(const WindowControlBlock* block)
{
    return block && block->wWindowKind == kDocumentWindowKind;
}

void Beep() { SysBeep(1); }

SInt16 BeepAndFail()
{
    SysBeep(1);
    return 0;
}

Boolean ObjectCheckStub(ObjectRecHandle, SInt32) { return true; }
Boolean ActiveObjectKeepsSettings(ObjectRecHandle) { return false; }

// Gives the lowest index whose text equals item n, ignoring case but not diacritical marks. Item n
// matches itself, so a valid n never gives 0: with Red, Blue, RED, asking for 3 gives 1. An n
// outside the list gives 0.
SInt16 FindFirstMatchingListItem(StringList list, SInt16 n)
{
    SInt16 count = CountStringListItems(list);
    if (n < 1 || n > count)
        return 0;
    Str255 target;
    GetStringListItem(list, n, target);
    for (SInt16 i = 1; i <= count; ++i) {
        Str255 item;
        GetStringListItem(list, i, item);
        if (EqualString(item, target, false, true))
            return i;
    }
    return 0;
}

// Puts the unit's name into the ^0 placeholder of the next alert or dialog. A unit outside 0 to 3
// falls back to the first message instead of indexing past the table.
void SetUnitNameParamText()
{
    static const SInt16 items[] = { 85, 86, 87, 88 };
    SInt32 unit = gMeasurementUnit;
    GetMessageString(items[unit >= 0 && unit <= 3 ? unit : 0]);
    ParamText(gMessageString, nullptr, nullptr, nullptr);
}

// ---- Finders, counts and small helpers ----------------------------------------------

Boolean GetFirstSelectedObjectFrom(ObjectRecHandle from, ObjectRecHandle* found)
{
    *found = nullptr;
    for (ObjectRecHandle h = from; h && *h; h = lv::next_of(h)) {
        if ((*h)->active()) {
            *found = h;
            return true;
        }
    }
    return false;
}

Boolean GetFirstDirtyObject(ObjectRecHandle* found)
{
    return first_from_head(found, [](ObjectRecHandle h) { return (*h)->dirty() != 0; });
}

Boolean GetFirstMarkedObject(ObjectRecHandle* found)
{
    return first_from_head(found, [](ObjectRecHandle h) { return (*h)->marked() != 0; });
}

Boolean GetFirstJustGrownObject(ObjectRecHandle* found)
{
    return first_from_head(found, [](ObjectRecHandle h) { return (*h)->objectWasJustGrown() != 0; });
}

Boolean GetFirstGroupMarker(ObjectRecHandle* found)
{
    return first_from_head(found, [](ObjectRecHandle h) {
        return lv::kind_of(h) == kGroupBeginMarker || lv::kind_of(h) == kGroupEndMarker;
    });
}

Boolean GetFirstDeletedObject(ObjectRecHandle* found)
{
    return first_from_head(found, [](ObjectRecHandle h) { return (*h)->deleted() != 0; });
}

Boolean GetFirstUndoAppliesObject(ObjectRecHandle* found)
{
    return first_from_head(found, [](ObjectRecHandle h) { return (*h)->undoApplies() != 0; });
}

Boolean GetFirstTextObject(ObjectRecHandle* found)
{
    return first_from_head(found, [](ObjectRecHandle h) { return IsTextKind(lv::kind_of(h)); });
}

Boolean GetLastTextObject(ObjectRecHandle* found)
{
    return last_from_tail(found, [](ObjectRecHandle h) { return IsTextKind(lv::kind_of(h)); });
}

Boolean GetLastSelectedObject(ObjectRecHandle* found)
{
    return last_from_tail(found, [](ObjectRecHandle h) { return (*h)->active() != 0; });
}

// An exact comparison of Unicode units, so case matters and two empty names are equal. A length
// above the capacity gives false, which keeps the comparison inside the fixed arrays.
Boolean ObjectNamesEqual(ObjectRecHandle a, ObjectRecHandle b)
{
    if (!a || !b || !*a || !*b)
        return false;
    const UniStr23& x = (*a)->objectName;
    const UniStr23& y = (*b)->objectName;
    if (x.length != y.length || x.length > kUniStr23Capacity)
        return false;
    return std::equal(x.unicode, x.unicode + x.length, y.unicode);
}

// Counts both markers and everything between them, nested groups included. Begin 1, A, begin 2, B,
// end 2, end 1 gives 6: the inner end marker has a different level and does not stop the walk.
// Without a matching end marker the count runs to the tail.
SInt32 CountGroupRecords(ObjectRecHandle beginMarker)
{
    if (lv::kind_of(beginMarker) != kGroupBeginMarker)
        return 0;
    unsigned level = (*beginMarker)->groupingLevel();
    SInt32 n = 0;
    for (ObjectRecHandle h = beginMarker; h && *h; h = lv::next_of(h)) {
        ++n;
        if (lv::kind_of(h) == kGroupEndMarker && (*h)->groupingLevel() == level)
            break;
    }
    return n;
}

Boolean IsGroupBeginMarker(ObjectRecHandle h) { return lv::kind_of(h) == kGroupBeginMarker; }
Boolean IsGroupEndMarker(ObjectRecHandle h) { return lv::kind_of(h) == kGroupEndMarker; }
SInt32 MinOfFour(SInt32 a, SInt32 b, SInt32 c, SInt32 d) { return std::min({ a, b, c, d }); }
SInt32 MaxOfFour(SInt32 a, SInt32 b, SInt32 c, SInt32 d) { return std::max({ a, b, c, d }); }

SInt32 CountObjectsWithURL()
{
    SInt32 n = 0;
    if (lv::list_is_empty())
        return 0;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h))
        n += (*h)->urlIsAttached() ? 1 : 0;
    return n;
}

// The argument is only compared with the list's handles, and the deleted bit is read through the
// matching list entry, so a handle that is not in the list is never dereferenced.
Boolean IsLiveObjectInList(ObjectRecHandle h)
{
    if (!h || lv::list_is_empty())
        return false;
    for (ObjectRecHandle o = gTopObjectHandle; o && *o; o = lv::next_of(o)) {
        if (o == h)
            return !(*o)->deleted();
    }
    return false;
}

// The ratio falls as the zoom rises: 50 percent gives 400 over 100, 200 percent gives 100 over
// 400. A percentage not in the table leaves both outputs untouched, so the caller has to set them
// beforehand.
void ZoomPercentToRatio(SInt32 percent, SInt16* numerator, SInt16* denominator)
{
    struct Row {
        SInt32 percent;
        SInt16 numerator;
        SInt16 denominator;
    };
    static const Row rows[] = { { 25, 1600, 100 }, { 50, 400, 100 }, { 75, 200, 100 }, { 100, 100, 100 },
        { 150, 100, 200 }, { 200, 100, 400 } };
    for (const Row& row : rows) {
        if (row.percent == percent) {
            *numerator = row.numerator;
            *denominator = row.denominator;
            return;
        }
    }
}

UInt16 HyphenationFactorToSetting(Float32 factor) { return factor >= 0.5f ? 2 : 0; }

namespace {

// Calls the predicate exactly once per record, from head to tail.
// CountSelectedStyledObjectsWithOthers depends on this, because its predicate also records what it
// sees.
template<typename Pred>
SInt32 count_where(Pred pred)
{
    SInt32 n = 0;
    if (lv::list_is_empty())
        return 0;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h))
        n += pred(h) ? 1 : 0;
    return n;
}

bool live(ObjectRecHandle h) { return !(*h)->deleted(); }
// Tests the alternate-states handle, which CopySeriesFieldsToStates also gives to each state, so a
// state can pass this test as well as its list object.
bool series(ObjectRecHandle h) { return IsDrawableKind(lv::kind_of(h)) && (*h)->alternateStatesH; }

bool button_series(ObjectRecHandle h)
{
    return series(h) && (*(*h)->alternateStatesH)->imageSeriesType() == 1;
}

bool is_marker(ObjectRecHandle h)
{
    return lv::kind_of(h) == kGroupBeginMarker || lv::kind_of(h) == kGroupEndMarker;
}

// Null for an object without text data, so callers can run it on any kind of object and test the
// result.
TEHandle te_of(ObjectRecHandle h)
{
    TextObjectData* d = lv::text_data(h);
    return d ? TEHandle(d->teHandle) : TEHandle();
}

}

SInt32 CountLiveTextObjects() { return count_where([](ObjectRecHandle h) { return IsTextKind(lv::kind_of(h)) && live(h); }); }
SInt32 CountLivePanels() { return count_where([](ObjectRecHandle h) { return IsPanelKind(lv::kind_of(h)) && live(h); }); }

SInt32 CountSelectedPanels()
{
    return count_where([](ObjectRecHandle h) { return IsPanelKind(lv::kind_of(h)) && (*h)->active(); });
}

SInt32 CountSeriesObjects() { return count_where(series); }

SInt32 CountSelectedButtonSeries()
{
    return count_where([](ObjectRecHandle h) { return button_series(h) && (*h)->active(); });
}

// A selected deleted styled object is neither counted nor reported as another kind. Group markers
// do not set otherSelected either, so a selected group of styled objects still counts as styled
// only.
SInt32 CountSelectedStyledObjectsWithOthers(Boolean* otherSelected)
{
    *otherSelected = false;
    return count_where([otherSelected](ObjectRecHandle h) {
        if (!(*h)->active())
            return false;
        if (IsStyledKind(lv::kind_of(h)))
            return live(h);
        if (!is_marker(h))
            *otherSelected = true;
        return false;
    });
}

// True for an empty list. Deleted objects are tested like the rest.
Boolean AllObjectsStyledOrMarkers()
{
    return count_where([](ObjectRecHandle h) { return !IsStyledKind(lv::kind_of(h)) && !is_marker(h); }) == 0;
}

Boolean AnyStyledOrImageObject(Boolean anyObject)
{
    return count_where([anyObject](ObjectRecHandle h) {
        return IsStyledOrImageKind(lv::kind_of(h)) && (anyObject || (*h)->active());
    }) > 0;
}

Boolean IsLiveGroupedStyledObject(ObjectRecHandle h)
{
    return IsStyledKind(lv::kind_of(h)) && live(h) && (*h)->groupingLevel() > 0;
}

void SetMeshContourSource(Boolean value, Boolean selectedOnly)
{
    if (lv::list_is_empty())
        return;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h)) {
        if (!selectedOnly || (*h)->active())
            (*h)->set_meshContourSource(value ? 1 : 0);
    }
}

// Rebuilds levels from the order of the selected markers, so each begin marker must come before
// its end marker from the head. With base 0, begin, A, begin, B, end, C, end, D become 1 1 2 2 2 1
// 1 0.
void RenumberSelectedGroupingLevels(unsigned base)
{
    if (lv::list_is_empty())
        return;
    unsigned level = base;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h)) {
        if (!(*h)->active())
            continue;
        unsigned kind = lv::kind_of(h);
        // The level rises before a begin marker is numbered and falls after an end marker is, so
        // both markers share the level of their members.
        if (kind == kGroupBeginMarker)
            ++level;
        (*h)->set_groupingLevel(level & 0xFF);
        // The comparison with base keeps an unmatched end marker from taking later objects below
        // the starting level.
        if (kind == kGroupEndMarker && level > base)
            --level;
    }
}

void ShiftSelectedGroupingLevels(SInt32 n)
{
    if (lv::list_is_empty())
        return;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h)) {
        if (!(*h)->active())
            continue;
        SInt32 level = SInt32((*h)->groupingLevel());
        // A negative shift leaves ungrouped objects at level 0, and the clamp stops others there:
        // level 1 shifted by -2 gives 0. A positive shift raises ungrouped objects too, as when
        // they become members of a new group.
        if (n >= 0 || level != 0)
            level += n;
        if (level < 0)
            level = 0;
        (*h)->set_groupingLevel(unsigned(level) & 0xFF);
        // Has to follow the new level, so that the object's states receive it along with the other
        // list flags.
        lv::copy_list_flags_to_states(h);
    }
}

// Positions start at 1. A button series skips its empty slots and other series count them: with
// slots A, empty, B, state B is 2 of 2 in a button series and 3 of 3 elsewhere. A state that is in
// no slot gives position 0, though the result is still true.
Boolean GetStatePositionInSeries(ObjectRecHandle state, SInt32* position, SInt32* count)
{
    *position = 0;
    *count = 0;
    if (!series(state))
        return false;
    TypedHandle<AlternateStateRec> rec = (*state)->alternateStatesH;
    SInt32 n = (*rec)->stateCount();
    // The handle's real size limits the stored count, so the loop never reads slots beyond the end
    // of the record.
    SInt32 room = (GetHandleSize(rec) - SInt32(kAlternateStateRecHeaderSize)) / 4;
    n = n < room ? n : room;
    bool button = (*rec)->imageSeriesType() == 1;
    for (SInt32 i = 0; i < n; ++i) {
        ObjectRecHandle s = (*rec)->states[i];
        if (button && !s)
            continue;
        ++*count;
        if (s == state)
            *position = *count;
    }
    return true;
}

// Brings each state's copy of the list fields in line with its list object. With links, flags,
// grouping and URL the same, a state can take the list object's place.
void CopySeriesFieldsToStates()
{
    if (lv::list_is_empty())
        return;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h)) {
        lv::for_each_state(h, [h](ObjectRecHandle s) {
            // These raw pointers are good only while no memory moves, so nothing that may allocate
            // should be added between here and the last use.
            ObjectRec* o = *h;
            ObjectRec* r = *s;
            // While the states are flattened into the list they keep their own links.
            if (!gFlattenActive) {
                r->PrevObjectRecH = o->PrevObjectRecH;
                r->NextObjectRecH = o->NextObjectRecH;
            }
            r->alternateStatesH = o->alternateStatesH;
            r->set_active(o->active());
            r->set_hidden(o->hidden());
            r->set_locked(o->locked());
            r->set_deleted(o->deleted());
            r->set_groupingLevel(o->groupingLevel());
            r->set_urlIsAttached(o->urlIsAttached());
            r->URLKey = o->URLKey;
        });
    }
}

Boolean FindFirstStateOfButton(unsigned buttonIndex, ObjectRecHandle* found)
{
    *found = nullptr;
    if (lv::list_is_empty())
        return false;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h)) {
        if (series(h) && (*h)->buttonIndex() == buttonIndex) {
            // An empty first slot falls back to the list object, so a true result always carries a
            // handle.
            ObjectRecHandle first = (*(*h)->alternateStatesH)->states[0];
            *found = first ? first : h;
            return true;
        }
    }
    return false;
}

Boolean FindTargetSeriesByGroupID(UInt8 id, ObjectRecHandle* found)
{
    return first_from_head(found, [id](ObjectRecHandle h) {
        return series(h) && (*(*h)->alternateStatesH)->imageSeriesType() == 3
            && (*(*h)->alternateStatesH)->targetGroupID == id;
    });
}

// Puts h on the tail side of the anchor; without an anchor h becomes the new head. h must already
// be out of the list, since its former neighbours are not relinked here.
void InsertObjectBehind(ObjectRecHandle h, ObjectRecHandle anchor)
{
    if (!h || !*h)
        return;
    if (!anchor || lv::list_is_empty()) {
        (*h)->PrevObjectRecH = nullptr;
        (*h)->NextObjectRecH = lv::list_is_empty() ? ObjectRecHandle() : gTopObjectHandle;
        if (!lv::list_is_empty())
            (*gTopObjectHandle)->PrevObjectRecH = h;
        gTopObjectHandle = h;
        return;
    }
    // The old neighbour is read first, because the anchor's forward link is overwritten below.
    ObjectRecHandle after = lv::next_of(anchor);
    (*h)->PrevObjectRecH = anchor;
    (*h)->NextObjectRecH = after;
    (*anchor)->NextObjectRecH = h;
    if (after)
        (*after)->PrevObjectRecH = h;
}

// Puts h on the head side of the anchor, moving gTopObjectHandle when the anchor was the head.
// Without an anchor h goes to the tail. As with InsertObjectBehind, h must not be linked yet.
void InsertObjectInFront(ObjectRecHandle h, ObjectRecHandle anchor)
{
    if (!h || !*h)
        return;
    if (!anchor || lv::list_is_empty()) {
        ObjectRecHandle tail = gTopObjectHandle;
        while (tail && *tail && lv::next_of(tail))
            tail = lv::next_of(tail);
        (*h)->NextObjectRecH = nullptr;
        (*h)->PrevObjectRecH = lv::list_is_empty() ? ObjectRecHandle() : tail;
        if (lv::list_is_empty())
            gTopObjectHandle = h;
        else
            (*tail)->NextObjectRecH = h;
        return;
    }
    ObjectRecHandle before = lv::prev_of(anchor);
    (*h)->NextObjectRecH = anchor;
    (*h)->PrevObjectRecH = before;
    (*anchor)->PrevObjectRecH = h;
    if (before)
        (*before)->NextObjectRecH = h;
    else
        gTopObjectHandle = h;
}

// Text in either font a or font b ends up in font b with the given face, so text already in b
// still has its face replaced. Objects without a text record are passed over.
void ReplaceTextFont(SInt16 a, SInt16 b, SInt16 face, Boolean markDirty)
{
    if (lv::list_is_empty())
        return;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h)) {
        TEHandle te = te_of(h);
        if (!te || !*te || ((*te)->txFont != a && (*te)->txFont != b))
            continue;
        (*te)->txFont = b;
        (*te)->txFace = face;
        if (markDirty)
            (*h)->set_dirty(1);
    }
}

// Text with a custom path is skipped, even when its font matches.
Boolean FindFirstTextUsingFont(SInt16 font, ObjectRecHandle* found)
{
    return first_from_head(found, [font](ObjectRecHandle h) {
        TEHandle te = te_of(h);
        return te && *te && !(*h)->customPathHandle && (*te)->txFont == font;
    });
}

void MapActiveShapeToSelectionRect()
{
    PanelObjectData* p = lv::styled_prefix(gCurObjectHandle);
    if (!p)
        return;
    // Copied because boundsR is part of the shape being mapped; the mapping needs the original
    // bounds throughout.
    Rect from = p->shape.boundsR;
    MapDistortion(&lv::styled_prefix(gCurObjectHandle)->shape, from, gSelectionRect);
}

// Each Unicode unit must equal the string's byte value, with no conversion or case folding. The
// length test also covers the capacity, so the loop stays inside the name array.
Boolean ObjectNameEqualsString(ObjectRecHandle h, ConstStr255Param name)
{
    if (!h || !*h)
        return false;
    const UniStr23& n = (*h)->objectName;
    if (n.length != name[0] || n.length > kUniStr23Capacity)
        return false;
    for (UInt16 i = 0; i < n.length; ++i) {
        if (n.unicode[i] != name[1 + i])
            return false;
    }
    return true;
}

// The state bits are tested before the pixels, so the hit test runs only for objects that could be
// the answer.
Boolean FindUnlockedSelectedObjectAtPoint(Point pt, ObjectRecHandle* found)
{
    return first_from_head(found, [pt](ObjectRecHandle h) {
        ObjectRec* o = *h;
        return o->active() && !o->hidden() && !o->locked() && !o->deleted() && HitTestObjectPixels(h, pt);
    });
}

void FrameSelectionRects()
{
    if (lv::list_is_empty())
        return;
    Rect last {};
    bool framed = false;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h)) {
        if (!(*h)->active())
            continue;
        unsigned kind = lv::kind_of(h);
        // A group is framed once, by its outermost begin marker.
        if ((*h)->groupingLevel() > 1 || ((*h)->groupingLevel() == 1 && kind != kGroupBeginMarker))
            continue;
        Rect r = (*h)->totalImageRect;
        // Skips a rectangle equal to the one just framed. In an inverting pen mode a second
        // drawing would erase the first; only consecutive repeats are caught.
        if (framed && EqualRect(&r, &last))
            continue;
        FrameRect(&r);
        last = r;
        framed = true;
    }
}

namespace {

// Moves both sides of one axis inward by `inset`: the low side stops 2 pixels short of
// the high one, and the high side 2 pixels short of where the low side ended.
void squeeze(SInt16& low, SInt16& high, SInt32 inset)
{
    SInt32 lo = low, hi = high;
    // With sides 0 and 10, an inset of 3 gives 3 and 7, while 6 gives 6 and 8, and 20 gives 8 and
    // 10. A span already below 2 pixels stays as it is, because neither side may move outward.
    SInt32 newLow = std::max(lo, std::min(lo + inset, hi - 2));
    SInt32 newHigh = std::min(hi, std::max(hi - inset, newLow + 2));
    low = SInt16(newLow);
    high = SInt16(newHigh);
}

}

// Maps the object's image rectangle from the given frame into each of the two rectangles, then
// squeezes it by the size of the shadow offset. The offsets come from the current style settings,
// not from h, so those settings must belong to h. When the result is false both rectangles are
// unchanged.
Boolean ClampShadowSplitRects(ObjectRecHandle h, Rect* first, Rect* second, SInt16 fromTop, SInt16 fromLeft,
    SInt16 fromBottom, SInt16 fromRight)
{
    PanelObjectData* d = lv::styled_prefix(h);
    if (!d || d->shape.shapeHeightChar() == 0 || !first || !second)
        return false;
    const Rect from { fromTop, fromLeft, fromBottom, fromRight };
    SInt32 insetH = std::abs(SInt32(gCurrentStyleSettings.shadowHorOffset));
    SInt32 insetV = std::abs(SInt32(gCurrentStyleSettings.shadowVertOffset));
    for (Rect* r : { first, second }) {
        Rect mapped = (*h)->totalImageRect;
        MapRect(&mapped, &from, r);
        squeeze(mapped.left, mapped.right, insetH);
        squeeze(mapped.top, mapped.bottom, insetV);
        *r = mapped;
    }
    return true;
}

// Widens a pending update so that each styled object it touches is redrawn whole, with a 10 pixel
// margin. It does nothing when the cache mode is 0.
void InvalidateStyledObjectsInUpdateRegion()
{
    if (gObjectCacheMode == 0)
        return;
    WindowRef window = lv::window_from_reference(gFrontDocumentWindow.ref);
    if (!window)
        return;
    StSaveGWorld saved;
    Rect content;
    GetDocumentContentRect(gFrontDocumentWindow, &content);
    // InvalWindowRect names its window: the window's port need not become current, and a
    // caller without a current port would not get its empty port back from the saver.
    RgnHandle update = NewRgn();
    // Stays empty when the region or a window query fails, and then nothing is invalidated. It is
    // read once before the loop, so areas added below do not pull in further objects.
    Rect pending {};
    Rect windowBounds;
    if (update && GetWindowRegion(window, kWindowUpdateRgn, update) == noErr
        && GetWindowBounds(window, kWindowContentRgn, &windowBounds) == noErr) {
        GetRegionBounds(update, &pending);
        // The update region is global; the objects are in the window's coordinates.
        OffsetRect(&pending, SInt16(-windowBounds.left), SInt16(-windowBounds.top));
    }
    if (update)
        DisposeRgn(update);
    if (!EmptyRect(&pending) && !lv::list_is_empty()) {
        for (ObjectRecHandle h = GetLastObject(); h; h = lv::prev_of(h)) {
            Rect r = (*h)->totalImageRect, meet;
            if (!IsStyledKind(lv::kind_of(h)) || !SectRect(&r, &pending, &meet))
                continue;
            InsetRect(&r, -10, -10);
            if (SectRect(&r, &content, &r))
                InvalWindowRect(window, &r);
        }
    }
}

// Sets an absolute angle on the selected contained texts and grouped container panels, and on
// their partners, so that text and container turn together. Other styled objects only have their
// shape saved for undo and are made active; unstyled ones are flagged for a new picture.
void SetSelectedContainerRotation(Float32 degrees)
{
    if (!gCurDocControlBlock)
        return;
    // Must come before any object changes, since the centre and angle are stored in the record it
    // prepares.
    PrepareUndo(kUndoRotate, 0, 0, 0);
    if (UndoRecord* undo = CurrentUndoRecord()) {
        undo->centerPt = gRotationCenter;
        undo->degreesRotation = degrees;
    }
    if (lv::list_is_empty())
        return;
    ObjectRecHandle tail = gTopObjectHandle;
    while (lv::next_of(tail))
        tail = lv::next_of(tail);
    for (ObjectRecHandle h = tail; h && *h; h = lv::prev_of(h)) {
        if (!(*h)->active())
            continue;
        if (!IsStyledKind(lv::kind_of(h))) {
            (*h)->set_needsPictMade(1);
            continue;
        }
        // Saves the shape while the object still has its old angle.
        SaveObjectShapeForUndo(h);
        SetActiveObject(h);
        ObjectRecHandle partner = (*h)->containerPartner;
        bool containedText = IsContainedPureTypeText(h);
        bool containerPanel = IsPanelKind(lv::kind_of(h)) && partner && (*h)->groupingLevel() > 0;
        if (!containedText && !containerPanel)
            continue;
        (*h)->rotateDegrees = degrees;
        if (partner && *partner)
            (*partner)->rotateDegrees = degrees;
        // The image rectangle becomes the object's rect with 36 added on every side: 100 by 50
        // becomes 172 by 122.
        Rect grown = (*h)->rect;
        InsetRect(&grown, -36, -36);
        (*h)->totalImageRect = grown;
    }
    UnionOfSelectedPaths();
}

// Gives the index of the first node with bit 0x800 set, which equals the number of nodes before
// it. Without such a node it is the full node count, and never negative.
SInt32 CountNodesBeforeFlaggedNode()
{
    for (SInt32 i = 0; i < gPathNodeCount; ++i) {
        const PathNode* node = GetPathNode(i);
        if (node && (node->flags & 0x800))
            return i;
    }
    return gPathNodeCount > 0 ? gPathNodeCount : 0;
}

// Halves the curve from the current point, then halves each half, and appends four cubics of three
// points each. A piece's start is not appended because it is the end of the piece before it.
void AddQuarteredCubic(Point control1, Point control2, Point end)
{
    Point halves[8];
    SplitCubicAtMidpoint(gQDCurrentPoint, control1, control2, end, &halves[0], &halves[1], &halves[2], &halves[3],
        &halves[4], &halves[5], &halves[6], &halves[7]);
    for (int half = 0; half < 2; ++half) {
        const Point* h = &halves[4 * half];
        Point q[8];
        SplitCubicAtMidpoint(h[0], h[1], h[2], h[3], &q[0], &q[1], &q[2], &q[3], &q[4], &q[5], &q[6], &q[7]);
        for (int quarter = 0; quarter < 2; ++quarter) {
            const Point* c = &q[4 * quarter];
            AppendOutlinePoint(c[1], kPathControl1);
            AppendOutlinePoint(c[2], kPathControl2);
            AppendOutlinePoint(c[3], kPathCurveEnd);
        }
    }
}

// When the first attempt fails, the node storage is enlarged and the point is tried once more. If
// the storage cannot grow, the point is not added.
void AppendOutlinePoint(Point pt, SInt16 kind)
{
    if (AddQDOutlinePoint(pt.h, pt.v, kind))
        return;
    if (EnsurePathNodeCapacity())
        AddQDOutlinePoint(pt.h, pt.v, kind);
}

// Works on the current style settings, so the active object's style must be loaded there. The
// offsets stop at the 16-bit limits instead of wrapping: 32760 moved by 20 gives 32767.
void NudgeActiveObjectShadow(SInt16 dh, SInt16 dv)
{
    ObjectRecHandle h = gCurObjectHandle;
    if (!IsStyledKind(lv::kind_of(h)))
        return;
    CurrentStyleSettings& s = gCurrentStyleSettings;
    s.shadowHorOffset = SInt16(std::clamp<SInt32>(SInt32(s.shadowHorOffset) + dh, INT16_MIN, INT16_MAX));
    s.shadowVertOffset = SInt16(std::clamp<SInt32>(SInt32(s.shadowVertOffset) + dv, INT16_MIN, INT16_MAX));
    // The polar form is refreshed before the settings are stored in the object, and the widths are
    // scaled only after that, so the record is written from the settings before scaling.
    ConvertShadowOffsetToPolar();
    if (PanelObjectData* content = lv::styled_prefix(h))
        StoreCurrentStyleInRecord(&content->style);
    ScaleCurrentStyleWidths();
    MarkObjectChanged(h, true);
}
