// Where an object was last rendered, as the image-fill placement reads it.
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there
#include "model/ObjectRecords.h"

