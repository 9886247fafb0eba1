// Sampling an envelope's curved edges into the edge tables before outlines are mapped.
#pragma once

#include "paths/DistortionRec.h"

void PrepareEnvelopeEdges(const DistortionRecF* recF);
