// Bounds of objects, of the selection and of point sets (view space).
#pragma once

#include "foundation/geometry/FixedPoint.h"
#include "model/ObjectKinds.h"

// Union of the totalImageRect of the selected live objects other than group markers;
// (0, 0, 0, 0) and false when nothing qualifies.
Boolean GetSelectedObjectsBounds(Rect* bounds);
// Union over all (or the selected) objects, each outermost group once; kind 6 only with
// its flag. The rectangle is left unchanged when nothing qualifies.
void UnionObjectBounds(Rect* bounds, Boolean all, Boolean includeFrames);
void GetObjectBoundsWithStates(ObjectRecHandle h, Rect* bounds);
void UnionAlternateStateBounds(ObjectRecHandle h, Rect* bounds);
void GetFirstStateBounds(ObjectRecHandle h, Rect* bounds);
void UnionButtonFirstStateBounds(SInt32 buttonIndex, Rect* bounds);
void UnionGroupMemberBounds(ObjectRecHandle beginMarker, Rect* bounds, ObjectRecHandle* endMarker);
// The smallest Rect holding the four points.
void BoundsOfFourPoints(Rect* bounds, Point a, Point b, Point c, Point d);
Boolean MatchesCachedObjectBounds(ObjectRecHandle h, const MyFixedRect* bounds);
Boolean IsCacheBypassMode();
