// Writing the path engine's node list into the PostScript being produced.
//
// LV_STANDIN("postscript") FIXME: the least the object model needs: path operators into an in-memory stream.
// The PostScript writer completes it (the output stream, the program's procedure set,
// paint operators from the two flags, the page transform).
#pragma once

#include "platform/core/MacTypes.h"

#include <string>

// Set while PostScript output is being produced (export or printing): outlines built for
// drawing are then written out as they are made.
extern UInt8 gPostScriptOutputActive;

// Writes the current node list as PostScript path operators (moveto, lineto, curveto,
// closepath) while gPostScriptOutputActive is set; nothing otherwise. The flags choose
// how the path is painted; the two other arguments are zero.
void WriteObjectAsPostScript(Boolean fillFlag, Boolean strokeFlag, SInt32 zero1, SInt32 zero2);

namespace lv {
// The PostScript written so far, for tests.
const std::string& object_postscript();
void reset_object_postscript();
}
