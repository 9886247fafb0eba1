// The tool numbers of the canvas tools: the tool a mouse-down in the page view is
// interpreted with, the palette's copy of it, and the variant of the shape tool.
#pragma once

#include "platform/core/MacTypes.h"

enum : SInt32 {
    kHandTool = 1,
    kBodyTextTool = 7,
    kHeadlineTextTool = 8,
    kMoverTool = 9,
    kShaperTool = 10,
    kLineTool = 12,
    kDirectSelectionTool = 21,
    kPointDragTool = 22, // the direct selection while a point or handle is dragged
    kPenTool = 24,
    kAddPointToolID = 26,
    kDeletePointToolID = 28,
    kScissorsToolID = 31,
    kShapeTool = 32,
    kZoomLimitTool = 33,  // the magnifier that can go no further
    kZoomInTool = 34,
    kZoomOutTool = 35,
    kRotateTool = 36,
    kRotateContainerTool = 38,
    kShaperHandleDragTool = 41,
    kConvertPointTool = 44,
    kConvertPointToolAlt = 45,
    kPlaceTool = 48,
};

// The shape tool's variants (gCurrentShapeVariant).
enum : SInt32 {
    kRectangleVariant = 0,
    kRoundedRectVariant = 1,
    kOvalVariant = 3,
    kArcVariant = 4,
    kPolygonVariant = 5,
    kStarVariant = 6,
    kCustomPanelVariant = 7,
    kGlyphVariant = 8,
};

extern SInt32 gCurrentTool;
extern SInt32 gEffectiveTool;
// The tool drawn as chosen in the tool palette; the palette keeps it equal to gCurrentTool.
extern SInt32 gSelectedPaletteTool;
extern SInt32 gCurrentShapeVariant;
// The point about which the rotate tools turn the selection.
extern Point gRotationCenter;

struct UndoRecord;
struct ObjectRec;
template<typename T> class TypedHandle;

// Restores the object's path edit from the record (the pen tool's undo).
void RestorePathEditFromUndo(TypedHandle<ObjectRec> h, const UndoRecord* record);

// Copies the current shape and text settings into a save area, and back.
void SaveCurrentObjectSettings();
void RestoreCurrentObjectSettings();
