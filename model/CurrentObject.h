// The current-document and current-object state through which the rest of the program
// reaches the object list, and the current settings that activation loads from the active
// object. They mirror the current document's stored state. Each group is one record with
// one reset; the program's g-names stay as references to the records' fields.
#pragma once

#include "paths/PathTypes.h"

#include "model/ObjectKinds.h"

struct WindowControlBlock;

// ---- The list and the active object ------------------------------------------------
// The list and the active object, one record; the g-names below are its fields.
struct CurrentListState {
    ObjectRecHandle topObjectHandle = nullptr; // head: the front-most object; 0 when empty
    ObjectRecHandle curObjectHandle = nullptr; // the active object, or 0
    Handle curDataHandle = nullptr; // dataHandle of the active object
    WindowControlBlock* curDocControlBlock = nullptr;
    Handle curTEHandle = nullptr; // text record of the active text, or 0
    DistortionRec curDistortion {}; // working copy of the active shape
    DistortionRecF curDistortionF {}; // working copy of the active Fixed shape
    Handle newContentHandle = nullptr; // the content being built by NewObject
};
extern CurrentListState gCurrentList;
inline ObjectRecHandle& gTopObjectHandle = gCurrentList.topObjectHandle;
inline ObjectRecHandle& gCurObjectHandle = gCurrentList.curObjectHandle;
inline Handle& gCurDataHandle = gCurrentList.curDataHandle;
inline WindowControlBlock*& gCurDocControlBlock = gCurrentList.curDocControlBlock;
inline Handle& gCurTEHandle = gCurrentList.curTEHandle;
inline DistortionRec& gCurDistortion = gCurrentList.curDistortion;
inline DistortionRecF& gCurDistortionF = gCurrentList.curDistortionF;
inline Handle& gNewContentHandle = gCurrentList.newContentHandle;

// ---- Current settings loaded by activation -----------------------------------------
// The settings activation loads from the active object, one record.
struct ActivationSettings {
    SInt16 curStyleIndex {};
    SInt16 curShapeIndex {};
    Handle curKernTable = nullptr;
    UInt32 curNSTextStoragePtr {};
    SInt32 curLetterSpacing {};
    SInt32 curWordSpacing {};
    SInt32 curLineSpacing {};
    SInt16 justSetting {};
    UInt8 frontToBackSetting {};
    UInt8 fusionSetting {};
    Float32 hyphenationFactor {};
    UInt16 curShapeHeightChar {};
    SInt32 curPanelShapeKind {};
    UInt8 panelShapeOption {};
    UInt8 buildFromTop {};
    UInt8 linkTopAndBot {};
    UInt8 linkLeftAndRight {};
    UInt8 mirrorTopAndBot {};
    UInt8 mirrorLeftAndRight {};
    UInt8 precisionMapping {};
    UInt8 parallelCharacters {};
    UInt8 squareShapeSides {};
    UInt8 curveStraightLines {};
    UInt8 outlineRegionFlag {};
    UInt8 textDrawOptionFlag {};
    UInt8 newTextOptionFlag {};
    SInt16 curFontMenuItem {};

    // The text settings of new text objects (not loaded by activation).
    SInt16 curTextFont {};
    SInt16 curTextSize = 12;
    SInt16 curTextFace {};
};
extern ActivationSettings gActivationSettings;
inline SInt16& gCurStyleIndex = gActivationSettings.curStyleIndex;
inline SInt16& gCurShapeIndex = gActivationSettings.curShapeIndex;
inline Handle& gCurKernTable = gActivationSettings.curKernTable;
inline UInt32& gCurNSTextStoragePtr = gActivationSettings.curNSTextStoragePtr;
inline SInt32& gCurLetterSpacing = gActivationSettings.curLetterSpacing;
inline SInt32& gCurWordSpacing = gActivationSettings.curWordSpacing;
inline SInt32& gCurLineSpacing = gActivationSettings.curLineSpacing;
inline SInt16& gJustSetting = gActivationSettings.justSetting;
inline UInt8& gFrontToBackSetting = gActivationSettings.frontToBackSetting;
inline UInt8& gFusionSetting = gActivationSettings.fusionSetting;
inline Float32& gHyphenationFactor = gActivationSettings.hyphenationFactor;
inline UInt16& gCurShapeHeightChar = gActivationSettings.curShapeHeightChar;
inline SInt32& gCurPanelShapeKind = gActivationSettings.curPanelShapeKind;
inline UInt8& gPanelShapeOption = gActivationSettings.panelShapeOption;
inline UInt8& gBuildFromTop = gActivationSettings.buildFromTop;
// The circle settings of the active object are the arc settings new circle records are
// initialised from: one set of variables under the object model's names.
inline SInt16& gCircleStartAngle = gArcStartAngle;
inline SInt16& gCircleSweep = gArcExtent;
inline SInt16& gCircleDepthPercent = gArcThickness;
inline UInt8& gLinkTopAndBot = gActivationSettings.linkTopAndBot;
inline UInt8& gLinkLeftAndRight = gActivationSettings.linkLeftAndRight;
inline UInt8& gMirrorTopAndBot = gActivationSettings.mirrorTopAndBot;
inline UInt8& gMirrorLeftAndRight = gActivationSettings.mirrorLeftAndRight;
inline UInt8& gPrecisionMapping = gActivationSettings.precisionMapping;
inline UInt8& gParallelCharacters = gActivationSettings.parallelCharacters;
inline UInt8& gSquareShapeSides = gActivationSettings.squareShapeSides;
inline UInt8& gCurveStraightLines = gActivationSettings.curveStraightLines;
inline UInt8& gOutlineRegionFlag = gActivationSettings.outlineRegionFlag;
inline UInt8& gTextDrawOptionFlag = gActivationSettings.textDrawOptionFlag;
inline UInt8& gNewTextOptionFlag = gActivationSettings.newTextOptionFlag;
inline SInt16& gCurFontMenuItem = gActivationSettings.curFontMenuItem;
inline SInt16& gCurTextFont = gActivationSettings.curTextFont;
inline SInt16& gCurTextSize = gActivationSettings.curTextSize;
inline SInt16& gCurTextFace = gActivationSettings.curTextFace;

// ---- Selection and page state of the current document ------------------------------
// The selection and page state of the current document, one record.
struct DocumentSelectionState {
    Rect selectionRect {};
    UInt8 curPaintType {}; // the current paint type compared by the paint-type pass
    Boolean unionAllSeriesBounds {};
    ObjectRecHandle cachedBoundsObject = nullptr;
    MyFixedRect cachedObjectBoundsF {};
    ObjectRecHandle selectedPanelHandle = nullptr;

    // Raised by the routines that create the program's special objects; the name tests of
    // the special objects are gated by them.
    Boolean docTemplateObjectExists {};
    Boolean boxFaceImageObjectExists {};
    Boolean alignmentTestObjectExists {};
};
extern DocumentSelectionState gDocumentSelection;
inline Rect& gSelectionRect = gDocumentSelection.selectionRect;
inline UInt8& gCurPaintType = gDocumentSelection.curPaintType;
inline Boolean& gUnionAllSeriesBounds = gDocumentSelection.unionAllSeriesBounds;
inline ObjectRecHandle& gCachedBoundsObject = gDocumentSelection.cachedBoundsObject;
inline MyFixedRect& gCachedObjectBoundsF = gDocumentSelection.cachedObjectBoundsF;
inline ObjectRecHandle& gSelectedPanelHandle = gDocumentSelection.selectedPanelHandle;
inline Boolean& gDocTemplateObjectExists = gDocumentSelection.docTemplateObjectExists;
inline Boolean& gBoxFaceImageObjectExists = gDocumentSelection.boxFaceImageObjectExists;
inline Boolean& gAlignmentTestObjectExists = gDocumentSelection.alignmentTestObjectExists;

namespace lv {
// Puts the three records and the arc settings back to their start-up values (tests use it
// between cases). Frees nothing: the caller disposes of the objects it made.
void reset_object_model_globals();
}
