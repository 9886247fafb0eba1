// What a face covers: the number of characters its character map reaches. Counted once
// per face and kept, since browsers ask at every redraw.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/fonts/FontRegistry.h"

namespace lv {

// The characters (code points) the face maps to glyphs; 0 for a face not read from a
// font file.
UInt32 mapped_character_count(const Font& font);

}
