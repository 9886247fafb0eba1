// Whole-plane operations on the mask worlds of one object cache: combining masks, copying
// and filling through masks, point operations, depth conversions, measurements, level
// tables and the opacity ramp. Plane geometry (width, height, row bytes) comes from the
// cache; planes are the base addresses its LockWorlds recorded.
//
// 8-bit masks: 0 applies the source fully, 255 keeps the destination (a shape drawn black
// on white). Blends divide by 256 with shifts, weights summing to 256.
#pragma once

#include "platform/core/MacTypes.h"
#include "styles/StyleRecord.h"

class CObjectCache;

// A percentage as a mask level: 255 - p x 255 / 100.
constexpr UInt8 PercentToLevel(SInt32 percent) { return UInt8(255 - (percent * 255) / 100); }

// ---- Copies and fills through masks ------------------------------------------------------

// Chooses the one-mask, two-mask or in-place form (mask a is the destination itself).
void CopyThroughMasks(const CObjectCache* c, const UInt8* s, UInt8* a, UInt8* b, UInt8* d, Boolean invert, Boolean twoMasks);
void CopyThroughMask(const CObjectCache* c, const UInt8* s, const UInt8* mask, UInt8* d, Boolean invert);
void CopyThroughTwoMasks(const CObjectCache* c, const UInt8* s, const UInt8* a, const UInt8* b, UInt8* d, Boolean invert);
void CopyThroughOwnMask(const CObjectCache* c, const UInt8* s, UInt8* d);
void FillLevelThroughMasks(const CObjectCache* c, SInt32 percent, UInt8* a, UInt8* b, UInt8* d, Boolean invert, Boolean twoMasks);
void FillLevelThroughMask(const CObjectCache* c, UInt8 level, const UInt8* mask, UInt8* d, Boolean invert);
void FillLevelThroughTwoMasks(const CObjectCache* c, UInt8 level, const UInt8* a, const UInt8* b, UInt8* d, Boolean invert);
void FillLevelThroughOwnMask(const CObjectCache* c, UInt8 level, UInt8* d);

// ---- Point operations on 8-bit planes ------------------------------------------------------

void BlendMasksXnor(const CObjectCache* c, UInt8* d, const UInt8* s);
void ScreenPlanes(const CObjectCache* c, const UInt8* a, UInt8* d);
void DarkenPlaneBy(const CObjectCache* c, const UInt8* a, UInt8* d);
void AddInverseProduct(const CObjectCache* c, const UInt8* a, UInt8* d);
void AddInverseProductOfTwo(const CObjectCache* c, const UInt8* a, const UInt8* b, UInt8* d);
void DifferencePlanes(const CObjectCache* c, const UInt8* a, const UInt8* b, UInt8* d);
void OverlayPlanes(const CObjectCache* c, const UInt8* a, const UInt8* b, UInt8* d);
void MinPlanes(const CObjectCache* c, const UInt8* s, UInt8* d);
void MaxPlanes(const CObjectCache* c, const UInt8* s, UInt8* d);
void ClearWhereNotAbove(const CObjectCache* c, const UInt8* s, UInt8* d);
void InvertPlane(const CObjectCache* c, UInt8* d);
void SwapBlackAndWhite(const CObjectCache* c, UInt8* d);
void MapPlaneThroughTable(const CObjectCache* c, const UInt8* s, UInt8* d, const UInt8 table[256]);
void AddToPlane(const CObjectCache* c, UInt8* d, UInt8 n);
void SubtractFromPlane(const CObjectCache* c, UInt8* d, UInt8 n);
void StretchPlaneContrast(const CObjectCache* c, const UInt8* s, UInt8* d, Boolean offsetForm, Boolean plainOutput, SInt32 offset);
void ClearBelowHalf(const CObjectCache* c, UInt8* d);
void ClearAboveHalf(const CObjectCache* c, UInt8* d);
// Every byte of height x row bytes, padding included.
void FillPlane(const CObjectCache* c, UInt8 value, UInt8* d);
void FillPlaneBorder(const CObjectCache* c, UInt8 value, UInt8* d, SInt32 m);
void FillPlaneTopAndBottom(const CObjectCache* c, UInt8 value, UInt8* d, SInt32 m);
void CopyPlane(const CObjectCache* c, const UInt8* s, UInt8* d);

// ---- Depth conversions ------------------------------------------------------------------

// Nibble v becomes 17v (ascending) or 255 - 17v; minOnly keeps the smaller of that and d.
void ExpandPlane4To8(const CObjectCache* c, const UInt8* s, UInt8* d, Boolean ascending, Boolean minOnly);
void ExpandPlane4To16(const CObjectCache* c, const UInt8* s, UInt16* d, Boolean ascending);
void ReducePlane16To8(const CObjectCache* c, const UInt16* s, UInt8* d);
void ReducePlane16To8InRect(const CObjectCache* c, const UInt16* s, UInt8* d, const Rect* r, SInt32 rowBytes16, SInt32 rowBytes8);
void ExpandPlane8To16(const CObjectCache* c, const UInt8* s, UInt16* d);
void MapPlane16ThroughTable(const CObjectCache* c, const UInt16* s, UInt16* d, const UInt16* table);
void BlendHeightPlaneByMask(const CObjectCache* c, UInt16* h, const UInt8* m);
// Channel 1, 2, 3: red, green, blue; any other value alpha.
void ExtractChannel(const CObjectCache* c, const UInt32* p, UInt8* d, SInt32 channel, Boolean invert);
void InsertChannel(const CObjectCache* c, const UInt8* s, UInt32* p, SInt32 channel);
void ScaleInverseByChannel(const CObjectCache* c, const UInt32* p, UInt8* d, SInt32 channel);

// ---- Measurements and tables ----------------------------------------------------------------

UInt32 SumPlane(const CObjectCache* c, const UInt8* s);
// Counts the values of the area inset by m; nothing (counts kept) for an absent plane.
void BuildPlaneHistogram(const CObjectCache* c, const UInt8* s, UInt32 counts[256], SInt32 m);
// 100 - the share of values above 80 in the inset area; 100 for an empty area.
SInt32 PlaneCoveragePercent(const CObjectCache* c, const UInt8* s, SInt32 m);
void FindHistogramRange(const CObjectCache* c, const UInt32 counts[256], UInt8* lo, UInt8* hi);
SInt32 FindHistogramPeak(const CObjectCache* c, const UInt32 counts[256], SInt32 start);
// The bounds of the values other than 255 in the rect-sized plane inset by m, moved by
// rect's top-left; empty (0,0,0,0) when there is none.
void FindMaskContentBounds(const CObjectCache* c, const UInt8* plane, Rect* out, SInt32 m, SInt32 rowBytes, const Rect* rect);
void ApplyLevels(CObjectCache* c, SInt32 lo, SInt32 hi, UInt8* plane);
void AutoLevels(CObjectCache* c, const UInt8* s, UInt8* d, const UInt32 counts[256]);
void BuildCurveTable(const CObjectCache* c, UInt8 table[256], SInt32 lo, SInt32 hi);
void BuildLevelsCurveTable(const CObjectCache* c, UInt8 table[256], SInt32 lo, SInt32 hi);
void BuildGainCurveTable(const CObjectCache* c, UInt8 table[256], SInt32 lo, SInt32 hi, Fixed gain, Boolean inverted);
void BuildTentTable(const CObjectCache* c, UInt8 table[256], SInt32 form, SInt32 centre);
void InvertLevelTable(const CObjectCache* c, UInt8 table[256]);
void AddNoiseToMask(const CObjectCache* c, UInt8* mask, SInt32 percent);

// The opacity plane of a style's opacity into world slot 3: the blend or pattern of its
// mask index between the start and end opacity, shaped by the edge profile.
void PaintOpacityRamp(CObjectCache* c, const OpacityInfo* opacity, SInt32 margin);
// The colour pattern painted by the last opacity ramp (0: none).
extern SInt16 gLastOpacityPattern;
// Set while masks are made for an output whose masks start black (pattern ramps swap).
extern UInt8 gMaskStartsBlack;
