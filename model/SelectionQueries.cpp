/*
 * Answers questions about the document's object list by running small predicates over it, and
 * applies a few settings to the object found. Counts and first-match searches go from the head
 * along next_of, last-match searches from the tail along prev_of, so results follow list order.
 * Selected and deleted are separate flags, and a test looks only at those it names. The check
 * functions combine such counts and then raise an alert or store a default index. The target
 * functions also reach a text through its container panel or group marker.
 */
#include "model/SelectionQueries.h"
#include "foundation/AlertRequests.h"
#include "model/ActiveObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "render/RenderServices.h"
#include "model/WindowTable.h"
#include "platform/quickdraw/Quickdraw.h"
#include "styles/StyleServices.h"
#include "cocoa/text/CocoaTypes.h"

SInt16 gDefaultStyleIndex;
SInt16 gDefaultShapeIndex;
// Result of the latest GetActiveTextTarget call, null when that call found no text.
ObjectRecHandle gActiveTextTarget;
Boolean gAnimationEnabled;

using lv::kind_of;
using lv::next_of;
using lv::prev_of;

namespace {

bool selected(ObjectRecHandle h) { return (*h)->active() != 0; }
bool live(ObjectRecHandle h) { return !(*h)->deleted(); }
bool is_path_object(ObjectRecHandle h) { return IsStyledKind(kind_of(h)) && (*h)->customPathHandle; }
bool is_plain_text(ObjectRecHandle h) { return IsTextKind(kind_of(h)) && !(*h)->customPathHandle; }
// A partner link alone is not enough: the panel must also lie in a group, since the pair is kept
// between group markers.
bool is_container_panel(ObjectRecHandle h)
{
    return IsPanelKind(kind_of(h)) && (*h)->containerPartner && (*h)->groupingLevel() > 0;
}

// Adds 1 for each listed object that passes the test; an empty list gives 0 before the walk
// starts.
template<typename Test>
SInt32 count(Test&& test)
{
    SInt32 n = 0;
    if (lv::list_is_empty())
        return 0;
    for (ObjectRecHandle h = gTopObjectHandle; h; h = next_of(h))
        n += test(h) ? 1 : 0;
    return n;
}

// Stops at the first match from `from` toward the tail. A null `from` skips the loop, so callers
// can pass head() or a next_of result unchecked.
template<typename Test>
Boolean first(ObjectRecHandle from, Test&& test, ObjectRecHandle* found)
{
    *found = nullptr;
    for (ObjectRecHandle h = from; h; h = next_of(h)) {
        if (test(h)) {
            *found = h;
            return true;
        }
    }
    return false;
}

template<typename Test>
Boolean last(Test&& test, ObjectRecHandle* found)
{
    *found = nullptr;
    for (ObjectRecHandle h = GetLastObject(); h; h = prev_of(h)) {
        if (test(h)) {
            *found = h;
            return true;
        }
    }
    return false;
}

// Null for an empty list, which ends a search or loop starting here before its first step.
ObjectRecHandle head() { return lv::list_is_empty() ? ObjectRecHandle() : gTopObjectHandle; }

}

SInt32 CountSelectedCirclePanels0or2()
{
    return count([](ObjectRecHandle h) { return selected(h) && IsCirclePanelShapeKind0or2(h); });
}

SInt32 CountConvertedPicturePanels() { return count([](ObjectRecHandle h) { return IsConvertedPicturePanel(h) != 0; }); }

SInt32 CountSelectedPanelsOfKind12or13()
{
    return count([](ObjectRecHandle h) {
        PanelObjectData* p = lv::panel_data(h);
        return selected(h) && kind_of(h) == kPanelObject && p && (p->panelShapeKind == 12 || p->panelShapeKind == 13);
    });
}

SInt32 CountSelectedPanelsOfKind1or11to13()
{
    return count([](ObjectRecHandle h) { return selected(h) && IsPanelShapeKind1or11to13(h); });
}

SInt32 CountSelectedTextsAndPanels()
{
    return count([](ObjectRecHandle h) { return selected(h) && IsStyledKind(kind_of(h)); });
}

SInt32 CountSelectedPathObjects() { return count([](ObjectRecHandle h) { return selected(h) && is_path_object(h); }); }

Boolean GetFirstSelectedPlainText(ObjectRecHandle* found)
{
    return first(head(), [](ObjectRecHandle h) { return selected(h) && is_plain_text(h); }, found);
}

Boolean GetFirstSelectedPathObject(ObjectRecHandle* found)
{
    return first(head(), [](ObjectRecHandle h) { return selected(h) && is_path_object(h); }, found);
}

// The search begins behind `after`, so feeding each result back in visits the selected path
// objects one by one in list order.
Boolean GetNextSelectedPathObject(ObjectRecHandle after, ObjectRecHandle* found)
{
    *found = nullptr;
    if (!after || !*after)
        return false;
    return first(next_of(after), [](ObjectRecHandle h) { return selected(h) && is_path_object(h); }, found);
}

Boolean GetLastSelectedPathObject(ObjectRecHandle* found)
{
    return last([](ObjectRecHandle h) { return selected(h) && is_path_object(h); }, found);
}

Boolean GetFirstPathObject(ObjectRecHandle* found) { return first(head(), is_path_object, found); }

// The flag alone does not decide: an object that is deleted or has no custom path is passed over
// even when it carries the flag.
Boolean GetFirstMeshContourSource(ObjectRecHandle* found)
{
    return first(head(), [](ObjectRecHandle h) { return is_path_object(h) && (*h)->meshContourSource() && live(h); }, found);
}

Boolean GetLastMeshContourSource(ObjectRecHandle* found)
{
    return last([](ObjectRecHandle h) { return is_path_object(h) && (*h)->meshContourSource() && live(h); }, found);
}

// With nothing styled selected the index becomes the default and the result is false. Live and
// selected objects are counted apart, so the two need not be the same object.
Boolean CheckStyledSelection(SInt16 styleIndex)
{
    bool liveStyled = count([](ObjectRecHandle h) { return IsStyledKind(kind_of(h)) && live(h); }) > 0;
    bool selectedStyled = count([](ObjectRecHandle h) { return IsStyledKind(kind_of(h)) && selected(h); }) > 0;
    if (liveStyled && selectedStyled)
        return true;
    gDefaultStyleIndex = styleIndex;
    return false;
}

// True for exactly one selected text or panel. With 0 or 2 selected, the index goes to
// gDefaultShapeIndex and the result is false.
Boolean CheckSingleStyledSelection(SInt16 shapeIndex)
{
    bool liveStyled = count([](ObjectRecHandle h) { return IsStyledKind(kind_of(h)) && live(h); }) > 0;
    SInt32 chosen = count([](ObjectRecHandle h) { return IsStyledKind(kind_of(h)) && selected(h); });
    if (liveStyled && chosen >= 1 && chosen < 2)
        return true;
    gDefaultShapeIndex = shapeIndex;
    return false;
}

// Only warns: the result is true whichever alert is shown. Without showAlert nothing is counted.
// The cases are tried in order: no live text, no selected text, and for menu calls also a
// selection that holds other kinds or has no plain text.
Boolean CheckTextSelection(Boolean showAlert, Boolean fromMenu)
{
    if (!showAlert)
        return true;
    bool anyText = count([](ObjectRecHandle h) { return IsTextKind(kind_of(h)) && live(h); }) > 0;
    bool selectedText = count([](ObjectRecHandle h) { return IsTextKind(kind_of(h)) && selected(h); }) > 0;
    if (!anyText)
        ShowAlertDelayed(fromMenu ? 452 : 449, 0);
    else if (!selectedText)
        ShowAlertDelayed(fromMenu ? 453 : 450, 0);
    else if (fromMenu) {
        bool otherKind = count([](ObjectRecHandle h) { return selected(h) && !IsTextKind(kind_of(h)); }) > 0;
        bool plain = count([](ObjectRecHandle h) { return selected(h) && is_plain_text(h); }) > 0;
        if (otherKind || !plain)
            ShowAlertDelayed(454, 0);
    }
    return true;
}

Boolean ValidateTextSelection() { return true; }

Boolean ValidatePanelSelection(Boolean showAlert)
{
    bool livePanel = count([](ObjectRecHandle h) { return IsPanelKind(kind_of(h)) && live(h); }) > 0;
    // The tests run left to right, so the current object is looked at only once a selected panel
    // is known to exist.
    bool ok = livePanel && CountSelectedObjects() > 0
        && count([](ObjectRecHandle h) { return IsPanelKind(kind_of(h)) && selected(h); }) > 0
        && IsPanelObject(gCurObjectHandle);
    if (!ok && showAlert)
        ShowAlertDelayed(livePanel ? 443 : 442, 0);
    return ok;
}

// Accepts the text itself or the begin marker right before a contained pure-type text. Selection
// and deletion are checked on `h`, not on the text behind a marker.
Boolean GetSelectedTextTarget(ObjectRecHandle h, ObjectRecHandle* found)
{
    *found = nullptr;
    if (!h || !*h || !selected(h) || !live(h))
        return false;
    if (IsTextKind(kind_of(h)))
        *found = h;
    else if (kind_of(h) == kGroupBeginMarker && IsContainedPureTypeText(next_of(h)))
        *found = next_of(h);
    return *found ? true : false;
}

Boolean GetActiveTextTarget(ObjectRecHandle* found)
{
    ObjectRecHandle h = gCurObjectHandle, text = nullptr;
    if (h && *h) {
        if (IsTextKind(kind_of(h)))
            text = h;
        else if (IsPanelKind(kind_of(h)) && IsContainedPureTypeText((*h)->containerPartner))
            text = (*h)->containerPartner;
        else if (kind_of(h) == kGroupBeginMarker && IsContainedPureTypeText(next_of(h)))
            text = next_of(h);
    }
    // Written even when null, so a failed search does not leave an earlier target behind.
    gActiveTextTarget = text;
    *found = text;
    return text ? true : false;
}

void ActivateTextContainerPartner()
{
    ObjectRecHandle h = gCurObjectHandle;
    if (IsContainedPureTypeText(h)) {
        SetActiveObject((*h)->containerPartner);
    } else if (kind_of(h) == kGroupBeginMarker && IsContainedPureTypeText(next_of(h))) {
        // From the marker the way leads over the text to its panel, which is activated only if it
        // is a grouped container.
        ObjectRecHandle panel = (*next_of(h))->containerPartner;
        if (is_container_panel(panel))
            SetActiveObject(panel);
    }
}

// The pair lies in the list as begin marker, text, panel, end marker. The begin marker is
// therefore recognised by the object after it, the end marker by the object before it.
Boolean IsTextContainerPairPart(ObjectRecHandle h)
{
    if (!h || !*h)
        return false;
    if (IsContainedPureTypeText(h) || is_container_panel(h))
        return true;
    if (kind_of(h) == kGroupBeginMarker && IsContainedPureTypeText(next_of(h)))
        return true;
    return kind_of(h) == kGroupEndMarker && is_container_panel(prev_of(h));
}

void ActivateFirstSelectedObject()
{
    ObjectRecHandle h;
    if (!lv::list_is_empty() && GetFirstSelectedObject(&h))
        SetActiveObject(h);
    else
        ResetTypesettingPalette();
}

// Changes only the first selected plain text, however many are selected. Modes 1 and 2 are stored
// as they are, other values as 0.
void SetTextHyphenation(SInt16 mode)
{
    ObjectRecHandle h;
    if (!GetFirstSelectedPlainText(&h))
        return;
    (*h)->set_hyphenationRadioSetting((mode == 1 || mode == 2) ? unsigned(mode) : 0);
    MarkObjectChanged(h, true);
    InvalidateWindowContent(gFrontDocumentWindow);
    if (IsCocoaTextEditorVisible())
        SyncCocoaTextEditor(true);
}

void SetTextOverlapMode(SInt16 mode)
{
    ObjectRecHandle h;
    if (!GetFirstSelectedPlainText(&h))
        return;
    TextObjectData* t = lv::text_data(h);
    if (!t)
        return;
    t->frontToBack = mode == 2 ? 1 : 0;
    // Mode 2 gives frontToBack 1 with the bit clear, mode 1 gives 0 with the bit clear, other
    // modes give 0 with the bit set. The two globals below are read back from the record so that
    // they match it.
    t->textFlags = UInt16((mode == 1 || mode == 2) ? (t->textFlags & ~0x8000) : (t->textFlags | 0x8000));
    gFusionSetting = (t->textFlags & 0x8000) ? 1 : 0;
    gFrontToBackSetting = t->frontToBack;
    MarkObjectChanged(h, true);
    InvalidateWindowContent(gFrontDocumentWindow);
}

void SetMeshContourSource(ObjectRecHandle h)
{
    if (!h || !*h || !is_path_object(h))
        return;
    // Clearing the whole list first leaves at most one source in it. A handle that is no path
    // object has returned above, so the present source then stays.
    for (ObjectRecHandle o = head(); o; o = next_of(o))
        (*o)->set_meshContourSource(0);
    (*h)->set_meshContourSource(1);
}

Boolean FindGroupFirstMember(ObjectRecHandle* found, ObjectRecHandle h)
{
    *found = nullptr;
    if (!IsLiveStyledObject(h) || (*h)->groupingLevel() == 0)
        return false;
    unsigned level = (*h)->groupingLevel();
    // Markers of inner groups have a different level and are stepped over: for an object at level
    // 2, a level 3 begin marker does not end the search.
    for (ObjectRecHandle p = prev_of(h); p; p = prev_of(p)) {
        if (kind_of(p) == kGroupBeginMarker && (*p)->groupingLevel() == level) {
            *found = next_of(p);
            return *found != nullptr;
        }
    }
    return false;
}

Boolean IsTweenedAnimationObject(ObjectRecHandle h)
{
    return gAnimationEnabled && IsDrawableKind(kind_of(h)) && (*h)->alternateStatesH
        && (*h)->imageSeriesType() == 2 && (*h)->tweenObjectIfNeeded();
}

void OffsetActiveImageFill(SInt16 dh, SInt16 dv)
{
    ObjectRecHandle h = gCurObjectHandle;
    if (!IsStyledKind(kind_of(h)) || !(*h)->active())
        return;
    CurrentStyleSettings& s = gCurrentStyleSettings;
    Rect rendered;
    GetObjectRenderedBounds(h, &rendered, true);
    Rect image = s.imageSrcReferenceRect;
    // A crop rectangle without area cannot be mapped from; the image keeps its place.
    if (s.cropSrcReferenceRect.right > s.cropSrcReferenceRect.left
        && s.cropSrcReferenceRect.bottom > s.cropSrcReferenceRect.top)
        MapRect(&image, &s.cropSrcReferenceRect, &rendered);
    // Once the crop rectangle equals the rendered bounds, mapping at the next call changes nothing
    // while the bounds stay the same, and only the offsets add up. Horizontally, crop 0 to 100,
    // image 0 to 50 and bounds 0 to 200 give an image of 0 to 100; a `dh` of 10 then moves it to
    // 10 to 110.
    s.imageSrcReferenceRect = image;
    s.cropSrcReferenceRect = rendered;
    if (PanelObjectData* content = lv::styled_prefix(h)) {
        content->style.imageSrcReferenceRect = image;
        content->style.cropSrcReferenceRect = rendered;
    }
    OffsetRect(&s.imageSrcReferenceRect, dh, dv);
    if (PanelObjectData* content = lv::styled_prefix(h))
        StoreCurrentStyleInRecord(&content->style);
    ScaleCurrentStyleWidths();
    MarkObjectChanged(h, true);
}
