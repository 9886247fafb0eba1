// Spelling against the installed English dictionary.
#include "platform/appkit/SpellChecker.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::u16string word_at(std::u16string_view text, NSRange r) { return std::u16string(text.substr(r.location, r.length)); }

TEST(SpellChecker, FindsTheMisspelledWordsOfARange)
{
    ASSERT_TRUE(lv::spelling::available()) << "hunspell-en-us is installed by scripts/install-deps";
    // The number, the word with a curly apostrophe and the one in curly quotes must pass; just the
    // two misspelled words are expected.
    const std::u16string text = u"This sentense has a mispelled word, 1234 and don\u2019t \u201cquoted\u201d words.";
    std::vector<std::u16string> found;
    for (const NSRange& r : lv::spelling::misspelled_words(text, { 0, UInt32(text.size()) }))
        found.push_back(word_at(text, r));
    EXPECT_EQ(found, (std::vector<std::u16string> { u"sentense", u"mispelled" }));
    // A word reaching into the range counts whole; words outside it are not looked at.
    const auto inside = lv::spelling::misspelled_words(text, { 8, 2 });
    // Offsets 8 and 9 lie inside "sentense", which starts at 5; the whole word is reported, not
    // the two letters.
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(word_at(text, inside[0]), u"sentense");
    // 36 to 45 covers "1234 and d", ending inside a word that is spelled right.
    EXPECT_TRUE(lv::spelling::misspelled_words(text, { 36, 10 }).empty());
}

TEST(SpellChecker, SuggestsAndIgnoresWords)
{
    ASSERT_TRUE(lv::spelling::available());
    const auto s = lv::spelling::suggestions(u"recieve");
    EXPECT_NE(std::find(s.begin(), s.end(), u"receive"), s.end());
    EXPECT_FALSE(lv::spelling::check_word(u"Lettrovane"));
    lv::spelling::ignore_word(u"Lettrovane");
    EXPECT_TRUE(lv::spelling::check_word(u"Lettrovane"));
    // Ignored words are kept by the checker itself, so this one could still be accepted in later
    // tests if not cleared here.
    lv::spelling::forget_ignored_words();
    EXPECT_FALSE(lv::spelling::check_word(u"Lettrovane"));
    // Words in scripts the English dictionary does not cover are not held against it.
    EXPECT_TRUE(lv::spelling::check_word(u"\u65e5\u672c"));
    EXPECT_TRUE(lv::spelling::check_word(u"\u043f\u0440\u0438\u0432\u0435\u0442"));
}

TEST(SpellChecker, NextMisspelledWordGoesRoundOnce)
{
    ASSERT_TRUE(lv::spelling::available());
    const std::u16string text = u"frist word, then secnd word";
    struct Case {
        UInt32 from;
        const char16_t* expected;
    };
    // "frist" is at 0 to 4 and "secnd" at 17 to 21. From 5 the second is next; from 22 no
    // misspelled word follows, so the search goes on from the start.
    for (const Case& c : { Case { 0, u"frist" }, Case { 5, u"secnd" }, Case { 22, u"frist" } }) {
        const NSRange r = lv::spelling::next_misspelled_word(text, c.from);
        EXPECT_EQ(word_at(text, r), c.expected) << "from " << c.from;
    }
    const std::u16string clean = u"all words right";
    // With nothing misspelled the result is an empty range at the end of the text, here 15 and 0.
    EXPECT_EQ(lv::spelling::next_misspelled_word(clean, 3), (NSRange { UInt32(clean.size()), 0 }));
}

}
