// Font variations and named instances of a style's font.
//
// The installed fonts the font registry serves are static designs: they have no
// variation axes and no named instances, so every style stands for its font's plain
// design (instance 32767).
#pragma once

#include "platform/fonts/ATSUnicode.h"

constexpr SInt16 kFontDefaultInstance = 32767;

// Sets the style's variation values for the instance (32767: the axes' defaults; a
// negative index sets none) and then its font. The font's status is returned.
OSStatus ApplyFontInstance(ATSUStyle style, ATSUFontID font, SInt16 instanceIndex);
// The style's font and the index of the named instance its variation values match:
// 32767 when they are all the defaults, -1 when they match none.
OSStatus GetStyleFontInstance(ATSUStyle style, ATSUFontID* font, SInt16* instanceIndex);
