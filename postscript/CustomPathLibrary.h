// The custom path library: the 32 shape files (Illustrator path text) of the bundle's
// "CustomPaths" folder, read by number into a container panel's path or placed as a new
// path object.
// The shape files are made by resources/make_custom_paths.py and shipped in the bundle.
// LV_STANDIN("postscript") FIXME: a shape placed without a panel lands at the rectangle in
// page points (the mapping from the zoomed view into the page comes with PlaceEPSPathsInRect).
#pragma once

#include "model/ObjectKinds.h"
#include "platform/quickdraw/Quickdraw.h"

#include <string>

// The number of custom path files; gCustomPathIndex (EPSPathReader.h) picks one of them.
constexpr UInt32 kCustomPathCount = 32;

// Reads the custom path file of gCustomPathIndex (an index of 32 or more is first reset
// to 0). With a panel the panel takes the path; otherwise the paths become new path
// objects and the front-most is placed at `rect` (100, 100, 300, 300 when null). False
// when the file is missing or unreadable (silently) or does not fit in memory (with the
// out-of-memory alert).
Boolean LoadCustomPathLibrary(ObjectRecHandle object, const Rect* rect);

namespace lv {
// The file name of custom path `index` ("Cloud.ai" for 0); "" past the table.
std::string custom_path_file_name(UInt32 index);
// The custom path choice back to the first file.
void reset_custom_path_library();
}
