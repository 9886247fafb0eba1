// The current document's object list: traversal, finders, kind and state predicates,
// selection counts and the bulk setters of the selection and mark bits.
//
// The list is doubly linked through PrevObjectRecH (toward the head, the front-most
// object) and NextObjectRecH (toward the tail). A head handle whose master pointer is 0
// counts as an empty list. Selection counts count an outermost group once. None of these
// routines allocates memory, and no query changes the selection.
#pragma once

#include "model/ObjectKinds.h"

// ---- Traversal and list maintenance ------------------------------------------------

ObjectRecHandle GetLastObject();
Boolean ObjectIsInList(ObjectRecHandle h);
// Takes the object out of the list without disposing of it; its own links are kept.
void UnlinkObject(ObjectRecHandle h);
// The handle itself when it is 0, the head or in the list; else the list object of kinds
// 7-11 or 20 whose alternate-state slots hold it; else the handle unchanged.
ObjectRecHandle ResolveListObject(ObjectRecHandle h);

// ---- Finders (from the head; the out parameter is 0 when the result is false) ------

Boolean GetFirstSelectedObject(ObjectRecHandle* found);
Boolean GetFirstTempFlaggedObject(ObjectRecHandle* found);
Boolean GetFirstSelectedPanel(ObjectRecHandle* found);
Boolean GetFirstPanelObject(ObjectRecHandle* found);
// A selected contained pure-type text gives its container panel.
Boolean GetFirstSelectedStyledObject(ObjectRecHandle* found);
Boolean AnySelectedGroupedObject();
Boolean FindGroupBeginMarker(ObjectRecHandle h, ObjectRecHandle* found);
Boolean FindGroupEndMarker(ObjectRecHandle h, ObjectRecHandle* found);
Boolean FindSelectedObjectAtPoint(Point pt, ObjectRecHandle* found);
Boolean FindStyledObjectAtPoint(Point pt, ObjectRecHandle* found);
Boolean FindVisiblePanelAtPoint(Point pt, ObjectRecHandle* found);
Boolean GetFirstAnimationSeriesObject(ObjectRecHandle* found);

// ---- Kind, state and shape predicates (false for 0) --------------------------------

Boolean IsLiveStyledObject(ObjectRecHandle h);
Boolean IsLiveDrawableObject(ObjectRecHandle h);
Boolean IsSelectedStyledObject(ObjectRecHandle h);
Boolean IsSelectedPanel(ObjectRecHandle h);
Boolean IsSelectedCirclePanel(ObjectRecHandle h);
Boolean IsPanelShapeKind0(ObjectRecHandle h);
Boolean IsPanelShapeKind2(ObjectRecHandle h);
Boolean IsPanelShapeKind3(ObjectRecHandle h);
Boolean IsPanelShapeKind5(ObjectRecHandle h);
Boolean IsPanelShapeKind1or11to13(ObjectRecHandle h);
Boolean IsCirclePanelShapeKind0or2(ObjectRecHandle h);
Boolean IsAlphaShapedImagePanel(ObjectRecHandle h);
Boolean IsPathPanel(ObjectRecHandle h);
Boolean IsConvertedPicturePanel(ObjectRecHandle h);
Boolean IsGroupedContainerPanel(ObjectRecHandle h);
Boolean HasCustomPath(ObjectRecHandle h);
Boolean IsTextOnPath(ObjectRecHandle h);
Boolean IsPureTypeTextObject(ObjectRecHandle h);
Boolean IsContainedPureTypeText(ObjectRecHandle h);
Boolean IsNonPureTypeText(ObjectRecHandle h);
Boolean IsUnfusedPlainText(ObjectRecHandle h);
Boolean IsEditorSizedPlainText(ObjectRecHandle h);
Boolean IsFusedTextObject(ObjectRecHandle h);
Boolean IsMultiLineText(ObjectRecHandle h);
Boolean IsTextContainerGroup(ObjectRecHandle h);
Boolean IsContainerGroupEnd(ObjectRecHandle h);
Boolean IsDocTemplateObject(ObjectRecHandle h);
Boolean IsBoxFaceImageObject(ObjectRecHandle h);
Boolean IsAlignmentTestObject(ObjectRecHandle h);
Boolean HasAlternateStates(ObjectRecHandle h);
Boolean IsButtonStateSeries(ObjectRecHandle h);
Boolean IsAnimationSeries(ObjectRecHandle h);
Boolean IsNumberedSeries(ObjectRecHandle h);

// ---- Selection-wide questions ------------------------------------------------------

SInt32 CountObjects();
SInt32 CountSelectedObjectsPlain();
SInt32 CountSelectedObjects();
SInt32 CountHiddenObjects();
SInt32 CountLockedObjects();
SInt32 CountSelectedGroups();
SInt32 CountMarkedObjects(Boolean marked);
SInt32 CountLiveObjects();
SInt32 CountLiveStyledObjects();
SInt32 CountLiveDrawableObjects();
SInt32 CountLiveDieCutObjects();
SInt32 CountSelectedTextObjects();
SInt32 CountSelectedShapeKind3Panels();
SInt32 FindSelectedShapeKind5Panels(ObjectRecHandle* first);
SInt32 SumSelectedObjectSizes(SInt32* width, SInt32* height, Boolean all, Boolean groupOnce);
Boolean GroupHasCircleObject(ObjectRecHandle h);
Boolean SelectionHasCircleObject();
Boolean SelectedTextsAgreeOnCaps();
Boolean SelectedTextsAgreeOnWackyResID();
Boolean SelectedTextsAgreeOnFillSeries();
Boolean IsTextOnlySelectionWithPlainText();
Boolean AnyObjectNeedsCacheRebuild();

// ---- Bulk setters (from the head) --------------------------------------------------

void SetAllObjectsSelected(Boolean value);
void SaveSelectionInTempFlag();
void RestoreSelectionFromTempFlag();
void SetAllTempFlags(Boolean value);
void SaveSelectionInMarked();
void RestoreSelectionFromMarked();
void SetAllMarks(Boolean value);
void SetMarkOnSelection(Boolean value);
void SetMarkOnGroup(ObjectRecHandle beginMarker, Boolean value);
void UnmarkHiddenObjects();
void MarkDieCutObjects(Boolean flag);
void SetObjectsUndoApplies(Boolean value);
void SetObjectsDirty(Boolean value, Boolean selectedOnly);
void SetDirtyFromTempFlag();
void SetMeshContourFromTempFlag();
void MarkObjectsDirtyByPaintType(Boolean selectedOnly);
void SetPureTypeFlag(ObjectRecHandle h, Boolean value);
void RelinkContainerPartners();
void AdoptContainerRect(ObjectRecHandle h);

// Redisplays the current document's window as a whole (its document area and content
// view); it becomes the front document window. The argument is not read.
void InvalidateDocumentWindow(SInt32 unused);
namespace lv {
unsigned document_window_invalidation_count();
}
