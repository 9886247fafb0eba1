/*
 * Asks ICU for line breaks, word boundaries, character classes and upper case, and libhyphen for
 * hyphenation points. The three boundary functions follow one path: iterator() gives the shared
 * ICU iterator, IteratorText points it at the caller's text, and the function then moves it. The
 * iterators are static and keep a position, so each call sets its text afresh and two calls must
 * not overlap. When ICU or the hyphenation patterns cannot be loaded, the answer is a neutral one:
 * no breaks, or an end of the text.
 */
#include "platform/appkit/LineBreaking.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <hyphen.h>

#include <memory>
#include <string>

namespace lv {
namespace {

// Creating an ICU iterator loads its rules; one of each kind serves the whole run.
icu::BreakIterator* iterator(bool words)
{
    static std::unique_ptr<icu::BreakIterator> lines, wordIt;
    auto& slot = words ? wordIt : lines;
    // A failed creation leaves the slot empty, so the next call tries again and callers must be
    // ready for null.
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        slot.reset(words ? icu::BreakIterator::createWordInstance(icu::Locale::getUS(), status)
                         : icu::BreakIterator::createLineInstance(icu::Locale::getUS(), status));
        if (U_FAILURE(status))
            slot.reset();
    }
    return slot.get();
}

// Gives the iterator the text without copying it. (An iterator given a UnicodeString
// copies all of it, even an alias: asking for one word boundary of a long text then costs
// the whole text, and counting its words costs its length squared.)
class IteratorText {
public:
    IteratorText(icu::BreakIterator* it, std::u16string_view text)
    {
        UErrorCode status = U_ZERO_ERROR;
        // The characters are read in place, so the view's storage must last as long as the
        // iterator is being moved over it.
        m_text = utext_openUChars(nullptr, text.data(), int64_t(text.size()), &status);
        if (U_SUCCESS(status) && m_text)
            it->setText(m_text, status);
        m_ok = U_SUCCESS(status) && m_text;
    }
    ~IteratorText()
    {
        if (m_text)
            utext_close(m_text);
    }
    IteratorText(const IteratorText&) = delete;
    IteratorText& operator=(const IteratorText&) = delete;
    bool ok() const { return m_ok; }

private:
    UText* m_text = nullptr;
    bool m_ok = false;
};

}

std::vector<bool> line_break_opportunities(std::u16string_view text)
{
    std::vector<bool> breaks(text.size(), false);
    icu::BreakIterator* it = iterator(false);
    if (!it)
        return breaks;
    IteratorText given(it, text);
    if (!given.ok())
        return breaks;
    // The iterator starts at index 0, so the first next() already passes it. The boundary at the
    // very end has no character to mark: "ab cd" has boundaries 3 and 5, and only flag 3 is set.
    for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next())
        if (b > 0 && std::size_t(b) < text.size())
            breaks[std::size_t(b)] = true;
    return breaks;
}

UInt32 next_word_boundary(std::u16string_view text, UInt32 index)
{
    icu::BreakIterator* it = iterator(true);
    if (!it || index >= text.size())
        return UInt32(text.size());
    IteratorText given(it, text);
    if (!given.ok())
        return UInt32(text.size());
    // following() looks strictly after the index: in "foo bar", 0 gives 3 and 3 gives 4.
    const int32_t b = it->following(int32_t(index));
    return b == icu::BreakIterator::DONE ? UInt32(text.size()) : UInt32(b);
}

UInt32 previous_word_boundary(std::u16string_view text, UInt32 index)
{
    icu::BreakIterator* it = iterator(true);
    if (!it || index == 0)
        return 0;
    if (index > text.size())
        index = UInt32(text.size());
    IteratorText given(it, text);
    if (!given.ok())
        return 0;
    // preceding() looks strictly before the index, so an index already on a boundary must be
    // answered first. In "foo bar", 5 gives 4 and 4 stays 4.
    if (it->isBoundary(int32_t(index)))
        return index;
    const int32_t b = it->preceding(int32_t(index));
    return b == icu::BreakIterator::DONE ? 0 : UInt32(b);
}

bool is_alphanumeric(char16_t c) { return u_isalnum(c); }
bool is_lowercase(char16_t c) { return u_islower(c); }

std::u16string uppercase(std::u16string_view text)
{
    icu::UnicodeString s(text.data(), int32_t(text.size()));
    s.toUpper(icu::Locale::getEnglish());
    return std::u16string(reinterpret_cast<const char16_t*>(s.getBuffer()), std::size_t(s.length()));
}

std::vector<UInt32> hyphenation_points(std::u16string_view word)
{
    // The first call settles this for the run: when neither file loads, null is kept and later
    // calls find no points.
    static HyphenDict* dict = [] {
        for (const char* path : { "/usr/share/hyphen/hyph_en_US.dic", "/usr/share/hyphen/hyph_en.dic" })
            if (HyphenDict* d = hnj_hyphen_load(path))
                return d;
        return static_cast<HyphenDict*>(nullptr);
    }();
    std::vector<UInt32> points;
    if (!dict || word.size() < 5 || word.size() > 60)
        return points;
    std::string lower;
    for (char16_t c : word) {
        if (c >= u'A' && c <= u'Z')
            lower += char(c - u'A' + 'a');
        else if (c >= u'a' && c <= u'z')
            lower += char(c);
        else
            return points; // letters of plain English words only
    }
    std::vector<char> hyphens(lower.size() + 5, 0);
    char** rep = nullptr;
    int* pos = nullptr;
    int* cut = nullptr;
    if (hnj_hyphen_hyphenate2(dict, lower.c_str(), int(lower.size()), hyphens.data(), nullptr, &rep, &pos, &cut) == 0) {
        // Odd values allow a hyphen after that letter; keep two letters before and three after.
        for (std::size_t i = 1; i + 3 < lower.size() + 0; ++i)
            if ((hyphens[i] & 1) && i + 1 >= 2 && lower.size() - (i + 1) >= 3)
                points.push_back(UInt32(i + 1));
    }
    if (rep) {
        for (std::size_t i = 0; i < lower.size(); ++i)
            free(rep[i]);
        free(rep);
    }
    free(pos);
    free(cut);
    return points;
}

}
