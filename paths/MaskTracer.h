// The raster outline tracer: the outline of the covered pixels of a mask world as Bezier
// subpaths in the PathNodeList, for the EPS writers' clip paths of raster effects.
//
// Contours run on the lattice of pixel corners (v down, h right, the mask's top left at
// 0, 0), with the covered area on their left as seen on the screen: an outer contour starts
// at the lower-left corner of its lowest, leftmost pixel and first runs right; a hole starts
// at its own lower-left corner and first runs up. Pixels touching at a corner belong to one
// contour.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/core/Memory.h"
#include "platform/quickdraw/QDOffscreen.h"

#include <functional>
#include <memory>

// The tracer's settings, set afresh by every TraceMaskToPaths.
extern double gTraceTolerance;       // fitting tolerance in pixels (1.2; +0.6 per retry)
extern double gTraceCornerThreshold; // corner measure above which a point is in a corner (1.1)
extern SInt32 gTraceMinPoints;       // contours of this many points or fewer are dropped (4)
extern SInt32 gTraceWindow;          // tangent window (4; +4 per retry)
extern double gTraceTurnLimit;       // most tangent turning of one curve piece (2 pi)

// Contour list records (a handle of big-endian records).
enum : UInt16 {
    kContourFirstPoint = 0, // v, h (Fixed)
    kContourNextPoint = 1,  // v, h (Fixed)
    kContourEnd = 3,
    kContourListEnd = 4,
};

constexpr SInt32 kMaxTracedNodes = 18000;

// Traces the covered (non-white) pixels of `mask` (any depth) into the PathNodeList.
// 0 on success; -1 when memory runs out (gOutputErrorCode 2 when following the contours
// failed) or the outline keeps more than kMaxTracedNodes nodes after 11 coarser retries.
SInt16 TraceMaskToPaths(GWorldPtr mask);

// The next mask row from the bottom upwards, one byte per pixel (non-zero where covered),
// in a buffer the caller frees with delete[]; null when memory runs out.
using MaskRowSource = std::function<UInt8*()>;
UInt8* ReadNextMaskRow();

// Builds the contour list of a width x height mask whose rows come from `source`, bottom
// row first; `invert` traces the uncovered pixels instead. 0, or -1 when memory runs out
// (gOutputErrorCode 3).
SInt16 FollowMaskContours(const MaskRowSource& source, SInt32 width, SInt32 height, Boolean invert, Handle list);
// Keeps the first point of each contour and every point where the direction changes;
// the caller's handle is replaced. 0, or -1 when memory runs out (the list then unchanged).
SInt16 SimplifyMaskContours(Handle* list);
// Fits lines and cubics to the contours into the PathNodeList. 0, or -1 when memory runs
// out (the list keeps what was appended).
SInt16 FitMaskContours(Handle list, double tolerance, double cornerThreshold, double turnLimit, SInt32 window,
    SInt32 minPoints);

// Draws what the tracer makes of `mask` with the current settings into `port`: the path
// framed at (10, 10), and framed with its control points at (10, 330). No caller.
void DrawTracePreview(GWorldPtr mask, CGrafPtr port);
// Traces `mask` up to the fitting, then fits it with tolerance 0.9 and then 1.1 and draws
// each pass into the front window for inspection, waiting for a click after each. No caller.
void TraceMaskDebug(GWorldPtr mask);
// Thresholds an image world into a 1-bit mask 8 pixels larger on every side, shows it in
// the front window and hands it to TraceMaskDebug. No caller.
void TraceImageDebug(GWorldPtr image);
