/*
 * Starts the shared polygon record as a hexagon with fraction 0.
 */
#include "paths/PolygonTween.h"

PolygonTweenRec gPolygonTween { 0, 0, 0, 0, 0, 6, 6, 7 };
