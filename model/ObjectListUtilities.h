// The small routines of the object-list core: shape-record helpers of the shaper tool and
// the document reader, document-kind tests, angle and aspect helpers, beeps, and the
// finders and counts that complete the list family.
#pragma once

#include "model/ObjectKinds.h"
#include "foundation/StringLists.h"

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
