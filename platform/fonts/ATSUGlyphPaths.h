// Glyph outlines as quadratic pieces and the kind of curve a style's font holds, beside
// the cubic walk of ATSUnicode.h.
#pragma once

#include "platform/fonts/ATSUnicode.h"

// The current layout record selector's name.
inline constexpr ATSUDirectDataSelector kATSUDirectDataLayoutRecordATSLayoutRecordCurrent
    = kATSUDirectDataLayoutRecordDataArray;

// Walks a glyph's outline at the style's size as quadratic pieces, in points from the
// glyph origin with y down: newPath before each contour, a line or a curve for each
// piece (its start, the curve's control point, its end), closePath after each contour.
// The font's quadratic pieces come as they are; each cubic piece of a PostScript outline
// comes as two quadratics, split at its middle. A procedure's non-zero status stops the
// walk and is returned in *callbackStatus.
using ATSQuadraticNewPathProcPtr = OSStatus (*)(void* data);
using ATSQuadraticLineProcPtr = OSStatus (*)(const Float32Point* pt1, const Float32Point* pt2, void* data);
using ATSQuadraticCurveProcPtr = OSStatus (*)(const Float32Point* pt1, const Float32Point* controlPt,
    const Float32Point* pt2, void* data);
using ATSQuadraticClosePathProcPtr = OSStatus (*)(void* data);
OSStatus ATSUGlyphGetQuadraticPaths(ATSUStyle style, GlyphID glyph, ATSQuadraticNewPathProcPtr newPath,
    ATSQuadraticLineProcPtr lineTo, ATSQuadraticCurveProcPtr curveTo, ATSQuadraticClosePathProcPtr closePath,
    void* data, OSStatus* callbackStatus);

// The kind of curve the style's font holds its outlines in: quadratic for TrueType
// outlines, cubic for PostScript ones.
using ATSCurveType = UInt16;
enum : ATSCurveType {
    kATSCubicCurveType = 1,
    kATSQuadCurveType = 2,
    kATSOtherCurveType = 3,
};
OSStatus ATSUGetNativeCurveType(ATSUStyle style, ATSCurveType* curveType);
