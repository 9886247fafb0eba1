// The ratio by which the text outline builder scales character heights within an
// envelope band: denominator then numerator, 100/100 (no scaling) unless the builder sets
// them for the text it is building. The envelope mapping reads them for the depth of a
// circle quadrilateral's band; a denominator of 0 counts as 100.
#pragma once

#include "styles/StyleServices.h"  // what other folders call here is declared there

#include "platform/core/MacTypes.h"

namespace lv {
// Back to 100/100.
void reset_text_height_ratio();
}
