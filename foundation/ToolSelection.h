// The tool numbers of the canvas tools and which of them is chosen: the tool a mouse-down
// in the page view is interpreted with, the palette's copy of it, the variant of the
// shape tool. The cursor, the status text and the renderer read it as well as the tools.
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

// Which tool is chosen, one record; the g-names below are its fields.
struct ToolSelection {
    SInt32 currentTool = kMoverTool; // the tool a mouse-down in the page view is read with
    SInt32 effectiveTool = kMoverTool; // the tool in effect now (keys can swap in the hand or magnifier)
    // The tool drawn as chosen in the tool palette; the palette keeps it equal to currentTool.
    SInt32 selectedPaletteTool = kMoverTool;
    SInt32 currentShapeVariant = kRectangleVariant;
    Point rotationCenter {}; // the point about which the rotate tools turn the selection
    // The shaper's drag, which the shape edge operations and the envelope loops read while
    // it runs: the handle being dragged (codes of the shape handles), Shift held at the
    // click (the edges move their control points only), the hit tolerance (300 / zoom
    // percent while the shaper tracks), and a drag that ended with Option held (the object
    // was reshaped but not rendered again).
    SInt16 shaperHandleCode = 0;
    UInt8 controlPointsOnly = 0;
    SInt16 handleTolerance = 3;
    UInt8 renderDeferred = 0;
};
extern ToolSelection gToolSelection;
inline SInt32& gCurrentTool = gToolSelection.currentTool;
inline SInt32& gEffectiveTool = gToolSelection.effectiveTool;
inline SInt32& gSelectedPaletteTool = gToolSelection.selectedPaletteTool;
inline SInt32& gCurrentShapeVariant = gToolSelection.currentShapeVariant;
inline Point& gRotationCenter = gToolSelection.rotationCenter;
inline SInt16& gShaperHandleCode = gToolSelection.shaperHandleCode;
inline UInt8& gControlPointsOnly = gToolSelection.controlPointsOnly;
inline SInt16& gHandleTolerance = gToolSelection.handleTolerance;
inline UInt8& gRenderDeferred = gToolSelection.renderDeferred;

namespace lv {
// The mover chosen, the rectangle variant, the rotation centre at the origin, no shaper drag.
void reset_tool_selection();
}
