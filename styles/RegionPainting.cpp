#include "styles/RegionPainting.h"

const DistortionRec* gCurrentArcRecord = nullptr;
