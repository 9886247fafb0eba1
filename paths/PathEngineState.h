// The path engine's program-wide state, gathered in five records: the working node
// lists, their pen and bounds, the curve settings, the glyph-outline settings and the
// shape-outline settings. The program's g-names stay as references to the records'
// fields; lv::reset_path_engine_globals() puts every record back to its start-up values.
#pragma once

#include "foundation/UpwardCall.h"
#include "foundation/geometry/FixedPoint.h"
#include "paths/PathNodeTypes.h"
#include "platform/core/MacTypes.h"

// ---- The working node lists ------------------------------------------------------------
// The heads and counters of the Fixed list and its integer twin; the node arrays
// themselves belong to PathNodeList.cpp.
struct WorkingPathLists {
    PathNodeListHead nodeList;
    QDOutlineListHead qdOutlineList;
    SInt32 pathNodeCount = 0;   // entries handed out since the last reset
    SInt32 qdOutlineCount = 0;  // the same for the integer list
    SInt32 nodeArraySize = 0;   // entries allocated in each array (both always equal)
    SInt32 nodeGrowthLimit = 0; // nodeArraySize - 1000
};
extern WorkingPathLists gWorkingPathLists;
inline PathNodeListHead& gPathNodeList = gWorkingPathLists.nodeList;
inline QDOutlineListHead& gQDOutlineList = gWorkingPathLists.qdOutlineList;
inline SInt32& gPathNodeCount = gWorkingPathLists.pathNodeCount;
inline SInt32& gQDOutlineCount = gWorkingPathLists.qdOutlineCount;
inline SInt32& gNodeArraySize = gWorkingPathLists.nodeArraySize;
inline SInt32& gNodeGrowthLimit = gWorkingPathLists.nodeGrowthLimit;

// ---- The pen and bounds of the working path ------------------------------------------
struct PathBoundsRec {
    Fixed maxH;
    Fixed maxV;
    Fixed minH;
    Fixed minV;
    MyFixedPoint boundsPoint;
    MyFixedRect boundsRect;
};

struct ShortBoundsRec {
    SInt16 maxH;
    SInt16 maxV;
    SInt16 minH;
    SInt16 minV;
    Point current;
};

struct WorkingPathPen {
    MyFixedPoint pathCurrentPoint {};
    MyFixedPoint pathSubpathStart {};
    UInt16 lastAppendedKind = 0;
    SInt32 pathFillRule = 2; // 1 non-zero winding, 2 even-odd
    Point qdCurrentPoint {};
    Point qdSubpathStart {};
    // Set when an append was refused because no more entries could be had; cleared by a
    // reset of the working list.
    Boolean pathNodeAppendFailed = false;
    PathBoundsRec pathBounds {};
    ShortBoundsRec shortBounds {};
    // Steps used when a cubic is sampled; left set by the last curve drawn or measured.
    UInt16 cubicStepCount = 16;
};
extern WorkingPathPen gWorkingPathPen;
inline MyFixedPoint& gPathCurrentPoint = gWorkingPathPen.pathCurrentPoint;
inline MyFixedPoint& gPathSubpathStart = gWorkingPathPen.pathSubpathStart;
inline UInt16& gLastAppendedKind = gWorkingPathPen.lastAppendedKind;
inline SInt32& gPathFillRule = gWorkingPathPen.pathFillRule;
inline Point& gQDCurrentPoint = gWorkingPathPen.qdCurrentPoint;
inline Point& gQDSubpathStart = gWorkingPathPen.qdSubpathStart;
inline Boolean& gPathNodeAppendFailed = gWorkingPathPen.pathNodeAppendFailed;
inline PathBoundsRec& PathBounds = gWorkingPathPen.pathBounds;
inline ShortBoundsRec& gShortBounds = gWorkingPathPen.shortBounds;
inline UInt16& gCubicStepCount = gWorkingPathPen.cubicStepCount;

// ---- Curve settings --------------------------------------------------------------------
struct CurveSettings {
    // Set while a distortion drag is tracked: halves the integer drawing step count.
    Boolean fastCurveDrawing = false;
    // Beeps requested by the step rule (a curve of more than 200 steps); counted so that
    // tests can see them without a sound device.
    UInt32 curveStepBeepCount = 0;
    // The edge lengths the star builder sets before the first edge.
    double starEdgeLength = 0;
    double starInnerEdgeLength = 0;
    double starOuterEdgeLength = 0;
    // The wacky fraction (Fixed) the star builder stores for the edges.
    Fixed starWackyFraction = 0;
    // Loads straight segments as four straight cubics each (set when an envelope with
    // curved edges distorts characters).
    Boolean subdivideStraightSegments = false;
};
extern CurveSettings gCurveSettings;
inline Boolean& gFastCurveDrawing = gCurveSettings.fastCurveDrawing;
inline UInt32& gCurveStepBeepCount = gCurveSettings.curveStepBeepCount;
inline double& gStarEdgeLength = gCurveSettings.starEdgeLength;
inline double& gStarInnerEdgeLength = gCurveSettings.starInnerEdgeLength;
inline double& gStarOuterEdgeLength = gCurveSettings.starOuterEdgeLength;
inline Fixed& gStarWackyFraction = gCurveSettings.starWackyFraction;
inline Boolean& gSubdivideStraightSegments = gCurveSettings.subdivideStraightSegments;

// ---- Glyph-outline settings --------------------------------------------------------------
struct GlyphOutlineSettings {
    // Which technology supplies glyph outlines; 1 at start.
    SInt32 glyphOutlineSource = 1;
    // The last character a sample outline was built for (a text setting of the object model).
    SInt16 lastOutlinedCharacter = 0;
    // Set when sample outlines are to take the default shape instead of a glyph (a text
    // setting of the object model).
    Boolean glyphSampleFallback = false;
    Boolean subdivideGlyphCurves = false;
    // The character the outline set-up tests with.
    SInt16 glyphSampleChar = 0;
};
extern GlyphOutlineSettings gGlyphOutlineSettings;
inline SInt32& gGlyphOutlineSource = gGlyphOutlineSettings.glyphOutlineSource;
inline SInt16& gLastOutlinedCharacter = gGlyphOutlineSettings.lastOutlinedCharacter;
inline Boolean& gGlyphSampleFallback = gGlyphOutlineSettings.glyphSampleFallback;
inline Boolean& gSubdivideGlyphCurves = gGlyphOutlineSettings.subdivideGlyphCurves;
inline SInt16& gGlyphSampleChar = gGlyphOutlineSettings.glyphSampleChar;

// ---- Shape-outline and arc settings ------------------------------------------------------
struct ShapeOutlineSettings {
    // The current arc settings an arc record is initialised from.
    UInt8 arcReversed = 1;
    SInt16 arcStartAngle = 225;
    SInt16 arcExtent = 270;
    SInt16 arcThickness = 3000;
    SInt32 curShapeKind = 0;
    UInt8 arcOutlineRequest = 0;
    SInt16 shapeOutlineSense = -1;
    UInt8 curCornerRadius = 16;
    // Bounds of the last star and the canonical box it was laid out in (with a wacky
    // value of 0 or below the outer points come from a box shrunk inside it).
    MyFixedRect starBounds {};
    MyFixedRect starSourceBox {};
};
extern ShapeOutlineSettings gShapeOutlineSettings;
inline UInt8& gArcReversed = gShapeOutlineSettings.arcReversed;
inline SInt16& gArcStartAngle = gShapeOutlineSettings.arcStartAngle;
inline SInt16& gArcExtent = gShapeOutlineSettings.arcExtent;
inline SInt16& gArcThickness = gShapeOutlineSettings.arcThickness;
inline SInt32& gCurShapeKind = gShapeOutlineSettings.curShapeKind;
inline UInt8& gArcOutlineRequest = gShapeOutlineSettings.arcOutlineRequest;
inline SInt16& gShapeOutlineSense = gShapeOutlineSettings.shapeOutlineSense;
inline UInt8& gCurCornerRadius = gShapeOutlineSettings.curCornerRadius;
inline MyFixedRect& gStarBounds = gShapeOutlineSettings.starBounds;
inline MyFixedRect& gStarSourceBox = gShapeOutlineSettings.starSourceBox;

namespace lv {
// Puts the five records back to their start-up values. Keeps the node arrays allocated
// (or not) as they are; an allocated list is emptied.
void reset_path_engine_globals();
// The reset of the path commands' own state (their last message), which the Object menu's
// path commands install; nothing to reset while none is installed.
extern UpwardCall<void()> reset_path_commands;
}
