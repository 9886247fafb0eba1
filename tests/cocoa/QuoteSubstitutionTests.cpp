/*
 * Runs one table of edits through SubstituteQuotes, which gets the text before the edit, the range
 * being replaced and the typed or pasted string. A single mark is curled by the character before
 * the range, and a single curly mark is turned straight. In a longer string the first mark looks
 * at the text and later ones at their neighbours in the string. A quote typed over one selected
 * mark steps that mark on instead.
 */
#include "cocoa/QuoteSubstitution.h"

#include <gtest/gtest.h>

namespace {

// One change the user makes: the text before, the range replaced, what is typed or
// pasted, and what goes in (the same as typed when nothing is substituted).
struct QuoteCase {
    const char* what;
    std::u16string text;
    // Location and length: a length of 0 is a caret, and { 1, 1 } selects the second character.
    NSRange range;
    std::u16string typed;
    std::u16string expected;
};

TEST(QuoteSubstitution, TypedAndPastedQuotesBecomeTypographic)
{
    // In the cycling rows the selected mark decides between single and double, not the key: '
    // typed over a closing double gives a straight double.
    const QuoteCase cases[] = {
        { "' at the start opens", u"", { 0, 0 }, u"'", u"\u2018" },
        { "' after a space opens", u"a ", { 2, 0 }, u"'", u"\u2018" },
        { "' after a line break opens", u"a\n", { 2, 0 }, u"'", u"\u2018" },
        { "' after a letter closes", u"don", { 3, 0 }, u"'", u"\u2019" },
        { "\" at the start opens", u"", { 0, 0 }, u"\"", u"\u201C" },
        { "\" after a letter closes", u"word", { 4, 0 }, u"\"", u"\u201D" },
        { "\" after an opening double closes", u"\u201C", { 1, 0 }, u"\"", u"\u201D" },
        { "' after an opening double opens", u"\u201C", { 1, 0 }, u"'", u"\u2018" },
        { "\" after an opening single opens", u"\u2018", { 1, 0 }, u"\"", u"\u201C" },
        { "a typed curly double goes in straight", u"x", { 1, 0 }, u"\u201D", u"\"" },
        { "a typed curly single goes in straight", u"x", { 1, 0 }, u"\u2018", u"'" },
        { "a letter goes in as typed", u"ab", { 2, 0 }, u"c", u"c" },
        { "a pasted string: the first mark against the text, the rest against each other", u"say ", { 4, 0 },
            u"\"it's\"", u"\u201Cit\u2019s\u201D" },
        { "a pasted string after a letter", u"x", { 1, 0 }, u"'a b '", u"\u2019a b \u2018" },
        { "pasted curly marks stay", u"", { 0, 0 }, u"\u201Cab\u201D", u"\u201Cab\u201D" },
        // A quote typed over one selected quotation mark cycles it.
        { "a selected opening double becomes closing", u"\u201C", { 0, 1 }, u"\"", u"\u201D" },
        { "a selected closing double becomes straight", u"\u201D", { 0, 1 }, u"'", u"\"" },
        { "a selected straight double becomes opening", u"\"", { 0, 1 }, u"\"", u"\u201C" },
        { "a selected opening single becomes closing", u"\u2018", { 0, 1 }, u"'", u"\u2019" },
        { "a selected closing single becomes straight", u"\u2019", { 0, 1 }, u"\u2019", u"'" },
        { "a selected straight single becomes opening", u"'", { 0, 1 }, u"'", u"\u2018" },
        // A letter typed over a selected mark replaces it: no cycling, no lost keystroke.
        { "a letter over a selected opening double", u"\u201C", { 0, 1 }, u"a", u"a" },
        { "a letter over a selected straight single", u"x'", { 1, 1 }, u"s", u"s" },
        { "a quote over a selected letter follows its neighbour", u"ab", { 1, 1 }, u"'", u"\u2019" },
        { "deleting a selected mark", u"\u201C", { 0, 1 }, u"", u"" },
    };
    for (const QuoteCase& c : cases) {
        const std::optional<std::u16string> got = SubstituteQuotes(c.text, c.range, c.typed);
        EXPECT_EQ(got.value_or(c.typed), c.expected) << c.what;
        // An empty optional means the text goes in as typed. Deleting a mark must therefore return
        // no value, not an empty string.
        EXPECT_EQ(got.has_value(), c.expected != c.typed) << c.what << ": substituted only when it changes";
    }
}

}
