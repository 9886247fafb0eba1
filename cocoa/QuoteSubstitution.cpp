#include "cocoa/QuoteSubstitution.h"

namespace {

constexpr char16_t kSingle = u'\'', kDouble = u'"';
constexpr char16_t kOpenSingle = 0x2018, kCloseSingle = 0x2019, kOpenDouble = 0x201C, kCloseDouble = 0x201D;

bool is_quote(char16_t c)
{
    return c == kSingle || c == kDouble || c == kOpenSingle || c == kCloseSingle || c == kOpenDouble
        || c == kCloseDouble;
}

// White space and line breaks, as a word ends.
bool is_space(char16_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The mark a selected quotation mark turns into; 0 for any other character.
char16_t cycled(char16_t c)
{
    switch (c) {
    case kOpenDouble: return kCloseDouble;
    case kOpenSingle: return kCloseSingle;
    case kCloseDouble: return kDouble;
    case kCloseSingle: return kSingle;
    case kSingle: return kOpenSingle;
    case kDouble: return kOpenDouble;
    default: return 0;
    }
}

}

std::optional<std::u16string> SubstituteQuotes(std::u16string_view text, NSRange range, std::u16string_view replacement)
{
    // A quote typed over one selected quotation mark cycles the mark. Any other character
    // typed over it replaces it as typing does.
    if (replacement.size() == 1 && range.length == 1 && is_quote(replacement[0]) && range.location < text.size()) {
        if (const char16_t next = cycled(text[range.location]))
            return std::u16string(1, next);
    }
    if (replacement.empty())
        return std::nullopt;
    std::optional<std::u16string> changed;
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        const char16_t ch = replacement[i];
        std::optional<char16_t> prev;
        if (i > 0)
            prev = replacement[i - 1];
        else if (range.location > 0 && range.location <= text.size())
            prev = text[range.location - 1];
        char16_t to = 0;
        if (ch == kSingle || ch == kDouble) {
            const bool single = ch == kSingle;
            if (!prev || is_space(*prev))
                to = single ? kOpenSingle : kOpenDouble;
            else if (*prev == kOpenDouble)
                to = single ? kOpenSingle : kCloseDouble;
            else if (*prev == kOpenSingle && !single)
                to = kOpenDouble;
            else
                to = single ? kCloseSingle : kCloseDouble;
        } else if (i == 0 && replacement.size() == 1) {
            // A curly mark typed on its own (from the keyboard) goes in straight.
            if (ch == kOpenSingle || ch == kCloseSingle)
                to = kSingle;
            else if (ch == kOpenDouble || ch == kCloseDouble)
                to = kDouble;
        }
        if (to) {
            if (!changed)
                changed = std::u16string(replacement);
            (*changed)[i] = to;
        }
    }
    return changed;
}
