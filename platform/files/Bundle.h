// Where the program finds its bundle resources: the installed share/lettrovane/ folder
// beside the executable's folder (build/share/lettrovane in the build tree).
#pragma once

#include <string>

namespace lv {
constexpr const char* kApplicationResourceFileName = "Lettrovane.rsrc";

// The bundle folder: the override set for tests, else $LETTROVANE_BUNDLE_DIR, else the
// first share/lettrovane/ found beside the executable's folder or one of its ancestors.
// "" when none exists.
std::string bundle_directory();
// Sets (or with "" clears) the override.
void set_bundle_directory(const std::string& path);
// The program's compiled resource file inside the bundle folder.
std::string application_resource_path();
// The bundle resource "name.type" as a path, "" when the bundle folder or the file does
// not exist. The name is taken as one file name: a name with a folder separator or a
// leading dot finds nothing.
std::string bundle_resource_path(const std::string& name, const std::string& type);
}
