// Writing the current document into a PostScript or EPS file, in the program's own form
// or the Illustrator 5 form. The file is written beside its destination and renamed
// into place only when complete: a failed export never damages the file it replaces.
#pragma once

#include "platform/core/MacTypes.h"

#include <string>

enum class PostScriptForm { Program, Illustrator };

// fileType "EPSF" for an EPS file, "TEXT" for plain PostScript (the Illustrator form then
// claims no EPSF). noErr, or the first error of the writing or of putting the file in place.
// With selectionOnly only the selected objects are written, as a drag of them carries.
OSErr ExportDocumentPostScript(const std::string& path, OSType fileType, PostScriptForm form,
    Boolean selectionOnly = false);
