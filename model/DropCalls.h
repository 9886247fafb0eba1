// What a window of the program does with drops, as lower code reaches it: a document
// window installs the drop handlers, and an image file chosen elsewhere (a photo album)
// becomes an object's image as if it were dropped. The shell's drag and drop code fills
// both; while it is not linked nothing is installed or imported and noErr is answered.
#pragma once

#include "foundation/UpwardCall.h"
#include "model/ObjectRecords.h"
#include "platform/toolbox/MacWindows.h"

#include <string>

// Installs (or with `install` false removes) the drag tracking and receive handlers of a
// window.
OSErr InstallDragHandlers(WindowRef window, Boolean install);
// Makes the image file the image of the styled target's element being edited: the file
// goes into the document's package and image catalogue; the window redraws. `done` (may
// be null) is set when the image was placed.
OSErr ImportGraphicFileIntoWindow(WindowRef window, const std::string& path, ObjectRecHandle target, Boolean* done);

namespace lv {
extern UpwardCall<OSErr(WindowRef window, Boolean install)> install_drag_handlers_call;
extern UpwardCall<OSErr(WindowRef window, const std::string& path, ObjectRecHandle target, Boolean* done)>
    import_graphic_file_into_window_call;
}
