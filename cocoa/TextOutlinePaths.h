// Outline paths of a text object built by the Cocoa text layout.
//
// LV_STANDIN("cocoa") FIXME: the least the object model needs: the object's plain characters in its text
// record's font, one line per paragraph, without letter, word or line spacing, letter
// shapes or library distortion. The Cocoa text issue lays styled text out in the
// object's container.
#pragma once

#include "model/ObjectKinds.h"
#include "platform/core/Memory.h"

// The cached outline path of a text object from its laid-out text.
void MakeFlatPathFromCocoaText(ObjectRecHandle h);
// The outlines of the text's glyphs, each placed in the object's shape, stored into `path`
// (a CustomPathRecord handle) with the bounds of them all. While a glyph break is in
// progress only the glyph at the break's index is laid out. `path` is left as it was when
// no glyph has an outline (spaces only, empty text, no font).
void MakeCustomPathFromCocoaText(ObjectRecHandle h, Handle path, Boolean flag);
// The number of glyphs laid out for a text object (at most 1024); 0 for other objects.
SInt32 CountGlyphsInTextObject(ObjectRecHandle h);
