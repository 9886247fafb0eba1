// Switching the document's render scale for output: the page view is zoomed to the scale
// and the object caches are rendered again there (and, by the same call with the screen's
// percentage, back again afterwards).
#pragma once

#include "platform/core/MacTypes.h"
#include "documents/records/RecordServices.h"

