// Font variations and named instances of a style's font.
//
// A variable font's axes take the values a style gives them; a static design has none.
// A named instance (a font's 'fvar' instance, "Semi Bold") is a set of those values; its
// index counts from 0 in the font's order, and 32767 stands for the plain design (every
// axis at its default).
#pragma once

#include "platform/fonts/ATSUFontFeatures.h"
#include "platform/fonts/ATSUnicode.h"

constexpr SInt16 kFontDefaultInstance = 32767;

// Sets the style's variation values for the instance (32767: every axis of the font at
// its default; another index: the named instance's values, up to 32 axes; either way its
// earlier values cleared; a negative index or one the font lacks sets none) and then its
// font. The font's status is returned.
OSStatus ApplyFontInstance(ATSUStyle style, ATSUFontID font, SInt16 instanceIndex);
// The style's font and the index of the first named instance its variation values match;
// otherwise 32767 when they are all the defaults (or the font has no axes), -1 when they
// match nothing.
OSStatus GetStyleFontInstance(ATSUStyle style, ATSUFontID* font, SInt16* instanceIndex);

namespace lv {
// Whether the font's default axis values are those of one of its named instances (the
// font menu then lists the instance and not the plain design).
Boolean plain_design_is_named_instance(ATSUFontID font);
}
