// The printing session's side of the output state (foundation/OutputState.h holds the
// flags every painting level reads): the PostScript handed to the session.
//
// LV_STANDIN("postscript") FIXME: the least the object model needs; the printing code of the output subsystem
// sets these and sends PostScript to the printer.
#pragma once

#include "foundation/OutputState.h"
#include "platform/core/MacTypes.h"
#include "platform/core/Memory.h"

#include <string>

// Sends a handle of PostScript text to the printing session; 0 or an error code.
OSStatus PMSessionPostScriptHandle(UInt32 session, Handle postScript);

namespace lv {
// The PostScript handed to the printing session so far, for tests.
const std::string& printed_postscript();
void reset_printed_postscript();
// Back to no printing under way: the output state cleared and nothing printed.
void reset_printing_state();
}
