// Where text may break: line-break opportunities and word boundaries from ICU, and
// hyphenation points of English words from libhyphen's patterns.
#pragma once

#include "platform/core/MacTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace lv {

// One flag per character: true where a line may break before it (index 0 is false).
std::vector<bool> line_break_opportunities(std::u16string_view text);
// The next word boundary after `index` (the text's length at the end).
UInt32 next_word_boundary(std::u16string_view text, UInt32 index);
// The word boundary at or before `index` (0 at the start).
UInt32 previous_word_boundary(std::u16string_view text, UInt32 index);
// Whether the character is a letter or a digit (the alphanumeric set).
bool is_alphanumeric(char16_t c);
// Whether the character is a lower-case letter.
bool is_lowercase(char16_t c);
// The upper-case form of a string (its length may differ: "ß" becomes "SS").
std::u16string uppercase(std::u16string_view text);
// Offsets inside `word` before which a hyphen may be put, ascending; empty for words
// that are not plain letters or when no patterns are installed.
std::vector<UInt32> hyphenation_points(std::u16string_view word);

}
