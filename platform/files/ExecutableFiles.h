// Whether a file is a program: what the editor never hands to the desktop's handler for
// files, which would run it.
#pragma once

#include <string>

namespace lv {

// True when the path (links followed) names an item with any of its execute bits set, or
// when it cannot be looked at.
bool file_is_executable(const std::string& path);

}
