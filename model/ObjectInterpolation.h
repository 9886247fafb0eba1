// Blending two styled objects into a third: the result's shape lies between the two
// shapes and its style between the two styles at a given fraction. A library facility
// for text and panel objects (kinds 8 and 9); no command reaches it.
#pragma once

#include "model/ObjectKinds.h"

// Set while a blend runs with the option key held (the result is then not re-rendered).
extern UInt8 gBlendOptionKeyDown;

// t is Fixed: 0 gives A, 0x10000 gives B. Nothing happens when A or B is 0.
void InterpolateObjects(ObjectRecHandle a, ObjectRecHandle b, Fixed t, ObjectRecHandle result);
// The edge points (circle records: bounds, start angle forward, sweep and band) of r move
// num/den of the way from a to b; den <= 0 copies b. Other fields of r stay.
void InterpolateDistortionRecs(const DistortionRec* a, const DistortionRec* b, DistortionRec* r, SInt32 num,
    SInt32 den);
// r := a, then the thicknesses, fuzzinesses, opacity ramps and shadow offset move
// num/den of the way toward b (den <= 0: an exact copy of a).
void InterpolateStyleRecords(const StyleRecord* a, const StyleRecord* b, StyleRecord* r, SInt32 num, SInt32 den);
// Brings two shape records to the same structure (Bezier edges, curved edges, double
// edges) and reconciles their constraint bits; with `clear` both lose the constraints.
void MakeDistortionsCompatible(DistortionRec* a, DistortionRec* b, Boolean clear);
// Each side is a + product-rule(t, b - a), in the order left, right, top, bottom.
void InterpolateRectFixed(const Rect* a, const Rect* b, Fixed t, Rect* result);
// Copies p and q and gives 2·c1 − p and 2·c2 − q.
void ReflectFixedPoints(MyFixedPoint p, MyFixedPoint q, MyFixedPoint c1, MyFixedPoint c2, MyFixedPoint* outP,
    MyFixedPoint* outQ, MyFixedPoint* reflectedP, MyFixedPoint* reflectedQ);
// When the document holds exactly three live styled objects, the third takes ten steps
// from the first's style to the second's, redrawing after each.
void AnimateStyleBlend();
// a[1] / b[1] is a height fraction; the crossing of the current edge at that height
// comes back as the fraction a[1] / b[1] = (ratio >> 6) / 1024.
void EdgeCrossingFraction(SInt16 a[2], SInt16 b[2]);
