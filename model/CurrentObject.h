// The current-document and current-object variables through which the rest of the
// program reaches the object list, and the current settings that activation loads from
// the active object. They mirror the current document's stored state.
#pragma once

#include "paths/PathTypes.h"

#include "model/ObjectKinds.h"

struct WindowControlBlock;

// ---- The list and the active object ------------------------------------------------

extern ObjectRecHandle gTopObjectHandle;     // head: the front-most object; 0 when empty
extern ObjectRecHandle gCurObjectHandle;     // the active object, or 0
extern Handle gCurDataHandle;                // dataHandle of the active object
extern WindowControlBlock* gCurDocControlBlock;
extern Handle gCurTEHandle;                  // text record of the active text, or 0
extern DistortionRec gCurDistortion;         // working copy of the active shape
extern DistortionRecF gCurDistortionF;       // working copy of the active Fixed shape
extern Handle gNewContentHandle;             // the content being built by NewObject

// ---- Current settings loaded by activation -----------------------------------------

extern SInt16 gCurStyleIndex;
extern SInt16 gCurShapeIndex;
extern Handle gCurKernTable;
extern UInt32 gCurNSTextStoragePtr;
extern SInt32 gCurLetterSpacing;
extern SInt32 gCurWordSpacing;
extern SInt32 gCurLineSpacing;
extern SInt16 gJustSetting;
extern UInt8 gFrontToBackSetting;
extern UInt8 gFusionSetting;
extern Float32 gHyphenationFactor;
extern UInt16 gCurShapeHeightChar;
extern SInt32 gCurPanelShapeKind;
extern UInt8 gPanelShapeOption;
extern UInt8 gBuildFromTop;
// The circle settings of the active object are the arc settings new circle records are
// initialised from: one set of variables under the object model's names.
inline SInt16& gCircleStartAngle = gArcStartAngle;
inline SInt16& gCircleSweep = gArcExtent;
inline SInt16& gCircleDepthPercent = gArcThickness;
extern UInt8 gLinkTopAndBot;
extern UInt8 gLinkLeftAndRight;
extern UInt8 gMirrorTopAndBot;
extern UInt8 gMirrorLeftAndRight;
extern UInt8 gPrecisionMapping;
extern UInt8 gParallelCharacters;
extern UInt8 gSquareShapeSides;
extern UInt8 gCurveStraightLines;
extern UInt8 gOutlineRegionFlag;
extern UInt8 gTextDrawOptionFlag;
extern UInt8 gNewTextOptionFlag;
extern SInt16 gCurFontMenuItem;

// The text settings of new text objects (not loaded by activation).
extern SInt16 gCurTextFont;
extern SInt16 gCurTextSize;
extern SInt16 gCurTextFace;

// ---- Selection and page state of the current document ------------------------------

extern Rect gSelectionRect;
extern UInt8 gCurPaintType; // the current paint type compared by the paint-type pass
extern Boolean gUnionAllSeriesBounds;
extern ObjectRecHandle gCachedBoundsObject;
extern MyFixedRect gCachedObjectBoundsF;
extern ObjectRecHandle gSelectedPanelHandle;

// Raised by the routines that create the program's special objects; the name tests of
// the special objects are gated by them.
extern Boolean gDocTemplateObjectExists;
extern Boolean gBoxFaceImageObjectExists;
extern Boolean gAlignmentTestObjectExists;

namespace lv {
// Puts every variable above back to its start-up value (tests use it between cases).
// Frees nothing: the caller disposes of the objects it made.
void reset_object_model_globals();
}
