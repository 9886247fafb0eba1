// The custom path library: the 32 shape files (Illustrator path text) of the bundle's
// "CustomPaths" folder, read by number into a container panel's path or placed as a new
// path object.
// The shape files are made by resources/make_custom_paths.py and shipped in the bundle.
#pragma once

#include "model/ObjectKinds.h"
#include "platform/quickdraw/Quickdraw.h"

#include <string>

// The number of custom path files; gCustomPathIndex (EPSPathReader.h) picks one of them.
constexpr UInt32 kCustomPathCount = 32;

// The total image rectangle of the last object PlaceEPSPathsInRect placed.
extern Rect gPlacementRect;

// Parses the Illustrator path text into new path objects and moves the front-most (the
// last made) to the top-left corner of `rect`, a rectangle in global coordinates over the
// current document's page view (taken as page points without a document window). Its
// total image rectangle goes into gPlacementRect, the document is marked changed and its
// window redrawn. Text that makes no object changes nothing.
void PlaceEPSPathsInRect(Handle text, const Rect* rect);

// Reads the custom path file of gCustomPathIndex (an index of 32 or more is first reset
// to 0). With a panel the panel takes the path; otherwise the paths become new path
// objects and the front-most is placed at `rect` (global, 100, 100, 300, 300 when null:
// PlaceEPSPathsInRect). False
// when the file is missing or unreadable (silently) or does not fit in memory (with the
// out-of-memory alert).
Boolean LoadCustomPathLibrary(ObjectRecHandle object, const Rect* rect);

namespace lv {
// The file name of custom path `index` ("Cloud.ai" for 0); "" past the table.
std::string custom_path_file_name(UInt32 index);
// The custom path choice back to the first file.
void reset_custom_path_library();
}
