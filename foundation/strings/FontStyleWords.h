// The style words of font names: a QuickDraw face reduced to the compact style set, and
// the set written as the words of font lists and PostScript font names.
#pragma once

#include "platform/core/MacTypes.h"

enum : UInt8 {
    kStyleSuffixBold = 1,
    kStyleSuffixItalic = 2,
    kStyleSuffixOutline = 4,
    kStyleSuffixShadow = 8,
    kStyleSuffixCondense = 16,
    kStyleSuffixExtend = 32,
};

// The compact set of a QuickDraw face; underline is dropped.
UInt8 QDStyleToSuffixStyle(SInt16 face);
// The words "Bold", "Ital", "Out", "Shad", "Cond", "Ext" for the bits present, in that
// order and run together, as a length-prefixed string.
void FontStyleSuffix(Str255 out, UInt8 styleBits);
