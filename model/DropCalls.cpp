/*
 * Forwards two window requests through replaceable call slots, so callers need no link to the code
 * that fills them.
 */
#include "model/DropCalls.h"

lv::UpwardCall<OSErr(WindowRef, Boolean)> lv::install_drag_handlers_call;
lv::UpwardCall<OSErr(WindowRef, const std::string&, ObjectRecHandle, Boolean*)> lv::import_graphic_file_into_window_call;

OSErr InstallDragHandlers(WindowRef window, Boolean install) { return lv::install_drag_handlers_call(window, install); }

OSErr ImportGraphicFileIntoWindow(WindowRef window, const std::string& path, ObjectRecHandle target, Boolean* done)
{
    // Cleared first, so the caller reads false when the slot is empty.
    if (done)
        *done = false;
    return lv::import_graphic_file_into_window_call(window, path, target, done);
}
