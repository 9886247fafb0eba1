// What earlier folders may call in model/. A folder earlier in the subsystem order
// includes this header (or ModelTypes.h for record types), never the inner headers.
#pragma once

#include "model/ModelTypes.h"
#include "model/CurrentObject.h"
#include "model/ObjectBounds.h"
#include "model/ObjectList.h"
#include "model/CurrentDocument.h"
#include "model/DocumentFileName.h"
