// Arc band helpers of the shape records and the node count of the working path.
#pragma once

#include "foundation/FixedPoint.h"
#include "paths/DistortionRec.h"

// The inset angle (Fixed degrees) that a band of width t subtends on a circle of size R.
void ArcBandAngle(Fixed* result, Fixed R, Fixed t);
// Narrows an arc record's start and extent by the angle its band thickness subtends
// (records with an extent of 360 or more are left alone).
void InsetArcAnglesForThicknessF(DistortionRecF* recF);
// Nodes of the working path, counted along its links.
SInt32 CountOutlineNodes();
