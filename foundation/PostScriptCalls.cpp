/*
 * Forwards two PostScript calls through slots that a higher layer fills, so that painting and
 * picture code needs no link to the writer itself.
 */
#include "foundation/PostScriptCalls.h"

lv::UpwardCall<void(Boolean, Boolean, Boolean, Boolean)> lv::write_object_as_postscript;
lv::UpwardCall<OSStatus(UInt32, Handle)> lv::session_postscript_handle;

void WriteObjectAsPostScript(Boolean drawMain, Boolean drawShadow, Boolean endFlag, Boolean clipOnly)
{
    lv::write_object_as_postscript(drawMain, drawShadow, endFlag, clipOnly);
}

OSStatus PMSessionPostScriptHandle(UInt32 session, Handle postScript)
{
    return lv::session_postscript_handle(session, postScript);
}
