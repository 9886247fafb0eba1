// Options of the web export that the object model reads while it numbers button series.
//
// LV_STANDIN("export") FIXME: the least the object model needs; the web export's option dialog sets it.
#pragma once

#include "platform/core/MacTypes.h"

// All button series share one number (one rollover image for the page).
extern UInt8 gWebExportMergeButtonSeries;
