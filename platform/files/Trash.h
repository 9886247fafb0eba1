// Moving a file to the desktop's trash: the user's trash folder of the freedesktop.org
// layout ($XDG_DATA_HOME/Trash, its "files" and "info" folders), or for a file on another
// file system that file system's own trash (".Trash/$uid" or ".Trash-$uid" in its top
// folder), from which the desktop's file manager can put it back.
#pragma once

#include "platform/files/Files.h"

#include <string>

namespace lv {

// Moves the file or folder at `path` into the user's trash, with the record of where it
// came from and when. noErr; fnfErr when there is nothing at `path`; ioErr when no trash
// can take it (one that cannot be made, among others): the item then stays where it is.
// `trashedAs`, when given, receives the item's path in the trash.
[[nodiscard]] OSErr move_to_trash(const std::string& path, std::string* trashedAs = nullptr);

}
