#include "model/CurrentObject.h"

#include "documents/UndoSnapshots.h"

ObjectRecHandle gTopObjectHandle;
ObjectRecHandle gCurObjectHandle;
Handle gCurDataHandle;
WindowControlBlock* gCurDocControlBlock;
Handle gCurTEHandle;
DistortionRec gCurDistortion;
DistortionRecF gCurDistortionF;
Handle gNewContentHandle;

SInt16 gCurStyleIndex;
SInt16 gCurShapeIndex;
Handle gCurKernTable;
UInt32 gCurNSTextStoragePtr;
SInt32 gCurLetterSpacing;
SInt32 gCurWordSpacing;
SInt32 gCurLineSpacing;
SInt16 gJustSetting;
UInt8 gFrontToBackSetting;
UInt8 gFusionSetting;
Float32 gHyphenationFactor;
UInt16 gCurShapeHeightChar;
SInt32 gCurPanelShapeKind;
UInt8 gPanelShapeOption;
UInt8 gBuildFromTop;
UInt8 gLinkTopAndBot;
UInt8 gLinkLeftAndRight;
UInt8 gMirrorTopAndBot;
UInt8 gMirrorLeftAndRight;
UInt8 gPrecisionMapping;
UInt8 gParallelCharacters;
UInt8 gSquareShapeSides;
UInt8 gCurveStraightLines;
UInt8 gOutlineRegionFlag;
UInt8 gTextDrawOptionFlag;
UInt8 gNewTextOptionFlag;
SInt16 gCurFontMenuItem;
SInt16 gCurTextFont;
SInt16 gCurTextSize = 12;
SInt16 gCurTextFace;

Rect gSelectionRect;
UInt8 gCurPaintType;
Boolean gUnionAllSeriesBounds;
ObjectRecHandle gCachedBoundsObject;
MyFixedRect gCachedObjectBoundsF;
ObjectRecHandle gSelectedPanelHandle;

Boolean gDocTemplateObjectExists;
Boolean gBoxFaceImageObjectExists;
Boolean gAlignmentTestObjectExists;

namespace lv {

void reset_object_model_globals()
{
    lv::reset_undo_snapshots();
    gTopObjectHandle = nullptr;
    gCurObjectHandle = nullptr;
    gCurDataHandle = nullptr;
    gCurDocControlBlock = nullptr;
    gCurTEHandle = nullptr;
    gCurDistortion = {};
    gCurDistortionF = {};
    gNewContentHandle = nullptr;
    gCurStyleIndex = gCurShapeIndex = 0;
    gCurKernTable = nullptr;
    gCurNSTextStoragePtr = 0;
    gCurLetterSpacing = gCurWordSpacing = gCurLineSpacing = 0;
    gJustSetting = 0;
    gFrontToBackSetting = gFusionSetting = 0;
    gHyphenationFactor = 0;
    gCurShapeHeightChar = 0;
    gCurPanelShapeKind = 0;
    gPanelShapeOption = gBuildFromTop = 0;
    gArcStartAngle = 225; // the arc settings' start-up values
    gArcExtent = 270;
    gArcThickness = 3000;
    gLinkTopAndBot = gLinkLeftAndRight = gMirrorTopAndBot = gMirrorLeftAndRight = 0;
    gPrecisionMapping = gParallelCharacters = gSquareShapeSides = gCurveStraightLines = 0;
    gOutlineRegionFlag = gTextDrawOptionFlag = gNewTextOptionFlag = 0;
    gCurFontMenuItem = 0;
    gCurTextFont = 0;
    gCurTextSize = 12;
    gCurTextFace = 0;
    gSelectionRect = {};
    gCurPaintType = 0;
    gUnionAllSeriesBounds = false;
    gCachedBoundsObject = nullptr;
    gCachedObjectBoundsF = {};
    gSelectedPanelHandle = nullptr;
    gDocTemplateObjectExists = gBoxFaceImageObjectExists = gAlignmentTestObjectExists = false;
}

}
