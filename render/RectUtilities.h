// Rectangle, colour and pattern helpers shared by the renderers, previews and exports:
// 16- and 32-bit rectangle arithmetic with the rounding each caller relies on, grey
// colours, the grey share of 8 x 8 patterns and the process-wide pattern table.
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there

#include "foundation/geometry/FixedPoint.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "platform/quickdraw/Quickdraw.h"

struct LongPoint {
    SInt32 v;
    SInt32 h;
};

// ---- Rectangles (each changes its first argument) ------------------------------------

// Moves r so its centre lies on the target's; the half difference is an arithmetic
// shift, so an odd difference leaves the extra pixel below and right.
void CenterRectOnRect(Rect* r, const Rect* target);
void CenterLongRectOnLongRect(LongRect* r, const LongRect* target);
void OffsetLongRect(LongRect* r, SInt32 dh, SInt32 dv);
// Steps a tile: moves r by hCount widths and vCount heights.
void OffsetRectBySize(Rect* r, SInt16 hCount, SInt16 vCount);
// From global to the current port's local coordinates.
void GlobalToLocalRect(Rect* r);
// Divides each side, growing: floor of top and left, ceiling of bottom and right. A zero
// divisor leaves that axis unchanged.
void DivideRectOutward(Rect* r, SInt16 hDivisor, SInt16 vDivisor);
// Each side scaled and rounded half away from zero.
void ScaleRectRounded(Rect* r, double hFactor, double vFactor);
void MapRectLinear(Rect* r, double hScale, double vScale, double hOffset, double vOffset);

void GetLongRectCenter(LongPoint* out, const LongRect* r);
void InsetLongRect(LongRect* r, SInt32 dh, SInt32 dv);
void UnionLongRect(const LongRect* a, const LongRect* b, LongRect* out);

// The point at twelve o'clock of the rectangle's top, turned about the centre by degrees
// (Fixed degrees in the Fixed form).
void MakeRotatedFixedPoint(MyFixedPoint* out, Fixed centreV, Fixed centreH, const Rect* r, Fixed degrees);

// r = a x b for 3 x 3 row-major matrices; the result may be an operand.
void MultiplyMatrix3x3(const double a[9], const double b[9], double result[9]);

// ---- Colours and patterns ------------------------------------------------------------

// Every component (value x 65535) / max; a max of 0 gives black.
void SetGrayRGBColor(RGBColor* out, UInt32 value, UInt32 max);
// Clear bits among the pattern's 64.
SInt32 CountClearPatternBits(const Pattern* pattern);
// The background share in whole percent, truncated.
SInt32 PatternWhitePercent(const Pattern* pattern);
// The background share as a Fixed percentage: 0 for solid, 100.0 for empty.
Fixed PatternToGrayLevel(const Pattern* pattern);

