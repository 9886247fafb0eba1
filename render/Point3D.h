// A three-angle rotation and perspective projection of one 3D point in Fixed arithmetic
// (cast-shadow geometry, the trackball control), and small helpers of the rendering code.
#pragma once

#include "platform/core/FixMath.h"
#include "platform/quickdraw/Quickdraw.h"

// Angles in Fixed radians and their Fract sines and cosines.
extern Fixed gRotAngleA, gRotAngleB, gRotAngleC;
extern Fract gRotSinA, gRotCosA, gRotSinB, gRotCosB, gRotSinC, gRotCosC;
// The point (rotated in place; y is the depth axis of the projection) and its translation.
extern Fixed gPoint3DX, gPoint3DY, gPoint3DZ;
extern Fixed gTranslateX, gTranslateY, gTranslateZ;
extern SInt32 gViewerDistance;
extern SInt32 gProjectedH, gProjectedV;

void ComputeRotationSines();
void RotatePoint3D();
// Rotates, translates and projects the point. A point in the viewer's plane (depth 0)
// is projected as if it lay 1/65536 in front of it, and the result saturates.
void ProjectRotatedPoint3D();
void ProjectTranslatedPoint3D();

// Replaces the block by one of count x size bytes holding the old contents; false (the
// old block kept) without memory.
Boolean GrowPtrArray(Ptr* block, SInt32 count, SInt32 size);
// The largest distance between corresponding corners of the two rectangles.
SInt32 MaxCornerDistance(const Rect* a, const Rect* b);
// Appends the character unless the string holds 255 already.
void AppendCharToString(Str255 s, UInt8 c);
// True for 2000 to 32499, the picture numbers of the image browser's list.
Boolean IsBrowserPictureNumber(SInt16 n);
Boolean IsQuitAllowed();
Boolean AlwaysFalse();
