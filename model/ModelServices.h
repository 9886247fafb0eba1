// What earlier folders may call in model/: the current object and document (with the
// document's template), the object list's counts and custom-path test, and the bounds of
// four points. A folder earlier in the subsystem order and in the engine includes this
// header (or ModelTypes.h for record types), never the inner headers; the libraries above
// include the inner headers they use.
#pragma once

#include "model/ModelTypes.h"
#include "model/CurrentObject.h"
#include "model/CurrentDocument.h"
#include "model/ObjectBounds.h"
#include "model/ObjectList.h"
#include "model/DocumentFileName.h"
