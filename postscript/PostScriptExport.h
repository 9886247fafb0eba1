// Writing the current document into a PostScript or EPS file, in the program's own form
// or the Illustrator 5 form. The file is written beside its destination and renamed
// into place only when complete: a failed export never damages the file it replaces.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/files/Files.h"
#include "platform/quickdraw/Quickdraw.h"

#include <string>

enum class PostScriptForm { Program, Illustrator };

// fileType "EPSF" for an EPS file, "TEXT" for plain PostScript (the Illustrator form then
// claims no EPSF). noErr, or the first error of the writing or of putting the file in place.
// With selectionOnly only the selected objects are written, as a drag of them carries.
OSErr ExportDocumentPostScript(const std::string& path, OSType fileType, PostScriptForm form,
    Boolean selectionOnly = false);

// A part of the page (page coordinates, points) at scalePercent as an EPS file in the
// program's form: its bounding box is the part's size at that scale, and it shows the
// objects drawn at that scale, with the part's top-left corner at the box's, clipped to
// the box. paramErr for an empty part or a scale that is not positive; otherwise as
// ExportDocumentPostScript. The title is the file's name when empty.
OSErr ExportPageAreaEPS(const std::string& path, const Rect& part, SInt32 scalePercent, const std::string& title = {});
// The same to a file record, titled `title` (the file's name when null).
OSErr WriteDocumentEPS(FSSpec file, Rect part, SInt32 scalePercent, ConstStr255Param title);
