// Closing the current document from the window layer (the close box, the page view's
// close request). The File menu's close carries it out and installs itself in the slot;
// with nothing installed nothing is closed.
#pragma once

#include "foundation/UpwardCall.h"
#include "platform/core/MacTypes.h"

// 1 when the current document was closed, 0 otherwise (nothing closed, nothing lost). A
// changed document is closed only after the user saved it or chose not to.
SInt16 CloseFrontDocument();

namespace lv {
extern UpwardCall<SInt16()> close_front_document;
}
