// The PostScript writer as painting and picture code reaches it while output is being
// written (gPSOutputActive, gPrintSession in foundation/OutputState.h). The writer fills
// each call when it is linked into the program; until then nothing is written.
#pragma once

#include "foundation/UpwardCall.h"
#include "platform/core/Memory.h"

// Writes the current object (its main parts, its shadow or both); endFlag is passed to
// every path written; clipOnly writes the outline as a clip and paints nothing.
void WriteObjectAsPostScript(Boolean drawMain, Boolean drawShadow, Boolean endFlag, Boolean clipOnly);
// Appends a handle of PostScript text to the printing session's spool (noErr while no
// writer is installed).
OSStatus PMSessionPostScriptHandle(UInt32 session, Handle postScript);

namespace lv {
extern UpwardCall<void(Boolean, Boolean, Boolean, Boolean)> write_object_as_postscript;
extern UpwardCall<OSStatus(UInt32, Handle)> session_postscript_handle;
}
