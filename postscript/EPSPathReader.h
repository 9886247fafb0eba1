// Reading the path geometry of Illustrator-style EPS text (the files the EPS writer makes
// in its Illustrator form, and the shape files among the program's resources) into path
// objects, or into the new path of an existing object. Only geometry is read: colours,
// widths, text and images are stepped over; of the painting only the fact that a path is
// filled survives (gNewPathFilled).
//
// The text is outside input: every read is bounded by the text, numbers saturate instead
// of overflowing, and a text of any shape ends the parse normally.
#pragma once

#include "model/ObjectKinds.h"
#include "platform/core/Memory.h"

#include <span>
#include <vector>

// Set once a filling operator was read in the text being parsed.
extern UInt8 gNewPathFilled;
extern UInt32 gCustomPathIndex;
extern UInt32 gContourIndex;

// Parses the text the reader was set up on; with no target every group and the end make
// new path objects, with a target the last path replaces the target's path. Returns 1.
SInt16 ParseEPSPathText(ObjectRecHandle target);
SInt16 ImportEPSPathsFromHandle(ObjectRecHandle target, Handle text);
void LoadEPSPathsIntoObject(ObjectRecHandle object, Handle text, const Rect* rect);
UInt32 ReadFileLong(SInt16 refNum);
UInt16 ReadFileWord(SInt16 refNum);
UInt8 ReadFileByte(SInt16 refNum);

namespace lv {

struct EPSPathNode {
    UInt16 kind;    // 1 move, 2 line end, 3 curve end, 4 and 5 control points, 6 close
    bool appended;  // the lower-case operator's flag
    Fixed h, v;
};

// What a parse makes: one node list per object, and whether a fill was read.
struct EPSPathParse {
    std::vector<std::vector<EPSPathNode>> objects;
    bool filled = false;
};

// The parser over bytes, without touching the document.
EPSPathParse parse_eps_paths(std::span<const char> text);

}
