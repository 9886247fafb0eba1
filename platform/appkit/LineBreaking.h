// Where text may break: line-break opportunities and word boundaries from ICU, and
// hyphenation points of English words from libhyphen's patterns.
#pragma once

#include "platform/core/MacTypes.h"

#include <string_view>
#include <vector>

namespace lv {

// One flag per character: true where a line may break before it (index 0 is false).
std::vector<bool> line_break_opportunities(std::u16string_view text);
// The next word boundary after `index` (the text's length at the end).
UInt32 next_word_boundary(std::u16string_view text, UInt32 index);
// The word boundary at or before `index` (0 at the start).
UInt32 previous_word_boundary(std::u16string_view text, UInt32 index);
// Offsets inside `word` before which a hyphen may be put, ascending; empty for words
// that are not plain letters or when no patterns are installed.
std::vector<UInt32> hyphenation_points(std::u16string_view word);

}
