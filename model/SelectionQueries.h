// Questions that menu commands, palettes and the text bridge ask before they act, the
// checks that warn when a command does not fit the selection, and setters for the first
// selected plain text. A plain text is a text without a custom path; a path object is a
// text or panel with one.
#pragma once

#include "model/ObjectKinds.h"

extern SInt16 gDefaultStyleIndex;
extern SInt16 gDefaultShapeIndex;
extern ObjectRecHandle gActiveTextTarget;
// Set while the document plays its animation-frame series with tweening.
extern Boolean gAnimationEnabled;

SInt32 CountSelectedCirclePanels0or2();
SInt32 CountConvertedPicturePanels();
SInt32 CountSelectedPanelsOfKind12or13();
SInt32 CountSelectedPanelsOfKind1or11to13();
SInt32 CountSelectedTextsAndPanels();
SInt32 CountSelectedPathObjects();
Boolean GetFirstSelectedPlainText(ObjectRecHandle* found);
Boolean GetFirstSelectedPathObject(ObjectRecHandle* found);
Boolean GetNextSelectedPathObject(ObjectRecHandle after, ObjectRecHandle* found);
Boolean GetLastSelectedPathObject(ObjectRecHandle* found);
Boolean GetFirstPathObject(ObjectRecHandle* found);
Boolean GetFirstMeshContourSource(ObjectRecHandle* found);
Boolean GetLastMeshContourSource(ObjectRecHandle* found);
// For a live styled object inside a group: the object after the nearest begin marker
// toward the head at the object's grouping level.
Boolean FindGroupFirstMember(ObjectRecHandle* found, ObjectRecHandle h);
Boolean IsTweenedAnimationObject(ObjectRecHandle h);

Boolean CheckStyledSelection(SInt16 styleIndex);
Boolean CheckSingleStyledSelection(SInt16 shapeIndex);
Boolean CheckTextSelection(Boolean showAlert, Boolean fromMenu);
Boolean ValidateTextSelection();
Boolean ValidatePanelSelection(Boolean showAlert);

Boolean GetSelectedTextTarget(ObjectRecHandle h, ObjectRecHandle* found);
Boolean GetActiveTextTarget(ObjectRecHandle* found);
void ActivateTextContainerPartner();
Boolean IsTextContainerPairPart(ObjectRecHandle h);
void ActivateFirstSelectedObject();

void SetTextHyphenation(SInt16 mode);
void SetTextOverlapMode(SInt16 mode);
void SetMeshContourSource(ObjectRecHandle h);
// While an image fill is dragged: refits the fill's reference rectangles to the active
// object's rendered bounds and moves the image by (dh, dv).
void OffsetActiveImageFill(SInt16 dh, SInt16 dv);
