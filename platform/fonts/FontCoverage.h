// What a face covers: the characters its character map reaches and how much of a
// language's letters it has (fontconfig's orthographies). Worked out once per face and
// kept, since browsers ask at every redraw and the Font menu for every face.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/fonts/FontRegistry.h"

#include <string_view>

namespace lv {

// The characters (code points) the face maps to glyphs; 0 for a face not read from a
// font file.
UInt32 mapped_character_count(const Font& font);
// How many letters of a language ("en", "ar", "zh-tw", as fontconfig names them) the
// face has, and how many the language has; 0 for a language fontconfig does not know.
UInt32 language_coverage(const Font& font, std::string_view language);
UInt32 language_size(std::string_view language);

}
