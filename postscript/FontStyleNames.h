// The style part of PostScript font names: a QuickDraw face reduced to the compact style
// set, and the set written as the words of font names.
//
// LV_STANDIN("postscript") FIXME: the least the object model needs; the PostScript writer completes its
// font-naming routines.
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
UInt8 StyleSuffixForFace(SInt16 face);
// The words "Bold", "Ital", "Out", "Shad", "Cond", "Ext" for the bits present, in that
// order, as a length-prefixed string.
void StyleSuffixWords(UInt8 styleSet, Str255 words);
