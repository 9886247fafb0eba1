/*
 * Empties the node list, then assigns the start-up values one global at a time. The literals equal
 * the field initialisers in paths/PathEngineState.h, so a changed default has to be changed in
 * both places.
 */
#include "paths/PathEngineReset.h"

#include "paths/CurveSubdivision.h"
#include "paths/GlyphOutlines.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "paths/ShapeEnvelopes.h"
#include "paths/ShapeOutlines.h"
#include "paths/StoredPaths.h"

void lv::reset_path_engine_globals()
{
    if (gNodeArraySize > 0)
        ResetPathNodeList();
    // Without this, JoinSelectedPathObjects could take the emptied list as still holding that
    // object's path.
    gPathNodeList.loadedObject = nullptr;
    gPathCurrentPoint = {};
    gPathSubpathStart = {};
    gLastAppendedKind = 0;
    gPathFillRule = 2;
    gQDCurrentPoint = {};
    gQDSubpathStart = {};
    gPathNodeAppendFailed = false;

    gFastCurveDrawing = false;
    gCurveStepBeepCount = 0;
    gStarEdgeLength = 0;
    gStarInnerEdgeLength = 0;
    gStarOuterEdgeLength = 0;
    gStarWackyFraction = 0;
    gShortBounds = {};
    gCubicStepCount = 16;

    gGlyphOutlineSource = 1;
    gLastOutlinedCharacter = 0;
    gGlyphSampleFallback = false;
    gSubdivideGlyphCurves = false;
    gGlyphSampleChar = 0;

    // These are the settings a new arc record starts from.
    gArcReversed = 1;
    gArcStartAngle = 225;
    gArcExtent = 270;
    gArcThickness = 3000;
    gCurShapeKind = 0;
    gArcOutlineRequest = 0;
    gShapeOutlineSense = -1;
    gCurCornerRadius = 16;
    gStarBounds = {};
    gStarSourceBox = {};
    gSubdivideStraightSegments = false;
}
