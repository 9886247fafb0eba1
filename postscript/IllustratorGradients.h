// Blends in the Illustrator 5 form: the gradient definitions of the setup and the paint
// operator that ends each blended path.
#pragma once

#include "platform/core/MacTypes.h"

// The gradient definitions of the document's blends, in the setup.
// FIXME: no gradient definitions yet; blended parts are written in their flat colour.
void WriteGradientDefinitions();
// The paint operator at the end of a path: the part's gradient instance when its fill is
// a blend, else the plain Illustrator paint operator.
void WriteGradientPaint(SInt32 paintKind, Boolean shadowPass, Boolean closed);
