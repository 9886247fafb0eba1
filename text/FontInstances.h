// Font variations and named instances of a style's font.
//
// A variable font's axes take the values a style gives them; a static design has none.
// FIXME: named instances of variable fonts are not offered (ATSUCountFontInstances
// answers none), so an instance index other than 32767 sets no values and a style off
// the defaults matches no instance.
#pragma once

#include "platform/fonts/ATSUnicode.h"

constexpr SInt16 kFontDefaultInstance = 32767;

// Sets the style's variation values for the instance (32767: every axis of the font at
// its default, its earlier values cleared; a negative index sets none) and then its
// font. The font's status is returned.
OSStatus ApplyFontInstance(ATSUStyle style, ATSUFontID font, SInt16 instanceIndex);
// The style's font and the index of the named instance its variation values match:
// 32767 when they are all the defaults (or the font has no axes), -1 when they match none.
OSStatus GetStyleFontInstance(ATSUStyle style, ATSUFontID* font, SInt16* instanceIndex);
