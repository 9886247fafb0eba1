// The small routines of the object-list core: shape-record helpers of the shaper tool and
// the document reader, document-kind tests, angle and aspect helpers, beeps, and the
// finders and counts that complete the list family.
#pragma once

#include "model/ObjectKinds.h"
#include "foundation/strings/StringLists.h"

struct WindowControlBlock;

// The reference rectangle fitted proportionally into out's current value, its width and
// height then laid from the anchor toward the dragged point.
void ConstrainRectToAspect(Rect* out, const Rect* reference, Point anchor, Point dragged);
// The object's web link into url; false without one. An empty list item is a stale link:
// the object's urlIsAttached is cleared.
Boolean GetObjectURL(ObjectRecHandle h, Str255 url);
Boolean EqualCircleShape(const DistortionRec* a, const DistortionRec* b);
// Clears the 98 bytes and copies the old 48-byte record into the first 48.
void UpgradeOldDistortionRec(DistortionRec* out, const void* oldRecord);
void ResetStyleTints(StyleRecord* style);
// Double-Bezier edges back to single cubics (end points exact).
void CollapseDoubleBeziers(DistortionRec* r);
// Each single cubic edge split at its middle into the two Bezier sets.
void SplitEdgesIntoDoubleBeziers(DistortionRec* r);
// The Fixed rectangle (height corrected by gAspectRatioPair) mapped to view space, its
// top-left moved to `at` and kept inside the page.
void MapFixedRectToViewAt(Rect* out, const MyFixedRect* r, Point at);
// Maps the saved shape record's rectangle (and its shape, when its flag is set).
void MapSavedShapeRecord(const Rect* src, const Rect* dst);
SInt32 CirclePanelArcLimit(SInt32 n);
void ReverseAngleDegrees(SInt16* angle);
Boolean DocShowsConstructionOverlay();
Boolean IsFoldUpDocKind();
Boolean IsTemplateOnlyPrintPass();
Boolean IsPrintingOnOldSystem();
Boolean IsDocumentControlBlock(const WindowControlBlock* block);
void Beep();
SInt16 BeepAndFail();
Boolean ObjectCheckStub(ObjectRecHandle h, SInt32 value);
Boolean ActiveObjectKeepsSettings(ObjectRecHandle h);
// The first item (from 1) equal to item n, case ignored; 0 when n is above the count.
SInt16 FindFirstMatchingListItem(StringList list, SInt16 n);
// The current measurement unit's name as the first dialog text parameter.
void SetUnitNameParamText();

// The height-to-width correction of MapFixedRectToViewAt: (denominator, numerator).
struct AspectRatioPair {
    SInt16 denominator;
    SInt16 numerator;
};
extern AspectRatioPair gAspectRatioPair;

// A shape kept aside by the shape tools: its rectangle and, when the flag is set, its
// shape record.
struct SavedShapeRecord {
    Rect rect;
    UInt8 hasShape;
    DistortionRec shape;
};
extern SavedShapeRecord gSavedShapeRecord;

// ---- Finders, counts and small helpers without a caller -----------------------------

Boolean GetFirstSelectedObjectFrom(ObjectRecHandle from, ObjectRecHandle* found);
Boolean GetFirstDirtyObject(ObjectRecHandle* found);
Boolean GetFirstMarkedObject(ObjectRecHandle* found);
Boolean GetFirstJustGrownObject(ObjectRecHandle* found);
Boolean GetFirstGroupMarker(ObjectRecHandle* found);
Boolean GetFirstDeletedObject(ObjectRecHandle* found);
Boolean GetFirstUndoAppliesObject(ObjectRecHandle* found);
Boolean GetFirstTextObject(ObjectRecHandle* found);
Boolean GetLastTextObject(ObjectRecHandle* found);
Boolean GetLastSelectedObject(ObjectRecHandle* found);
Boolean ObjectNamesEqual(ObjectRecHandle a, ObjectRecHandle b);
SInt32 CountGroupRecords(ObjectRecHandle beginMarker);
Boolean IsGroupBeginMarker(ObjectRecHandle h);
Boolean IsGroupEndMarker(ObjectRecHandle h);
SInt32 MinOfFour(SInt32 a, SInt32 b, SInt32 c, SInt32 d);
SInt32 MaxOfFour(SInt32 a, SInt32 b, SInt32 c, SInt32 d);
SInt32 CountObjectsWithURL();
Boolean IsLiveObjectInList(ObjectRecHandle h);
// Zoom percentage to a ratio pair; other values leave the pair unchanged.
void ZoomPercentToRatio(SInt32 percent, SInt16* numerator, SInt16* denominator);
// 2 when the factor is at least 0.5, else 0.
UInt16 HyphenationFactorToSetting(Float32 factor);
SInt32 CountLiveTextObjects();
SInt32 CountLivePanels();
SInt32 CountSelectedPanels();
SInt32 CountSeriesObjects();
SInt32 CountSelectedButtonSeries();
// Selected live styled objects; *otherSelected is raised when a selected object other
// than styled objects and group markers exists.
SInt32 CountSelectedStyledObjectsWithOthers(Boolean* otherSelected);
Boolean AllObjectsStyledOrMarkers();
// An object of kinds 7-10 or 20-21 exists (flag non-zero) or is selected (flag 0).
Boolean AnyStyledOrImageObject(Boolean anyObject);
Boolean IsLiveGroupedStyledObject(ObjectRecHandle h);
void SetMeshContourSource(Boolean value, Boolean selectedOnly);
// The grouping levels of the selected objects renumbered from `base`: one deeper after
// each begin marker, one shallower after each end marker.
void RenumberSelectedGroupingLevels(unsigned base);
// The same levels shifted by n (a negative n changes only non-zero levels), copied with
// the selection, hiding, locking and deletion bits to the objects' states.
void ShiftSelectedGroupingLevels(SInt32 n);
// A state object's 1-based position in its series and the state count (a button series
// skips its empty slots); false when the object has no series.
Boolean GetStatePositionInSeries(ObjectRecHandle state, SInt32* position, SInt32* count);
// Every state object of every series object takes the series object's links, record,
// selection, hiding, locking and deletion bits, grouping level and web link.
void CopySeriesFieldsToStates();
Boolean FindFirstStateOfButton(unsigned buttonIndex, ObjectRecHandle* found);
Boolean FindTargetSeriesByGroupID(UInt8 id, ObjectRecHandle* found);
// Inserts an object (not in the list) toward the tail of `anchor`, or at the head when
// the anchor is 0; or toward the head of the anchor, or at the tail.
void InsertObjectBehind(ObjectRecHandle h, ObjectRecHandle anchor);
void InsertObjectInFront(ObjectRecHandle h, ObjectRecHandle anchor);
// Text objects using font a or b get font b and the face (marked dirty on request).
void ReplaceTextFont(SInt16 a, SInt16 b, SInt16 face, Boolean markDirty);
Boolean FindFirstTextUsingFont(SInt16 font, ObjectRecHandle* found);
// The active content's shape mapped from its own bounds to gSelectionRect.
void MapActiveShapeToSelectionRect();
// The name equals the 8-bit string (each byte a character).
Boolean ObjectNameEqualsString(ObjectRecHandle h, ConstStr255Param name);
// The first selected object that is neither hidden, locked nor deleted and whose pixels
// the point hits.
Boolean FindUnlockedSelectedObjectAtPoint(Point pt, ObjectRecHandle* found);
// Frames each selected object's totalImageRect (a group once) unless it equals the
// rectangle framed last.
void FrameSelectionRects();
// For an object whose shape has a non-zero shapeHeightChar: its totalImageRect mapped
// from the frame given by the four words (top, left, bottom, right) into each of the two
// rectangles (which hold the destination frames on entry and the results on return),
// each side of both results then moved inward by the magnitude of the current shadow
// offset (horizontal for the left and right sides, vertical for the top and bottom), no
// closer than 2 pixels to the opposite side. False, with the rectangles unchanged, for
// any other object. No caller yet.
Boolean ClampShadowSplitRects(ObjectRecHandle h, Rect* first, Rect* second, SInt16 fromTop, SInt16 fromLeft,
    SInt16 fromBottom, SInt16 fromRight);
// After a creation drag: every styled object whose totalImageRect meets the bounds of the
// front document window's pending update region has that rectangle, grown by 10 and cut
// to the document content rectangle, invalidated too. Nothing while gObjectCacheMode is 0.
void InvalidateStyledObjectsInUpdateRegion();
// Turns the selected container texts and container panels to the angle (single-precision
// degrees) about gRotationCenter, recording rotation undo; other selected objects are
// marked for a new picture.
void SetSelectedContainerRotation(Float32 degrees);
// Entries of the path node array before the first whose flags have 0x800; the whole
// count when none has it; 0 for an empty array.
SInt32 CountNodesBeforeFlaggedNode();
// The cubic from the integer outline's current point to `end` as four quarter cubics
// appended to the QDOutlineList (controls as kinds 4 and 5, ends as kind 3).
void AddQuarteredCubic(Point control1, Point control2, Point end);
// One node appended to the QDOutlineList, the arrays grown when they are full.
void AppendOutlinePoint(Point pt, SInt16 kind);
// Moves the active styled object's shadow by (dh, dv): the current shadow offset and its
// angle and distance change, the object's style keeps them and is drawn again.
void NudgeActiveObjectShadow(SInt16 dh, SInt16 dv);
