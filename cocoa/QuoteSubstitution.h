// Typographic quotation marks while the user types in the styled-text editor: a straight
// mark typed or pasted becomes the opening or closing curly mark its neighbour calls for,
// a quote typed over one selected quotation mark cycles it (“ → ” → " → “, ‘ → ’ → ' → ‘),
// and a curly mark typed on its own becomes the straight one.
#pragma once

#include "platform/appkit/AttributedString.h"

#include <optional>
#include <string>
#include <string_view>

// What replaces `range` of `text` when the user types or pastes `replacement` there, or
// nothing when the replacement goes in as it is.
std::optional<std::u16string> SubstituteQuotes(std::u16string_view text, NSRange range, std::u16string_view replacement);
