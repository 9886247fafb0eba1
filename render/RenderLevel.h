// The oversampling level an object is rendered at; a new level drops the object's render
// caches, which the next draw makes again at that level.
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there
#include "model/ObjectRecords.h"

