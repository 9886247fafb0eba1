// Spelling over hunspell and the installed English dictionary: whether a word is spelled
// right, the words it may have meant, and the misspelled words of a range of text. The
// dictionary is loaded on the first question, not at start-up. Without a dictionary every
// word counts as spelled right (nothing is marked).
#pragma once

#include "platform/appkit/AttributedString.h"

#include <string>
#include <string_view>
#include <vector>

namespace lv::spelling {

// Whether a dictionary could be loaded (loads it).
bool available();
// Whether `word` is spelled right; words without letters (numbers) always are.
bool check_word(std::u16string_view word);
// The dictionary's suggestions for a misspelled word, best first.
std::vector<std::u16string> suggestions(std::u16string_view word);
// The misspelled words of `text` that lie in `range` (a word that reaches into the range
// counts whole), in order.
std::vector<NSRange> misspelled_words(std::u16string_view text, NSRange range);
// The first misspelled word at or after `from`, going round to the start of the text
// once; the empty range at the text's length when there is none.
NSRange next_misspelled_word(std::u16string_view text, UInt32 from);
// Words the user told the checker to take as spelled right, for this run.
void ignore_word(std::u16string_view word);
void forget_ignored_words();

}
