// The oversampling level an object is rendered at.
//
// LV_STANDIN("render") FIXME: the least the memory estimates need; the renderer completes it (dropping the
// object's render caches when the level changes).
#pragma once

#include "model/ObjectRecords.h"

void SetObjectRenderLevel(ObjectRecHandle h, SInt16 rate);
