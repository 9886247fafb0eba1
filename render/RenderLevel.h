// The oversampling level an object is rendered at; a new level drops the object's render
// caches, which the next draw makes again at that level.
#pragma once

#include "model/ObjectRecords.h"

void SetObjectRenderLevel(ObjectRecHandle h, SInt16 rate);
